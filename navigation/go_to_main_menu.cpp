/*
 * Sets the level globals before it asks for the menu scene, so that the code of that scene finds
 * them ready.
 */
#include "navigation/go_to_main_menu.h"

#include "core/global.h"
#include "navigation/scene_catalogue.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

#include <string>

void GoToMainMenu::GoToMenu() {
  Global::currentLevel = 1;
  Global::fromLevelSelection = true;
  tw::SceneManager::LoadScene(std::string(Scenes::SlingshotMainMenu));
}

TW_COMPONENT(GoToMainMenu).message("GoToMenu", &GoToMainMenu::GoToMenu);
