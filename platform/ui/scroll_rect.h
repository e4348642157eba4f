// ScrollRect: a scroll view that moves its `content` inside its viewport when dragged.
//
// The viewport is `viewport`, or the ScrollRect's own rectangle when that is unset; the content
// is a RectTransform child of it. Dragging moves the content's anchored position with the
// pointer along the enabled axes (`horizontal`, `vertical`), from the moment the drag begins
// (the pointer has then moved EventSystem's drag threshold). The drag events reach every
// component of the ScrollRect's object that implements their interfaces, in component order, so
// a paging component beside it sees OnBeginDrag / OnDrag / OnEndDrag of the same drag.
//
// `movementType` decides what happens past the content's edges: Unrestricted lets it go,
// Elastic lets it stretch out while dragged (ever harder) and springs it back in about
// `elasticity` seconds, Clamped stops it at the edge. With `inertia` the content keeps moving
// after a release at the drag's `velocity` (canvas units per second), slowed to
// `decelerationRate` of its speed per second and stopped below 1 unit per second. The movement
// runs in LateUpdate on real time, so a paused game still scrolls. Setting `velocity` (zero, to
// stop it) is how code takes over the content's position.
//
// The normalized positions run from 0 (content at its left / bottom edge) to 1 (right / top).
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"

namespace tw::ui {

enum class MovementType {
  Unrestricted = 0,
  Elastic = 1,
  Clamped = 2,
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Vec2 velocity{};

  bool dragging() const { return dragging_; }

  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);

  // Stops the inertia.
  void StopMovement() { velocity = {}; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* viewRect() const;
  // The viewport's rectangle and the content's box, both in the viewport's local space; a
  // content smaller than the view is taken as the view's size about its pivot.
  void bounds(Rect2& view, Rect2& contentBox) const;
  // How far the content must move to come back inside after moving by `delta`.
  Vec2 offsetFor(Vec2 delta) const;
  void setContentPosition(Vec2 position);
  float normalized(int axis) const;
  void setNormalized(int axis, float value);

  bool dragging_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 previousPosition_{};
  bool hasPrevious_ = false;
};

}  // namespace tw::ui
