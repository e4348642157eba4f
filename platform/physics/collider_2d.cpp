/*
 * Links a collider's stored fields to the physics world. OnEnable registers the collider with the
 * current engine's world; OnDisable and the destructor take it out again. In between, a setter
 * stores its value first and then tells the world through world_, either to follow a new shape or
 * to refresh the material. While world_ is null the value is simply kept. The box, circle and
 * polygon classes supply the geometry, as parts for the physics and as a plain outline.
 */
#include "platform/physics/collider_2d.h"

#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_limits.h"

#include <algorithm>
#include <cmath>

namespace tw {

Collider2D::~Collider2D() {
  if (world_) world_->removeCollider(*this);
}

// A second call while registered does nothing, and without a PhysicsSystem the collider stays
// unregistered.
void Collider2D::OnEnable() {
  if (world_) return;
  if (PhysicsSystem* s = PhysicsSystem::current()) s->world(Engine::current()).addCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider2D::setIsTrigger(bool trigger) {
  // Remaking the fixtures ends and begins contacts, so setting the same value must stop here.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // New fixtures, so that the pair's exit is reported as the same kind as its enter.
  if (world_) world_->reshape(*this, true);
}

void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  reshape();
}

void Collider2D::setFriction(float friction) {
  // Negative friction becomes 0, which keeps the square root of two colliders' product real. NaN
  // becomes 0 too, because max returns its first argument when 0 < NaN is false.
  friction_ = std::max(0.0f, friction);
  if (world_) world_->updateMaterial(*this);
}

void Collider2D::setBounciness(float bounciness) {
  bounciness_ = std::max(0.0f, bounciness);
  if (world_) world_->updateMaterial(*this);
}

void Collider2D::reshape() {
  if (world_) world_->reshape(*this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // The nearest body that exists: the one this collider belongs to, or would at the next step.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
      // A Rigidbody2D without a body_ is passed over, so a live body further up the parents is
      // still found.
      if (rb && rb->body_) return rb;
    }
  }
  return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // A collider outside any world contains no point, whatever its fields say.
  if (!world_) return false;
  world_->flush();
  return PhysicsWorld::contains(*this, worldPoint);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Counter-clockwise from the lower left. The absolute size keeps that order for negative sizes:
// offset (1, 0) and size (-2, 4) give (0, -2), (2, -2), (2, 2), (0, 2).
std::vector<Vec2> boxCorners(Vec2 offset, Vec2 size) {
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  return {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
          offset + Vec2{-hx, hy}};
}
}  // namespace

void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  reshape();
}

std::vector<Vec2> BoxCollider2D::localOutline(int) const {
  return boxCorners(offset(), size_);
}

void BoxCollider2D::buildShape(detail::ColliderShape& out) const {
  detail::ShapePart part;
  part.points = boxCorners(offset(), size_);
  out.parts.push_back(std::move(part));
}

void CircleCollider2D::setRadius(float radius) {
  // Clamped before the comparison, so -1 on a circle of radius 0 counts as no change.
  radius = std::max(0.0f, radius);
  if (radius == radius_) return;
  radius_ = radius;
  reshape();
}

std::vector<Vec2> CircleCollider2D::localOutline(int circleSides) const {
  return polygon2d::regularPolygon(offset(), radius_, circleSides);
}

// The physics gets a true circle; circleSides matters only to localOutline.
void CircleCollider2D::buildShape(detail::ColliderShape& out) const {
  detail::ShapePart part;
  part.circle = true;
  part.center = offset();
  part.radius = radius_;
  out.parts.push_back(std::move(part));
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  reshape();
}

std::vector<Vec2> PolygonCollider2D::localOutline(int) const {
  std::vector<Vec2> out;
  out.reserve(points_.size());
  for (Vec2 p : points_) out.push_back(p + offset());
  // A negative area means clockwise points, reversed to keep the promised order: (0, 0), (0, 1),
  // (1, 0) has area -0.5 and comes out as (1, 0), (0, 1), (0, 0).
  if (polygon2d::signedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
  return out;
}

// One part even for a concave outline, with the winding left as given, since ShapePart accepts
// either.
void PolygonCollider2D::buildShape(detail::ColliderShape& out) const {
  detail::ShapePart part;
  part.points.reserve(points_.size());
  for (Vec2 p : points_) part.points.push_back(p + offset());
  out.parts.push_back(std::move(part));
}

TW_COMPONENT(Collider2D)
    .property<bool>("isTrigger", &Collider2D::isTrigger, &Collider2D::setIsTrigger)
    .property<Vec2>("offset", &Collider2D::offset, &Collider2D::setOffset)
    .within(limits::kMaxExtent)
    .property<float>("friction", &Collider2D::friction, &Collider2D::setFriction)
    .property<float>("bounciness", &Collider2D::bounciness, &Collider2D::setBounciness);

TW_COMPONENT(BoxCollider2D)
    .base<Collider2D>()
    .property<Vec2>("size", &BoxCollider2D::size, &BoxCollider2D::setSize)
    .within(limits::kMaxExtent);

TW_COMPONENT(CircleCollider2D)
    .base<Collider2D>()
    .property<float>("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius)
    .within(limits::kMaxExtent);

TW_COMPONENT(PolygonCollider2D)
    .base<Collider2D>()
    .property<std::vector<Vec2>>("points", &PolygonCollider2D::points,
                                 &PolygonCollider2D::setPoints)
    .within(limits::kMaxExtent);

}  // namespace tw
