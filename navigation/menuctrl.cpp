#include "navigation/menuctrl.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "navigation/levels_handler.h"
#include "navigation/scene_catalogue.h"
#include "navigation/scene_loader.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "presentation/audio_manager.h"
#include "slingshot/pop_up_manager.h"

namespace {

bool inBuildList(const std::string& scene) {
  tw::Engine* engine = tw::Engine::currentOrNull();
  tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
  return assets && assets->buildIndexOf(scene) >= 0;
}

// The next level's scene; when the game does not ship it yet (the stretch after the last
// shipped level), the level select, else the hub, so that the button never does nothing.
std::string shippedOrLevelSelect(const std::string& scene) {
  if (inBuildList(scene)) return scene;
  const std::string select(Scenes::SlingshotLevelSelect);
  return inBuildList(select) ? select : std::string(Scenes::AllGames);
}

}  // namespace

void menuctrl::PlayClick() {
  if (tw::PlayerPrefs::GetInt(StoredKeys::SOUND, 0) != 1) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (tw::AudioSource* click = audio->ClickSound.get()) click->Play();
}

std::string menuctrl::goBackEventName() {
  const bool cleared = tw::PlayerPrefs::HasKey(StoredKeys::level(Global::currentLevel));
  return std::to_string(Global::currentLevel) + "_GOPopup _" + (cleared ? "True" : "False");
}

void menuctrl::Load(int /*level*/) {
  Global::tutorialDisplaye = true;
  Global::noOfTries += 1;
  PlayClick();
  SceneLoader::LoadAScene(Scenes::slingshotLevel(Global::currentLevel));
}

void menuctrl::NextLevel(int /*level*/) {
  // The continue offer, when due, shows instead of moving on (once per level scene).
  if (PopUpManager::offerContinueInstead()) return PlayClick();
  PlayClick();
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  if (auto jump = Scenes::slingshotJumpAfter(Global::currentLevel)) {
    SceneLoader::LoadAScene(shippedOrLevelSelect(*jump));
    return;
  }
  // The scene of several levels shows its next child when it holds one. A level that is a
  // scene of its own ("LEVEL" + N), or the last child of a scene of several, goes on to the
  // next level's scene: reloading would replay the level just cleared or show no level at all.
  const std::string active = tw::SceneManager::GetActiveScene().name();
  const LevelsHandler* handler = LevelsHandler::active.get();
  if (active != Scenes::slingshotLevel(Global::currentLevel) && handler &&
      handler->hasLevel(LevelsHandler::level + 1)) {
    LevelsHandler::level += 1;
    SceneLoader::LoadAScene(active);
    return;
  }
  SceneLoader::LoadAScene(shippedOrLevelSelect(Scenes::slingshotNextLevel(Global::currentLevel)));
}

void menuctrl::GoBack() {
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  PlayClick();
  if (Global::useAnalytics) {
    // Analytics never stops the game: a failed write is logged by the service and ignored here.
    tw::Analytics::CustomEvent(goBackEventName(), {{"retryCount", Global::retryCount}});
  }
  tw::SceneManager::LoadScene(std::string(Scenes::SlingshotLevelSelect));
}

void menuctrl::WorldComplete() {}

TW_COMPONENT(menuctrl)
    .message("Load", &menuctrl::Load)
    .message("NextLevel", &menuctrl::NextLevel)
    .message("GoBack", &menuctrl::GoBack)
    .message("WorldComplete", &menuctrl::WorldComplete);
