// Selectable: the base of the UI controls the pointer presses (buttons, sliders).
//
// It shows its state on `targetGraphic` (by default the first Graphic of its own object) through
// that graphic's transition tint, which multiplies the graphic's own colour, so a fade still
// works on a pressed button: normal, pressed or disabled (when not `interactable`). The pressed
// look lasts while the pointer that pressed it is held over it and no drag of something else
// took the press over: it goes when the pointer leaves the control's rectangle and comes back
// when it returns (a release outside clicks nothing). Besides the tint, the pressed look draws
// the control and everything under it scaled by `pressedScale` about its rectangle's centre (a
// drawing effect only: layout, tweens and the pointer see the control where it is). The tint
// follows the state once a frame, after LateUpdate's of the components before it; a disabled
// component leaves its graphic in the normal look.
//
// A control that is not interactable still takes the pointer (its graphic is a raycast target)
// but does nothing with it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace tw::ui {

enum class Transition {
  None = 0,
  ColorTint = 1,
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  // Scales the state colours (1: as given).
  float colorMultiplier = 1.0f;
  // How big the control is drawn while it shows the pressed look (1: not scaled; buttons 0.94).
  float pressedScale = 1.0f;

  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Pressed, with the pointer over it, and interactable: what the pressed look shows.
  bool showsPressed() const;
  // The scale the UI draws the control at now (pressedScale while it shows pressed, else 1).
  float drawScale() const;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  // Puts the state's colour on the target graphic now.
  void applyTransition();

 private:
  bool pressed_ = false;
  bool pointerInside_ = false;
};

}  // namespace tw::ui
