// menuctrl: the buttons of a Slingshot level's result screen: retry, next level, back to the
// level select, and a world-complete button that does nothing. The level argument the buttons
// pass is not used: the level is Global::currentLevel.
//
// Every button but the world-complete one plays the click sound (the Slingshot AudioManager's
// ClickSound, only while the stored "SOUND" is 1).
//   Load       a new try: Global::tutorialDisplaye = true, Global::noOfTries + 1, then the level's
//              scene through SceneLoader::LoadAScene.
//   NextLevel  Global::noOfTries = 0, Global::isSkipActive = false; after the last level of a
//              stretch (12, 24, 150, 224) the first of the next one through the loader; from
//              the scene of several levels ("All_LevelsCatapult") while it holds a next
//              child: LevelsHandler::level + 1 and the scene now loaded again (it then shows
//              that child); otherwise (a level that is a scene of its own, "LEVEL" + N, or
//              the last child) the next level's scene.
//              A next level whose scene is not in the build list yet leads to the level
//              select ("LEVEL_SELECT_new", else the hub "AllGamesMainScene") instead.
//   GoBack     Global::noOfTries = 0, Global::isSkipActive = false, the analytics event
//              "<level>_GOPopup _True|False" (whether the level's stars are stored) with
//              "retryCount" when Global::useAnalytics, then "LEVEL_SELECT_new" without the loader.
#pragma once

#include "platform/scene/component.h"

#include <string>

class menuctrl : public tw::Behaviour {
 public:
  void Load(int level);
  void NextLevel(int level);
  void GoBack();
  void WorldComplete();

  // The click sound of the Slingshot menus.
  static void PlayClick();
  // The name of the analytics event GoBack sends for the current level.
  static std::string goBackEventName();
};
