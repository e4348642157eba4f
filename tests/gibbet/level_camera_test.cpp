// Every shipped Gibbet level on screens of every shape: the bow and the targets (victims,
// bottles, their ropes up to the anchors) are whole in the view, clear of the corner interface,
// and the level's framed area is centred in the screen's free part; the scenery covers the whole
// view; a resize frames the level again; the corner interface keeps to the safe area.
#include "gibbet_fixture.h"

#include "gibbet/bow_manager.h"
#include "gibbet/victim.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/draw_list.h"
#include "platform/ui/camera_fit.h"

#include <algorithm>
#include <array>

namespace tw::test {
namespace {

constexpr int kLevels = 74;

struct ScreenShape {
  const char* name;
  int width, height;
};
constexpr ScreenShape kShapes[] = {
    {"4:3", 1024, 768},  {"16:9", 1280, 720},  {"21:9", 1680, 720},
    {"2:3", 600, 900},   {"9:16", 720, 1280},
};

// The corner interface of a Gibbet level.
constexpr const char* kCorners[] = {"GameManager/Canvas/LevelName", "GameManager/Canvas/Arrows",
                                    "GameManager/Canvas/PauseButton",
                                    "GameManager/Canvas/ReplayButton"};

void grow(Rect2& into, const Rect2& r, bool& any) {
  if (!any) {
    into = r;
    any = true;
    return;
  }
  into = {std::min(into.minX, r.minX), std::min(into.minY, r.minY),
          std::max(into.maxX, r.maxX), std::max(into.maxY, r.maxY)};
}

bool inside(const Rect2& inner, const Rect2& outer, float margin = 0.0f) {
  return inner.minX >= outer.minX + margin && inner.maxX <= outer.maxX - margin &&
         inner.minY >= outer.minY + margin && inner.maxY <= outer.maxY - margin;
}

::testing::Message describe(const Rect2& r) {
  return ::testing::Message() << "[" << r.minX << ", " << r.minY << " .. " << r.maxX << ", "
                              << r.maxY << "]";
}

class GibbetLevelCameraTest : public GibbetTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    if (device) engine->system<RenderSystem>()->setDevice(nullptr);
    GibbetTest::TearDown();
    device.reset();
    Screen::reset();
  }

  void load(int width, int height, ScreenInsets insets = {}) {
    Screen::setSize(width, height);
    Screen::setSafeAreaInsets(insets);
    GIBBET::GameManager::instance = nullptr;
    loadShipped(std::to_string(GetParam()));
  }

  // What the player must see: the bow and every target with its ropes, in world units.
  Rect2 play() const {
    Rect2 r;
    bool any = false;
    std::vector<GameObject*> pieces;
    if (GameObject* bow = GameObject::Find("Bow")) pieces.push_back(bow);
    for (GameObject* root : engine->activeScene().rootObjects()) {
      for (Victim* v : root->GetComponentsInChildren<Victim>()) pieces.push_back(&v->gameObject());
    }
    for (GameObject* piece : pieces) {
      for (Renderer* renderer : piece->GetComponentsInChildren<Renderer>()) {
        Rect2 b;
        if (renderer->isActiveAndEnabled() && renderer->worldBounds(b)) grow(r, b, any);
      }
    }
    EXPECT_TRUE(any) << "a level has a bow and targets";
    return r;
  }

  Rect2 toScreen(const Rect2& world) const {
    const Camera& cam = *Camera::main();
    const Vec3 a = cam.WorldToScreenPoint({world.minX, world.minY, 0});
    const Vec3 b = cam.WorldToScreenPoint({world.maxX, world.maxY, 0});
    return {a.x, a.y, b.x, b.y};
  }

  // A shown interface element's rectangle in screen pixels.
  static Rect2 screenRect(const char* path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    const auto* r = dynamic_cast<const RectTransform*>(&o->transform());
    const std::array<Vec2, 4> c = r->worldCorners();
    return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
            std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
  }

  CameraFit& fit() const {
    auto* f = GameObject::Find("GameManager")->GetComponent<CameraFit>();
    EXPECT_NE(f, nullptr);
    return *f;
  }

  // The framing as the player sees it now.
  void expectFramed() {
    ASSERT_NE(Camera::main(), nullptr);
    const Camera& cam = *Camera::main();
    const Rect2 view = cam.worldRect();
    const Rect2 targets = play();
    EXPECT_TRUE(inside(targets, view, 0.3f))
        << "bow and targets " << describe(targets) << " inside the view " << describe(view)
        << " with a margin";

    // No corner element covers the bow or a target, and every one is on the screen's safe area.
    const ScreenArea safe = Screen::safeArea();
    const Rect2 safeRect{safe.x, safe.y, safe.x + safe.width, safe.y + safe.height};
    const Rect2 targetsOnScreen = toScreen(targets);
    EXPECT_TRUE(inside(targetsOnScreen, safeRect)) << describe(targetsOnScreen);
    float topBand = safeRect.maxY;
    for (const char* corner : kCorners) {
      const Rect2 r = screenRect(corner);
      EXPECT_TRUE(inside(r, safeRect)) << corner << " " << describe(r);
      EXPECT_FALSE(r.overlaps(targetsOnScreen)) << corner << " covers the play";
      topBand = std::min(topBand, r.minY);
    }

    // The framed area (the level's pieces with their margin) is centred in what the safe area
    // leaves under the top corner interface, and as large as fits there.
    ASSERT_TRUE(fit().playArea());
    const Rect2 area = toScreen(*fit().playArea());
    EXPECT_TRUE(inside(targets, *fit().playArea()));
    EXPECT_NEAR((area.minX + area.maxX) * 0.5f, (safeRect.minX + safeRect.maxX) * 0.5f, 1.0f);
    EXPECT_NEAR((area.minY + area.maxY) * 0.5f, (safeRect.minY + topBand) * 0.5f, 1.0f);
    EXPECT_GE(area.minX, safeRect.minX - 0.5f);
    EXPECT_LE(area.maxX, safeRect.maxX + 0.5f);
    EXPECT_GE(area.minY, safeRect.minY - 0.5f);
    EXPECT_LE(area.maxY, topBand + 0.5f);
    const bool fillsWidth = std::abs(area.width() - safeRect.width()) < 1.0f;
    const bool fillsHeight = std::abs(area.height() - (topBand - safeRect.minY)) < 1.0f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "the area is as large as the free part allows";
  }

  std::unique_ptr<RenderDevice> device;
};

TEST_P(GibbetLevelCameraTest, BowAndTargetsAreWholeCentredAndClearOfTheCornersOnEveryShape) {
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    load(shape.width, shape.height);
    expectFramed();
  }
}

TEST_P(GibbetLevelCameraTest, AResizedWindowFramesTheSameAreaAgainBeforeTheNextFrameIsDrawn) {
  load(1280, 720);
  ASSERT_TRUE(fit().playArea());
  const Rect2 area = *fit().playArea();
  for (const ScreenShape& shape : {kShapes[0], kShapes[3], kShapes[2]}) {
    SCOPED_TRACE(shape.name);
    Screen::setSize(shape.width, shape.height);
    steps(1);
    expectFramed();
    const Rect2 now = *fit().playArea();
    EXPECT_FLOAT_EQ(now.minX, area.minX) << "the area is kept as first measured";
    EXPECT_FLOAT_EQ(now.maxY, area.maxY);
  }
}

TEST_P(GibbetLevelCameraTest, ANotchKeepsTheCornerInterfaceAndThePlayInsideTheSafeArea) {
  const std::pair<ScreenShape, ScreenInsets> cases[] = {
      {kShapes[1], {90, 0, 60, 0}},    // landscape, notch on the left, rounded corner right
      {kShapes[2], {120, 20, 0, 30}},  // a wide phone turned the other way
      {kShapes[4], {0, 60, 0, 110}},   // portrait: notch at the top, home bar at the bottom
  };
  for (const auto& [shape, insets] : cases) {
    SCOPED_TRACE(shape.name);
    load(shape.width, shape.height, insets);
    expectFramed();
  }
}

// Pixels of the camera's clear colour along the edges of a drawn frame: places the scenery
// does not cover.
int clearPixelsOnTheEdges(const Image& frame, const Color& clear) {
  const std::uint8_t r = DrawList::toByte(clear.r), g = DrawList::toByte(clear.g),
                     b = DrawList::toByte(clear.b);
  int found = 0;
  auto check = [&](int x, int y) {
    const std::uint8_t* p = frame.at(x, y);
    if (std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2) ++found;
  };
  for (int x = 0; x < frame.width; ++x) {
    for (int y : {0, 1, frame.height / 2, frame.height - 2, frame.height - 1}) check(x, y);
  }
  for (int y = 0; y < frame.height; ++y) {
    for (int x : {0, 1, frame.width / 2, frame.width - 2, frame.width - 1}) check(x, y);
  }
  return found;
}

TEST_P(GibbetLevelCameraTest, TheSceneryCoversTheWholeViewOnEveryShape) {
  for (const ScreenShape& shape : {kShapes[0], kShapes[2], kShapes[3], ScreenShape{"32:9", 2560, 720}}) {
    SCOPED_TRACE(shape.name);
    load(shape.width, shape.height);
    device = RenderDevice::createOffscreen(shape.width, shape.height);
    engine->system<RenderSystem>()->setDevice(device.get());
    steps(1);
    const Image frame = device->readPixels();
    EXPECT_EQ(clearPixelsOnTheEdges(frame, Camera::main()->backgroundColor), 0);
    engine->system<RenderSystem>()->setDevice(nullptr);
    device.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, GibbetLevelCameraTest, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace tw::test
