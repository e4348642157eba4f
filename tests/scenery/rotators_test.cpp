/*
 * Checks three components that turn things: a windmill at a constant rate, a wheel whose direction
 * follows another object's x, and a swing kept going by pushes on its rigid body. Rates are
 * checked by stepping 1/60 s frames and comparing angles; the wheel's and the swing's decisions by
 * setting up a state and running one frame. Time scale, gravity and the current level are static
 * and outlive a component, so tests set them before the frames that depend on them, and the swing
 * fixture puts time scale and gravity back afterwards.
 */
#include "scenery/rotators.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "scenery_fixture.h"
#include "support/log_capture.h"

#include <cmath>
#include <ostream>

namespace tw::test {
namespace {

// --- WindMill ---------------------------------------------------------------------------------

struct WindMillCase {
  const char* name;
  bool directRight;
  float speed;
  int frames;           // of 1/60 s
  float expectedAngle;  // local angle afterwards, in (-180, 180]
  // Turning left works by negating speed at the start, so the field itself changes, from 40 to
  // -40.
  float expectedSpeed;  // the field after start
  friend void PrintTo(const WindMillCase& c, std::ostream* os) { *os << c.name; }
};

class WindMillTest : public SceneryTest, public ::testing::WithParamInterface<WindMillCase> {};

TEST_P(WindMillTest, TurnsBySpeedPerSecondInItsDirection) {
  const WindMillCase& c = GetParam();
  GameObject& mill = object("Mill", {1, 2, 0});
  // A start angle other than 0 shows that the turn is added to it: 10 + 40 * 0.5 gives 30, and to
  // the left 10 - 20 gives -10.
  mill.transform().setLocalEulerZ(10.0f);
  auto& w = mill.AddComponent<WindMill>();
  w.DirectRight = c.directRight;
  w.speed = c.speed;
  frames(c.frames);
  EXPECT_NEAR(mill.transform().localEulerZ(), c.expectedAngle, 2e-3f);
  // The sign must flip once. Flipped on every frame, the turns would cancel out and the mill would
  // stay near its start angle.
  EXPECT_FLOAT_EQ(w.speed, c.expectedSpeed);
  EXPECT_EQ(mill.transform().localPosition(), (Vec3{1, 2, 0})) << "it turns in place";
}

INSTANTIATE_TEST_SUITE_P(
    Mills, WindMillTest,
    ::testing::Values(
        // 30 frames are half a second
        WindMillCase{"RightIsCounterClockwise", true, 40.0f, 30, 30.0f, 40.0f},
        WindMillCase{"LeftNegatesTheSpeedOnce", false, 40.0f, 30, -10.0f, -40.0f},
        WindMillCase{"LeftWithANegativeSpeedTurnsCounterClockwise", false, -90.0f, 30, 55.0f,
                     90.0f},
        // 10 s at 40 degrees per second: 410 degrees from the start, kept within a turn
        WindMillCase{"ManyTurnsStayWithinOneTurn", true, 40.0f, 600, 50.0f, 40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneryTest, WindMillDefaultsAreFortyDegreesToTheRight) {
  // The scene gives no fields, so the values checked below are the component's own initial ones.
  loadScene(R"({"objects": [{"name": "Mill", "components": [{"type": "WindMill"}]}]})");
  frames(60);
  const WindMill* w = GameObject::Find("Mill")->GetComponent<WindMill>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->DirectRight);
  EXPECT_FLOAT_EQ(w->speed, 40.0f);
  EXPECT_NEAR(GameObject::Find("Mill")->transform().localEulerZ(), 40.0f, 1e-3f);
}

TEST_F(SceneryTest, WindMillFollowsTheGameClock) {
  GameObject& mill = object("Mill", {});
  mill.AddComponent<WindMill>();
  Time::timeScale = 0.0f;
  frames(30);
  EXPECT_FLOAT_EQ(mill.transform().localEulerZ(), 0.0f) << "paused: no turn";
  Time::timeScale = 0.5f;
  // 60 frames at half scale are 0.5 s of game time, hence 40 * 0.5 = 20 degrees.
  frames(60);
  EXPECT_NEAR(mill.transform().localEulerZ(), 20.0f, 1e-3f);
  // timeScale is static, so it is put back by hand. The checks above are EXPECTs, which let the
  // test go on to this line after a failure.
  Time::timeScale = 1.0f;
}

// --- RotateWheel ------------------------------------------------------------------------------

struct WheelCase {
  const char* name;
  int level;
  const char* wheel;
  // World x above which reverse is set. Between this and clearBelow the last direction is kept, so
  // setAbove has to be the larger of the two.
  float setAbove;
  float clearBelow;
  // The direction expected before a bound has been crossed; it depends on the level and on the
  // object's name.
  bool startsReversed;
  friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }
};

class RotateWheelTest : public SceneryTest, public ::testing::WithParamInterface<WheelCase> {
 protected:
  RotateWheel& wheel(const char* wheelName, Transform* steered) {
    auto& w = object(wheelName, {}).AddComponent<RotateWheel>();
    w.ObjectPosition = steered;
    return w;
  }
};

TEST_P(RotateWheelTest, TheSteeredObjectFlipsTheDirectionAtTheLevelsBounds) {
  const WheelCase& c = GetParam();
  // Set before the wheel exists, because both its start state and its bounds depend on the level.
  GlobalValue::Gibbets_CurrentLevel = c.level;
  // The steered object sits under a shifted parent: the bounds are in world x.
  GameObject& rail = object("Rail", {1.0f, 0, 0});
  GameObject& cart = object("Cart", {}, &rail.transform());
  RotateWheel& w = wheel(c.wheel, &cart.transform());
  const float mid = (c.setAbove + c.clearBelow) / 2.0f;
  struct Stop {
    float worldX;
    bool reverse;
  };
  frames(1);
  // The order matters, since between the bounds the result depends on what came before: mid is
  // visited at first, after the upper bound and after the lower one. Landing exactly on a bound
  // keeps the direction too. For level 11 the stops are -0.8, 1.21, -0.8, 1.2, -2.79, -2.81, -0.8,
  // -2.8 and 1.7.
  const Stop stops[] = {{mid, c.startsReversed},
                        {c.setAbove + 0.01f, true},
                        {mid, true},
                        {c.setAbove, true},
                        {c.clearBelow + 0.01f, true},
                        {c.clearBelow - 0.01f, false},
                        {mid, false},
                        {c.clearBelow, false},
                        {c.setAbove + 0.5f, true}};
  for (const Stop& s : stops) {
    // The rail stands at x = 1, so the local x is one less than the world x wanted.
    cart.transform().setLocalPosition({s.worldX - 1.0f, 0, 0});
    frames(1);
    EXPECT_EQ(w.reverse, s.reverse) << "x = " << s.worldX;
  }
}

// L37wheel1 and L37wheel2 have bounds of their own at level 37 alone: L37wheel3 gets that level's
// general bounds, and L37wheel1 at level 28 gets those of level 28.
INSTANTIATE_TEST_SUITE_P(
    Levels, RotateWheelTest,
    ::testing::Values(WheelCase{"Level11", 11, "Wheel", 1.2f, -2.8f, false},
                      WheelCase{"Level28", 28, "Wheel", 4.1f, 0.0f, false},
                      WheelCase{"Level37FirstWheel", 37, "L37wheel1", -2.67f, -6.8f, true},
                      WheelCase{"Level37SecondWheel", 37, "L37wheel2", -2.67f, -6.8f, true},
                      WheelCase{"Level37OtherWheel", 37, "Wheel", 6.6f, 2.24f, false},
                      WheelCase{"Level37WheelNamedLikeOthers", 37, "L37wheel3", 6.6f, 2.24f, false},
                      WheelCase{"OtherLevel", 5, "Wheel", 3.4f, -0.8f, false},
                      WheelCase{"Level28WheelNamedAsLevel37s", 28, "L37wheel1", 4.1f, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneryTest, RotateWheelAtLevel28ReversesAtFiveAndClearsOnlyBelowZero) {
  GlobalValue::Gibbets_CurrentLevel = 28;
  GameObject& cart = object("Cart", {5, 0, 0});
  auto& w = object("Wheel", {}).AddComponent<RotateWheel>();
  w.ObjectPosition = &cart.transform();
  frames(1);
  EXPECT_TRUE(w.reverse);
  // These are all under the 4.1 that sets reverse, yet none is below 0, so the direction set at 5
  // has to survive them.
  for (float x : {4.0f, 2.0f, 0.5f, 0.0f}) {
    cart.transform().setLocalPosition({x, 0, 0});
    frames(1);
    EXPECT_TRUE(w.reverse) << "x = " << x;
  }
  cart.transform().setLocalPosition({-0.05f, 0, 0});
  frames(1);
  EXPECT_FALSE(w.reverse);
}

TEST_F(SceneryTest, RotateWheelTurnsHalfATurnPerSecondByItsDirection) {
  struct Row {
    int level;
    const char* name;
    bool reverse;
    float degreesPerSecond;
  };
  // No steered object: only the start state and the field decide the direction.
  const Row rows[] = {{5, "Wheel", false, -180.0f},     {5, "Wheel", true, 180.0f},
                      {37, "L37wheel1", false, 180.0f}, {37, "L37wheel2", false, 180.0f},
                      {37, "Wheel", false, -180.0f},    {11, "L37wheel1", false, -180.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " at level " + std::to_string(r.level));
    GlobalValue::Gibbets_CurrentLevel = r.level;
    GameObject& o = object(r.name, {});
    auto& w = o.AddComponent<RotateWheel>();
    // Written before the first frame, so start can still override it: L37wheel1 at level 37 is
    // given false and yet turns at +180, while the same name at level 11 turns at -180.
    w.reverse = r.reverse;
    frames(10);
    // 10 frames are a sixth of a second, so the angle is 30 degrees one way or the other.
    EXPECT_NEAR(o.transform().localEulerZ(), r.degreesPerSecond * 10.0f / 60.0f, 1e-3f);
    Destroy(&o);
    frames(1);
  }
}

TEST_F(SceneryTest, RotateWheelFollowsTheLevelAsItChanges) {
  GlobalValue::Gibbets_CurrentLevel = 5;
  GameObject& cart = object("Cart", {3.8f, 0, 0});
  auto& w = object("Wheel", {}).AddComponent<RotateWheel>();
  w.ObjectPosition = &cart.transform();
  frames(1);
  EXPECT_TRUE(w.reverse) << "3.8 is above 3.4";
  // -0.5 lies between level 5's bounds of -0.8 and 3.4, where reverse would stay set. Clearing it
  // shows that the bounds are chosen again after start.
  cart.transform().setLocalPosition({-0.5f, 0, 0});
  GlobalValue::Gibbets_CurrentLevel = 28;
  frames(1);
  EXPECT_FALSE(w.reverse) << "-0.5 is below level 28's 0";
}

// --- swingscript ------------------------------------------------------------------------------

class SwingTest : public SceneryTest {
 protected:
  void SetUp() override {
    SceneryTest::SetUp();
    // With no gravity, and the zero drag set in swing(), nothing but the component's pushes should
    // change the angular velocity.
    Physics2D::setGravity({0, 0});
  }
  void TearDown() override {
    Time::timeScale = 1.0f;
    Physics2D::setGravity({0, -9.81f});
    SceneryTest::TearDown();
  }
  // Leaves body2d unset, so the component has to find the body on its own object. The seat is
  // handed back through the reference because the return value is the component.
  swingscript& swing(GameObject*& seat) {
    seat = &object("Seat", {});
    auto& rb = seat->AddComponent<Rigidbody2D>();
    rb.setMass(1.0f);
    rb.setAngularDrag(0.0f);
    auto& s = seat->AddComponent<swingscript>();
    s.leftPushRange = -0.2f;
    s.rightPushRange = 0.2f;
    s.velocityThreshold = 50.0f;
    return s;
  }
};

TEST_F(SwingTest, StartFindsTheBodyAndSetsItGoing) {
  GameObject* seat = nullptr;
  swingscript& s = swing(seat);
  Time::timeScale = 0.0f;  // no physics step: only the component acts
  frames(1);
  ASSERT_EQ(s.body2d.get(), seat->GetComponent<Rigidbody2D>());
  // The seat is at angle 0, where no push applies, so the 50 comes from start, which takes it from
  // velocityThreshold.
  EXPECT_FLOAT_EQ(s.body2d->angularVelocity(), 50.0f);
}

TEST_F(SwingTest, PushesOnlyASlowSwingNearTheMiddleOfItsArc) {
  // A push needs the seat within range on one side, moving away from the middle and slower than
  // the threshold; it then raises the speed to the threshold. At 10 degrees z is about 0.087,
  // inside 0.2, so 20 becomes 50; at 30 degrees z is about 0.259 and 20 stays. The left side
  // mirrors this with negative signs.
  struct Row {
    const char* name;
    float degrees;  // the seat's angle; z = sin(degrees / 2)
    float before;   // angular velocity, degrees per second
    float after;
  };
  // z = 0.2 at about 23.07 degrees.
  const Row rows[] = {
      {"rightOfMiddleSlowForward", 10.0f, 20.0f, 50.0f},
      {"rightOfMiddleFastForward", 10.0f, 70.0f, 70.0f},
      {"rightOfMiddleBackward", 10.0f, -20.0f, -20.0f},
      {"rightBeyondRange", 30.0f, 20.0f, 20.0f},
      {"leftOfMiddleSlowBackward", -10.0f, -20.0f, -50.0f},
      {"leftOfMiddleFastBackward", -10.0f, -70.0f, -70.0f},
      {"leftOfMiddleForward", -10.0f, 20.0f, 20.0f},
      {"leftBeyondRange", -30.0f, -20.0f, -20.0f},
      {"exactlyInTheMiddle", 0.0f, 20.0f, 20.0f},
      {"stopped", 10.0f, 0.0f, 0.0f},
  };
  GameObject* seat = nullptr;
  swingscript& s = swing(seat);
  Time::timeScale = 0.0f;
  // Lets start find the body and give it its first 50 before the rows write their own velocities
  // over it. With time stopped, the angle a row sets stays put as well.
  frames(1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    seat->transform().setEulerZ(r.degrees);
    s.body2d->setAngularVelocity(r.before);
    frames(1);
    EXPECT_FLOAT_EQ(s.body2d->angularVelocity(), r.after);
  }
}

TEST_F(SwingTest, AHingedSwingKeepsSwingingUnderGravity) {
  // A real swing: a seat on a hinge below a fixed point, with heavy angular damping that would
  // stop it within seconds if nothing pushed it.
  Physics2D::setGravity({0, -9.81f});
  GameObject* seat = nullptr;
  swingscript& s = swing(seat);
  seat->GetComponent<Rigidbody2D>()->setAngularDrag(2.0f);
  seat->AddComponent<BoxCollider2D>().setSize({0.4f, 2.0f});
  // The box is 2 units tall, so an anchor at y = 1 hangs it by its top edge.
  seat->AddComponent<HingeJoint2D>().setAnchor({0, 1.0f});
  // Gives the speed from start 8 s to fade, so that what is measured next comes from the pushes.
  for (int i = 0; i < 8 * 60; ++i) frames(1);
  float largest = 0.0f;
  for (int i = 0; i < 2 * 60; ++i) {
    frames(1);
    // A swing stands still for a moment at each end of its arc, so a single sample says little;
    // the peak over 2 s is taken. The limit sits just under 50 to leave room for damping.
    largest = std::max(largest, std::fabs(s.body2d->angularVelocity()));
  }
  EXPECT_GE(largest, 49.9f) << "still swinging after 8 s";
}

}  // namespace
}  // namespace tw::test
