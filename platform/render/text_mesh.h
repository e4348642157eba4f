// TextMesh: a text drawn in the world, at its object's transform, like a sprite.
//
// One em is characterSize * fontSize / 10 world units (before the transform's scale). The block
// sits on the object's position by `anchor`; its lines line up by `alignment`. The drawn colour
// is `color` times the material's colour, so a fade may go through either. The text is
// rasterised at the size it covers on the screen and kept: a label that does not change (text,
// style, or screen size by more than a sixth) costs no rasterising per frame.
#pragma once

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/colored.h"

#include <string>

namespace tw {

class TextMesh : public Renderer, public Colored {
 public:
  std::string text;
  int fontSize = 10;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  FontStyle fontStyle = FontStyle::Normal;
  // Picks the Han glyph forms; see TextStyle::language.
  std::string language;
  Material material;

  // Scene key "color".
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }

  // The block's size in world units before the transform (0, 0 for no text).
  Vec2 localSize();

  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

  // Times the text was rasterised; for tests.
  int renderCount() const { return label_.renderCount(); }

 private:
  float emWorld() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
  TextStyle styleAt(int pixelSize) const;
  Rect2 localBox(Vec2 size) const;

  Color color_{};
  TextLabel label_;
  int rasterSize_ = 0;
  // The measured block at the reference size, kept while the text and style stay.
  mutable std::string measuredText_;
  mutable TextStyle measuredStyle_;
  mutable Vec2 measured_{};
  mutable bool measuredValid_ = false;
};

}  // namespace tw
