// The Gibbet game's advertising: GAdScript runs the Gibbet interstitials, the Gibbet banner and
// the Gibbet rewarded video.
//
// Next level and replay: when GibbetGameScript::isGameOver (or isReplay) is raised, GAdScript
// sets Global::AdInterval from the level counter (levels 1-2: 120 s, 3-10: 90, 11-20: 75,
// 21-30: 60, 31 on: 50) and, when more than that has passed on the game clock since
// Global::lastAdDisplayTime (shared with the other game), shows the interstitial 0.4 s later;
// otherwise it advances (LevelsHandler_Gibbet::NextLevel, the cleared panel hidden, the level
// caption refreshed, then the next level's scene loaded when the button asked for one) or
// reloads the level at once. Closing the interstitial does the same. Because each level is a
// scene of its own, the next-level button leaves the load to this advance step: loading at once
// would end the scene, and the interstitial due 0.4 s later with it.
//
// The rewarded video: WatchRewardVideo() shows it when one is loaded, otherwise ends the offer
// with the failed panel. Watching to the end raises GiveReward, which the bow turns into three
// arrows (BowManager); quitting early shows the failed panel. The ad objects and the video's
// handlers are process-wide (statics): they touch only static state, never a component of a
// scene that may be gone, and are attached once, not once per level.
//
// GRewardPopUp makes the reward pop-up of a level (RewardPopupObj); RewardUser is on its
// buttons. IronSourceAdDisplay shows the mediation network's ads from two buttons and counts
// the rewards it reports. GAMEMANAGERACCESS::forwatchvideo is an empty button target.
#pragma once

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

#include <memory>
#include <string>

namespace tw {
class RewardBasedVideoAd;
namespace ui {
class Text;
}
}  // namespace tw

namespace GIBBET {
class GameManager;
}
class UIManager;

class GAdScript : public tw::Behaviour {
 public:
  bool hasShownAdOneTime = false;
  bool hasShownReplayAd = false;

  static inline tw::RewardBasedVideoAd* RewardBasedVideo = nullptr;
  static inline tw::Ref<GIBBET::GameManager> gm;
  static inline tw::Ref<UIManager> UIMngr;
  static inline bool RewardLoaded = false;
  static inline bool GiveReward = false;
  static inline std::unique_ptr<tw::InterstitialAd> Interstitial1;
  static inline std::unique_ptr<tw::BannerView> bannerAd1;

  // The scene that the next-level button asked for, loaded by the advance step (at once when no
  // interstitial is due, after it otherwise); -1 when none is waiting.
  static inline int nextScene = -1;
  // True when the active scene has a Gibbet ad controller to hand the next level to.
  static bool presentInScene();

  static void WatchRewardVideo();
  void ShowInterstitialAd();

  // Global::AdInterval for a Gibbet level (a level of 0 or below leaves it as it is).
  static void applySchedule(int level);
  // Frees the process-wide ad objects and handlers (tests start from nothing).
  static void resetForTests();

  void Start() override;
  void Update() override;

 private:
  static void requestInterstitial();
  // After a next-level or replay request: the interstitial 0.4 s later when one is due on the
  // schedule, otherwise `withoutAd` at once.
  void decide(void (*withoutAd)());
  static void attachRewardedHandlers();
  static void advance();
  static void loadNextScene();
  static void reloadLevel();
  static void closeStep();
  static void hideRewardPopup();
};

class GRewardPopUp : public tw::Behaviour {
 public:
  tw::Template RewardPopup;
  static inline tw::Ref<tw::GameObject> RewardPopupObj;

  void Start() override;
};

class RewardUser : public tw::Behaviour {
 public:
  void WatchReward();
  void DontWatchVideo();
};

class IronSourceAdDisplay : public tw::Behaviour {
 public:
  int totalrewardsget = 0;
  tw::Ref<tw::ui::Text> _rewardCount;

  void ShowIronAd();
  void ShowIronRewardAd();

  void Awake() override;
};

class GAMEMANAGERACCESS : public tw::Behaviour {
 public:
  void forwatchvideo() {}
};
