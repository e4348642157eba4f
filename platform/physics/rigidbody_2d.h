// Rigidbody2D: puts its object under 2D physics as one rigid body.
//
// The body lives while the object is active in the hierarchy: it is made when the component is
// enabled and removed when it is disabled or destroyed (its velocity is kept for the next time).
// Colliders on the object and on its children (down to the next Rigidbody2D) are the body's
// shapes; a collider with no Rigidbody2D on its object or above it is a fixed, static collider.
//
// Transforms and bodies stay in step at every physics step:
//   - before the step, a body whose transform was moved since the last step (by code, a tween or
//     a moving parent) is placed where the transform says; kinematic bodies are meant to be moved
//     this way (an arrow riding on a turning bow);
//   - after the step, every awake dynamic or kinematic body writes its pose back to its transform.
// Between steps the body keeps its last simulated pose, as queries see it.
//
// Mass is the body's mass whatever its colliders' sizes (they decide the centre of mass and the
// inertia only). Units: world units (metres for the physics), seconds, kilograms; angles and
// angular velocities in degrees. Forces act for the next physics step only; impulses change the
// velocity at once. Forces and impulses act on dynamic bodies only.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

class b2Body;

namespace tw {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
// Continuous bodies are "bullets": they do not tunnel through other bodies, and a trigger they
// cross within one step is still reported (as an enter followed by an exit).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true: kinematic; false: dynamic.
  void setIsKinematic(bool kinematic);

  // A body that is not simulated takes part in nothing (no contacts, no queries) and simply
  // follows its transform.
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);

  float mass() const { return mass_; }
  void setMass(float kilograms);  // at least 0.0001
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // Linear and angular damping, per second.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void setCollisionDetectionMode(CollisionDetectionMode2D mode);

  // World units per second; degrees per second (counter-clockwise).
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  // The body's pose as the physics sees it (the transform's pose before the first step).
  Vec2 position() const;
  float rotation() const;
  Vec2 worldCenterOfMass() const;

  // `force` in world axes / in the body's own axes (x along its right, y along its up).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 relativeForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsSystem;
  friend class Collider2D;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  // Kept while there is no body, and taken back when the body goes.
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  int entry_ = -1;  // index of the body's sync entry in world_
};

}  // namespace tw
