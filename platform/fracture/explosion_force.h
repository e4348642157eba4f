// ExplosionForce: a radial push of the bodies around a point.
//
// doExplosion(p) moves this object to p and, once the next physics step has run (so that pieces
// made just now by an explosion take part), pushes every dynamic body with a collider within
// `radius` of p: away from p with `force` × (1 − d / radius), where d is the distance from p to
// the body's centre of mass, plus `upliftModifier` × (1 − d / radius) upwards. Bodies whose
// centre lies at or beyond the radius are not pushed. Forces act for one step, as
// Rigidbody2D::AddForce. A second request before the push replaces the first.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

#include <cstdint>

namespace tw {

class ExplosionForce : public Behaviour {
 public:
  float force = 50.0f;
  float radius = 5.0f;
  float upliftModifier = 5.0f;

  void doExplosion(Vec3 position);
  bool pending() const { return pending_; }

  void FixedUpdate() override;

 private:
  void push();

  bool pending_ = false;
  std::uint64_t requestedAtStep_ = 0;
};

}  // namespace tw
