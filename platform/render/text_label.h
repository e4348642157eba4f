// TextLabel: the rasterised image of one label, kept until its text or style changes.
//
// A static label costs nothing per frame: the image (and the device's texture of it) is made
// the first time and reused while `image` is asked with the same text and style. Colour is not
// part of it: draw the white image with the label's colour.
#pragma once

#include "platform/render/image.h"
#include "platform/render/text_style.h"
#include "platform/scene/math.h"

#include <memory>
#include <string>

namespace tw {

class DrawList;

class TextLabel {
 public:
  const std::shared_ptr<const Image>& image(const std::string& text, const TextStyle& style);
  // Draws the label's image (made or reused as above) in screen pixels with its top-left corner
  // at `topLeft` (origin top-left, as draw lists count), tinted by `color`. Returns the size
  // drawn, (0, 0) for an empty text.
  Vec2 draw(DrawList& list, const std::string& text, const TextStyle& style, Vec2 topLeft,
            Color color);

  // How many times it has rasterised; for tests.
  int renderCount() const { return renders_; }
  void invalidate() { valid_ = false; }

 private:
  std::string text_;
  TextStyle style_;
  std::shared_ptr<const Image> image_;
  bool valid_ = false;
  int renders_ = 0;
};

}  // namespace tw
