/*
 * Walks every Transform from the root down, flipping layout values on RectTransforms and the
 * direction of the texts, images and sliders beside them.
 */
#include "platform/ui/mirror.h"

#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tw {
namespace {

// Anchors count three to a row, so only the column flips: 3 (row 1, column 0) becomes 5, and 4
// stays.
TextAnchor mirrored(TextAnchor a) {
  const int n = static_cast<int>(a);
  const int column = n % 3, row = n / 3;
  return static_cast<TextAnchor>(row * 3 + (2 - column));
}

ui::SliderDirection mirrored(ui::SliderDirection d) {
  if (d == ui::SliderDirection::LeftToRight) return ui::SliderDirection::RightToLeft;
  if (d == ui::SliderDirection::RightToLeft) return ui::SliderDirection::LeftToRight;
  return d;
}

void mirrorElement(RectTransform& r) {
  // All values are read first because the swap needs both old anchors: a span of 0 to 0.25 becomes
  // 0.75 to 1.
  const Vec2 aMin = r.anchorMin(), aMax = r.anchorMax(), pivot = r.pivot();
  const Vec2 at = r.anchoredPosition();
  r.setAnchorMin({1.0f - aMax.x, aMin.y});
  r.setAnchorMax({1.0f - aMin.x, aMax.y});
  r.setPivot({1.0f - pivot.x, pivot.y});
  r.setAnchoredPosition({-at.x, at.y});
  GameObject& o = r.gameObject();
  for (ui::Text* t : o.GetComponents<ui::Text>()) t->alignment = mirrored(t->alignment);
  for (ui::Image* i : o.GetComponents<ui::Image>()) {
    if (i->fillMethod == ui::FillMethod::Horizontal) i->fillOrigin = i->fillOrigin == 0 ? 1 : 0;
  }
  for (ui::Slider* s : o.GetComponents<ui::Slider>()) s->direction = mirrored(s->direction);
}

void mirrorTree(Transform& t) {
  // A plain Transform is left alone, but its children are still visited.
  if (auto* r = dynamic_cast<RectTransform*>(&t)) mirrorElement(*r);
  for (int i = 0; i < t.childCount(); ++i) mirrorTree(*t.GetChild(i));
}

}  // namespace

void mirrorHorizontally(RectTransform& root) {
  mirrorTree(root);
}

}  // namespace tw
