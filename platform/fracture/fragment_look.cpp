#include "platform/fracture/fragment_look.h"

#include "platform/render/sprite_renderer.h"
#include "platform/render/vector_art.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tw::detail {
namespace {

Affine2 flipMatrix(bool flipX, bool flipY) {
  return Affine2::trs({}, 0.0f, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
}

Rect2 boundsOf(const Mesh& mesh) {
  Rect2 b{mesh.vertices[0].position.x, mesh.vertices[0].position.y, mesh.vertices[0].position.x,
          mesh.vertices[0].position.y};
  for (const MeshVertex& v : mesh.vertices) {
    b.minX = std::min(b.minX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxX = std::max(b.maxX, v.position.x);
    b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

Color darker(Color c) {
  return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a};
}

}  // namespace

FragmentLook::FragmentLook(const GameObject& original, float outlineArea) {
  // A few hundredths of the object's size, never thinner than a few pixels on a phone screen.
  edgeWidth_ = std::clamp(0.04f * std::sqrt(std::max(outlineArea, 0.0f)), 0.02f, 0.08f);
  const SpriteRenderer* r = original.GetComponent<SpriteRenderer>();
  if (!r) return;
  enabled_ = r->enabled();
  sprite_ = r->sprite;
  color_ = r->color();
  flipX_ = r->flipX;
  flipY_ = r->flipY;
  sortingLayer_ = r->sortingLayer;
  sortingOrder_ = r->sortingOrder;
  spriteToWorld_ = original.transform().localToWorld() * flipMatrix(flipX_, flipY_);
}

void FragmentLook::dress(GameObject& piece, const std::vector<Vec2>& localOutline,
                         Color fill) const {
  auto& renderer = piece.AddComponent<SpriteRenderer>();
  renderer.sortingLayer = sortingLayer_;
  renderer.sortingOrder = sortingOrder_;
  renderer.setEnabled(enabled_);

  auto art = std::make_shared<VectorArt>();
  if (sprite_) {
    // The original's triangles as drawn, in the piece's space, cut to the piece; then mirrored
    // by the flips the piece's renderer applies again when it draws them.
    const Affine2 toPiece = piece.transform().worldToLocal() * spriteToWorld_;
    tessellate::clipToConvex(art->mesh, *sprite_.mesh(), toPiece, localOutline);
    const Affine2 unflip = flipMatrix(flipX_, flipY_);
    for (MeshVertex& v : art->mesh.vertices) v.position = unflip.apply(v.position);
    art->name = sprite_.name() + " (piece)";
    art->tint = sprite_.tint();
    renderer.setColor(color_);
    renderer.flipX = flipX_;
    renderer.flipY = flipY_;
  } else {
    // Nothing to cut: the piece itself, in its colour, with a darker edge.
    tessellate::fillPolygon(art->mesh, localOutline, [fill](Vec2) { return fill; });
    tessellate::strokePolyline(art->mesh, localOutline, edgeWidth_, true,
                               [edge = darker(fill)](Vec2) { return edge; });
    art->name = "(piece)";
    renderer.setColor(Color{});
  }
  if (art->mesh.empty()) return;  // the piece lies where the sprite draws nothing
  art->bounds = boundsOf(art->mesh);
  renderer.sprite = Sprite(std::move(art));
}

}  // namespace tw::detail
