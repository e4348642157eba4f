/*
 * Tracks whether a control is held and whether the pointer is over it, and turns that into a tint
 * and a draw scale. The pointer handlers set both flags and apply the tint at once; LateUpdate
 * then refreshes the pointer's position over the control while it is held and applies the tint
 * again, so changes to the public colours or to interactable show without a call.
 */
#include "platform/ui/selectable.h"

#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace tw::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

void Selectable::Awake() {
  // A graphic already assigned is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::showsPressed() const {
  return pressed_ && pointerInside_ && interactable;
}

float Selectable::drawScale() const {
  return showsPressed() && isActiveAndEnabled() ? pressedScale : 1.0f;
}

// Clears the press, so enabling the control again does not bring back a pressed look, and resets
// the tint to white, which leaves the graphic's own colour unchanged.
void Selectable::OnDisable() {
  pressed_ = false;
  pointerInside_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->setTransitionTint({1.0f, 1.0f, 1.0f, 1.0f});
}

void Selectable::LateUpdate() {
  if (pressed_) {
    // Held: the pressed look follows whether the pointer is still over the control.
    const InputSystem* input = InputSystem::current();
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    if (input && rect) pointerInside_ = rect->containsWorldPoint(input->state().pointerPosition());
  }
  applyTransition();
}

void Selectable::applyTransition() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  // Disabled wins over pressed, even if interactable is switched off during a press.
  Color c = !interactable ? disabledColor : showsPressed() ? pressedColor : normalColor;
  // The multiplier scales alpha as well as the colour.
  c = {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
  g->setTransitionTint(c);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  pointerInside_ = true;
  applyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  pointerInside_ = false;
  applyTransition();
}

TW_COMPONENT_NAMED(Selectable, "Selectable")
    .field("interactable", &Selectable::interactable)
    .field("transition", &Selectable::transition)
    .field("targetGraphic", &Selectable::targetGraphic)
    .field("normalColor", &Selectable::normalColor)
    .field("pressedColor", &Selectable::pressedColor)
    .field("disabledColor", &Selectable::disabledColor)
    .field("colorMultiplier", &Selectable::colorMultiplier)
    .field("pressedScale", &Selectable::pressedScale);

}  // namespace tw::ui
