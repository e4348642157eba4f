// Collision2D: what a component learns about a contact in OnCollisionEnter2D / Exit2D.
//
// Contacts and trigger overlaps are collected while the physics step runs and delivered after it
// (after the bodies' poses are written back), in the order they happened, to every component of
// the collider's object and, when the collider sits on a child of its body, of the body's object
// too. As in the familiar engines, disabled behaviours receive them as well; objects that are not
// active in the hierarchy do not. Both sides of a pair are told, the first collider's side first.
//
// A callback may destroy, deactivate or create anything: destruction waits for the end of the
// frame, and an event whose collider is gone by the time it is delivered is dropped. When a
// collider is disabled or its object deactivated while touching, the exit is delivered after the
// next step; when it is destroyed, no exit is delivered (there is nothing left to name).
//
// The references below read as null once their objects are freed; within the callback they are
// all alive (`rigidbody` and `otherRigidbody` are null for static colliders).
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/ref.h"

#include <array>

namespace tw {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vec2 point{};
  // Points away from the other collider, into this one.
  Vec2 normal{};
  // Negative when the shapes overlap.
  float separation = 0.0f;
};

struct Collision2D {
  // The other side: its body's object when it has a body, else its collider's object.
  Ref<GameObject> gameObject;
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // this side's collider
  Ref<Rigidbody2D> rigidbody;       // the other collider's body
  Ref<Rigidbody2D> otherRigidbody;  // this side's body
  // The other body's velocity minus this body's, when the contact began (or ended).
  Vec2 relativeVelocity{};
  // The other body's own velocity when the contact began (or ended); zero for a static collider.
  Vec2 rigidbodyVelocity{};
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  Transform* transform() const;
};

}  // namespace tw
