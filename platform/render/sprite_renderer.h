// SpriteRenderer: draws one vector sprite at its object's transform.
//
// The sprite's local units are world units scaled by the transform; its pivot (0, 0) sits on
// the object's position. `color` multiplies the sprite (only its alpha for sprites made with
// "tint": false); flipping mirrors the sprite about its pivot. A renderer without a sprite draws
// nothing and is never visible.
#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/colored.h"

namespace tw {

class SpriteRenderer : public Renderer, public Colored {
 public:
  Sprite sprite;
  bool flipX = false;
  bool flipY = false;

  // Scene key "color".
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }

  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

 private:
  Affine2 localToWorld() const;

  Color color_{};
};

}  // namespace tw
