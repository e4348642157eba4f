/*
 * Runs one Box2D world and keeps it in step with the scene's transforms. Rigidbodies get their
 * body at once, while colliders and joints wait in pending lists until flush builds them before a
 * step or query. A step carries moved transforms into Box2D, simulates, writes awake bodies back
 * and then delivers the contact events gathered meanwhile. The entries_ table remembers the last
 * pose exchanged with each transform, which tells a move made by code from one made by the
 * simulation. Components store indices into these tables, and those indices can change when
 * another element is removed.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/polygon_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/world_bounds.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tw {
namespace {

// Rays longer than this are cut to it (an "infinite" ray must still be a finite segment).
constexpr float kMaxRayLength = 1.0e5f;
// Polygon parts smaller than this (in square world units) are left out: Box2D cannot give them a
// sensible mass or contact.
constexpr float kMinPartArea = 1.0e-6f;
// Box2D welds polygon vertices closer than this; welding first keeps its hull from failing.
constexpr float kWeld = 0.5f * b2_linearSlop;
// A child collider whose pose within its body changed by more than this (relative) is reshaped.
constexpr float kPoseTolerance = 1.0e-5f;

b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
  return {v.x, v.y};
}

Collider2D* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
// Null for the static bodies made for colliders without a rigidbody and for anchor_, since their
// definitions carry no user data.
Rigidbody2D* rigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

b2BodyType toB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Brings an angle into (-pi, pi]. fmod keeps the sign and leaves less than one full turn, so one
// correction is enough: 3.5 pi becomes 1.5 pi and then -0.5 pi.
float wrapRadians(float a) {
  a = std::fmod(a, 2.0f * b2_pi);
  if (a > b2_pi) a -= 2.0f * b2_pi;
  if (a <= -b2_pi) a += 2.0f * b2_pi;
  return a;
}

Vec2 lossyScaleXY(const Transform& t) {
  return t.parent() ? t.lossyScale().xy() : t.localScale().xy();
}

// The frame a transform gives its body: position and rotation, no scale.
Affine2 frameOf(const Transform& t) {
  return Affine2::trs(t.position().xy(), t.eulerZ(), {1, 1});
}

bool nearlyEqual(const Affine2& m, const float (&stored)[6]) {
  const float v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  for (int i = 0; i < 6; ++i) {
    float scale = std::max(1.0f, std::max(std::fabs(v[i]), std::fabs(stored[i])));
    if (std::fabs(v[i] - stored[i]) > kPoseTolerance * scale) return false;
  }
  return true;
}

// Box2D accepts a convex polygon only with 3..8 vertices that survive its welding and enclose an
// area; anything else would make it fall back to a unit box.
bool fitsBox2D(const polygon2d::Polygon& q) {
  if (q.size() < 3 || q.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
  if (polygon2d::area(q) < kMinPartArea) return false;
  int distinct = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    bool unique = true;
    for (std::size_t j = 0; j < i; ++j) {
      if ((q[i] - q[j]).sqrMagnitude() < kWeld * kWeld) unique = false;
    }
    distinct += unique ? 1 : 0;
  }
  return distinct >= 3;
}

// Box2D shapes for a collider's parts, in body space.
struct BodyShapes {
  std::vector<b2CircleShape> circles;
  std::vector<b2PolygonShape> polygons;
  std::vector<bool> isCircle;  // in fixture order
};

// A point of a shape in body space that Box2D can take: finite and within the world's bounds (a
// scale of 1e30 or a size read as infinity must not reach it).
bool shapePointFits(Vec2 p) {
  return bounds::finite(p) && std::fabs(p.x) <= limits::kMaxCoordinate &&
         std::fabs(p.y) <= limits::kMaxCoordinate;
}

void warnOutOfBounds(const Collider2D& c) {
  log::error("{} on '{}': its shape is not finite or reaches beyond the world's limit of ±{} "
             "(size, offset or scale); that part gets no shape",
             c.type().name(), c.gameObject().path(), limits::kMaxCoordinate);
}

// Maps each part through m before converting it. Polygons are welded, split into convex pieces of
// at most b2_maxPolygonVertices corners and welded again. A part that fails is left out while the
// others go on, so the result may hold fewer shapes than the collider has parts, or more when an
// outline is split.
BodyShapes shapesFor(const Collider2D& c, const detail::ColliderShape& shape, const Affine2& m) {
  BodyShapes out;
  const float det = m.a * m.d - m.b * m.c;
  // Box2D has no ellipses, so the longer axis decides: a circle of radius 0.5 under scale (2, 3)
  // becomes one of radius 1.5.
  const float radiusScale =
      std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
  for (const detail::ShapePart& part : shape.parts) {
    if (part.circle) {
      b2CircleShape s;
      const Vec2 center = m.apply(part.center);
      const float radius = std::max(0.0f, part.radius) * radiusScale;
      if (!shapePointFits(center) || !shapePointFits({radius, 0.0f})) {
        warnOutOfBounds(c);
        continue;
      }
      s.m_p = toB2(center);
      s.m_radius = radius;
      out.circles.push_back(s);
      out.isCircle.push_back(true);
      continue;
    }
    polygon2d::Polygon mapped;
    mapped.reserve(part.points.size());
    for (Vec2 p : part.points) mapped.push_back(m.apply(p));
    if (!std::all_of(mapped.begin(), mapped.end(), shapePointFits)) {
      warnOutOfBounds(c);
      continue;
    }
    // A mirroring scale such as (-1, 1) gives a negative determinant and flips the winding;
    // reversing the points restores the turning direction the outline had before.
    if (det < 0.0f) std::reverse(mapped.begin(), mapped.end());
    polygon2d::Polygon outline = polygon2d::simplified(mapped, kWeld);
    std::vector<polygon2d::Polygon> parts = polygon2d::convexParts(outline, b2_maxPolygonVertices);
    if (parts.empty() && !part.points.empty()) {
      log::warn("{} on '{}': its outline has no area or crosses itself; it gets no shape",
                c.type().name(), c.gameObject().path());
    }
    for (const polygon2d::Polygon& convex : parts) {
      polygon2d::Polygon q = polygon2d::simplified(convex, kWeld);
      // This check also guards the fixed array below: more than b2_maxPolygonVertices points would
      // write past its end.
      if (!fitsBox2D(q)) continue;
      b2Vec2 v[b2_maxPolygonVertices];
      for (std::size_t i = 0; i < q.size(); ++i) v[i] = toB2(q[i]);
      b2PolygonShape s;
      s.Set(v, static_cast<int32>(q.size()));
      out.polygons.push_back(s);
      out.isCircle.push_back(false);
    }
  }
  return out;
}

// Collects fixtures whose fat bounds overlap a box.
struct Gather final : b2QueryCallback {
  explicit Gather(std::vector<b2Fixture*>& out) : out(out) {}
  bool ReportFixture(b2Fixture* f) override {
    out.push_back(f);
    return true;
  }
  std::vector<b2Fixture*>& out;
};

// Applies Box2D's own rules for body pairs to the bullet sweep, which does not go through Box2D's
// contact creation: at least one body must be dynamic, and a joint between them can forbid
// contact.
bool bodiesMayTouch(b2Body* a, b2Body* b) {
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
  for (b2JointEdge* je = a->GetJointList(); je; je = je->next) {
    if (je->other == b && !je->joint->GetCollideConnected()) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld(PhysicsSystem& system, Vec2 gravity)
    : system_(system), world_(toB2(gravity)) {
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  // A static body without fixtures at the origin, unrotated, so its local points equal world
  // points. Hinges with no connected body hang on it.
  anchor_ = world_.CreateBody(&def);
}

// Resets the components' pointers and indices so that they can register with another world later.
// Rigidbodies first get their velocities copied back, since the Box2D body that held them is about
// to go.
PhysicsWorld::~PhysicsWorld() {
  // Whatever is still registered outlives this world: leave it without dangling pointers.
  for (HingeJoint2D* j : joints_) {
    j->joint_ = nullptr;
    j->world_ = nullptr;
    j->registryIndex_ = -1;
    j->pending_ = false;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->owner_ = nullptr;
    c->entry_ = -1;
    c->world_ = nullptr;
    c->registryIndex_ = -1;
    c->pending_ = false;
    c->watchIndex_ = -1;
  }
  for (BodyEntry& e : entries_) {
    if (Rigidbody2D* rb = e.rigidbody) {
      rb->velocity_ = fromB2(e.body->GetLinearVelocity());
      rb->angularVelocity_ = e.body->GetAngularVelocity() * kRad2Deg;
      rb->body_ = nullptr;
      rb->world_ = nullptr;
      rb->entry_ = -1;
    }
  }
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
}

// Works on copies of the lists because the remove calls reorder the originals. Velocities travel
// in the rigidbodies: removeBody saves them and addBody puts them into the new body. Joints leave
// first and return last, as they depend on bodies. Removing touching colliders ends their
// contacts, and the exit events this records are handed to the next world for delivery in its
// step.
void PhysicsWorld::moveEverythingTo(PhysicsWorld& next) {
  retired_ = true;
  std::vector<HingeJoint2D*> joints = joints_;
  std::vector<Collider2D*> colliders = colliders_;
  std::vector<Rigidbody2D*> bodies;
  for (const BodyEntry& e : entries_) {
    if (e.rigidbody) bodies.push_back(e.rigidbody);
  }
  for (HingeJoint2D* j : joints) removeJoint(*j);
  for (Collider2D* c : colliders) removeCollider(*c);
  for (Rigidbody2D* rb : bodies) removeBody(*rb);
  for (Rigidbody2D* rb : bodies) next.addBody(*rb);
  for (Collider2D* c : colliders) next.addCollider(*c);
  for (HingeJoint2D* j : joints) next.addJoint(*j);
  for (ContactEvent& e : events_) next.events_.push_back(std::move(e));
  events_.clear();
}

// ---------------------------------------------------------------------------------------------
// Sync entries

int PhysicsWorld::addEntry(b2Body* body, Transform& t, Rigidbody2D* rb,
                           Collider2D* staticCollider) {
  BodyEntry e;
  e.body = body;
  e.transform = &t;
  e.rigidbody = rb;
  e.staticCollider = staticCollider;
  readPose(t, e.root, e.pose, e.angle);
  e.scale = lossyScaleXY(t);
  entries_.push_back(e);
  const std::size_t index = entries_.size() - 1;
  if (body->IsAwake()) listAwake(index);
  return static_cast<int>(index);
}

// Fills the gap with the last entry to avoid shifting the rest. With five entries, removing index
// 1 moves entry 4 there, so its owner's entry_ and its number in awake_ change from 4 to 1.
// Indices and references into entries_ must not be held across this call.
void PhysicsWorld::removeEntry(int index) {
  const std::size_t i = static_cast<std::size_t>(index);
  const std::size_t last = entries_.size() - 1;
  if (entries_[i].listed) std::erase(awake_, i);
  if (i != last) {
    entries_[i] = entries_.back();
    BodyEntry& moved = entries_[i];
    if (moved.rigidbody) moved.rigidbody->entry_ = index;
    if (moved.staticCollider) moved.staticCollider->entry_ = index;
    if (moved.listed) std::replace(awake_.begin(), awake_.end(), last, i);
  }
  entries_.pop_back();
}

// Compares the transform with the stored pose, then overwrites the store. A switch between root
// and child alone counts as a change. A NaN differs from itself, so a transform holding one
// reports a change on each call.
bool PhysicsWorld::readPose(const Transform& t, bool& root, Vec2& pose, float& angle) {
  // Roots compare their raw local values: no trigonometry for the common case.
  bool r = t.parent() == nullptr;
  Vec2 p;
  float a;
  if (r) {
    p = t.localPosition().xy();
    a = t.localEulerZ();
  } else {
    p = t.position().xy();
    a = t.eulerZ();
  }
  bool changed = r != root || p != pose || a != angle;
  root = r;
  pose = p;
  angle = a;
  return changed;
}

const Component& PhysicsWorld::componentOf(const BodyEntry& e) {
  if (e.rigidbody) return *e.rigidbody;
  return *e.staticCollider;
}

void PhysicsWorld::teleport(BodyEntry& e) {
  b2Body* b = e.body;
  if (!bounds::finite(e.pose) || !bounds::finite(e.angle)) {
    // The body stays where it is until its transform holds a pose again.
    if (!e.refusedPose) {
      log::error("{} on '{}': its transform's pose ({}, {}, {}°) is not finite; the body stays "
                 "where it was",
                 componentOf(e).type().name(), e.transform->gameObject().path(), e.pose.x,
                 e.pose.y, e.angle);
    }
    // Stays set until a finite pose arrives, because a NaN pose brings the entry back here on each
    // sync and would repeat the message.
    e.refusedPose = true;
    return;
  }
  e.refusedPose = false;
  const float current = b->GetAngle();
  // Box2D angles count whole turns, so the equivalent nearest to the current angle is chosen: at
  // 370 degrees, a wanted 20 becomes 380, not 20. Joint limits compare raw body angles and would
  // otherwise see a jump of a full turn.
  const float angle = current + wrapRadians(e.angle * kDeg2Rad - current);
  const Vec2 pose = bounds::clamped(e.pose, limits::kMaxCoordinate, componentOf(e), "the position");
  b->SetTransform(toB2(pose), angle);
  if (b->GetType() != b2_staticBody) {
    b->SetAwake(true);
    noteAwake(b);
    return;
  }
  // A moved static collider must push what rests on it or now overlaps it.
  candidates_.clear();
  Gather gather(candidates_);
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
    world_.QueryAABB(&gather, box);
  }
  for (b2Fixture* f : candidates_) {
    if (f->GetBody()->GetType() != b2_dynamicBody) continue;
    f->GetBody()->SetAwake(true);
    noteAwake(f->GetBody());
  }
}

void PhysicsWorld::syncEntry(BodyEntry& e) {
  if (readPose(*e.transform, e.root, e.pose, e.angle)) teleport(e);
}

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
  if (rb.entry_ >= 0) syncEntry(entries_[static_cast<std::size_t>(rb.entry_)]);
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::addBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  const Vec2 position = t.position().xy();
  const float rotation = t.eulerZ();
  if (!bounds::finite(position) || !bounds::finite(rotation)) {
    log::error("Rigidbody2D on '{}': its transform's pose ({}, {}, {}°) is not finite; it gets "
               "no body",
               rb.gameObject().path(), position.x, position.y, rotation);
    return;
  }
  if (!bounds::finite(rb.velocity_) || !bounds::finite(rb.angularVelocity_)) {
    rb.velocity_ = {};
    rb.angularVelocity_ = 0.0f;
  }
  b2BodyDef def;
  def.type = toB2(rb.bodyType_);
  def.position = toB2(bounds::clamped(position, limits::kMaxCoordinate, rb, "the position"));
  def.angle = rotation * kDeg2Rad;
  def.linearVelocity = toB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.world_ = this;
  rb.body_ = world_.CreateBody(&def);
  rb.entry_ = addEntry(rb.body_, t, &rb, nullptr);
  if (def.bullet) bullets_.push_back(rb.body_);
  updateMass(rb);
  // Colliders below may belong to this body now (they find out at the next flush).
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
    if (c->world_ == this && c->owner_ != &rb) markPending(*c);
  }
  jointsDirty_ = true;
}

// Saves the velocity, releases the colliders and then destroys the body. The rigidbody's fields
// are cleared before DestroyBody because SayGoodbye calls noteAwake on both ends of a joint, and
// the cleared world_ keeps the dying body out of awake_.
void PhysicsWorld::removeBody(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  rb.velocity_ = fromB2(b->GetLinearVelocity());
  rb.angularVelocity_ = b->GetAngularVelocity() * kRad2Deg;
  // Its colliders look for their next body (or become static) at the next flush.
  std::vector<Collider2D*> attached;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = colliderOf(f);
    if (c && std::find(attached.begin(), attached.end(), c) == attached.end())
      attached.push_back(c);
  }
  for (Collider2D* c : attached) {
    detach(*c);
    markPending(*c);
  }
  std::erase(bullets_, b);
  removeEntry(rb.entry_);
  rb.entry_ = -1;
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  world_.DestroyBody(b);  // joints on it say goodbye and wait for a body again
}

void PhysicsWorld::updateMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // The fixtures (density 1) give the centre and the shape of the inertia; the mass is the
  // body's own.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  b2MassData out;
  out.mass = std::max(rb.mass_, 1.0e-4f);
  if (b->GetFixtureList() && md.mass > 0.0f) {
    float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
    out.center = md.center;
    out.I = centreInertia * (out.mass / md.mass) + out.mass * b2Dot(md.center, md.center);
  } else {
    out.center.SetZero();
    // With no inertia given, Box2D leaves the inverse inertia at zero, so torques do not turn the
    // body.
    out.I = 0.0f;
  }
  b->SetMassData(&out);
}

void PhysicsWorld::setBullet(Rigidbody2D& rb, bool on) {
  if (!rb.body_) return;
  rb.body_->SetBullet(on);
  std::erase(bullets_, rb.body_);
  if (on) bullets_.push_back(rb.body_);
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::addCollider(Collider2D& c) {
  c.world_ = this;
  c.registryIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.shapeDirty_ = false;
  c.remake_ = false;
  markPending(c);
}

void PhysicsWorld::removeCollider(Collider2D& c) {
  detach(c);
  if (c.pending_) {
    std::erase(pendingColliders_, &c);
    // flush may be walking resolving_ at this moment, so the slot is set to null rather than
    // erased, which would shift the batch under the loop.
    std::replace(resolving_.begin(), resolving_.end(), &c, static_cast<Collider2D*>(nullptr));
    c.pending_ = false;
  }
  if (c.registryIndex_ >= 0) {
    const std::size_t i = static_cast<std::size_t>(c.registryIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = c.registryIndex_;
    colliders_.pop_back();
  }
  c.registryIndex_ = -1;
  c.world_ = nullptr;
}

// Requests add up until the next flush: a later call with remake false does not cancel an earlier
// one with true.
void PhysicsWorld::reshape(Collider2D& c, bool remake) {
  c.shapeDirty_ = true;
  c.remake_ = c.remake_ || remake;
  markPending(c);
}

// Box2D mixes friction and restitution into a contact when the contact is made, so existing
// contacts of this collider are told to mix again; otherwise a resting pair would keep the old
// values.
void PhysicsWorld::updateMaterial(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) {
    f->SetFriction(c.friction_);
    f->SetRestitution(c.bounciness_);
  }
  if (!c.body_) return;
  for (b2ContactEdge* ce = c.body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    if (colliderOf(k->GetFixtureA()) == &c || colliderOf(k->GetFixtureB()) == &c) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

void PhysicsWorld::markPending(Collider2D& c) {
  if (c.pending_) return;
  c.pending_ = true;
  pendingColliders_.push_back(&c);
}

// Climbs from the collider's own object to the root, so the nearest rigidbody wins. One without a
// body in this world is passed over, and the search goes on above it.
Rigidbody2D* PhysicsWorld::findOwner(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->body_ && rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

// Brings one collider up to date. With the same owner and no remake, a changed shape is written
// into the existing fixtures if they match; if they do not, or if the owner changed, the collider
// is detached and attached anew, which ends its contacts and lets them begin again.
void PhysicsWorld::resolve(Collider2D& c) {
  Rigidbody2D* owner = findOwner(c);
  const bool sameHome = c.body_ && owner == c.owner_ && !c.remake_;
  if (sameHome) {
    if (c.shapeDirty_ && !reshapeInPlace(c, toBodySpace(c))) {
      detach(c);
      attach(c, owner);
    } else {
      recordChain(c);
    }
  } else {
    detach(c);
    attach(c, owner);
  }
  c.shapeDirty_ = false;
  c.remake_ = false;
}

// Goes from collider space to world and back into the body's frame, which has no scale, so the
// scale ends up in the shapes. With no rotation, a collider at x = 5 with scale 2 under a body at
// x = 3 maps its local x = 1 to world 7 and body 4.
Affine2 PhysicsWorld::toBodySpace(const Collider2D& c) const {
  const Transform& frame = c.owner_ ? c.owner_->transform() : c.transform();
  return frameOf(frame).inverse() * c.transform().localToWorld();
}

void PhysicsWorld::attach(Collider2D& c, Rigidbody2D* owner) {
  Transform& t = c.transform();
  if (owner) {
    c.body_ = owner->body_;
  } else {
    const Vec2 position = t.position().xy();
    const float rotation = t.eulerZ();
    if (!bounds::finite(position) || !bounds::finite(rotation)) {
      log::error("{} on '{}': its transform's pose ({}, {}, {}°) is not finite; it gets no shape",
                 c.type().name(), c.gameObject().path(), position.x, position.y, rotation);
      c.owner_ = nullptr;
      return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(bounds::clamped(position, limits::kMaxCoordinate, c, "the position"));
    def.angle = rotation * kDeg2Rad;
    c.body_ = world_.CreateBody(&def);
    c.entry_ = addEntry(c.body_, t, nullptr, &c);
  }
  // toBodySpace picks its frame by owner_, so this must come before makeFixtures.
  c.owner_ = owner;
  makeFixtures(c, toBodySpace(c));
  recordChain(c);
  // CreateFixture made Box2D recompute the mass from density, so the rigidbody's own mass is
  // restored.
  if (owner) updateMass(*owner);
}

// A valid entry_ marks a collider with its own static body, which is destroyed whole; otherwise
// the body belongs to a rigidbody and loses just these fixtures. Destroying a touching fixture
// calls EndContact, so exit events are recorded from here. A call on an unattached collider merely
// stops watching it.
void PhysicsWorld::detach(Collider2D& c) {
  unwatch(c);
  if (!c.body_) return;
  if (c.entry_ >= 0) {
    removeEntry(c.entry_);
    c.entry_ = -1;
    world_.DestroyBody(c.body_);  // its fixtures go with it
  } else {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    if (c.owner_) updateMass(*c.owner_);
  }
  c.fixtures_.clear();
  c.body_ = nullptr;
  c.owner_ = nullptr;
}

// Remembers toBody so that checkHierarchy can later see a shift within the body. The two counters
// walk circles and polygons separately while isCircle restores their common order; reshapeInPlace
// relies on fixtures_ having that order.
void PhysicsWorld::makeFixtures(Collider2D& c, const Affine2& toBody) {
  const float m[6] = {toBody.a, toBody.b, toBody.c, toBody.d, toBody.tx, toBody.ty};
  std::copy(std::begin(m), std::end(m), c.toBody_);
  detail::ColliderShape shape;
  c.buildShape(shape);
  BodyShapes shapes = shapesFor(c, shape, toBody);
  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  std::size_t ci = 0, pi = 0;
  for (bool circle : shapes.isCircle) {
    def.shape = circle ? static_cast<const b2Shape*>(&shapes.circles[ci++])
                       : static_cast<const b2Shape*>(&shapes.polygons[pi++]);
    c.fixtures_.push_back(c.body_->CreateFixture(&def));
  }
}

// Overwrites the shapes inside existing fixtures, so a resize does not by itself produce exit and
// enter events. Number and types are compared before anything is written, because a circle cannot
// be stored in a polygon's object; on false the fixtures are unchanged and resolve rebuilds them.
bool PhysicsWorld::reshapeInPlace(Collider2D& c, const Affine2& toBody) {
  detail::ColliderShape shape;
  c.buildShape(shape);
  BodyShapes shapes = shapesFor(c, shape, toBody);
  if (shapes.isCircle.size() != c.fixtures_.size()) return false;
  for (std::size_t i = 0; i < c.fixtures_.size(); ++i) {
    bool circle = c.fixtures_[i]->GetType() == b2Shape::e_circle;
    if (circle != shapes.isCircle[i]) return false;
  }
  std::size_t ci = 0, pi = 0;
  for (std::size_t i = 0; i < c.fixtures_.size(); ++i) {
    b2Shape* s = c.fixtures_[i]->GetShape();
    if (shapes.isCircle[i]) {
      *static_cast<b2CircleShape*>(s) = shapes.circles[ci++];
    } else {
      *static_cast<b2PolygonShape*>(s) = shapes.polygons[pi++];
    }
  }
  const float m[6] = {toBody.a, toBody.b, toBody.c, toBody.d, toBody.tx, toBody.ty};
  std::copy(std::begin(m), std::end(m), c.toBody_);
  // Re-placing the body refreshes the fixtures' bounds in the broad phase; contacts that still
  // touch carry on.
  b2Body* b = c.body_;
  if (c.owner_) updateMass(*c.owner_);
  b->SetTransform(b->GetPosition(), b->GetAngle());
  if (b->GetType() != b2_staticBody) {
    b->SetAwake(true);
    noteAwake(b);
  }
  recordChain(c);
  return true;
}

// Stores the parents between the collider and its body, the body's transform included, or up to a
// final null when it has no owner. A collider on C, under B, under body A, records [B, A]; a
// static one on a root records [null], so putting it under a parent is noticed.
void PhysicsWorld::recordChain(Collider2D& c) {
  c.chain_.clear();
  const Transform* self = &c.transform();
  const Transform* stop = c.owner_ ? &c.owner_->transform() : nullptr;
  if (c.owner_ && stop == self) {
    unwatch(c);  // on its body's own object: nothing above it matters
    return;
  }
  for (const Transform* t = self->parent();; t = t->parent()) {
    c.chain_.push_back(t);
    if (!t || t == stop) break;
  }
  watch(c);
}

// Follows a stored pointer after comparing it with the current parent, so an ancestor that has
// since been destroyed is compared but not read.
bool PhysicsWorld::chainHolds(const Collider2D& c) {
  const Transform* t = &c.transform();
  for (const Transform* expected : c.chain_) {
    if (t->parent() != expected) return false;
    t = expected;
    if (!t) break;
  }
  return true;
}

void PhysicsWorld::watch(Collider2D& c) {
  if (c.watchIndex_ >= 0) return;
  c.watchIndex_ = static_cast<int>(watched_.size());
  watched_.push_back(&c);
}

void PhysicsWorld::unwatch(Collider2D& c) {
  if (c.watchIndex_ < 0) return;
  const std::size_t i = static_cast<std::size_t>(c.watchIndex_);
  watched_[i] = watched_.back();
  watched_[i]->watchIndex_ = c.watchIndex_;
  watched_.pop_back();
  c.watchIndex_ = -1;
}

bool PhysicsWorld::contains(const Collider2D& c, Vec2 point) {
  for (b2Fixture* f : c.fixtures_) {
    if (f->GetBody()->IsEnabled() && f->TestPoint(toB2(point))) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::addJoint(HingeJoint2D& j) {
  j.world_ = this;
  j.registryIndex_ = static_cast<int>(joints_.size());
  joints_.push_back(&j);
  j.pending_ = true;
  pendingJoints_.push_back(&j);
  jointsDirty_ = true;
}

void PhysicsWorld::removeJoint(HingeJoint2D& j) {
  destroyJoint(j);
  if (j.pending_) {
    std::erase(pendingJoints_, &j);
    j.pending_ = false;
  }
  if (j.registryIndex_ >= 0) {
    const std::size_t i = static_cast<std::size_t>(j.registryIndex_);
    joints_[i] = joints_.back();
    joints_[i]->registryIndex_ = j.registryIndex_;
    joints_.pop_back();
  }
  j.registryIndex_ = -1;
  j.world_ = nullptr;
}

void PhysicsWorld::rebuildJoint(HingeJoint2D& j) {
  destroyJoint(j);
  if (!j.pending_) {
    j.pending_ = true;
    pendingJoints_.push_back(&j);
  }
  jointsDirty_ = true;
}

// Box2D calls SayGoodbye just for joints that go with a body, so the pointer is cleared here by
// hand. The bodies are read beforehand because the joint is freed by the call.
void PhysicsWorld::destroyJoint(HingeJoint2D& j) {
  if (!j.joint_) return;
  b2Body* a = j.joint_->GetBodyA();
  b2Body* b = j.joint_->GetBodyB();
  world_.DestroyJoint(j.joint_);  // wakes both bodies
  j.joint_ = nullptr;
  noteAwake(a);
  noteAwake(b);
}

// Tries to build the Box2D joint. Wait keeps the hinge in the pending list for the next round that
// jointsDirty_ starts; Broken and Made take it off, and a broken one is tried again when
// rebuildJoint is called or it is added anew.
PhysicsWorld::JointResult PhysicsWorld::makeJoint(HingeJoint2D& j) {
  Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
  if (!own) {
    if (!j.warnedNoBody_) {
      log::warn("HingeJoint2D on '{}' needs a Rigidbody2D on its object; it holds nothing",
                j.gameObject().path());
      j.warnedNoBody_ = true;
    }
    return JointResult::Wait;
  }
  if (!own->body_ || own->world_ != this) return JointResult::Wait;
  b2Body* other = anchor_;
  const Transform* otherTransform = nullptr;
  Rigidbody2D* connected = nullptr;
  // A generation of 0 is taken as never set, which hangs the hinge on anchor_. A reference that
  // was set but no longer resolves must not fall back to that, or the object would be pinned to
  // the world.
  if (j.connectedBody_.handle().generation != 0) {
    connected = j.connectedBody_.get();
    if (!connected) return JointResult::Broken;  // it was set and is gone: the body stays free
    if (!connected->body_ || connected->world_ != this) return JointResult::Wait;
    if (connected == own) {
      log::warn("HingeJoint2D on '{}' is connected to its own body; it holds nothing",
                j.gameObject().path());
      return JointResult::Broken;
    }
    other = connected->body_;
    otherTransform = &connected->transform();
    syncBody(*connected);
  }
  // The anchors below are computed from transforms but stored relative to the bodies, so both
  // bodies must first stand where their transforms are.
  syncBody(*own);
  const Vec2 worldAnchor = j.transform().TransformPoint(j.anchor_);
  if (j.autoConfigure_) {
    j.connectedAnchor_ =
        otherTransform ? otherTransform->InverseTransformPoint(worldAnchor) : worldAnchor;
  }
  const Vec2 worldConnected =
      otherTransform ? otherTransform->TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
  for (Vec2 p : {worldAnchor, worldConnected}) {
    if (!bounds::finite(p) || std::fabs(p.x) > limits::kMaxCoordinate ||
        std::fabs(p.y) > limits::kMaxCoordinate) {
      log::error("HingeJoint2D on '{}': its anchor ({}, {}) is not finite or beyond the world's "
                 "limit of ±{}; it holds nothing",
                 j.gameObject().path(), p.x, p.y, limits::kMaxCoordinate);
      return JointResult::Broken;
    }
  }
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = own->body_;
  def.localAnchorA = other->GetLocalPoint(toB2(worldConnected));
  def.localAnchorB = own->body_->GetLocalPoint(toB2(worldAnchor));
  // Makes the pose at creation angle zero, from which the limits are measured.
  def.referenceAngle = own->body_->GetAngle() - other->GetAngle();
  def.collideConnected = j.enableCollision_;
  def.enableLimit = j.useLimits_;
  // Limits may be given in either order: 30 and -10 become lower -10 and upper 30, because Box2D
  // expects lower not to exceed upper.
  def.lowerAngle = std::min(j.lowerAngle_, j.upperAngle_) * kDeg2Rad;
  def.upperAngle = std::max(j.lowerAngle_, j.upperAngle_) * kDeg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = world_.CreateJoint(&def);
  return JointResult::Made;
}

// Called by Box2D while it destroys a body that still has joints. A hinge that is still registered
// queues up again, to be rebuilt once the bodies it needs exist.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  // The other body wakes as the joint goes.
  noteAwake(joint->GetBodyA());
  noteAwake(joint->GetBodyB());
  auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
  if (!j) return;
  j->joint_ = nullptr;
  if (j->registryIndex_ >= 0 && !j->pending_) {
    j->pending_ = true;
    pendingJoints_.push_back(j);
  }
  jointsDirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// Flush and step

bool PhysicsWorld::flush() {
  const bool work = !pendingColliders_.empty() || jointsDirty_;
  // Repeats in case colliders are queued while a batch is resolved. The swap gives such requests a
  // list of their own, so the batch being walked does not grow.
  while (!pendingColliders_.empty()) {
    resolving_.clear();
    resolving_.swap(pendingColliders_);
    for (Collider2D* c : resolving_) {
      if (!c) continue;  // removed while this batch ran
      // Cleared before resolve, so that a request made meanwhile is queued again instead of being
      // lost.
      c->pending_ = false;
      resolve(*c);
    }
    resolving_.clear();
  }
  // Waiting hinges are not retried on each flush, just after something that could help them, such
  // as a new body, has set the flag.
  if (!jointsDirty_) return work;
  jointsDirty_ = false;
  std::erase_if(pendingJoints_, [this](HingeJoint2D* j) {
    JointResult r = makeJoint(*j);
    if (r == JointResult::Wait) return false;
    j->pending_ = false;
    return true;
  });
  return work;
}

// The order matters. The first flush gives new colliders their body and chain, so that the
// hierarchy check and the transform sync can look at them; those two queue reshapes, which the
// second flush applies before simulating. Bullets are swept while their start poses are still at
// hand, and callbacks come last, when transforms already show the result. busy_ tells
// PhysicsSystem to park this world instead of freeing it if a callback loads a scene.
void PhysicsWorld::step(float dt) {
  busy_ = true;
  flush();
  checkHierarchy();
  syncFromTransforms();
  flush();
  if (relistAll_) {
    relistAll_ = false;
    relistAwake();
  }
  recordBullets();
  world_.Step(dt, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations);
  sweepBullets();
  writeBack();
  dispatch();
  busy_ = false;
}

// Looks for colliders whose parents changed or that shifted within their body, which the entries
// would not show. It just queues them; watched_ changes in the flush that follows, not during this
// loop.
void PhysicsWorld::checkHierarchy() {
  for (Collider2D* c : watched_) {
    if (c->pending_) continue;
    if (!chainHolds(*c)) {
      markPending(*c);
    } else if (c->owner_ && !nearlyEqual(toBodySpace(*c), c->toBody_)) {
      c->shapeDirty_ = true;  // it moved within its body
      markPending(*c);
    }
  }
}

void PhysicsWorld::syncFromTransforms() {
  // Every body is looked at, asleep or not (code may move any of them), so this loop is kept
  // tight: the transforms are scattered in memory, and fetching them is most of its cost.
  constexpr std::size_t kAhead = 16;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(entries_[i + kAhead].transform);
      // The pose fields sit past the object's start; fetch both lines they may span.
      __builtin_prefetch(ahead + 48);
      __builtin_prefetch(ahead + 80);
    }
    BodyEntry& e = entries_[i];
    const Transform& t = *e.transform;
    // The quick path needs e.root as well: after an object has just left its parent, the slower
    // path must run once so that readPose records the switch.
    if (!t.parent() && e.root) {
      const Vec3 p = t.localPosition();
      const Vec3 s = t.localScale();
      const float a = t.localEulerZ();
      if (s.x != e.scale.x || s.y != e.scale.y) rescale(e, {s.x, s.y});
      if (p.x != e.pose.x || p.y != e.pose.y || a != e.angle) {
        e.pose = {p.x, p.y};
        e.angle = a;
        teleport(e);
      }
    } else {
      const Vec2 scale = lossyScaleXY(t);
      if (scale != e.scale) rescale(e, scale);
      syncEntry(e);
    }
  }
}

void PhysicsWorld::listAwake(std::size_t index) {
  BodyEntry& e = entries_[index];
  if (e.listed || !e.rigidbody) return;
  e.listed = true;
  awake_.push_back(index);
}

void PhysicsWorld::noteAwake(b2Body* body) {
  Rigidbody2D* rb = rigidbodyOf(body);
  if (rb && rb->world_ == this && rb->entry_ >= 0) listAwake(static_cast<std::size_t>(rb->entry_));
}

void PhysicsWorld::noteAwake(Rigidbody2D& rb) {
  if (rb.world_ == this && rb.entry_ >= 0) listAwake(static_cast<std::size_t>(rb.entry_));
}

void PhysicsWorld::relistAwake() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].rigidbody && entries_[i].body->IsAwake()) listAwake(i);
  }
}

// A rigidbody's own scale change reshapes the colliders on the same object. Colliders on children
// are watched, and checkHierarchy finds them by their changed matrix. reshape just queues, so the
// fixture list is not altered during the walk.
void PhysicsWorld::rescale(BodyEntry& e, Vec2 scale) {
  e.scale = scale;
  if (e.staticCollider) {
    reshape(*e.staticCollider, false);
    return;
  }
  for (b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = colliderOf(f);
    if (c && &c->gameObject() == &e.rigidbody->gameObject()) reshape(*c, false);
  }
}

// Copies simulated poses into the transforms. Each written pose is also stored in the entry,
// because the next sync would otherwise take it for a move made by code and teleport the body.
void PhysicsWorld::writeBack() {
  // The bodies awake before the step, and those it woke: Box2D wakes a sleeping body only
  // through a contact or a joint with an awake one, so walking those finds every body that may
  // have moved without looking at the sleeping rest.
  for (std::size_t k = 0; k < awake_.size(); ++k) {
    // noteWoken appends to awake_ during this loop, so the walk spreads: an awake A finds B
    // touching it, and B in turn finds C. Access is by index because the vector may reallocate.
    b2Body* b = entries_[awake_[k]].body;
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) noteWoken(ce->other);
    for (b2JointEdge* je = b->GetJointList(); je; je = je->next) noteWoken(je->other);
  }
#ifndef NDEBUG
  for (const BodyEntry& e : entries_) {
    if (e.rigidbody && e.body->IsAwake() && !e.listed) {
      log::error("physics: the awake body of '{}' was not listed for write-back",
                 e.transform->gameObject().path());
      assert(false);
    }
  }
#endif
  // Roots first; bodies under other objects after them, parents before children, so that each
  // child is placed against its parent's final pose.
  nested_.clear();
  broken_.clear();
  for (std::size_t i : awake_) {
    BodyEntry& e = entries_[i];
    b2Body* b = e.body;
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    if (!holdsFinitePose(b)) {
      // Set aside rather than removed now, since removeBody reorders entries_ and awake_, which
      // this loop is using.
      broken_.push_back(e.rigidbody);  // never written back nor stepped again
      continue;
    }
    // A kinematic body moves only by its velocity; at rest it leaves its transform alone (it is
    // the transform that leads it).
    if (b->GetType() == b2_kinematicBody && b->GetAngularVelocity() == 0.0f &&
        b->GetLinearVelocity().x == 0.0f && b->GetLinearVelocity().y == 0.0f) {
      continue;
    }
    Transform& t = *e.transform;
    if (t.parent()) {
      int depth = 0;
      for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
      nested_.push_back({depth, i});
      continue;
    }
    const b2Vec2& p = b->GetPosition();
    const float rotation = math::wrapAngle(b->GetAngle() * kRad2Deg);
    t.setLocalPosition({p.x, p.y, t.localPosition().z});
    t.setLocalEulerZ(rotation);
    e.root = true;
    e.pose = {p.x, p.y};
    e.angle = rotation;
  }
  if (!nested_.empty()) {
    std::stable_sort(nested_.begin(), nested_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [depth, i] : nested_) {
      BodyEntry& e = entries_[i];
      const b2Vec2& p = e.body->GetPosition();
      Transform& t = *e.transform;
      t.setPosition({p.x, p.y, t.position().z});
      t.setEulerZ(e.body->GetAngle() * kRad2Deg);
      // Reads the pose back instead of storing the body's, because the trip through the parent's
      // frame can round the numbers and a mismatch would look like a move.
      readPose(t, e.root, e.pose, e.angle);
    }
  }
  // Those still awake stay listed for the next step; the rest have fallen asleep.
  std::erase_if(awake_, [this](std::size_t i) {
    BodyEntry& e = entries_[i];
    if (e.body->IsAwake()) return false;
    e.listed = false;
    return true;
  });
  for (Rigidbody2D* rb : broken_) removeBroken(*rb);
  broken_.clear();
}

bool PhysicsWorld::holdsFinitePose(const b2Body* b) {
  const b2Vec2& p = b->GetPosition();
  const b2Vec2& v = b->GetLinearVelocity();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(b->GetAngle()) &&
         std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(b->GetAngularVelocity());
}

// removeBody would let the colliders return as static ones at the next flush, so they are
// collected beforehand and disabled afterwards. It also saves the bad velocity into the rigidbody,
// which is why both fields are zeroed after it.
void PhysicsWorld::removeBroken(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  log::error("physics: the body of '{}' came out of a step with a pose or velocity that is not "
             "finite (position {}, {}; velocity {}, {}); its body is removed and its colliders "
             "are disabled",
             rb.gameObject().path(), b->GetPosition().x, b->GetPosition().y,
             b->GetLinearVelocity().x, b->GetLinearVelocity().y);
  std::vector<Collider2D*> attached;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = colliderOf(f);
    if (c && std::find(attached.begin(), attached.end(), c) == attached.end()) {
      attached.push_back(c);
    }
  }
  removeBody(rb);
  // Its transform keeps the last finite pose; nothing of the broken one is kept.
  rb.velocity_ = {};
  rb.angularVelocity_ = 0.0f;
  for (Collider2D* c : attached) c->setEnabled(false);
}

void PhysicsWorld::noteWoken(b2Body* other) {
  if (other->IsAwake() && other->GetType() != b2_staticBody) noteAwake(other);
}

// ---------------------------------------------------------------------------------------------
// Bullets against triggers

void PhysicsWorld::recordBullets() {
  bulletStarts_.clear();
  for (b2Body* b : bullets_) {
    if (b->GetType() != b2_dynamicBody || !b->IsAwake() || !b->IsEnabled()) continue;
    bulletStarts_.push_back({b, b->GetTransform(), b->GetWorldCenter(), b->GetAngle()});
  }
}

void PhysicsWorld::sweepBullets() {
  // Box2D reports a sensor only where a step ends; a bullet can cross a thin trigger between
  // two step ends. A pair that overlaps at the start or at the end of the step is Box2D's to
  // report; a pair that overlaps only in between is reported here, as an enter and an exit.
  swept_.clear();
  for (const BulletStart& s : bulletStarts_) {
    b2Body* b = s.body;
    const b2Transform& xf1 = b->GetTransform();
    if ((xf1.p - s.xf.p).LengthSquared() < b2_linearSlop * b2_linearSlop &&
        std::fabs(b->GetAngle() - s.angle) < b2_angularSlop) {
      continue;
    }
    b2Sweep sweep;
    sweep.localCenter = b->GetLocalCenter();
    sweep.c0 = s.center;
    sweep.a0 = s.angle;
    sweep.c = b->GetWorldCenter();
    sweep.a = b->GetAngle();
    sweep.alpha0 = 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* self = colliderOf(f);
      if (!self) continue;
      b2AABB start, end, swept;
      f->GetShape()->ComputeAABB(&start, s.xf, 0);
      f->GetShape()->ComputeAABB(&end, xf1, 0);
      swept.Combine(start, end);
      candidates_.clear();
      Gather gather(candidates_);
      world_.QueryAABB(&gather, swept);
      for (b2Fixture* g : candidates_) {
        b2Body* gb = g->GetBody();
        if (gb == b || (!f->IsSensor() && !g->IsSensor())) continue;
        Collider2D* other = colliderOf(g);
        if (!other || !ShouldCollide(f, g) || !bodiesMayTouch(b, gb)) continue;
        const auto key = pairKey(self, other);
        if (touching_.count(key) || std::count(swept_.begin(), swept_.end(), key)) continue;
        const b2Transform& xg = gb->GetTransform();
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, s.xf, xg)) continue;
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf1, xg)) continue;
        // The other body is held at its end-of-step pose for the sweep. For a bullet going from x
        // = 0 to 10 past a thin trigger at 5, both overlap tests above fail and the time of impact
        // comes out near 0.5, so an enter and an exit are queued.
        b2TOIInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(g->GetShape(), 0);
        in.sweepA = sweep;
        in.sweepB.localCenter = gb->GetLocalCenter();
        in.sweepB.c0 = in.sweepB.c = gb->GetWorldCenter();
        in.sweepB.a0 = in.sweepB.a = gb->GetAngle();
        in.sweepB.alpha0 = 0.0f;
        in.tMax = 1.0f;
        b2TOIOutput out;
        b2TimeOfImpact(&out, &in);
        if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_overlapped)
          continue;
        swept_.push_back(key);
        ContactEvent e;
        e.a = self;
        e.b = other;
        e.bodyA = rigidbodyOf(b);
        e.bodyB = rigidbodyOf(gb);
        e.velocityA = fromB2(b->GetLinearVelocity());
        e.velocityB = fromB2(gb->GetLinearVelocity());
        e.kind = ContactEvent::Kind::TriggerEnter;
        events_.push_back(e);
        e.kind = ContactEvent::Kind::TriggerExit;
        events_.push_back(e);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Replaces Box2D's category and mask bits with the layer matrix and the ignored pairs. A fixture
  // without a collider is not filtered.
  Collider2D* ca = colliderOf(a);
  Collider2D* cb = colliderOf(b);
  if (!ca || !cb) return true;
  return system_.layersCollide(ca->gameObject().layer(), cb->gameObject().layer()) &&
         system_.pairCollides(*ca, *cb);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  record(contact, true);
}
void PhysicsWorld::EndContact(b2Contact* contact) {
  record(contact, false);
}

// Turns Box2D contacts into events that wait until the step is over, since Box2D's world is locked
// during its callbacks and game code may want to change it.
void PhysicsWorld::record(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  // A contact that begins or ends wakes its bodies (also when fixtures go between steps).
  noteAwake(fa->GetBody());
  noteAwake(fb->GetBody());
  Collider2D* a = colliderOf(fa);
  Collider2D* b = colliderOf(fb);
  if (!a || !b) return;
  // Colliders made of several fixtures touch through several contacts; the pair enters with the
  // first and exits with the last.
  const auto key = pairKey(a, b);
  // A collider with two fixtures landing on a floor counts 1, then 2, and queues one enter;
  // leaving counts 1, then 0, and queues one exit. An end without a known beginning is ignored.
  if (begin) {
    if (touching_[key]++ > 0) return;
  } else {
    auto it = touching_.find(key);
    if (it == touching_.end()) return;
    if (--it->second > 0) return;
    touching_.erase(it);
  }
  ContactEvent e;
  const bool sensor = fa->IsSensor() || fb->IsSensor();
  if (sensor) {
    e.kind = begin ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
  } else {
    e.kind = begin ? ContactEvent::Kind::CollisionEnter : ContactEvent::Kind::CollisionExit;
  }
  e.a = a;
  e.b = b;
  e.bodyA = rigidbodyOf(fa->GetBody());
  e.bodyB = rigidbodyOf(fb->GetBody());
  // Copied now because by the time of delivery the solver may have changed the velocities.
  e.velocityA = fromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = fromB2(fb->GetBody()->GetLinearVelocity());
  if (!sensor) {
    const int count = contact->GetManifold()->pointCount;
    if (count > 0) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.normal = fromB2(wm.normal);
      e.pointCount = count;
      for (int i = 0; i < count; ++i) {
        e.points[static_cast<std::size_t>(i)] = fromB2(wm.points[i]);
        e.separations[static_cast<std::size_t>(i)] = wm.separations[i];
      }
    }
  }
  events_.push_back(e);
}

void PhysicsWorld::dispatch() {
  // The swap lets callbacks cause new events, for instance by removing a touching collider,
  // without altering the list being walked; those wait in events_ for the next dispatch.
  dispatching_.clear();
  dispatching_.swap(events_);
  for (const ContactEvent& e : dispatching_) {
    deliver(e);
    if (retired_) break;  // a callback loaded a scene: the rest concerned the old one
  }
  dispatching_.clear();
}

namespace {

// Calls `call(component)` on the receivers of one side: the collider's object and, when the
// collider sits on a child of its body, the body's object. Components added by a callback wait
// for the next event.
template <typename F>
void forReceivers(Collider2D& self, Rigidbody2D* body, F&& call) {
  GameObject* objects[2] = {&self.gameObject(), nullptr};
  if (body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
  for (GameObject* o : objects) {
    if (!o) continue;
    const std::size_t n = o->components().size();
    for (std::size_t i = 0; i < n && i < o->components().size(); ++i) {
      // Checked before each call, so a callback that deactivates the object silences its remaining
      // components.
      if (!o->activeInHierarchy()) break;
      call(*o->components()[i]);
    }
  }
}

// Builds the view of one side, in which other means the opposite collider. Side A moving at (3, 0)
// towards B moving at (1, 0) sees a relative velocity of (-2, 0). The normal is turned to point at
// the receiver: with floor A and box B resting on it, e.normal is (0, 1), the box gets (0, 1) and
// the floor (0, -1).
Collision2D collisionFor(const ContactEvent& e, bool sideA) {
  Collision2D c;
  const Ref<Collider2D>& other = sideA ? e.b : e.a;
  const Ref<Rigidbody2D>& otherBody = sideA ? e.bodyB : e.bodyA;
  c.collider = other;
  c.otherCollider = sideA ? e.a : e.b;
  c.rigidbody = otherBody;
  c.otherRigidbody = sideA ? e.bodyA : e.bodyB;
  if (Rigidbody2D* rb = otherBody.get()) {
    c.gameObject = &rb->gameObject();
  } else if (Collider2D* col = other.get()) {
    c.gameObject = &col->gameObject();
  }
  c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  c.rigidbodyVelocity = sideA ? e.velocityB : e.velocityA;
  c.contactCount = e.pointCount;
  const Vec2 normal = sideA ? -e.normal : e.normal;
  for (int i = 0; i < e.pointCount; ++i) {
    auto k = static_cast<std::size_t>(i);
    c.contacts[k] = ContactPoint2D{e.points[k], normal, e.separations[k]};
  }
  return c;
}

}  // namespace

void PhysicsWorld::deliver(const ContactEvent& e) {
  using Kind = ContactEvent::Kind;
  for (int side = 0; side < 2; ++side) {
    // References are resolved again for each side: if a collider no longer resolves after the
    // first side's callbacks, the second side is skipped.
    Collider2D* self = (side == 0 ? e.a : e.b).get();
    Collider2D* other = (side == 0 ? e.b : e.a).get();
    if (!self || !other) return;
    Rigidbody2D* body = (side == 0 ? e.bodyA : e.bodyB).get();
    switch (e.kind) {
      case Kind::TriggerEnter:
        forReceivers(*self, body, [&](Component& c) { c.OnTriggerEnter2D(*other); });
        break;
      case Kind::TriggerExit:
        forReceivers(*self, body, [&](Component& c) { c.OnTriggerExit2D(*other); });
        break;
      case Kind::CollisionEnter: {
        const Collision2D col = collisionFor(e, side == 0);
        forReceivers(*self, body, [&](Component& c) { c.OnCollisionEnter2D(col); });
        break;
      }
      case Kind::CollisionExit: {
        const Collision2D col = collisionFor(e, side == 0);
        forReceivers(*self, body, [&](Component& c) { c.OnCollisionExit2D(col); });
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Settings and queries

void PhysicsWorld::refilter() {
  // Refilter marks existing contacts for a fresh ShouldCollide and lets pairs that were rejected
  // earlier be considered again; the effect shows in the next Box2D step.
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
}

void PhysicsWorld::setGravity(Vec2 g) {
  world_.SetGravity(toB2(g));
  // Box2D does not apply gravity to sleeping bodies, so a body at rest would ignore the new value
  // until something else woke it.
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody) continue;
    b->SetAwake(true);
    noteAwake(b);
  }
}

bool PhysicsWorld::accepts(b2Fixture* f, std::uint32_t mask) const {
  Collider2D* c = colliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !system_.queriesHitTriggers) return false;
  const int layer = c->gameObject().layer();
  return ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                   std::uint32_t mask) {
  flush();
  RaycastHit2D hit;
  if (!bounds::finite(origin) || !bounds::finite(direction)) return hit;
  const Vec2 dir = direction.normalized();
  // Written as a negation so that a NaN distance is refused along with a negative one. Zero
  // passes, because the test for a collider around the origin still makes sense.
  if (dir == Vec2{} || !(distance >= 0.0f)) return hit;
  const float length = std::min(distance, kMaxRayLength);
  // Box2D's ray cast ignores circles and polygons that contain the start point, so this case is
  // found with a point test, and comes first as nothing can be nearer.
  if (system_.queriesStartInColliders) {
    if (Collider2D* inside = overlapPoint(origin, mask)) {
      hit.collider = inside;
      hit.rigidbody = inside->attachedRigidbody();
      hit.point = origin;
      hit.normal = -dir;
      return hit;
    }
  }
  if (length <= 0.0f) return hit;

  struct Closest final : b2RayCastCallback {
    const PhysicsWorld* world = nullptr;
    std::uint32_t mask = 0;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{}, normal{};
    float fraction = 1.0f;
    // The return value steers the cast: -1 skips this fixture and t shortens the ray to this hit.
    // Fixtures do not arrive sorted by distance, hence the comparison before a hit is kept.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
      if (!world->accepts(f, mask)) return -1.0f;
      if (!fixture || t < fraction) {
        fixture = f;
        point = p;
        normal = n;
        fraction = t;
      }
      return t;
    }
  } closest;
  closest.world = this;
  closest.mask = mask;
  world_.RayCast(&closest, toB2(origin), toB2(origin + dir * length));
  if (!closest.fixture) return hit;
  hit.collider = colliderOf(closest.fixture);
  hit.rigidbody = rigidbodyOf(closest.fixture->GetBody());
  hit.point = fromB2(closest.point);
  hit.normal = fromB2(closest.normal);
  hit.fraction = closest.fraction;
  // The fraction refers to the cut length: an infinite ray is cast over 100000 units, so a hit at
  // 5 has fraction 0.00005 and distance 5.
  hit.distance = closest.fraction * length;
  return hit;
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t mask, bool firstOnly,
                                 std::vector<Collider2D*>& out) {
  flush();
  if (!(radius >= 0.0f) || !bounds::finite(center) || !bounds::finite(radius)) return;
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf(toB2(center), b2Rot(0.0f));
  b2AABB box;
  circle.ComputeAABB(&box, xf, 0);
  candidates_.clear();
  Gather gather(candidates_);
  world_.QueryAABB(&gather, box);
  // The query works on fat bounds, so candidates may lie outside the circle and get the exact test
  // below.
  for (b2Fixture* f : candidates_) {
    if (!accepts(f, mask)) continue;
    Collider2D* c = colliderOf(f);
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) continue;
    out.push_back(c);
    if (firstOnly) return;
  }
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t mask) {
  flush();
  if (!bounds::finite(point)) return nullptr;
  b2AABB box;
  box.lowerBound = toB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = toB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  candidates_.clear();
  Gather gather(candidates_);
  world_.QueryAABB(&gather, box);
  // The first match wins, in the order the broad phase reports fixtures; overlapping colliders are
  // not ranked.
  for (b2Fixture* f : candidates_) {
    if (accepts(f, mask) && f->TestPoint(toB2(point))) return colliderOf(f);
  }
  return nullptr;
}

}  // namespace tw
