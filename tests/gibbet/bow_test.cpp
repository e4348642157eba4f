/*
 * Drives a bow with a simulated pointer and checks the aim, the pull, the force, the arrow count
 * and the refill after a rewarded ad. Input goes in one change per frame, so that the bow sees
 * press, move and release apart. The arrow count lives in GIBBET::GameManager and Force and Angle
 * are static on BowManager, while bow.arrow is the arrow last put on the bow, even after it has
 * been shot.
 */
#include "level_fixture.h"

#include <cmath>

namespace tw::test {
namespace {

class BowTest : public GibbetLevelTest {
 protected:
  // A level with `arrows` arrows and its bow at (-5, 0).
  BowManager& level(int arrows) {
    manager(1, 1, arrows);
    GameObject& bowObject = object("Bow", {-5, 0});
    GameObject& spawn = object("ArrowSpawnPoint", {-5, 0}, &bowObject.transform());
    GameObject& nock = object("ArrowPoint", {-6, 0}, &bowObject.transform());
    GameObject& direction = object("ArrowDirection", {-5, 0}, &bowObject.transform());
    auto& bow = bowObject.AddComponent<BowManager>();
    bow.Arrow = Template::load("Arrow");
    bow.TrajectoryPointPrefeb = Template::load("TrajectoryDot");
    bow.ArrowSpawnPoint = &spawn.transform();
    bow.ArrowPoint = &nock.transform();
    bow.ArrowDirection = &direction.transform();
    // The step comes last: the bow puts its first arrow in place at start, using the templates and
    // points assigned above.
    steps(1);
    return bow;
  }
  // A press at `from`, a move to `to` on the next frame, the release on the frame after.
  void shoot(Vec2 from, Vec2 to) {
    pointerDown(from);
    steps(1);
    // The move needs a frame of its own: the force comes from the length measured while dragging,
    // not from where the pointer is released.
    pointerMove(to);
    steps(1);
    pointerUp(to);
    steps(1);
  }
  int arrowsInScene() {
    int n = 0;
    for (GameObject* o : engine->activeScene().allObjectsInHierarchyOrder()) {
      n += o->GetComponent<Arrow>() ? 1 : 0;
    }
    return n;
  }
};

TEST_F(BowTest, BowPutsAnArrowOnItsSpawnPointAtStart) {
  BowManager& bow = level(3);
  ASSERT_TRUE(bow.arrow);
  EXPECT_EQ(bow.arrow->transform().parent(), bow.ArrowSpawnPoint.get());
  EXPECT_TRUE(bow.arrow->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_FALSE(bow.ArrowDirection->gameObject().activeSelf());
}

TEST_F(BowTest, PressAndReleaseWithoutMovingFiresWithNoForceAndUsesOneArrow) {
  BowManager& bow = level(3);
  Arrow* fired = bow.arrow->GetComponent<Arrow>();
  pointerDown({0.5f, 0.5f});
  steps(1);
  pointerUp({0.5f, 0.5f});
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 2);
  EXPECT_FLOAT_EQ(BowManager::Force, 0.0f);
  EXPECT_FLOAT_EQ(bow.distance, 0.0f);
  EXPECT_TRUE(fired->isFiring);
  EXPECT_EQ(fired->transform().parent(), nullptr) << "detached from the bow";
  EXPECT_FALSE(fired->GetComponent<Rigidbody2D>()->isKinematic());
  seconds(0.2f);
  EXPECT_NE(bow.arrow.get(), &fired->gameObject()) << "a new arrow 0.2 s after the shot";
}

struct DragCase {
  float drag;
  float force;
  const char* bucket;
};

class BowDragTest : public BowTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BowDragTest, ForceGrowsWithTheDragUpToTheCap) {
  const DragCase& c = GetParam();
  BowManager& bow = level(3);
  shoot({0.7f, 0.5f}, {0.7f - c.drag, 0.5f});
  EXPECT_NEAR(BowManager::Force, c.force, 1e-3f);
  EXPECT_NEAR(bow.arrowForce * 0.2f, 360.0f, 1e-4f);
  // Level 1 reports the shot; a horizontal shot (angle 0) falls into no angle bucket.
  std::string value;
  // The last matching event wins. If none was sent, value stays empty and the comparison fails,
  // since the expected text has at least the underscore.
  for (const AnalyticsEvent& e : Analytics::recent()) {
    if (e.name == "Level1Force&Angle") value = std::get<std::string>(e.values.at("Force&Angle"));
  }
  EXPECT_EQ(value, std::string(c.bucket) + "_");
}

INSTANTIATE_TEST_SUITE_P(Cases, BowDragTest,
                         ::testing::Values(DragCase{0.1f, 180.0f, "<200"},
                                           DragCase{0.2f, 360.0f, "<400"},
                                           DragCase{0.5f, 360.0f, "<400"}));

TEST_F(BowTest, PullingUpAndRightAimsDownLeftAndPinsTheNock) {
  BowManager& bow = level(3);
  pointerDown({0.2f, 0.2f});
  steps(1);
  pointerMove({0.5f, 0.5f});
  steps(1);
  EXPECT_NEAR(BowManager::Angle, -135.0f, 1e-3f);
  EXPECT_NEAR(bow.transform().eulerZ(), -135.0f, 1e-3f);
  // The nock rests at local x -1 and moves back 3 units per unit of drag. Here the drag is
  // sqrt(0.09 + 0.09) = 0.424, which gives -2.27; the 0.2 cap on the force does not apply to it.
  EXPECT_NEAR(bow.ArrowPoint->localPosition().x, -1.0f - 3.0f * std::sqrt(0.18f), 1e-4f);
  EXPECT_EQ(bow.trajectoryPoints.size(), 30u);
  // A drag of 1.13 would put the nock at -4.39, so the limit of -4 takes over.
  pointerMove({1.0f, 1.0f});
  steps(1);
  EXPECT_FLOAT_EQ(bow.ArrowPoint->localPosition().x, -4.0f) << "pulled back at most to -4";
  pointerUp({1.0f, 1.0f});
  steps(1);
  EXPECT_FALSE(bow.trajParent) << "the dots go with the release";
  EXPECT_EQ(bow.ArrowAngle, "") << "no bucket for a shot below the horizontal";
}

TEST_F(BowTest, RewardIsHeldUntilTheQuiverIsEmpty) {
  BowManager& bow = level(2);
  GAdScript::GiveReward = true;
  steps(2);
  EXPECT_TRUE(GAdScript::GiveReward);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 2);
  shoot({0.5f, 0.5f}, {0.5f, 0.5f});
  // Longer than the 0.2 s before a new arrow appears, so that last is the second arrow and not the
  // one just shot.
  seconds(0.3f);
  GameObject* last = bow.arrow.get();
  pointerDown({0.5f, 0.5f});
  steps(1);
  pointerUp({0.5f, 0.5f});
  steps(1);  // the last shot
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  steps(1);  // the reward is seen on the next frame
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 3);
  EXPECT_FALSE(GAdScript::GiveReward);
  EXPECT_NE(bow.arrow.get(), last) << "a fresh arrow for the refill";
}

TEST_F(BowTest, LastArrowLeavesNoneAndNoReplacement) {
  BowManager& bow = level(1);
  GameObject* only = bow.arrow.get();
  shoot({0.5f, 0.5f}, {0.4f, 0.5f});
  // Well past the 0.2 s after which a replacement would have come; the bow still refers to the
  // arrow it shot.
  seconds(0.5f);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  EXPECT_EQ(bow.arrow.get(), only);
  pointerDown({0.5f, 0.5f});
  steps(1);
  pointerUp({0.5f, 0.5f});
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0) << "no shot without arrows";
}

TEST_F(BowTest, PausedBowIgnoresThePointerAndFiresTheOpenDragAfterResuming) {
  BowManager& bow = level(3);
  pointerDown({0.6f, 0.5f});
  steps(1);
  pointerMove({0.45f, 0.5f});
  steps(1);
  // Only the state is changed, so it is the bow's own regard for it that keeps the pointer out.
  GIBBET::GameManager::instance->state = GIBBET::GameManager::GameState::Pause;
  pointerMove({0.1f, 0.5f});
  steps(3);
  EXPECT_TRUE(bow.isDragging);
  EXPECT_NEAR(bow.distance, 0.15f, 1e-5f) << "the pointer is not read while paused";
  GIBBET::GameManager::instance->state = GIBBET::GameManager::GameState::Playing;
  pointerUp({0.1f, 0.5f});
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 2);
  // 0.15 x 1800 = 270. Measuring again at the release point would give a drag of 0.5 and the
  // capped 360.
  EXPECT_NEAR(BowManager::Force, 0.15f * 1800.0f, 1e-2f) << "the drag's last length";
}

TEST_F(BowTest, WatchedVideoRefillsFiveArrowsAndPutsAFreshArrowOnTheBow) {
  BowManager& bow = level(1);
  shoot({0.5f, 0.5f}, {0.5f, 0.5f});
  steps(1);
  ASSERT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  GameObject* spent = bow.arrow.get();
  // An ad has to be loaded before the player opts to watch it; the reward then arrives only once
  // the countdown has finished, within two more frames.
  AdTestControl::completeLoads(AdNetwork::Primary, true);
  steps(1);
  ASSERT_TRUE(RewardBasedVideoAd::Instance().IsLoaded());
  GIBBET::GameManager::instance->UserOptToWatchAd();
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0) << "the button itself grants nothing";
  EXPECT_EQ(bow.arrow.get(), spent) << "the button itself puts no arrow on the bow";
  steps(2);
  ASSERT_TRUE(AdTestControl::finishCountdown());
  steps(2);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 5);
  EXPECT_NE(bow.arrow.get(), spent) << "the reward puts a fresh arrow on the bow";
}

}  // namespace
}  // namespace tw::test
