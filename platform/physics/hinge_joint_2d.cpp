/*
 * Holds the settings of a hinge and asks the physics world to make, remake or remove the joint
 * they describe. OnEnable hands the component to the current engine's world, and OnDisable or the
 * destructor withdraws it. The setters store first and then call rebuild(), so the world reads the
 * new value; with no world_ the value waits in its field.
 */
#include "platform/physics/hinge_joint_2d.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_limits.h"

namespace tw {

HingeJoint2D::~HingeJoint2D() {
  if (world_) world_->removeJoint(*this);
}

void HingeJoint2D::OnEnable() {
  if (world_) return;
  if (PhysicsSystem* s = PhysicsSystem::current()) s->world(Engine::current()).addJoint(*this);
}

void HingeJoint2D::OnDisable() {
  if (world_) world_->removeJoint(*this);
}

// No setter compares old and new values, so even an unchanged one asks for a remake. Angles and
// limits count from the pose at creation, so a remade joint measures from a new zero.
void HingeJoint2D::rebuild() {
  if (world_) world_->rebuildJoint(*this);
}

void HingeJoint2D::setConnectedBody(Ref<Rigidbody2D> body) {
  connectedBody_ = body;
  rebuild();
}

void HingeJoint2D::setAnchor(Vec2 local) {
  anchor_ = local;
  rebuild();
}

void HingeJoint2D::setConnectedAnchor(Vec2 point) {
  connectedAnchor_ = point;
  rebuild();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  rebuild();
}

void HingeJoint2D::setEnableCollision(bool on) {
  enableCollision_ = on;
  rebuild();
}

void HingeJoint2D::setUseLimits(bool on) {
  useLimits_ = on;
  rebuild();
}

void HingeJoint2D::setLowerAngle(float degrees) {
  lowerAngle_ = degrees;
  rebuild();
}

void HingeJoint2D::setUpperAngle(float degrees) {
  upperAngle_ = degrees;
  rebuild();
}

float HingeJoint2D::jointAngle() const {
  // Box2D reports radians, so a quarter turn of about 1.571 reads as 90 degrees. The cast relies
  // on joint_ being a revolute joint whenever it is set.
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

// The connected body is a plain field: a scene file's reference is resolved after every object
// exists, straight into the member; at run time setConnectedBody remakes the joint.
TypeBuilder<HingeJoint2D> describeHingeJoint2D(TypeBuilder<HingeJoint2D> type) {
  // The friend declaration in the class is what lets this free function name the private
  // connectedBody_.
  return type.field("connectedBody", &HingeJoint2D::connectedBody_)
      .property<Vec2>("anchor", &HingeJoint2D::anchor, &HingeJoint2D::setAnchor)
      .within(limits::kMaxExtent)
      .property<Vec2>("connectedAnchor", &HingeJoint2D::connectedAnchor,
                      &HingeJoint2D::setConnectedAnchor)
      .within(limits::kMaxCoordinate)
      .property<bool>("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
                      &HingeJoint2D::setAutoConfigureConnectedAnchor)
      .property<bool>("enableCollision", &HingeJoint2D::enableCollision,
                      &HingeJoint2D::setEnableCollision)
      .property<bool>("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::setUseLimits)
      .property<float>("lowerAngle", &HingeJoint2D::lowerAngle, &HingeJoint2D::setLowerAngle)
      .property<float>("upperAngle", &HingeJoint2D::upperAngle, &HingeJoint2D::setUpperAngle);
}

// Registration is a side effect of initialising this static; nothing here reads it, hence
// maybe_unused.
[[maybe_unused]] static const TypeBuilder<HingeJoint2D> kHingeJoint2DType =
    describeHingeJoint2D(registerComponent<HingeJoint2D>("HingeJoint2D"));

}  // namespace tw
