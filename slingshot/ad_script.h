// AdScript: the Slingshot level's ad controller. It hands a finished level over (the result
// buttons after a game over, the scene change after a replay request) and runs the rewarded
// extra ball, moving SLINGSHOT::GameManager::gameState through the reward states.
//
// Hand-over: every frame it looks at GameScript::isGameOver and GameScript::isReplay and takes
// each decision once per level scene. Global::AdInterval is first set by the level
// (applyInterval); when no more than that has passed on the game clock since
// Global::lastAdDisplayTime no interstitial is due: the result buttons (retry, menu, failMenu,
// failRetry of the level manager) are shown, or GameScript::sceneName is loaded, at once. When
// one is due, no interstitial is prepared yet in this version, so the outcome is the one of "no
// source ready": retry and menu are shown (failMenu and failRetry too while the failed panel
// shows), or the scene is loaded, at once, and Global::lastAdDisplayTime keeps its value.
//
// Rewarded extra ball: the primary network's shared rewarded video is asked for at each level
// start unless one is loaded already. watchRewardVideo() (the offer's watch button) shows it when
// loaded and sets gameState to Rewared_Video_Started; a video watched to its end makes it
// RewardedBall, a video closed early Rewared_Video_InCompleted. The video's handlers touch only
// static state and are attached once per process, not once per level.
//
// The skip-level and continue flows (ad_script_rewarded.cpp) start from PopUpManager's popups;
// the continue video's reward and close both end in continueStep().
//
// Not in this version: the interstitials (the second network's, the primary and the secondary,
// the mediation back-fill) and their chain, and the banner.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {
class RewardBasedVideoAd;
}
namespace SLINGSHOT {
class GameManager;
}

class AdScript : public tw::Behaviour {
 public:
  // A rewarded video is ready (cleared by the level manager when the reward ball is thrown).
  static inline bool rewardLoaded = false;
  // The running or finished video is the continue offer.
  static inline bool continueReward = false;
  // true: the video is the extra-ball offer; false: the skip-level offer.
  static inline bool hideSkipRewardBtn = false;
  // The network's single rewarded video, taken at the first level start.
  static inline tw::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  // The level manager of the current level.
  static inline tw::Ref<SLINGSHOT::GameManager> gm;

  // The game-over and the replay decision have been taken in this level.
  bool hasShownAdOneTime = false;
  bool hasShownReplayAd = false;
  // The game clock at the last decision.
  float currentAdDisplayTime = 0.0f;

  // Global::AdInterval for a Slingshot level (a level outside every band leaves it unchanged).
  static void applyInterval(int level);
  // The extra-ball offer's watch button.
  void watchRewardVideo();
  // Drops the video's handlers and the statics (tests start from nothing).
  static void resetForTests();

  // ---- rewarded flows: skip level and continue (ad_script_rewarded.cpp) ----
  // The skip popup's watch button: the analytics event, Global::noOfTries = 0 and
  // Global::isSkipActive = false, then, with a video ready, the video (gameState
  // Rewared_Video_Started, hideSkipRewardBtn and continueReward false). Without one the popup
  // stays as it is.
  void watchSkipLevelRewardVideo();
  // The continue popup's watch button: the analytics event (always), then, with a video ready,
  // the video, Global::lastAdDisplayTime = now, continueReward = true and gameState
  // Rewared_Video_Started. Without one the popup stays as it is.
  void watchContinueRewardedVideo();
  // The end of the continue video, reward or close: the continue popup goes,
  // Global::isContinuePopActive = false and the level after Global::currentLevel in the game's
  // succession is loaded through the scene loader (the level select when that level is not
  // shipped). One started video loads once: its reward and its close both come here.
  static void continueStep();
  // A continue video has been shown and its level not yet loaded.
  static inline bool continueFlowOpen = false;

  void Start() override;
  void Update() override;

 private:
  static void attachRewardedHandlers();
  void gameOverDecision();
  void replayDecision();
};
