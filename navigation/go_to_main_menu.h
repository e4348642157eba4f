// GoToMainMenu: a button's way back to the Slingshot main menu. GoToMenu sets
// Global::currentLevel to 1 and Global::fromLevelSelection, then loads "MainMenu".
#pragma once

#include "platform/scene/component.h"

class GoToMainMenu : public tw::Behaviour {
 public:
  void GoToMenu();
};
