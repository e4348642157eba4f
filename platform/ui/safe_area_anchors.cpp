#include "platform/ui/safe_area_anchors.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace tw {
namespace {

// A rectangle's extent in world units (screen pixels under a root canvas).
Rect2 extentOf(const RectTransform& r) {
  const std::array<Vec2, 4> c = r.worldCorners();
  return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

bool sameRect(const Rect2& a, const Rect2& b) {
  return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

}  // namespace

RectTransform* SafeAreaAnchors::rect() const {
  return dynamic_cast<RectTransform*>(&transform());
}

void SafeAreaAnchors::Awake() {
  if (const RectTransform* r = rect()) {
    min_ = r->anchorMin();
    max_ = r->anchorMax();
    captured_ = true;
  }
}

void SafeAreaAnchors::OnEnable() {
  apply();
}

void SafeAreaAnchors::LateUpdate() {
  refresh();
}

void SafeAreaAnchors::refresh() {
  const RectTransform* r = rect();
  const RectTransform* parent = r ? r->parentRect() : nullptr;
  if (appliedAt_ != Screen::revision() || (parent && !sameRect(parentAt_, extentOf(*parent))))
    apply();
}

void SafeAreaAnchors::apply() {
  RectTransform* r = rect();
  if (!r || !captured_) return;
  appliedAt_ = Screen::revision();
  // The root canvas takes the screen's size at a layout: one now, so that the parent's
  // rectangle is the one this screen gives (an element enabled with its scene comes before
  // the first layout).
  Canvas::ForceUpdateCanvases();
  const RectTransform* parent = r->parentRect();
  if (!parent) return;
  // The parent's rectangle in screen pixels (world units under a root canvas).
  parentAt_ = extentOf(*parent);
  const float px0 = parentAt_.minX, px1 = parentAt_.maxX;
  const float py0 = parentAt_.minY, py1 = parentAt_.maxY;
  const float pw = px1 - px0, ph = py1 - py0;
  if (pw <= 0.0f || ph <= 0.0f) return;
  const ScreenArea safe = Screen::safeArea();
  // The part of the parent inside the safe area (all of the parent when they do not meet).
  float x0 = std::max(px0, safe.x), x1 = std::min(px1, safe.x + safe.width);
  float y0 = std::max(py0, safe.y), y1 = std::min(py1, safe.y + safe.height);
  if (x1 <= x0) x0 = px0, x1 = px1;
  if (y1 <= y0) y0 = py0, y1 = py1;
  auto map = [&](Vec2 a) {
    return Vec2{(x0 + a.x * (x1 - x0) - px0) / pw, (y0 + a.y * (y1 - y0) - py0) / ph};
  };
  const Vec2 newMin = map(min_), newMax = map(max_);
  // The anchored position is kept: the element keeps its authored distance from its anchors.
  const Vec2 anchored = r->anchoredPosition();
  if (r->anchorMin() != newMin) r->setAnchorMin(newMin);
  if (r->anchorMax() != newMax) r->setAnchorMax(newMax);
  if (r->anchoredPosition() != anchored) r->setAnchoredPosition(anchored);
}

TW_COMPONENT(SafeAreaAnchors);

}  // namespace tw
