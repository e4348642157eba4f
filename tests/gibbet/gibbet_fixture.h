// A fresh engine per test on the assets of tests/fixtures/gibbet (the arrow and dot templates),
// frames of one fixed step, a fresh in-memory store, no analytics left over, the ad network
// back at its start, and the Gibbet statics at their start values. Helpers build the referee,
// its panels and the pointer in code; level_fixture.h adds the physical pieces.
#pragma once

#include "core/global.h"
#include "gibbet/gad_script.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/ui_manager.h"
#include "platform/ads/ad_test_control.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/screen.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// Counts the "Damage" messages its object receives (registered in damage_counter.cpp).
struct DamageCounter : Behaviour {
  int damages = 0;
  void Damage() { ++damages; }
};

class GibbetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::openInMemory();
    Analytics::clear();
    AdTestControl::reset();
    GIBBET::GameManager::instance = nullptr;
    UIManager::instiance = nullptr;
    LevelsHandler_Gibbet::level = 1;
    LevelsHandler_Gibbet::Instance = nullptr;
    GAdScript::resetForTests();
    engine = std::make_unique<Engine>(
        std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/gibbet"));
    engine->loadSceneNow("GibbetTest");
  }
  void TearDown() override { engine.reset(); }

  // A new engine on the shipped assets with `scene` loaded and its first frame run.
  void loadShipped(const std::string& scene) {
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow(scene);
    steps(1);
  }

  // Gibbet level `n` as the level select opens it: the counter set, a fresh store, the scene at
  // build index n (which must be named n) loaded and its first frame run.
  void loadLevel(int n) {
    LevelsHandler_Gibbet::level = n;
    PlayerPrefs::openInMemory();
    GIBBET::GameManager::instance = nullptr;
    loadShipped(std::to_string(n));
    const auto& scenes = engine->assets()->buildScenes();
    ASSERT_GT(static_cast<int>(scenes.size()), n);
    ASSERT_EQ(scenes[static_cast<std::size_t>(n)], std::to_string(n)) << "level N is at build index N";
  }

  // A tap with the pointer on the middle of a shown interface element: what is drawn on top of
  // it takes it.
  void tapMiddleOf(GameObject* o, const std::string& path) {
    ASSERT_NE(o, nullptr) << path << " is not shown";
    auto* rect = dynamic_cast<RectTransform*>(&o->transform());
    ASSERT_NE(rect, nullptr) << path;
    const Vec3 at = rect->position();
    const Vec2 n{at.x / static_cast<float>(Screen::width()), at.y / static_cast<float>(Screen::height())};
    pointerDown(n);
    steps(1);
    pointerUp(n);
    steps(1);
  }

  // Frames of exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }

  GameObject& object(const std::string& name, Vec2 position, Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().setPosition({position.x, position.y, 0});
    return o;
  }

  // The level's referee and its result panels (inactive objects).
  GIBBET::GameManager& manager(int level, int girls, int arrows) {
    GameObject& ui = object("UI", {0, 0});
    auto& panels = ui.AddComponent<UIManager>();
    for (auto [name, ref] : {std::pair{"Success", &panels.GameSuccess},
                             std::pair{"Fail", &panels.GameFail},
                             std::pair{"OutOfArrow", &panels.OutOfArrow}}) {
      GameObject& panel = object(name, {0, 0}, &ui.transform());
      panel.SetActive(false);
      *ref = &panel;
    }
    GameObject& referee = object("GameManager", {0, 0});
    auto& m = referee.AddComponent<GIBBET::GameManager>();
    m.levelNumber = level;
    m.girlMustSave = girls;
    m.arrowAvailable = arrows;
    steps(1);  // Start
    return m;
  }

  bool panelShown(const char* name) {
    GameObject* panel = UIManager::instiance->gameObject().transform().Find(name)
                            ? &UIManager::instiance->gameObject().transform().Find(name)->gameObject()
                            : nullptr;
    return panel && panel->activeSelf();
  }

  int eventsNamed(const std::string& name) {
    int n = 0;
    for (const AnalyticsEvent& e : Analytics::recent()) n += e.name == name ? 1 : 0;
    return n;
  }

  void pointerDown(Vec2 normalised) {
    InputSystem::current()->state().push(InputEvent::mouseDown(0, pixels(normalised)));
  }
  void pointerMove(Vec2 normalised) {
    InputSystem::current()->state().push(InputEvent::mouseMove(pixels(normalised)));
  }
  void pointerUp(Vec2 normalised) {
    InputSystem::current()->state().push(InputEvent::mouseUp(0, pixels(normalised)));
  }
  void keyDown(KeyCode key) { InputSystem::current()->state().push(InputEvent::keyDown(key)); }
  void keyUp(KeyCode key) { InputSystem::current()->state().push(InputEvent::keyUp(key)); }
  static Vec2 pixels(Vec2 n) {
    return {n.x * static_cast<float>(Screen::width()), n.y * static_cast<float>(Screen::height())};
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
