#include "gibbet/ui_manager.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

namespace {
enum Panel { kSuccess = 0, kFail = 1, kOutOfArrow = 2 };

void show(const tw::Ref<tw::GameObject>& panel) {
  if (tw::GameObject* object = panel.get()) object->SetActive(true);
}

bool showing(const tw::Ref<tw::GameObject>& panel) {
  tw::GameObject* object = panel.get();
  return object && object->activeSelf();
}
}  // namespace

void UIManager::Awake() {
  instiance = this;
}

void UIManager::ShowGameSuccess() {
  StartCoroutine(showAfterDelay(kSuccess));
}

void UIManager::ShowGameFail() {
  StartCoroutine(showAfterDelay(kFail));
}

void UIManager::ShowOutOfArrow() {
  StartCoroutine(showAfterDelay(kOutOfArrow));
}

tw::Routine UIManager::showAfterDelay(int which) {
  co_await tw::Wait(panelDelay);
  switch (which) {
    case kSuccess:
      show(gameSuccessPanel);
      break;
    case kFail:
      show(gameFailPanel);
      break;
    default:
      if (showing(outOfArrowPanel) || showing(gameSuccessPanel)) {
        show(gameFailPanel);
      } else {
        show(outOfArrowPanel);
      }
      break;
  }
}

TW_COMPONENT(UIManager)
    .field("gameSuccessPanel", &UIManager::gameSuccessPanel)
    .field("gameFailPanel", &UIManager::gameFailPanel)
    .field("outOfArrowPanel", &UIManager::outOfArrowPanel)
    .field("panelDelay", &UIManager::panelDelay)
    .message("ShowGameSuccess", &UIManager::ShowGameSuccess)
    .message("ShowGameFail", &UIManager::ShowGameFail)
    .message("ShowOutOfArrow", &UIManager::ShowOutOfArrow);
