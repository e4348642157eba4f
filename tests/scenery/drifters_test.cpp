#include "scenery/drifters.h"

#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/state_dump.h"
#include "platform/system/screen.h"
#include "scenery_fixture.h"

#include <cmath>
#include <set>

namespace tw::test {
namespace {

// --- Cloud ------------------------------------------------------------------------------------

// Clouds with sprites under a camera that sees x in [-3.56, 3.56] and y in [-2, 2] (a 320×180
// screen, orthographic size 2); no drawing device: visibility is decided all the same.
class CloudTest : public SceneryTest {
 protected:
  std::string assetsFolder() const override { return std::string(TW_TEST_FIXTURES) + "/render"; }
  void SetUp() override {
    Screen::setSize(320, 180);
    SceneryTest::SetUp();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 2.0f;
  }
  void TearDown() override {
    SceneryTest::TearDown();
    Screen::reset();
  }
  // A one-unit square cloud.
  Cloud& cloud(const std::string& name, Vec3 at, Transform* parent = nullptr) {
    GameObject& o = object(name, at, parent);
    o.AddComponent<SpriteRenderer>().sprite = Sprite::load(assetsFolder(), "square");
    return o.AddComponent<Cloud>();
  }
};

TEST_F(CloudTest, SpeedIsDrawnOnceBetweenTheBoundsAndPointsLeft) {
  std::set<float> speeds;
  std::vector<Cloud*> clouds;
  for (int i = 0; i < 8; ++i) clouds.push_back(&cloud("Cloud" + std::to_string(i), {0, 0, 0}));
  clouds[0]->speedMin = 0.02f;
  clouds[0]->speedMax = 0.03f;
  frames(1);
  for (std::size_t i = 0; i < clouds.size(); ++i) {
    const float lo = i == 0 ? 0.02f : 0.005f;
    const float hi = i == 0 ? 0.03f : 0.009f;
    EXPECT_LE(clouds[i]->speed, -lo) << i;
    EXPECT_GE(clouds[i]->speed, -hi) << i;
    speeds.insert(clouds[i]->speed);
  }
  EXPECT_EQ(speeds.size(), clouds.size()) << "each cloud draws its own speed";
  const float first = clouds[1]->speed;
  frames(10);
  EXPECT_EQ(clouds[1]->speed, first) << "drawn at start only";
}

TEST_F(CloudTest, DriftsASetDistanceEveryFrameAlongItsOwnAxis) {
  struct Row {
    const char* name;
    float degrees;    // the cloud's rotation
    float xScale;     // a mirrored cloud drifts as the others
    float frameTime;  // the step is per frame, whatever the frame lasts
    Vec2 perFrame;    // expected movement per frame, for a speed of −0.01
  };
  const Row rows[] = {{"plain", 0.0f, 1.0f, 1.0f / 60.0f, {-0.01f, 0}},
                      {"slowFrames", 0.0f, 1.0f, 1.0f / 20.0f, {-0.01f, 0}},
                      {"mirrored", 0.0f, -1.0f, 1.0f / 60.0f, {-0.01f, 0}},
                      {"turnedAQuarter", 90.0f, 1.0f, 1.0f / 60.0f, {0, -0.01f}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Cloud& c = cloud(r.name, {0, 1, 3});
    c.speedMin = c.speedMax = 0.01f;
    c.transform().setLocalEulerZ(r.degrees);
    c.transform().setLocalScale({r.xScale, 1, 1});
    frames(1, r.frameTime);
    const Vec3 start = c.transform().position();
    frames(20, r.frameTime);
    const Vec3 now = c.transform().position();
    EXPECT_NEAR(now.x - start.x, 20 * r.perFrame.x, 1e-4f);
    EXPECT_NEAR(now.y - start.y, 20 * r.perFrame.y, 1e-4f);
    EXPECT_FLOAT_EQ(now.z, 3.0f);
    Destroy(&c.gameObject());
    frames(1);
  }
}

TEST_F(CloudTest, ACloudThatLeavesTheScreenComesBackAtSevenWithItsHeight) {
  // Under a shifted parent: x = 7 is a world position, and the height is kept as it was.
  GameObject& sky = object("Sky", {1, 0.5f, 0});
  Cloud& c = cloud("Cloud", {-3, 1, 2}, &sky.transform());
  c.speedMin = c.speedMax = 0.25f;
  const Vec3 heightAndDepth{0, 1.5f, 2};
  frames(1);
  ASSERT_TRUE(c.GetComponent<SpriteRenderer>()->isVisible());
  float lowest = 100.0f;
  int returns = 0;
  float previous = c.transform().position().x;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const Vec3 p = c.transform().position();
    if (p.x > previous) {
      ++returns;
      EXPECT_FLOAT_EQ(p.x, 7.0f);
      EXPECT_FLOAT_EQ(p.y, heightAndDepth.y);
      EXPECT_FLOAT_EQ(p.z, heightAndDepth.z);
      // Only once fully out of view: its right edge, where the step put it, past the left side
      // of the screen.
      EXPECT_LT(previous + c.speed + 0.5f, -3.55f);
    }
    lowest = std::min(lowest, p.x);
    previous = p.x;
  }
  // Out after 9 frames; from x = 7 it drifts back across the whole screen and leaves again
  // every 45 frames.
  EXPECT_EQ(returns, 3);
  EXPECT_GT(lowest, -4.3f);
}

TEST_F(CloudTest, CloudSpeedsAreTheSameInEveryRun) {
  auto run = [this] {
    engine.reset();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(assetsFolder()));
    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "fields": {"orthographicSize": 2}}]},
      {"name": "Sky", "children": [
        {"name": "C1", "transform": {"position": [-2, 1]}, "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "square"}}, {"type": "Cloud"}]},
        {"name": "C2", "transform": {"position": [0, 1.5]}, "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "square"}},
          {"type": "Cloud", "fields": {"speedMin": 0.04, "speedMax": 0.05}}]},
        {"name": "C3", "transform": {"position": [2, -1]}, "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "square"}}, {"type": "Cloud"}]}]}]})");
    frames(300);
    return StateDump::build(*engine);
  };
  const nlohmann::ordered_json first = run();
  const nlohmann::ordered_json second = run();
  EXPECT_EQ(first.dump(), second.dump());
  // The dump shows the drawn speeds, and they follow each cloud's own bounds.
  std::vector<float> speeds;
  for (const auto& o : first["objects"]) {
    for (const auto& c : o["components"]) {
      if (c["type"] == "Cloud") speeds.push_back(c["fields"]["speed"].get<float>());
    }
  }
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_GE(speeds[1], -0.05f);
  EXPECT_LE(speeds[1], -0.04f);
  EXPECT_NE(speeds[0], speeds[2]);
}

// --- FOLLOW -----------------------------------------------------------------------------------

TEST_F(SceneryTest, FOLLOWStepsTowardItsTargetAndStopsOnIt) {
  struct Row {
    const char* name;
    Vec3 start;   // world
    Vec2 target;  // world
    float speed;
    float frameTime;
    int frames;
    Vec3 expected;  // world
  };
  const Row rows[] = {
      // 0.03 units a frame for a speed of 1, whatever the frame lasts
      {"perFrame", {0, 0, 1}, {10, 0}, 1.0f, 1.0f / 60.0f, 10, {0.3f, 0, 1}},
      {"slowFrames", {0, 0, 1}, {10, 0}, 1.0f, 1.0f / 10.0f, 10, {0.3f, 0, 1}},
      {"diagonal", {1, 1, 0}, {4, 5}, 5.0f, 1.0f / 60.0f, 4, {1.36f, 1.48f, 0}},
      {"landsWithoutOvershoot", {0, 0, -2}, {0.1f, 0}, 10.0f, 1.0f / 60.0f, 3, {0.1f, 0, -2}},
      {"alreadyThere", {2, 2, 0}, {2, 2}, 3.0f, 1.0f / 60.0f, 5, {2, 2, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both under parents of their own: the follower heads for the target's world position.
    GameObject& a = object("A", {3, -1, 0});
    GameObject& b = object("B", {-2, 4, 0});
    GameObject& target = object("Target", {}, &b.transform());
    target.transform().setPosition({r.target.x, r.target.y, 9});
    GameObject& follower = object("Follower", {}, &a.transform());
    follower.transform().setPosition(r.start);
    auto& f = follower.AddComponent<FOLLOW>();
    f.targ = &target.transform();
    f.speed = r.speed;
    frames(r.frames, r.frameTime);
    const Vec3 p = follower.transform().position();
    EXPECT_NEAR(p.x, r.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, r.expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, r.expected.z);
    Destroy(&a);
    Destroy(&b);
    frames(1);
  }
}

TEST_F(SceneryTest, FOLLOWStaysWhereItIsOnceItsTargetIsGone) {
  GameObject& target = object("Ball", {5, 0, 0});
  GameObject& follower = object("Camera", {0, 0, 0});
  auto& f = follower.AddComponent<FOLLOW>();
  f.targ = &target.transform();
  f.speed = 2.0f;
  frames(5);
  Destroy(&target);
  frames(1);  // the last step toward it, then it is freed
  const Vec3 at = follower.transform().position();
  frames(5);
  EXPECT_EQ(follower.transform().position(), at);
  EXPECT_NEAR(at.x, 0.36f, 1e-4f);
}

}  // namespace
}  // namespace tw::test
