// SpriteRenderer: draws one vector sprite at its object's transform.
//
// The sprite's local units are world units scaled by the transform; its pivot (0, 0) sits on
// the object's position. `color` multiplies the sprite (only its alpha for sprites made with
// "tint": false); flipping mirrors the sprite about its pivot. A renderer without a sprite draws
// nothing and is never visible.
//
// With `fillView` the sprite is a backdrop that covers every camera's whole view, whatever the
// view's shape: beyond its left and right edges it repeats, mirrored each time so that the
// scenery runs on without a seam, and above its top and below its bottom edge each column of
// the art carries on in the colour it has at that edge (the sky goes on up, the ground down).
// Such a renderer is seen by every camera.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/colored.h"

namespace tw {

class SpriteRenderer : public Renderer, public Colored {
 public:
  Sprite sprite;
  bool flipX = false;
  bool flipY = false;
  bool fillView = false;

  // Scene key "color".
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }

  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

 private:
  Affine2 localToWorld() const;
  // Draws the sprite through `m` (sprite local units to target pixels).
  void drawOnce(RenderContext& ctx, const Affine2& m);
  void drawFilling(RenderContext& ctx);

  Color color_{};
  // The edge colours of `edgesOf_`, as bands one unit tall standing on the top edge and hanging
  // under the bottom edge, in the sprite's local units.
  Sprite edgesOf_;
  Mesh topBand_;
  Mesh bottomBand_;
};

}  // namespace tw
