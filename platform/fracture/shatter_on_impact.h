// ShatterOnImpact: explodes its object's Explodable when it is hit hard enough.
//
// On a contact whose relative speed is at least `minimumSpeed`, with an object tagged
// `requiredTag` (any object when empty), it calls explode() on the Explodable of its object and,
// when `explosion` is set, sets that explosion off where the object was. Only while enabled.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>

namespace tw {

class ExplosionForce;

class ShatterOnImpact : public Behaviour {
 public:
  float minimumSpeed = 2.0f;
  std::string requiredTag;
  Ref<ExplosionForce> explosion;

  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace tw
