// A small game for the Slingshot level controls: an asset folder in a temporary folder with the
// game's own templates, art and sounds, a build list and scenes that the test writes, frames of
// one physics step, a fresh in-memory store and the shared state back at its start values.
#pragma once

#include "app/session.h"
#include "core/global.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/system/screen.h"
#include "platform/ui/rect_transform.h"
#include "slingshot/ad_script.h"
#include "slingshot/game_manager.h"
#include "slingshot/game_play_controller.h"
#include "slingshot/level_buildup.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::resetProcessState();
    PlayerPrefs::openInMemory();
    Time::timeScale = 1.0f;
    SLINGSHOT::GameManager::gameState = SLINGSHOT::GameState::Start;
    SLINGSHOT::GameManager::instance = nullptr;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(TW_ASSET_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes" || name == "build.json") continue;
      fs::create_symlink(entry.path(), dir / name);
    }
    fs::create_directories(dir / "scenes");
  }
  void TearDown() override {
    engine.reset();
    Time::timeScale = 1.0f;
  }

  // A scene of the build list; `objects` in the scene-file format.
  void scene(const std::string& name, const std::string& objects = "[]") {
    std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": )" << objects << "}";
    names.push_back(name);
  }
  // Starts the game in `first` (declared with scene()) and runs its first frame.
  void start(const std::string& first) {
    nlohmann::json build = {{"scenes", names}, {"tags", kTags}};
    std::ofstream(dir / "build.json") << build.dump();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(dir.path().string()));
    engine->loadSceneNow(first);
    steps(1);
  }
  // Frames of exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }

  std::string sceneName() const { return engine->activeScene().name(); }

  // The object at `path` ("Root/Child/..."), shown or not.
  GameObject* find(const std::string& path) const {
    const std::size_t cut = path.find('/');
    const std::string root = path.substr(0, cut);
    for (GameObject* o : engine->activeScene().rootObjects()) {
      if (o->name() != root) continue;
      if (cut == std::string::npos) return o;
      if (Transform* t = o->transform().Find(path.substr(cut + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  void setShown(const std::string& path, bool on) {
    GameObject* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(on);
  }
  bool shown(const std::string& path) const {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }

  // A tap with the pointer on the middle of a shown interface element.
  void tap(const std::string& path) {
    GameObject* o = find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    auto* rect = dynamic_cast<RectTransform*>(&o->transform());
    ASSERT_NE(rect, nullptr) << path;
    const Vec3 at = rect->position();
    push(InputEvent::mouseDown(0, {at.x, at.y}));
    steps(1);
    push(InputEvent::mouseUp(0, Vec2{at.x, at.y}));
    steps(1);
  }
  static void push(const InputEvent& e) { InputSystem::current()->state().push(e); }

  inline static const std::vector<std::string> kTags = {
      "Untagged", "MainCamera", "Bird", "Pig", "pig", "Brick", "ground", "water", "borderwall",
      "rewardTxt"};

  TempFolder dir;
  std::vector<std::string> names;
  std::unique_ptr<Engine> engine;
};

// A small level `n` on the shipped level template (the referee, its canvas with the offers'
// manager) with two balls and the reward ball on the ground, so that the level comes to play.
inline std::string smallTemplateLevel(int n) {
  return R"([
  {"template": "SlingshotLevel", "components": [{"type": "SLINGSHOT.GameManager", "fields": {"target": 1, "currentLevel": )" +
         std::to_string(n) + R"(}}]},
  {"template": "SlingshotGround"},
  {"template": "Ball", "name": "Ball 1", "transform": {"position": [-9.45, -3.14]}},
  {"template": "Ball", "name": "Ball 2", "transform": {"position": [-10.6, -3.14]}},
  {"template": "Ball", "name": "Ball 9 reward", "transform": {"position": [-9.45, -3.14]}}])";
}

}  // namespace tw::test
