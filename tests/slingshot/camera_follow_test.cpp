// The Slingshot camera follow: its home, the follow within its limits, the view size easing
// back to its default, and a ball that is destroyed in flight.
#include "referee_fixture.h"
#include "slingshot/camera_zoom.h"

namespace tw::test {
namespace {

class CameraFollowTest : public RefereeTest {
 protected:
  // The main camera at (−2, 0, −10) with orthographic size 6 and the follow on it.
  CameraFollow& camera(float size = 6.0f) {
    GameObject& cam = object("Main Camera", {-2, 0});
    cam.transform().setPosition({-2, 0, -10});
    view = &cam.AddComponent<Camera>();
    view->orthographicSize = size;
    return cam.AddComponent<CameraFollow>();
  }
  Camera* view = nullptr;
};

TEST_F(CameraFollowTest, ItTakesItsHomeAndDefaultSizeWhenCreated) {
  CameraFollow& f = camera(5.5f);
  EXPECT_EQ(f.startingPosition, (Vec3{-2, 0, -10}));
  EXPECT_EQ(f.defaultOrthoSize, 5.5f);
  EXPECT_EQ(f.maxCameraX, 12.0f);
  EXPECT_FALSE(f.isFollowing);
}

TEST_F(CameraFollowTest, TheFollowKeepsWithinTheLimitsAndAtTheHomeHeight) {
  struct Case {
    float ballX;
    float cameraX;
  };
  CameraFollow& f = camera();
  f.minCameraX = -2.0f;
  GameObject& b = object("Ball", {0, 0});
  f.birdToFollow = &b.transform();
  f.isFollowing = true;
  for (Case c : {Case{-9.0f, -2.0f}, Case{5.0f, 5.0f}, Case{12.0f, 12.0f}, Case{30.0f, 12.0f}}) {
    SCOPED_TRACE(c.ballX);
    b.transform().setPosition({c.ballX, 7.0f, 0});
    steps(1);
    EXPECT_EQ(f.transform().position(), (Vec3{c.cameraX, 0, -10}));
  }
}

TEST_F(CameraFollowTest, TheViewSizeStaysBetweenFourAndItsDefault) {
  CameraFollow& f = camera();
  GameObject& b = object("Ball", {0, 0});
  // Not following: a view made narrower grows back at one unit a second, up to the default.
  view->orthographicSize = 4.5f;
  seconds(1.0f);
  EXPECT_NEAR(view->orthographicSize, 5.5f, 1e-3f);
  seconds(1.0f);
  EXPECT_EQ(view->orthographicSize, 6.0f);
  // Without a pinch control on the camera a wider view is taken back at once.
  view->orthographicSize = 9.0f;
  steps(1);
  EXPECT_EQ(view->orthographicSize, 6.0f);
  // Following in slow motion: the view narrows by one unit a second, down to 4.
  f.birdToFollow = &b.transform();
  f.isFollowing = true;
  Time::timeScale = 0.5f;
  const float clock = Time::time;
  until([&] { return view->orthographicSize <= 4.0f; }, 10.0f);
  EXPECT_NEAR(Time::time - clock, 2.0f, 0.05f) << "two units at one a second of game time";
  steps(20);
  EXPECT_EQ(view->orthographicSize, 4.0f);
  // Following at full speed: back up to the default, never past it.
  Time::timeScale = 1.0f;
  seconds(3.0f);
  EXPECT_EQ(view->orthographicSize, 6.0f);
}

TEST_F(CameraFollowTest, AViewWidenedByThePinchControlStaysAsChosenWithinItsBounds) {
  struct Case {
    bool reset;  // Reset on the camera, else ZoomInOut
    float widened;
    float kept;
  };
  for (Case c : {Case{false, 9.0f, 9.0f}, Case{false, 12.0f, 10.5f}, Case{true, 9.5f, 9.5f},
                 Case{true, 10.4f, 10.0f}}) {
    SCOPED_TRACE(c.widened);
    CameraFollow& f = camera();
    if (c.reset) {
      f.gameObject().AddComponent<Reset>();
    } else {
      f.gameObject().AddComponent<ZoomInOut>();
    }
    steps(2);
    view->orthographicSize = c.widened;
    seconds(2.0f);
    EXPECT_EQ(view->orthographicSize, c.kept) << "not following";
    GameObject& b = object("Ball", {0, 0});
    f.birdToFollow = &b.transform();
    f.isFollowing = true;
    seconds(1.0f);
    EXPECT_EQ(view->orthographicSize, c.kept) << "following";
    // A view narrowed below the default still grows back to it.
    f.isFollowing = false;
    view->orthographicSize = 5.0f;
    seconds(0.5f);
    EXPECT_NEAR(view->orthographicSize, 5.5f, 1e-3f);
    seconds(1.0f);
    EXPECT_EQ(view->orthographicSize, 6.0f);
    Destroy(&f.gameObject());
    Destroy(&b);
    steps(1);
  }
}

TEST_F(CameraFollowTest, ABallDestroyedInFlightStopsTheFollowAtOnce) {
  CameraFollow& f = camera();
  GameObject& b = object("Ball", {8, 0});
  f.birdToFollow = &b.transform();
  f.isFollowing = true;
  steps(1);
  EXPECT_EQ(f.transform().position().x, 8.0f);
  Destroy(&b);
  steps(1);  // freed at the end of this frame
  steps(1);
  EXPECT_FALSE(f.isFollowing);
  EXPECT_EQ(f.transform().position().x, 8.0f) << "the camera stays where the ball left it";
}

TEST_F(CameraFollowTest, TheRefereeHandsTheThrownBallToTheFollowAndTakesItHome) {
  GM& gm = referee(5, 1);
  follow->minCameraX = -2.0f;
  waitForBall();
  throwBall(gm, {8.0f, 4.0f});
  ASSERT_TRUE(follow->isFollowing);
  seconds(1.0f);
  const float x = ballObjects[0]->transform().position().x;
  EXPECT_GT(x, -2.0f);
  EXPECT_NEAR(follow->transform().position().x, std::clamp(x, -2.0f, 12.0f), 0.2f);
  // The throw ends after 3 s; the camera is tweened home and the follow ends when it is there.
  until([&] { return !follow->isFollowing; }, 6.0f);
  EXPECT_EQ(follow->transform().position(), follow->startingPosition);
}

}  // namespace
}  // namespace tw::test
