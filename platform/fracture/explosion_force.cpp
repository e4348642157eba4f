/*
 * Spreads an explosion over time: doExplosion() records the request, FixedUpdate() waits for the
 * step count to move on, and push() applies the forces. The centre is read from the transform at
 * the moment of the push, so moving the object in between moves the explosion too.
 */
#include "platform/fracture/explosion_force.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <vector>

namespace tw {

void ExplosionForce::doExplosion(Vec3 position) {
  transform().setPosition(position);
  pending_ = true;
  requestedAtStep_ = Physics2D::stepCount();
}

void ExplosionForce::FixedUpdate() {
  // FixedUpdate comes before the physics step: a count above the request's means a whole step
  // has run since.
  if (pending_ && Physics2D::stepCount() > requestedAtStep_) push();
}

void ExplosionForce::push() {
  pending_ = false;
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0.0f)) return;
  const Vec2 at = transform().position().xy();
  std::vector<Rigidbody2D*> pushed;
  for (Collider2D* c : Physics2D::OverlapCircleAll(at, radius, Physics2D::kAllLayers)) {
    Rigidbody2D* rb = c->attachedRigidbody();
    if (!rb || rb->bodyType() != RigidbodyType2D::Dynamic) continue;
    // A body with several colliders in the circle must be pushed once, not once per collider.
    if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
    pushed.push_back(rb);
    const Vec2 d = rb->worldCenterOfMass() - at;
    const float distance = d.magnitude();
    // With radius 5 and distance 2 this is 0.6: force 50 pushes with 30, and uplift 5 adds 3.
    const float falloff = 1.0f - distance / radius;
    if (falloff <= 0.0f) continue;
    // At the very centre there is no direction to divide out, so the push goes straight up.
    const Vec2 away = distance > 1e-6f ? d / distance : Vec2{0.0f, 1.0f};
    rb->AddForce(away * (force * falloff) + Vec2{0.0f, upliftModifier * falloff});
  }
}

TW_COMPONENT(ExplosionForce)
    .field("force", &ExplosionForce::force)
    .field("radius", &ExplosionForce::radius)
    .field("upliftModifier", &ExplosionForce::upliftModifier);

}  // namespace tw
