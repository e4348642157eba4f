/*
 * Handles the buttons of the pause menu and of the tutorial panels, and holds the scene-change
 * helpers they use. The handlers switch panels on and off, set the global time scale and keep the
 * stored sound flag. A level is left in one of two ways: by loading the level select directly
 * through loadScene, or by writing GameScript::sceneName and then raising GameScript::isReplay,
 * which leaves the load to the ad logic. Finishing the tutorial hands control to the level's
 * GameManager and to LevelBuildup.
 */
#include "slingshot/game_play_controller.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "slingshot/game_manager.h"
#include "slingshot/level_buildup.h"
#include "slingshot/slingshot_sound.h"

#include <string>

namespace slingshot {

// The level manager holds the choice (its back key leaves the same way); this is its one rule.
std::string levelSelectOrHub() { return SLINGSHOT::GameManager::levelSelectOrHub(); }

// Only the level select name is redirected, to the hub when the build lacks that scene; any other
// name is loaded as given.
void loadScene(const std::string& name) {
  tw::SceneManager::LoadScene(name == GameScript::kLevelSelect ? levelSelectOrHub() : name);
}

}  // namespace slingshot

namespace {

// An empty reference is skipped, so a handler still runs to its end when a scene leaves one of its
// panels unassigned.
void setActive(const tw::Ref<tw::GameObject>& object, bool active) {
  if (tw::GameObject* o = object.get()) o->SetActive(active);
}

// An unassigned object counts as not shown.
bool shown(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  return o && o->activeSelf();
}

void click() { slingshot::play(&AudioManager::ClickSound); }

}  // namespace

// --- GameScript -----------------------------------------------------------------------------

void GameScript::Start() {
  // Both flags are static and would otherwise carry a request from the previous level into this
  // one.
  isGameOver = false;
  isReplay = false;
}

TW_COMPONENT(GameScript);

// --- GamePlayController ---------------------------------------------------------------------

void GamePlayController::Awake() { tw::Application::targetFrameRate = 60; }

// With no stored choice the sound starts on and 1 is written. With a stored one, only the value 1
// means on, and exactly one of the two icons is shown.
void GamePlayController::Start() {
  bool on = true;
  if (tw::PlayerPrefs::HasKey(StoredKeys::SOUND)) {
    on = tw::PlayerPrefs::GetInt(StoredKeys::SOUND, 0) == 1;
  } else {
    tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
  }
  setActive(sound, on);
  setActive(mute, !on);
}

void GamePlayController::pause() {
  click();
  // The time scale is global and stays 0 until a handler sets it back, so every way out of the
  // pause panel has to restore 1.
  tw::Time::timeScale = 0.0f;
  setActive(pauseBtn, false);
  setActive(replayBtn, false);
  setActive(gamePausePanel, true);
}

void GamePlayController::resume() {
  click();
  tw::Time::timeScale = 1.0f;
  setActive(gamePausePanel, false);
  setActive(pauseBtn, true);
  setActive(replayBtn, true);
}

// The argument is ignored: the level comes from Global::currentLevel, so 12 gives "LEVEL12".
// Nothing is loaded here; the name is set before the flag so that the request is complete once
// isReplay is seen.
void GamePlayController::Load(int) {
  Global::tutorialDisplaye = true;
  Global::noOfTries += 1;
  click();
  tw::Time::timeScale = 1.0f;
  Global::retryCount += 1;
  GameScript::sceneName = "LEVEL" + std::to_string(Global::currentLevel);
  GameScript::isReplay = true;
}

// Unlike GoToMain, this also clears the try count and the skip flag and reports the level being
// left.
void GamePlayController::GoBack() {
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  click();
  if (Global::useAnalytics) {
    // Analytics never stops the game.
    try {
      tw::Analytics::CustomEvent(Global::world + "_HomeButton", {{"HomeLevel", Global::currentLevel}});
    } catch (...) {
    }
  }
  tw::Time::timeScale = 1.0f;
  slingshot::loadScene(GameScript::kLevelSelect);
}

void GamePlayController::GoToMain() {
  click();
  tw::Time::timeScale = 1.0f;
  slingshot::loadScene(GameScript::kLevelSelect);
}

void GamePlayController::Sound() {
  // Tested before the flag is written below, so the check sees the old setting.
  if (slingshot::soundOn()) click();
  setActive(sound, true);
  setActive(mute, false);
  tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
}

void GamePlayController::Mute() {
  click();  // heard only while the sound is still on
  setActive(mute, true);
  setActive(sound, false);
  tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 0);
}

TW_COMPONENT(GamePlayController)
    .field("gamePausePanel", &GamePlayController::gamePausePanel)
    .field("pauseBtn", &GamePlayController::pauseBtn)
    .field("replayBtn", &GamePlayController::replayBtn)
    .field("sound", &GamePlayController::sound)
    .field("mute", &GamePlayController::mute)
    .message("pause", &GamePlayController::pause)
    .message("resume", &GamePlayController::resume)
    .message("Load", &GamePlayController::Load)
    .message("GoBack", &GamePlayController::GoBack)
    .message("GoToMain", &GamePlayController::GoToMain)
    .message("Sound", &GamePlayController::Sound)
    .message("Mute", &GamePlayController::Mute);

// --- GamePlayControllerTut ------------------------------------------------------------------

void GamePlayControllerTut::Start() { gm = SLINGSHOT::GameManager::instance; }

// Takes two presses: the first, while TutorialPanel is shown, swaps it for PinchPanel and returns;
// the next closes everything and starts play. If TutorialPanel is not shown, one press is enough.
void GamePlayControllerTut::doneSelected() {
  click();
  if (shown(TutorialPanel)) {
    if (tw::GameObject* done = doneBtn.get()) {
      if (auto* image = done->GetComponent<tw::ui::Image>()) image->sprite = done2;
    }
    setActive(TutorialPanel, false);
    setActive(PinchPanel, true);
    return;
  }
  setActive(pauseBtn, true);
  setActive(replayBtn, true);
  setActive(TutorialPanel, false);
  setActive(PinchPanel, false);
  setActive(doneBtn, false);
  setActive(rewardBG, false);
  // The reference taken in Start can be empty, so it is fetched again at the moment it is needed.
  if (!gm) gm = SLINGSHOT::GameManager::instance;
  if (SLINGSHOT::GameManager* manager = gm.get()) manager->AnimateBirdToSlingshot();
  if (LevelBuildup* buildup = LevelBuildup::Instance.get()) buildup->BuildIt();
}

void GamePlayControllerTut::GoBack() {
  // Leaving is a replay request for the level select: the ad logic loads it (after an
  // interstitial when one is due). A game-over request would only reveal the result buttons of
  // panels that are not shown, and the button would do nothing.
  tw::Time::timeScale = 1.0f;
  // The name goes in before the flag, as in GamePlayController::Load.
  GameScript::sceneName = GameScript::kLevelSelect;
  GameScript::isReplay = true;
}

TW_COMPONENT(GamePlayControllerTut)
    .field("done2", &GamePlayControllerTut::done2)
    .field("pauseBtn", &GamePlayControllerTut::pauseBtn)
    .field("replayBtn", &GamePlayControllerTut::replayBtn)
    .field("doneBtn", &GamePlayControllerTut::doneBtn)
    .field("rewardBG", &GamePlayControllerTut::rewardBG)
    .field("TutorialPanel", &GamePlayControllerTut::TutorialPanel)
    .field("PinchPanel", &GamePlayControllerTut::PinchPanel)
    .message("doneSelected", &GamePlayControllerTut::doneSelected)
    .message("GoBack", &GamePlayControllerTut::GoBack);
