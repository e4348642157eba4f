/*
 * Draws a text as an image quad and rasterises again only when the text or style differs from the
 * last call or the label was invalidated.
 */
#include "platform/render/text_label.h"

#include "platform/render/draw_list.h"
#include "platform/render/text_service.h"

namespace tw {

const std::shared_ptr<const Image>& TextLabel::image(const std::string& text,
                                                     const TextStyle& style) {
  if (!valid_ || text != text_ || !(style == style_)) {
    text_ = text;
    style_ = style;
    image_ = TextService::instance().render(text, style);
    // Set even when the result is null, so a text without an image is not rendered again on each
    // call.
    valid_ = true;
    ++renders_;
  }
  return image_;
}

Vec2 TextLabel::draw(DrawList& list, const std::string& text, const TextStyle& style, Vec2 topLeft,
                     Color color) {
  const auto& img = image(text, style);
  if (!img) return {};
  const Vec2 size{static_cast<float>(img->width), static_cast<float>(img->height)};
  list.addImage(
      img, {topLeft, topLeft + Vec2{size.x, 0}, topLeft + size, topLeft + Vec2{0, size.y}}, color);
  return size;
}

}  // namespace tw
