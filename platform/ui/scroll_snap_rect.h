// ScrollSnapRect: turns a ScrollRect into a pager. Each child of the scroll view's content is one
// page the size of the view; the pager lays them side by side (or one above the other), lets the
// player drag between them and snaps to a whole page when the drag ends, and pages by one with
// the arrow buttons. It sits on the same object as the ScrollRect, whose drag events it shares.
//
// Set-up (Start, LayoutPages() again after pages were added or removed, and by itself when the
// view changes size, keeping the current page in view):
//   - the direction is the ScrollRect's: horizontal when it scrolls horizontally only, vertical
//     when vertically only; both or neither log "Confusing setting of horizontal/vertical
//     direction. Default set to horizontal." and page horizontally;
//   - with W the view's width (height when vertical), the content is anchored and pivoted at
//     the view's middle, (pages × W) long on the paging axis and 0 across it; page i is anchored
//     at its middle and placed at W/2 − pages × W/2 + i × W from the content's middle
//     (vertically: pages × W/2 − W/2 − i × W, the first page on top), and made the view's size.
//     The content position that shows page i is the negation of that place. W is the view's
//     exact length, fractions included, so that the pages fill the content to its ends;
//   - the view jumps to `startingPage` (clamped), the indicators are set up and the arrows show
//     what lies beyond (below); NextScreen and PreviousScreen are attached to the clicks of
//     `nextButton` and `prevButton` (so a scene does not bind them there as well: each click
//     would page twice).
//
// Paging. NextScreen / PreviousScreen start a snap to the page after / before the one being shown
// or approached, clamped to the pages; presses during a snap count, so three quick presses move
// three pages. GoToScreen(i) snaps to page i, SetPage(i) jumps there. A snap moves the content
// each frame by min(decelerationRate × frame time, 1) of the way left (real time, so a paused
// game still pages), lands exactly once within 0.5 units and stops the scroll view's inertia.
// `prevButton` is shown only while a page lies before the current one, `nextButton` only while
// one lies after it: both hide on a single page.
//
// Dragging. A drag stops any snap; while it lasts the indicator follows the nearest page. When it
// ends: a drag shorter than `fastSwipeThresholdTime` seconds that moved more than
// `fastSwipeThresholdDistance` and less than one page (W, in whole units) is a swipe, and pages by
// one in its direction (leftwards / upwards to the next page); any other drag snaps to the nearest
// page (the first of equally near ones). A drag past the first or last page snaps back to it. A
// press that turns into a drag of the scroll view does not click the button it began on (the UI
// system's rule).
//
// Page indicators: shown when both `selectedPage` and `unselectedPage` are set and
// `pageSelectionIcons` has one child per page; a different count logs "Different count of pages
// and selection icons - will not show page selection", a child without an Image "Page selection
// icon at position i is missing Image component". The current page's icon shows `selectedPage`,
// every other `unselectedPage`; the icons keep the size the scene gives them (vector sprites have
// no natural pixel size to fall back on).
#pragma once

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

#include <vector>

namespace tw::ui {

class ScrollSnapRect : public Behaviour,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  // Squared distance (content units) below which a snap lands.
  static constexpr float kLandingDistanceSquared = 0.25f;

  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;
  int fastSwipeThresholdDistance = 100;
  float decelerationRate = 10.0f;
  Ref<GameObject> prevButton;
  Ref<GameObject> nextButton;
  Sprite unselectedPage;
  Sprite selectedPage;
  Ref<Transform> pageSelectionIcons;

  void NextScreen();
  void PreviousScreen();
  // Snaps to `page` (clamped), animated.
  void GoToScreen(int page);
  // Shows `page` (clamped) at once.
  void SetPage(int page);
  // Reads the pages (the content's children) again and places them; keeps the current page
  // (clamped) in view. Start does this once.
  void LayoutPages();

  int pageCount() const { return pageCount_; }
  // The page shown, or being snapped to.
  int currentPage() const { return currentPage_; }
  bool snapping() const { return lerp_; }
  bool horizontalPaging() const { return horizontal_; }
  bool showsPageSelection() const { return showPageSelection_; }
  // The page whose place is nearest the content's position; the current page without pages.
  int nearestPage() const;
  // The content position that shows `page`; (0, 0) outside the pages.
  Vec2 pagePosition(int page) const;

  void Start() override;
  void Update() override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  ScrollRect* scroll() const;
  RectTransform* container() const;
  void lerpToPage(int page);
  void setPageSelection(int page);
  void initPageSelection();
  void showArrows();

  bool started_ = false;
  Vec2 laidOutView_{};
  bool horizontal_ = true;
  int pageCount_ = 0;
  int currentPage_ = 0;
  int fastSwipeThresholdMaxLimit_ = 0;
  bool lerp_ = false;
  Vec2 lerpTo_{};
  std::vector<Vec2> pagePositions_;
  bool dragging_ = false;
  float timeStamp_ = 0.0f;
  Vec2 startPosition_{};
  bool showPageSelection_ = false;
  int previousPageSelectionIndex_ = -1;
  std::vector<Ref<Image>> pageSelectionImages_;
};

}  // namespace tw::ui
