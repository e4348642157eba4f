// Collider2D and its shapes: BoxCollider2D, CircleCollider2D, PolygonCollider2D.
//
// A collider gives its object a shape in the 2D physics while it is enabled and its object is
// active. It belongs to the nearest Rigidbody2D on its object or above it (a child's collider
// moves with the parent's body); with none, it is a static collider fixed where its transform
// puts it (moving that transform moves it at the next step). Sizes are in the object's local
// units: the transform's scale applies, and the shape follows when the scale changes.
//
// A trigger (`isTrigger`) senses overlaps instead of colliding: it reports OnTriggerEnter2D /
// OnTriggerExit2D; solid colliders report OnCollisionEnter2D / OnCollisionExit2D. Which pairs
// meet at all is decided by the layers of their objects (Physics2D::IgnoreLayerCollision).
// `friction` and `bounciness` are combined between two colliders as the square root of the
// product and the larger one.
//
// Changing a field at run time (radius, size, points, offset, or the transform's scale) reshapes
// the collider in place when it keeps the same number of parts, so a contact that still touches
// does not end and begin again. Switching `isTrigger` ends the pair's contacts of one kind and
// begins those of the other.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace tw {

class PhysicsWorld;
class Rigidbody2D;

namespace detail {
struct ColliderShape;
}

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The Rigidbody2D this collider moves with, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // True when `worldPoint` lies inside the collider as the physics sees it now.
  bool OverlapPoint(Vec2 worldPoint) const;

  // The outline in the object's local space, counter-clockwise; circles as a regular polygon of
  // `circleSides` sides with the circle's area.
  virtual std::vector<Vec2> localOutline(int circleSides = 24) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;
  // The shape in the object's local space (before the transform), offset applied.
  virtual void buildShape(detail::ColliderShape& out) const = 0;
  // The shape's fields changed.
  void reshape();

 private:
  friend class PhysicsWorld;
  friend class PhysicsSystem;

  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  int registryIndex_ = -1;        // in world_'s list of colliders
  bool pending_ = false;          // waits for the world to (re)attach it
  bool shapeDirty_ = false;       // its fixtures must follow a changed shape or scale
  bool remake_ = false;           // ... by new fixtures rather than in place
  b2Body* body_ = nullptr;        // the body its fixtures are on (its own, when static)
  Rigidbody2D* owner_ = nullptr;  // null for a static collider
  int entry_ = -1;                // sync entry of its own static body
  std::vector<b2Fixture*> fixtures_;
  // The transforms between the object and its owner's object (or the root), checked every step
  // to notice a change of parents.
  std::vector<const Transform*> chain_;
  int watchIndex_ = -1;
  // Object space to body space, as the fixtures were made.
  float toBody_[6] = {1, 0, 0, 1, 0, 0};
};

// A rectangle of `size` centred on `offset`.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

  std::vector<Vec2> localOutline(int circleSides = 24) const override;

 protected:
  void buildShape(detail::ColliderShape& out) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

// A circle of `radius` centred on `offset`; under a non-uniform scale the larger axis applies.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);  // below 0 counts as 0

  std::vector<Vec2> localOutline(int circleSides = 24) const override;

 protected:
  void buildShape(detail::ColliderShape& out) const override;

 private:
  float radius_ = 0.5f;
};

// A simple polygon (convex or not, either winding) of `points`, moved by `offset`. It is split
// into convex parts for the physics; an outline that crosses itself gives no shape (logged).
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

  std::vector<Vec2> localOutline(int circleSides = 24) const override;

 protected:
  void buildShape(detail::ColliderShape& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace tw
