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
// resized, a parent is stretched): every setter here lays the element and its descendants out
// at once, top-down, so a rectangle or position read right after a change is the new one. What
// no setter sees (a new element, a new parent) is laid out by the next read of the element or
// by the UI system's layout at the start of each frame and before drawing, which walks a
// canvas's elements only when such a change happened. A new element sits on its anchors (its
// anchored position is what its local position was); after SetParent it keeps the pose
// SetParent gave it and from then on keeps its anchored position in the new parent.
//
// Each element keeps its rectangle and its sync with the parent, valid while no rectangle,
// element or parent link anywhere changed (one process-wide count of such changes): reads
// between changes cost no walk up the parents, and the walk after a change visits each element
// once.
//
// Units are the canvas's (see Canvas): under a root canvas, world positions are screen pixels
// with the origin at the bottom-left corner.
#pragma once

#include "platform/render/vector_art.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <array>
#include <cstdint>

namespace tw {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform();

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

  // Grows whenever an element is made or a parent link changes: what a layout pass over a
  // canvas must look at again (setters lay their own subtrees out at once).
  static std::uint64_t structureVersion() { return created_ + hierarchyVersion(); }

 private:
  // Grows with every change that can move a rectangle: what the cached values are checked
  // against.
  static std::uint64_t layoutVersion() { return created_ + changed_ + hierarchyVersion(); }
  static inline std::uint64_t created_ = 0;
  static inline std::uint64_t changed_ = 0;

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
  // The layout version at which sync() and rect() last ran, and the rectangle then.
  mutable std::uint64_t syncedAt_ = 0;
  mutable std::uint64_t rectAt_ = 0;
  mutable Rect2 rect_{};
};

}  // namespace tw
