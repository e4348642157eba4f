#include "platform/ui/selectable.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

namespace tw::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->setTransitionTint({1.0f, 1.0f, 1.0f, 1.0f});
}

void Selectable::LateUpdate() {
  applyTransition();
}

void Selectable::applyTransition() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
  c = {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
  g->setTransitionTint(c);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  applyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  applyTransition();
}

TW_COMPONENT_NAMED(Selectable, "Selectable")
    .field("interactable", &Selectable::interactable)
    .field("transition", &Selectable::transition)
    .field("targetGraphic", &Selectable::targetGraphic)
    .field("normalColor", &Selectable::normalColor)
    .field("pressedColor", &Selectable::pressedColor)
    .field("disabledColor", &Selectable::disabledColor)
    .field("colorMultiplier", &Selectable::colorMultiplier);

}  // namespace tw::ui
