// The game-facing input as components read it, driven by scripted timelines through the engine.
#include "platform/input/input.h"

#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets the screen size for its lifetime.
struct ScreenSize {
  ScreenSize(int width, int height) { Screen::setSize(width, height); }
  ~ScreenSize() { Screen::reset(); }
};

// What the pointer looked like to a component in one frame.
struct PointerFrame {
  bool down = false;
  bool held = false;
  bool up = false;
  Vec2 position;
  bool operator==(const PointerFrame&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
  return os << "{down " << f.down << ", held " << f.held << ", up " << f.up << ", at ("
            << f.position.x << ", " << f.position.y << ")}";
}

PointerFrame pointerNow() {
  Vec3 p = Input::mousePosition();
  return {Input::GetMouseButtonDown(0),
          Input::GetMouseButton(0),
          Input::GetMouseButtonUp(0),
          {p.x, p.y}};
}

// Records the pointer as seen in Update and again in LateUpdate, and what Fire1 said.
struct PointerProbe : Behaviour {
  void Update() override {
    updates.push_back(pointerNow());
    fire1.push_back({Input::GetButtonDown("Fire1"), Input::GetButton("Fire1"),
                     Input::GetButtonUp("Fire1"), updates.back().position});
    touchCounts.push_back(Input::touchCount());
    // A backend delivering in the middle of a frame changes nothing until the next frame.
    if (injectMidFrame) {
      InputSystem::current()->state().push(InputEvent::mouseDown(0, {1, 1}));
      injectMidFrame = false;
    }
  }
  void LateUpdate() override { lateUpdates.push_back(pointerNow()); }

  std::vector<PointerFrame> updates, lateUpdates, fire1;
  std::vector<int> touchCounts;
  bool injectMidFrame = false;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::reset(); }
  void TearDown() override { Screen::reset(); }

  InputSystem& input() { return *engine.system<InputSystem>(); }
  void play(const std::string& json) {
    input().attach(ScriptedInput::parse(json, "test-script.json"));
  }
  PointerProbe& probe() { return GameObject::Create("Probe").AddComponent<PointerProbe>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }

  Engine engine;
};

TEST(ScriptedPointerTest, PressDragReleaseGivesDownHeldUpFramesAndPositions) {
  const std::vector<PointerFrame> expected = {
      {false, false, false, {0, 0}},      // 1: nothing yet
      {true, true, false, {100, 200}},    // 2: press
      {false, true, false, {150, 220}},   // 3: drag
      {false, true, false, {300, 260}},   // 4: drag
      {false, true, false, {300, 260}},   // 5: held still
      {false, false, true, {320, 250}},   // 6: release where the pointer ends up
      {false, false, false, {320, 250}},  // 7: nothing; the position stays
  };
  struct Case {
    const char* name;
    int width, height;
    std::string script;
  };
  const Case cases[] = {
      {"pixels", 1280, 720,
       R"({"events": [
            {"frame": 2, "action": "press", "at": [100, 200]},
            {"frame": 3, "action": "move", "at": [150, 220]},
            {"frame": 4, "action": "move", "at": [300, 260]},
            {"frame": 6, "action": "release", "at": [320, 250]}]})"},
      // Normalised units on a 1000x500 screen: x by the width, y by the height, origin
      // bottom-left; one entry switches back to pixels.
      {"normalised", 1000, 500,
       R"({"units": "normalised", "events": [
            {"frame": 2, "action": "press", "at": [0.1, 0.4]},
            {"frame": 3, "action": "move", "at": [0.15, 0.44]},
            {"frame": 4, "action": "move", "at": [300, 260], "units": "pixels"},
            {"frame": 6, "action": "release", "at": [0.32, 0.5]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSize screen(c.width, c.height);
    Engine fresh;
    fresh.system<InputSystem>()->attach(ScriptedInput::parse(c.script, c.name));
    PointerProbe& p = GameObject::Create("Probe").AddComponent<PointerProbe>();
    for (int i = 0; i < 7; ++i) fresh.step(kFrame);
    ASSERT_EQ(p.updates.size(), expected.size());
    for (std::size_t f = 0; f < expected.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      EXPECT_EQ(p.updates[f].down, expected[f].down);
      EXPECT_EQ(p.updates[f].held, expected[f].held);
      EXPECT_EQ(p.updates[f].up, expected[f].up);
      EXPECT_NEAR(p.updates[f].position.x, expected[f].position.x, 1e-3);
      EXPECT_NEAR(p.updates[f].position.y, expected[f].position.y, 1e-3);
      EXPECT_EQ(p.lateUpdates[f], p.updates[f]) << "the same state all frame";
      EXPECT_EQ(p.fire1[f], p.updates[f]) << "Fire1 is the left button";
      EXPECT_EQ(p.touchCounts[f], 0) << "a mouse makes no touches";
    }
  }
}

TEST_F(InputTest, EachControlChangesOnceAFrameAndAPressFrameShowsThePressPosition) {
  PointerProbe& p = probe();
  play(R"({"events": [
      {"frame": 1, "action": "press", "at": [10, 10]},
      {"frame": 1, "action": "move", "at": [20, 20]},
      {"frame": 1, "action": "release"},
      {"frame": 1, "action": "keyDown", "key": "Space"},
      {"frame": 5, "action": "keyDown", "key": "Return"},
      {"frame": 5, "action": "keyUp", "key": "Return"}]})");
  std::vector<bool> spaceDown, returnDown, returnUp, returnHeld;
  for (int i = 0; i < 7; ++i) {
    engine.step(kFrame);
    spaceDown.push_back(Input::GetKeyDown(KeyCode::Space));
    returnDown.push_back(Input::GetKeyDown(KeyCode::Return));
    returnUp.push_back(Input::GetKeyUp(KeyCode::Return));
    returnHeld.push_back(Input::GetKey(KeyCode::Return));
  }
  // The press frame shows the press where it happened; the move and the release that came with
  // it make the next frame (a release may follow moves in its frame), and the key queued behind
  // them waits too rather than overtaking them.
  EXPECT_EQ(p.updates[0], (PointerFrame{true, true, false, {10, 10}}));
  EXPECT_EQ(p.updates[1], (PointerFrame{false, false, true, {20, 20}}));
  EXPECT_EQ(p.updates[2], (PointerFrame{false, false, false, {20, 20}}));
  EXPECT_EQ(spaceDown, (std::vector<bool>{false, true, false, false, false, false, false}));
  // A key pressed and released in one frame: down in that frame, up in the next.
  EXPECT_EQ(returnDown, (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_EQ(returnHeld, (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_EQ(returnUp, (std::vector<bool>{false, false, false, false, false, true, false}));
  EXPECT_EQ(input().state().pendingEvents(), 0u);
}

TEST_F(InputTest, EventsPushedDuringAFrameWaitForTheNextOne) {
  PointerProbe& p = probe();
  p.injectMidFrame = true;
  frames(2);
  EXPECT_FALSE(p.updates[0].held);
  EXPECT_FALSE(p.lateUpdates[0].held) << "LateUpdate sees what Update saw";
  EXPECT_TRUE(p.updates[1].down);
}

TEST_F(InputTest, Fire1FollowsTheLeftButtonAndTheFirstTouch) {
  play(R"({"events": [
      {"frame": 1, "action": "press", "at": [5, 5], "button": 1},
      {"frame": 2, "action": "release", "button": 1},
      {"frame": 3, "action": "touchDown", "finger": 5, "at": [10, 20]},
      {"frame": 4, "action": "touchDown", "finger": 6, "at": [500, 20]},
      {"frame": 5, "action": "touchMove", "finger": 6, "at": [520, 30]},
      {"frame": 6, "action": "touchMove", "finger": 5, "at": [40, 25]},
      {"frame": 7, "action": "touchUp", "finger": 5},
      {"frame": 9, "action": "touchDown", "finger": 8, "at": [70, 80]},
      {"frame": 10, "action": "touchUp", "finger": 6},
      {"frame": 11, "action": "touchUp", "finger": 8}]})");
  struct Expect {
    bool right, fire1Down, fire1, fire1Up;
    Vec2 pointer;
    int touches;
  };
  const Expect expected[] = {
      {true, false, false, false, {5, 5}, 0},     // 1: right button is not Fire1
      {false, false, false, false, {5, 5}, 0},    // 2
      {false, true, true, false, {10, 20}, 1},    // 3: the first finger presses
      {false, false, true, false, {10, 20}, 2},   // 4: a second finger does not move the pointer
      {false, false, true, false, {10, 20}, 2},   // 5: ...nor does its movement
      {false, false, true, false, {40, 25}, 2},   // 6: the first finger's does
      {false, false, false, true, {40, 25}, 2},   // 7: lifting it releases, the other stays down
      {false, false, false, false, {40, 25}, 1},  // 8
      {false, true, true, false, {70, 80}, 2},    // 9: a new finger is the first touch again
      {false, false, true, false, {70, 80}, 2},   // 10: the old second finger lifts: no release
      {false, false, false, true, {70, 80}, 1},   // 11
  };
  int frame = 0;
  for (const Expect& e : expected) {
    engine.step(kFrame);
    SCOPED_TRACE("frame " + std::to_string(++frame));
    EXPECT_EQ(Input::GetMouseButton(1), e.right);
    EXPECT_EQ(Input::GetButtonDown("Fire1"), e.fire1Down);
    EXPECT_EQ(Input::GetButton("Fire1"), e.fire1);
    EXPECT_EQ(Input::GetButtonUp("Fire1"), e.fire1Up);
    EXPECT_EQ(Input::GetMouseButton(0), e.fire1);
    EXPECT_EQ(Input::mousePosition(), Vec3(e.pointer, 0));
    EXPECT_EQ(Input::touchCount(), e.touches);
  }
}

TEST_F(InputTest, UnknownVirtualButtonsAndTouchIndicesAreErrorsThatReadAsNothing) {
  play(R"({"events": [{"frame": 1, "action": "press", "at": [1, 1]}]})");
  frames(1);
  test::LogCapture log;
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(log.contains("error", "no virtual button 'Jump'"));
  Touch t = Input::GetTouch(0);
  EXPECT_TRUE(log.contains("error", "GetTouch(0): there are 0 touches"));
  EXPECT_EQ(t.position, Vec2{});
}

TEST_F(InputTest, TouchesReportPhasesMovementAndTimeStepAcrossFrames) {
  play(R"({"events": [
      {"frame": 1, "action": "touchDown", "finger": 3, "at": [100, 100]},
      {"frame": 2, "action": "touchMove", "finger": 3, "at": [110, 100]},
      {"frame": 2, "action": "touchDown", "finger": 9, "at": [600, 300]},
      {"frame": 4, "action": "touchMove", "finger": 3, "at": [130, 120]},
      {"frame": 5, "action": "touchUp", "finger": 3, "at": [140, 120]},
      {"frame": 6, "action": "touchDown", "finger": 4, "at": [50, 60]},
      {"frame": 7, "action": "touchCancel", "finger": 9}]})");
  struct Expect {
    int fingerId;
    TouchPhase phase;
    Vec2 position, delta;
    int deltaFrames;  // deltaTime in frames
  };
  using P = TouchPhase;
  const std::vector<std::vector<Expect>> expected = {
      {{0, P::Began, {100, 100}, {0, 0}, 0}},
      {{0, P::Moved, {110, 100}, {10, 0}, 1}, {1, P::Began, {600, 300}, {0, 0}, 0}},
      {{0, P::Stationary, {110, 100}, {0, 0}, 1}, {1, P::Stationary, {600, 300}, {0, 0}, 1}},
      // Moved after a still frame: the time step spans both frames.
      {{0, P::Moved, {130, 120}, {20, 20}, 2}, {1, P::Stationary, {600, 300}, {0, 0}, 2}},
      {{0, P::Ended, {140, 120}, {10, 0}, 1}, {1, P::Stationary, {600, 300}, {0, 0}, 3}},
      // The ended touch is gone; the new finger takes the lowest free number.
      {{1, P::Stationary, {600, 300}, {0, 0}, 4}, {0, P::Began, {50, 60}, {0, 0}, 0}},
      {{1, P::Canceled, {600, 300}, {0, 0}, 5}, {0, P::Stationary, {50, 60}, {0, 0}, 1}},
      {{0, P::Stationary, {50, 60}, {0, 0}, 2}},
  };
  for (std::size_t f = 0; f < expected.size(); ++f) {
    engine.step(kFrame);
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    ASSERT_EQ(Input::touchCount(), static_cast<int>(expected[f].size()));
    for (std::size_t i = 0; i < expected[f].size(); ++i) {
      const Expect& e = expected[f][i];
      Touch t = Input::GetTouch(static_cast<int>(i));
      SCOPED_TRACE("touch " + std::to_string(i));
      EXPECT_EQ(t.fingerId, e.fingerId);
      EXPECT_EQ(t.phase, e.phase);
      EXPECT_EQ(t.position, e.position);
      EXPECT_EQ(t.deltaPosition, e.delta);
      EXPECT_NEAR(t.deltaTime, e.deltaFrames * kFrame, 1e-5);
    }
  }
}

TEST_F(InputTest, ATouchSpeedIsItsMovementOverItsTimeStep) {
  // 3 pixels a frame at 60 frames a second: 180 pixels per second.
  play(R"({"events": [
      {"frame": 1, "action": "touchDown", "finger": 0, "at": [100, 100]},
      {"frame": 2, "action": "touchMove", "finger": 0, "at": [103, 100]},
      {"frame": 3, "action": "touchMove", "finger": 0, "at": [106, 100]}]})");
  frames(3);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_NEAR(t.deltaPosition.magnitude() / t.deltaTime, 180.0f, 0.01f);
}

TEST_F(InputTest, APinchGivesTwoTouchesWhoseDistanceFollowsTheSpreadAndPressesNothing) {
  play(R"({"events": [
      {"frame": 1, "action": "pinchBegin", "at": [640, 360], "spread": 200},
      {"frame": 2, "action": "pinchMove", "by": 40},
      {"frame": 3, "action": "pinchMove", "by": -100},
      {"frame": 3, "action": "pinchMove", "by": -500},
      {"frame": 4, "action": "pinchEnd"},
      {"frame": 6, "action": "pinchBegin"}]})");
  // Frame 3's second step would bring them closer than the minimum.
  const float distances[] = {200, 240, InputState::kMinPinchSpread, InputState::kMinPinchSpread};
  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                               TouchPhase::Ended};
  for (int f = 0; f < 4; ++f) {
    engine.step(kFrame);
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_EQ(a.phase, phases[f]);
    EXPECT_EQ(b.phase, phases[f]);
    EXPECT_NEAR(Vec2::distance(a.position, b.position), distances[f], 1e-3);
    EXPECT_NEAR((a.position.y + b.position.y) / 2, 360, 1e-3);
    EXPECT_NEAR((a.position.x + b.position.x) / 2, 640, 1e-3) << "centred where it began";
    if (f > 0) {
      // What a pinch-zoom reads: the previous distance from position - deltaPosition.
      float previous = Vec2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
      EXPECT_NEAR(previous, distances[f - 1], 1e-3);
    }
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
  }
  frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // Without a centre and spread: the middle of the screen, the default spread.
  frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(640 - InputState::kDefaultPinchSpread / 2, 360));
}

TEST_F(InputTest, TheBackKeyAndAnyKey) {
  play(R"({"events": [
      {"frame": 2, "action": "keyDown", "key": "Escape"},
      {"frame": 4, "action": "keyUp", "key": "Escape"},
      {"frame": 6, "action": "press", "at": [1, 1], "button": 2},
      {"frame": 7, "action": "release", "button": 2},
      {"frame": 8, "action": "touchDown", "finger": 0, "at": [1, 1]},
      {"frame": 9, "action": "touchUp", "finger": 0}]})");
  struct Expect {
    bool back, escape, escapeUp, any, anyDown;
  };
  const Expect expected[] = {
      {false, false, false, false, false},  // 1
      {true, true, false, true, true},      // 2: Escape goes down: the back key
      {false, true, false, true, false},    // 3: held
      {false, false, true, false, false},   // 4: released
      {false, false, false, false, false},  // 5
      {false, false, false, true, true},    // 6: a mouse button counts as a key
      {false, false, false, false, false},  // 7
      {false, false, false, true, true},    // 8: so does a finger
      {false, false, false, false, false},  // 9: ...not once lifted
  };
  int frame = 0;
  for (const Expect& e : expected) {
    engine.step(kFrame);
    SCOPED_TRACE("frame " + std::to_string(++frame));
    EXPECT_EQ(Input::backKeyDown(), e.back);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), e.back);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), e.escape);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), e.escapeUp);
    EXPECT_EQ(Input::anyKey(), e.any);
    EXPECT_EQ(Input::anyKeyDown(), e.anyDown);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  }
}

}  // namespace
}  // namespace tw
