#include "platform/scene/scene.h"
#include "platform/scene/state_dump.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

#include <fstream>

namespace tw::test {
namespace {

::testing::AssertionResult cornersNear(const std::array<Vec2, 4>& got, Vec2 min, Vec2 max,
                                       float tolerance = 0.01f) {
  // Bottom-left, top-left, top-right, bottom-right.
  const std::array<Vec2, 4> want{min, Vec2{min.x, max.y}, max, Vec2{max.x, min.y}};
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(got[i].x - want[i].x) > tolerance ||
        std::fabs(got[i].y - want[i].y) > tolerance) {
      return ::testing::AssertionFailure()
             << "corner " << i << " is (" << got[i].x << ", " << got[i].y << "), want ("
             << want[i].x << ", " << want[i].y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, TheCanvasScalesFromItsReferenceAndCoversTheScreen) {
  struct Case {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
      {640, 360, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
      {1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.5f},
      // A 5:4 screen: by width nothing changes, by height it grows, between them the mix is
      // logarithmic.
      {1280, 1024, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
      {1280, 1024, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1024.0f / 720.0f},
      {2560, 720, CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2.0f)},
      {800, 600, CanvasScaleMode::ConstantPixelSize, 0.0f, 2.0f},
  };
  Canvas& canvas = makeCanvas();
  canvas.scaleFactor = 2.0f;
  auto& rt = static_cast<RectTransform&>(canvas.transform());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::setSize(c.width, c.height);
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    frames();
    EXPECT_NEAR(canvas.currentScale(), c.scale, 1e-4f);
    EXPECT_NEAR(rt.rect().width() * c.scale, c.width, 0.01f);
    EXPECT_NEAR(rt.rect().height() * c.scale, c.height, 0.01f);
    EXPECT_TRUE(cornersNear(rt.worldCorners(), {0, 0},
                            {static_cast<float>(c.width), static_cast<float>(c.height)}));
  }
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceElementsAtEveryScreenSize) {
  struct Layout {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  };
  // Screen positions are computed from the canvas units: 1280x720 at scale 1; 1600x720
  // matched by width at scale 1.25, so the canvas is 1280 x 576 units.
  struct Case {
    Layout layout;
    Vec2 min720, max720;    // at 1280x720
    Vec2 min1600, max1600;  // at 1600x720
  };
  const Case cases[] = {
      {{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
       {540, 310},
       {740, 410},
       {675, 297.5f},
       {925, 422.5f}},
      {{"pinned to the top right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}},
       {1170, 660},
       {1270, 710},
       {1462.5f, 645},
       {1587.5f, 707.5f}},
      {{"pivot at the lower left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {20, 30}},
       {20, 30},
       {120, 80},
       {25, 37.5f},
       {150, 100}},
      {{"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 80}, {0, 20}},
       {20, 20},
       {1260, 100},
       {25, 25},
       {1575, 125}},
      {{"stretched over everything, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}},
       {50, 50},
       {1230, 670},
       {62.5f, 62.5f},
       {1537.5f, 657.5f}},
  };
  Canvas& canvas = makeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.what);
    Screen::setSize(1280, 720);
    frames();
    GameObject& o = GameObject::Create(c.layout.what);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetParent(&canvas.transform(), false);
    r.setAnchorMin(c.layout.anchorMin);
    r.setAnchorMax(c.layout.anchorMax);
    r.setPivot(c.layout.pivot);
    r.setSizeDelta(c.layout.sizeDelta);
    r.setAnchoredPosition(c.layout.anchoredPosition);
    frames();
    EXPECT_TRUE(cornersNear(r.worldCorners(), c.min720, c.max720));
    Screen::setSize(1600, 720);
    frames();
    EXPECT_TRUE(cornersNear(r.worldCorners(), c.min1600, c.max1600));
    // The layout is what was given, not what the screen made of it.
    EXPECT_EQ(r.anchoredPosition(), c.layout.anchoredPosition);
    EXPECT_EQ(r.sizeDelta(), c.layout.sizeDelta);
    Destroy(&o);
  }
}

TEST_F(RectTransformTest, TheAnchoredPositionStaysWhenTheParentChangesAndFollowsTheLocalPosition) {
  Canvas& canvas = makeCanvas();
  RectTransform& panel = makeRect("Panel", canvas.transform(), {0, 0}, {400, 300});
  RectTransform& corner = makeRect("Corner", panel, {-5, -5}, {20, 20}, {1, 1}, {1, 1});
  frames();
  EXPECT_TRUE(cornersNear(corner.worldCorners(), {815, 485}, {835, 505}));

  // A wider panel takes its pinned child along; the child's own values do not change.
  panel.setSizeDelta({600, 300});
  EXPECT_TRUE(cornersNear(corner.worldCorners(), {915, 485}, {935, 505}));
  EXPECT_EQ(corner.anchoredPosition(), (Vec2{-5, -5}));

  // Moving the local position (as tweens do) moves the anchored position with it.
  const Vec3 local = corner.localPosition();
  corner.setLocalPosition({local.x, local.y - 40, local.z});
  EXPECT_NEAR(corner.anchoredPosition().y, -45.0f, 1e-4f);
  panel.setSizeDelta({600, 500});
  EXPECT_NEAR(corner.anchoredPosition().y, -45.0f, 1e-4f);
  EXPECT_NEAR(corner.worldCorners()[2].y, 360 + 250 - 45, 0.01f);

  // Offsets are the corners relative to the anchors.
  RectTransform& fill = makeRect("Fill", panel, {0, 0}, {0, 0});
  fill.setAnchorMin({0, 0});
  fill.setAnchorMax({1, 1});
  fill.setOffsetMin({10, 20});
  fill.setOffsetMax({-30, -40});
  EXPECT_NEAR(fill.rect().width(), 600 - 40, 1e-3f);
  EXPECT_NEAR(fill.rect().height(), 500 - 60, 1e-3f);
  EXPECT_NEAR(fill.offsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(fill.offsetMax().y, -40, 1e-3f);
  EXPECT_TRUE(cornersNear(fill.worldCorners(), {350, 130}, {910, 570}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPoseAndLaysOutInTheNewParent) {
  Canvas& canvas = makeCanvas();
  RectTransform& left = makeRect("Left", canvas.transform(), {-300, 0}, {200, 200});
  RectTransform& right = makeRect("Right", canvas.transform(), {300, 0}, {400, 100});
  RectTransform& item = makeRect("Item", left, {10, 10}, {50, 50}, {0, 0});
  frames();
  const auto before = item.worldCorners();
  item.SetParent(&right, true);
  frames();
  EXPECT_TRUE(cornersNear(item.worldCorners(), before[0], before[2]));
  // From now on it is anchored in the new parent: widening it to the left (pivot right) moves
  // the item with the parent's lower-left corner.
  right.setPivot({1, 0.5f});
  right.setAnchoredPosition({500, 0});
  const auto moved = item.worldCorners();
  right.setSizeDelta({600, 100});
  EXPECT_NEAR(item.worldCorners()[0].x, moved[0].x - 200, 0.01f);
}

// The layout walks a canvas only when something changed; these are the changes it must not
// miss. Positions are read with Transform::position(), which lays nothing out itself, so each
// reading shows what the layout (or a setter) already did.
TEST_F(RectTransformTest, EveryKindOfChangeIsLaidOutWithoutWaitingForAnotherOne) {
  Canvas& canvas = makeCanvas();
  // A panel with its pivot in its lower-left corner, so that a child on its centre sits at
  // half its size from the pivot.
  RectTransform& panel = makeRect("Panel", canvas.transform(), {-200, -150}, {400, 300},
                                  {0.5f, 0.5f}, {0, 0});
  // A stretched inset, and a grandchild on its top edge.
  RectTransform& inset = makeRect("Inset", panel, {0, 0}, {-40, -40}, {0, 0});
  inset.setAnchorMax({1, 1});
  RectTransform& top = makeRect("Top", inset, {0, -5}, {20, 10}, {0.5f, 1}, {0.5f, 1});
  frames();
  // The canvas's centre is at (640, 360); the panel's lower-left corner there less (200, 150).
  EXPECT_NEAR(top.position().x, 440 + 200, 0.01f);
  EXPECT_NEAR(top.position().y, 210 + 300 - 20 - 5, 0.01f);

  // A parent's new size reaches its grandchildren at once.
  panel.setSizeDelta({600, 400});
  EXPECT_NEAR(top.position().x, 440 + 300, 0.01f);
  EXPECT_NEAR(top.position().y, 210 + 400 - 20 - 5, 0.01f);
  EXPECT_NEAR(inset.rect().width(), 600 - 40, 0.01f);

  // A new element nobody has set anything on yet sits on its anchors at the next frame.
  GameObject& fresh = GameObject::Create("Fresh");
  auto& freshRect = fresh.AddComponent<RectTransform>();
  freshRect.SetParent(&panel, false);
  freshRect.setLocalPosition({10, 0, 0});
  frames();
  EXPECT_NEAR(fresh.transform().position().x, 440 + 300 + 10, 0.01f);
  EXPECT_NEAR(fresh.transform().position().y, 210 + 200, 0.01f);

  // A new parent of another size: its rectangle is the new one at once, and its children
  // follow it at the next frame.
  RectTransform& wide = makeRect("Wide", canvas.transform(), {0, 0}, {1000, 100});
  GameObject& inner = GameObject::Create("Inner");
  auto& innerRect = inner.AddComponent<RectTransform>();
  innerRect.SetParent(&inset, false);
  innerRect.setAnchorMin({1, 0.5f});
  innerRect.setAnchorMax({1, 0.5f});
  innerRect.setAnchoredPosition({0, 0});
  frames();
  const float innerBefore = inner.transform().position().x;
  inset.SetParent(&wide, true);
  EXPECT_NEAR(inset.rect().width(), 1000 - 40, 0.01f);
  frames();
  // Pinned to the inset's right edge, which moved out by half of what the inset grew.
  EXPECT_NEAR(inner.transform().position().x - innerBefore, ((1000 - 40) - (600 - 40)) * 0.5f,
              0.01f);

  // A new screen size reaches every element at the next frame: matched by width, 1.25 pixels a
  // unit, the canvas 576 units tall; the inset (now 60 tall) sits 100 right of the centre and
  // 50 up, the top element 25 above the inset's centre.
  Screen::setSize(1600, 720);
  frames();
  EXPECT_NEAR(top.position().x, 800 + 1.25f * 100, 0.01f);
  EXPECT_NEAR(top.position().y, 360 + 1.25f * (50 + 25), 0.01f);
}

// A canvas under an inactive object is not laid out; what changed meanwhile is laid out in the
// frame it is shown.
TEST_F(RectTransformTest, APanelShownAgainIsLaidOutForWhatChangedWhileItWasHidden) {
  Canvas& canvas = makeCanvas();
  RectTransform& box = makeRect("Box", canvas.transform(), {0, 0}, {100, 100}, {1, 1}, {1, 1});
  frames();
  EXPECT_NEAR(box.position().x, 1280, 0.01f);
  canvas.gameObject().SetActive(false);
  frames();
  GameObject& badge = GameObject::Create("Badge");
  auto& badgeRect = badge.AddComponent<RectTransform>();
  badgeRect.SetParent(&box, false);
  Screen::setSize(1600, 720);
  frames();
  canvas.gameObject().SetActive(true);
  frames();
  EXPECT_NEAR(box.position().x, 1600, 0.01f);
  // On the box's centre: 50 units left of its pivot, 1.25 pixels a unit.
  EXPECT_NEAR(badge.transform().position().x, 1600 - 62.5f, 0.01f);
}

TEST_F(RectTransformTest, SceneFilesGiveObjectsRectTransforms) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "Layout.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "Bar", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "sizeDelta": [0, 60], "anchoredPosition": [0, -10]}}]},
       {"name": "Gauge", "components": [{"type": "RectTransform", "fields": {
          "pivot": [0, 0.5], "sizeDelta": [300, 40], "anchoredPosition": [-300, 0]}}],
        "children": [
          {"name": "Inset", "components": [{"type": "RectTransform", "fields": {
             "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10]}}]}]}
     ]}]})";
  engine->loadSceneNow("Layout", -1, (folder / "scenes" / "Layout.json").string());
  frames();
  GameObject* bar = GameObject::Find("Canvas/Bar");
  ASSERT_NE(bar, nullptr);
  auto* r = dynamic_cast<RectTransform*>(&bar->transform());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(&bar->components()[0]->type(), &r->type()) << "it took the Transform's place";
  EXPECT_TRUE(cornersNear(r->worldCorners(), {0, 650}, {1280, 710}));
  // A stretched child without a position of its own sits on its anchors, whatever the parent's
  // pivot.
  auto* inset = dynamic_cast<RectTransform*>(&GameObject::Find("Canvas/Gauge/Inset")->transform());
  ASSERT_NE(inset, nullptr);
  EXPECT_TRUE(cornersNear(inset->worldCorners(), {350, 345}, {630, 375}));

  const auto dump = StateDump::build(*engine);
  const auto& fields = dump["objects"][1]["components"][0]["fields"];
  EXPECT_EQ(dump["objects"][1]["path"], "Canvas/Bar");
  EXPECT_EQ(fields["anchoredPosition"][1].get<float>(), -10.0f);
  EXPECT_EQ(fields["sizeDelta"][1].get<float>(), 60.0f);
  EXPECT_EQ(fields["anchorMin"][1].get<float>(), 1.0f);
}

}  // namespace
}  // namespace tw::test
