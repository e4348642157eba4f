#include "physics_fixture.h"

#include "platform/physics/contact_probe.h"

#include <gmock/gmock.h>

#include <ostream>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class ContactTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics2D::setGravity({0, 0});
  }
};

TEST_F(ContactTest, HeadOnContactReportsTheOtherSideAndTheRelativeVelocity) {
  GameObject& a = box("A", {-2, 0}, {1, 1});
  GameObject& b = box("B", {2, 0}, {1, 1});
  a.GetComponent<Rigidbody2D>()->setVelocity({5, 0});
  b.GetComponent<Rigidbody2D>()->setVelocity({-5, 0});
  a.GetComponent<BoxCollider2D>()->setBounciness(1);  // the pair takes the larger one
  auto& logA = a.AddComponent<ContactLog>();
  auto& logB = b.AddComponent<ContactLog>();
  steps(40);
  ASSERT_EQ(logA.enters.size(), 1u);
  ASSERT_EQ(logB.enters.size(), 1u);
  const Collision2D& ca = logA.enters[0];
  EXPECT_EQ(ca.gameObject.get(), &b);
  EXPECT_EQ(ca.collider.get(), b.GetComponent<BoxCollider2D>());
  EXPECT_EQ(ca.otherCollider.get(), a.GetComponent<BoxCollider2D>());
  EXPECT_EQ(ca.rigidbody.get(), b.GetComponent<Rigidbody2D>());
  // The other's velocity minus one's own, as they met.
  EXPECT_NEAR(ca.relativeVelocity.x, -10.0f, 1e-3f);
  EXPECT_NEAR(ca.relativeVelocity.y, 0.0f, 1e-3f);
  EXPECT_NEAR(logB.enters[0].relativeVelocity.x, 10.0f, 1e-3f);
  ASSERT_GE(ca.contactCount, 1);
  EXPECT_NEAR(ca.contacts[0].normal.x, -1.0f, 1e-4f) << "pointing from B into A";
  EXPECT_NEAR(logB.enters[0].contacts[0].normal.x, 1.0f, 1e-4f);
  EXPECT_NEAR(ca.contacts[0].point.x, 0.0f, 0.05f);
  EXPECT_THAT(logA.calls, ElementsAre("enter B", "exit B")) << "they bounce apart";
}

struct CrossingCase {
  const char* name;
  // The bullet (radius 0.05) moves 2 units per step; the trigger spans x 4.975 .. 5.025, so the
  // bullet overlaps it only with its centre within about 4.92 .. 5.08.
  float startX;
  friend void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
};

class BulletCrossingTest : public ContactTest,
                           public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(BulletCrossingTest, ThinTriggerCrossedByABulletIsReportedOnce) {
  GameObject& gate = box("Gate", {5, 0}, {0.05f, 4}, std::nullopt);
  gate.GetComponent<BoxCollider2D>()->setIsTrigger(true);
  auto& gateProbe = gate.AddComponent<ContactProbe>();
  GameObject& bullet = object("Bullet", {GetParam().startX, 0});
  auto& rb = bullet.AddComponent<Rigidbody2D>();
  rb.setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  rb.setVelocity({100, 0});
  bullet.AddComponent<CircleCollider2D>().setRadius(0.05f);
  auto& log = bullet.AddComponent<ContactLog>();
  steps(8);
  EXPECT_THAT(log.calls, ElementsAre("trigger-enter Gate", "trigger-exit Gate"));
  EXPECT_EQ(gateProbe.triggerEnters, 1);
  EXPECT_EQ(gateProbe.triggerExits, 1);
  EXPECT_EQ(gateProbe.lastTrigger, "Bullet");
  EXPECT_NEAR(rb.velocity().x, 100.0f, 1e-3f) << "a trigger does not slow it";
}

INSTANTIATE_TEST_SUITE_P(Offsets, BulletCrossingTest,
                         ::testing::Values(CrossingCase{"MidStep", 0.0f},
                                           // a step ends at x 4.9, touching nothing yet
                                           CrossingCase{"StartsJustShort", 0.9f},
                                           // a step ends at x 5.1, just clear of it
                                           CrossingCase{"EndsJustPast", 1.1f},
                                           CrossingCase{"StepEndsInside", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
  const char* name;
  bool ignoreBeforeFalling;
  bool ignoreWhileResting;
  float expectedBelow;  // the crate's height is below this after the run
  float expectedAbove;
  friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
};

class LayerTest : public ContactTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, IgnoredLayerPairPassesThrough) {
  Physics2D::setGravity({0, -9.81f});
  GameObject& floor = ground();
  floor.setLayer(9);
  GameObject& crate = box("Crate", {0, 2}, {1, 1});
  crate.setLayer(8);
  if (GetParam().ignoreBeforeFalling) Physics2D::IgnoreLayerCollision(8, 9);
  steps(60);
  if (GetParam().ignoreWhileResting) Physics2D::IgnoreLayerCollision(9, 8);
  steps(60);
  const float y = crate.transform().position().y;
  EXPECT_LT(y, GetParam().expectedBelow);
  EXPECT_GT(y, GetParam().expectedAbove);
  EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(8, 9),
            GetParam().ignoreBeforeFalling || GetParam().ignoreWhileResting);
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerTest,
                         ::testing::Values(LayerCase{"Collide", false, false, 0.52f, 0.48f},
                                           LayerCase{"Ignored", true, false, -5.0f, -1000.0f},
                                           LayerCase{"IgnoredWhileTouching", false, true, -2.0f,
                                                     -1000.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, AnIgnoredPairOfCollidersPassesThroughWhileOthersStillTouch) {
  // Two crates fall on the floor; the first is told to ignore the floor, the second is not.
  Physics2D::setGravity({0, -9.81f});
  GameObject& floor = ground();
  GameObject& ghost = box("Ghost", {-2, 2}, {1, 1});
  GameObject& crate = box("Crate", {2, 2}, {1, 1});
  auto* floorBox = floor.GetComponent<BoxCollider2D>();
  auto* ghostBox = ghost.GetComponent<BoxCollider2D>();
  Physics2D::IgnoreCollision(*ghostBox, *floorBox);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(*floorBox, *ghostBox)) << "either order";
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(*floorBox, *crate.GetComponent<BoxCollider2D>()));
  steps(60);
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

  // The pair can be made to touch again, and a pair that rests on the floor can be let through.
  Physics2D::IgnoreCollision(*ghostBox, *floorBox, false);
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(*ghostBox, *floorBox));
  Physics2D::IgnoreCollision(*crate.GetComponent<BoxCollider2D>(), *floorBox);
  steps(60);
  EXPECT_LT(crate.transform().position().y, -1.0f) << "ignored while resting on it";
}

// Destroys its own object and the other one on the first contact.
struct MutualDestruction : Behaviour {
  int* contacts = nullptr;
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++*contacts;
    Destroy(&gameObject());
    Destroy(c.gameObject.get());
  }
};

TEST_F(ContactTest, CallbackThatDestroysBothObjectsIsSafe) {
  Physics2D::setGravity({0, -9.81f});
  ground();
  steps(1);
  const int before = world().GetBodyCount();
  Ref<GameObject> a = &box("A", {-1, 1}, {1, 1});
  Ref<GameObject> b = &box("B", {1, 1}, {1, 1});
  a->GetComponent<Rigidbody2D>()->setVelocity({4, 0});
  b->GetComponent<Rigidbody2D>()->setVelocity({-4, 0});
  int calls = 0;
  a->AddComponent<MutualDestruction>().contacts = &calls;
  b->AddComponent<MutualDestruction>().contacts = &calls;
  for (int i = 0; i < 40 && a; ++i) steps(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_GE(calls, 2) << "both sides heard of the contact before going";
  EXPECT_EQ(world().GetBodyCount(), before);
  steps(10);  // the exits of the freed pair are dropped without harm
}

// Deactivates the other object on contact, in the middle of the delivery.
struct Switcher : Behaviour {
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (c.gameObject) c.gameObject->SetActive(false);
  }
};

TEST_F(ContactTest, DeactivatingTheOtherSideInACallbackReportsItsExitAfterTheNextStep) {
  GameObject& a = box("A", {-1, 0}, {1, 1});
  GameObject& b = box("B", {1, 0}, {1, 1});
  a.GetComponent<Rigidbody2D>()->setVelocity({3, 0});
  a.AddComponent<Switcher>();
  auto& log = a.AddComponent<ContactLog>();
  steps(30);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_THAT(log.calls, ElementsAre("enter B", "exit B"));
}

TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  Physics2D::setGravity({0, -9.81f});
  ground();
  GameObject& cart = object("Cart", {0, 2});
  cart.AddComponent<Rigidbody2D>();
  auto& cartLog = cart.AddComponent<ContactLog>();
  GameObject& wheel = object("Wheel", {0, 0}, &cart.transform());
  wheel.transform().setLocalPosition({0, -0.5f, 0});
  wheel.AddComponent<CircleCollider2D>().setRadius(0.25f);
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  GameObject& hitter = box("Hitter", {3, 0.3f}, {0.4f, 0.4f});
  hitter.GetComponent<Rigidbody2D>()->setGravityScale(0);
  steps(60);
  EXPECT_EQ(wheel.GetComponent<CircleCollider2D>()->attachedRigidbody(),
            cart.GetComponent<Rigidbody2D>());
  ASSERT_THAT(wheelLog.calls, ElementsAre("enter Ground"));
  EXPECT_THAT(cartLog.calls, ElementsAre("enter Ground"));
  EXPECT_NEAR(cart.transform().position().y, 0.75f, 0.02f) << "rests on its wheel";
  // From the other side, the contact names the body's object.
  auto& hitterLog = hitter.AddComponent<ContactLog>();
  hitter.GetComponent<Rigidbody2D>()->setVelocity({-3, 0});
  steps(60);
  ASSERT_FALSE(hitterLog.enters.empty());
  EXPECT_EQ(hitterLog.enters[0].gameObject.get(), &cart);
  EXPECT_EQ(hitterLog.enters[0].collider.get(), wheel.GetComponent<CircleCollider2D>());
}

TEST_F(ContactTest, ResizingACircleThatTouchesKeepsTheContact) {
  Physics2D::setGravity({0, -9.81f});
  ground();
  GameObject& ball = object("Ball", {0, 1});
  ball.AddComponent<Rigidbody2D>();
  auto& circle = ball.AddComponent<CircleCollider2D>();
  auto& probe = ball.AddComponent<ContactProbe>();
  steps(100);
  ASSERT_EQ(probe.collisionEnters, 1);
  circle.setRadius(0.6f);
  steps(30);
  EXPECT_EQ(probe.collisionEnters, 1);
  EXPECT_EQ(probe.collisionExits, 0);
  EXPECT_NEAR(ball.transform().position().y, 0.6f, 0.02f) << "the larger ball rests higher";
  // A collider switched to a trigger ends the contact as a contact, and begins a trigger.
  circle.setIsTrigger(true);
  steps(2);
  EXPECT_EQ(probe.collisionExits, 1);
  EXPECT_EQ(probe.triggerEnters, 1);
}

}  // namespace
}  // namespace tw::test
