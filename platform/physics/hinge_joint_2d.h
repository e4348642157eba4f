// HingeJoint2D: pins its object's Rigidbody2D to another body, or to a fixed point of the world,
// about which it may turn.
//
// The joint holds while the component is enabled and both bodies exist; disabling it (or its
// object) removes the joint, and the body is free at once. `anchor` is a point in the object's
// local space; `connectedAnchor` is a point in the connected body's local space, or a world
// point when no body is connected. With `autoConfigureConnectedAnchor` (the default) the
// connected anchor is computed when the joint is made, so that the joint holds the pose the two
// bodies have then. If a connected body that was set is destroyed, the joint stays undone (the
// body is free) until another one is set.
//
// Needs a Rigidbody2D on its own object; without one it does nothing (logged once).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

class b2Joint;

namespace tw {

class PhysicsWorld;
class Rigidbody2D;
template <typename T>
class TypeBuilder;

class HingeJoint2D : public Behaviour {
 public:
  ~HingeJoint2D() override;

  Ref<Rigidbody2D> connectedBody() const { return connectedBody_; }
  void setConnectedBody(Ref<Rigidbody2D> body);
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 point);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void setAutoConfigureConnectedAnchor(bool on);
  // Whether the two joined bodies collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);
  // Limits of the turn from the pose at creation, in degrees.
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  float lowerAngle() const { return lowerAngle_; }
  void setLowerAngle(float degrees);
  float upperAngle() const { return upperAngle_; }
  void setUpperAngle(float degrees);

  // True while the joint holds in the physics.
  bool isConnected() const { return joint_ != nullptr; }
  // Degrees turned since the joint was made (0 when it does not hold).
  float jointAngle() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsSystem;
  friend TypeBuilder<HingeJoint2D> describeHingeJoint2D(TypeBuilder<HingeJoint2D> type);

  void rebuild();

  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  float lowerAngle_ = 0.0f;
  float upperAngle_ = 359.0f;

  PhysicsWorld* world_ = nullptr;
  int registryIndex_ = -1;
  bool pending_ = false;
  bool warnedNoBody_ = false;
  b2Joint* joint_ = nullptr;
};

}  // namespace tw
