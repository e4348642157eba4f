// A fresh engine per test for the scenery components, frames of 1/60 s, helpers to place objects
// and to load a scene written on the spot (for the scene-file names of the components).
#pragma once

#include "core/global.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace tw::test {

class SceneryTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GlobalValue::Gibbets_CurrentLevel = 0;
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(assetsFolder()));
  }
  void TearDown() override {
    engine.reset();
    GlobalValue::Gibbets_CurrentLevel = 0;
  }

  // The asset folder of the engine (scene fixtures unless a test needs others).
  virtual std::string assetsFolder() const { return std::string(TW_TEST_FIXTURES) + "/scene"; }

  void frames(int n, float seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine->step(seconds);
  }

  // An object at local position `p` under `parent` (nullptr: a root).
  GameObject& object(const std::string& name, Vec3 p, Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().setLocalPosition(p);
    return o;
  }

  // Loads `json` as the scene "Scenery" from a file of its own.
  void loadScene(const std::string& json) {
    const std::string file = (folder / "Scenery.json").string();
    std::ofstream(file) << json;
    engine->loadSceneNow("Scenery", -1, file);
  }

  TempFolder folder;
  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
