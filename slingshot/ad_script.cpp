#include "slingshot/ad_script.h"

#include "core/global.h"
#include "platform/ads/ad_types.h"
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

}  // namespace

void AdScript::applyInterval(int level) {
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
  rewardLoaded = false;
  gm = GameManager::instance;
  hasShownAdOneTime = false;
  hasShownReplayAd = false;
  const tw::Settings& settings = tw::Settings::current();
  guarded("ad start-up", [&] { tw::MobileAds::Initialize(settings.adIds.primaryAppId); });
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return;
  guarded("the Slingshot rewarded video", [&] {
    rewardBasedVideo = &tw::RewardBasedVideoAd::Instance();
    attachRewardedHandlers();
    rewardBasedVideo->LoadAd(tw::AdRequest::Builder().Build(), settings.adIds.slingshotRewarded);
  });
}

void AdScript::attachRewardedHandlers() {
  tw::RewardedVideoHandlers& s = subscriptions();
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
        if (GameManager::gameState != GameState::RewardedBall) {
          GameManager::gameState = GameState::Rewared_Video_InCompleted;
        }
      });
}

void AdScript::Update() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardLoaded = true;
  if (GameScript::isGameOver && !hasShownAdOneTime) {
    hasShownAdOneTime = true;
    gameOverDecision();
  }
  if (GameScript::isReplay && !hasShownReplayAd) {
    hasShownReplayAd = true;
    replayDecision();
  }
}

void AdScript::gameOverDecision() {
  applyInterval(Global::currentLevel);
  currentAdDisplayTime = tw::Time::time;
  GameManager* manager = gm.get();
  if (!manager) return;
  const bool due = currentAdDisplayTime - Global::lastAdDisplayTime > Global::AdInterval;
  setActive(manager->retry);
  setActive(manager->menu);
  // With an interstitial due and none ready, the failed panel's buttons follow its panel.
  if (!due || shown(manager->gameFailed)) {
    setActive(manager->failMenu);
    setActive(manager->failRetry);
  }
}

void AdScript::replayDecision() {
  applyInterval(Global::currentLevel);
  currentAdDisplayTime = tw::Time::time;
  // Due or not, no interstitial is ready in this version: the scene changes at once.
  slingshot::loadScene(GameScript::sceneName);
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
  continueReward = false;
  GameManager::gameState = GameState::Rewared_Video_Started;
}

void AdScript::resetForTests() {
  detachRewardedHandlers();
  rewardBasedVideo = nullptr;
  rewardLoaded = false;
  continueReward = false;
  hideSkipRewardBtn = false;
  gm = nullptr;
}

TW_COMPONENT(AdScript)
    .field("hasShownAdOneTime", &AdScript::hasShownAdOneTime)
    .field("hasShownReplayAd", &AdScript::hasShownReplayAd)
    .field("currentAdDisplayTime", &AdScript::currentAdDisplayTime)
    .message("watchRewardVideo", &AdScript::watchRewardVideo);
