#include "platform/ui/scroll_rect.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

// A paging component's view of the drag: what it is told and where the content was then.
class DragRecorder : public Behaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Event {
    std::string kind;
    Vec2 position, delta;
    float contentX = 0.0f;
  };
  void OnBeginDrag(PointerEventData& e) override { record("begin", e); }
  void OnDrag(PointerEventData& e) override { record("drag", e); }
  void OnEndDrag(PointerEventData& e) override { record("end", e); }
  void record(const char* kind, const PointerEventData& e) {
    events.push_back({kind, e.position, e.delta, content->anchoredPosition().x});
  }
  RectTransform* content = nullptr;
  std::vector<Event> events;
};

// A 400 x 200 view in the middle of the screen (x 440..840, y 260..460) over three pages of
// 400 laid side by side; a button in the middle of the first page.
class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = makeCanvas();
    view = &makeRect("View", canvas.transform(), {0, 0}, {400, 200});
    view->gameObject().AddComponent<ui::Image>();
    view->gameObject().AddComponent<ui::RectMask2D>();
    scroll = &view->gameObject().AddComponent<ui::ScrollRect>();
    recorder = &view->gameObject().AddComponent<DragRecorder>();
    content = &makeRect("Content", *view, {0, 0}, {1200, 200}, {0, 0.5f}, {0, 0.5f});
    for (int i = 0; i < 3; ++i) {
      RectTransform& page = makeRect("Page " + std::to_string(i), *content, {400.0f * i, 0},
                                     {400, 200}, {0, 0.5f}, {0, 0.5f});
      page.gameObject().AddComponent<ui::Image>();
    }
    RectTransform& b = makeRect("Button", *content->GetChild(0), {0, 0}, {120, 60});
    b.gameObject().AddComponent<ui::Image>();
    button = &b.gameObject().AddComponent<ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    scroll->content = content;
    scroll->vertical = false;
    recorder->content = content;
    frames();
  }

  void dragBy(Vec2 from, Vec2 step, int moves) {
    press(from);
    for (int i = 1; i <= moves; ++i) moveTo(from + step * static_cast<float>(i));
    release(from + step * static_cast<float>(moves));
  }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ui::ScrollRect* scroll = nullptr;
  DragRecorder* recorder = nullptr;
  ui::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollRectTest, ADragReachesEveryHandlerOnTheScrollViewInOrder) {
  scroll->inertia = false;
  dragBy({640, 360}, {-30, 5}, 5);
  const auto& ev = recorder->events;
  ASSERT_EQ(ev.size(), 7u);
  // The drag begins once the pointer has moved past the threshold, with that move's drag.
  EXPECT_EQ(ev[0].kind, "begin");
  EXPECT_EQ(ev[0].position, (Vec2{610, 365}));
  EXPECT_EQ(ev[0].delta, (Vec2{-30, 5}));
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ev[i].kind, "drag");
    EXPECT_EQ(ev[i].delta, (Vec2{-30, 5}));
    // The ScrollRect, before the recorder on the object, has moved the content already: from
    // where the drag began, along x only.
    EXPECT_NEAR(ev[i].contentX, -30.0f * (i - 1), 1e-3f);
  }
  EXPECT_EQ(ev[6].kind, "end");
  EXPECT_EQ(ev[6].position, (Vec2{490, 385}));
  EXPECT_NEAR(content->anchoredPosition().x, -120.0f, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
  // The press began on the page's button; the drag took it over, so it did not click.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ScrollRectTest, ATapOnAPageClicksAndAMoveBelowTheThresholdIsStillATap) {
  click({640, 360});
  EXPECT_EQ(clicks, 1);
  press({640, 360});
  moveTo({646, 360});
  release({646, 360});
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndDies) {
  dragBy({640, 360}, {-40, 0}, 4);
  const float released = content->anchoredPosition().x;
  EXPECT_LT(scroll->velocity.x, -100.0f) << "the drag's speed, in canvas units per second";
  frames();
  EXPECT_LT(content->anchoredPosition().x, released);
  frames(600);
  EXPECT_EQ(scroll->velocity.x, 0.0f);
  const float rest = content->anchoredPosition().x;
  frames(10);
  EXPECT_EQ(content->anchoredPosition().x, rest);
  EXPECT_GE(rest, -800.0f);
  // Code takes over by setting the velocity to zero (as paging components do).
  dragBy({640, 360}, {-40, 0}, 4);
  scroll->velocity = {};
  const float held = content->anchoredPosition().x;
  frames(5);
  EXPECT_EQ(content->anchoredPosition().x, held);
}

TEST_F(ScrollRectTest, PastTheEdgeElasticStretchesAndSpringsBackClampedStops) {
  // Pulling the first page to the right: nothing is there to show.
  scroll->movementType = ui::MovementType::Elastic;
  press({500, 360});
  for (int i = 1; i <= 5; ++i) moveTo({500.0f + 40 * i, 360});
  const float stretched = content->anchoredPosition().x;
  EXPECT_GT(stretched, 0.0f);
  EXPECT_LT(stretched, 160.0f) << "it gives less than the pointer moved";
  release({700, 360});
  frames(90);
  EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);

  scroll->movementType = ui::MovementType::Clamped;
  press({500, 360});
  for (int i = 1; i <= 5; ++i) {
    moveTo({500.0f + 40 * i, 360});
    EXPECT_LE(content->anchoredPosition().x, 0.0f);
  }
  release({700, 360});
  // And at the far end.
  dragBy({800, 360}, {-100, 0}, 12);
  frames(120);
  EXPECT_NEAR(content->anchoredPosition().x, -800.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionsRunFromEdgeToEdge) {
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  scroll->setHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(content->anchoredPosition().x, -800.0f, 1e-3f);
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
  frames(10);
  EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 1e-3f) << "nothing moves it back";
}

TEST_F(ScrollRectTest, PagesOutsideTheViewTakeNoPointer) {
  // The second page lies at x 840..1240, outside the view's mask.
  EXPECT_EQ(EventSystem::RaycastTopmost({1000, 360}), nullptr);
  EXPECT_EQ(EventSystem::RaycastTopmost({800, 360})->name(), "Page 0");
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_EQ(EventSystem::RaycastTopmost({800, 360})->name(), "Page 1");
}

}  // namespace
}  // namespace tw::test
