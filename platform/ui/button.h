// Button: a control that calls its `onClick` bindings and listeners when it is clicked.
//
// A click is a press and a release over the button (or over anything inside it that passes the
// pointer up to it) without a drag of something else in between; see event_handlers.h. Only an
// interactable button (see Selectable) calls onClick. The scene file binds operations:
//   { "type": "Button", "fields": { "onClick": [ { "target": "UIManager",
//       "component": "UIManager", "operation": "NextLevel" } ] } }
// and code adds listeners: `button.onClick.AddListener([this] { NextScreen(); })`.
//
// Every button gives the same feedback: while held it is drawn a little smaller (pressedScale
// 0.94) and darker (pressedColor), see Selectable; and each click of the pointer on an
// interactable button calls the click feedback the game installed (setClickFeedback: its click
// sound), once, before the bindings, unless the button's `clickFeedback` is off. A click from
// code (Press) gives none.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <functional>

namespace tw::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  using ClickFeedback = std::function<void(Button&)>;

  UiEvent onClick;
  // Off: a click of this button calls no click feedback (its own operation sounds already).
  bool clickFeedback = true;

  Button() { pressedScale = kPressedScale; }

  static constexpr float kPressedScale = 0.94f;

  void OnPointerClick(PointerEventData& eventData) override;
  // A click from code: calls onClick when interactable.
  void Press();

  // What every pointer click on an interactable button calls first; null: nothing. Returns the
  // feedback it replaces.
  static ClickFeedback setClickFeedback(ClickFeedback feedback);
};

}  // namespace tw::ui
