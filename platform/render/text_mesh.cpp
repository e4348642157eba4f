/*
 * Draws a text block in the world as one textured quad. Drawing picks a raster size from the em's
 * length on the target, gets the image from the label, and scales it back to world units before
 * placing it by the anchor. Bounds take another path: they measure the text at a fixed reference
 * size, so no image is needed to know the box.
 */
#include "platform/render/text_mesh.h"

#include "platform/render/draw_list.h"
#include "platform/render/text_service.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
// Bounds are measured at this many pixels per em and scaled.
constexpr int kMeasureSize = 64;
}  // namespace

TextStyle TextMesh::styleAt(int pixelSize) const {
  TextStyle s;
  s.pixelSize = pixelSize;
  s.bold = fontStyle == FontStyle::Bold;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.language = language;
  return s;
}

// The anchor's number splits into a column and a row of a 3 by 3 grid. Anchor 5 is column 2, row
// 1, so a block of 4 by 2 spans x from -4 to 0 and y from -1 to 1.
Rect2 TextMesh::localBox(Vec2 size) const {
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float left = -size.x * 0.5f * static_cast<float>(column);
  const float top = size.y * 0.5f * static_cast<float>(row);
  return {left, top - size.y, left + size.x, top};
}

Vec2 TextMesh::localSize() {
  if (text.empty()) return {};
  const TextStyle style = styleAt(kMeasureSize);
  if (!measuredValid_ || measuredText_ != text || !(measuredStyle_ == style)) {
    TextMetrics m = TextService::instance().measure(text, style);
    measured_ = Vec2{static_cast<float>(m.width), static_cast<float>(m.height)} *
                (emWorld() / static_cast<float>(kMeasureSize));
    measuredText_ = text;
    measuredStyle_ = style;
    measuredValid_ = true;
  }
  return measured_;
}

bool TextMesh::worldBounds(Rect2& out) const {
  Vec2 size = const_cast<TextMesh*>(this)->localSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  out = boundsThrough(transform().localToWorld(), localBox(size));
  return true;
}

void TextMesh::draw(RenderContext& ctx) {
  if (text.empty()) return;
  const Color c{color_.r * material.color.r, color_.g * material.color.g,
                color_.b * material.color.b, color_.a * material.color.a};
  if (c.a <= 0.0f) return;
  const Affine2 toPixels = ctx.worldToPixels * transform().localToWorld();
  // Pixels per em on the target: the em's length through the transform and the camera.
  const Vec2 up = toPixels.applyVector({0.0f, emWorld()});
  const int wanted = std::clamp(static_cast<int>(std::lround(up.magnitude())), 4, 512);
  // The old size is kept until the wanted one differs by more than a sixth, so a slow zoom does
  // not rasterise on each frame. From 48, a wanted 56 gives 8 * 6 = 48 and keeps the size; 57
  // gives 54 and changes it.
  if (rasterSize_ == 0 || std::abs(wanted - rasterSize_) * 6 > rasterSize_) rasterSize_ = wanted;
  const auto& image = label_.image(text, styleAt(rasterSize_));
  if (!image) return;
  // Uses the size the image was made at, not the wanted one, so the block keeps its world size
  // while an older raster is stretched.
  const float unitsPerPixel = emWorld() / static_cast<float>(rasterSize_);
  const Vec2 size{static_cast<float>(image->width) * unitsPerPixel,
                  static_cast<float>(image->height) * unitsPerPixel};
  const Rect2 box = localBox(size);
  ctx.list.addImage(image,
                    {toPixels.apply({box.minX, box.maxY}), toPixels.apply({box.maxX, box.maxY}),
                     toPixels.apply({box.maxX, box.minY}), toPixels.apply({box.minX, box.minY})},
                    c);
}

TW_COMPONENT(TextMesh)
    .base<Renderer>()
    .field("text", &TextMesh::text)
    .field("fontSize", &TextMesh::fontSize)
    .field("characterSize", &TextMesh::characterSize)
    .field("lineSpacing", &TextMesh::lineSpacing)
    .field("anchor", &TextMesh::anchor)
    .field("alignment", &TextMesh::alignment)
    .field("fontStyle", &TextMesh::fontStyle)
    .field("language", &TextMesh::language)
    .property<Color>("color", &TextMesh::color, &TextMesh::setColor)
    .field("material", &TextMesh::material);

}  // namespace tw
