// Numbers that Box2D cannot take (not finite, or far beyond the world) never reach it: values
// set by code are refused or cut to the world's bounds, and a body that a step leaves without a
// finite pose is taken out of the physics instead of being stepped again.
#include "physics_fixture.h"

#include "platform/physics/hinge_joint_2d.h"
#include "platform/scene/world_limits.h"
#include "support/log_capture.h"

#include <box2d/b2_body.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace tw::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// False as soon as one coordinate is NaN or infinite.
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class WorldBoundsTest : public PhysicsTest {};

// Builds a rope whose middle link is absurdly far away and checks that the failure stays with the
// rope: its three bodies are removed with an error each, while a crate nearby goes on resting.
TEST_F(WorldBoundsTest, ARopeLinkFarAwayBlowsUpAndItsBodiesLeaveThePhysicsWithALoggedError) {
  // The hinges pull the far link across 65,536 units in one step: Box2D's solver gives NaN.
  LogCapture log;
  ground();
  auto link = [&](const char* name, Vec2 at, Rigidbody2D* above) -> GameObject& {
    GameObject& o = box(name, at, {0.1f, 0.5f});
    o.GetComponent<Rigidbody2D>()->setMass(0.2f);
    // As triggers the links push nothing, so the hinges alone act on them and the crate is left
    // undisturbed.
    o.GetComponent<BoxCollider2D>()->setIsTrigger(true);
    auto& hinge = o.AddComponent<HingeJoint2D>();
    hinge.setAnchor({0, 0.25f});
    if (above) hinge.setConnectedBody(Ref<Rigidbody2D>(above));
    return o;
  };
  // With no link above it, Top is pinned to the world at the top of its box, (0, 6).
  GameObject& top = link("Top", {0, 5.75f}, nullptr);
  GameObject& far = link("Far", {-65536, 5.25f}, top.GetComponent<Rigidbody2D>());
  GameObject& end = link("End", {0, 4.75f}, far.GetComponent<Rigidbody2D>());
  GameObject& crate = box("Crate", {6, 0.5f}, {1, 1});

  steps(200);  // the solver gives up within about a hundred steps
  for (GameObject* o : {&top, &far, &end, &crate}) {
    EXPECT_TRUE(finite(o->transform().position())) << o->name() << " got a pose that is not finite";
  }
  for (GameObject* o : {&top, &far, &end}) {
    // The object's name is part of the message, so each link must have been reported separately.
    EXPECT_TRUE(log.contains("error", "the body of '" + o->name() + "'")) << o->name();
    EXPECT_FALSE(o->GetComponent<BoxCollider2D>()->enabled()) << o->name();
    EXPECT_FALSE(o->GetComponent<Rigidbody2D>()->IsAwake()) << "no body left for " << o->name();
    // The velocity must stay readable and finite even though the body is gone.
    EXPECT_TRUE(std::isfinite(o->GetComponent<Rigidbody2D>()->velocity().x));
  }
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the rest of the world goes on";
  EXPECT_TRUE(crate.GetComponent<BoxCollider2D>()->enabled());
}

TEST_F(WorldBoundsTest, ABodyMadeNonFiniteBehindTheComponentsBackIsRemovedAfterTheStep) {
  LogCapture log;
  GameObject& o = box("Crate", {1, 2}, {1, 1});
  steps(1);
  // Writes to the Box2D bodies directly, past the checks in the component's setters. The type test
  // leaves out static bodies, such as the anchor for joints.
  for (b2Body* b = world().GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody) b->SetLinearVelocity({kNaN, 0});
  }
  // The first step spoils the pose and removes the body; the other two show that stepping goes on
  // without it.
  steps(3);
  EXPECT_TRUE(finite(o.transform().position()));
  EXPECT_TRUE(log.contains("error", "the body of 'Crate'"));
  EXPECT_FALSE(o.GetComponent<BoxCollider2D>()->enabled());
  // Looks where the transform was left: a removed body must not be found by queries.
  EXPECT_EQ(Physics2D::OverlapPoint(o.transform().position().xy()), nullptr);
}

// One bad value set by code: act does it to the crate, and logged is a piece of the error text
// expected from it. Being a plain function pointer, act cannot hold a lambda with captures.
struct FromCodeCase {
  const char* name;
  void (*act)(GameObject& crate);
  const char* logged;
};

class FromCodeTest : public PhysicsTest, public ::testing::WithParamInterface<FromCodeCase> {};

// Each of these ended the process in a Box2D assertion, or left the body with a pose that is
// not finite.
TEST_P(FromCodeTest, IsRefusedOrCutWithALoggedErrorAndTheBodyStaysFinite) {
  LogCapture log;
  ground();
  GameObject& crate = box("Crate", {0, 3}, {1, 1});
  // Gives the crate a body with a finite pose before the bad value arrives, so there is a good
  // state to fall back on.
  steps(1);
  GetParam().act(crate);
  steps(30);
  EXPECT_TRUE(log.contains("error", GetParam().logged)) << "logged: " << GetParam().logged;
  EXPECT_TRUE(finite(crate.transform().position()));
  auto* rb = crate.GetComponent<Rigidbody2D>();
  EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
  // Catches NaN as well as excess speed, since a comparison with NaN is false.
  EXPECT_LE(std::fabs(rb->velocity().x), limits::kMaxSpeed);
}

// Values that are NaN or infinite are refused, while finite but huge ones, such as a speed of 1e30
// or a position of -1e9, are cut to the limit. ScaleHuge is reported as a shape that is not
// finite: 1e30 fits in a float, but its square, the scale of the box's area, does not.
const FromCodeCase kFromCode[] = {
    {"VelocityNaN", [](GameObject& c) { c.GetComponent<Rigidbody2D>()->setVelocity({kNaN, 1}); },
     "the velocity"},
    {"VelocityHuge",
     [](GameObject& c) { c.GetComponent<Rigidbody2D>()->setVelocity({1e30f, 0}); },
     "cut to the limit"},
    {"SpinInfinite",
     [](GameObject& c) { c.GetComponent<Rigidbody2D>()->setAngularVelocity(kInf); },
     "the angular velocity"},
    {"ForceNaN",
     [](GameObject& c) {
       c.GetComponent<Rigidbody2D>()->AddForce({0, kNaN}, ForceMode2D::Impulse);
     },
     "the force"},
    {"TransformNaN", [](GameObject& c) { c.transform().setPosition({kNaN, 0, 0}); },
     "is not finite; the body stays"},
    {"TransformFarAway", [](GameObject& c) { c.transform().setPosition({-1e9f, 0, 0}); },
     "cut to the limit"},
    {"SizeInfinite", [](GameObject& c) { c.GetComponent<BoxCollider2D>()->setSize({kInf, 1}); },
     "its shape is not finite"},
    {"ScaleHuge", [](GameObject& c) { c.transform().setLocalScale({1e30f, 1e30f, 1}); },
     "its shape is not finite"},
    {"NewBodyAtNaN",
     [](GameObject& c) {
       // The bad pose is there before the body is, so this tests creation rather than a later
       // change. The crate is left alone, and the common checks show that it is unharmed.
       GameObject& piece = GameObject::Create("Piece");
       piece.transform().setPosition({kNaN, kNaN, 0});
       piece.AddComponent<Rigidbody2D>();
       piece.AddComponent<BoxCollider2D>();
       (void)c;
     },
     "'Piece': its transform's pose"},
};

INSTANTIATE_TEST_SUITE_P(Values, FromCodeTest, ::testing::ValuesIn(kFromCode),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldBoundsTest, QueriesFromAPointThatIsNotFiniteFindNothing) {
  ground();
  EXPECT_EQ(Physics2D::Raycast({kNaN, 1}, {0, -1}).collider, nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({kNaN, kNaN}), nullptr);
  // The ground does lie under this point, so the empty results above come from the bad coordinates
  // and not from an empty world.
  EXPECT_NE(Physics2D::Raycast({0, 1}, {0, -1}).collider, nullptr) << "a finite ray still hits";
}

}  // namespace
}  // namespace tw::test
