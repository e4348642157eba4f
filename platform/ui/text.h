// Text: a UI label, laid out and rasterised by the render module's text service.
//
// The text is set at `fontSize` canvas units per em (so it scales with the canvas) in the
// script's own font (see TextService): "\n" breaks a line; with `horizontalOverflow` Wrap, lines
// also break where they would run past the rectangle's width (at spaces, and between CJK
// characters; a word wider than the rectangle on its own is broken between its letters). The
// block sits in the rectangle by `alignment` (upper left to lower right, as TextAnchor numbers
// them), its lines lined up left, centred or right by the same anchor's column. Text past the
// rectangle's bottom is still drawn (overflow); nothing is cut unless a RectMask2D above cuts it.
//
// Best fit (`resizeTextForBestFit`, as the familiar engine names it): the text is set at the
// largest whole size from `resizeTextMaxSize` (0, the default: `fontSize`, so a label is never
// drawn larger than its scene, or a language's adjustment, set it) down to `resizeTextMinSize`
// at which it fits the rectangle: every line (wrapped, with words whole, when wrapping) no wider
// than the rectangle, and the glyphs' ink, placed by the alignment, inside it top to bottom.
// (Ink rather than line boxes: the Arabic face's line box is twice its letters' height.) When
// even the least size does not fit, it is set at that size with words broken between letters;
// and when that does not fit either, at the largest smaller size that does: a text is made small
// rather than run out of its box.
//
// A BestFitGroup on an element above sets the best-fit texts below it at one size, the smallest
// any of them fits at, so that lines read as one list (steps beside a picture) rather than each
// at a size of its own.
//
// It is rasterised at the size it covers on the target, white with coverage as alpha, and tinted
// by its colour; the image is kept while text, style and that size (within a sixth) stay, so a
// static label costs nothing per frame. The lines are those laid out in canvas units, so the
// drawing wraps where the measures say at any screen size. `language` picks the Han glyph forms
// (TextStyle).
#pragma once

#include "platform/render/text_label.h"
#include "platform/render/text_style.h"
#include "platform/render/vector_art.h"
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
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 0;  // 0: fontSize
  std::string language;

  // The size the text needs at `fontSize`, in canvas units: its widest line unwrapped, and its
  // height when wrapped at the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;

  // The size it is laid out at: fontSize, or what best fit chose (for the group, when in one).
  int fontSizeUsedForBestFit() const;
  // The size best fit chooses for this text alone (fontSize without best fit).
  int bestFitSizeAlone() const;
  // The laid-out block as it is drawn, in the element's local canvas units (the pivot at the
  // origin): its line boxes' rectangle, placed by the alignment, ...
  Rect2 renderedRect() const;
  // ... and the rectangle its glyphs' ink covers (empty: nothing inked).
  Rect2 inkRect() const;
  // Whether glyph ink falls outside the rasterised block (so would be lost).
  bool inkCut() const;

  void populate(DrawContext& ctx) override;

  // Times the label was rasterised; for tests.
  int renderCount() const { return label_.renderCount(); }

 private:
  TextStyle styleAt(int pixelSize, float wrapWidthPixels) const;

  // What a layout depends on.
  struct FitKey {
    std::string text;
    TextStyle style;
    int maxSize = 0, minSize = 0;
    bool bestFit = false;
    TextAnchor anchor = TextAnchor::UpperLeft;
    float width = 0.0f, height = 0.0f;
    bool operator==(const FitKey&) const = default;
  };
  FitKey fitKey() const;
  // The layout in canvas units at the size used, kept while what it depends on stays.
  struct Fit {
    FitKey key;
    int size = 0;
    std::string lines;  // the text with its wrapped lines ended by "\n"
    TextMetrics metrics;
    TextInk ink;  // measured when first asked (a raster pass)
    bool inkMeasured = false;
  };
  const Fit& fit() const;
  const TextInk& fitInk() const;
  // Where the block's top-left corner sits for a block of this size in the rectangle.
  Vec2 blockTopLeft(const Rect2& rect, float w, float h) const;

  TextLabel label_;
  int rasterSize_ = 0;
  mutable Fit fit_;
  mutable bool fitValid_ = false;
  mutable FitKey aloneKey_;
  mutable int aloneSize_ = 0;
  mutable bool aloneValid_ = false;
};

// Sets the best-fit texts below its element at one size (see Text).
class BestFitGroup : public Behaviour {
 public:
  // The smallest size any enabled best-fit text below fits at alone; 0 when there is none.
  int size() const;
};

}  // namespace tw::ui
