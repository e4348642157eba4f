/*
 * Checks the movers that carry scenery along a straight line: loops that jump back to a start once
 * near a marker, and bottles that set off one after another and stay on a target. The tests build
 * small object trees in code, set the component's fields before its first frame, step the game by
 * whole frames and read local positions back. The expected frame numbers follow from distance,
 * speed and 1/60 s a frame, so changing a speed, a start or a marker means working out the counts
 * again.
 */
#include "scenery/loop_movers.h"

#include "scenery_fixture.h"
#include "support/log_capture.h"

#include <functional>
#include <ostream>

namespace tw::test {
namespace {

// --- cBigMove, cSmall1Move, moveClouds --------------------------------------------------------

struct LoopKind {
  const char* name;
  std::function<scenery::OneWayLoop&(GameObject&)> add;
  // googletest picks this up when it prints a parameter, so a failure shows the name and not the
  // raw bytes of a struct that holds a std::function.
  friend void PrintTo(const LoopKind& k, std::ostream* os) { *os << k.name; }
};

// The three types are reached through their shared OneWayLoop base, so one fixture can set their
// fields and the same tests run on each of them.
const LoopKind kLoops[] = {
    {"cBigMove", [](GameObject& o) -> scenery::OneWayLoop& { return o.AddComponent<cBigMove>(); }},
    {"cSmall1Move",
     [](GameObject& o) -> scenery::OneWayLoop& { return o.AddComponent<cSmall1Move>(); }},
    {"moveClouds",
     [](GameObject& o) -> scenery::OneWayLoop& { return o.AddComponent<moveClouds>(); }},
};

class OneWayLoopTest : public SceneryTest, public ::testing::WithParamInterface<LoopKind> {
 protected:
  // Cloud, marker and mover hang under a parent shifted by (-3, 2), so mixing world and local
  // coordinates would miss the positions expected below. The fields are filled in after
  // AddComponent but before a frame runs, early enough for the mover's start to see them. A second
  // call builds new objects and points moved at the new cloud.
  scenery::OneWayLoop& loop(Vec3 start, Vec3 b, float speed) {
    GameObject& sky = object("Sky", {-3, 2, 0});
    moved = &object("Cloud", start, &sky.transform());
    GameObject& marker = object("B", b, &sky.transform());
    scenery::OneWayLoop& l = GetParam().add(object("Mover", {}, &sky.transform()));
    l.speed = speed;
    l.childTransf = &moved->transform();
    l.transfB = &marker.transform();
    return l;
  }
  GameObject* moved = nullptr;
};

TEST_P(OneWayLoopTest, SlidesToTheMarkerThenStartsAgainFromItsStart) {
  // 2 units at 2.4 units per second, 0.04 a frame: back on the start every 48 frames, once
  // 1.92 is reached.
  scenery::OneWayLoop& l = loop({0, 0, 4}, {2, 0, 0}, 2.4f);
  int jumps = 0;
  float previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    const Vec3 p = moved->transform().localPosition();
    ASSERT_FLOAT_EQ(p.y, 0.0f);
    // The marker's z is 0, so the cloud must keep its own 4, and this gap must not count towards
    // the 0.1 distance, or the loop would never turn.
    ASSERT_FLOAT_EQ(p.z, 4.0f);
    ASSERT_LE(p.x, 2.0f);
    // A drop in x marks a jump. The frame that reaches 1.92 also puts the cloud back, so the
    // highest x seen from outside is 1.88, after 47 frames. 200 frames hold four rounds of 48 with
    // 8 left over.
    if (p.x < previous) {
      ++jumps;
      EXPECT_EQ(p.x, 0.0f) << "back exactly on the start";
      EXPECT_GE(previous, 1.85f) << "only once within 0.1 of the marker";
    }
    previous = p.x;
  }
  EXPECT_EQ(jumps, 4);
  EXPECT_EQ(l.nextPosition, l.posB);
  EXPECT_EQ(l.posA, (Vec3{0, 0, 4}));
}

TEST_P(OneWayLoopTest, AMarkerWithinOneStepKeepsTheObjectOnItsStart) {
  struct Row {
    const char* name;
    Vec3 b;
    float speed;
  };
  // The first marker is at distance 0. The second is about 4.24 away, but 1000 units per second is
  // about 16.7 a frame, so a single step would already reach it.
  const Row rows[] = {{"markerOnTheStart", {1, 1, 0}, 2.0f},
                      {"speedThatWouldOvershoot", {4, -2, 0}, 1000.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    loop({1, 1, 0}, r.b, r.speed);
    for (int i = 0; i < 5; ++i) {
      frames(1);
      EXPECT_EQ(moved->transform().localPosition(), (Vec3{1, 1, 0})) << "frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, OneWayLoopTest, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// --- cSmallMove -------------------------------------------------------------------------------

TEST_F(SceneryTest, cSmallMoveLoopsFromTheStartOfTheLoopMarker) {
  GameObject& bird = object("Bird", {-2, 0, 1});
  GameObject& b = object("B", {2, 1, 0});
  GameObject& loopStart = object("LoopStart", {0, 1, 0});
  auto& m = object("Mover", {}).AddComponent<cSmallMove>();
  m.speed = 4.5f;
  m.childTransf = &bird.transform();
  m.transfB = &b.transform();
  m.nextLoopObj = &loopStart.transform();
  // Runs the mover's start, which copies the loop marker's position, and counts as frame 1 in the
  // jump frames listed at the end.
  frames(1);
  EXPECT_EQ(m.nextLoopStart, (Vec3{0, 1, 0}));
  loopStart.transform().setLocalPosition({-9, -9, 0});  // read once: no effect
  int jumps = 0;
  Vec3 previous = bird.transform().localPosition();
  for (int i = 0; i < 3 * 60; ++i) {
    frames(1);
    const Vec3 p = bird.transform().localPosition();
    ASSERT_FLOAT_EQ(p.z, 1.0f);
    if (p.x < previous.x) {
      ++jumps;
      // x and y come from the loop marker, while z stays the bird's 1 although the marker's is 0.
      EXPECT_EQ(p.xy(), (Vec2{0, 1})) << "each loop starts at the loop marker";
    }
    previous = p;
  }
  // The first leg is about 4.1 units, the later ones 2 (turning within 0.1 of B): at 0.075 a
  // frame, jumps at frames 54, 80, 106, 132 and 158.
  EXPECT_EQ(jumps, 5);
}

// --- moveClouds1 ------------------------------------------------------------------------------

TEST_F(SceneryTest, moveClouds1SendsBothCloudsBackToTheirOwnStarts) {
  GameObject& big = object("Big", {0, 0, 0});
  GameObject& small = object("Small", {0, 1.5f, -1});
  GameObject& b = object("B", {2, 0, 0});
  auto& m = object("Mover", {}).AddComponent<moveClouds1>();
  m.speed = 2.0f;
  m.childTransf = &big.transform();
  m.cloudSmall = &small.transform();
  m.transfB = &b.transform();
  // -1 means no jump yet, and the checks for a negative value below keep just the first return of
  // each cloud. 90 frames end before the big cloud's second return, at about frame 114.
  int bigJumpFrame = -1;
  int smallJumpFrame = -1;
  float smallPrevious = 0.0f;
  float bigPrevious = 0.0f;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    const Vec3 bp = big.transform().localPosition();
    const Vec3 sp = small.transform().localPosition();
    if (bp.x < bigPrevious && bigJumpFrame < 0) {
      bigJumpFrame = i;
      EXPECT_EQ(bp, (Vec3{0, 0, 0}));
    }
    if (sp.x < smallPrevious && smallJumpFrame < 0) {
      smallJumpFrame = i;
      EXPECT_EQ(sp, (Vec3{0, 1.5f, -1}));
    }
    bigPrevious = bp.x;
    smallPrevious = sp.x;
  }
  EXPECT_EQ(m.posCloudSmall, (Vec3{0, 1.5f, -1}));
  // 1.9 units for the big one, 2.4 for the small one (it comes down to B too), at 2 per second.
  ASSERT_GT(bigJumpFrame, 0);
  ASSERT_GT(smallJumpFrame, 0);
  // i counts from 0, so the 57th frame is i = 56 and the 72nd is i = 71; the tolerance of 1 covers
  // that and float rounding.
  EXPECT_NEAR(bigJumpFrame, 57, 1);
  EXPECT_NEAR(smallJumpFrame, 72, 1);
}

// --- moveToRight ------------------------------------------------------------------------------

class MoveToRightTest : public SceneryTest {
 protected:
  // Four bottles in a row at x = 0, the target at x = 10, at 1 unit per second.
  moveToRight& mover() {
    GameObject& shelf = object("Shelf", {0, -1, 0});
    for (int i = 0; i < 4; ++i) {
      bottles[i] =
          &object("Bottle" + std::to_string(i + 1), {0, float(i), 0.5f}, &shelf.transform());
    }
    GameObject& target = object("Target", {10, 0, 0}, &shelf.transform());
    auto& m = object("Mover", {}, &shelf.transform()).AddComponent<moveToRight>();
    m.speed = 1.0f;
    m.bottle1 = &bottles[0]->transform();
    m.bottle2 = &bottles[1]->transform();
    m.bottle3 = &bottles[2]->transform();
    m.bottle4 = &bottles[3]->transform();
    m.targetPosObj = &target.transform();
    return m;
  }
  // The exact comparison works because the bottles are placed at x = 0 and the target lies to the
  // right, so the first step already changes x. The entry must not be null.
  bool hasMoved(int i) const { return bottles[i]->transform().localPosition().x != 0.0f; }
  GameObject* bottles[4] = {};
};

TEST_F(MoveToRightTest, EachBottleStartsAtItsTimeCountedFromTheMoversOwnStart) {
  frames(5 * 60);  // the clock is already at 5 s when the mover appears
  moveToRight& m = mover();
  frames(1);
  EXPECT_NEAR(m.time, 5.0f + 1.0f / 60.0f, 1e-4f);
  int done = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("bottle" + std::to_string(i + 1));
    // Rounds the delay to whole frames, so 10 s gives 600, counted from the frame run above. Each
    // delay has to be at least a frame longer than the one before, or the count passed to frames()
    // would turn negative.
    const int startFrame = static_cast<int>(moveToRight::kStartDelays[i] * 60.0f + 0.5f);
    frames(startFrame - done - 1);
    EXPECT_FALSE(hasMoved(i)) << "a frame before its time";
    frames(1);
    EXPECT_TRUE(hasMoved(i)) << "at its time";
    done = startFrame;
  }
}

TEST_F(MoveToRightTest, ADestroyedBottleIsSkippedAndTheNextKeepsItsTime) {
  mover();
  frames(1 + 12 * 60);
  Destroy(bottles[2]);
  // Keeps the fixture from holding a pointer to a destroyed object.
  bottles[2] = nullptr;
  // 719 more frames lead to one frame short of 24 s after the first one.
  frames(24 * 60 - 12 * 60 - 1);
  EXPECT_FALSE(hasMoved(3)) << "a frame before 24 s";
  frames(1);
  EXPECT_TRUE(hasMoved(3)) << "at 24 s";
}

TEST_F(MoveToRightTest, BottlesStopOnTheTargetAndStayThere) {
  moveToRight& m = mover();
  m.speed = 20.0f;
  // The last bottle leaves at 24 s with about 10.4 units to go, roughly half a second at 20 per
  // second, so the remaining time shows that the bottles stay put.
  frames(30 * 60);
  for (GameObject* b : bottles) {
    EXPECT_EQ(b->transform().localPosition(), (Vec3{10, 0, 0.5f})) << b->name();
  }
  EXPECT_EQ(m.posB, (Vec3{10, 0, 0}));
}

TEST_F(MoveToRightTest, BottlesNeverSetAreSkipped) {
  moveToRight& m = mover();
  m.bottle1 = nullptr;
  m.bottle3 = nullptr;
  frames(1 + 11 * 60);
  EXPECT_FALSE(hasMoved(0));
  EXPECT_TRUE(hasMoved(1));
  // One second from (0, 1) towards (10, 0) gives about 0.995 in x. Counting the frame at 10 s
  // itself there are 61 steps, about 1.012, and both fit the tolerance.
  EXPECT_NEAR(bottles[1]->transform().localPosition().x, 1.0f, 0.02f) << "since 10 s";
}

TEST_F(SceneryTest, LoopMoversWithoutTheirMarkersSayWhichIsMissing) {
  LogCapture log;
  object("A", {}).AddComponent<cBigMove>();
  object("B", {}).AddComponent<cSmallMove>();
  object("C", {}).AddComponent<moveClouds1>();
  object("D", {}).AddComponent<moveToRight>();
  // More than one frame, so the movers must also get through updates that follow a start without
  // markers.
  frames(3);
  for (const char* type : {"cBigMove", "cSmallMove", "moveClouds1", "moveToRight"}) {
    EXPECT_TRUE(log.contains("error", type)) << type;
  }
}

}  // namespace
}  // namespace tw::test
