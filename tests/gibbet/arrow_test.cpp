/*
 * Flies single arrows through small hand-built scenes and checks what a hit does to ropes,
 * victims, scenery and the arrow itself. The manager and the targets go in before the arrow, which
 * is fired by message with no bow involved. Results are read once enough simulated time has passed
 * for the flight: at the default force an arrow covers 20 units a second.
 */
#include "level_fixture.h"

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace tw::test {
namespace {

// Arrows fly straight here: no gravity. The fixture arrow weighs 0.1, so a force F gives a
// speed of F x 0.02 / 0.1 = F / 5 after its one physics step.
class ArrowTest : public GibbetLevelTest {
 protected:
  void SetUp() override {
    GibbetLevelTest::SetUp();
    Physics2D::setGravity({0, 0});
  }
  // SendMessage must report exactly one receiver, so a missing Fire handler fails here and not
  // later as an arrow that stays put. It is EXPECT because gtest's ASSERT macros need a function
  // returning void.
  Arrow& launch(Vec2 from, float force = 100.0f) {
    Arrow& a = arrow(from);
    steps(1);
    EXPECT_EQ(a.gameObject().SendMessage("Fire", force), 1);
    return a;
  }
  // The rope number is a child index and must name a child that carries a HingeJoint2D. A cut rope
  // shows as a disabled joint.
  static bool jointOn(Victim& v, int rope) {
    return v.transform().GetChild(rope)->gameObject().GetComponent<HingeJoint2D>()->enabled();
  }
};

TEST_F(ArrowTest, LaunchSpeedIsTheForceForOneStepOverTheMass) {
  manager(1, 1, 3);
  Arrow& a = launch({-3, 0}, 100.0f);
  // Two steps, not one: a force that kept acting would give 40 by now instead of 20.
  steps(2);
  EXPECT_NEAR(a.rig->velocity().x, 20.0f, 1e-2f);
  EXPECT_NEAR(a.transform().eulerZ(), 0.0f, 1e-3f) << "it points along its path";
}

TEST_F(ArrowTest, OneArrowCuttingTwoVictimsRopesRescuesBoth) {
  manager(1, 2, 3);
  Victim& first = victim("First", {0, -1.5f});
  Victim& second = victim("Second", {3, -1.5f});
  wall("Wall", {9, 0}, {1, 4}, "Untagged");
  // From x -3 at 20 units a second the arrow reaches the ropes at x 0 and 3 after about 0.15 s and
  // 0.3 s, and the wall by 0.6 s.
  launch({-3, 0});
  seconds(1.0f);
  EXPECT_TRUE(first.isRescued);
  EXPECT_TRUE(second.isRescued);
  EXPECT_FALSE(jointOn(first, 0));
  EXPECT_FALSE(jointOn(second, 0));
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Success);
  EXPECT_EQ(GIBBET::GameManager::Score(), 1000) << "both at full health";
}

TEST_F(ArrowTest, SameHolderIsNotRescuedTwiceByOneArrowButASecondArrowCutsItsOtherRope) {
  // Two rescues are required though only one victim is in the scene, so counting the same victim
  // twice would show as 0.
  manager(1, 2, 3);
  Victim& held = victim("Held", {0, -1.5f}, 2);  // ropes at x 0 and 2
  Arrow& a = launch({-3, 0});
  seconds(0.6f);
  EXPECT_EQ(a.GirlID, static_cast<std::int64_t>(held.gameObject().instanceId()));
  EXPECT_TRUE(held.isRescued);
  EXPECT_FALSE(jointOn(held, 0));
  EXPECT_TRUE(jointOn(held, 1)) << "the same arrow leaves the second rope";
  EXPECT_EQ(GIBBET::GameManager::instance->girlMustSave, 1);
  // Starts between the ropes, past the one already cut, so the only rope ahead is the one at x 2.
  launch({1, 0});
  seconds(0.3f);
  EXPECT_FALSE(jointOn(held, 1));
  EXPECT_EQ(GIBBET::GameManager::instance->girlMustSave, 1) << "a victim is rescued once";
}

TEST_F(ArrowTest, StrikingAGirlSendsNoDamageAndTheArrowPassesThrough) {
  // The manager has no arrows left, so the end of this flight shows up as one failed-game event,
  // counted below.
  manager(1, 1, 0);
  GameObject& girl = wall("Girl", {2, 0}, {1, 2}, "Girl");
  auto& counter = girl.AddComponent<DamageCounter>();
  Arrow& a = launch({-1, 0});
  seconds(0.5f);
  EXPECT_EQ(counter.damages, 0);
  EXPECT_FALSE(a.isFiring);
  EXPECT_FALSE(a.GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(a.rig->simulated()) << "not frozen: it drops away";
  EXPECT_EQ(eventsNamed("1-NGameFailed"), 1) << "the flight is reported";
}

TEST_F(ArrowTest, StrikingAWallDamagesItFreezesTheArrowAndHidesItASecondLater) {
  manager(1, 1, 3);
  GameObject& w = wall("Wall", {2, 0}, {1, 2}, "Untagged");
  auto& counter = w.AddComponent<DamageCounter>();
  Arrow& a = launch({-1, 0});
  seconds(0.5f);
  EXPECT_EQ(counter.damages, 1);
  EXPECT_FALSE(a.rig->simulated());
  EXPECT_EQ(a.transform().parent(), nullptr) << "static scenery: not attached";
  const float stuckAt = a.transform().position().x;
  // The hit came no later than 0.15 s after the launch, so at 0.8 s the arrow is still shown and
  // at 1.8 s its second has run out.
  seconds(0.3f);
  EXPECT_FLOAT_EQ(a.transform().position().x, stuckAt);
  EXPECT_TRUE(a.gameObject().activeSelf());
  seconds(1.0f);
  EXPECT_FALSE(a.gameObject().activeSelf());
}

TEST_F(ArrowTest, ArrowSticksToAMovingObject) {
  manager(1, 1, 3);
  GameObject& platform = wall("Platform", {2, 0}, {1, 2}, "Untagged", RigidbodyType2D::Kinematic);
  Arrow& a = launch({-1, 0});
  seconds(0.5f);
  EXPECT_EQ(a.transform().parent(), &platform.transform());
}

struct LevelCase {
  int level;
  bool solid;
};

class StuckArrowTest : public ArrowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StuckArrowTest, OnlyLevels49And50KeepAStuckArrowSolid) {
  LevelsHandler_Gibbet::level = GetParam().level;
  manager(GetParam().level, 1, 3);
  wall("Wall", {2, 0}, {1, 2}, "Untagged");
  Arrow& a = launch({-1, 0});
  seconds(0.5f);
  EXPECT_FALSE(a.isFiring);
  EXPECT_EQ(a.GetComponent<BoxCollider2D>()->enabled(), GetParam().solid);
}

// 48 and 51 sit just outside the pair, so a check widened by one level at either end fails.
INSTANTIATE_TEST_SUITE_P(Cases, StuckArrowTest,
                         ::testing::Values(LevelCase{48, false}, LevelCase{49, true},
                                           LevelCase{50, true}, LevelCase{51, false}));

TEST_F(ArrowTest, ContactsBeforeLaunchAreIgnored) {
  manager(1, 1, 0);
  GameObject& w = wall("Wall", {0.2f, 0}, {1, 2}, "Untagged", RigidbodyType2D::Dynamic);
  auto& counter = w.AddComponent<DamageCounter>();
  Arrow& a = arrow({0, 0});
  steps(10);
  EXPECT_EQ(counter.damages, 0);
  EXPECT_TRUE(a.GetComponent<BoxCollider2D>()->enabled());
  EXPECT_EQ(eventsNamed("1-NGameFailed"), 0);
}

TEST_F(ArrowTest, ArrowOnTheBowFrightensTheBottleInFrontOnceAndFacesTurnBackAfterThreeSeconds) {
  manager(1, 1, 3);
  GameObject& bottle = wall("hanging bottle", {0, 0}, {0.4f, 1}, "Untagged");
  auto& animator = bottle.AddComponent<Animator>();
  animator.setController(AnimatorController::parse(
      nlohmann::json::parse(std::ifstream(std::string(TW_TEST_FIXTURES) + "/gibbet/animations/Face.json")),
      "Face.json", "Face", std::string(TW_ASSET_DIR)));
  auto& face = bottle.AddComponent<Victim>();
  face._animator = &animator;
  Arrow& a = arrow({-2, 0});  // the ray covers x -0.7 .. 1.3
  steps(2);
  EXPECT_TRUE(animator.GetBool("scary"));
  EXPECT_FALSE(animator.GetBool("angry"));
  EXPECT_EQ(a.aimedBottle.get(), &bottle.transform());
  seconds(3.0f);
  EXPECT_FALSE(animator.GetBool("scary")) << "every face is reset 3 s after the arrow is made";
  EXPECT_TRUE(animator.GetBool("angry"));
  // The bottle is still in front of the arrow, so a second fright would set scary again within
  // these steps.
  steps(2);
  EXPECT_FALSE(animator.GetBool("scary")) << "an arrow frightens once";
}

}  // namespace
}  // namespace tw::test
