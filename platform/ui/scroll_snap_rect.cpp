/*
 * Keeps a scroll view's content resting on one page at a time and animates the moves between
 * pages. LayoutPages measures the view and fills pagePositions_, the content position for each
 * page, which the jumps, the snaps and the nearest-page search read, so Start lays out before it
 * jumps. lerpToPage just records a target and sets lerp_; Update then moves the content frame by
 * frame until it lands. A drag clears lerp_, and its end chooses the next target. currentPage_
 * names the target as soon as a snap starts, not when it lands.
 */
#include "platform/ui/scroll_snap_rect.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tw::ui {
namespace {

float distanceSquared(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

void setShown(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) o->SetActive(on);
}

// Does nothing when the object is unset or carries no Button. The listener holds a Ref and tests
// it at each click instead of keeping the raw pointer.
void attach(const Ref<GameObject>& object, ScrollSnapRect* self, void (ScrollSnapRect::*call)()) {
  GameObject* o = object.get();
  if (!o) return;
  Button* button = o->GetComponent<Button>();
  if (!button) return;
  Ref<ScrollSnapRect> pager(self);
  button->onClick.AddListener([pager, call] {
    if (ScrollSnapRect* p = pager.get()) (p->*call)();
  });
}

}  // namespace

ScrollRect* ScrollSnapRect::scroll() const {
  return gameObject().GetComponent<ScrollRect>();
}

RectTransform* ScrollSnapRect::container() const {
  ScrollRect* s = scroll();
  return s ? s->content.get() : nullptr;
}

// SetPage needs the positions LayoutPages fills, so the layout comes first. started_ is set last:
// until then LayoutPages does not select a page itself, and Update does not lay out again.
void ScrollSnapRect::Start() {
  setShown(prevButton, false);
  LayoutPages();
  SetPage(startingPage);
  attach(nextButton, this, &ScrollSnapRect::NextScreen);
  attach(prevButton, this, &ScrollSnapRect::PreviousScreen);
  started_ = true;
}

void ScrollSnapRect::LayoutPages() {
  ScrollRect* s = scroll();
  RectTransform* content = container();
  auto* view = dynamic_cast<RectTransform*>(&transform());
  pagePositions_.clear();
  // lerpTo_ belongs to the old layout, so a running snap is dropped; SetPage below then shows its
  // target page at once.
  lerp_ = false;
  if (!s || !content || !view) {
    // With zero pages both arrows hide, since 0 > 0 and 0 < -1 are both false.
    pageCount_ = 0;
    currentPage_ = 0;
    showArrows();
    return;
  }
  if (s->horizontal == s->vertical) {
    log::warningLine(
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    horizontal_ = true;
  } else {
    horizontal_ = s->horizontal;
  }
  pageCount_ = content->childCount();
  const Rect2 viewRect = view->rect();
  // One page is exactly the view's length: a content even a fraction shorter than the pages
  // would be pulled back by an elastic scroll view at the last page.
  const float w = horizontal_ ? viewRect.width() : viewRect.height();
  laidOutView_ = {viewRect.width(), viewRect.height()};
  // The cast drops the fraction: a view 800.6 long gives a swipe limit of 800.
  fastSwipeThresholdMaxLimit_ = static_cast<int>(w);
  const float n = static_cast<float>(pageCount_);
  const float half = n * w / 2;

  // With both anchors at one point, sizeDelta is the size itself and positions are measured from
  // the view's middle.
  content->setAnchorMin({0.5f, 0.5f});
  content->setAnchorMax({0.5f, 0.5f});
  content->setPivot({0.5f, 0.5f});
  content->setSizeDelta(horizontal_ ? Vec2{n * w, 0.0f} : Vec2{0.0f, n * w});
  content->setAnchoredPosition(horizontal_ ? Vec2{half, 0.0f} : Vec2{0.0f, half});
  for (int i = 0; i < pageCount_; ++i) {
    const float at = static_cast<float>(i) * w;
    // For three pages of 800, half is 1200: horizontal places are -800, 0 and 800, so the content
    // positions are 800, 0 and -800. Vertically the signs are swapped, as y grows upwards.
    const float along = horizontal_ ? w / 2 - half + at : half - w / 2 - at;
    const Vec2 place = horizontal_ ? Vec2{along, 0.0f} : Vec2{0.0f, along};
    // A child that is a plain Transform has no size to set; it is just moved, keeping its z.
    if (auto* page = dynamic_cast<RectTransform*>(content->GetChild(i))) {
      page->setAnchorMin({0.5f, 0.5f});
      page->setAnchorMax({0.5f, 0.5f});
      page->setPivot({0.5f, 0.5f});
      page->setSizeDelta({viewRect.width(), viewRect.height()});
      page->setAnchoredPosition(place);
    } else if (Transform* t = content->GetChild(i)) {
      t->setLocalPosition({place.x, place.y, t->localPosition().z});
    }
    // Pushed for each child whatever its type, so that an index here is both the page number and
    // the child index.
    pagePositions_.push_back({-place.x, -place.y});
  }
  initPageSelection();
  // currentPage_ may lie beyond the new count; SetPage clamps it, so page 4 becomes page 2 when
  // three pages remain.
  if (started_) SetPage(currentPage_);
}

Vec2 ScrollSnapRect::pagePosition(int page) const {
  if (page < 0 || page >= static_cast<int>(pagePositions_.size())) return {};
  return pagePositions_[static_cast<std::size_t>(page)];
}

void ScrollSnapRect::SetPage(int page) {
  // The inner max keeps the upper bound at 0 when there are no pages; std::clamp requires bounds
  // in order, and 0 to -1 would not be.
  page = std::clamp(page, 0, std::max(0, pageCount_ - 1));
  lerp_ = false;
  currentPage_ = page;
  if (RectTransform* content = container();
      content && page < static_cast<int>(pagePositions_.size())) {
    content->setAnchoredPosition(pagePositions_[static_cast<std::size_t>(page)]);
  }
  if (ScrollRect* s = scroll()) s->StopMovement();
  setPageSelection(page);
  showArrows();
}

// Sets currentPage_ before the content has moved, which is why repeated presses add up: two
// NextScreen calls from page 1 aim at page 3. The arrows change at once, while the indicator is
// left to Update, which follows the content.
void ScrollSnapRect::lerpToPage(int page) {
  page = std::clamp(page, 0, std::max(0, pageCount_ - 1));
  currentPage_ = page;
  if (page < static_cast<int>(pagePositions_.size())) {
    lerpTo_ = pagePositions_[static_cast<std::size_t>(page)];
    lerp_ = true;
  }
  // The drag's inertia would pull against the snap.
  if (ScrollRect* s = scroll()) s->StopMovement();
  showArrows();
}

void ScrollSnapRect::GoToScreen(int page) {
  lerpToPage(page);
}

void ScrollSnapRect::NextScreen() {
  lerpToPage(currentPage_ + 1);
}

void ScrollSnapRect::PreviousScreen() {
  lerpToPage(currentPage_ - 1);
}

void ScrollSnapRect::showArrows() {
  setShown(prevButton, currentPage_ > 0);
  setShown(nextButton, currentPage_ < pageCount_ - 1);
}

// Compares squared distances, which order the same way as the distances. The first page seeds
// best, and the strict comparison keeps the lower index on a tie.
int ScrollSnapRect::nearestPage() const {
  RectTransform* content = container();
  if (!content || pagePositions_.empty()) return currentPage_;
  const Vec2 at = content->anchoredPosition();
  int nearest = currentPage_;
  float best = 0.0f;
  for (std::size_t i = 0; i < pagePositions_.size(); ++i) {
    const float d = distanceSquared(at, pagePositions_[i]);
    if (i == 0 || d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void ScrollSnapRect::Update() {
  // A view that changed size (a resized window) gets its pages laid out again, at the same page.
  if (auto* view = dynamic_cast<RectTransform*>(&transform()); view && started_ && !dragging_) {
    const Rect2 r = view->rect();
    if (r.width() != laidOutView_.x || r.height() != laidOutView_.y) LayoutPages();
  }
  if (!lerp_) return;
  RectTransform* content = container();
  if (!content) {
    lerp_ = false;
    return;
  }
  // At rate 10 a frame of 0.016 s covers 0.16 of the way: 800 units left become 672. The limit of
  // 1 keeps a long frame from overshooting the page.
  const float t = std::min(decelerationRate * Time::unscaledDeltaTime, 1.0f);
  const Vec2 next = Vec2::lerp(content->anchoredPosition(), lerpTo_, t);
  // Each step covers a fraction of the rest, so the content would only creep towards the target;
  // within the landing distance it is put exactly on it.
  if (distanceSquared(next, lerpTo_) < kLandingDistanceSquared) {
    content->setAnchoredPosition(lerpTo_);
    lerp_ = false;
    if (ScrollRect* s = scroll()) s->StopMovement();
  } else {
    content->setAnchoredPosition(next);
  }
  // Runs after the move, so the indicator changes as the content passes the midpoint between two
  // pages and agrees with the target on landing.
  if (showPageSelection_) setPageSelection(nearestPage());
}

void ScrollSnapRect::OnBeginDrag(PointerEventData&) {
  // Left false here so that the first OnDrag records the start time and position; currentPage_ is
  // untouched, so a swipe that interrupts a snap counts from that snap's target.
  dragging_ = false;
  lerp_ = false;
}

void ScrollSnapRect::OnDrag(PointerEventData&) {
  RectTransform* content = container();
  if (!dragging_) {
    dragging_ = true;
    timeStamp_ = Time::unscaledTime;
    startPosition_ = content ? content->anchoredPosition() : Vec2{};
  } else if (showPageSelection_) {
    setPageSelection(nearestPage());
  }
}

void ScrollSnapRect::OnEndDrag(PointerEventData&) {
  RectTransform* content = container();
  if (!content) return;
  const Vec2 at = content->anchoredPosition();
  // Positive means towards the next page: the content moves left when horizontal, up when
  // vertical.
  const float moved = horizontal_ ? startPosition_.x - at.x : at.y - startPosition_.y;
  const float held = Time::unscaledTime - timeStamp_;
  // With the default limits and pages of 800, moving 150 in 0.2 s pages by one; the same 150 in
  // 0.5 s goes to the nearest page, normally back to the one it left. Without a preceding OnDrag
  // there is no start to measure from, so the nearest page is used.
  if (dragging_ && held < fastSwipeThresholdTime &&
      std::fabs(moved) > static_cast<float>(fastSwipeThresholdDistance) &&
      std::fabs(moved) < static_cast<float>(fastSwipeThresholdMaxLimit_)) {
    if (moved > 0.0f) {
      NextScreen();
    } else {
      PreviousScreen();
    }
  } else {
    lerpToPage(nearestPage());
  }
  dragging_ = false;
}

// Starts from no selection, so the next setPageSelection writes its icon even if the page number
// is unchanged. All icons found are set to unselected here, which lets later changes touch just
// two of them.
void ScrollSnapRect::initPageSelection() {
  showPageSelection_ = false;
  previousPageSelectionIndex_ = -1;
  pageSelectionImages_.clear();
  Transform* icons = pageSelectionIcons.get();
  if (!selectedPage || !unselectedPage || !icons) return;
  if (icons->childCount() != pageCount_) {
    log::warningLine("Different count of pages and selection icons - will not show page selection");
    return;
  }
  showPageSelection_ = true;
  for (int i = 0; i < icons->childCount(); ++i) {
    Image* image = icons->GetChild(i)->gameObject().GetComponent<Image>();
    if (!image) {
      log::warningLine("Page selection icon at position " + std::to_string(i) +
                       " is missing Image component");
    } else {
      image->sprite = unselectedPage;
    }
    // A missing Image still takes a slot, keeping the index equal to the page number;
    // setPageSelection skips it.
    pageSelectionImages_.emplace_back(image);
  }
}

// Called every frame of a snap or drag, so it returns early while the page stays the same. An
// index of -1, meaning nothing selected yet, finds no old icon to reset.
void ScrollSnapRect::setPageSelection(int page) {
  if (!showPageSelection_ || page == previousPageSelectionIndex_) return;
  auto imageAt = [this](int i) -> Image* {
    if (i < 0 || i >= static_cast<int>(pageSelectionImages_.size())) return nullptr;
    return pageSelectionImages_[static_cast<std::size_t>(i)].get();
  };
  if (Image* old = imageAt(previousPageSelectionIndex_)) {
    old->sprite = unselectedPage;
  }
  if (Image* now = imageAt(page)) {
    now->sprite = selectedPage;
  }
  previousPageSelectionIndex_ = page;
}

TW_COMPONENT_NAMED(ScrollSnapRect, "ScrollSnapRect")
    .field("startingPage", &ScrollSnapRect::startingPage)
    .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
    .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
    .field("decelerationRate", &ScrollSnapRect::decelerationRate)
    .field("prevButton", &ScrollSnapRect::prevButton)
    .field("nextButton", &ScrollSnapRect::nextButton)
    .field("unselectedPage", &ScrollSnapRect::unselectedPage)
    .field("selectedPage", &ScrollSnapRect::selectedPage)
    .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons)
    .message("NextScreen", &ScrollSnapRect::NextScreen)
    .message("PreviousScreen", &ScrollSnapRect::PreviousScreen)
    .message("GoToScreen", &ScrollSnapRect::GoToScreen)
    .message("SetPage", &ScrollSnapRect::SetPage);

}  // namespace tw::ui
