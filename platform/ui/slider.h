// Slider: a value between `minValue` and `maxValue` shown by a fill and an optional handle, and
// set by pressing and dragging along it.
//
// The slider lays out `fillRect` by its anchors: along the slider's direction the fill spans
// from the start to the value's fraction (LeftToRight: anchorMin.x 0, anchorMax.x the fraction),
// across it the whole height; `handleRect` gets both anchors at the fraction. Their own
// sizeDelta and anchored position are left as the scene gives them. A loading bar is a slider
// whose code raises the value; the fill follows at once.
//
// Setting `value` clamps it to the range (and rounds it with `wholeNumbers`); when it changes,
// onValueChanged is invoked with the new value as its argument (bindings without their own
// "arg" receive it). The pointer sets the value from its position along the fill's parent
// rectangle (the slider's own rectangle when there is no fill), only while interactable.
#pragma once

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tw::ui {

enum class SliderDirection {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // Sets the value without calling onValueChanged.
  void SetValueWithoutNotify(float v);

  void Start() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  float clampValue(float v) const;
  void updateVisuals();
  void setFromPointer(Vec2 screen);

  float value_ = 0.0f;
};

}  // namespace tw::ui
