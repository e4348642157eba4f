/*
 * Tallies the physics callbacks by kind, with enters and exits apart, and keeps the latest other
 * object's name for each kind. No callback lowers a count, so the totals keep growing.
 */
#include "platform/physics/contact_probe.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

#include <algorithm>

namespace tw {
namespace {
// A null reference gives an empty name, replacing the older one.
std::string nameOf(const Ref<GameObject>& o) {
  return o ? o->name() : std::string();
}
}  // namespace

void ContactProbe::OnCollisionEnter2D(const Collision2D& collision) {
  ++collisionEnters;
  lastCollision = nameOf(collision.gameObject);
  // Sliding speed counts as well as head-on speed: a relative velocity of (3, -4) gives 5.
  maxImpactSpeed = std::max(maxImpactSpeed, collision.relativeVelocity.magnitude());
}

void ContactProbe::OnCollisionExit2D(const Collision2D& collision) {
  ++collisionExits;
  lastCollision = nameOf(collision.gameObject);
}

void ContactProbe::OnTriggerEnter2D(Collider2D& other) {
  ++triggerEnters;
  // This names the collider's own object, whereas a collision names the body's object when there
  // is one.
  lastTrigger = other.gameObject().name();
}

void ContactProbe::OnTriggerExit2D(Collider2D& other) {
  ++triggerExits;
  lastTrigger = other.gameObject().name();
}

TW_COMPONENT(ContactProbe)
    .field("collisionEnters", &ContactProbe::collisionEnters)
    .field("collisionExits", &ContactProbe::collisionExits)
    .field("triggerEnters", &ContactProbe::triggerEnters)
    .field("triggerExits", &ContactProbe::triggerExits)
    .field("lastCollision", &ContactProbe::lastCollision)
    .field("lastTrigger", &ContactProbe::lastTrigger)
    .field("maxImpactSpeed", &ContactProbe::maxImpactSpeed);

}  // namespace tw
