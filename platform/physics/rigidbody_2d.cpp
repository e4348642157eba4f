/*
 * Connects a component's physics settings to a Box2D body that exists only part of the time.
 * Enabling asks the physics world for a body, and disabling or destruction has it removed. Setters
 * store the value in a field, so it can be set without a body, and pass it on when there is one;
 * velocity and pose are read from the live body first. Changes that can set a body moving are also
 * reported to the world through noteAwake, and calls that depend on the current pose run syncBody
 * beforehand.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_bounds.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_limits.h"

#include <algorithm>

namespace tw {
namespace {

b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
  return {v.x, v.y};
}

// Dynamic leaves the switch and shares the final return with values outside the enum. Without a
// default label, compilers can warn about an enumerator that is not handled.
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

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody2D::OnEnable() {
  // A set world_ means the body is already registered, so a repeated enable does not add it twice.
  // With no physics system the component stays without a body and its setters only store.
  if (world_) return;
  if (PhysicsSystem* s = PhysicsSystem::current()) s->world(Engine::current()).addBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  // From wherever the transform has put it meanwhile (a kinematic body riding on a parent).
  world_->syncBody(*this);
  body_->SetType(toB2(type));
  // Box2D's SetType recomputes the mass from the shapes, so the component's own mass has to be
  // applied after it.
  world_->updateMass(*this);
  world_->noteAwake(*this);
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
  // Passing false makes a static body dynamic too; the earlier type is not remembered.
  setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setSimulated(bool on) {
  if (on == simulated_) return;
  simulated_ = on;
  if (!body_) return;
  // The pose is brought up to date before enabling, because Box2D puts the shapes back into
  // collision detection at the pose the body has then.
  if (on) world_->syncBody(*this);
  body_->SetEnabled(on);
  world_->noteAwake(*this);
}

void Rigidbody2D::setMass(float kilograms) {
  if (!bounds::usable(kilograms, *this, "the mass")) return;
  // Zero and negative masses are raised rather than refused: setMass(0) stores 0.0001.
  mass_ = std::max(kilograms, 1.0e-4f);
  if (world_) world_->updateMass(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
  // An unchanged scale returns early and so does not wake a resting body. NaN equals nothing, so
  // it gets past the comparison and is caught by usable.
  if (scale == gravityScale_ || !bounds::usable(scale, *this, "the gravity scale")) return;
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  body_->SetAwake(true);  // a resting body must notice that it weighs something now
  world_->noteAwake(*this);
}

void Rigidbody2D::setDrag(float drag) {
  if (!bounds::usable(drag, *this, "the drag")) return;
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
  if (!bounds::usable(drag, *this, "the angular drag")) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // As with SetType, Box2D recomputes the mass data when fixed rotation changes, so this must
  // follow it.
  world_->updateMass(*this);
  world_->noteAwake(*this);
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (world_) world_->setBullet(*this, mode == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (!bounds::usable(v, *this, "the velocity")) return;
  // usable has to run first, since clamping NaN gives NaN again. The limit holds for each axis, so
  // a diagonal velocity can be longer than kMaxSpeed.
  v = bounds::clamped(v, limits::kMaxSpeed, *this, "the velocity");
  velocity_ = v;
  if (!body_) return;
  body_->SetLinearVelocity(toB2(v));
  world_->noteAwake(*this);
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!bounds::usable(degreesPerSecond, *this, "the angular velocity")) return;
  degreesPerSecond =
      bounds::clamped(degreesPerSecond, limits::kMaxAngularSpeed, *this, "the angular velocity");
  angularVelocity_ = degreesPerSecond;
  if (!body_) return;
  // Box2D counts in radians; the field and the limit are in degrees.
  body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  world_->noteAwake(*this);
}

Vec2 Rigidbody2D::position() const {
  return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().eulerZ();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (!body_) return position();
  // Unlike the other getters, this one calls into the world before it reads the body.
  world_->flush();
  return fromB2(body_->GetWorldCenter());
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Without a body the force is dropped, not stored for later.
  if (!body_ || !bounds::usable(force, *this, "the force")) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(toB2(force), true);
  } else {
    body_->ApplyForceToCenter(toB2(force), true);
  }
  world_->noteAwake(*this);
}

void Rigidbody2D::AddRelativeForce(Vec2 relativeForce, ForceMode2D mode) {
  if (!body_ || !bounds::usable(relativeForce, *this, "the force")) return;
  // The body's axes as its transform has them now, not as the last step left them.
  world_->syncBody(*this);
  // Only the body's rotation is applied, not its position: at 90 degrees, (1, 0) becomes (0, 1) in
  // world axes.
  AddForce(fromB2(body_->GetWorldVector(toB2(relativeForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_ || !bounds::usable(force, *this, "the force") ||
      !bounds::usable(worldPoint, *this, "the point of a force")) {
    return;
  }
  world_->flush();
  // The turning effect depends on the offset from the centre of mass to worldPoint, so the body
  // must be at its current pose before the force is applied.
  world_->syncBody(*this);
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
  } else {
    body_->ApplyForce(toB2(force), toB2(worldPoint), true);
  }
  world_->noteAwake(*this);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !bounds::usable(torque, *this, "the torque")) return;
  // A torque has no point or direction that depends on the pose, so syncBody is not needed here.
  world_->flush();
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
  world_->noteAwake(*this);
}

bool Rigidbody2D::IsAwake() const {
  // With no body this is false, so IsSleeping returns true for a disabled component.
  return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (!body_) return;
  body_->SetAwake(true);
  world_->noteAwake(*this);
}

void Rigidbody2D::Sleep() {
  // Box2D also clears the velocity and pending forces of a body put to sleep, so WakeUp does not
  // resume the old motion.
  if (body_) body_->SetAwake(false);
}

// Properties are registered with the setters, not the fields, so values set through them meet the
// same checks. The two limits match those the velocity setters clamp to.
TW_COMPONENT(Rigidbody2D)
    .property<RigidbodyType2D>("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType)
    .property<bool>("simulated", &Rigidbody2D::simulated, &Rigidbody2D::setSimulated)
    .property<float>("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass)
    .property<float>("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
    .property<float>("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag)
    .property<float>("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
    .property<bool>("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
    .property<CollisionDetectionMode2D>("collisionDetectionMode",
                                        &Rigidbody2D::collisionDetectionMode,
                                        &Rigidbody2D::setCollisionDetectionMode)
    .property<Vec2>("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
    .within(limits::kMaxSpeed)
    .property<float>("angularVelocity", &Rigidbody2D::angularVelocity,
                     &Rigidbody2D::setAngularVelocity)
    .within(limits::kMaxAngularSpeed);

}  // namespace tw
