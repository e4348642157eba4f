/*
 * Checks the camera's conversions between world, screen and viewport, and which camera counts as
 * the main one. Conversions depend on the camera's transform, its orthographic size and the global
 * screen size, so the tests set all three before comparing points. One test goes there and back
 * for many views, which would miss an error that cancels itself out; another therefore pins single
 * points to known values.
 */
#include "platform/render/camera.h"

#include "platform/scene/game_object.h"
#include "platform/system/screen.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

class CameraTest : public EngineTest {
 protected:
  void TearDown() override {
    // The screen size is shared by all tests, so it is put back for the next one.
    Screen::reset();
    EngineTest::TearDown();
  }
  Camera& camera(const std::string& name, const std::string& tag) {
    GameObject& o = GameObject::Create(name);
    o.setTag(tag);
    return o.AddComponent<Camera>();
  }
};

void expectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// One view to try: the screen in pixels, half the view's height in world units, and the camera's
// position and turn in degrees.
struct ViewCase {
  int width, height;
  float size;
  Vec3 position;
  float rotation;
};

TEST_F(CameraTest, ConversionsRoundTripAtEverySizeAndScreen) {
  const ViewCase cases[] = {
      {1280, 720, 5.0f, {0, 0, -10}, 0.0f},  {1920, 1080, 3.2f, {4, -2, -10}, 0.0f},
      {800, 600, 7.5f, {-12, 3, -5}, 0.0f},  {720, 1280, 5.0f, {1.5f, 0.5f, -10}, 0.0f},
      {1280, 720, 4.0f, {2, 1, -10}, 30.0f}, {333, 200, 0.5f, {100, -50, -1}, -90.0f},
  };
  Camera& cam = camera("Main Camera", "MainCamera");
  const Vec3 worldPoints[] = {{0, 0, 0}, {3.25f, -1.5f, 0}, {-7, 4, 2}, {0.01f, 0.02f, -3}};
  const Vec3 screenPoints[] = {{0, 0, 10}, {640, 360, 10}, {13.5f, 700, 0}, {1279, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
    Screen::setSize(c.width, c.height);
    cam.orthographicSize = c.size;
    cam.transform().setPosition(c.position);
    cam.transform().setEulerZ(c.rotation);
    // A larger view has larger coordinates and so larger rounding errors.
    const float tol = 1e-3f * std::max(1.0f, c.size);
    for (Vec3 w : worldPoints) {
      // Shifted along with the camera in x and y, so the points stay near the view even for a
      // camera at (100, -50).
      Vec3 w2 = {w.x + c.position.x, w.y + c.position.y, w.z};
      expectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(w2)), w2, tol);
      expectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(w2)), w2, tol);
    }
    for (Vec3 s : screenPoints) {
      expectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 0.05f);
      expectNear(cam.ViewportToScreenPoint(cam.ScreenToViewportPoint(s)), s, 0.05f);
    }
  }
}

TEST_F(CameraTest, ViewEdgesMeetTheScreenCorners) {
  Screen::setSize(1280, 720);
  Camera& cam = camera("Main Camera", "MainCamera");
  cam.orthographicSize = 5.0f;
  cam.transform().setPosition({10, 2, -10});
  // About 8.89: half the height times the screen's aspect ratio.
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  // The camera's position is the screen's centre; the view is 2 * size high.
  expectNear(cam.WorldToScreenPoint({10, 2, 0}), {640, 360, 10}, 1e-3f);
  // A depth of 10 from the camera at z = -10 lands on z = 0; the bottom edge is at 2 - 5 = -3.
  expectNear(cam.ScreenToWorldPoint({0, 0, 10}), {10 - halfWidth, -3, 0}, 1e-3f);
  expectNear(cam.ScreenToWorldPoint({1280, 720, 10}), {10 + halfWidth, 7, 0}, 1e-3f);
  // Depth 0 is the camera's own plane, hence z = -10.
  expectNear(cam.ViewportToWorldPoint({1, 0.5f, 0}), {10 + halfWidth, 2, -10}, 1e-3f);
  expectNear(cam.WorldToViewportPoint({10, 7, 0}), {0.5f, 1, 10}, 1e-4f);
  // Zooming in halves the size: the same screen point is half as far from the centre.
  cam.orthographicSize = 2.5f;
  expectNear(cam.ScreenToWorldPoint({1280, 720, 10}), {10 + halfWidth / 2, 4.5f, 0}, 1e-3f);
  // A turned camera turns the world the other way on the screen.
  cam.orthographicSize = 5.0f;
  cam.transform().setEulerZ(90.0f);
  // 720 pixels show 10 units, so one unit is 72 pixels. With the camera turned by 90 degrees, a
  // point one unit above its centre appears to the right.
  expectNear(cam.WorldToScreenPoint({10, 3, 0}), {640 + 72, 360, 10}, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& side = camera("Side", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = camera("First", "MainCamera");
  Camera& second = camera("Second", "MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first.setEnabled(true);
  // First takes the role back although it was enabled last, so the order of enabling does not
  // decide.
  EXPECT_EQ(Camera::main(), &first);
  // The lower depth puts Side ahead of First in the list; it needs no tag to be there, while the
  // inactive Second is left out.
  side.depth = -1;
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &side);
  EXPECT_EQ(all[1], &first);
}

}  // namespace
}  // namespace tw::test
