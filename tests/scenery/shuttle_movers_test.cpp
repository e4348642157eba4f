/*
 * Builds small scenes of an object, its markers and a mover on a separate object, steps the engine
 * by fixed frames and compares local positions and the mover's target with hand-worked values.
 * ShuttleTest runs its cases for both two-point shuttles through their shared base type, while
 * PlanksTest covers the three-point mover. Fields are assigned before the first frame, because
 * that frame runs Start, which captures the end positions, and already takes a step.
 */
#include "scenery/shuttle_movers.h"

#include "platform/scene/state_dump.h"
#include "scenery_fixture.h"
#include "support/log_capture.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace tw::test {
namespace {

// The two shuttles that behave alike, by the name a scene file gives them.
struct ShuttleKind {
  // Doubles as the component type in the scene file, the text expected in the error log and the
  // test name suffix, so it must match the registered type and stay a valid test name.
  const char* name;
  std::function<scenery::TwoPointShuttle&(GameObject&)> add;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes of the struct.
  friend void PrintTo(const ShuttleKind& k, std::ostream* os) { *os << k.name; }
};

// The lambdas spell out their return type because a deduced one would return a copy of the
// component instead of a reference to it.
const ShuttleKind kShuttles[] = {
    {"MoveLeftandRight",
     [](GameObject& o) -> scenery::TwoPointShuttle& { return o.AddComponent<MoveLeftandRight>(); }},
    {"MoveUpandDown",
     [](GameObject& o) -> scenery::TwoPointShuttle& { return o.AddComponent<MoveUpandDown>(); }},
};

class ShuttleTest : public SceneryTest, public ::testing::WithParamInterface<ShuttleKind> {
 protected:
  // A plank under a shifted parent, its marker B beside it, and the shuttle on a third object.
  scenery::TwoPointShuttle& shuttle(Vec3 start, Vec3 b, float speed) {
    // The offset makes local and world positions differ, so a mover that mixed them up would miss
    // the expected values.
    GameObject& level = object("Level", {10, 5, 0});
    plank = &object("Plank", start, &level.transform());
    marker = &object("B", b, &level.transform());
    scenery::TwoPointShuttle& s = GetParam().add(object("Mover", {}, &level.transform()));
    s.speed = speed;
    s.childTransf = &plank->transform();
    s.transfB = &marker->transform();
    return s;
  }
  // Both are null until shuttle() runs, and a further call points them at the new pair.
  GameObject* plank = nullptr;
  GameObject* marker = nullptr;
};

TEST_P(ShuttleTest, ShuttlesBetweenItsStartAndTheMarkerForEver) {
  // A leg of 5 units at 2 units per second; the turn comes within 0.1 of each end.
  scenery::TwoPointShuttle& s = shuttle({1, 2, 3}, {4, 6, -7}, 2.0f);
  const Vec2 a{1, 2};
  const Vec2 b{4, 6};
  int switches = 0;
  float farthest = 0.0f;
  Vec3 next{};
  // Six seconds hold two turns but not a third, which would come at about 7.25 s.
  for (int i = 0; i < 6 * 60; ++i) {
    frames(1);
    // The first frame sets the target from its zero value, which must not count as a turn.
    if (i == 0) {
      EXPECT_EQ(s.posA, (Vec3{1, 2, 3}));
      EXPECT_EQ(s.posB, (Vec3{4, 6, -7}));
    } else if (s.nextPosition != next) {
      ++switches;
    }
    next = s.nextPosition;
    const Vec3 p = plank->transform().localPosition();
    ASSERT_FLOAT_EQ(p.z, 3.0f) << "the third coordinate is carried along";
    // Always on the segment between A and B, never past either end.
    const float fromA = Vec2::distance(p.xy(), a);
    const float fromB = Vec2::distance(p.xy(), b);
    // The two distances add up to the leg length only on the segment itself: 0.1 past B would give
    // 5.1 + 0.1 = 5.2.
    ASSERT_NEAR(fromA + fromB, 5.0f, 1e-3f) << "frame " << i;
    farthest = std::max(farthest, fromA);
  }
  // Turned at B after about 2.45 s and at A after about 4.85 s: heading for B again.
  EXPECT_EQ(switches, 2);
  EXPECT_EQ(s.nextPosition, s.posB);
  EXPECT_GE(farthest, 4.9f);
  EXPECT_LE(farthest, 5.0f);
  // The positions are local: the world position includes the parent's offset.
  EXPECT_NEAR(plank->transform().position().x, 10.0f + plank->transform().localPosition().x, 1e-4f);
}

// With A equal to B the target is the same point whichever way the shuttle is heading, so both
// comparisons hold.
TEST_P(ShuttleTest, AMarkerOnTheStartMakesTheObjectStandStill) {
  scenery::TwoPointShuttle& s = shuttle({2, 1, 0}, {2, 1, 0}, 3.0f);
  frames(20);
  EXPECT_EQ(plank->transform().localPosition(), (Vec3{2, 1, 0}));
  EXPECT_EQ(s.nextPosition, s.posA);
  EXPECT_EQ(s.nextPosition, s.posB);
}

// One frame allows 1000 / 60, about 16.7 units, against a leg of 5, so the step must be cut at the
// target and the turn made in the same frame.
TEST_P(ShuttleTest, ASpeedThatWouldOvershootLandsExactlyOnTheTargetAndTurns) {
  scenery::TwoPointShuttle& s = shuttle({0, 0, 1}, {3, -4, 1}, 1000.0f);
  frames(1);
  EXPECT_EQ(plank->transform().localPosition(), (Vec3{3, -4, 1}));
  EXPECT_EQ(s.nextPosition, s.posA);
  frames(1);
  EXPECT_EQ(plank->transform().localPosition(), (Vec3{0, 0, 1}));
  EXPECT_EQ(s.nextPosition, s.posB);
}

TEST_P(ShuttleTest, TheMarkerIsReadOnceAtStart) {
  scenery::TwoPointShuttle& s = shuttle({0, 0, 0}, {1, 0, 0}, 60.0f);
  frames(1);  // Start, and a full step of 1 unit onto B
  marker->transform().setLocalPosition({-5, 0, 0});
  frames(1);
  EXPECT_EQ(plank->transform().localPosition(), (Vec3{0, 0, 0}));
  // The second frame heads back to A, so this is the first one in which a moved marker could show.
  frames(1);
  EXPECT_EQ(plank->transform().localPosition(), (Vec3{1, 0, 0})) << "B stays where it was";
  EXPECT_EQ(s.posB, (Vec3{1, 0, 0}));
}

TEST_P(ShuttleTest, WithoutItsObjectOrMarkerItSaysSoAndDoesNothing) {
  for (bool withObject : {false, true}) {
    SCOPED_TRACE(withObject ? "marker missing" : "object missing");
    LogCapture log;
    scenery::TwoPointShuttle& s = shuttle({1, 1, 0}, {5, 1, 0}, 2.0f);
    // The reference is cleared after shuttle() has set it but before the first frame, so Start
    // already finds it missing.
    if (withObject)
      s.transfB = nullptr;
    else
      s.childTransf = nullptr;
    frames(10);
    EXPECT_TRUE(log.contains("error", GetParam().name));
    // A working shuttle would have moved about 0.33 units in these ten frames.
    EXPECT_EQ(plank->transform().localPosition(), (Vec3{1, 1, 0}));
  }
}

TEST_P(ShuttleTest, ASceneFilePlacesItByNameWithItsMarkersAsPaths) {
  loadScene(std::string(R"({"objects": [
    {"name": "Level", "transform": {"position": [0, -3]}, "children": [
      {"name": "Plank", "transform": {"position": [-2, 0, 4]}},
      {"name": "B", "transform": {"position": [2, 0]}},
      {"name": "Mover", "components": [{"type": ")") +
            GetParam().name + R"(", "fields": {
        "speed": 1.5, "childTransf": "Level/Plank", "transfB": "Level/B"}}]}]}]})");
  // One second at speed 1.5 takes x from -2 to -0.5 on a leg of 4 units, so the target is still B.
  frames(60);
  const nlohmann::json dump = StateDump::build(*engine);
  const nlohmann::json* fields = nullptr;
  for (const auto& o : dump["objects"]) {
    if (o["path"] == "Level/Mover") {
      for (const auto& c : o["components"]) {
        if (c["type"] == GetParam().name) fields = &c["fields"];
      }
    }
  }
  // Stops here if the mover is not in the dump, since the lines below dereference the pointer.
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ((*fields)["childTransf"], "Level/Plank");
  EXPECT_EQ((*fields)["transfB"], "Level/B");
  EXPECT_FLOAT_EQ((*fields)["speed"].get<float>(), 1.5f);
  // Local coordinates: the level's offset of -3 in y does not appear.
  EXPECT_EQ((*fields)["posA"], nlohmann::json::parse("[-2.0, 0.0, 4.0]"));
  EXPECT_EQ((*fields)["nextPosition"], (*fields)["posB"]);
  EXPECT_NEAR(GameObject::Find("Level/Plank")->transform().localPosition().x, -0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shuttles, ShuttleTest, ::testing::ValuesIn(kShuttles),
                         [](const auto& info) { return std::string(info.param.name); });

// MovePlanks11: from its start to B, then between B and C; never back to the start.
class PlanksTest : public SceneryTest {};

TEST_F(PlanksTest, AfterTheFirstLegItShuttlesBetweenTheTwoMarkersOnly) {
  GameObject& plank = object("Plank", {-4, 0, 2});
  GameObject& b = object("B", {0, 0, 0});
  GameObject& c = object("C", {0, 3, 0});
  auto& m = object("Mover", {}).AddComponent<MovePlanks11>();
  m.speed = 3.0f;
  m.positionA = &plank.transform();
  m.positionB = &b.transform();
  m.positionC = &c.transform();
  float closestToStart = 1e9f;
  int visitsToC = 0;
  int visitsToB = 0;
  Vec3 next{};
  for (int i = 0; i < 10 * 60; ++i) {
    frames(1);
    // Counts changes of target, so a switch to C means that B has just been reached.
    if (i > 0 && m.nextPosition != next) (m.nextPosition == m.posC ? visitsToC : visitsToB)++;
    next = m.nextPosition;
    const Vec3 p = plank.transform().localPosition();
    ASSERT_FLOAT_EQ(p.z, 2.0f);
    // The first leg takes about 1.33 s, so after two seconds the plank should be between B and C,
    // about 4 units or more from its start.
    if (i > 2 * 60) closestToStart = std::min(closestToStart, Vec2::distance(p.xy(), {-4, 0}));
  }
  EXPECT_EQ(m.posA, (Vec3{-4, 0, 2}));
  // 4 units to B, then legs of 3 units at 3 per second: C, B, C, B, C, ...
  EXPECT_GE(visitsToC, 3);
  EXPECT_GE(visitsToB, 2);
  // The targets alternate, so the counts can differ by one at most.
  EXPECT_LE(std::abs(visitsToC - visitsToB), 1);
  EXPECT_GE(closestToStart, 3.9f) << "it never goes back toward its start";
}

// The first frame has no distance to cover and just passes the target on to C; the second covers
// the 1 unit to C and turns to B.
TEST_F(PlanksTest, WithBOnTheStartItGoesStraightOnToC) {
  GameObject& plank = object("Plank", {1, 1, 0});
  GameObject& b = object("B", {1, 1, 0});
  GameObject& c = object("C", {1, 2, 0});
  auto& m = object("Mover", {}).AddComponent<MovePlanks11>();
  m.speed = 1000.0f;
  m.positionA = &plank.transform();
  m.positionB = &b.transform();
  m.positionC = &c.transform();
  frames(1);
  EXPECT_EQ(m.nextPosition, m.posC);
  frames(1);
  EXPECT_EQ(plank.transform().localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(m.nextPosition, m.posB);
}

}  // namespace
}  // namespace tw::test
