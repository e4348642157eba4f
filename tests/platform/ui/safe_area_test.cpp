// Interface elements kept to the safe area (SafeAreaAnchors) and cameras fitted to a play area
// (CameraFit): at every screen shape, with and without insets, after resizes.
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/camera_fit.h"
#include "platform/ui/safe_area_anchors.h"
#include "ui_fixture.h"

#include <algorithm>

namespace tw::test {
namespace {

Rect2 extent(const RectTransform& r) {
  const std::array<Vec2, 4> c = r.worldCorners();
  return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

class SafeAreaTest : public UiTest {
 protected:
  // Four 100 x 50 elements 20 canvas units in from each corner, and a bar stretched along the
  // top, all kept to the safe area; one more top-left element left alone.
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = makeCanvas();
    Transform& root = canvas.transform();
    const Vec2 size{100, 50};
    corners[0] = &makeRect("TopLeft", root, {20, -20}, size, {0, 1}, {0, 1});
    corners[1] = &makeRect("TopRight", root, {-20, -20}, size, {1, 1}, {1, 1});
    corners[2] = &makeRect("BottomLeft", root, {20, 20}, size, {0, 0}, {0, 0});
    corners[3] = &makeRect("BottomRight", root, {-20, 20}, size, {1, 0}, {1, 0});
    bar = &makeRect("Bar", root, {0, 0}, {0, 40}, {0, 1}, {0.5f, 1});
    bar->setAnchorMax({1, 1});
    plain = &makeRect("Plain", root, {20, -20}, size, {0, 1}, {0, 1});
    for (RectTransform* r : corners) r->gameObject().AddComponent<SafeAreaAnchors>();
    bar->gameObject().AddComponent<SafeAreaAnchors>();
    frames();
  }

  // Each corner element sits 20 units (canvas scale 1 at 1280 wide) in from the safe area's
  // corner, the bar spans the safe area's width at its top.
  void expectPlaced(float scale) {
    const ScreenArea s = Screen::safeArea();
    const float in = 20 * scale, w = 100 * scale, h = 50 * scale;
    const float left = s.x, right = s.x + s.width, bottom = s.y, top = s.y + s.height;
    const Rect2 want[4] = {{left + in, top - in - h, left + in + w, top - in},
                           {right - in - w, top - in - h, right - in, top - in},
                           {left + in, bottom + in, left + in + w, bottom + in + h},
                           {right - in - w, bottom + in, right - in, bottom + in + h}};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(corners[i]->gameObject().name());
      const Rect2 got = extent(*corners[i]);
      EXPECT_NEAR(got.minX, want[i].minX, 0.05f);
      EXPECT_NEAR(got.minY, want[i].minY, 0.05f);
      EXPECT_NEAR(got.maxX, want[i].maxX, 0.05f);
      EXPECT_NEAR(got.maxY, want[i].maxY, 0.05f);
    }
    const Rect2 b = extent(*bar);
    EXPECT_NEAR(b.minX, left, 0.05f);
    EXPECT_NEAR(b.maxX, right, 0.05f);
    EXPECT_NEAR(b.maxY, top, 0.05f);
  }

  RectTransform* corners[4] = {};
  RectTransform* bar = nullptr;
  RectTransform* plain = nullptr;
};

TEST_F(SafeAreaTest, CornerElementsKeepTheirDistanceFromTheSafeAreasCorners) {
  struct Case {
    int width, height;
    ScreenInsets insets;
  };
  const Case cases[] = {
      {1280, 720, {}},
      {1280, 720, {90, 0, 60, 0}},
      {1680, 720, {120, 20, 0, 30}},
      {720, 1280, {0, 60, 0, 110}},
      {1024, 768, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " insets " << c.insets.left
                                      << "," << c.insets.bottom << "," << c.insets.right << ","
                                      << c.insets.top);
    Screen::setSize(c.width, c.height);
    Screen::setSafeAreaInsets(c.insets);
    frames();
    expectPlaced(static_cast<float>(c.width) / 1280.0f);
    // The element without the component stays on the screen's corner.
    const Rect2 p = extent(*plain);
    EXPECT_NEAR(p.minX, 20 * c.width / 1280.0f, 0.05f);
    EXPECT_NEAR(p.maxY, c.height - 20 * c.width / 1280.0f, 0.05f);
  }
}

TEST_F(SafeAreaTest, WithoutInsetsTheElementsStayAsAuthoredAndAnEnabledOneIsPlacedAtOnce) {
  for (RectTransform* r : corners) {
    EXPECT_EQ(r->anchorMin(), r->GetComponent<SafeAreaAnchors>()->authoredAnchorMin());
    EXPECT_EQ(r->anchorMax(), r->GetComponent<SafeAreaAnchors>()->authoredAnchorMax());
  }
  corners[1]->gameObject().SetActive(false);
  Screen::setSafeAreaInsets({0, 0, 75, 0});
  corners[1]->gameObject().SetActive(true);
  // Before any frame: enabling it placed it.
  EXPECT_NEAR(extent(*corners[1]).maxX, 1280 - 75 - 20, 0.05f);
}

// A camera and a level-like content: pieces under a root tagged "Play" and a backdrop.
class CameraFitTest : public UiTest {
 protected:
  Camera& camera() {
    GameObject& o = GameObject::Create("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = 3.6f;
    return c;
  }
  // A 1 x 1 square at `at`, under `parent`.
  GameObject& piece(const std::string& name, Vec2 at, Transform* parent,
                    const std::string& layer = "Default") {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().setPosition({at, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::load(uiFixtures(), "square");
    r.setSortingLayerName(layer);
    return o;
  }
  CameraFit& level() {
    GameObject& root = GameObject::Create("Lvl");
    root.setTag("Play");
    // The pieces span x -5 .. 3 and y -2 .. 1.5 (squares are 1 across).
    piece("Bow", {-4.5f, -1.5f}, &root.transform());
    GameObject& victim = piece("Victim", {2.5f, -0.5f}, &root.transform());
    piece("Rope", {2.5f, 1.0f}, &victim.transform());
    GameObject& backdrop = piece("Backdrop", {0, 0}, &root.transform(), "Background");
    backdrop.transform().setLocalScale({40, 20, 1});
    piece("Sky", {0, 0}, &root.transform()).GetComponent<SpriteRenderer>()->fillView = true;
    piece("Elsewhere", {30, 30}, nullptr);  // not under the tagged root
    GameObject& fitter = GameObject::Create("Fit");
    CameraFit& fit = fitter.AddComponent<CameraFit>();
    fit.contentTag = "Play";
    fit.margin = 0.5f;
    return fit;
  }
};

TEST_F(CameraFitTest, TheViewShowsTheAreaWholeAndCentredAndAsLargeAsFits) {
  struct Case {
    Rect2 area;
    int width, height;
    ScreenArea free;
  };
  const Case cases[] = {
      {{-5.5f, -2.5f, 3.5f, 2.0f}, 1280, 720, {0, 0, 1280, 720}},
      {{-5.5f, -2.5f, 3.5f, 2.0f}, 1024, 768, {0, 0, 1024, 768}},
      {{-5.5f, -2.5f, 3.5f, 2.0f}, 1680, 720, {0, 0, 1680, 720}},
      {{-5.5f, -2.5f, 3.5f, 2.0f}, 600, 900, {0, 0, 600, 900}},
      {{0, 0, 30, 1}, 720, 1280, {0, 60, 720, 1110}},
      {{-1, -8, 1, 8}, 2560, 720, {120, 20, 2440, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const CameraFit::View v = CameraFit::fitView(c.area, c.width, c.height, c.free);
    const float ppu = c.height / (2.0f * v.orthographicSize);
    // The area in screen pixels.
    const float x0 = c.width * 0.5f + (c.area.minX - v.center.x) * ppu;
    const float x1 = c.width * 0.5f + (c.area.maxX - v.center.x) * ppu;
    const float y0 = c.height * 0.5f + (c.area.minY - v.center.y) * ppu;
    const float y1 = c.height * 0.5f + (c.area.maxY - v.center.y) * ppu;
    EXPECT_GE(x0, c.free.x - 0.01f);
    EXPECT_LE(x1, c.free.x + c.free.width + 0.01f);
    EXPECT_GE(y0, c.free.y - 0.01f);
    EXPECT_LE(y1, c.free.y + c.free.height + 0.01f);
    EXPECT_NEAR((x0 + x1) * 0.5f, c.free.x + c.free.width * 0.5f, 0.01f);
    EXPECT_NEAR((y0 + y1) * 0.5f, c.free.y + c.free.height * 0.5f, 0.01f);
    EXPECT_TRUE(std::abs((x1 - x0) - c.free.width) < 0.01f ||
                std::abs((y1 - y0) - c.free.height) < 0.01f);
  }
  const CameraFit::View floor =
      CameraFit::fitView({-1, -1, 1, 1}, 1280, 720, {0, 0, 1280, 720}, 3.6f);
  EXPECT_FLOAT_EQ(floor.orthographicSize, 3.6f) << "never closer than the floor";
}

TEST_F(CameraFitTest, TheContentIsMeasuredOnceAndFittedAgainOnEveryResize) {
  Camera& cam = camera();
  CameraFit& fit = level();
  frames();
  ASSERT_TRUE(fit.playArea());
  const Rect2 area = *fit.playArea();
  // The pieces with the margin; the backdrop and the object outside the root do not count.
  EXPECT_FLOAT_EQ(area.minX, -5.5f);
  EXPECT_FLOAT_EQ(area.maxX, 3.5f);
  EXPECT_FLOAT_EQ(area.minY, -2.5f);
  EXPECT_FLOAT_EQ(area.maxY, 2.0f);
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {1680, 720}, {600, 900}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    Screen::setSize(w, h);
    // The pieces move; the framing keeps the area first measured.
    GameObject::Find("Victim")->transform().setPosition({9, 9, 0});
    frames();
    const CameraFit::View want = CameraFit::fitView(area, w, h, {0, 0, float(w), float(h)});
    EXPECT_FLOAT_EQ(cam.orthographicSize, want.orthographicSize);
    EXPECT_FLOAT_EQ(cam.transform().position().x, want.center.x);
    EXPECT_FLOAT_EQ(cam.transform().position().y, want.center.y);
    EXPECT_FLOAT_EQ(cam.transform().position().z, -10) << "its depth stays";
    const Rect2 view = cam.worldRect();
    EXPECT_LE(view.minX, area.minX + 1e-3f);
    EXPECT_GE(view.maxX, area.maxX - 1e-3f);
    EXPECT_LE(view.minY, area.minY + 1e-3f);
    EXPECT_GE(view.maxY, area.maxY - 1e-3f);
  }
  fit.Refit();
  EXPECT_FLOAT_EQ(fit.playArea()->maxX, 9.5f + 0.5f) << "Refit measures again";
}

TEST_F(CameraFitTest, AnAuthoredAreaWinsAndInterfaceBandsAndInsetsAreKeptClear) {
  Camera& cam = camera();
  CameraFit& fit = level();
  fit.areaMin = {-4, -1};
  fit.areaMax = {4, 1};
  Canvas& canvas = makeCanvas();
  // A readout 100 units tall along the top-left, a button bar 60 tall at the bottom-right.
  RectTransform& readout = makeRect("Readout", canvas.transform(), {0, 0}, {300, 100}, {0, 1}, {0, 1});
  RectTransform& buttons = makeRect("Buttons", canvas.transform(), {0, 0}, {200, 60}, {1, 0}, {1, 0});
  fit.keepClearOf = {&readout.gameObject(), &buttons.gameObject()};
  Screen::setSize(1680, 720);
  Screen::setSafeAreaInsets({100, 0, 0, 0});
  frames();
  ASSERT_TRUE(fit.playArea());
  EXPECT_FLOAT_EQ(fit.playArea()->minX, -4.5f) << "the authored area with the margin";
  const ScreenArea free = fit.freeArea();
  const float scale = 1680.0f / 1280.0f;
  EXPECT_FLOAT_EQ(free.x, 100);
  EXPECT_NEAR(free.y, 60 * scale, 0.01f);
  EXPECT_NEAR(free.y + free.height, 720 - 100 * scale, 0.01f);
  // The area lies in that band, clear of both elements.
  const Vec3 low = cam.WorldToScreenPoint({fit.playArea()->minX, fit.playArea()->minY, 0});
  const Vec3 high = cam.WorldToScreenPoint({fit.playArea()->maxX, fit.playArea()->maxY, 0});
  EXPECT_GE(low.x, 100 - 0.01f);
  EXPECT_GE(low.y, free.y - 0.01f);
  EXPECT_LE(high.y, free.y + free.height + 0.01f);
  EXPECT_NEAR((low.y + high.y) * 0.5f, free.y + free.height * 0.5f, 0.01f);

  // A hidden element reserves nothing; bands that would leave under half the height are not
  // reserved.
  buttons.gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(fit.freeArea().y, 0);
  readout.setSizeDelta({300, 500});
  EXPECT_FLOAT_EQ(fit.freeArea().height, 720);
}

TEST_F(CameraFitTest, WithoutContentTheCameraIsLeftAsAuthored) {
  Camera& cam = camera();
  GameObject& fitter = GameObject::Create("Fit");
  fitter.AddComponent<CameraFit>().contentTag = "Nothing";
  Screen::setSize(1024, 768);
  frames(2);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 3.6f);
  EXPECT_FALSE(fitter.GetComponent<CameraFit>()->playArea());
}

}  // namespace
}  // namespace tw::test
