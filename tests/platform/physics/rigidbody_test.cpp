/*
 * Checks how a rigidbody and its transform stay in step, and how pushes, mass, gravity, sleep and
 * activation act on the body. Control passes both ways: a simulated dynamic body writes its pose
 * to the transform after a step, while a transform moved by code places the body. Most tests set
 * up a scene, run fixed steps of 0.02 s and compare the two sides. Gravity is turned off where a
 * speed has to be exact.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace tw::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

struct PushCase {
  const char* name;
  ForceMode2D mode;
  float degrees;  // the body's rotation when pushed
  float mass;
  float amount;  // along the body's own right axis
  float speed;   // expected afterwards, and for good
  friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
};

class PushTest : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ForceActsForOneStepAndImpulseAtOnceAlongTheBodysOwnAxis) {
  const PushCase& c = GetParam();
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Arrow", {0, 0}, {1.0f, 0.2f});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.setMass(c.mass);
  // Without this, drag could hide a spin that the push should not cause.
  rb.setAngularDrag(0);
  // The body takes its unturned pose in this step, so the turn below is a change it has not yet
  // seen.
  steps(1);
  // Turned by its transform since the last step: the push follows the turn.
  o.transform().setEulerZ(c.degrees);
  rb.AddRelativeForce({c.amount, 0}, c.mode);
  steps(1);
  // For ForceTurned the speed 6.8 at 30 degrees gives a velocity of about (5.89, 3.4).
  const Vec2 axis{std::cos(c.degrees * kDeg2Rad), std::sin(c.degrees * kDeg2Rad)};
  EXPECT_NEAR(rb.velocity().x, c.speed * axis.x, 1e-4f);
  EXPECT_NEAR(rb.velocity().y, c.speed * axis.y, 1e-4f);
  steps(10);
  // A force still acting after its step would keep raising the speed.
  EXPECT_NEAR(rb.velocity().magnitude(), c.speed, 1e-4f) << "the push lasts one step only";
  EXPECT_NEAR(rb.angularVelocity(), 0.0f, 1e-3f);
}

// The expected speeds are 7.2, 6.8 and 2.5; an impulse is divided by the mass alone, with no step
// time in it.
INSTANTIATE_TEST_SUITE_P(
    Pushes, PushTest,
    ::testing::Values(
        // speed = force x step / mass, whatever the collider's area
        PushCase{"ForceAlongX", ForceMode2D::Force, 0.0f, 1.0f, 360.0f, 360.0f * 0.02f / 1.0f},
        PushCase{"ForceTurned", ForceMode2D::Force, 30.0f, 2.5f, 850.0f, 850.0f * 0.02f / 2.5f},
        PushCase{"ImpulseTurned", ForceMode2D::Impulse, -120.0f, 4.0f, 10.0f, 10.0f / 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicChildFollowsItsTurningParent) {
  GameObject& bow = object("Bow", {1, 2});
  GameObject& arrow = object("Arrow", {0, 0}, &bow.transform());
  // Two units out from the pivot, so turning the parent also moves the arrow: after the first 10
  // degrees it is near (2.97, 2.35).
  arrow.transform().setLocalPosition({2, 0, 0});
  auto& rb = arrow.AddComponent<Rigidbody2D>();
  rb.setIsKinematic(true);
  arrow.AddComponent<BoxCollider2D>().setSize({1.0f, 0.1f});
  for (int i = 0; i < 12; ++i) {
    bow.transform().Rotate(10);
    steps(1);
    Vec2 expected = arrow.transform().position().xy();
    ASSERT_NEAR(rb.position().x, expected.x, 1e-4f) << "after frame " << i;
    ASSERT_NEAR(rb.position().y, expected.y, 1e-4f) << "after frame " << i;
    // Wrapped so that angles a full turn apart count as equal.
    ASSERT_NEAR(math::wrapAngle(rb.rotation() - arrow.transform().eulerZ()), 0.0f, 1e-3f);
  }
  // The physics finds it where the transform put it, and the transform keeps its local pose.
  EXPECT_EQ(Physics2D::OverlapPoint(arrow.transform().position().xy()),
            arrow.GetComponent<BoxCollider2D>());
  // Compared exactly: a pose written back through the turned parent could pick up rounding errors.
  EXPECT_EQ(arrow.transform().localPosition(), Vec3(2, 0, 0));
}

TEST_F(RigidbodyTest, DynamicBodyWritesItsPoseBackAndFollowsATransformMovedByCode) {
  ground();
  GameObject& o = box("Crate", {0, 3}, {1, 1});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  steps(150);
  // The ground's top is at y = 0, so a unit box rests with its centre at 0.5.
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f) << "fell and rests on the ground";
  EXPECT_TRUE(rb.IsSleeping());

  // Moving a sleeping body's transform places the body there and wakes it.
  o.transform().setPosition({5, 4, 0});
  steps(1);
  EXPECT_TRUE(rb.IsAwake());
  EXPECT_NEAR(rb.position().x, 5.0f, 1e-4f);
  // One step of falling from rest covers only a few thousandths of a unit; the bounds show that it
  // fell, and from the new place.
  EXPECT_LT(rb.position().y, 4.0f);
  EXPECT_GT(rb.position().y, 3.9f);
  steps(100);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RaisingTheGravityScaleOfAWeightlessRestingBodyMakesItFall) {
  ground();
  GameObject& o = box("Hanging", {0, 3}, {1, 1});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.setGravityScale(0);
  steps(60);
  ASSERT_TRUE(rb.IsSleeping()) << "a still, weightless body goes to sleep";
  // Box2D does not move sleeping bodies, so the new scale has no effect unless setting it also
  // wakes the body.
  rb.setGravityScale(1);
  steps(20);
  EXPECT_LT(o.transform().position().y, 2.5f);
}

TEST_F(RigidbodyTest, BodyOutOfTheSimulationFollowsItsTransformAndTouchesNothing) {
  ground();
  GameObject& o = box("Stuck", {0, 3}, {1, 1});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.setSimulated(false);
  steps(30);
  EXPECT_EQ(o.transform().position().y, 3.0f) << "no gravity while out of the simulation";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr) << "queries do not see it";
  // Moved while out of the simulation; on its return the body must start from here, not from where
  // it was left.
  o.transform().setPosition({2, 2, 0});
  rb.setSimulated(true);
  steps(1);
  EXPECT_NEAR(rb.position().x, 2.0f, 1e-4f);
  steps(100);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, MassIsTheBodysOwnWhateverItsColliders) {
  Physics2D::setGravity({0, 0});
  GameObject& small = box("Small", {0, 0}, {0.2f, 0.2f});
  GameObject& large = box("Large", {0, 5}, {4.0f, 4.0f});
  for (GameObject* o : {&small, &large}) {
    auto& rb = *o->GetComponent<Rigidbody2D>();
    rb.setMass(2);
    // No step follows, since an impulse changes the velocity at once: 100 / 2 = 50 for both boxes,
    // though their areas are 0.04 and 16.
    rb.AddForce({0, 100}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.velocity().y, 50.0f, 1e-3f) << o->name();
  }
}

TEST_F(RigidbodyTest, DeactivationRemovesTheBodyAndKeepsItsVelocity) {
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Mover", {0, 0}, {1, 1});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.setVelocity({3, 0});
  steps(5);
  // Only differences are compared, because the world also holds a body of its own as the anchor
  // for joints.
  const int bodies = world().GetBodyCount();
  o.SetActive(false);
  // The count changes within SetActive itself, without waiting for a step.
  EXPECT_EQ(world().GetBodyCount(), bodies - 1);
  const float x = o.transform().position().x;
  steps(5);
  EXPECT_EQ(o.transform().position().x, x) << "an inactive object does not move";
  o.SetActive(true);
  EXPECT_EQ(world().GetBodyCount(), bodies);
  EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
  steps(5);
  // Five steps of 0.02 s at speed 3 add 0.3 units.
  EXPECT_NEAR(o.transform().position().x, x + 5 * 3 * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, SleepingStackHitByABodyMovesAndWritesItsPoses) {
  ground();
  std::vector<GameObject*> stack;
  // The centres are at 0.5, 1.5, 2.5 and 3.5, so the boxes start in contact.
  for (int k = 0; k < 4; ++k) stack.push_back(&box("Box", {0, 0.5f + k}, {1, 1}));
  steps(150);
  for (GameObject* o : stack) ASSERT_TRUE(o->GetComponent<Rigidbody2D>()->IsSleeping());
  std::vector<Vec3> before;
  for (GameObject* o : stack) before.push_back(o->transform().position());
  // Level with the top box and weightless, the ram flies straight; the gap of 5 units at speed 20
  // takes about 13 of the 30 steps.
  GameObject& ram = box("Ram", {-6, 3.5f}, {1, 1});
  ram.GetComponent<Rigidbody2D>()->setGravityScale(0);
  ram.GetComponent<Rigidbody2D>()->setVelocity({20, 0});
  steps(30);
  EXPECT_NE(stack[3]->transform().position(), before[3]) << "the top box was hit";
  // Boxes woken by the hit must write their poses too, not just those that were awake before the
  // step.
  for (GameObject* o : stack) {
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(o->transform().position().x, rb->position().x, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, rb->position().y, 1e-5f);
  }
}

}  // namespace
}  // namespace tw::test
