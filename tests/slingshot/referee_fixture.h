// RefereeTest: a Slingshot level's referee with its panels, camera, slingshot, balls and
// bottles built in code on real physics and the shipped assets (the Bottle template, the
// AudioManager and its sounds). A fresh engine, store and analytics per test, and the shared
// level state back at its start values.
#pragma once

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/fracture/explosion_force.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "presentation/audio_manager.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"
#include "slingshot/ad_script.h"
#include "slingshot/camera_follow.h"
#include "slingshot/game_manager.h"
#include "slingshot/pig.h"
#include "slingshot/sling_shot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class RefereeTest : public ::testing::Test {
 protected:
  using GameState = SLINGSHOT::GameState;
  using GM = SLINGSHOT::GameManager;

  void SetUp() override {
    PlayerPrefs::openInMemory();
    Analytics::clear();
    resetShared();
    Time::timeScale = 1.0f;
    start(std::string(TW_ASSET_DIR), "LEVEL5");
  }
  void TearDown() override {
    engine.reset();
    Time::timeScale = 1.0f;
    resetShared();
  }

  static void resetShared() {
    Global::count = 0;
    Global::target = 0;
    Global::birdCount = 0;
    Global::TotalbirdCount = 0;
    Global::currentLevel = 0;
    Global::isBottleCollission = false;
    Global::rewardUsed = false;
    Global::tutorialDisplaye = false;
    Global::useAnalytics = false;
    Global::world = "N";
    GM::gameState = GameState::Start;
    GM::instance = nullptr;
    Pig::gameMngr = nullptr;
    AdScript::rewardLoaded = false;
    AdScript::continueReward = false;
    AdScript::hideSkipRewardBtn = false;
  }

  // A new engine on the asset folder `root` with an empty scene named `scene` loaded.
  void start(const std::string& root, const std::string& scene) {
    engine.reset();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(root));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow(scene, -1, std::string(TW_TEST_FIXTURES) + "/slingshot/core/scenes/Empty.json");
  }

  // Frames of exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
  // Steps until `done` holds, at most `limit` seconds; the seconds it took.
  template <typename F>
  float until(F done, float limit = 20.0f) {
    const float from = Time::time;
    for (int i = 0; i < static_cast<int>(limit / Time::fixedDeltaTime) && !done(); ++i) steps(1);
    return Time::time - from;
  }

  GameObject& object(const std::string& name, Vec2 position, Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().setPosition({position.x, position.y, 0});
    return o;
  }
  // A hidden panel or button.
  GameObject& hidden(const std::string& name) {
    GameObject& o = object(name, {0, 0});
    o.SetActive(false);
    return o;
  }
  // A label (a UI text) that starts shown; `table` for the ones the referee fills from a table,
  // none for the numbers.
  GameObject& label(const std::string& name, const texts::TextTable* table = nullptr) {
    GameObject& o = object(name, {0, 0});
    o.SetActive(false);
    o.AddComponent<ui::Text>();
    auto& l = o.AddComponent<LocalizedText>();
    if (table) {
      l.table = table;
    } else {
      l.untranslated = "number";
    }
    o.SetActive(true);
    return o;
  }
  static std::string textOf(const Ref<GameObject>& o) {
    return o ? o->GetComponent<ui::Text>()->text : std::string("<none>");
  }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

  // Static ground tagged "ground", its top at y = −4.
  GameObject& ground(float fromX = -20.0f, float toX = 30.0f) {
    GameObject& g = object("Ground", {(fromX + toX) / 2, -4.5f});
    g.setStatic(true);
    g.setTag("ground");
    g.AddComponent<BoxCollider2D>().setSize({toX - fromX, 1.0f});
    return g;
  }

  // A bottle from the shipped template standing with its base at `base`.
  Pig& bottle(Vec2 base) {
    GameObject* b = Instantiate(Template::load("Bottle"), {base.x, base.y, 0}, 0.0f);
    return *b->GetComponent<Pig>();
  }

  // A ball waiting off to the left of the slingshot: tagged "Bird", a kinematic body with a
  // circle collider of radius 0.86 and a sprite.
  GameObject& ball(const std::string& name, Vec2 at) {
    GameObject& b = object(name, at);
    b.setTag("Bird");
    b.AddComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    b.AddComponent<CircleCollider2D>().setRadius(0.86f);
    b.AddComponent<SpriteRenderer>();
    return b;
  }

  // The level: camera home (−2, 0), the slingshot's wait spot at (−9, −2.5), the panels, and
  // `balls` balls named Ball1.. (the last one the reward ball). The referee is built inactive,
  // given its fields, and woken, as a scene load would.
  GM& referee(int level, int target, int balls = 4) {
    GameObject& cam = object("Main Camera", {-2, 0});
    cam.transform().setPosition({-2, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 6.0f;
    follow = &cam.AddComponent<CameraFollow>();

    GameObject& slingObject = object("Slingshot", {-9, -3});
    sling = &slingObject.AddComponent<SlingShot>();
    GameObject& wait = object("WaitPosition", {-9, -2.5f}, &slingObject.transform());
    wait.transform().setPosition({-9, -2.5f, 0});
    sling->birdWaitPosition = &wait.transform();

    for (int i = 1; i <= balls; ++i) {
      ballObjects.push_back(&ball("Ball" + std::to_string(i), {-11.0f - 1.8f * static_cast<float>(i), -3.1f}));
    }

    GameObject& m = object("GameManager", {0, 0});
    m.SetActive(false);
    GM& gm = m.AddComponent<GM>();
    gm.currentLevel = level;
    gm.target = target;
    gm.cameraFollow = follow;
    gm.slingShot = sling;
    for (auto [name, ref] : {std::pair{"LevelCleared", &gm.gameOverPanel},
                             std::pair{"LevelFailed", &gm.gameFailed},
                             std::pair{"ExtraBall", &gm.rewardCanvas},
                             std::pair{"BlackBg", &gm.blackBg},
                             std::pair{"Next", &gm.levelup},
                             std::pair{"Menu", &gm.menu},
                             std::pair{"Retry", &gm.retry},
                             std::pair{"FailRetry", &gm.failRetry},
                             std::pair{"FailMenu", &gm.failMenu},
                             std::pair{"Star1", &gm.star1},
                             std::pair{"Star2", &gm.star2},
                             std::pair{"Star3", &gm.star3},
                             std::pair{"Star0", &gm.star0}}) {
      *ref = &hidden(name);
    }
    for (int i = 0; i < 3; ++i) gm.stars.emplace_back(&hidden("StarImage" + std::to_string(i)));
    gm.pauseBtn = &object("Pause", {0, 0});
    gm.replayBtn = &object("Replay", {0, 0});
    // Each text label starts with a table other than the one the referee must show, so that a
    // check of its text sees the referee's change.
    gm.txt = &label("ClearedText", &texts::getLevelFailedText);
    gm.levelNo = &label("LevelNo");
    gm.levelNoFail = &label("LevelNoFail");
    gm.skipLevelText = &label("SkipText", &texts::getRewardText);
    gm.gameFailedMsg = &label("FailedText", &texts::getLevelClearedText);
    label("RewardText", &texts::getLevelFailedText).setTag("rewardTxt");
    m.SetActive(true);
    return gm;
  }

  // What the slingshot does at a release: counts the ball, notes the time, flies, tells the
  // referee; the ball becomes a free body with `velocity`.
  void throwBall(GM& gm, Vec2 velocity = {0, 0}) {
    GameObject* b = sling->birdToThrow.get();
    ASSERT_NE(b, nullptr) << "no ball on the slingshot";
    sling->slingShootState = SlingshotState::BirdFlying;
    sling->timeSinceThrown = Time::time;
    Global::birdCount += 1;
    auto* body = b->GetComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Dynamic);
    body->setVelocity(velocity);
    gm.SlingShotBirdThrown();
  }

  // Waits until the referee has put a ball on the slingshot.
  void waitForBall() {
    until([] { return GM::gameState == GameState::Playing; });
    ASSERT_EQ(GM::gameState, GameState::Playing);
  }

  int eventsNamed(const std::string& name) {
    int n = 0;
    for (const AnalyticsEvent& e : Analytics::recent()) n += e.name == name ? 1 : 0;
    return n;
  }

  void keyDown(KeyCode key) { InputSystem::current()->state().push(InputEvent::keyDown(key)); }
  void keyUp(KeyCode key) { InputSystem::current()->state().push(InputEvent::keyUp(key)); }

  std::unique_ptr<Engine> engine;
  CameraFollow* follow = nullptr;
  SlingShot* sling = nullptr;
  std::vector<Ref<GameObject>> ballObjects;
};

}  // namespace tw::test
