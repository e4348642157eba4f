#include "platform/render/sprite_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_images.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tw {
namespace {

// How far a filling backdrop says it reaches, and the most copies side by side it draws.
constexpr float kFillReach = 1.0e6f;
constexpr int kMaxTiles = 256;
// Columns sampled along each edge of a filling backdrop.
constexpr int kEdgeSamples = 96;

// The colour `mesh` shows at `p`: every triangle over it, in drawing order, blended over the
// ones before (straight alpha). Transparent where nothing is drawn.
Color colorAt(const Mesh& mesh, Vec2 p) {
  Color out{0, 0, 0, 0};
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    const MeshVertex& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
    const MeshVertex& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
    const float det = (b.position.y - c.position.y) * (a.position.x - c.position.x) +
                      (c.position.x - b.position.x) * (a.position.y - c.position.y);
    if (std::abs(det) < 1e-12f) continue;
    const float l1 = ((b.position.y - c.position.y) * (p.x - c.position.x) +
                      (c.position.x - b.position.x) * (p.y - c.position.y)) /
                     det;
    const float l2 = ((c.position.y - a.position.y) * (p.x - c.position.x) +
                      (a.position.x - c.position.x) * (p.y - c.position.y)) /
                     det;
    const float l3 = 1.0f - l1 - l2;
    // A point on an edge shared by two triangles belongs to both (blending the same colour
    // twice changes nothing opaque); the tolerance keeps rounding from dropping it from both.
    constexpr float kOnEdge = -1e-4f;
    if (l1 < kOnEdge || l2 < kOnEdge || l3 < kOnEdge) continue;
    const Color s{a.color.r * l1 + b.color.r * l2 + c.color.r * l3,
                  a.color.g * l1 + b.color.g * l2 + c.color.g * l3,
                  a.color.b * l1 + b.color.b * l2 + c.color.b * l3,
                  a.color.a * l1 + b.color.a * l2 + c.color.a * l3};
    const float alpha = s.a + out.a * (1.0f - s.a);
    if (alpha <= 0.0f) continue;
    const float under = out.a * (1.0f - s.a);
    out = {(s.r * s.a + out.r * under) / alpha, (s.g * s.a + out.g * under) / alpha,
           (s.b * s.a + out.b * under) / alpha, alpha};
  }
  return out;
}

bool sameColor(const Color& a, const Color& b) {
  constexpr float kClose = 1.0f / 512.0f;
  return std::abs(a.r - b.r) < kClose && std::abs(a.g - b.g) < kClose &&
         std::abs(a.b - b.b) < kClose && std::abs(a.a - b.a) < kClose;
}

// Bands one unit tall in the colours along the art's top edge (standing on y = 0) and along its
// bottom edge (hanging from y = 0 down to -1); each column keeps its edge colour all the way, and
// colours between samples are interpolated. A sample between two of the same colour is left
// out, so an edge of one colour is a single quad (fewer seams for a rasteriser to leave).
void edgeBands(const Mesh& art, const Rect2& b, Mesh& top, Mesh& bottom) {
  const float inset = std::min(b.width(), b.height()) * 1e-3f;
  for (Mesh* band : {&top, &bottom}) {
    band->clear();
    const float y = band == &top ? b.maxY - inset : b.minY + inset;
    std::vector<std::pair<float, Color>> samples;
    for (int i = 0; i <= kEdgeSamples; ++i) {
      const float t = static_cast<float>(i) / kEdgeSamples;
      const float x = std::clamp(b.minX + t * b.width(), b.minX + inset, b.maxX - inset);
      samples.emplace_back(b.minX + t * b.width(), colorAt(art, {x, y}));
    }
    std::vector<std::pair<float, Color>> kept;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const bool inner = i > 0 && i + 1 < samples.size();
      if (inner && sameColor(samples[i].second, kept.back().second) &&
          sameColor(samples[i].second, samples[i + 1].second))
        continue;
      kept.push_back(samples[i]);
    }
    const float far = band == &top ? 1.0f : -1.0f;
    // Under the columns, one quad from the first colour to the last: where a rasteriser leaves
    // a hairline between two columns it shows a neighbouring colour, not what lies beneath.
    if (kept.size() > 2) {
      const auto& [x0, c0] = kept.front();
      const auto& [x1, c1] = kept.back();
      band->vertices.insert(band->vertices.end(),
                            {{{x0, 0.0f}, c0}, {{x0, far}, c0}, {{x1, 0.0f}, c1}, {{x1, far}, c1}});
      band->indices.insert(band->indices.end(), {0, 1, 2, 2, 1, 3});
    }
    const int base = static_cast<int>(band->vertices.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      band->vertices.push_back({{kept[i].first, 0.0f}, kept[i].second});
      band->vertices.push_back({{kept[i].first, far}, kept[i].second});
      if (i > 0) {
        const int v = base + 2 * static_cast<int>(i);
        band->indices.insert(band->indices.end(), {v - 2, v - 1, v, v, v - 1, v + 1});
      }
    }
  }
}

}  // namespace

Affine2 SpriteRenderer::localToWorld() const {
  Affine2 m = transform().localToWorld();
  if (flipX || flipY) m = m * Affine2::trs({}, 0.0f, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  return m;
}

bool SpriteRenderer::worldBounds(Rect2& out) const {
  if (!sprite) return false;
  if (fillView) {
    out = {-kFillReach, -kFillReach, kFillReach, kFillReach};
    return true;
  }
  out = boundsThrough(localToWorld(), sprite.bounds());
  return true;
}

void SpriteRenderer::draw(RenderContext& ctx) {
  if (!sprite || color_.a <= 0.0f) return;
  if (fillView) {
    drawFilling(ctx);
    return;
  }
  drawOnce(ctx, ctx.worldToPixels * localToWorld());
}

void SpriteRenderer::drawFilling(RenderContext& ctx) {
  const Rect2 b = sprite.bounds();
  if (b.width() <= 0.0f || b.height() <= 0.0f) return;
  if (!(edgesOf_ == sprite)) {
    edgeBands(*sprite.mesh(), b, topBand_, bottomBand_);
    edgesOf_ = sprite;
  }
  // The view in the sprite's local units.
  const Affine2 local = localToWorld();
  // The view in the sprite's local units, a few pixels larger, so that rounding at the
  // rasteriser never leaves the outermost row or column of the screen uncovered.
  const Rect2 world = ctx.camera.worldRect(ctx.targetWidth, ctx.targetHeight);
  const float pad = 4.0f / std::max(ctx.pixelsPerUnit, 1e-6f);
  const Rect2 view = boundsThrough(local.inverse(), {world.minX - pad, world.minY - pad,
                                                     world.maxX + pad, world.maxY + pad});
  const float w = b.width();
  const int first = static_cast<int>(std::floor((view.minX - b.minX) / w));
  const int last = static_cast<int>(std::floor((view.maxX - b.minX) / w));
  if (last - first > kMaxTiles) return;  // a view thousands of sprites wide: nothing sensible
  const float above = view.maxY - b.maxY, below = b.minY - view.minY;
  const Affine2 toPixels = ctx.worldToPixels * local;
  // The bands reach two pixels into the art, over its smoothed edge, so that no seam shows.
  const float pixelsPerUnitY = std::sqrt(toPixels.c * toPixels.c + toPixels.d * toPixels.d);
  const float overlap = std::min(2.0f / std::max(pixelsPerUnitY, 1e-6f), b.height() * 0.05f);
  // Tile k spans [minX + k w, minX + (k + 1) w]; odd tiles are mirrored about their middle and
  // widened by a pixel and a half on each side, under their neighbours, so that no column of
  // the clear colour shows between two copies however the rasteriser rounds their edges.
  const float pixelsPerUnitX = std::sqrt(toPixels.a * toPixels.a + toPixels.b * toPixels.b);
  const float widen = 1.0f + 3.0f / std::max(pixelsPerUnitX * w, 1e-6f);
  const float middle = (b.minX + b.maxX) * 0.5f;
  const auto tileAt = [&](int k) {
    Affine2 tile;
    if (k % 2 == 0) {
      tile.tx = static_cast<float>(k) * w;
    } else {
      tile.a = -widen;
      tile.tx = b.minX + (static_cast<float>(k) + 0.5f) * w + widen * middle;
    }
    return toPixels * tile;
  };
  // Mirrored copies first, from the mesh (SDL's software renderer fails on an image quad whose
  // corners run right to left); the upright ones over them, so that the smoothed edge of a
  // sprite's image blends into the copy beside it, not into the clear colour; the bands last,
  // over the top and bottom edges.
  for (int k = first; k <= last; ++k) {
    if (k % 2 != 0) ctx.list.addMesh(*sprite.mesh(), tileAt(k), color_, sprite.tint());
  }
  for (int k = first; k <= last; ++k) {
    if (k % 2 == 0) drawOnce(ctx, tileAt(k));
  }
  for (int k = first; k <= last; ++k) {
    const Affine2 m = tileAt(k);
    if (above > 0.0f) {
      ctx.list.addMesh(topBand_,
                       m * Affine2::trs({0.0f, b.maxY - overlap}, 0.0f, {1.0f, above + overlap}),
                       color_, sprite.tint());
    }
    if (below > 0.0f) {
      ctx.list.addMesh(bottomBand_,
                       m * Affine2::trs({0.0f, b.minY + overlap}, 0.0f, {1.0f, below + overlap}),
                       color_, sprite.tint());
    }
  }
}

void SpriteRenderer::drawOnce(RenderContext& ctx, const Affine2& m) {
  if (ctx.spriteImages) {
    const Vec2 scale{std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
    if (const SpriteImages::Entry* e = ctx.spriteImages->find(sprite, scale)) {
      const Rect2& box = e->localBox;
      const Color c = sprite.tint() ? color_ : Color{1.0f, 1.0f, 1.0f, color_.a};
      ctx.list.addImage(e->image,
                        {m.apply({box.minX, box.maxY}), m.apply({box.maxX, box.maxY}),
                         m.apply({box.maxX, box.minY}), m.apply({box.minX, box.minY})},
                        c);
      return;
    }
  }
  ctx.list.addMesh(*sprite.mesh(), m, color_, sprite.tint());
}

TW_COMPONENT(SpriteRenderer)
    .base<Renderer>()
    .field("sprite", &SpriteRenderer::sprite)
    .property<Color>("color", &SpriteRenderer::color, &SpriteRenderer::setColor)
    .field("flipX", &SpriteRenderer::flipX)
    .field("flipY", &SpriteRenderer::flipY)
    .field("fillView", &SpriteRenderer::fillView);

}  // namespace tw
