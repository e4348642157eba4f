// GIBBET::GameManager: the referee of one Gibbet level, and GibbetGameScript, the two flags that
// tell the Gibbet ad controller the player asked for the next level or a replay.
//
// The manager counts the arrows left and the victims still to save, holds the level's points and
// state, stores the progress that follows from a clear ("levelReached", the best score under the
// scene's name) and asks UIManager for the result panels. Every static operation acts on
// `instance`, the manager that started last; with none they do nothing (a getter gives 0).
// It also keeps an interstitial of its own (preloaded and tried at start) and listens to the
// shared rewarded video, whose reward refills the quiver with 5 arrows.
#pragma once

#include "platform/ads/interstitial_ad.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>

class BowManager;

namespace GIBBET {

class GameManager : public tw::Behaviour {
 public:
  enum class GameState { Menu = 0, Playing = 1, Pause = 2, Success = 3, Fail = 4 };

  static inline tw::Ref<GameManager> instance;
  int levelNumber = 1;
  int girlMustSave = 10;
  int arrowAvailable = 10;
  tw::Ref<tw::GameObject> watchvideobutton;
  tw::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  // The BowManager of the object named "Bow", looked up every frame.
  tw::Ref<BowManager> bowmanagerscript;
  std::unique_ptr<tw::InterstitialAd> interstitial;
  int score = 0;
  std::string levelName;
  GameState state = GameState::Menu;

  // Static properties on `instance`.
  static int arrowCurrent();
  static void arrowCurrent(int value);
  static GameState CurrentState();
  static int Score();
  static void Score(int value);
  static int HighScore();
  static void HighScore(int value);

  static void ArrowFinish();
  static void Rescued();
  static void Fail();

  // The watch-video button.
  void UserOptToWatchAd();

  void CheckHighScore();
  void CheckLevelPassed();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewardBasedVideo();
  void HandleRewardBasedVideoRewarded();
  void rescuedOnInstance();
  void failOnInstance();
  void arrowFinishOnInstance();
  void setWatchButton(bool visible);
};

}  // namespace GIBBET

class GibbetGameScript : public tw::Behaviour {
 public:
  static inline bool isGameOver = false;
  static inline bool isReplay = false;

  void Start() override;
  void GameOver();
};
