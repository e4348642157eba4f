/*
 * Builds the mask's polygon from its RectTransform's world corners.
 */
#include "platform/ui/rect_mask_2d.h"

#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace tw::ui {

Polygon RectMask2D::screenRegion() const {
  const auto* r = dynamic_cast<const RectTransform*>(&transform());
  if (!r) return {};
  const auto c = r->worldCorners();
  // Bottom-left, bottom-right, top-right, top-left: counter-clockwise for an unflipped rectangle.
  return {c[0], c[3], c[2], c[1]};
}

TW_COMPONENT_NAMED(RectMask2D, "RectMask2D");

}  // namespace tw::ui
