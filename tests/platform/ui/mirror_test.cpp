/*
 * Checks that mirrorHorizontally turns a panel and everything below it over from left to right.
 * The test notes the world rectangles of a panel, four children and a grandchild, mirrors once and
 * compares them with their reflections, then mirrors again and expects the start back. Text
 * alignment and the side a fill starts from are followed along the way.
 */
#include "platform/ui/mirror.h"

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

class MirrorTest : public UiTest {};

// Corner 0 is the lower left and corner 2 the upper right. They are not sorted, so an element
// flipped by a negative scale would give minX above maxX and fail the comparison.
Rect2 worldRect(const RectTransform& r) {
  const auto c = r.worldCorners();
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The subtree ends where its mirror image over the vertical middle of the root's parent was
// (the root turned over in its parent, each element in its own), whatever the anchors and
// pivots; what reads along the row turns; twice gives the layout back.
TEST_F(MirrorTest, ElementsMoveToTheirMirrorImageInTheParent) {
  Canvas& canvas = makeCanvas();
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  // Off centre on purpose: in canvas units from the middle it spans -500 to 100 and must end at
  // -100 to 500.
  RectTransform& panel = makeRect("Panel", canvas.transform(), {-200, 50}, {600, 400});
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
  };
  const Case cases[] = {
      {"left edge", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {80, 80}},
      {"row button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {-130, 70}, {90, 90}},
      {"pivot at a side", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {120, 40}},
      {"stretched unevenly", {0.1f, 0.2f}, {0.6f, 0.9f}, {0.3f, 0.5f}, {15, 5}, {-10, 0}},
  };
  std::vector<RectTransform*> elements;
  for (const Case& c : cases) {
    RectTransform& r = makeRect(c.name, panel, c.position, c.size, c.anchorMin, c.pivot);
    r.setAnchorMax(c.anchorMax);
    // Given again now that both anchors stand, since the position is measured from them.
    r.setAnchoredPosition(c.position);
    elements.push_back(&r);
  }
  RectTransform& labelRect = makeRect("Label", *elements[0], {0, 0}, {200, 40}, {0, 0.5f}, {0, 0.5f});
  ui::Text& label = labelRect.gameObject().AddComponent<ui::Text>();
  label.alignment = TextAnchor::UpperLeft;
  // Index 1 is the "row button" case; reordering the cases moves this image.
  ui::Image& fill = elements[1]->gameObject().AddComponent<ui::Image>();
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillOrigin = 0;

  const Rect2 screen = worldRect(static_cast<RectTransform&>(canvas.transform()));
  // One axis serves all: turning the panel in the canvas and a child in the panel adds up to
  // reflecting the child over the canvas's middle.
  const float axis = (screen.minX + screen.maxX) / 2;
  elements.push_back(&panel);
  std::vector<Rect2> before;
  for (RectTransform* r : elements) before.push_back(worldRect(*r));
  before.push_back(worldRect(labelRect));

  mirrorHorizontally(panel);
  // Added last to match before, where the label's rectangle also follows the panel's.
  elements.push_back(&labelRect);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(elements[i]->gameObject().name());
    const Rect2 now = worldRect(*elements[i]);
    EXPECT_NEAR(now.minX, 2 * axis - before[i].maxX, 1e-3f);
    EXPECT_NEAR(now.maxX, 2 * axis - before[i].minX, 1e-3f);
    EXPECT_NEAR(now.minY, before[i].minY, 1e-3f);
    EXPECT_NEAR(now.maxY, before[i].maxY, 1e-3f);
  }
  EXPECT_EQ(label.alignment, TextAnchor::UpperRight);
  EXPECT_EQ(fill.fillOrigin, 1);

  mirrorHorizontally(panel);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Rect2 now = worldRect(*elements[i]);
    EXPECT_NEAR(now.minX, before[i].minX, 1e-3f);
    EXPECT_NEAR(now.maxX, before[i].maxX, 1e-3f);
  }
  EXPECT_EQ(label.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(fill.fillOrigin, 0);
}

}  // namespace
}  // namespace tw::test
