// The user interface that frames a Gibbet level.
//
// UIManager owns the end panels and their timing: the cleared panel (`GameSuccess`), the failed
// panel (`GameFail`) and the out-of-arrows offer (`OutOfArrow`) appear half a second (game time)
// after GIBBET::GameManager asks for them; a second report of an empty quiver, or one after the
// cleared panel, ends the level as failed. Its button operations ask for the next level, a
// replay (GibbetGameScript flags that GAdScript acts on), the Gibbet main menu, a rewarded video
// or the reward pop-up. `instiance` (spelled so) is the UIManager that started last.
//
// UIGameSuccess runs the star sequence each time the cleared panel is shown: the earned stars
// are arrows left + 1, at most 3; the stored best in "levelStars" (indexed by the level counter)
// never goes down. UIGamePause pauses the level and switches sound and music: while it is paused
// the game's time stands still (Time::timeScale 0, so the victims' health and struggle clips,
// arrows, physics, scenery and every wait on game time stop with it) and the level's state is
// Pause; resuming gives back the time scale and the level state that were in force (a level
// cleared or failed before the pause stays so), and the panel's end while paused (a scene load
// from its home button) gives back the time scale. The back key reaches the pause through the
// BackTargets on the level's pause button (opens) and the panel's resume button (resumes). The
// pause panel animates on real time. UI is the in-level readout. LEVEL_CONTROLLER is the failed
// panel's replay button, GameOverAssignments the last-level caption. The result titles, the
// last-level caption and the readout's "Level N" are text tables shown through their labels'
// LocalizedText (presentation/localized_text.h), so they follow the system language.
#pragma once

#include "gibbet/game_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

#include <vector>

namespace tw::ui {
class Text;
class Image;
}  // namespace tw::ui

class UIManager : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> GameSuccess;
  tw::Ref<tw::GameObject> GameFail;
  tw::Ref<tw::GameObject> TutorialPopup;
  tw::Ref<tw::GameObject> OutOfArrow;
  tw::Ref<tw::ui::Text> LevelNoText_success;
  tw::Ref<tw::ui::Text> GameOverText_success;
  tw::Ref<tw::ui::Text> LevelNoText_fail;
  tw::Ref<tw::ui::Text> GameOverText_fail;
  static inline tw::Ref<UIManager> instiance;
  tw::AudioClip soundSuccess;
  std::vector<tw::Ref<tw::GameObject>> bottlePieces;
  // The level's corner buttons (pause, replay): hidden once the cleared or failed panel shows,
  // whose own buttons lead on, so nothing of the level's play stands over a result.
  std::vector<tw::Ref<tw::GameObject>> cornerButtons;
  // A layer that dims the level under the cleared or failed panel; shown with either of them.
  tw::Ref<tw::GameObject> resultDim;

  void ShowGameSuccess();
  void ShowGameFail();
  void ShowOutOfArrow();
  void ShowRewardPop();
  void WatchReward();
  void DontWatchVideo();
  void CloseTurorialPopup();
  void RestartGame();
  void RestartFirstLevel();
  void Home();
  void NextLevel();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  tw::Routine ShowGameUI(float time, tw::Ref<tw::GameObject> panel);
  tw::Routine outOfArrowCheck();
};

class UIGameSuccess : public tw::Behaviour {
 public:
  tw::Ref<tw::ui::Text> scoreLabel;
  tw::Ref<tw::ui::Text> bestLabel;
  tw::Ref<tw::GameObject> perfectStar;
  std::vector<tw::Ref<tw::GameObject>> stars;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  tw::Routine starSequence();
  tw::Routine showPerfectStar();
};

class UIGamePause : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> Dark;
  tw::Ref<tw::GameObject> pauseButton;
  tw::Ref<tw::GameObject> replayButton;
  tw::Ref<tw::ui::Image> SoundBut;
  tw::Ref<tw::ui::Image> MusicBut;
  tw::Sprite SoundOn;
  tw::Sprite SoundOff;
  tw::Sprite MusicOn;
  tw::Sprite MusicOff;
  bool isPause = false;

  void Pause();
  void Sound();
  void Music();

  void Start() override;
  void OnDestroy() override;

 private:
  float timeScaleBeforePause_ = 1.0f;
  GIBBET::GameManager::GameState stateBeforePause_ = GIBBET::GameManager::GameState::Playing;
};

class UIGameFail : public tw::Behaviour {
 public:
  tw::AudioClip soundFail;
  void Start() override;
};

class UIOutOfArrow : public tw::Behaviour {
 public:
  void DisActive();
};

class GameOverAssignments : public tw::Behaviour {
 public:
  tw::Ref<tw::ui::Text> gameOverText;
  void Start() override;
};

class UI : public tw::Behaviour {
 public:
  tw::Ref<tw::ui::Text> levelName;
  tw::Ref<tw::ui::Text> arrow;
  tw::Ref<tw::ui::Text> score;

  void ShowLevelName();
  void Start() override;
  void Update() override;
};

class LEVEL_CONTROLLER : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> gameoverpaneln;
  tw::Ref<UIManager> uimanagerscript;

  void doublechecker();

 private:
  tw::Routine replay();
};
