/*
 * Holds one number and mirrors it into the anchors of the fill and the handle. Pointer input
 * becomes a fraction of the track, then a value through setNormalizedValue and setValue, which
 * limits it, redraws and notifies. SetValueWithoutNotify takes the same path without the event.
 */
#include "platform/ui/slider.h"

#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {
namespace {

bool horizontalDir(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversedDir(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::clampValue(float v) const {
  // The bounds may be given in either order; std::clamp needs them sorted.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A descending range works too: from 10 to 0, the value 7.5 gives 0.25.
  if (std::fabs(maxValue - minValue) < 1e-12f) return 0.0f;
  return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
  setValue(math::lerp(minValue, maxValue, t));
}

void Slider::setValue(float v) {
  const float next = clampValue(v);
  if (next == value_) {
    // Redraws even without a change, since the range or direction may have been altered since the
    // last layout.
    updateVisuals();
    return;
  }
  // Stored and drawn before the event, so a listener that reads value() gets the new number.
  value_ = next;
  updateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

// Limits the initial value to the range now set and draws it, without an event.
void Slider::Start() {
  SetValueWithoutNotify(value_);
}

// At fraction 0.3, RightToLeft fills from 0.7 to 1 and puts the handle at 0.7.
void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = horizontalDir(direction) ? 0 : 1;
  const bool reversed = reversedDir(direction);
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    if (axis == 0) {
      if (reversed)
        lo.x = 1.0f - t;
      else
        hi.x = t;
    } else {
      if (reversed)
        lo.y = 1.0f - t;
      else
        hi.y = t;
    }
    fill->setAnchorMin(lo);
    fill->setAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    const float at = reversed ? 1.0f - t : t;
    if (axis == 0)
      lo.x = hi.x = at;
    else
      lo.y = hi.y = at;
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
  }
}

void Slider::setFromPointer(Vec2 screen) {
  RectTransform* area = nullptr;
  // The fill's own rectangle changes with the value, so its parent serves as the fixed track.
  if (RectTransform* fill = fillRect.get()) area = fill->parentRect();
  if (!area) area = dynamic_cast<RectTransform*>(&transform());
  if (!area) return;
  const Vec2 local = area->worldToLocalPoint(screen);
  const Rect2 r = area->rect();
  const int axis = horizontalDir(direction) ? 0 : 1;
  const float size = axis == 0 ? r.width() : r.height();
  if (size <= 0.0f) return;
  // On a track from -100 to 100, a local x of -50 gives 0.25, or 0.75 after the reversal below.
  float t = axis == 0 ? (local.x - r.minX) / size : (local.y - r.minY) / size;
  t = math::clamp01(t);
  if (reversedDir(direction)) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) setFromPointer(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  // Lets the value follow the pointer from its first movement.
  eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable()) setFromPointer(eventData.position);
}

// The registered value property uses SetValueWithoutNotify, so assigning it there limits the value
// to the current range and raises no event.
TW_COMPONENT_NAMED(Slider, "Slider")
    .base<Selectable>()
    .field("fillRect", &Slider::fillRect)
    .field("handleRect", &Slider::handleRect)
    .field("direction", &Slider::direction)
    .field("minValue", &Slider::minValue)
    .field("maxValue", &Slider::maxValue)
    .field("wholeNumbers", &Slider::wholeNumbers)
    .property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify)
    .field("onValueChanged", &Slider::onValueChanged);

}  // namespace tw::ui
