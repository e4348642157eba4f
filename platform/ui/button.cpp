/*
 * Runs one shared feedback function and then onClick when an interactable button is clicked;
 * Press() reaches onClick alone, without the feedback.
 */
#include "platform/ui/button.h"

#include "platform/scene/type_registry.h"

namespace tw::ui {
namespace {

// Built on first call, so static initialisers elsewhere can use it.
Button::ClickFeedback& feedback() {
  static Button::ClickFeedback fn;
  return fn;
}

}  // namespace

Button::ClickFeedback Button::setClickFeedback(ClickFeedback fn) {
  ClickFeedback previous = std::move(feedback());
  feedback() = std::move(fn);
  return previous;
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && clickFeedback && feedback()) {
    // A copy: the feedback may replace itself.
    const ClickFeedback fn = feedback();
    fn(*this);
  }
  // Press() checks IsInteractable() again, so a feedback that disables the button also stops
  // onClick.
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

TW_COMPONENT_NAMED(Button, "Button")
    .base<Selectable>()
    .field("onClick", &Button::onClick)
    .field("clickFeedback", &Button::clickFeedback)
    .message("Press", &Button::Press);

}  // namespace tw::ui
