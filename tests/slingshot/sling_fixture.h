// The slingshot fixture scene (tests/fixtures/slingshot/sling/Sling.json) on the shipped
// templates: the camera at (-2, 0) with 64 pixels a unit (orthographic size 5.625 on the
// 1280x720 screen, so whole pixels are exact world values), the AudioManager, a ground whose top
// is y = -4, a wooden block tagged "Brick", the slingshot at (-9, -4) loaded with "Ball", a
// second ball "Ball (1)" waiting in the queue (its collider off, as the level manager keeps
// queued balls) and the throw effect. Sounds are on, frames are one physics step, and
// input comes from scripts in the format of docs/input-scripts.md.
#pragma once

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/system/screen.h"
#include "presentation/audio_manager.h"
#include "slingshot/bird.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class SlingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.reset();  // one engine at a time (cases of a table run SetUp again)
    Screen::reset();
    PlayerPrefs::openInMemory();
    PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
    Global::currentLevel = 1;
    Global::birdCount = 0;
    Global::count = 0;
    Global::brokenBotList.clear();
    SLINGSHOT::GameManager::instance = nullptr;
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("Sling", -1, std::string(TW_TEST_FIXTURES) + "/slingshot/sling/Sling.json");
    steps(1);
  }
  void TearDown() override { engine.reset(); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }

  static GameObject& find(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  static SlingShot& sling() { return *find("Slingshot").GetComponent<SlingShot>(); }
  static GameObject& ball() { return find("Ball"); }
  static SLINGSHOT::Bird& bird(GameObject& o) { return *o.GetComponent<SLINGSHOT::Bird>(); }
  static Rigidbody2D& body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
  static AudioManager& audio() { return *AudioManager::Instance(); }

  // The screen pixel of a world point (the camera at (-2, 0), 64 pixels a unit).
  static std::vector<float> px(Vec2 world) {
    return {640.0f + (world.x + 2.0f) * 64.0f, 360.0f + world.y * 64.0f};
  }

  // One scripted entry, `frames` after the current frame.
  struct Entry {
    int frames;
    std::string action;
    std::vector<float> at;  // empty: none
    int finger = -1;        // touch actions
  };
  // Replays `entries` from the next frames on (the script's frames count from now).
  void play(const std::vector<Entry>& entries) {
    nlohmann::json events = nlohmann::json::array();
    for (const Entry& e : entries) {
      nlohmann::json j{{"frame", Time::frameCount + e.frames}, {"action", e.action}};
      if (!e.at.empty()) j["at"] = e.at;
      if (e.finger >= 0) j["finger"] = e.finger;
      events.push_back(j);
    }
    const std::string text = nlohmann::json{{"events", events}}.dump();
    InputSystem::current()->attach(ScriptedInput::parse(text, "test script"));
  }

  // Moves the fork tips, the wait position and the body to whole-pixel world points so that a
  // pull can be exactly 0.5: tips (-10, 0) and (-8, 0) (middle (-9, 0)), wait position at
  // `waitY` below the middle. The tips leave the body, so its lean does not move them.
  void exactFork(float waitY = -0.25f) {
    SlingShot& s = sling();
    for (auto [tip, x] : {std::pair{s.leftSlingShootOrigin.get(), -10.0f},
                          std::pair{s.rightSlingShootOrigin.get(), -8.0f}}) {
      tip->SetParent(nullptr, true);
      tip->setLocalEulerZ(0.0f);
      tip->setLocalScale({1, 1, 1});
      tip->setPosition({x, 0.0f, 0.0f});
    }
    s.birdWaitPosition->SetParent(nullptr, true);
    s.birdWaitPosition->setPosition({-9.0f, waitY, 0.0f});
    steps(1);  // the ball goes to its new wait position
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
