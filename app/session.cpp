#include "app/session.h"

#include "core/global.h"
#include "gibbet/bow_manager.h"
#include "gibbet/gad_script.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/ui_manager.h"
#include "navigation/level_choose.h"
#include "navigation/levels_handler.h"
#include "navigation/scene_loader.h"
#include "platform/ads/ad_test_control.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_backend.h"
#include "platform/input/input_system.h"
#include "platform/scene/application.h"
#include "platform/system/language.h"
#include "platform/system/screen.h"
#include "platform/system/settings.h"
#include "platform/store/player_prefs.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_sound_script.h"
#include "presentation/button_clicks.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "presentation/sounds_handler.h"
#include "presentation/texts.h"
#include "slingshot/ad_script.h"
#include "slingshot/pop_up_manager.h"
#include "slingshot/game_play_controller.h"
#include "slingshot/level_buildup.h"
#include "slingshot/bird.h"
#include "slingshot/game_manager.h"
#include "slingshot/game_play_controller.h"
#include "slingshot/level_buildup.h"
#include "slingshot/pig.h"

#include <filesystem>

namespace tw::app {
namespace {

// Every field of Global and GlobalValue, as one value, so that the start values can be taken
// once and put back before each run.
#define TW_GLOBAL_FIELDS(X)                                                                  \
  X(Global, currentLevel) X(Global, world) X(Global, target) X(Global, count)               \
  X(Global, birdCount) X(Global, TotalbirdCount) X(Global, botList) X(Global, brokenBotList) \
  X(Global, isBottleCollission) X(Global, rewardUsed) X(Global, retryCount)                 \
  X(Global, retryCount1) X(Global, retryCount2) X(Global, retryCount3)                      \
  X(Global, retryCount4) X(Global, noOfTries) X(Global, isSkipActive)                       \
  X(Global, isContinuePopActive) X(Global, isRewardVidAvail) X(Global, tutorialDisplaye)    \
  X(Global, fromLevelSelection) X(Global, exitLevel) X(Global, lastAdDisplayTime)           \
  X(Global, isFirstTime) X(Global, isLaunchAdDisplayed) X(Global, bannerLevel)              \
  X(Global, AdInterval) X(Global, AdGap1) X(Global, AdGap2) X(Global, AdGap3)               \
  X(Global, AdGap4) X(Global, backFillAdGap) X(Global, backFillAdGapToContinue)             \
  X(Global, const1) X(Global, backFillAds) X(Global, useAnalytics)                          \
  X(Global, loadedFromServer) X(GlobalValue, isSound) X(GlobalValue, isMusic)               \
  X(GlobalValue, Gibbets_CurrentLevel) X(GlobalValue, levelReached)                         \
  X(GlobalValue, totalScore) X(GlobalValue, perfectLevel) X(GlobalValue, totalStarGot)      \
  X(GlobalValue, totalScoreGot)

struct SharedState {
#define TW_DECLARE(cls, field) decltype(cls::field) cls##_##field = cls::field;
  TW_GLOBAL_FIELDS(TW_DECLARE)
#undef TW_DECLARE

  void restore() const {
#define TW_RESTORE(cls, field) cls::field = cls##_##field;
    TW_GLOBAL_FIELDS(TW_RESTORE)
#undef TW_RESTORE
  }
};

// Taken when this file's statics are initialised, before any game code has run.
const SharedState& startValues() {
  static const SharedState values;
  return values;
}
const SharedState& kTakenAtStart = startValues();

// A Gibbet level's scene is named by its level number and sits at that build index. Started
// directly, it is played as that level, the way the level select opens it: the level counter
// (stars, per-level behaviour, analytics) says N, not the counter's start value.
void countAsLevel(const std::string& scene, int buildIndex) {
  if (buildIndex > 0 && scene == std::to_string(buildIndex)) LevelsHandler_Gibbet::level = buildIndex;
}

}  // namespace

void prepareProcess(const StartUp& startUp) {
  Settings::setCurrent(Settings::load(
      std::filesystem::path(AssetLibrary::defaultRoot(startUp.assets)) / "settings.json",
      startUp.settings));
  Language::setOverride(startUp.lang);
  // The store's notice in the player's language.
  PlayerPrefs::setNotKeptNotice([] { return texts::progressNotSavedText(); });
  Application::isHeadless = startUp.headless;
  // Headless runs are silent on purpose, whatever devices the machine has.
  if (startUp.headless) AudioBackend::choose(AudioBackendKind::Null);
  // Every button of the game clicks.
  ButtonClicks::install();
}

void resetProcessState() {
  (void)kTakenAtStart;
  startValues().restore();
  GIBBET::GameManager::instance = nullptr;
  GibbetGameScript::isGameOver = false;
  GibbetGameScript::isReplay = false;
  LevelsHandler_Gibbet::level = 1;
  LevelsHandler_Gibbet::Instance = nullptr;
  UIManager::instiance = nullptr;
  // The Gibbet ad controller's process-wide ads and handlers go before the network they use.
  GAdScript::resetForTests();
  GRewardPopUp::RewardPopupObj = nullptr;
  BowManager::Angel = {};
  BowManager::Angle = 0.0f;
  BowManager::Force = 0.0f;
  SoundManager::instance = nullptr;
  AudioManager::instance = nullptr;
  MusicManager::instance = nullptr;
  SoundsHandler::Instance = nullptr;
  SoundsHandler::ismutemusic = false;
  SoundsHandler::ismutesound = false;
  BGSoundScript::instance = nullptr;
  LevelsHandler::level = 1;
  // The Slingshot level's statics.
  SLINGSHOT::GameManager::gameState = SLINGSHOT::GameState::Start;
  SLINGSHOT::GameManager::instance = nullptr;
  // The Slingshot ad controller's video handlers and flags, before the network they use.
  AdScript::resetForTests();
  AdScript::continueFlowOpen = false;
  PopUpManager::resetStatics();
  GameScript::isGameOver = false;
  GameScript::isReplay = false;
  GameScript::sceneName = GameScript::kLevelSelect;
  LevelBuildup::Instance = nullptr;
  Pig::gameMngr = nullptr;
  BirdAnimations::Instance = nullptr;
  LevelChoose::starsData.clear();
  SceneLoader::Instance = nullptr;
  // The Slingshot level's hand-over flags and its ad controller's video and handlers.
  GameScript::isGameOver = false;
  GameScript::isReplay = false;
  GameScript::sceneName = GameScript::kLevelSelect;
  LevelBuildup::Instance = nullptr;
  AdScript::resetForTests();
  AdTestControl::reset();
  Analytics::clear();
  Application::clearQuitRequest();
  Application::isPaused = false;
  Screen::reset();
}

void loadFirstScene(Engine& engine, const FirstScene& first) {
  AssetLibrary& assets = *engine.assets();
  if (first.buildIndex) {
    const auto& list = assets.buildScenes();
    if (*first.buildIndex < 0 || *first.buildIndex >= static_cast<int>(list.size())) {
      throw SceneLoadError("build index " + std::to_string(*first.buildIndex) + " is not in " +
                           assets.path("build.json") + " (" + std::to_string(list.size()) +
                           " scenes)");
    }
    const std::string& name = list[static_cast<std::size_t>(*first.buildIndex)];
    countAsLevel(name, *first.buildIndex);
    engine.loadSceneNow(name);
    return;
  }
  std::string scene = first.scene;
  if (scene.empty()) {
    if (assets.buildScenes().empty()) {
      throw SceneLoadError(assets.path("build.json") + " lists no scenes");
    }
    scene = assets.buildScenes().front();
  }
  if (assets.buildIndexOf(scene) >= 0) {
    countAsLevel(scene, assets.buildIndexOf(scene));
    engine.loadSceneNow(scene);
    return;
  }
  // A scene file outside the build list (a test fixture): its name is the file's stem.
  std::filesystem::path file(scene);
  if (file.extension() == ".json" && std::filesystem::exists(file)) {
    engine.loadSceneNow(file.stem().string(), -1, file.string());
    return;
  }
  throw SceneLoadError("scene '" + scene + "' is neither in " + assets.path("build.json") +
                       " nor a scene file");
}

Session::Session(std::shared_ptr<AssetLibrary> assets, const FirstScene& first,
                 std::unique_ptr<ScriptedInput> script)
    : engine_(std::make_unique<Engine>(std::move(assets))) {
  loadFirstScene(*engine_, first);
  if (script) engine_->system<InputSystem>()->attach(std::move(script));
}

Session::~Session() = default;

int Session::frame() const { return engine_->frame(); }

}  // namespace tw::app
