// A fresh engine per test on the scenes of tests/fixtures/navigation (the Gibbet main menu with
// its level panel, the hub, a loader scene, the Slingshot multi-level scene and small target
// scenes), a fresh in-memory store, and the shared state the menus touch back at its start.
#pragma once

#include "core/global.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/level_choose.h"
#include "navigation/levels_handler.h"
#include "navigation/scene_loader.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/system/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::test {

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::openInMemory();
    Analytics::clear();
    Device::clearRecords();
    Application::clearQuitRequest();
    AudioListener::pause = false;
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    GlobalValue::totalStarGot = 0;
    GlobalValue::totalScoreGot = 0;
    Global::currentLevel = 0;
    Global::noOfTries = 0;
    Global::isSkipActive = false;
    Global::tutorialDisplaye = false;
    Global::fromLevelSelection = false;
    Global::useAnalytics = false;
    Global::retryCount = 0;
    LevelsHandler::level = 1;
    LevelsHandler_Gibbet::level = 1;
    LevelChoose::starsData.clear();
    SceneLoader::Instance = nullptr;
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(assetFolder()));
  }
  // The scenes the engine loads: the navigation fixtures, unless a test plays the shipped ones.
  virtual std::string assetFolder() const { return std::string(TW_TEST_FIXTURES) + "/navigation"; }
  void TearDown() override {
    engine.reset();
    AudioListener::pause = false;
    Application::clearQuitRequest();
  }

  // A fresh start for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }
  void start(const std::string& scene) {
    engine->loadSceneNow(scene);
    frames(1);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }
  std::string activeScene() const { return engine->activeScene().name(); }

  GameObject& object(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o) throw std::runtime_error("no active object " + path);
    return *o;
  }
  template <typename T>
  T& component(const std::string& path) {
    T* c = object(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  // The pointer and keys, one event per frame, in screen pixels.
  void push(const InputEvent& e) { engine->system<InputSystem>()->state().push(e); }
  // One press and release of the back key, a frame each.
  void back() {
    push(InputEvent::keyDown(KeyCode::Escape));
    frames();
    push(InputEvent::keyUp(KeyCode::Escape));
    frames();
  }
  void click(Vec2 at) {
    push(InputEvent::mouseMove(at));
    frames();
    push(InputEvent::mouseDown(0, at));
    frames();
    push(InputEvent::mouseUp(0, at));
    frames();
  }
  // Clicks the middle of a UI element (an active object with a RectTransform).
  void clickOn(const std::string& path) {
    auto* r = dynamic_cast<RectTransform*>(&object(path).transform());
    if (!r) throw std::runtime_error(path + " is no UI element");
    Canvas::ForceUpdateCanvases();  // a scene loaded this frame is laid out at the next one
    auto corners = r->worldCorners();
    click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
