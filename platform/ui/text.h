// Text: a UI label, laid out and rasterised by the render module's text service.
//
// The text is set at `fontSize` canvas units per em (so it scales with the canvas) in the
// script's own font (see TextService): "\n" breaks a line; with `horizontalOverflow` Wrap, lines
// also break where they would run past the rectangle's width (at spaces, and between CJK
// characters; a longer word stays whole). The block sits in the rectangle by `alignment`
// (upper left to lower right, as TextAnchor numbers them), its lines lined up left, centred or
// right by the same anchor's column. Text past the rectangle's bottom is still drawn (overflow);
// nothing is cut unless a RectMask2D above cuts it.
//
// It is rasterised at the size it covers on the target, white with coverage as alpha, and tinted
// by its colour; the image is kept while text, style and that size (within a sixth) stay, so a
// static label costs nothing per frame. `language` picks the Han glyph forms (TextStyle).
#pragma once

#include "platform/render/text_label.h"
#include "platform/render/text_style.h"
#include "platform/ui/graphic.h"

#include <string>

namespace tw::ui {

enum class HorizontalWrapMode {
  Wrap = 0,
  Overflow = 1,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  float lineSpacing = 1.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  std::string language;

  // The size the text needs, in canvas units: its widest line unwrapped, and its height when
  // wrapped at the rectangle's width (as it is drawn).
  float preferredWidth() const;
  float preferredHeight() const;

  void populate(DrawContext& ctx) override;

  // Times the label was rasterised; for tests.
  int renderCount() const { return label_.renderCount(); }

 private:
  TextStyle styleAt(int pixelSize, float wrapWidthPixels) const;

  TextLabel label_;
  int rasterSize_ = 0;
};

}  // namespace tw::ui
