// A small game of scenes for the sound components: an asset folder in a temporary folder with
// the game's own templates and sounds, and scenes that the test writes. The store is a fresh
// in-memory one and the shared sound switches are back at their start values.
#pragma once

#include "core/global.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/player_prefs.h"
#include "presentation/sounds_handler.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class AudioSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::openInMemory();
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    SoundsHandler::ismutemusic = false;
    SoundsHandler::ismutesound = false;
    namespace fs = std::filesystem;
    fs::create_directory_symlink(fs::path(TW_ASSET_DIR) / "templates", dir / "templates");
    fs::create_directory_symlink(fs::path(TW_ASSET_DIR) / "sounds", dir / "sounds");
    fs::create_directories(dir / "scenes");
  }
  void TearDown() override { engine.reset(); }

  // A scene of the build list; `objects` in the scene-file format.
  void scene(const std::string& name, const std::string& objects) {
    std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": )" << objects << "}";
    names.push_back(name);
  }
  // Starts the game in `first` (declared with scene()).
  void start(const std::string& first) {
    nlohmann::json build = {{"scenes", names}};
    std::ofstream(dir / "build.json") << build.dump();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(dir.path().string()));
    engine->loadSceneNow(first);
  }
  // Loads `name` at the end of the next frame, and runs one frame after it.
  void load(const std::string& name) {
    SceneManager::LoadScene(name);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }

  // Every component of type T in the loaded scenes.
  template <typename T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (Scene* s : {&engine->activeScene(), &engine->persistentScene()}) {
      for (GameObject* o : s->allObjectsInHierarchyOrder()) {
        for (T* c : o->GetComponents<T>()) out.push_back(c);
      }
    }
    return out;
  }

  TempFolder dir;
  std::vector<std::string> names;
  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
