#include "gibbet/levels_handler_gibbet.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

void LevelsHandler_Gibbet::NextLevel() {
  level += 1;
  if (LevelsHandler_Gibbet* handler = Instance.get()) handler->ShowLevel();
}

void LevelsHandler_Gibbet::ShowLevel() {
  const int index = level - 1;
  if (index < 0 || index >= static_cast<int>(levels.size())) return;
  if (tw::GameObject* object = levels[static_cast<std::size_t>(index)].get()) {
    object->SetActive(true);
  }
}

void LevelsHandler_Gibbet::ShowNextLevel() {
  ShowLevel();
}

void LevelsHandler_Gibbet::Awake() {
  levels.clear();
  for (tw::GameObject* object : tw::GameObject::FindGameObjectsWithTag("dontdeleteit")) {
    levels.emplace_back(object);
  }
  Instance = this;
  ShowLevel();
}

TW_COMPONENT(LevelsHandler_Gibbet)
    .field("levels", &LevelsHandler_Gibbet::levels)
    .message("ShowLevel", &LevelsHandler_Gibbet::ShowLevel)
    .message("ShowNextLevel", &LevelsHandler_Gibbet::ShowNextLevel);
