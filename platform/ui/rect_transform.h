// RectTransform: the transform of a user-interface element, a rectangle laid out in its parent's.
//
// The rectangle is given as the familiar engine gives it: `anchorMin` and `anchorMax` are
// fractions of the parent's rectangle (equal anchors pin the element to a point of the parent,
// different ones stretch it with the parent), `sizeDelta` is the size beyond the anchors' span,
// `pivot` is the fraction of the own rectangle that sits at the position, and `anchoredPosition`
// is where the pivot sits relative to the anchors (to the point between them that the pivot
// picks). An element under a plain Transform (or at the root) lays out in a rectangle of size 0
// at its parent's origin, so its anchored position is its local position.
//
// It is a Transform: local position, rotation and scale work as on any object, and what moves
// the local position (tweens, game code) moves the anchored position with it. The anchored
// position, not the local one, is what stays when the parent's rectangle changes (the screen is
// resized, a parent is stretched): the local position follows at the next layout, which the UI
// system runs at the start of each frame and before drawing, and which every setter here runs
// at once for the element and its descendants. A new element sits on its anchors (its anchored
// position is what its local position was); after SetParent it keeps the pose SetParent gave it
// and from then on keeps its anchored position in the new parent.
//
// Units are the canvas's (see Canvas): under a root canvas, world positions are screen pixels
// with the origin at the bottom-left corner.
#pragma once

#include "platform/render/vector_art.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <array>

namespace tw {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);

  // The lower-left and upper-right corners relative to the anchors (the familiar offsets).
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 v);

  // The rectangle in local space: the pivot is at (0, 0).
  Rect2 rect() const;
  // Sets the size along one axis, whatever the anchors (sizeDelta takes the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> worldCorners() const;
  // Whether a world point (a screen point under a root canvas) lies inside the rectangle.
  bool containsWorldPoint(Vec2 world) const;
  // A world point in local space (pivot at the origin).
  Vec2 worldToLocalPoint(Vec2 world) const { return InverseTransformPoint(world); }

  // The parent's RectTransform, or null.
  RectTransform* parentRect() const;

  // Brings the local position in line with the parent's current rectangle (keeping the
  // anchored position), for this element and every RectTransform below it.
  void refreshLayout();

 private:
  // The point of the parent's local space that the anchored position is measured from.
  Vec2 anchorReference() const;
  // Follows the parent's rectangle: moves the local position by how far the anchor reference
  // moved since the last sync. The first sync takes the local position as the anchored one; a
  // new parent resets the reference to where it is now (the local position, and so the pose,
  // stays as SetParent left it).
  void sync() const;
  void syncTree();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  // What sync() last measured against.
  mutable Vec2 reference_{};
  mutable Ref<Transform> referenceParent_;
  mutable bool referenceValid_ = false;
};

}  // namespace tw
