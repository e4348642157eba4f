/*
 * Builds a ScrollRect with a ScrollSnapRect beside it on the view and checks where the pager puts
 * its pages, which page it settles on and what it does to the arrows and icons. SetUp makes only
 * the canvas; a test calls build() with the variation it needs, sets any further fields, then runs
 * frames(), after which the pager's state can be read. Steps and drags then start a snap, which
 * settle() runs to its end before the final position is compared. Tests with several cases call
 * TearDown and SetUp themselves between builds.
 */
#include "platform/ui/scroll_snap_rect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

#include "platform/render/sprite.h"

namespace tw::test {
namespace {

// A 500.5 x 300.25 view in the middle of the screen with a pager over four
// pages, two arrow buttons below it and four page icons; the sprite "square" marks the selected
// page, "wide" the others.
class ScrollSnapRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = &makeCanvas();
  }
  // Runs no frame, so a test can still change fields such as startingPage before the pager first
  // reads them. The default iconWithoutImage of -1 matches no index, so every icon gets an Image.
  void build(int pages = 4, bool horizontal = true, bool vertical = false, int icons = 4,
             int iconWithoutImage = -1) {
    view = &makeRect("View", canvas->transform(), {0, 0}, {500.5f, 300.25f});
    view->gameObject().AddComponent<ui::Image>();
    view->gameObject().AddComponent<ui::RectMask2D>();
    scroll = &view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    // Without inertia, whatever moves the content after a release is the snap alone.
    scroll->inertia = false;
    snap = &view->gameObject().AddComponent<ui::ScrollSnapRect>();
    // The sizes of the content and the pages are placeholders: the pager is expected to replace
    // them with sizes taken from the view.
    content = &makeRect("Content", *view, {0, 0}, {10, 10}, {0, 0});
    for (int i = 0; i < pages; ++i)
      makeRect("Page " + std::to_string(i), *content, {0, 0}, {50, 50}, {0, 1});
    scroll->content = content;
    prev = &makeRect("Prev", canvas->transform(), {-100, -250}, {80, 80}).gameObject();
    next = &makeRect("Next", canvas->transform(), {100, -250}, {80, 80}).gameObject();
    for (GameObject* arrow : {prev, next}) {
      arrow->AddComponent<ui::Image>();
      arrow->AddComponent<ui::Button>();
    }
    // No click listener is added here; the pager has to connect the buttons itself.
    snap->prevButton = prev;
    snap->nextButton = next;
    RectTransform& holder = makeRect("Icons", canvas->transform(), {0, 250}, {200, 30});
    for (int i = 0; i < icons; ++i) {
      GameObject& icon =
          makeRect("Icon " + std::to_string(i), holder, {30.0f * i, 0}, {20, 20}).gameObject();
      if (i != iconWithoutImage) icon.AddComponent<ui::Image>();
    }
    snap->pageSelectionIcons = &holder;
    snap->selectedPage = Sprite::find("square");
    snap->unselectedPage = Sprite::find("wide");
  }
  // The limit of 600 frames, 10 s at 60 frames a second, lets a snap that never ends fail the next
  // expectation instead of hanging the test.
  void settle() {
    for (int i = 0; i < 600 && snap->snapping(); ++i) frames();
  }
  Vec2 contentAt() const { return content->anchoredPosition(); }
  RectTransform& page(int i) { return dynamic_cast<RectTransform&>(*content->GetChild(i)); }
  // The icon must have an Image, since the component is dereferenced unchecked.
  std::string iconSprite(int i) {
    return snap->pageSelectionIcons->GetChild(i)
        ->gameObject()
        .GetComponent<ui::Image>()
        ->sprite.name();
  }

  // SetUp renews the canvas and build() the rest, so after another SetUp the others are stale
  // until build() runs.
  Canvas* canvas = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ui::ScrollRect* scroll = nullptr;
  ui::ScrollSnapRect* snap = nullptr;
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
};

TEST_F(ScrollSnapRectTest, PagesAreLaidOutOneViewApartAlongThePagingAxis) {
  struct Case {
    bool horizontal, vertical;
    bool warns;
    bool pagesHorizontally;
  };
  // Exactly one direction must be set; with both or neither the pager warns and pages
  // horizontally.
  for (Case c : {Case{true, false, false, true}, Case{false, true, false, false},
                 Case{true, true, true, true}, Case{false, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
    TearDown();
    SetUp();
    // Capturing starts before the build so that a warning given during setup is caught.
    LogCapture log;
    build(4, c.horizontal, c.vertical);
    frames();
    EXPECT_EQ(log.contains("warning", "Confusing setting of horizontal/vertical direction"),
              c.warns);
    ASSERT_EQ(snap->pageCount(), 4);
    EXPECT_EQ(snap->horizontalPaging(), c.pagesHorizontally);
    // W is the view's length, fractions and all.
    const float w = c.pagesHorizontally ? 500.5f : 300.25f;
    EXPECT_EQ(content->sizeDelta(), c.pagesHorizontally ? (Vec2{4 * w, 0}) : (Vec2{0, 4 * w}));
    // Pages are centred on the content's middle. With w = 500.5 they lie at x -750.75, -250.25,
    // 250.25 and 750.75; vertically the first is topmost, at 450.375 for w = 300.25. The content
    // moves the opposite way to show a page, so page 0 needs it at x 750.75.
    for (int i = 0; i < 4; ++i) {
      const float along = c.pagesHorizontally ? w / 2 - 2 * w + i * w : 2 * w - w / 2 - i * w;
      const Vec2 place = c.pagesHorizontally ? Vec2{along, 0} : Vec2{0, along};
      EXPECT_EQ(page(i).anchoredPosition(), place) << "page " << i;
      EXPECT_EQ(page(i).rect().width(), view->rect().width()) << "each page is the view's size";
      EXPECT_EQ(snap->pagePosition(i), (Vec2{-place.x, -place.y}));
    }
    // The view shows the first page: its middle is the view's middle.
    Canvas::ForceUpdateCanvases();
    auto corners = page(0).worldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the page's centre.
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 640.0f, 1e-3f);
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 360.0f, 1e-3f);
  }
}

TEST_F(ScrollSnapRectTest, TheArrowsStepAndHideAtTheEndsAndTheIconsFollow) {
  build();
  snap->startingPage = 9;  // clamped to the last page
  frames();
  EXPECT_EQ(snap->currentPage(), 3);
  EXPECT_EQ(contentAt(), snap->pagePosition(3));
  EXPECT_TRUE(prev->activeSelf());
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(iconSprite(3), "square");
  EXPECT_EQ(iconSprite(0), "wide");

  // No frame runs between the presses: the second steps on from the page already chosen, 3 to 2 to
  // 1, not from where the content still is.
  prev->GetComponent<ui::Button>()->Press();
  prev->GetComponent<ui::Button>()->Press();
  EXPECT_EQ(snap->currentPage(), 1);
  EXPECT_TRUE(next->activeSelf());
  // The snap closes in by decelerationRate × frame time of the way each frame, on real time.
  const float before = contentAt().x;
  frames();
  // The rate is left at its default of 10, so one frame covers a sixth of the way: from -750.75
  // towards 250.25 that is about 166.8 units.
  const float t = 10.0f / 60.0f;
  EXPECT_NEAR(contentAt().x, before + (snap->pagePosition(1).x - before) * t, 1e-2f);
  settle();
  EXPECT_EQ(contentAt(), snap->pagePosition(1));
  EXPECT_EQ(iconSprite(1), "square");
  EXPECT_EQ(iconSprite(3), "wide");
  // The second step starts from page 0 and has nowhere to go.
  snap->PreviousScreen();
  snap->PreviousScreen();
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_FALSE(prev->activeSelf());
  settle();
  EXPECT_EQ(iconSprite(0), "square");

  // SetPage jumps without a snap, so the position is right before any frame runs.
  snap->SetPage(2);
  EXPECT_FALSE(snap->snapping());
  EXPECT_EQ(contentAt(), snap->pagePosition(2));
  snap->GoToScreen(-4);
  EXPECT_EQ(snap->currentPage(), 0);
}

// The familiar thresholds: a swipe is under 0.3 s and over 100 units, and less than a page.
TEST_F(ScrollSnapRectTest, AQuickDragPagesByOneAndASlowOneSnapsToTheNearestPage) {
  struct Case {
    const char* what;
    float by;
    int moves, pause;
    int page;
  };
  // Each move takes one frame and is followed by `pause` more: 12 moves alone last 0.2 s, 12 moves
  // with 3 extra frames each last 48 frames, 0.8 s. Half a page is 250.25 units, so the slow 150
  // falls back and the slow 300 goes on, while the quick 150 pages although it is short of half.
  const Case cases[] = {
      {"150 in 0.2 s", -150, 12, 0, 1},
      {"150 in 0.5 s", -150, 10, 2, 0},
      {"95 in 0.1 s", -95, 6, 0, 0},
      {"300 in 0.8 s", -300, 12, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build();
    frames();
    // The drag starts once the pointer is past the threshold: move well past it first, so that
    // the content travels the whole `by` while the drag is timed.
    press({640, 360});
    moveTo({660, 360});
    for (int i = 1; i <= c.moves; ++i) {
      moveTo({660 + c.by * static_cast<float>(i) / static_cast<float>(c.moves), 360});
      frames(c.pause);
    }
    release({660 + c.by, 360});
    EXPECT_FALSE(scroll->dragging());
    settle();
    EXPECT_EQ(snap->currentPage(), c.page);
    EXPECT_EQ(contentAt(), snap->pagePosition(c.page));
  }
}

TEST_F(ScrollSnapRectTest, AViewThatChangesSizeKeepsWholePagesAndItsPage) {
  build();
  frames();
  snap->SetPage(2);
  // The pager is not told of the new size and has to notice it during the frame. Page 2 then needs
  // the content at x -400 instead of -250.25, and it is placed there directly, as no settle() is
  // needed.
  view->setSizeDelta({800, 300});
  frames();
  EXPECT_EQ(page(1).anchoredPosition().x - page(0).anchoredPosition().x, 800.0f);
  EXPECT_EQ(page(2).rect().width(), 800.0f);
  EXPECT_EQ(snap->currentPage(), 2);
  EXPECT_EQ(contentAt(), snap->pagePosition(2));
}

TEST_F(ScrollSnapRectTest, IconsAreLeftAloneWhenTheyDoNotMatchThePages) {
  {
    LogCapture log;
    // One icon short turns page marking off altogether, so stepping leaves even the icons that
    // exist untouched.
    build(4, true, false, 3);
    frames();
    EXPECT_TRUE(log.contains("warning", "Different count of pages and selection icons"));
    EXPECT_FALSE(snap->showsPageSelection());
    snap->NextScreen();
    settle();
    EXPECT_EQ(iconSprite(0), "");
  }
  TearDown();
  SetUp();
  LogCapture log;
  // Here the counts agree and only icon 1 lacks its Image, so icon 0 is still updated when page 1
  // is selected. Icon 1 has no sprite to ask for.
  build(2, true, false, 2, 1);
  frames();
  EXPECT_TRUE(
      log.contains("warning", "Page selection icon at position 1 is missing Image component"));
  snap->NextScreen();
  settle();
  EXPECT_EQ(iconSprite(0), "wide");
}

}  // namespace
}  // namespace tw::test
