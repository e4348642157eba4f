// Image: a UI element that shows a sprite (or a plain rectangle) in its RectTransform.
//
// The sprite's bounds are stretched over the rectangle; with `preserveAspect` the sprite keeps
// its proportions and fits inside, centred. Without a sprite the rectangle is filled with the
// colour. The colour multiplies the sprite (only its alpha for sprites made with "tint": false).
//
// `type` Filled shows only `fillAmount` (0..1) of the drawn area, cut by `fillMethod`:
//   Horizontal  from the left (fillOrigin 0) or the right (1)
//   Vertical    from the bottom (0) or the top (1)
//   Radial360   a sector about the centre from the bottom (0), right (1), top (2) or left (3),
//               clockwise when `fillClockwise`
// (the familiar engine's Radial90 and Radial180 are not offered). Simple images ignore the
// fill. Loading bars, timers and health rings are Filled images whose code sets fillAmount.
//
// This is tw::ui::Image (tw::Image is the pixel buffer of platform/render); scene files call it
// "Image".
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace tw::ui {

enum class ImageType {
  Simple = 0,
  Filled = 3,
};

enum class FillMethod {
  Horizontal = 0,
  Vertical = 1,
  Radial360 = 4,
};

class Image : public Graphic {
 public:
  // UI sprites are drawn at this many canvas units per sprite unit at their natural size.
  static constexpr float kPixelsPerUnit = 100.0f;

  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  int fillOrigin = 0;
  bool preserveAspect = false;

  // Sizes the RectTransform to the sprite's natural size (kPixelsPerUnit per unit); nothing
  // without a sprite.
  void SetNativeSize();

  // The part of the local rectangle the sprite covers (the whole of it unless preserveAspect).
  Rect2 drawnRect() const;

  void populate(DrawContext& ctx) override;
};

}  // namespace tw::ui
