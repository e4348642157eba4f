/*
 * Tests tweens by stepping an Engine and looking at what they write. A factory such as
 * Tween::moveX registers a tween with the current engine and returns a handle; chained calls such
 * as delay, ease or onComplete then adjust it, normally before the next step. Each step advances
 * the clocks and goes through the tweens in the order they were made, writing values and running
 * completion callbacks after the end value. The expected numbers rest on exact frame counts, so a
 * change in when a tween starts or ends shows up as an off-by-one. Handles, targets and engines
 * may end in any order, and several tests pin down what then remains.
 */
#include "platform/tween/tween.h"

#include "platform/scene/colored.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {
namespace {

// Durations in these tests are mostly whole numbers of this step: 0.25 s is 15 frames and 0.5 s is
// 30.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a sprite renderer: any Colored component.
class Swatch : public Component, public Colored {
 public:
  Color color() const override { return colour; }
  void setColor(Color c) override { colour = c; }
  // Three different channels and a full alpha, so a fade that touched more than alpha, or a colour
  // tween that mixed up channels, would show.
  Color colour{0.2f, 0.4f, 0.6f, 1.0f};
};

class TweenTest : public ::testing::Test {
 protected:
  void frames(int n, float seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine.step(seconds);
  }
  // Steps until `t` ends; the number of frames it took (fails after `limit`).
  int runOut(const Tween& t, int limit = 2000) {
    // Steps first and asks afterwards, so the result includes the frame that ended the tween: a
    // fresh 0.25 s tween gives 15.
    for (int i = 1; i <= limit; ++i) {
      engine.step(kFrame);
      if (!t.isActive()) return i;
    }
    // FAIL can't be used here, since it returns without a value and this function returns an int.
    ADD_FAILURE() << "the tween did not end within " << limit << " frames";
    return limit;
  }
  TweenSystem& system() { return *engine.system<TweenSystem>(); }

  Engine engine;
};

// ---------------------------------------------------------------------------------------------
// End values

TEST_F(TweenTest, EveryKindSetsItsEndValueExactly) {
  // Starting values and targets with fractions that 1/60 s steps never hit on the way, so only
  // the completion write can produce them.
  struct Case {
    const char* name;
    std::function<Tween(GameObject&)> make;
    // Flattens whatever the kind changes into a list of floats, so one exact comparison serves
    // positions, angles, scales and colours.
    std::function<std::vector<float>(GameObject&)> read;
    std::vector<float> expected;
  };
  // The objects have no parent, so world and local positions agree. Single-axis cases also expect
  // the other axes untouched: moveX to 7.7 from (1, 2, 0.5) must give (7.7, 2, 0.5).
  auto pos = [](GameObject& o) {
    Vec3 p = o.transform().position();
    return std::vector<float>{p.x, p.y, p.z};
  };
  auto local = [](GameObject& o) {
    Vec3 p = o.transform().localPosition();
    return std::vector<float>{p.x, p.y, p.z};
  };
  auto scale = [](GameObject& o) {
    Vec3 s = o.transform().localScale();
    return std::vector<float>{s.x, s.y, s.z};
  };
  auto colour = [](GameObject& o) {
    Color c = o.GetComponent<Swatch>()->colour;
    return std::vector<float>{c.r, c.g, c.b, c.a};
  };
  const std::vector<Case> cases = {
      {"move",
       [](GameObject& o) {
         return Tween::move(o.transform(), {3.3f, -1.7f, 0.9f}, 0.37f);
       },
       pos,
       {3.3f, -1.7f, 0.9f}},
      {"moveLocal",
       [](GameObject& o) {
         return Tween::moveLocal(o.transform(), {-2.1f, 5.3f, 0.0f}, 0.41f);
       },
       local,
       {-2.1f, 5.3f, 0.0f}},
      {"moveX",
       [](GameObject& o) { return Tween::moveX(o.transform(), 7.7f, 0.3f); },
       pos,
       {7.7f, 2.0f, 0.5f}},
      {"moveY",
       [](GameObject& o) { return Tween::moveY(o.transform(), -4.9f, 0.3f); },
       pos,
       {1.0f, -4.9f, 0.5f}},
      {"moveLocalX",
       [](GameObject& o) { return Tween::moveLocalX(o.transform(), 0.3f, 0.3f); },
       local,
       {0.3f, 2.0f, 0.5f}},
      {"moveLocalY",
       [](GameObject& o) { return Tween::moveLocalY(o.transform(), 0.7f, 0.3f); },
       local,
       {1.0f, 0.7f, 0.5f}},
      {"rotate",
       [](GameObject& o) {
         // This curve overshoots on the way, yet the last write must still be the target itself.
         return Tween::rotate(o.transform(), 123.4f, 0.3f).ease(Ease::OutElastic);
       },
       [](GameObject& o) { return std::vector<float>{o.transform().eulerZ()}; },
       {123.4f}},
      {"rotateLocal",
       [](GameObject& o) { return Tween::rotateLocal(o.transform(), -33.3f, 0.3f); },
       [](GameObject& o) { return std::vector<float>{o.transform().localEulerZ()}; },
       {-33.3f}},
      {"scale",
       [](GameObject& o) {
         return Tween::scale(o.transform(), {0.3f, 1.7f, 1.1f}, 0.7f).ease(Ease::OutBounce);
       },
       scale,
       {0.3f, 1.7f, 1.1f}},
      {"fade",
       [](GameObject& o) { return Tween::fade(o, 0.13f, 0.3f); },
       colour,
       {0.2f, 0.4f, 0.6f, 0.13f}},
      {"color",
       [](GameObject& o) {
         return Tween::color(o, {0.9f, 0.1f, 0.3f, 0.7f}, 0.3f);
       },
       colour,
       {0.9f, 0.1f, 0.3f, 0.7f}},
      {"punchScale",
       [](GameObject& o) {
         // A punch has no target of its own: it has to settle back on the scale set in the loop,
         // (1.5, 1.5, 1). The position punch and the shake likewise return to (1, 2, 0.5).
         return Tween::punchScale(o.transform(), {0.3f, 0.3f, 0.0f}, 0.37f, 6, 0.5f);
       },
       scale,
       {1.5f, 1.5f, 1.0f}},
      {"punchPosition",
       [](GameObject& o) {
         return Tween::punchPosition(o.transform(), {0.0f, 2.0f, 0.0f}, 0.37f);
       },
       local,
       {1.0f, 2.0f, 0.5f}},
      {"shakePosition",
       [](GameObject& o) { return Tween::shakePosition(o.transform(), 0.37f, 0.8f, 20); },
       local,
       {1.0f, 2.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = GameObject::Create(c.name);
    o.transform().setLocalPosition({1.0f, 2.0f, 0.5f});
    o.transform().setLocalScale({1.5f, 1.5f, 1.0f});
    o.transform().setLocalEulerZ(10.0f);
    o.AddComponent<Swatch>();
    bool completed = false;
    Tween t = c.make(o).onComplete([&] { completed = true; });
    ASSERT_TRUE(t.isActive());
    // The shortest case lasts 0.3 s, which is 18 frames, so after 3 all of them are under way. For
    // punches and the shake, whose end equals their start, the next check proves that they moved
    // at all.
    frames(3);
    EXPECT_NE(c.read(o), c.expected) << "no movement seen on the way";
    runOut(t);
    EXPECT_TRUE(completed);
    EXPECT_EQ(c.read(o), c.expected);
    Destroy(&o);
    frames(1);
  }
}

TEST_F(TweenTest, ValueAndWaitTweensReachTheirEndsOnTime) {
  std::vector<float> seen;
  Tween v = Tween::value(2.0f, 5.0f, 0.5f, [&](float x) { seen.push_back(x); }).ease(Ease::Linear);
  bool waited = false;
  // Due on frame 15 exactly. A clock that fell short of 0.25 s through rounding would complete one
  // frame late.
  Tween w = Tween::wait(0.25f).onComplete([&] { waited = true; });

  frames(15);  // 0.25 s
  EXPECT_TRUE(waited);
  EXPECT_FALSE(w.isActive());
  // Half of 0.5 s has passed, so the value is 2 + (5 - 2) / 2 = 3.5; the other half takes 15 more
  // frames.
  EXPECT_NEAR(seen.back(), 3.5f, 1e-4f);
  EXPECT_EQ(runOut(v), 15);
  EXPECT_EQ(seen.back(), 5.0f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
}

// ---------------------------------------------------------------------------------------------
// Timeline: delay, from, relative, completion order

TEST_F(TweenTest, DelayHoldsTheStartAndCompletionComesOnTheDueFrame) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  tr.setLocalPosition({1.0f, 0.0f});
  // Made now (clock 0): waits 0.25 s, plays 0.5 s; due at 0.75 s = frame 45.
  Tween t = Tween::moveX(tr, 4.0f, 0.5f).delay(0.25f).ease(Ease::Linear);
  // Something else moves the target during the delay: the start is read when the delay ends.
  frames(10);
  EXPECT_EQ(tr.position().x, 1.0f);
  // Frame 10 of a delay that lasts 15, so the tween has not read its start yet.
  tr.setLocalPosition({2.0f, 0.0f});
  frames(5);  // 0.25 s
  EXPECT_EQ(tr.position().x, 2.0f);
  frames(15);  // halfway through the play
  // Halfway from 2 to 4. A start read when the tween was made would give 1 + 3 / 2 = 2.5 instead.
  EXPECT_NEAR(tr.position().x, 3.0f, 1e-4f);
  // Brings the count to 10 + 5 + 15 + 14 = 44 frames, one short of the due frame.
  frames(14);
  EXPECT_TRUE(t.isActive());
  frames(1);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(tr.position().x, 4.0f);
}

TEST_F(TweenTest, FromIsWrittenAtOnceAndRelativeAddsToTheStart) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  tr.setLocalScale({2.0f, 2.0f, 1.0f});
  // The target is read from the transform before from() overwrites it, so the tween grows back to
  // (2, 2, 1). A single number given to from() fills all three axes.
  Tween s = Tween::scale(tr, tr.localScale(), 0.5f).from(0.0f).delay(1.0f / 3);
  EXPECT_EQ(tr.localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
  // Half of the delay, which is 20 frames long.
  frames(10);
  EXPECT_EQ(tr.localScale(), (Vec3{0.0f, 0.0f, 0.0f}));  // held through the delay
  runOut(s);
  EXPECT_EQ(tr.localScale(), (Vec3{2.0f, 2.0f, 1.0f}));

  tr.setLocalPosition({1.0f, 1.0f});
  // The given vector is an offset here: (1, 1) + (0, 3) = (1, 4).
  Tween r = Tween::moveLocal(tr, {0.0f, 3.0f}, 0.2f).relative();
  runOut(r);
  EXPECT_EQ(tr.localPosition(), (Vec3{1.0f, 4.0f}));

  // A start value that does not fit the kind is refused and changes nothing.
  test::LogCapture log;
  // moveX animates one number, so a vector can't be its start value.
  Tween bad = Tween::moveX(tr, 5.0f, 0.2f).from(Vec3{9.0f, 9.0f});
  EXPECT_TRUE(log.contains("error", "Tween::from"));
  EXPECT_EQ(tr.localPosition(), (Vec3{1.0f, 4.0f}));
  // Ends the leftover tween without completing it, so x is not sent to 5.
  bad.kill();
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessRelative) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  tr.setLocalEulerZ(170.0f);
  // From 170 to -170 is 20 degrees by way of 180 and 340 the other way. Halfway along the short
  // path is 180; along the long one it would be 0.
  Tween t = Tween::rotateLocal(tr, -170.0f, 0.5f).ease(Ease::Linear);
  frames(15);
  EXPECT_NEAR(tr.localEulerZ(), 180.0f, 1e-3f);  // through 180, not back through 0
  runOut(t);
  // The end is stored as the caller wrote it, -170, not as the equal angle 190 that the motion
  // arrives at.
  EXPECT_EQ(tr.localEulerZ(), -170.0f);

  tr.setLocalEulerZ(0.0f);
  // Taken as a target, 360 is the same direction as 0 and the short way would be no turn at all.
  // As a relative amount it is a full turn, with 180 at the halfway point.
  Tween spin = Tween::rotateLocal(tr, 360.0f, 0.5f).relative().ease(Ease::Linear);
  frames(15);
  EXPECT_NEAR(tr.localEulerZ(), 180.0f, 1e-3f);
  runOut(spin);
  EXPECT_EQ(tr.localEulerZ(), 360.0f);
}

TEST_F(TweenTest, CallbacksRunAfterTheEndValueInCreationOrder) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  std::vector<std::string> order;
  // The handle is dropped at once; the tween lives on in the system. This one is made first
  // although its object was made second, so the order checked below is that of the tweens, not of
  // the objects.
  Tween::moveX(b.transform(), 2.0f, 0.25f).onComplete([&] {
    // Recording the position inside the callback proves that the end value was already written
    // when it ran.
    order.push_back("b@" + std::to_string(b.transform().position().x));
  });
  Tween::moveX(a.transform(), 1.0f, 0.25f).onComplete([&] {
    order.push_back("a@" + std::to_string(a.transform().position().x));
  });
  frames(15);
  EXPECT_EQ(order, (std::vector<std::string>{"b@2.000000", "a@1.000000"}));
  frames(5);
  EXPECT_EQ(order.size(), 2u) << "a callback ran twice";
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, YoyoReturnsToTheStartAndRestartJumpsBack) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  tr.setLocalPosition({1.0f, 0.0f});
  Tween yoyo = Tween::moveLocalX(tr, 3.0f, 0.25f).loops(2, LoopType::Yoyo).ease(Ease::Linear);
  // Two plays of 15 frames: out to 3, then back to 1.
  frames(15);  // end of the first play
  EXPECT_NEAR(tr.localPosition().x, 3.0f, 1e-4f);
  frames(7);  // back a little under half way
  EXPECT_NEAR(tr.localPosition().x, 3.0f - 2.0f * 7.0f / 15.0f, 1e-4f);
  // 15 + 7 frames are gone, which leaves 8 of 30. An even number of Yoyo plays ends where the
  // tween began.
  EXPECT_EQ(runOut(yoyo), 8);
  EXPECT_EQ(tr.localPosition().x, 1.0f);

  // Starts from 1, where the Yoyo tween left the object. Three plays are 45 frames, so 27 remain
  // after 18.
  Tween restart = Tween::moveLocalX(tr, 3.0f, 0.25f).loops(3, LoopType::Restart).ease(Ease::Linear);
  frames(15 + 3);  // three frames into the second play
  // Each play begins again at 1: three of fifteen frames into the second gives 1 + 2 * 3 / 15 =
  // 1.4.
  EXPECT_NEAR(tr.localPosition().x, 1.0f + 2.0f * 3.0f / 15.0f, 1e-4f);
  EXPECT_EQ(runOut(restart), 27);
  EXPECT_EQ(tr.localPosition().x, 3.0f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteToTheForwardEnd) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  bool completed = false;
  Tween t = Tween::moveLocalY(tr, 2.0f, 0.1f).loops(-1, LoopType::Yoyo).onComplete([&] {
    completed = true;
  });
  // Ten seconds, a hundred plays of 0.1 s, without a completion callback.
  frames(600);
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(completed);
  // Completes within the call: the callback has run and y is at the forward target before another
  // frame is stepped, although an endless tween has no last play.
  t.kill(true);
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(completed);
  EXPECT_EQ(tr.localPosition().y, 2.0f);
}

// ---------------------------------------------------------------------------------------------
// Clocks

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealtimeOnes) {
  GameObject& a = GameObject::Create("game");
  GameObject& b = GameObject::Create("real");
  Tween game = Tween::moveX(a.transform(), 1.0f, 0.5f);
  Tween real = Tween::moveX(b.transform(), 1.0f, 0.5f).realtime();
  frames(6);
  const float frozenAt = a.transform().position().x;
  EXPECT_GT(frozenAt, 0.0f);
  Time::timeScale = 0.0f;
  // 6 of its 30 frames passed before the freeze, so 24 are left. The realtime tween keeps counting
  // them at time scale 0.
  EXPECT_EQ(runOut(real), 24);
  EXPECT_EQ(b.transform().position().x, 1.0f);
  frames(120);
  EXPECT_TRUE(game.isActive());
  EXPECT_EQ(a.transform().position().x, frozenAt);
  Time::timeScale = 1.0f;
  // The 144 frozen frames cost the game-time tween nothing: it also has 24 of its 30 left.
  EXPECT_EQ(runOut(game), 24);
  EXPECT_EQ(a.transform().position().x, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Lifetimes

TEST_F(TweenTest, ATweenWhoseTargetIsFreedStopsWithoutCallingBack) {
  int called = 0;
  std::vector<float> seen;
  // A pointer, because the object is freed during the test and the value tween's setter captures
  // it by value.
  GameObject* target = &GameObject::Create("target");
  Swatch& swatch = target->AddComponent<Swatch>();
  Tween move = Tween::move(target->transform(), {5.0f, 5.0f}, 0.5f).onComplete([&] { ++called; });
  Tween fade = Tween::fade(swatch, 0.0f, 0.5f).onComplete([&] { ++called; });
  // A value tween linked to the object: its setter would use the freed object.
  Tween value =
      Tween::value(0.0f, 1.0f, 0.5f,
                   [&, target](float v) { seen.push_back(v + target->transform().position().x); })
          .link(*target)
          .onComplete([&] { ++called; });
  frames(5);
  const std::size_t seenBefore = seen.size();
  // The object lives to the end of the next frame, so the setter runs once more before it stops.
  // That is the + 1 in the count below.
  Destroy(target);  // freed at the end of this frame
  frames(1);
  // Even completing by hand does nothing for a freed target.
  move.kill(true);
  frames(60);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_FALSE(value.isActive());
  EXPECT_EQ(seen.size(), seenBefore + 1) << "the setter ran after its object was freed";
  EXPECT_EQ(system().activeCount(), 0u);
}

TEST_F(TweenTest, DestroyingAComponentEndsOnlyItsTweens) {
  GameObject& o = GameObject::Create();
  Swatch& swatch = o.AddComponent<Swatch>();
  Tween fade = Tween::fade(swatch, 0.0f, 0.5f);
  Tween move = Tween::moveX(o.transform(), 1.0f, 0.5f);
  frames(2);
  // The transform is a component of the same object but is not destroyed, so the move goes on
  // while the fade ends.
  Destroy(&swatch);
  frames(2);
  EXPECT_FALSE(fade.isActive());
  EXPECT_TRUE(move.isActive());
}

TEST_F(TweenTest, HandlesOutliveTheirEngine) {
  // A default handle refers to no tween. It is declared outside the block so that it is still
  // there when the inner engine, with its object and tween, is destroyed at the closing brace.
  Tween kept;
  {
    Engine inner;
    GameObject& o = GameObject::Create();
    kept = Tween::moveX(o.transform(), 1.0f, 1.0f);
    EXPECT_TRUE(kept.isActive());
  }
  EXPECT_FALSE(kept.isActive());
  kept.ease(Ease::OutBack).delay(1.0f).kill(true);  // harmless
}

TEST(TweenWithoutEngine, FactoriesLogAndReturnAnEmptyHandle) {
  // A plain TEST, since the fixture would bring an engine. An engine left alive by another test
  // would make the checks below meaningless, so this stops at once.
  ASSERT_EQ(Engine::currentOrNull(), nullptr);
  test::LogCapture log;
  bool called = false;
  // Without an engine the factory still returns a handle, so chained calls need no check; they
  // change nothing and the callback is never run.
  Tween t = Tween::wait(0.1f).onComplete([&] { called = true; });
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(log.contains("error", "no engine"));
  t.kill(true);
  EXPECT_FALSE(called);
}

// ---------------------------------------------------------------------------------------------
// Killing

TEST_F(TweenTest, KillByTargetFindsTheObjectItsComponentsAndLinkedTweens) {
  GameObject& a = GameObject::Create("a");
  GameObject& child = GameObject::Create("child");
  // The child moves with its parent, but a kill by object must not reach down to it.
  child.transform().SetParent(&a.transform());
  GameObject& other = GameObject::Create("other");
  Swatch& swatch = a.AddComponent<Swatch>();
  int completed = 0;
  auto count = [&] { ++completed; };

  Tween move = Tween::moveX(a.transform(), 3.0f, 1.0f).onComplete(count);
  Tween fade = Tween::fade(swatch, 0.0f, 1.0f).onComplete(count);
  Tween linked = Tween::wait(1.0f).link(a).onComplete(count);
  Tween childMove = Tween::moveX(child.transform(), 3.0f, 1.0f);
  Tween otherMove = Tween::moveX(other.transform(), 3.0f, 1.0f);
  frames(3);

  // By component: only what targets it.
  EXPECT_EQ(Tween::kill(swatch), 1);
  EXPECT_FALSE(fade.isActive());
  EXPECT_TRUE(move.isActive());
  // By object: its transform's and linked tweens, not its children's or others'.
  const float x = a.transform().position().x;
  // Two, for the move and the linked wait. The fade was on this object as well but has already
  // been killed, so it isn't counted again.
  EXPECT_EQ(Tween::kill(a), 2);
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(linked.isActive());
  EXPECT_TRUE(childMove.isActive());
  EXPECT_TRUE(otherMove.isActive());
  // A plain kill runs no completion callback.
  EXPECT_EQ(completed, 0);
  frames(3);
  EXPECT_EQ(a.transform().position().x, x) << "a killed tween kept writing";

  // Completing kill: end values and callbacks; pointers work as references.
  Tween::moveX(a.transform(), 3.0f, 1.0f).onComplete(count);
  // The second argument asks for completion, so the callback and the end value are both in place
  // when kill returns its count.
  EXPECT_EQ(Tween::kill(&a.transform(), true), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(a.transform().position().x, 3.0f);
  // A null target matches no tween, and the result is 0. The cast gives the null pointer a type.
  EXPECT_EQ(Tween::kill(static_cast<GameObject*>(nullptr)), 0);
  EXPECT_EQ(Tween::kill(a), 0);
}

// ---------------------------------------------------------------------------------------------
// Callbacks that change the set of tweens

TEST_F(TweenTest, ACompletionCallbackCanStartTheNextTween) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  // Declared ahead of the first tween because its callback assigns it through a reference; it has
  // to outlive that callback.
  Tween second;
  bool done = false;
  Tween first = Tween::moveX(tr, 1.0f, 0.25f).onComplete([&] {
    second = Tween::moveY(tr, 2.0f, 0.25f).onComplete([&] { done = true; });
  });
  EXPECT_EQ(runOut(first), 15);
  ASSERT_TRUE(second.isActive());
  EXPECT_EQ(tr.position().y, 0.0f) << "a tween made in the pass is first set in the next frame";
  // The second tween is timed from the frame that created it, so the chain loses no frame: 15 for
  // the first and 15 for the second.
  EXPECT_EQ(runOut(second), 15);
  EXPECT_TRUE(done);
  EXPECT_EQ(tr.position(), (Vec3{1.0f, 2.0f}));
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteTweensIncludingThemselves) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  std::vector<std::string> log;
  // The callbacks capture these handles by reference and read them only when they run, by which
  // time all three have been assigned.
  Tween self;
  Tween later;
  Tween completedByOther;

  // Completes first (made first, same duration): kills itself, completes one, kills another.
  self = Tween::wait(0.25f).onComplete([&] {
    log.push_back("self");
    self.kill(true);  // already complete: nothing more
    // This tween is due in the same frame. Completing it by hand must use up its completion:
    // "other" may appear once in the log, not a second time when the pass reaches it.
    completedByOther.kill(true);
    later.kill();
  });
  completedByOther = Tween::moveLocalY(tr, 4.0f, 0.25f).onComplete([&] { log.push_back("other"); });
  later = Tween::moveLocalX(tr, 9.0f, 0.25f).onComplete([&] { log.push_back("later"); });
  frames(14);
  // Taken one frame before all three are due. The tween killed by the first callback must not be
  // written in that frame any more, so x has to keep this value.
  const float xBefore = tr.localPosition().x;
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other"}));
  EXPECT_EQ(tr.localPosition().y, 4.0f);
  EXPECT_EQ(tr.localPosition().x, xBefore) << "a tween killed in the pass was still set";
  frames(30);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(system().activeCount(), 0u);

  // A value setter that kills its own tween mid-play.
  int calls = 0;
  // Declared before the assignment because the setter captures it. One call in total also shows
  // that the factory does not run the setter itself: the handle would still be empty then, the
  // kill would do nothing and a second call would follow.
  Tween v;
  v = Tween::value(0.0f, 1.0f, 1.0f, [&](float) {
    ++calls;
    v.kill();
  });
  frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(v.isActive());
}

TEST_F(TweenTest, AThrowingCallbackEndsOnlyItsTween) {
  test::LogCapture log;
  bool second = false;
  Tween a = Tween::wait(0.1f).onComplete([] { throw std::runtime_error("boom"); });
  // Throws from its setter in the first frame, while the tween before it throws only on
  // completion. The third is made last, so it completes only if neither exception breaks off the
  // pass.
  Tween b = Tween::value(0.0f, 1.0f, 0.1f, [](float) { throw std::runtime_error("bang"); });
  Tween c = Tween::wait(0.1f).onComplete([&] { second = true; });
  // One frame more than the 6 that 0.1 s needs.
  frames(7);
  EXPECT_TRUE(second);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(b.isActive());
  EXPECT_TRUE(log.contains("error", "boom"));
  EXPECT_TRUE(log.contains("error", "bang"));
}

// ---------------------------------------------------------------------------------------------
// Punches and shakes

TEST_F(TweenTest, APunchReachesItsStrengthAndSettlesBack) {
  GameObject& o = GameObject::Create();
  Transform& tr = o.transform();
  // One swing over 0.5 s: out to the whole punch at 0.25 s, back by 0.5 s.
  Tween p = Tween::punchScale(tr, {0.5f, 0.25f, 0.0f}, 0.5f, 1, 1.0f);
  frames(15);
  // The scale rests at 1 and the peak adds the whole punch: 1 + 0.5 for x and 1 + 0.25 for y.
  EXPECT_NEAR(tr.localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(tr.localScale().y, 1.25f, 1e-4f);
  runOut(p);
  EXPECT_EQ(tr.localScale(), Vec3::one());

  // Against the punch the swings are scaled by the elasticity: 0 never goes below rest.
  float lowest = 1.0f, highest = 1.0f;
  Tween q = Tween::punchScale(tr, {1.0f, 1.0f, 0.0f}, 1.0f / 3, 30, 0.0f);
  // The punch lasts 20 frames; the limit of 25 keeps the loop finite if it doesn't end.
  for (int i = 0; i < 25 && q.isActive(); ++i) {
    frames(1);
    lowest = std::min(lowest, tr.localScale().x);
    highest = std::max(highest, tr.localScale().x);
  }
  EXPECT_GE(lowest, 1.0f);
  // Without this, a punch that never moved would pass the check on the lowest value.
  EXPECT_GT(highest, 1.5f);
}

std::vector<Vec3> recordShake(int frames, float strength) {
  // An engine of its own for each call, so both recordings start from the same state. Within one
  // engine, successive shakes differ, as the last test shows.
  Engine e;
  GameObject& o = GameObject::Create();
  o.transform().setLocalPosition({2.0f, 3.0f});
  Tween::shakePosition(o.transform(), 0.5f, strength, 10, 90.0f, true);
  std::vector<Vec3> out;
  for (int i = 0; i < frames; ++i) {
    e.step(kFrame);
    out.push_back(o.transform().localPosition());
  }
  return out;
}

TEST(TweenShake, IsTheSameInIdenticalRunsAndStaysWithinItsStrength) {
  // The shake takes 30 frames, so the last ten positions are taken after it has ended and must be
  // back at rest.
  const std::vector<Vec3> first = recordShake(40, 0.5f);
  const std::vector<Vec3> second = recordShake(40, 0.5f);
  ASSERT_EQ(first, second);
  bool moved = false;
  for (const Vec3& p : first) {
    // The small allowance covers rounding only; no offset may be longer than the strength.
    EXPECT_LE(Vec3::distance(p, {2.0f, 3.0f}), 0.5f + 1e-5f);
    EXPECT_EQ(p.z, 0.0f);
    // The bounds above would also hold for an object that stood still, so at least one position
    // must differ from rest.
    moved = moved || p != Vec3{2.0f, 3.0f};
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(first.back(), (Vec3{2.0f, 3.0f}));
}

TEST_F(TweenTest, EachShakeHasItsOwnSeed) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  // Both shakes have equal settings, start positions and timing, so only the seed can set them
  // apart.
  Tween::shakePosition(a.transform(), 0.5f);
  Tween::shakePosition(b.transform(), 0.5f);
  // Stops well before the end at frame 30, where both objects would be back at rest and equal.
  frames(4);
  EXPECT_NE(a.transform().localPosition(), b.transform().localPosition());
}

}  // namespace
}  // namespace tw
