/*
 * Draws a sprite, or a plain quad when there is no sprite mesh, into the object's rectangle.
 * populate builds a mesh over the area drawnRect returns, cuts it to the fill shape when the type
 * is Filled, and leaves transform and masks to Graphic's addLocalMesh. The fill is computed over
 * that drawn area, so with preserveAspect it follows the visible sprite and not the empty space
 * beside it.
 */
#include "platform/ui/image.h"

#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace tw::ui {

void Image::SetNativeSize() {
  RectTransform* r = rectTransform();
  if (!r || !sprite) return;
  const Rect2 b = sprite.bounds();
  const Vec2 size{b.width() * kPixelsPerUnit, b.height() * kPixelsPerUnit};
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

Rect2 Image::drawnRect() const {
  const RectTransform* r = rectTransform();
  if (!r) return {};
  Rect2 rect = r->rect();
  if (!preserveAspect || !sprite) return rect;
  const Rect2 b = sprite.bounds();
  // An empty sprite or rectangle has no aspect to keep, and the sprite's sides are divisors just
  // below.
  if (b.width() <= 0.0f || b.height() <= 0.0f || rect.width() <= 0.0f || rect.height() <= 0.0f)
    return rect;
  // The smaller ratio lets the sprite fit both ways. A 4 x 4 sprite in a 200 x 100 rectangle has
  // ratios 50 and 25, so it is drawn 100 x 100 in the centre with 50 units bare on either side.
  const float scale = std::min(rect.width() / b.width(), rect.height() / b.height());
  const float w = b.width() * scale, h = b.height() * scale;
  const float cx = (rect.minX + rect.maxX) * 0.5f, cy = (rect.minY + rect.maxY) * 0.5f;
  return {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
}

void Image::populate(DrawContext& ctx) {
  const Color c = drawColor();
  if (c.a <= 0.0f || !rectTransform()) return;
  const Rect2 area = drawnRect();
  if (area.width() <= 0.0f || area.height() <= 0.0f) return;

  // The sprite (or a plain quad) in the drawn rectangle's space.
  Mesh mesh;
  bool tintRgb = true;
  if (sprite && sprite.mesh()) {
    const Rect2 b = sprite.bounds();
    if (b.width() <= 0.0f || b.height() <= 0.0f) return;
    const float sx = area.width() / b.width(), sy = area.height() / b.height();
    // Scales, then shifts the sprite's lower corner onto the area's. Bounds from -1 to 1 in an
    // area from 10 to 110 give sx 50 and a shift of 60, so -1 lands on 10 and 1 on 110.
    const Affine2 fit{sx, 0.0f, 0.0f, sy, area.minX - b.minX * sx, area.minY - b.minY * sy};
    mesh = transformed(*sprite.mesh(), fit);
    tintRgb = sprite.tint();
  } else {
    const Color white{};
    mesh.vertices = {{{area.minX, area.minY}, white},
                     {{area.maxX, area.minY}, white},
                     {{area.maxX, area.maxY}, white},
                     {{area.minX, area.maxY}, white}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
  }

  if (type == ImageType::Filled) {
    const float amount = math::clamp01(fillAmount);
    std::vector<Polygon> pieces;
    switch (fillMethod) {
      case FillMethod::Horizontal:
        pieces = horizontalFill(area, amount, fillOrigin);
        break;
      case FillMethod::Vertical:
        pieces = verticalFill(area, amount, fillOrigin);
        break;
      case FillMethod::Radial360:
      // A fillMethod value outside the enum is drawn as a radial fill.
      default:
        pieces = radialFill(area, amount, fillOrigin, fillClockwise);
        break;
    }
    // A full fill keeps the mesh as it is and spares the clipping.
    if (amount < 1.0f) {
      Mesh kept;
      // Each call adds its part to kept, so a fill made of several polygons ends up as one mesh.
      for (const Polygon& p : pieces) clipMesh(mesh, p, kept);
      mesh = std::move(kept);
    }
  }
  addLocalMesh(ctx, mesh, c, tintRgb);
}

TW_COMPONENT_NAMED(Image, "Image")
    .base<Graphic>()
    .field("sprite", &Image::sprite)
    .field("type", &Image::type)
    .field("fillMethod", &Image::fillMethod)
    .field("fillAmount", &Image::fillAmount)
    .field("fillClockwise", &Image::fillClockwise)
    .field("fillOrigin", &Image::fillOrigin)
    .field("preserveAspect", &Image::preserveAspect);

}  // namespace tw::ui
