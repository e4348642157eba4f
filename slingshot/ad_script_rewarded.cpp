// The skip-level and continue flows of the Slingshot rewarded video.
#include "slingshot/ad_script.h"

#include "core/global.h"
#include "navigation/scene_catalogue.h"
#include "navigation/scene_loader.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"
#include "slingshot/game_manager.h"
#include "slingshot/pop_up_manager.h"

#include <exception>
#include <string>

namespace {

using SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

// Analytics is best effort: a failure is dropped without a log line, and the watch button goes on
// to its video.
void event(const std::string& name, const std::string& key, int value) {
  try {
    tw::Analytics::CustomEvent(name, {{key, value}});
  } catch (...) {
  }
}

// Shows the shared video; false when the network refused or threw.
bool showVideo(const char* what) {
  // The pointer is used unchecked, so both callers test rewardBasedVideo first. They return on
  // false before touching gameState or the reward flags.
  try {
    AdScript::rewardBasedVideo->Show();
    return true;
  } catch (const std::exception& e) {
    tw::log::warn("ads: the {} video failed: {}", what, e.what());
  } catch (...) {
    tw::log::warn("ads: the {} video failed", what);
  }
  return false;
}

bool inBuildList(const std::string& scene) {
  tw::Engine* engine = tw::Engine::currentOrNull();
  tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
  // Index 0 is a valid scene. Without an engine or an asset library, no scene counts as shipped.
  return assets && assets->buildIndexOf(scene) >= 0;
}

}  // namespace

void AdScript::watchSkipLevelRewardVideo() {
  if (Global::useAnalytics) {
    // The level is part of the key as well as the value: level 12 sends "WatchSkipLevelReward12"
    // with 12.
    event(" WatchSkipLevelReward ", "WatchSkipLevelReward" + std::to_string(Global::currentLevel),
          Global::currentLevel);
  }
  // Done before the readiness test, so the tries start again even when there is no video to show.
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  if (!rewardLoaded || !rewardBasedVideo) return;
  if (!showVideo("skip-level")) return;
  hideSkipRewardBtn = false;
  continueReward = false;
  GameManager::gameState = GameState::Rewared_Video_Started;
}

void AdScript::watchContinueRewardedVideo() {
  event(" WatchContinueReward ", "WatchContinueReward", Global::currentLevel);
  if (!rewardLoaded || !rewardBasedVideo) return;
  if (!showVideo("continue")) return;
  // Makes this video count as the last ad, so the next interstitial waits its full interval from
  // here.
  Global::lastAdDisplayTime = tw::Time::time;
  continueReward = true;
  // Without this flag continueStep() would close the popup and return before loading a level.
  continueFlowOpen = true;
  GameManager::gameState = GameState::Rewared_Video_Started;
}

void AdScript::continueStep() {
  if (tw::GameObject* popup = PopUpManager::continueVideoPup.get()) popup->SetActive(false);
  Global::isContinuePopActive = false;
  // The reward and the close of one video both end here; the level is loaded once, from the
  // level the video was started in.
  if (!continueFlowOpen) return;
  // Cleared before the load: whichever of reward and close comes first loads the level, and the
  // other stops at the test above.
  continueFlowOpen = false;
  std::string next = Scenes::slingshotNextLevel(Global::currentLevel);
  if (!inBuildList(next)) {
    tw::log::info("ads: {} is not shipped; the continue offer goes to the level select", next);
    // Two fallbacks in turn: the level select if it is shipped, otherwise the AllGames scene,
    // which is loaded without a check.
    next = inBuildList(std::string(Scenes::SlingshotLevelSelect)) ? std::string(Scenes::SlingshotLevelSelect)
                                                     : std::string(Scenes::AllGames);
  }
  SceneLoader::LoadAScene(next);
}
