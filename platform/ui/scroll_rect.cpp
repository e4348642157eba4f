/*
 * Scrolls a content rectangle behind a view by changing its anchored position. During a drag the
 * handlers place the content from the pointer while LateUpdate measures its velocity; after the
 * release LateUpdate uses that velocity to coast, or springs the content back to an edge. Limits
 * and normalized positions both come from bounds(), which expresses view and content in the view's
 * local space. OnBeginDrag must have recorded the start points before OnDrag does anything.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw::ui {
namespace {

float& at(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float minOf(const Rect2& r, int axis) {
  return axis == 0 ? r.minX : r.minY;
}
float sizeOf(const Rect2& r, int axis) {
  return axis == 0 ? r.width() : r.height();
}

// How far an elastic content shows when pulled `overStretching` past its edge.
float rubberDelta(float overStretching, float viewSize) {
  // The result has the sign of the pull and approaches viewSize without reaching it: a pull of 100
  // in a view of 100 shows about 35.5.
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards `target` (the familiar engine's SmoothDamp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when the smooth time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

// Both results are in the view's local space. Taking the extremes of all four transformed corners
// gives an upright box even for a turned content. Without a view or content the box is zero.
void ScrollRect::bounds(Rect2& view, Rect2& box) const {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  view = v ? v->rect() : Rect2{};
  box = {};
  if (!v || !c) return;
  const Affine2 toView = v->worldToLocal() * c->localToWorld();
  const Rect2 r = c->rect();
  const Vec2 pts[4] = {toView.apply({r.minX, r.minY}), toView.apply({r.maxX, r.minY}),
                       toView.apply({r.maxX, r.maxY}), toView.apply({r.minX, r.maxY})};
  box = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2& p : pts) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  // A content smaller than the view moves as if it were the view's size, about its pivot.
  const Vec2 pivot = c->pivot();
  // With a view 100 wide, a content 40 wide and pivot.x 0, all 60 spare units go to the right, so
  // the content rests at the left edge; pivot 0.5 puts 30 on each side.
  const float excessX = view.width() - box.width();
  if (excessX > 0.0f) {
    box.minX -= excessX * pivot.x;
    box.maxX += excessX * (1.0f - pivot.x);
  }
  const float excessY = view.height() - box.height();
  if (excessY > 0.0f) {
    box.minY -= excessY * pivot.y;
    box.maxY += excessY * (1.0f - pivot.y);
  }
}

// The correction to add after moving by `delta` so that the box covers the view again. For a view
// 0..100 and a box 0..300, a delta of 20 leaves a gap at the left and gives -20. Axes that do not
// scroll get 0.
Vec2 ScrollRect::offsetFor(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Rect2 view, box;
  bounds(view, box);
  if (horizontal) {
    const float lo = box.minX + delta.x, hi = box.maxX + delta.x;
    if (lo > view.minX)
      offset.x = view.minX - lo;
    else if (hi < view.maxX)
      offset.x = view.maxX - hi;
  }
  if (vertical) {
    const float lo = box.minY + delta.y, hi = box.maxY + delta.y;
    if (hi < view.maxY)
      offset.y = view.maxY - hi;
    else if (lo > view.minY)
      offset.y = view.minY - lo;
  }
  return offset;
}

void ScrollRect::setContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  // An axis that is switched off keeps its present position, so callers may compute both.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) c->setAnchoredPosition(position);
}

// A press stops a coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* v = viewRect();
  if (!v || !content) return;
  pointerStart_ = v->worldToLocalPoint(eventData.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!dragging_ || !v || !c) return;
  const Vec2 local = v->worldToLocalPoint(eventData.position);
  // Measured from the start of the drag, not added up per event, so corrections made at an edge do
  // not build up between pointer and content.
  Vec2 position = contentStart_ + (local - pointerStart_);
  const Vec2 offset = offsetFor(position - c->anchoredPosition());
  // This puts the content exactly on the edge; the elastic case then lets it back out by the
  // damped part of the pull.
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Rect2 view = v->rect();
    if (offset.x != 0.0f) position.x -= rubberDelta(offset.x, view.width());
    if (offset.y != 0.0f) position.y -= rubberDelta(offset.y, view.height());
  }
  setContentPosition(position);
}

// The velocity is kept, so LateUpdate can coast from it.
void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
  // Otherwise the first drag frame after enabling could take a velocity from an old position.
  hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime;
  const Vec2 offset = offsetFor({});
  // A nonzero offset is enough to enter: a content left outside its limits by a resize is brought
  // back even when at rest.
  if (!dragging_ && dt > 0.0f && (offset != Vec2{} || velocity != Vec2{})) {
    const Vec2 start = c->anchoredPosition();
    Vec2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) {
        at(velocity, axis) = 0.0f;
        continue;
      }
      // The spring takes over from inertia on an axis past its edge. Unrestricted movement has no
      // offset and so never gets here.
      if (movementType == MovementType::Elastic && at(offset, axis) != 0.0f) {
        float speed = at(velocity, axis);
        at(position, axis) =
            smoothDamp(at(start, axis), at(start, axis) + at(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        at(velocity, axis) = speed;
      } else if (inertia) {
        float& v = at(velocity, axis);
        // The rate is the share of speed kept per second, whatever the frame rate: at 0.25, half a
        // second keeps 0.5.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        at(position, axis) += v * dt;
      } else {
        at(velocity, axis) = 0.0f;
      }
    }
    // The content has not moved yet, so the limits are tested against the whole step from `start`.
    if (movementType == MovementType::Clamped) position += offsetFor(position - start);
    setContentPosition(position);
  }
  const Vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
    const Vec2 fresh = (now - previousPosition_) / dt;
    // Blending smooths uneven pointer movement: a frame of 0.02 s takes a fifth of the new speed,
    // one of 0.1 s or longer takes it all.
    velocity = Vec2::lerp(velocity, fresh, std::min(1.0f, dt * 10.0f));
  }
  previousPosition_ = now;
  hasPrevious_ = true;
}

// 0 means the lower or left edges meet, 1 the upper or right ones. A view 0..100 over a box
// -50..250 hides 200 and gives 50 / 200 = 0.25.
float ScrollRect::normalized(int axis) const {
  Rect2 view, box;
  bounds(view, box);
  const float hidden = sizeOf(box, axis) - sizeOf(view, axis);
  // Nothing is hidden, so there is no fraction to divide out; the answer only tells which way the
  // box is displaced.
  if (hidden <= 0.0f) return minOf(view, axis) > minOf(box, axis) ? 1.0f : 0.0f;
  return (minOf(view, axis) - minOf(box, axis)) / hidden;
}

// The inverse of normalized(): 0.25 in that example wants the box's minimum at -50. The value is
// not clamped, and this works on an axis that is switched off too, because it bypasses
// setContentPosition.
void ScrollRect::setNormalized(int axis, float value) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect2 view, box;
  bounds(view, box);
  const float hidden = sizeOf(box, axis) - sizeOf(view, axis);
  const float wantedMin = minOf(view, axis) - value * hidden;
  Vec2 position = c->anchoredPosition();
  const float move = wantedMin - minOf(box, axis);
  // Tiny moves are dropped, which also leaves the velocity running.
  if (std::fabs(move) < 0.01f) return;
  at(position, axis) += move;
  c->setAnchoredPosition(position);
  velocity = {};
}

float ScrollRect::horizontalNormalizedPosition() const {
  return normalized(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
  setNormalized(0, v);
}
// 1 shows the top of the content, 0 the bottom.
float ScrollRect::verticalNormalizedPosition() const {
  return normalized(1);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
  setNormalized(1, v);
}

TW_COMPONENT_NAMED(ScrollRect, "ScrollRect")
    .field("content", &ScrollRect::content)
    .field("viewport", &ScrollRect::viewport)
    .field("horizontal", &ScrollRect::horizontal)
    .field("vertical", &ScrollRect::vertical)
    .field("movementType", &ScrollRect::movementType)
    .field("elasticity", &ScrollRect::elasticity)
    .field("inertia", &ScrollRect::inertia)
    .field("decelerationRate", &ScrollRect::decelerationRate)
    .field("velocity", &ScrollRect::velocity);

}  // namespace tw::ui
