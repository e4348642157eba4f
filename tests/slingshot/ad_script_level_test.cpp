// The ad controller in a whole level played by dragging (the shipped slingshot, balls, bottles,
// level canvas and a live level manager: tests/fixtures/slingshot/core/scenes/Loop.json): the
// result panel's buttons wait for the interstitial's close.
#include "app/session.h"
#include "core/global.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_control.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/store/player_prefs.h"
#include "platform/system/screen.h"
#include "slingshot/ad_script.h"
#include "slingshot/game_manager.h"
#include "slingshot/game_play_controller.h"
#include "slingshot/sling_shot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace tw::test {
namespace {

using GM = SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

class AdScriptLevelTest : public ::testing::Test {
 protected:
  // The fill rules are in place before the scene loads, so the level's first ad requests already
  // meet them. The single step at the end runs the level's first frame.
  void SetUp() override {
    app::resetProcessState();
    PlayerPrefs::openInMemory();
    // The level's interval is 0: the game over is due. Only the second network fills, at once.
    Global::AdGap2 = 0;
    AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never(), 0.0);
    AdTestControl::setNetwork(AdNetwork::Second, AdFill::always(), 0.0);
    AdTestControl::setNetwork(AdNetwork::Mediation, AdFill::never(), 0.0);
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("LEVEL5", -1,
                         std::string(TW_TEST_FIXTURES) + "/slingshot/core/scenes/Loop.json");
    steps(1);
  }
  void TearDown() override {
    // The engine and its scene go first; the process state is reset once no object of the level is
    // left to use it.
    engine.reset();
    app::resetProcessState();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.5 s at 0.02 s a frame gives 25 steps even if
  // the division lands just below.
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
  template <typename F>
  bool until(F done, float limit) {
    // The condition is asked before each step, so a state already reached costs no frame, and once
    // more after the last step.
    for (int i = 0; i < static_cast<int>(limit / Time::fixedDeltaTime) && !done(); ++i) steps(1);
    return done();
  }
  // A button inside a hidden panel counts as hidden here, and so does an empty reference.
  static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  static SlingShot& sling() { return *GameObject::Find("Slingshot")->GetComponent<SlingShot>(); }

  // A full pull that throws at `degrees` above the horizontal (as the level loop plays it).
  void pull(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float x = 900.0f, y = 420.0f, pixels = 96.0f;
    nlohmann::json events = nlohmann::json::array();
    // The script counts from the current frame: press at f + 1, drag at f + 3, release at f + 6.
    // The seven steps below run one frame past the release.
    const int f = Time::frameCount;
    events.push_back({{"frame", f + 1}, {"action", "press"}, {"at", {x, y}}});
    // The pointer is dragged opposite to the throw: for 25 degrees it moves by about (-87.0,
    // -40.6) pixels and ends near (813, 379).
    events.push_back({{"frame", f + 3}, {"action", "move"},
                      {"at", {x - pixels * std::cos(a), y - pixels * std::sin(a)}}});
    events.push_back({{"frame", f + 6}, {"action", "release"}});
    InputSystem::current()->attach(
        ScriptedInput::parse(nlohmann::json{{"events", events}}.dump(), "throw"));
    steps(7);
  }

  std::unique_ptr<Engine> engine;
};

TEST_F(AdScriptLevelTest, AClearedLevelShowsItsButtonsOnlyAfterTheInterstitialCloses) {
  GM& gm = *GM::instance;
  // The pull has to wait for both conditions: the level must be in play and the slingshot free to
  // take a ball.
  ASSERT_TRUE(until([] { return GM::gameState == GameState::Playing &&
                                sling().slingShootState == SlingshotState::Idle; }, 8.0f));
  steps(2);
  pull(25.0f);  // sweeps both bottles off
  ASSERT_TRUE(until([&] { return shown(gm.gameOverPanel); }, 4.0f));
  steps(1);
  EXPECT_TRUE(GameScript::isGameOver) << "the cleared panel is a level over";
  for (const auto& b : {gm.menu, gm.retry, gm.levelup}) EXPECT_FALSE(shown(b));
  // Half a second outlasts the 0.4 s that pass between the decision and the show.
  seconds(0.5f);
  ASSERT_TRUE(AdTestControl::overlayShowing());
  EXPECT_EQ(AdTestControl::overlay()->network(), AdNetwork::Second);
  EXPECT_GT(Global::lastAdDisplayTime, 0.0f);
  // The ad stays up for three seconds to show that no timer brings the buttons out; it takes the
  // close below.
  seconds(3);
  for (const auto& b : {gm.menu, gm.retry, gm.levelup}) {
    EXPECT_FALSE(shown(b)) << "held back while the ad is up";
  }
  AdTestControl::closeOverlay();
  steps(3);
  for (const auto& b : {gm.menu, gm.retry, gm.levelup}) EXPECT_TRUE(shown(b));
  EXPECT_FALSE(shown(gm.gameFailed));
}

}  // namespace
}  // namespace tw::test
