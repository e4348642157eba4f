/*
 * Sets the camera's size through simulated two-finger pinches and checks the view that results,
 * then checks one component that holds its object's place on the screen and one that shifts its
 * object along with the camera. Each test writes a one-scene game as JSON through startWith, runs
 * its first frame and then advances by single physics steps. A pinch is spread over three frames,
 * and the size is read back from the live camera afterwards, so successive pinches build on one
 * another unless the test sets the size itself.
 */
#include "slingshot/camera_zoom.h"

#include "platform/render/camera.h"
#include "slingshot/controls_fixture.h"
#include "slingshot/sling_shot.h"

#include <string>

namespace tw::test {
namespace {

using SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

class CameraZoomTest : public ControlsTest {
 protected:
  // A level scene whose camera (size 6 at (-2, 0)) carries `controls`; `extra` more objects.
  void startWith(const std::string& controls, const std::string& extra = "") {
    // The camera's component list is left open so that `controls` can join it, with a comma only
    // when there is something to join. `extra` goes in after the camera object and must bring its
    // own leading comma.
    scene("LEVEL3", R"([{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [-2, 0, -10]},
        "components": [{"type": "Camera", "fields": {"orthographicSize": 6}})" +
                        (controls.empty() ? "" : ", " + controls) + "]}" + extra + "]");
    start("LEVEL3");
  }
  Camera& camera() { return *find("Main Camera")->GetComponent<Camera>(); }
  float size() { return camera().orthographicSize; }

  // Two fingers touch, move apart by `by` pixels (together when negative) in one frame, lift.
  void pinch(float by) {
    // Begin, move and end each get a frame of their own, so the control meets them one at a time.
    push(InputEvent::pinchBegin({640, 360}, 300));
    steps(1);
    push(InputEvent::pinchMove(by));
    steps(1);
    push(InputEvent::pinchEnd());
    steps(1);
  }

  // The level's slingshot, switched off so that only the test moves its state.
  SlingShot& slingshot() {
    GameObject& o = GameObject::Create("Slingshot");
    SlingShot& s = o.AddComponent<SlingShot>();
    s.setEnabled(false);
    return s;
  }
};

TEST_F(CameraZoomTest, APinchWidensOrNarrowsTheViewByTheFingersMovementWithinItsBounds) {
  startWith(R"({"type": "ZoomInOut"})");
  struct Step {
    float by;
    float size;
  };
  // The fingers' relative movement times 0.01: closing by 100 pixels widens by 1.
  // (The fingers start 300 pixels apart.)
  const Step steps[] = {{-100, 7.0f}, {50, 6.5f}, {400, 6.0f}, {-280, 8.8f},
                        {-280, 10.5f}, {-100, 10.5f}, {30, 10.2f}};
  // The size carries over from step to step: 6 widens to 7, narrows to 6.5, and 400 pixels would
  // take it to 2.5 but it stops at 6. Then 8.8 plus 2.8 would be 11.6 and stops at 10.5.
  for (const Step& s : steps) {
    pinch(s.by);
    EXPECT_NEAR(size(), s.size, 1e-4) << "pinch by " << s.by;
  }
}

TEST_F(CameraZoomTest, TheSlingshotZoomWidensOnceAtTheStartAndZoomsOnlyWhileABallWaits) {
  startWith(R"({"type": "Reset"})");
  Reset& reset = *find("Main Camera")->GetComponent<Reset>();
  SlingShot& sling = slingshot();
  reset.slingShot = &sling;
  // This is the size before the start's widening to 6.8, and the lower bound that the zoom-in near
  // the end comes back to.
  EXPECT_FLOAT_EQ(reset.defaultSize, 6.0f);
  steps(1);
  EXPECT_NEAR(size(), 6.8f, 1e-5) << "0.8 wider 0.01 s after the start";
  steps(120);
  EXPECT_NEAR(size(), 6.8f, 1e-5) << "once";

  struct Case {
    SlingshotState sling;
    GameState level;
    bool zooms;
  };
  const Case cases[] = {
      {SlingshotState::Idle, GameState::Playing, true},
      {SlingshotState::UserPulling, GameState::Playing, false},
      {SlingshotState::BirdFlying, GameState::Playing, false},
      {SlingshotState::Idle, GameState::BirdMovingToSlingshot, false},
      {SlingshotState::Idle, GameState::Start, false},
      {SlingshotState::Idle, GameState::Won, false},
      {SlingshotState::Idle, GameState::Lost, false},
      {SlingshotState::Idle, GameState::Rewared_Video_Started, false},
  };
  for (const Case& c : cases) {
    sling.slingShootState = c.sling;
    GameManager::gameState = c.level;
    // Put back for each case, and kept between the bounds 6 and 10, so that an unchanged 7 means
    // the pinch was ignored and not clamped.
    camera().orthographicSize = 7.0f;
    pinch(-100);
    EXPECT_NEAR(size(), c.zooms ? 8.0f : 7.0f, 1e-4)
        << static_cast<int>(c.sling) << " " << static_cast<int>(c.level);
  }

  sling.slingShootState = SlingshotState::Idle;
  GameManager::gameState = GameState::Playing;
  // The fingers start 300 pixels apart, so one pinch cannot close far enough: 7 plus 2.8 is 9.8,
  // and the second pinch meets the bound at 10.
  pinch(-280);
  pinch(-280);
  EXPECT_NEAR(size(), 10.0f, 1e-4);
  pinch(3000);
  EXPECT_NEAR(size(), 6.0f, 1e-4) << "down to the size before the start's widening";

  reset.slingShot = nullptr;
  pinch(-100);
  EXPECT_NEAR(size(), 6.0f, 1e-4) << "without its slingshot it does nothing";
}

TEST_F(CameraZoomTest, NoZoomMoveKeepsItsObjectAtItsScreenSpot) {
  startWith("", R"(, {"name": "Ball", "transform": {"position": [-9, -3, 0]},
                       "components": [{"type": "NoZoomMove"}]})");
  Transform& ball = find("Ball")->transform();
  const Vec3 screen = camera().WorldToScreenPoint(ball.position());
  for (float s : {8.0f, 4.5f, 10.0f}) {
    camera().orthographicSize = s;
    steps(1);
    const Vec3 now = camera().WorldToScreenPoint(ball.position());
    EXPECT_NEAR(now.x, screen.x, 0.01f) << s;
    EXPECT_NEAR(now.y, screen.y, 0.01f) << s;
  }
  // The ball began 7 units left of the camera at size 6; at size 10 the same screen spot is 7 * 10
  // / 6 = 11.67 units left, so x is about -13.67.
  EXPECT_NEAR(ball.position().x, -2.0f + (-7.0f) * 10.0f / 6.0f, 1e-3) << "farther out in a wider view";
}

TEST_F(CameraZoomTest, AParallaxLayerMovesByTheCamerasMovementOverItsFactor) {
  struct Case {
    float factor;
    float moved;  // the layer's movement while the camera moves 4 to the right
  };
  // The camera's 4 units are divided by the factor, 4 / 2 = 2 or 4 / 4 = 1; a factor of 0 leaves
  // the layer still.
  for (const Case c : {Case{2, 2}, Case{1, 4}, Case{4, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.factor);
    // Ends the previous case's engine before start builds the next one; assigning over it would
    // have both alive for a moment.
    engine.reset();
    // scene() appends to this list, so without clearing it LEVEL3 would be listed again for each
    // case.
    names.clear();
    startWith("", R"(, {"name": "Hills", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "ParallaxScroll", "fields": {"parallaxFactor": )" +
                          std::to_string(c.factor) + "}}]}");
    Transform& cam = find("Main Camera")->transform();
    Transform& hills = find("Hills")->transform();
    for (int i = 1; i <= 8; ++i) {
      cam.setPosition({-2.0f + 0.5f * i, 0, -10});
      steps(1);
    }
    EXPECT_NEAR(hills.position().x, c.moved, 1e-4);
    EXPECT_FLOAT_EQ(hills.position().y, 1.0f) << "only along x";
    cam.setPosition({-2, 0, -10});
    steps(1);
    EXPECT_NEAR(hills.position().x, 0.0f, 1e-4) << "and back with the camera";
  }
}

}  // namespace
}  // namespace tw::test
