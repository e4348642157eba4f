// A whole Slingshot level on the shipped templates (tests/fixtures/slingshot/core/scenes/Loop.json):
// the slingshot, four balls (the last the reward ball), two bottles on planks, the level's
// canvas and the referee, played by dragging as a player does.
#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/system/screen.h"
#include "platform/ui/button.h"
#include "slingshot/ad_script.h"
#include "slingshot/camera_follow.h"
#include "slingshot/game_manager.h"
#include "slingshot/pig.h"
#include "slingshot/sling_shot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace tw::test {
namespace {

using GameState = SLINGSHOT::GameState;
using GM = SLINGSHOT::GameManager;

class LevelLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::reset();
    PlayerPrefs::openInMemory();
    PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
    Global::count = 0;
    Global::birdCount = 0;
    Global::rewardUsed = false;
    Global::useAnalytics = false;
    GM::instance = nullptr;
    GM::gameState = GameState::Start;
    AdScript::hideSkipRewardBtn = false;
    AdScript::continueReward = false;
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("LEVEL5", -1, std::string(TW_TEST_FIXTURES) + "/slingshot/core/scenes/Loop.json");
    steps(1);
  }
  void TearDown() override {
    engine.reset();
    GM::gameState = GameState::Start;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }
  void seconds(float s) { steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
  template <typename F>
  bool until(F done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / Time::fixedDeltaTime) && !done(); ++i) steps(1);
    return done();
  }
  static GM& referee() { return *GM::instance; }
  static SlingShot& sling() { return *GameObject::Find("Slingshot")->GetComponent<SlingShot>(); }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

  // A full pull (1.5 units, 96 pixels at 64 a unit) that throws at `degrees` above the
  // horizontal: press, drag away from the target, release.
  void pull(float degrees, float pixels = 96.0f) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float x = 900.0f, y = 420.0f;
    nlohmann::json events = nlohmann::json::array();
    const int f = Time::frameCount;
    events.push_back({{"frame", f + 1}, {"action", "press"}, {"at", {x, y}}});
    events.push_back({{"frame", f + 3}, {"action", "move"}, {"at", {x - pixels * std::cos(a), y - pixels * std::sin(a)}}});
    events.push_back({{"frame", f + 6}, {"action", "release"}});
    InputSystem::current()->attach(ScriptedInput::parse(nlohmann::json{{"events", events}}.dump(), "throw"));
    steps(7);
  }
  void waitForBall() {
    ASSERT_TRUE(until([] { return GM::gameState == GameState::Playing &&
                                  sling().slingShootState == SlingshotState::Idle; }, 8.0f));
    steps(2);
  }

  std::unique_ptr<Engine> engine;
};

// Angles of a full pull, found on this scene: a low throw that lands short of the planks, and
// one that sweeps both bottles off.
constexpr float kMiss = 5.0f;
constexpr float kBoth = 25.0f;

TEST_F(LevelLoopTest, TheFirstThrowThatKnocksBothBottlesDownClearsWithThreeStars) {
  GM& gm = referee();
  ASSERT_EQ(gm.birds.size(), 3u);
  ASSERT_EQ(gm.pigs.size(), 2u);
  EXPECT_EQ(gm.rewardBall->name(), "Ball4");
  const std::size_t broken = Global::brokenBotList.size();
  waitForBall();
  EXPECT_EQ(sling().birdToThrow.get(), gm.birds[0].get());
  pull(kBoth);
  EXPECT_EQ(Global::birdCount, 1);
  EXPECT_TRUE(gm.cameraFollow->isFollowing) << "the camera follows the thrown ball";
  ASSERT_TRUE(until([&] { return shown(gm.gameOverPanel); }, 4.0f));
  EXPECT_EQ(Global::count, 2);
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 3);
  for (const auto& star : gm.stars) EXPECT_TRUE(shown(star));
  EXPECT_FALSE(shown(gm.pauseBtn));
  // Both bottles shatter; the camera comes home; no other ball is brought and nothing fails.
  seconds(6.0f);
  EXPECT_EQ(Global::brokenBotList.size(), broken + 2);
  EXPECT_TRUE(std::all_of(gm.pigs.begin(), gm.pigs.end(), [](const Ref<GameObject>& p) { return !p; }));
  EXPECT_EQ(GM::gameState, GameState::Won);
  EXPECT_EQ(gm.currentBirdIndex, 0);
  EXPECT_FALSE(gm.cameraFollow->isFollowing);
  EXPECT_EQ(gm.cameraFollow->transform().position(), gm.cameraFollow->startingPosition);
  EXPECT_FALSE(shown(gm.gameFailed));
  EXPECT_FALSE(shown(gm.rewardCanvas));
}

// A bottle that falls late decides the level while the next ball waits on the slingshot. The
// slingshot sees every press, the panel's too, so a swipe across the panel, or a pull already
// under way when it shows, must not throw the ball behind it.
TEST_F(LevelLoopTest, AResultPanelOverTheWaitingBallTakesNoThrow) {
  struct Case {
    const char* panel;
    bool pullingWhenItShows;
  };
  for (Case c : {Case{"gameOverPanel", false}, Case{"gameFailed", false}, Case{"gameOverPanel", true}}) {
    SCOPED_TRACE(std::string(c.panel) + (c.pullingWhenItShows ? ", mid-pull" : ""));
    TearDown();
    SetUp();
    GM& gm = referee();
    waitForBall();
    GameObject* ball = sling().birdToThrow.get();
    ASSERT_NE(ball, nullptr);
    const Vec3 wait = sling().birdWaitPosition->position();
    const Ref<GameObject>& panel = std::string(c.panel) == "gameFailed" ? gm.gameFailed : gm.gameOverPanel;
    const int f = Time::frameCount;
    nlohmann::json events = nlohmann::json::array();
    const int press = c.pullingWhenItShows ? f + 1 : f + 4;
    events.push_back({{"frame", press}, {"action", "press"}, {"at", {900.0f, 420.0f}}});
    events.push_back({{"frame", press + 2}, {"action", "move"}, {"at", {810.0f, 380.0f}}});
    events.push_back({{"frame", press + 6}, {"action", "release"}});
    InputSystem::current()->attach(ScriptedInput::parse(nlohmann::json{{"events", events}}.dump(), "swipe"));
    steps(c.pullingWhenItShows ? 4 : 1);  // mid-pull: the ball is drawn back by now
    panel->SetActive(true);                // as the bottle that completes the count does
    steps(12);
    EXPECT_EQ(Global::birdCount, 0);
    EXPECT_NE(sling().slingShootState, SlingshotState::BirdFlying);
    EXPECT_FALSE(sling().enabled());
    EXPECT_EQ(ball->transform().position(), wait);
  }
}

TEST_F(LevelLoopTest, ThreeMissesBringTheOfferAndTheRewardBallClearsWithOneStar) {
  GM& gm = referee();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    waitForBall();
    EXPECT_EQ(sling().birdToThrow.get(), gm.birds[static_cast<std::size_t>(i)].get());
    pull(kMiss);
  }
  ASSERT_TRUE(until([&] { return shown(gm.rewardCanvas) || shown(gm.gameFailed); }, 8.0f));
  EXPECT_EQ(Global::count, 0);
  EXPECT_EQ(GM::gameState, GameState::Lost);
  ASSERT_TRUE(shown(gm.rewardCanvas)) << "both bottles missing: the extra ball is offered";
  EXPECT_FALSE(shown(gm.gameFailed));
  // The ad logic plays the video to its end.
  AdScript::hideSkipRewardBtn = true;
  GM::gameState = GameState::Rewared_Video_Started;
  steps(1);
  GM::gameState = GameState::RewardedBall;
  waitForBall();
  EXPECT_EQ(sling().birdToThrow.get(), gm.rewardBall.get());
  EXPECT_TRUE(gm.rewardBall->activeSelf());
  EXPECT_FALSE(shown(gm.rewardCanvas));
  pull(kBoth);
  ASSERT_TRUE(until([&] { return shown(gm.gameOverPanel); }, 4.0f));
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 1);
  EXPECT_TRUE(shown(gm.stars[0]));
  EXPECT_FALSE(shown(gm.stars[1]));
}

TEST_F(LevelLoopTest, TheLevelFormsDeclineButtonFailsTheLevel) {
  // The shipped level form: its offer's decline button is bound to the referee.
  engine->loadSceneNow("LEVEL5", -1, std::string(TW_TEST_FIXTURES) + "/slingshot/core/scenes/Empty.json");
  Instantiate(Template::load("SlingshotLevel"));
  steps(1);
  GM& gm = referee();
  gm.rewardCanvas->SetActive(true);
  Transform* decline = gm.rewardCanvas->transform().Find("Panel/Decline");
  ASSERT_NE(decline, nullptr);
  decline->gameObject().GetComponent<ui::Button>()->Press();
  EXPECT_TRUE(shown(gm.gameFailed));
  EXPECT_FALSE(shown(gm.rewardCanvas));
}

}  // namespace
}  // namespace tw::test
