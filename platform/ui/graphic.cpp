/*
 * Carries meshes and images from a graphic's local space to screen pixels, cuts them by the mask
 * polygon, then maps them to the target. The polygon is in screen pixels, so the cut has to come
 * between the two transforms. Meshes are cut exactly by clipMesh, while images are cropped to
 * whole pixel rows and columns. The last crop stays in the mutable cut members, so an unchanged
 * one is not copied again each frame.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::ui {
namespace {

// Seeds from points[0], so the span must not be empty; addLocalImage checks its clipped polygon
// before calling.
Rect2 boundsOf(std::span<const Vec2> points) {
  Rect2 r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (Vec2 p : points) {
    r.minX = std::min(r.minX, p.x);
    r.minY = std::min(r.minY, p.y);
    r.maxX = std::max(r.maxX, p.x);
    r.maxY = std::max(r.maxY, p.y);
  }
  return r;
}

// Near-zero b and c rule out rotation and shear; positive a and d rule out mirroring, which would
// break the crop's assumption that screen left is image left.
bool axisAligned(const Affine2& m) {
  return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0.0f && m.d > 0.0f;
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
  auto* r = dynamic_cast<RectTransform*>(&transform());
  if (!r && !warned_) {
    warned_ = true;
    log::warn("UI: '{}' has a {} but no RectTransform; it is not drawn", gameObject().path(),
              type().name());
  }
  return r;
}

bool Graphic::raycast(Vec2 screenPoint) const {
  const RectTransform* r = rectTransform();
  return r && r->containsWorldPoint(screenPoint);
}

Color Graphic::drawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

void Graphic::addLocalMesh(DrawContext& ctx, const Mesh& mesh, Color tint, bool tintRgb) const {
  if (mesh.empty()) return;
  const Affine2 toScreen = transform().localToWorld();
  if (!ctx.clip) {
    // With nothing to cut, the two transforms merge into one, the rightmost (local to screen)
    // applied first.
    ctx.list.addMesh(mesh, ctx.screenToTarget * toScreen, tint, tintRgb);
    return;
  }
  Mesh cut;
  clipMesh(transformed(mesh, toScreen), *ctx.clip, cut);
  // The cut vertices are already in screen pixels, so only screenToTarget is left; applying
  // toScreen again would move them twice.
  ctx.list.addMesh(cut, ctx.screenToTarget, tint, tintRgb);
}

void Graphic::addLocalImage(DrawContext& ctx, const std::shared_ptr<const tw::Image>& image,
                            const Rect2& box, Color tint) const {
  if (!image || image->width <= 0 || image->height <= 0) return;
  const Affine2 toScreen = transform().localToWorld();
  // Corners in the order the draw list takes them: top-left, top-right, bottom-right,
  // bottom-left.
  std::array<Vec2, 4> screen{
      toScreen.apply({box.minX, box.maxY}), toScreen.apply({box.maxX, box.maxY}),
      toScreen.apply({box.maxX, box.minY}), toScreen.apply({box.minX, box.minY})};
  auto toTarget = [&](const std::array<Vec2, 4>& s) {
    return std::array<Vec2, 4>{ctx.screenToTarget.apply(s[0]), ctx.screenToTarget.apply(s[1]),
                               ctx.screenToTarget.apply(s[2]), ctx.screenToTarget.apply(s[3])};
  };
  if (!ctx.clip) {
    ctx.list.addImage(image, toTarget(screen), tint);
    return;
  }
  const Polygon& clip = *ctx.clip;
  // With every corner inside a convex clip nothing needs cutting, so the crop and its pixel copy
  // are skipped.
  if (std::all_of(screen.begin(), screen.end(), [&](Vec2 p) { return contains(clip, p); })) {
    ctx.list.addImage(image, toTarget(screen), tint);
    return;
  }
  // The corners in reverse order: counter-clockwise from the bottom-left, with y pointing up.
  const Polygon quad{screen[3], screen[2], screen[1], screen[0]};
  const Polygon visible = intersect(quad, clip);
  if (visible.empty()) return;
  if (!axisAligned(toScreen)) {
    // A turned image is not cut: it shows whole while its centre is inside.
    const Vec2 centre = (screen[0] + screen[2]) * 0.5f;
    if (contains(clip, centre)) ctx.list.addImage(image, toTarget(screen), tint);
    return;
  }
  // Keep the rows and columns of the image that the visible part covers.
  const Rect2 full = boundsOf(quad);
  const Rect2 seen = boundsOf(visible);
  const float w = full.width(), h = full.height();
  if (w <= 0.0f || h <= 0.0f) return;
  // Rounds down at the near edge and up at the far one, so partly visible pixels are kept. A 64
  // pixel wide image drawn from 0 to 100 and seen from 30 to 75 gives 19.2 and 48, hence columns
  // 19 up to but not including 48.
  const int x0 = std::clamp(
      static_cast<int>(std::floor((seen.minX - full.minX) / w * image->width)), 0, image->width);
  const int x1 = std::clamp(static_cast<int>(std::ceil((seen.maxX - full.minX) / w * image->width)),
                            0, image->width);
  // Image rows count down from the top while screen y grows upward, so rows are measured from
  // full.maxY.
  const int y0 = std::clamp(
      static_cast<int>(std::floor((full.maxY - seen.maxY) / h * image->height)), 0, image->height);
  const int y1 = std::clamp(
      static_cast<int>(std::ceil((full.maxY - seen.minY) / h * image->height)), 0, image->height);
  if (x1 <= x0 || y1 <= y0) return;
  // The crop is rebuilt only when the source or its pixel rectangle changes. cutSource_ shares
  // ownership, so the old image's address cannot be reused by a new one and pass for a match.
  if (cutSource_ != image || cutX_ != x0 || cutY_ != y0 || cutW_ != x1 - x0 || cutH_ != y1 - y0) {
    cut_ = tw::Image::make(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
      // Copied row by row, four bytes a pixel, because a source row is usually longer than the
      // crop's.
      std::memcpy(cut_->at(0, y - y0), image->at(x0, y), static_cast<std::size_t>(x1 - x0) * 4);
    }
    cutSource_ = image;
    cutX_ = x0;
    cutY_ = y0;
    cutW_ = x1 - x0;
    cutH_ = y1 - y0;
  }
  // The quad follows the rounded pixel edges, not the mask's, or the image would stretch as the
  // mask slides. In the example above the left edge is 100 * 19 / 64, about 29.7 and not 30, so
  // the picture may pass the mask by less than one image pixel.
  const float left = full.minX + w * static_cast<float>(x0) / static_cast<float>(image->width);
  const float right = full.minX + w * static_cast<float>(x1) / static_cast<float>(image->width);
  const float top = full.maxY - h * static_cast<float>(y0) / static_cast<float>(image->height);
  const float bottom = full.maxY - h * static_cast<float>(y1) / static_cast<float>(image->height);
  ctx.list.addImage(
      cut_, toTarget({Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}}),
      tint);
}

TW_COMPONENT_NAMED(Graphic, "Graphic")
    .property<Color>("color", &Graphic::color, &Graphic::setColor)
    .field("raycastTarget", &Graphic::raycastTarget);

}  // namespace tw::ui
