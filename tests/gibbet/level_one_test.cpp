// Level 1 as shipped: the real scene file and templates, real physics, the pointer as a player
// would use it.
#include "gibbet_fixture.h"
#include "support/log_capture.h"

#include "gibbet/bow_manager.h"
#include "gibbet/victim.h"
#include "core/level_stars.h"
#include "gibbet/gad_script.h"
#include "platform/anim/animator.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/input/key_code.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

#include <string>

namespace tw::test {
namespace {

class LevelOneTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("1", 1, std::string(TW_ASSET_DIR) + "/scenes/1.json");
    steps(1);
  }
  // A full pull from `from` by `by` in normalised units, released two frames later.
  void pull(Vec2 from, Vec2 by) {
    pointerDown(from);
    steps(1);
    pointerMove({from.x + by.x * 0.5f, from.y + by.y * 0.5f});
    steps(1);
    pointerMove({from.x + by.x, from.y + by.y});
    steps(1);
    pointerUp({from.x + by.x, from.y + by.y});
    steps(1);
  }
  Victim& girl() { return *GameObject::Find("Lvl1/Girl")->GetComponent<Victim>(); }
  // Shots into the ground until the quiver stays empty; the last flight has ended.
  void emptyTheQuiver() {
    for (int shot = 0; shot < 20 && GIBBET::GameManager::arrowCurrent() > 0; ++shot) {
      pull({0.6f, 0.5f}, {-0.2f, 0.2f});
      seconds(0.5f);
    }
    seconds(1.0f);
  }
  static GameObject* shown(const std::string& path) { return GameObject::Find("Canvas/" + path); }
  // A press of a button's operation, as a click delivers it.
  static void press(const std::string& path) {
    GameObject* o = shown(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(callOperation(*o->GetComponent<ui::Button>(), "Press")) << path;
  }
  void tap(const std::string& path) { tapMiddleOf(shown(path), path); }
  static std::string scene() { return SceneManager::GetActiveScene().name(); }
};

TEST_F(LevelOneTest, SceneHoldsTheLevelPiecesAndTheGirlHangs) {
  GameObject* bow = GameObject::Find("Lvl1/Bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_NE(bow->GetComponent<BowManager>(), nullptr);
  EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
  EXPECT_EQ(GameObject::Find("Lvl1")->tag(), "dontdeleteit");
  EXPECT_EQ(GameObject::Find("Lvl1/Ground")->tag(), "ground");
  ASSERT_TRUE(GIBBET::GameManager::instance);
  EXPECT_EQ(GIBBET::GameManager::instance->levelNumber, 1);
  EXPECT_EQ(GIBBET::GameManager::instance->girlMustSave, 1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 3);
  ASSERT_TRUE(bow->GetComponent<BowManager>()->arrow);
  seconds(2.0f);
  EXPECT_NEAR(girl().transform().position().y, -1.7f, 0.05f) << "held by the rope";
  EXPECT_LT(girl().health, 1.0f);
}

TEST_F(LevelOneTest, AShotThroughTheRopeClearsTheLevel) {
  pull({0.6f, 0.5f}, {-0.2f, -0.02f});
  seconds(1.5f);
  EXPECT_TRUE(girl().isRescued);
  EXPECT_FALSE(GameObject::Find("Lvl1/Girl/rope")->GetComponent<HingeJoint2D>()->enabled());
  EXPECT_LT(girl().transform().position().y, -2.0f) << "she falls";
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Success);
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 2);
  EXPECT_GT(PlayerPrefs::GetInt("1", 0), 400);
  EXPECT_TRUE(GameObject::Find("Canvas/GameSuccess") != nullptr) << "the cleared panel";
  EXPECT_EQ(LevelStars::starsOf(1), 3) << "two arrows left";
}

TEST_F(LevelOneTest, TheStruggleClipEndsInDeathUnlessTheGirlWasRescued) {
  struct Case {
    bool rescue;
    GIBBET::GameManager::GameState state;
  };
  for (const Case c : {Case{false, GIBBET::GameManager::GameState::Fail},
                       Case{true, GIBBET::GameManager::GameState::Success}}) {
    SCOPED_TRACE(c.rescue ? "rescued" : "left hanging");
    SetUp();
    if (c.rescue) pull({0.6f, 0.5f}, {-0.2f, -0.02f});
    seconds(31.0f);
    EXPECT_FALSE(girl().isDead) << "the clip is still playing";
    seconds(2.0f);
    EXPECT_EQ(girl().isDead, !c.rescue);
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), c.state);
    EXPECT_EQ(GameObject::Find("Poof(Clone)") != nullptr, !c.rescue) << "the dead-victim mark";
    seconds(1.0f);
    EXPECT_EQ(GameObject::Find("Canvas/GameFail") != nullptr, !c.rescue);
  }
}

TEST_F(LevelOneTest, TheCornerButtonsLeaveWhenAResultPanelShows) {
  for (const bool rescue : {true, false}) {
    SCOPED_TRACE(rescue ? "cleared" : "failed");
    SetUp();
    ASSERT_NE(shown("PauseButton"), nullptr);
    ASSERT_NE(shown("ReplayButton"), nullptr);
    if (rescue) pull({0.6f, 0.5f}, {-0.2f, -0.02f});
    seconds(rescue ? 1.5f : 34.0f);
    ASSERT_NE(shown(rescue ? "GameSuccess" : "GameFail"), nullptr);
    EXPECT_EQ(shown("PauseButton"), nullptr);
    EXPECT_EQ(shown("ReplayButton"), nullptr);
  }
}

TEST_F(LevelOneTest, ThreeMissesOpenTheOfferAndAWatchedVideoRefillsTheQuiver) {
  for (int shot = 0; shot < 3; ++shot) {
    pull({0.6f, 0.5f}, {-0.2f, 0.2f});  // down into the ground
    seconds(0.5f);
  }
  seconds(1.0f);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  EXPECT_EQ(eventsNamed("1-NGameFailed"), 1);
  ASSERT_NE(GameObject::Find("Canvas/OutOfArrow"), nullptr) << "the offer is shown";
  ASSERT_NE(GameObject::Find("Canvas/WatchVideo"), nullptr) << "and the corner watch button";
  auto* watch = GameObject::Find("Canvas/OutOfArrow/Watch")->GetComponent<ui::Button>();
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(GAdScript::RewardLoaded) << "the level asked for a video when it started";
  ASSERT_TRUE(callOperation(*watch, "Press"));
  steps(1);
  ASSERT_TRUE(AdTestControl::overlayShowing()) << "the video plays";
  ASSERT_TRUE(AdTestControl::finishCountdown());
  ASSERT_TRUE(AdTestControl::closeOverlay());
  steps(2);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 5) << "the level's own grant";
  EXPECT_TRUE(GAdScript::GiveReward) << "held until the quiver is empty";
  EXPECT_EQ(GameObject::Find("Canvas/GameFail"), nullptr) << "watched to the end: no failure";
  ASSERT_TRUE(GameObject::Find("Bow")->GetComponent<BowManager>()->arrow) << "a fresh arrow";
}

int linesWith(const LogCapture& log, const std::string& part) {
  int n = 0;
  for (const std::string& l : log.lines()) n += l.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The corner watch button refills the quiver only for a video watched to its end; each event
// of the shared video is logged once, though the manager and the ad controller both listen.
TEST_F(LevelOneTest, TheCornerWatchButtonGivesArrowsOnlyForAWatchedVideo) {
  enum class Way { NoVideo, QuitEarly, WatchToTheEnd };
  struct Case {
    const char* name;
    Way way;
    int arrows;  // in the quiver afterwards
  };
  const Case cases[] = {
      {"no video to show", Way::NoVideo, 0},
      {"video quit early", Way::QuitEarly, 0},
      {"video watched to the end", Way::WatchToTheEnd, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LogCapture log;
    for (int shot = 0; shot < 3; ++shot) {
      pull({0.6f, 0.5f}, {-0.2f, 0.2f});
      seconds(0.5f);
    }
    seconds(1.0f);
    ASSERT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
    if (c.way == Way::NoVideo) AdTestControl::reset();  // no fill: nothing to show
    press("WatchVideo");
    steps(1);
    ASSERT_EQ(AdTestControl::overlayShowing(), c.way != Way::NoVideo);
    if (c.way == Way::WatchToTheEnd) {
      ASSERT_TRUE(AdTestControl::finishCountdown());
    }
    if (c.way != Way::NoVideo) {
      ASSERT_TRUE(AdTestControl::closeOverlay());
    }
    steps(2);
    EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), c.arrows);
    EXPECT_EQ(shown("WatchVideo") != nullptr, c.arrows == 0) << "the button stays for an empty quiver";
    if (c.way == Way::NoVideo) continue;
    for (const char* line : {"HandleRewardBasedVideoOpened", "HandleRewardBasedVideoStarted",
                             "HandleRewardBasedVideoClosed"}) {
      EXPECT_EQ(linesWith(log, line), 1) << line;
    }
    EXPECT_EQ(linesWith(log, "HandleRewardBasedVideoRewarded"), c.way == Way::WatchToTheEnd ? 1 : 0);
    LogCapture reload;  // the next video, asked for when this one closed
    AdTestControl::completeLoads(AdNetwork::Primary, true);
    steps(2);
    EXPECT_EQ(linesWith(reload, "HandleRewardBasedVideoLoaded"), 1);
  }
}

// Every way out of the out-of-arrows offer closes it and leaves either the failed panel, whose
// buttons the pointer reaches, or the level with arrows to shoot.
TEST_F(LevelOneTest, EveryWayOutOfTheOfferClosesItAndLeavesAPanelOrTheLevel) {
  enum class Way { Decline, WatchWithoutVideo, WatchToTheEnd, QuitTheVideoEarly, CornerButton };
  struct Case {
    const char* name;
    Way way;
    bool failed;  // the failed panel follows; otherwise the level goes on
  };
  const Case cases[] = {
      {"no thanks", Way::Decline, true},
      {"watch, no video loaded", Way::WatchWithoutVideo, true},
      {"watch to the end", Way::WatchToTheEnd, false},
      {"video quit early", Way::QuitTheVideoEarly, true},
      {"the corner watch button", Way::CornerButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    emptyTheQuiver();
    ASSERT_NE(shown("OutOfArrow"), nullptr) << "the offer is up";
    switch (c.way) {
      case Way::Decline:
        press("OutOfArrow/NoThanks");
        break;
      case Way::WatchWithoutVideo:
        GAdScript::RewardLoaded = false;
        AdTestControl::reset();
        press("OutOfArrow/Watch");
        break;
      case Way::WatchToTheEnd:
      case Way::QuitTheVideoEarly:
        ASSERT_TRUE(GAdScript::RewardLoaded);
        press("OutOfArrow/Watch");
        steps(1);
        ASSERT_TRUE(AdTestControl::overlayShowing());
        if (c.way == Way::WatchToTheEnd) {
          ASSERT_TRUE(AdTestControl::finishCountdown());
        }
        ASSERT_TRUE(AdTestControl::closeOverlay());
        steps(2);
        break;
      case Way::CornerButton:
        press("WatchVideo");
        steps(1);
        if (AdTestControl::overlayShowing()) {  // it plays the video when one is loaded
          ASSERT_TRUE(AdTestControl::finishCountdown());
          ASSERT_TRUE(AdTestControl::closeOverlay());
          steps(2);
        }
        break;
    }
    seconds(0.6f);
    EXPECT_EQ(shown("OutOfArrow"), nullptr) << "the offer is closed";
    if (c.failed) {
      ASSERT_NE(shown("GameFail"), nullptr);
      seconds(1.0f);  // its buttons pop up
      tap("GameFail/Home");
      steps(2);
      EXPECT_EQ(scene(), "Main Menu_Gibbet") << "the failed panel's home button is reached";
      continue;
    }
    EXPECT_EQ(shown("GameFail"), nullptr);
    EXPECT_GE(GIBBET::GameManager::arrowCurrent(), 1) << "the level goes on";
    // The refilled quiver runs out too: the offer opens again instead of failing at once.
    emptyTheQuiver();
    EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
    EXPECT_NE(shown("OutOfArrow"), nullptr) << "offered again";
    seconds(1.0f);
    EXPECT_EQ(shown("GameFail"), nullptr) << "not failed at once";
  }
}

// The end panels are drawn in the order they can come, and the pause above them all: when the
// failed panel follows a second empty quiver while the offer is still up, the pointer reaches
// the failed panel's buttons.
TEST_F(LevelOneTest, TheFailedPanelIsDrawnAboveTheOfferItFollows) {
  emptyTheQuiver();
  ASSERT_NE(shown("OutOfArrow"), nullptr);
  GIBBET::GameManager::ArrowFinish();  // a late second report of the empty quiver
  seconds(2.0f);
  ASSERT_NE(shown("GameFail"), nullptr);
  tap("GameFail/Replay");
  seconds(0.5f);
  EXPECT_EQ(eventsNamed("Replay_GameoverPanel"), 2) << "the replay button was reached";
}

// A pause stops everything that can end the level: the victims' health and their 32-second
// struggle clip, arrows in flight and physics; resuming goes on from where it stood.
TEST_F(LevelOneTest, APauseOfHalfAMinuteFailsNothingAndTheClipGoesOnAfterIt) {
  seconds(1.0f);
  press("PauseButton");
  ASSERT_NE(shown("PausePanel"), nullptr);
  const float health = girl().health;
  const float gameTime = Time::time;
  const Vec3 where = girl().transform().position();
  seconds(35.0f);
  EXPECT_FALSE(girl().isDead) << "the struggle clip stood still";
  EXPECT_EQ(girl().health, health) << "so did her health";
  EXPECT_EQ(Time::time, gameTime) << "game time stood still";
  EXPECT_NEAR(girl().transform().position().x, where.x, 1e-4f);
  EXPECT_NEAR(girl().transform().position().y, where.y, 1e-4f);
  EXPECT_EQ(shown("GameFail"), nullptr);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Pause);
  // The pause panel's buttons popped up on real time.
  EXPECT_FLOAT_EQ(shown("PausePanel/Resume")->transform().localScale().x, 1.0f);
  press("PausePanel/Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Playing);
  seconds(29.5f);
  EXPECT_FALSE(girl().isDead) << "31 s of play so far";
  EXPECT_LT(girl().health, health);
  seconds(2.5f);
  EXPECT_TRUE(girl().isDead) << "32 s of play";
}

TEST_F(LevelOneTest, AnArrowInFlightStandsStillWhilePausedAndCutsTheRopeAfterIt) {
  auto* bow = GameObject::Find("Lvl1/Bow")->GetComponent<BowManager>();
  const Ref<GameObject> fired = bow->arrow;
  ASSERT_TRUE(fired);
  pull({0.6f, 0.5f}, {-0.2f, -0.02f});
  steps(3);
  ASSERT_EQ(fired->transform().parent(), nullptr) << "the arrow flies";
  keyDown(KeyCode::Escape);  // the back key pauses, as the pause button does
  steps(1);
  keyUp(KeyCode::Escape);
  ASSERT_NE(shown("PausePanel"), nullptr);
  const Vec3 at = fired->transform().position();
  seconds(5.0f);
  EXPECT_NEAR(fired->transform().position().x, at.x, 1e-4f);
  EXPECT_NEAR(fired->transform().position().y, at.y, 1e-4f);
  EXPECT_TRUE(GameObject::Find("Lvl1/Girl/rope")->GetComponent<HingeJoint2D>()->enabled());
  EXPECT_FALSE(girl().isRescued);
  EXPECT_EQ(shown("GameSuccess"), nullptr) << "no cleared panel under the pause";
  keyDown(KeyCode::Escape);  // the back key resumes
  steps(1);
  keyUp(KeyCode::Escape);
  EXPECT_EQ(shown("PausePanel"), nullptr);
  seconds(1.5f);
  EXPECT_TRUE(girl().isRescued);
  EXPECT_NE(shown("GameSuccess"), nullptr);
}

// Leaving the level from the pause panel gives the menu its time back.
TEST_F(LevelOneTest, HomeFromThePauseLeavesTheMenuRunning) {
  press("PauseButton");
  seconds(1.0f);
  press("PausePanel/Home");
  steps(2);
  ASSERT_EQ(scene(), "Main Menu_Gibbet");
  EXPECT_EQ(Time::timeScale, 1.0f);
  const float t = Time::time;
  seconds(0.5f);
  EXPECT_GT(Time::time, t);
}

}  // namespace
}  // namespace tw::test
