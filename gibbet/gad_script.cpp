/*
 * Decides whether an ad comes between levels and carries out the step that follows. Update watches
 * the game-over and replay flags; decide either takes the step at once or has an interstitial
 * shown, and closeStep then takes the same step when the ad closes. A rewarded video ends either
 * in `GiveReward`, which BowManager turns into arrows, or in the fail screen. The ad callbacks
 * work on static state, so they do not depend on the scene object that registered them. The small
 * components at the end offer pop-up and test actions as messages.
 */
#include "gibbet/gad_script.h"

#include "core/global.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/ui_manager.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mediation.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"
#include "platform/ui/text.h"
#include "presentation/rewarded_video_log.h"

#include <exception>

namespace {

// The first component of type T in the active scene (inactive objects included).
template <typename T>
T* findInScene() {
  for (tw::GameObject* root : tw::SceneManager::GetActiveScene().rootObjects()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  }
  return nullptr;
}

// Runs one guarded step of the start-up: an SDK failure is logged and the next step runs.
template <typename F>
void guarded(const char* what, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    tw::log::warn("ads: {} failed: {}", what, e.what());
  } catch (...) {
    tw::log::warn("ads: {} failed", what);
  }
}

// The video's handlers, kept so that a later level replaces them instead of adding more.
tw::RewardedVideoHandlers& subscriptions() {
  static tw::RewardedVideoHandlers s;
  return s;
}

void detachRewardedHandlers() { subscriptions().detach(); }

}  // namespace

// Level 0 or below keeps the interval set before. Level 10 still gets 90 s, level 11 gets 75 s,
// and from level 31 on it stays at 50 s.
void GAdScript::applySchedule(int level) {
  if (level <= 0) return;
  if (level <= 2) {
    Global::AdInterval = 120.0f;
  } else if (level <= 10) {
    Global::AdInterval = 90.0f;
  } else if (level <= 20) {
    Global::AdInterval = 75.0f;
  } else if (level <= 30) {
    Global::AdInterval = 60.0f;
  } else {
    Global::AdInterval = 50.0f;
  }
}

// findInScene also returns components on inactive objects, so being active has to be checked
// separately.
bool GAdScript::presentInScene() {
  GAdScript* controller = findInScene<GAdScript>();
  return controller && controller->isActiveAndEnabled();
}

void GAdScript::Start() {
  nextScene = -1;
  gm = findInScene<GIBBET::GameManager>();
  UIMngr = findInScene<UIManager>();
  hasShownAdOneTime = false;
  hasShownReplayAd = false;
  RewardLoaded = false;
  GiveReward = false;

  const tw::Settings& settings = tw::Settings::current();
  if (LevelsHandler_Gibbet::level >= 5) {
    guarded("the Gibbet banner", [&] {
      tw::AdRequest request = tw::AdRequest::Builder().Build();
      // Leaves only this step, not Start: a banner that already exists is kept and no second one
      // is made.
      if (bannerAd1) return;
      bannerAd1 = std::make_unique<tw::BannerView>(settings.adIds.gibbetBanner, tw::AdSize::Banner,
                                                   tw::AdPosition::BottomLeft);
      bannerAd1->LoadAd(request);
      bannerAd1->Show();
    });
  }
  guarded("ad start-up", [&] { tw::MobileAds::Initialize(settings.adIds.primaryAppId); });
  if (!Interstitial1 || !Interstitial1->IsLoaded()) requestInterstitial();
  // A video that is still loaded is kept together with its handlers. `RewardLoaded` was cleared
  // above, but Update sets it again from IsLoaded.
  if (RewardBasedVideo && RewardBasedVideo->IsLoaded()) return;
  guarded("the Gibbet rewarded video", [&] {
    RewardBasedVideo = &tw::RewardBasedVideoAd::Instance();
    attachRewardedHandlers();
    RewardBasedVideo->LoadAd(tw::AdRequest::Builder().Build(), settings.adIds.gibbetRewarded);
  });
}

void GAdScript::requestInterstitial() {
  if (Interstitial1) Interstitial1->Destroy();
  Interstitial1 = std::make_unique<tw::InterstitialAd>(tw::Settings::current().adIds.gibbetInterstitial);
  Interstitial1->OnAdClosed += [] { closeStep(); };
  Interstitial1->LoadAd(tw::AdRequest::Builder().Build());
}

// `GiveReward` links the two handlers: the first sets it when a reward is earned, and the second,
// on closing, shows the fail screen only if it is still false.
void GAdScript::attachRewardedHandlers() {
  presentation::attachRewardedVideoHandlers(
      subscriptions(), *RewardBasedVideo,
      [](const tw::Reward&) {
        GiveReward = true;
        RewardLoaded = false;
        hideRewardPopup();
      },
      [] {
        hideRewardPopup();
        tw::log::info("@Velmora : Rewardclosed GAdScript");
        if (!GiveReward) {
          if (UIManager* ui = UIManager::instiance.get()) ui->ShowGameFail();
        }
      });
}

// The two hasShown flags let each event through once per Start, however many frames the game's own
// flags stay set.
void GAdScript::Update() {
  if (RewardBasedVideo && RewardBasedVideo->IsLoaded()) RewardLoaded = true;
  if (GibbetGameScript::isGameOver && !hasShownAdOneTime) {
    hasShownAdOneTime = true;
    decide(&GAdScript::advance);
  }
  if (GibbetGameScript::isReplay && !hasShownReplayAd) {
    hasShownReplayAd = true;
    decide(&GAdScript::reloadLevel);
  }
}

// The interval is set for the current level before it is compared. On level 3 (90 s) with the last
// ad at 100 s, a call at 190 s goes straight on, while one at 191 s invokes the ad 0.4 s later.
// `withoutAd` is then not called; closeStep picks the step from the game flags.
void GAdScript::decide(void (*withoutAd)()) {
  applySchedule(LevelsHandler_Gibbet::level);
  if (tw::Time::time - Global::lastAdDisplayTime > Global::AdInterval) {
    Invoke("ShowInterstitialAd", 0.4f);
  } else {
    withoutAd();
  }
}

void GAdScript::ShowInterstitialAd() {
  if (Interstitial1 && Interstitial1->IsLoaded()) {
    tw::log::error("@Velmora : Show google interstitial");
    Interstitial1->Show();
    // Only an ad that was shown restarts the interval. The next step is left to the OnAdClosed
    // handler.
    Global::lastAdDisplayTime = tw::Time::time;
    return;
  }
  tw::log::info("@Velmora : No Ads Available");
  closeStep();  // as if the ad had been shown and closed
}

void GAdScript::advance() {
  LevelsHandler_Gibbet::NextLevel();
  if (UIManager* ui = UIMngr.get()) {
    if (tw::GameObject* panel = ui->GameSuccess.get()) panel->SetActive(false);
  }
  if (UI* caption = findInScene<UI>()) caption->ShowLevelName();
  loadNextScene();
}

void GAdScript::loadNextScene() {
  if (nextScene < 0) return;
  const int scene = nextScene;
  // Cleared before loading, so a repeated call does not load again. Scene 0 is a valid request;
  // only negative values mean none.
  nextScene = -1;
  tw::SceneManager::LoadScene(scene);
}

void GAdScript::reloadLevel() {
  tw::SceneManager::LoadScene(tw::SceneManager::GetActiveScene().buildIndex());
}

void GAdScript::closeStep() {
  if (GibbetGameScript::isGameOver) advance();
  if (GibbetGameScript::isReplay) reloadLevel();
}

void GAdScript::hideRewardPopup() {
  if (tw::GameObject* popup = GRewardPopUp::RewardPopupObj.get()) popup->SetActive(false);
}

// When a video is shown, its handlers hide the pop-up later. With none loaded, the player ends up
// where closing a video without a reward leads: on the fail screen.
void GAdScript::WatchRewardVideo() {
  if (RewardLoaded && RewardBasedVideo) {
    RewardBasedVideo->Show();
    return;
  }
  hideRewardPopup();
  tw::log::info("@Velmora : No Reward videos available GAdScript");
  if (UIManager* ui = UIManager::instiance.get()) ui->ShowGameFail();
}

void GAdScript::resetForTests() {
  detachRewardedHandlers();
  RewardBasedVideo = nullptr;
  gm = nullptr;
  UIMngr = nullptr;
  RewardLoaded = false;
  GiveReward = false;
  nextScene = -1;
  Interstitial1.reset();
  bannerAd1.reset();
}

// decide invokes ShowInterstitialAd by name, so this string and the one there must match.
TW_COMPONENT(GAdScript)
    .field("hasShownAdOneTime", &GAdScript::hasShownAdOneTime)
    .field("hasShownReplayAd", &GAdScript::hasShownReplayAd)
    .message("ShowInterstitialAd", &GAdScript::ShowInterstitialAd);

// --- the reward pop-up --------------------------------------------------------------------------

void GRewardPopUp::Start() {
  if (!RewardPopup) return;
  // Created hidden and kept in the static `RewardPopupObj`, through which GAdScript and RewardUser
  // hide it. If no pop-up was made, their null checks skip that step.
  tw::GameObject* popup = tw::Instantiate(RewardPopup, &transform());
  if (!popup) return;
  popup->SetActive(false);
  RewardPopupObj = popup;
}

TW_COMPONENT(GRewardPopUp).field("RewardPopup", &GRewardPopUp::RewardPopup);

void RewardUser::WatchReward() {
  GAdScript::WatchRewardVideo();
}

// Declining leads to the same fail screen as closing the video without a reward.
void RewardUser::DontWatchVideo() {
  if (tw::GameObject* popup = GRewardPopUp::RewardPopupObj.get()) popup->SetActive(false);
  tw::log::info("@Velmora : CloseRewardPop RewardUSer");
  if (UIManager* ui = UIManager::instiance.get()) ui->ShowGameFail();
}

TW_COMPONENT(RewardUser)
    .message("WatchReward", &RewardUser::WatchReward)
    .message("DontWatchVideo", &RewardUser::DontWatchVideo);

// --- mediation test buttons -------------------------------------------------------------------

void IronSourceAdDisplay::Awake() {
  // A reward here only raises the counter and its label; `GiveReward` is not touched, so it brings
  // no arrows.
  tw::MediationEvents::onRewardedVideoAdRewardedEvent.add(
      *this, [this](const tw::MediationPlacement& placement) {
        tw::log::info("rewarded video: {} {}", placement.rewardAmount, placement.rewardName);
        ++totalrewardsget;
        if (tw::ui::Text* label = _rewardCount.get()) {
          label->text = "Rewards: " + std::to_string(totalrewardsget);
        }
      });
  // Requested up front because ShowIronAd only shows an interstitial that is ready and does not
  // load one.
  tw::Mediation::Agent().loadInterstitial();
}

void IronSourceAdDisplay::ShowIronAd() {
  if (tw::Mediation::Agent().isInterstitialReady()) {
    tw::Mediation::Agent().showInterstitial();
  } else {
    tw::log::info("mediation: no interstitial ready");
  }
}

void IronSourceAdDisplay::ShowIronRewardAd() {
  if (tw::Mediation::Agent().isRewardedVideoAvailable()) {
    tw::Mediation::Agent().showRewardedVideo();
  } else {
    tw::log::info("mediation: no rewarded video available");
  }
}

TW_COMPONENT(IronSourceAdDisplay)
    .field("totalrewardsget", &IronSourceAdDisplay::totalrewardsget)
    .field("_rewardCount", &IronSourceAdDisplay::_rewardCount)
    .message("ShowIronAd", &IronSourceAdDisplay::ShowIronAd)
    .message("ShowIronRewardAd", &IronSourceAdDisplay::ShowIronRewardAd);

TW_COMPONENT(GAMEMANAGERACCESS).message("forwatchvideo", &GAMEMANAGERACCESS::forwatchvideo);
