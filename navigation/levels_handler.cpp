/*
 * Switches on the root object of the chosen level when its scene wakes, leaving the other roots as
 * placed.
 */
#include "navigation/levels_handler.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

void LevelsHandler::Awake() {
  active = this;
  // level counts from 1: level 3 takes levels[2], and 0 is refused below.
  const int index = level - 1;
  if (index < 0 || index >= static_cast<int>(levels.size())) {
    tw::log::warn("LevelsHandler: level {} is not among the {} levels of this scene", level,
                  levels.size());
    return;
  }
  if (tw::GameObject* root = levels[static_cast<std::size_t>(index)].get()) root->SetActive(true);
}

TW_COMPONENT(LevelsHandler).field("levels", &LevelsHandler::levels);
