// AdScript: the Slingshot level's ad controller. It prepares the level's interstitials and the
// banner, decides whether an interstitial is shown when a level is over or left, holds the result
// buttons (or the scene change) back until that ad is closed, and runs the rewarded extra ball,
// moving SLINGSHOT::GameManager::gameState through the reward states.
//
// Level start: the mediation SDK is asked for an interstitial (its close is the common close
// step); from Global::bannerLevel on the bottom-left banner is shown, created once per app run
// and kept across scenes; the primary SDK is initialised; the second network's interstitial
// (interstitialAd) is requested. Its load failure requests the primary interstitial
// (`interstitial`) unless one is loaded; the primary's failure requests the secondary
// (`interstitial2`) unless one is loaded. Each SDK step is guarded on its own.
//
// Decisions: a level is over when the game-over flag is raised, or when the level manager shows
// its cleared or failed panel (the controller then raises GameScript::isGameOver itself); a
// replay request is GameScript::isReplay. Each is taken once per level scene, the game over first
// when both come in one frame: the level's interval (applyInterval) is set, and when more than
// Global::AdInterval has passed on the game clock since Global::lastAdDisplayTime,
// showInterstitialAd (game over) or showGoogleInterstetial (replay) is called by name 0.4 s later
// (leaving the scene cancels it); otherwise the result buttons show, or GameScript::sceneName
// loads, at once.
//
// A show tries the sources in order: the primary interstitial, the second network's, the
// mediation back-fill (only past Global::backFillAdGap) and the secondary (past backFillAdGap; a
// replay also past 60 s). A source counts as shown only when its ad really opened. After a show
// Global::lastAdDisplayTime is stamped and the close of that ad runs the common close step
// (result buttons after a game over, then the scene change after a replay); when no source opens
// the buttons (retry and menu, the failed panel's two only while it shows) or the scene come at
// once.
//
// Rewarded extra ball: the primary network's shared rewarded video is asked for at each level
// start unless one is loaded already. watchRewardVideo() (the offer's watch button) shows it when
// loaded and sets gameState to Rewared_Video_Started; a video watched to its end makes it
// RewardedBall, a video closed early Rewared_Video_InCompleted. The video's handlers touch only
// static state and are attached once per process, not once per level.
//
// The skip-level and continue flows (ad_script_rewarded.cpp) start from PopUpManager's popups;
// the continue video's reward and close both end in continueStep().
#pragma once

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/placement_interstitial_ad.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <memory>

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
  // The primary network's interstitials of the chain: the primary and the secondary.
  static inline std::unique_ptr<tw::InterstitialAd> interstitial;
  static inline std::unique_ptr<tw::InterstitialAd> interstitial2;
  // The banner, made once per app run from Global::bannerLevel on and kept across scenes.
  static inline std::unique_ptr<tw::BannerView> bannerAd1;
  // Banner slots that nothing creates: the level manager's and the menus' calls on them never act.
  static inline std::unique_ptr<tw::BannerView> bannerAd2;
  static inline std::unique_ptr<tw::BannerView> adView;

  // The second network's interstitial of this level, and whether it has loaded.
  std::unique_ptr<tw::PlacementInterstitialAd> interstitialAd;
  bool isLoaded = false;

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

  // The shows, called by name 0.4 s after a game-over and a replay decision.
  void showInterstitialAd();
  void showGoogleInterstetial();
  // Shows the mediation interstitial when one is ready (true when it opened).
  bool ShowIronAd();
  // The common close step of every interstitial: the result buttons after a game over, then the
  // scene change after a replay request.
  static void closeStep();
  // The chain's two primary-network requests: a new primary (its load failure asks for the
  // secondary unless one is loaded) and a new secondary interstitial.
  static void requestPrimary();
  static void requestSecondary();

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
  void OnDestroy() override;

 private:
  static void attachRewardedHandlers();
  static void showBanner();
  void prepareSecondNetwork();
  void gameOverDecision();
  void replayDecision();
  // The first source that opens, in the order of a show; `secondaryGap` is the extra time the
  // secondary interstitial needs.
  bool showFirstSource(float elapsed, float secondaryGap);
  bool levelOverShown() const;

  std::uint64_t mediationClosed_ = 0;
  // One of the level's interstitials is on the screen: its close step is still to come.
  static inline bool waitingForClose_ = false;
};
