// The buttons of a Slingshot level and the hand-over of a leaving level.
//
// GamePlayController serves the in-level buttons: pause and resume (the global time scale 0 and
// back to 1), replay (Load: it only raises GameScript::isReplay with the level's own scene; the
// level's AdScript loads it, after an interstitial when one is due), home (GoBack) and menu
// (GoToMain), which leave for the level select, and the sound switch (the stored "SOUND", 1 on,
// 0 off, on by default). Every button plays the click while the sound is on.
//
// GamePlayControllerTut runs level 1's two-page tutorial: the first press of its done button
// turns to the pinch page, the second closes the tutorial, brings the first ball and starts the
// level's build-up.
//
// GameScript holds what a leaving level hands to the ad logic: isGameOver (the level is over:
// show the result buttons), isReplay (leave for sceneName). Both are cleared when a level starts.
#pragma once

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>

namespace SLINGSHOT {
class GameManager;
}

namespace slingshot {

// The scene the menu and home buttons lead to: the level select "LEVEL_SELECT_new" when the
// build list has it, else the hub "AllGamesMainScene" (SLINGSHOT::GameManager::levelSelectOrHub,
// which the level's back key uses too).
std::string levelSelectOrHub();
// Loads the scene `name`; a request for the level select goes where levelSelectOrHub() says.
void loadScene(const std::string& name);

}  // namespace slingshot

class GameScript : public tw::Behaviour {
 public:
  static constexpr const char* kLevelSelect = "LEVEL_SELECT_new";

  static inline bool isGameOver = false;
  static inline bool isReplay = false;
  static inline std::string sceneName = kLevelSelect;

  void Start() override;
};

class GamePlayController : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> gamePausePanel;
  tw::Ref<tw::GameObject> pauseBtn;
  tw::Ref<tw::GameObject> replayBtn;
  // The icon shown while the sound is on, and the one shown while it is off.
  tw::Ref<tw::GameObject> sound;
  tw::Ref<tw::GameObject> mute;

  void pause();
  void resume();
  // The replay and retry buttons; the argument is not used (the level replayed is
  // Global::currentLevel).
  void Load(int level);
  void GoBack();
  void GoToMain();
  void Sound();
  void Mute();

  void Awake() override;
  void Start() override;
};

class GamePlayControllerTut : public tw::Behaviour {
 public:
  // The done button's picture on the second page.
  tw::Sprite done2;
  tw::Ref<tw::GameObject> pauseBtn;
  tw::Ref<tw::GameObject> replayBtn;
  tw::Ref<tw::GameObject> doneBtn;
  tw::Ref<tw::GameObject> rewardBG;
  tw::Ref<tw::GameObject> TutorialPanel;
  tw::Ref<tw::GameObject> PinchPanel;
  tw::Ref<SLINGSHOT::GameManager> gm;

  void doneSelected();
  void GoBack();

  void Start() override;
};
