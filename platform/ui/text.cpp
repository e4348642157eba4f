#include "platform/ui/text.h"

#include "platform/render/text_service.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {

TextStyle Text::styleAt(int pixelSize, float wrapWidthPixels) const {
  TextStyle s;
  s.pixelSize = pixelSize;
  s.bold = fontStyle == FontStyle::Bold;
  s.lineSpacing = lineSpacing;
  s.alignment = static_cast<TextAlignment>(static_cast<int>(alignment) % 3);
  s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap
                    ? std::max(1, static_cast<int>(std::floor(wrapWidthPixels)))
                    : 0;
  s.language = language;
  return s;
}

float Text::preferredWidth() const {
  if (text.empty() || fontSize <= 0) return 0.0f;
  TextStyle s = styleAt(fontSize, 0.0f);
  s.wrapWidth = 0;
  return static_cast<float>(TextService::instance().measure(text, s).width);
}

float Text::preferredHeight() const {
  if (text.empty() || fontSize <= 0) return 0.0f;
  const RectTransform* r = rectTransform();
  const float width = r ? r->rect().width() : 0.0f;
  return static_cast<float>(TextService::instance().measure(text, styleAt(fontSize, width)).height);
}

void Text::populate(DrawContext& ctx) {
  const Color c = drawColor();
  if (text.empty() || fontSize <= 0 || c.a <= 0.0f) return;
  const RectTransform* r = rectTransform();
  if (!r) return;
  const Rect2 rect = r->rect();
  // Target pixels per canvas unit, upwards: what one em of the label covers on the target.
  const Affine2 toTarget = ctx.screenToTarget * transform().localToWorld();
  const float unitPixels = toTarget.applyVector({0.0f, 1.0f}).magnitude();
  if (unitPixels <= 0.0f) return;
  const int wanted =
      std::clamp(static_cast<int>(std::lround(unitPixels * static_cast<float>(fontSize))), 2, 512);
  if (rasterSize_ == 0 || std::abs(wanted - rasterSize_) * 6 > rasterSize_) rasterSize_ = wanted;
  const float pixelsPerUnit = static_cast<float>(rasterSize_) / static_cast<float>(fontSize);
  const auto& image = label_.image(text, styleAt(rasterSize_, rect.width() * pixelsPerUnit));
  if (!image) return;

  const float w = static_cast<float>(image->width) / pixelsPerUnit;
  const float h = static_cast<float>(image->height) / pixelsPerUnit;
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
  const float left = column == 0   ? rect.minX
                     : column == 1 ? (rect.minX + rect.maxX - w) * 0.5f
                                   : rect.maxX - w;
  const float top = row == 0   ? rect.maxY
                    : row == 1 ? (rect.minY + rect.maxY + h) * 0.5f
                               : rect.minY + h;
  addLocalImage(ctx, image, {left, top - h, left + w, top}, c);
}

TW_COMPONENT_NAMED(Text, "Text")
    .base<Graphic>()
    .field("text", &Text::text)
    .field("fontSize", &Text::fontSize)
    .field("lineSpacing", &Text::lineSpacing)
    .field("fontStyle", &Text::fontStyle)
    .field("alignment", &Text::alignment)
    .field("horizontalOverflow", &Text::horizontalOverflow)
    .field("language", &Text::language);

}  // namespace tw::ui
