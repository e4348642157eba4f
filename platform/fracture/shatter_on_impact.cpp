/*
 * Turns a hard enough contact into an explosion of its own object. The checks run from the contact
 * to the Explodable, and nothing changes until all of them pass.
 */
#include "platform/fracture/shatter_on_impact.h"

#include "platform/fracture/explodable.h"
#include "platform/fracture/explosion_force.h"
#include "platform/physics/collision_2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

namespace tw {

void ShatterOnImpact::OnCollisionEnter2D(const Collision2D& collision) {
  if (!enabled()) return;  // contacts reach disabled behaviours too
  if (collision.relativeVelocity.magnitude() < minimumSpeed) return;
  if (!requiredTag.empty() &&
      !(collision.gameObject && collision.gameObject->CompareTag(requiredTag))) {
    return;
  }
  Explodable* explodable = GetComponent<Explodable>();
  // Several contacts can arrive for one object; after the first explosion the others do nothing.
  if (!explodable || explodable->exploded()) return;
  // Taken before explode(), since the exploded object is destroyed.
  const Vec3 at = transform().position();
  explodable->explode();
  // The push itself waits for a later physics step, which lets the new pieces take part.
  if (ExplosionForce* e = explosion.get()) e->doExplosion(at);
}

TW_COMPONENT(ShatterOnImpact)
    .field("minimumSpeed", &ShatterOnImpact::minimumSpeed)
    .field("requiredTag", &ShatterOnImpact::requiredTag)
    .field("explosion", &ShatterOnImpact::explosion);

}  // namespace tw
