// Button: a control that calls its `onClick` bindings and listeners when it is clicked.
//
// A click is a press and a release over the button (or over anything inside it that passes the
// pointer up to it) without a drag of something else in between; see event_handlers.h. Only an
// interactable button (see Selectable) calls onClick. The scene file binds operations:
//   { "type": "Button", "fields": { "onClick": [ { "target": "UIManager",
//       "component": "UIManager", "operation": "NextLevel" } ] } }
// and code adds listeners: `button.onClick.AddListener([this] { NextScreen(); })`.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tw::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // A click from code: calls onClick when interactable.
  void Press();
};

}  // namespace tw::ui
