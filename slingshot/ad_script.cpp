/*
 * Polls the game's static flags each frame and turns them into at most one game-over and one
 * replay decision per level, each ending in an ad, the result buttons or a scene change. Start()
 * has to run first: it clears the once-per-level flags, takes the level manager and sends the ad
 * requests. Both shows go through showFirstSource() and share waitingForClose_, which keeps the
 * second from opening an ad over the first. The interstitials' close callbacks all lead to
 * closeStep(), which reads the flags again to choose what follows. The primary network's objects
 * are static and outlive the level, so their callbacks capture no object.
 */
#include "slingshot/ad_script.h"

#include "core/global.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/mediation.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"
#include "presentation/rewarded_video_log.h"
#include "slingshot/game_manager.h"
#include "slingshot/game_play_controller.h"

#include <exception>

namespace {

// One guarded SDK step: a failure is logged and the caller goes on.
template <typename F>
void guarded(const char* what, F&& step) {
  // An exception ends the step at the call that threw, and what the step did before that stays
  // done. Callers that need a result preset it to false outside the step, so a throw reads as "not
  // opened" or "not ready".
  try {
    step();
  } catch (const std::exception& e) {
    tw::log::warn("ads: {} failed: {}", what, e.what());
  } catch (...) {
    tw::log::warn("ads: {} failed", what);
  }
}

void setActive(const tw::Ref<tw::GameObject>& object) {
  if (tw::GameObject* o = object.get()) o->SetActive(true);
}

bool shown(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  // An unset reference counts as not shown, and so does a panel that is active itself but sits
  // under an inactive parent.
  return o && o->activeInHierarchy();
}

// The video's handlers, kept so that a later level start never adds a second set.
tw::RewardedVideoHandlers& subscriptions() {
  static tw::RewardedVideoHandlers s;
  return s;
}

void detachRewardedHandlers() { subscriptions().detach(); }

using SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

// Seconds between a decision and its show.
constexpr float kShowDelay = 0.4f;
// The replay's secondary interstitial also waits this long since the last ad.
constexpr float kReplaySecondaryGap = 60.0f;

// The four result buttons, as an interstitial's close (or no interstitial due) shows them.
void showResultButtons(GameManager& m) {
  setActive(m.retry);
  setActive(m.menu);
  setActive(m.failMenu);
  setActive(m.failRetry);
}

}  // namespace

void AdScript::applyInterval(int level) {
  // Level 1 builds on the value that earlier decisions left, while the bands below replace it. The
  // bands do not overlap, so their order is free. Level 40 lies in none of them: reached after
  // level 36, it keeps AdGap4.
  if (level == 1) {
    if (Global::isLaunchAdDisplayed) {
      Global::AdInterval += Global::const1;
    } else {
      Global::AdInterval = 0.0f;
    }
  }
  if (level >= 2 && level <= 4) Global::AdInterval = Global::AdGap1;
  if (level >= 5 && level <= 12) Global::AdInterval = Global::AdGap2;
  if (level >= 113 && level <= 151) Global::AdInterval = Global::AdGap3;
  if ((level >= 13 && level <= 36) || (level >= 213 && level <= 225)) {
    Global::AdInterval = Global::AdGap4;
  }
}

void AdScript::Start() {
  tw::log::info("No of retrys=  {}", Global::noOfTries);
  guarded("the mediation interstitial", [&] {
    // Zero means "not subscribed". The event is static and outlives this object, so the returned
    // token is kept for OnDestroy() to remove exactly this handler.
    if (mediationClosed_ == 0) {
      mediationClosed_ =
          tw::MediationEvents::onInterstitialAdClosedEvent.add(gameObject(), [] { closeStep(); });
    }
    tw::Mediation::Agent().loadInterstitial();
  });
  // The flag is static and may still be true from the last level. If the video is in fact still
  // loaded, the next Update() raises it again.
  rewardLoaded = false;
  gm = GameManager::instance;
  if (Global::currentLevel >= Global::bannerLevel) guarded("the banner", [] { showBanner(); });
  hasShownAdOneTime = false;
  hasShownReplayAd = false;
  // Also static: if the last scene went away before its ad reported a close, a leftover true would
  // make both shows of this level return without doing anything.
  waitingForClose_ = false;
  const tw::Settings& settings = tw::Settings::current();
  guarded("ad start-up", [&] { tw::MobileAds::Initialize(settings.adIds.primaryAppId); });
  guarded("the second network's interstitial", [&] { prepareSecondNetwork(); });
  // This return leaves Start() altogether, so the rewarded request has to stay the last step;
  // anything placed after it would be skipped whenever a video is still loaded.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return;
  guarded("the Slingshot rewarded video", [&] {
    rewardBasedVideo = &tw::RewardBasedVideoAd::Instance();
    attachRewardedHandlers();
    rewardBasedVideo->LoadAd(tw::AdRequest::Builder().Build(), settings.adIds.slingshotRewarded);
  });
}

void AdScript::OnDestroy() {
  if (mediationClosed_ != 0) {
    tw::MediationEvents::onInterstitialAdClosedEvent.remove(mediationClosed_);
    mediationClosed_ = 0;
  }
}

void AdScript::showBanner() {
  if (bannerAd1) return;
  bannerAd1 = std::make_unique<tw::BannerView>(tw::Settings::current().adIds.slingshotBanner,
                                               tw::AdSize::Banner, tw::AdPosition::BottomLeft);
  // A banner that gets no ad simply stays away.
  bannerAd1->OnAdFailedToLoad += [](const tw::AdFailedToLoadEventArgs&) {};
  bannerAd1->LoadAd(tw::AdRequest::Builder().Build());
  bannerAd1->Show();
}

void AdScript::prepareSecondNetwork() {
  // Cleared before the new request, so that a true value can only come from the ad created below.
  isLoaded = false;
  interstitialAd = std::make_unique<tw::PlacementInterstitialAd>(
      tw::Settings::current().adIds.secondNetworkPlacement);
  interstitialAd->Register(gameObject());
  // The callbacks stop once this level's object is gone.
  interstitialAd->InterstitialAdDidLoad = [this] { isLoaded = true; };
  interstitialAd->InterstitialAdDidFailWithError = [](const std::string& error) {
    tw::log::debug("ads: the second network's interstitial failed to load: {}", error);
    // The primary is static, so one loaded in an earlier level and not yet shown is still here and
    // is kept instead of being requested again.
    if (!interstitial || !interstitial->IsLoaded()) {
      guarded("the primary interstitial", [] { requestPrimary(); });
    }
  };
  interstitialAd->InterstitialAdWillLogImpression = [] {};
  interstitialAd->InterstitialAdDidClick = [] {};
  interstitialAd->InterstitialAdDidClose = [] { closeStep(); };
  // Requested last, when all callbacks are in place, so that no answer can arrive before its
  // handler.
  interstitialAd->LoadAd();
}

void AdScript::requestPrimary() {
  interstitial = std::make_unique<tw::InterstitialAd>(
      tw::Settings::current().adIds.slingshotInterstitial);
  interstitial->LoadAd(tw::AdRequest::Builder().Build());
  interstitial->OnAdClosed += [] { closeStep(); };
  interstitial->OnAdFailedToLoad += [](const tw::AdFailedToLoadEventArgs&) {
    if (!interstitial2 || !interstitial2->IsLoaded()) {
      guarded("the secondary interstitial", [] { requestSecondary(); });
    }
  };
}

void AdScript::requestSecondary() {
  interstitial2 = std::make_unique<tw::InterstitialAd>(
      tw::Settings::current().adIds.slingshotInterstitial2);
  interstitial2->LoadAd(tw::AdRequest::Builder().Build());
  interstitial2->OnAdClosed += [] { closeStep(); };
}

// Works from static state alone, so any network's callback can call it without holding an
// AdScript. With both flags raised it shows the buttons and then changes the scene; with neither
// it only ends the wait.
void AdScript::closeStep() {
  waitingForClose_ = false;
  if (GameScript::isGameOver) {
    if (GameManager* m = gm.get()) showResultButtons(*m);
  }
  if (GameScript::isReplay) slingshot::loadScene(GameScript::sceneName);
}

void AdScript::attachRewardedHandlers() {
  tw::RewardedVideoHandlers& s = subscriptions();
  // The set remembers the video it is attached to. Start() comes here at every level whose video
  // is not loaded, and a second set of handlers would run the reward and close steps twice.
  if (s.video == rewardBasedVideo) return;
  presentation::attachRewardedVideoHandlers(
      s, *rewardBasedVideo,
      [](const tw::Reward&) {
        // The continue offer's video moves on to the next level; every other one is the extra
        // ball's (or the skip offer's) reward.
        if (continueReward) continueStep(); else GameManager::gameState = GameState::RewardedBall;
      },
      [] {
        if (continueReward) return continueStep();
        // A close after the reward finds RewardedBall and leaves it, so the earned ball is kept. A
        // close without a reward marks the video as incomplete; should the reward arrive after the
        // close, the handler above still overwrites that with RewardedBall.
        if (GameManager::gameState != GameState::RewardedBall) {
          GameManager::gameState = GameState::Rewared_Video_InCompleted;
        }
      });
}

bool AdScript::levelOverShown() const {
  const GameManager* m = gm.get();
  return m && (shown(m->gameOverPanel) || shown(m->gameFailed));
}

void AdScript::Update() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardLoaded = true;
  // A result panel on the screen is a level that is over.
  if (!GameScript::isGameOver && levelOverShown()) GameScript::isGameOver = true;
  // isGameOver stays true for many frames, so the per-level flag is what limits this to one
  // decision. It is set before the call, as is the replay flag below.
  if (GameScript::isGameOver && !hasShownAdOneTime) {
    hasShownAdOneTime = true;
    gameOverDecision();
  }
  // With both requests in one frame, both shows can be scheduled, because lastAdDisplayTime is
  // stamped only when an ad opens. The first show to open an ad sets waitingForClose_, the other
  // returns early, and closeStep() then serves both requests.
  if (GameScript::isReplay && !hasShownReplayAd) {
    hasShownReplayAd = true;
    replayDecision();
  }
}

void AdScript::gameOverDecision() {
  applyInterval(Global::currentLevel);
  currentAdDisplayTime = tw::Time::time;
  // The comparison is strict. With an interval of 30 and the last ad at 100 s, a level over at 130
  // s gets its buttons at once, and one over at 131 s gets the delayed show.
  if (tw::Time::time - Global::lastAdDisplayTime > Global::AdInterval) {
    Invoke("showInterstitialAd", kShowDelay);
  } else if (GameManager* m = gm.get()) {
    showResultButtons(*m);
  }
}

void AdScript::replayDecision() {
  applyInterval(Global::currentLevel);
  currentAdDisplayTime = tw::Time::time;
  if (tw::Time::time - Global::lastAdDisplayTime > Global::AdInterval) {
    Invoke("showGoogleInterstetial", kShowDelay);
  } else {
    slingshot::loadScene(GameScript::sceneName);
  }
}

bool AdScript::showFirstSource(float elapsed, float secondaryGap) {
  // Each source counts only when its ad really opened: a show refused by the network (another ad
  // on the screen, an ad used up) would otherwise wait for a close that never comes.
  if (interstitial && interstitial->IsLoaded()) {
    bool opened = false;
    guarded("the primary interstitial", [&] {
      interstitial->Show();
      // Show() reports nothing here, so success is read from the ad itself: one that opened is
      // used up and no longer loaded. One that is still loaded did not open, and the next source
      // is tried.
      opened = !interstitial->IsLoaded();
    });
    if (opened) return true;
  }
  if (isLoaded && interstitialAd) {
    bool opened = false;
    guarded("the second network's interstitial", [&] { opened = interstitialAd->Show(); });
    // Shown or not, a second-network ad is good for one show at most.
    isLoaded = false;
    if (opened) return true;
  }
  if (elapsed > Global::backFillAdGap) {
    bool ready = false;
    guarded("the mediation interstitial", [&] { ready = tw::Mediation::Agent().isInterstitialReady(); });
    if (ready && ShowIronAd()) return true;
  }
  // For example, with backFillAdGap at 30 and 45 s elapsed, a game over (gap 0) may use the
  // secondary. A replay (gap 60) may not, so it gets false and its scene loads at once.
  if (elapsed > Global::backFillAdGap && elapsed > secondaryGap && interstitial2 &&
      interstitial2->IsLoaded()) {
    bool opened = false;
    guarded("the secondary interstitial", [&] {
      interstitial2->Show();
      opened = !interstitial2->IsLoaded();
    });
    if (opened) return true;
  }
  return false;
}

void AdScript::showInterstitialAd() {
  currentAdDisplayTime = tw::Time::time;
  // An interstitial of this level is up already (both decisions in one frame): its close step
  // shows the buttons.
  if (waitingForClose_) return;
  // Measured afresh at the show, so it includes the delay since the decision and can pass a gap
  // that the decision itself had not yet reached.
  const float elapsed = currentAdDisplayTime - Global::lastAdDisplayTime;
  if (showFirstSource(elapsed, 0.0f)) {
    waitingForClose_ = true;
    Global::lastAdDisplayTime = currentAdDisplayTime;
    return;  // the result buttons wait for the close
  }
  GameManager* m = gm.get();
  if (!m) return;
  setActive(m->retry);
  setActive(m->menu);
  if (shown(m->gameFailed)) {
    setActive(m->failMenu);
    setActive(m->failRetry);
  }
}

void AdScript::showGoogleInterstetial() {
  currentAdDisplayTime = tw::Time::time;
  // An interstitial of this level is up already (both decisions in one frame): its close step
  // changes the scene.
  if (waitingForClose_) return;
  const float elapsed = currentAdDisplayTime - Global::lastAdDisplayTime;
  if (showFirstSource(elapsed, kReplaySecondaryGap)) {
    waitingForClose_ = true;
    Global::lastAdDisplayTime = currentAdDisplayTime;
    return;  // the scene change waits for the close
  }
  slingshot::loadScene(GameScript::sceneName);
}

bool AdScript::ShowIronAd() {
  bool opened = false;
  guarded("the mediation interstitial", [&] {
    tw::Mediation& mediation = tw::Mediation::Agent();
    if (!mediation.isInterstitialReady()) {
      tw::log::debug("ads: no mediation interstitial is ready");
      return;
    }
    mediation.showInterstitial(tw::Mediation::kDefaultInterstitialPlacement);
    // Same test as for the primary: readiness that was true before the show and is gone after it
    // means the ad opened. The time is stamped here too, because this method is also registered to
    // be called by name, without a show around it.
    opened = !mediation.isInterstitialReady();
    if (opened) Global::lastAdDisplayTime = tw::Time::time;
  });
  return opened;
}

void AdScript::watchRewardVideo() {
  if (Global::useAnalytics) {
    try {
      tw::Analytics::CustomEvent(" WatchReward ", {{"WatchReward", Global::currentLevel}});
    } catch (...) {
    }
  }
  if (!rewardLoaded || !rewardBasedVideo) return;
  guarded("the extra-ball video", [] { rewardBasedVideo->Show(); });
  hideSkipRewardBtn = true;
  // Sends the shared handlers down the extra-ball branch; a true left by an earlier continue offer
  // would load the next level instead.
  continueReward = false;
  GameManager::gameState = GameState::Rewared_Video_Started;
}

void AdScript::resetForTests() {
  // Detached first, so that no handler of the old video can write to the statics being cleared
  // below.
  detachRewardedHandlers();
  rewardBasedVideo = nullptr;
  rewardLoaded = false;
  continueReward = false;
  hideSkipRewardBtn = false;
  gm = nullptr;
  interstitial.reset();
  interstitial2.reset();
  bannerAd1.reset();
  bannerAd2.reset();
  adView.reset();
  waitingForClose_ = false;
}

// The two decisions pass the names of the shows to Invoke() as strings, so a name changed here
// must change there as well.
TW_COMPONENT(AdScript)
    .field("hasShownAdOneTime", &AdScript::hasShownAdOneTime)
    .field("hasShownReplayAd", &AdScript::hasShownReplayAd)
    .field("currentAdDisplayTime", &AdScript::currentAdDisplayTime)
    .field("isLoaded", &AdScript::isLoaded)
    .message("showInterstitialAd", &AdScript::showInterstitialAd)
    .message("showGoogleInterstetial", &AdScript::showGoogleInterstetial)
    .message("ShowIronAd", &AdScript::ShowIronAd)
    .message("watchRewardVideo", &AdScript::watchRewardVideo);
