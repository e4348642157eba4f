// BlocksTest: a fresh engine on the shipped assets (so the block, hazard and effect templates
// are the ones levels use), an empty scene, frames of one physics step, a fresh in-memory store
// with the sound switch on, and Global::brokenBotList empty. Helpers make balls, walls and the
// ground in code.
#pragma once

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class BlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::openInMemory();
    PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
    Global::brokenBotList.clear();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    engine->loadSceneNow("BlocksTest", -1,
                         std::string(TW_TEST_FIXTURES) + "/slingshot/blocks/Empty.json");
    Physics2D::setGravity({0, -9.81f});
  }
  void TearDown() override {
    engine.reset();
    Global::brokenBotList.clear();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }

  static GameObject& make(const std::string& templateName, Vec2 at, float rotation = 0.0f) {
    GameObject* o = Instantiate(Template::load(templateName), {at.x, at.y, 0}, rotation);
    EXPECT_NE(o, nullptr) << templateName;
    return *o;
  }

  // A ball (tag "Bird", radius 0.2, mass 1) at `at` moving with `velocity`.
  static GameObject& ball(Vec2 at, Vec2 velocity, float bounciness = 0.0f) {
    GameObject& b = GameObject::Create("Ball");
    b.setTag("Bird");
    b.transform().setPosition({at.x, at.y, 0});
    auto& body = b.AddComponent<Rigidbody2D>();
    body.setMass(1.0f);
    body.setVelocity(velocity);
    auto& circle = b.AddComponent<CircleCollider2D>();
    circle.setRadius(0.2f);
    circle.setBounciness(bounciness);
    return b;
  }

  // A static box collider (no body) with `tag`.
  static GameObject& wall(const std::string& name, Vec2 at, Vec2 size, const std::string& tag) {
    GameObject& w = GameObject::Create(name);
    w.setStatic(true);
    w.setTag(tag);
    w.transform().setPosition({at.x, at.y, 0});
    w.AddComponent<BoxCollider2D>().setSize(size);
    return w;
  }

  // The clips of one-shot voices playing now, on every source.
  std::vector<std::string> oneShotsPlaying() const {
    std::vector<std::string> out;
    const auto section = AudioSystem::current()->dumpSection(*engine);
    for (const auto& source : section["playing"]) {
      for (const auto& clip : source["oneShots"]) out.push_back(clip.get<std::string>());
    }
    return out;
  }

  static int objectsNamed(const std::string& prefix) {
    int n = 0;
    for (GameObject* o : Engine::current().activeScene().allObjectsInHierarchyOrder()) {
      n += o->name().rfind(prefix, 0) == 0 && !o->destroyPending() ? 1 : 0;
    }
    return n;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
