/*
 * Turns what happens in a level into its result. Reports arrive through the static calls and go to
 * the manager in instance, whose private handlers change the state, store progress, open a
 * UIManager panel and send an analytics event. Start must run first: it sets instance and the
 * scene name under which the best score is kept. Update follows the arrow count, which the
 * rewarded video can refill, to show or hide the watch button. GibbetGameScript stands apart and
 * only raises and clears its two static flags.
 */
#include "gibbet/game_manager.h"

#include "core/global.h"
#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/ui_manager.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/mobile_ads.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

#include <string>

namespace GIBBET {

namespace {

// Analytics never stops the game.
void sendEvent(const std::string& name, const tw::AnalyticsValues& values) {
  // Every exception is swallowed, because callers have work left after the event: Start still has
  // to attach the video handlers.
  try {
    tw::Analytics::CustomEvent(name, values);
  } catch (...) {
  }
}

}  // namespace

int GameManager::arrowCurrent() {
  GameManager* m = instance.get();
  return m ? m->arrowAvailable : 0;
}

// The value is stored unchecked; setting 0 brings up the watch button at the next Update.
void GameManager::arrowCurrent(int value) {
  if (GameManager* m = instance.get()) m->arrowAvailable = value;
}

GameManager::GameState GameManager::CurrentState() {
  GameManager* m = instance.get();
  return m ? m->state : GameState::Menu;
}

int GameManager::Score() {
  GameManager* m = instance.get();
  return m ? m->score : 0;
}

void GameManager::Score(int value) {
  if (GameManager* m = instance.get()) m->score = value;
}

// Reads the saved best from the preferences, not from the running score; 0 also means that none
// was saved.
int GameManager::HighScore() {
  GameManager* m = instance.get();
  return m ? tw::PlayerPrefs::GetInt(m->levelName, 0) : 0;
}

// Overwrites the saved best without comparing. CheckHighScore is the path that keeps the larger
// value.
void GameManager::HighScore(int value) {
  if (GameManager* m = instance.get()) tw::PlayerPrefs::SetInt(m->levelName, value);
}

void GameManager::ArrowFinish() {
  if (GameManager* m = instance.get()) m->arrowFinishOnInstance();
}

void GameManager::Rescued() {
  if (GameManager* m = instance.get()) m->rescuedOnInstance();
}

void GameManager::Fail() {
  if (GameManager* m = instance.get()) m->failOnInstance();
}

void GameManager::Start() {
  const tw::Settings& settings = tw::Settings::current();
  tw::MobileAds::Initialize(settings.adIds.primaryAppId);
  RequestInterstitial();

  instance = this;
  // The scene name doubles as the preferences key of the best score, so renaming a scene loses the
  // link to its saved score.
  levelName = tw::SceneManager::GetActiveScene().name();
  state = GameState::Playing;
  GlobalValue::Gibbets_CurrentLevel = levelNumber;

  // In this scene the level number comes from LevelsHandler_Gibbet::level, not from levelNumber.
  // Only the start event is limited to it; the cleared and failed events are sent from any scene.
  if (levelName == "AllLevels_Gibbet") {
    const int level = LevelsHandler_Gibbet::level;
    sendEvent(std::to_string(level) + "- NStarted ", {{"LEVEL", level}});
  }

  // The shared video's events are logged by the level's ad controller, which listens to the
  // same video; the manager only refills the quiver on a reward and asks for the next video.
  rewardBasedVideo = &tw::RewardBasedVideoAd::Instance();
  rewardBasedVideo->OnAdRewarded.add(*this, [this](const tw::Reward&) {
    HandleRewardBasedVideoRewarded();
  });
  // Closing the video, watched to the end or not, loads another, so the button has one to show
  // next time.
  rewardBasedVideo->OnAdClosed.add(*this, [this] { RequestRewardBasedVideo(); });
  RequestRewardBasedVideo();
  // The load was requested at the top of Start, so this shows an ad only if it is ready by now;
  // otherwise it logs a warning and play goes on.
  ShowInterstitial();
}

void GameManager::OnEnable() {
  setWatchButton(false);
}

void GameManager::Update() {
  // Searching anew each frame lets the reference follow a bow that was replaced. With none found
  // it becomes null, and a reward then refills the count without spawning an arrow.
  tw::GameObject* bow = tw::GameObject::Find("Bow");
  bowmanagerscript = bow ? bow->GetComponent<BowManager>() : nullptr;
  setWatchButton(arrowAvailable == 0);
}

// Only the manager's own interstitial is released; the rewarded video is the shared instance and
// is not owned here.
void GameManager::OnDestroy() {
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
}

void GameManager::setWatchButton(bool visible) {
  if (tw::GameObject* button = watchvideobutton.get()) button->SetActive(visible);
}

// Counts one victim down and clears the level when none is left: with girlMustSave at 2, the first
// call leaves 1 and returns, the second reaches 0 and goes on. Score and progress are stored
// before the success panel opens.
void GameManager::rescuedOnInstance() {
  girlMustSave -= 1;
  if (girlMustSave > 0) return;
  CheckHighScore();
  CheckLevelPassed();
  state = GameState::Success;
  if (UIManager* ui = UIManager::instiance.get()) ui->ShowGameSuccess();
  const int level = LevelsHandler_Gibbet::level;
  sendEvent(std::to_string(level) + "- NCleared ", {{"LEVEL", level}});
}

// A missing entry counts as 0 and only a strictly higher score is written, so a score of 0 never
// creates an entry.
void GameManager::CheckHighScore() {
  if (score > tw::PlayerPrefs::GetInt(levelName, 0)) tw::PlayerPrefs::SetInt(levelName, score);
}

// levelReached holds the highest level opened and never goes down here: with 5 stored, clearing
// level 3 changes nothing, while clearing level 5 stores 6.
void GameManager::CheckLevelPassed() {
  const int reached = tw::PlayerPrefs::GetInt(GlobalValue::levelReached, 1);
  if (levelNumber < reached) return;
  tw::PlayerPrefs::SetInt(GlobalValue::levelReached, levelNumber + 1);
}

void GameManager::failOnInstance() {
  state = GameState::Fail;
  if (UIManager* ui = UIManager::instiance.get()) ui->ShowGameFail();
}

// Ends the attempt once no arrows are left, unless the level is already cleared. The state is left
// as it is: only Fail() sets GameState::Fail, so a reward can still refill the quiver and play
// continues.
void GameManager::arrowFinishOnInstance() {
  if (arrowAvailable >= 1 || state == GameState::Success) return;
  // The quiver is empty, but the last arrow may have set off an automatic bow whose arrows are
  // still to land and may yet clear the level: the last flight to end decides.
  if (Arrow::anyInTheAir()) return;
  const int level = LevelsHandler_Gibbet::level;
  sendEvent(std::to_string(level) + "-NGameFailed", {{"Game Failed", level}});
  if (UIManager* ui = UIManager::instiance.get()) ui->ShowOutOfArrow();
}

// Only a watched video refills the quiver (the rewarded handler): with no video to show, or
// one closed before its end, the player keeps the empty quiver and the button.
void GameManager::UserOptToWatchAd() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

// Sets the count to 5 instead of adding to it. As it is no longer 0, the next Update hides the
// watch button.
void GameManager::HandleRewardBasedVideoRewarded() {
  arrowAvailable = 5;
  if (BowManager* bow = bowmanagerscript.get()) bow->SpawnArrow();
}

void GameManager::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = std::make_unique<tw::InterstitialAd>(
      tw::Settings::current().adIds.gibbetLevelInterstitial);
  interstitial->OnAdLoaded += [] { tw::log::info("HandleAdLoaded event received"); };
  interstitial->OnAdFailedToLoad += [this](const tw::AdFailedToLoadEventArgs& args) {
    tw::log::info("HandleFailedToReceiveAd event received with message: {}", args.Message);
    RequestInterstitial();
  };
  interstitial->OnAdOpening += [this] {
    tw::log::info("HandleAdOpened event received");
    RequestInterstitial();
  };
  interstitial->OnAdClosed += [this] {
    tw::log::info("HandleAdClosed event received");
    RequestInterstitial();
  };
  interstitial->OnAdLeavingApplication += [] {
    tw::log::info("HandleAdLeavingApplication event received");
  };
  // Loading starts only after the handlers are attached, so no early result goes unheard.
  interstitial->LoadAd(tw::AdRequest::Builder().Build());
}

void GameManager::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  } else {
    tw::log::warn("Interstitial is not ready yet");
  }
}

void GameManager::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->LoadAd(tw::AdRequest::Builder().Build(),
                           tw::Settings::current().adIds.gibbetLevelRewarded);
}

TW_COMPONENT_NAMED(GameManager, "GIBBET.GameManager")
    .field("levelNumber", &GameManager::levelNumber)
    .field("girlMustSave", &GameManager::girlMustSave)
    .field("arrowAvailable", &GameManager::arrowAvailable)
    .field("watchvideobutton", &GameManager::watchvideobutton)
    .field("score", &GameManager::score)
    .field("levelName", &GameManager::levelName)
    .field("state", &GameManager::state)
    .message("UserOptToWatchAd", &GameManager::UserOptToWatchAd)
    .message("CheckHighScore", &GameManager::CheckHighScore)
    .message("CheckLevelPassed", &GameManager::CheckLevelPassed);

}  // namespace GIBBET

// The flags are static and outlive the scene, so they are lowered here to keep a request from the
// previous level from being acted on again.
void GibbetGameScript::Start() {
  isGameOver = false;
  isReplay = false;
}

// Raises both requests at once, next level and replay.
void GibbetGameScript::GameOver() {
  isGameOver = true;
  isReplay = true;
}

TW_COMPONENT(GibbetGameScript).message("GameOver", &GibbetGameScript::GameOver);
