#include "platform/render/text_label.h"

#include "platform/render/text_service.h"

namespace tw {

const std::shared_ptr<const Image>& TextLabel::image(const std::string& text,
                                                     const TextStyle& style) {
  if (!valid_ || text != text_ || !(style == style_)) {
    text_ = text;
    style_ = style;
    image_ = TextService::instance().render(text, style);
    valid_ = true;
    ++renders_;
  }
  return image_;
}

}  // namespace tw
