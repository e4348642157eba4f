#include "platform/ui/button.h"

#include "platform/scene/type_registry.h"

namespace tw::ui {

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

TW_COMPONENT_NAMED(Button, "Button")
    .base<Selectable>()
    .field("onClick", &Button::onClick)
    .message("Press", &Button::Press);

}  // namespace tw::ui
