// ContactProbe: counts the contacts and trigger overlaps its object takes part in.
//
// A diagnostic for scenes and tests: put it on an object with a collider (or on the body of a
// compound collider) and read its counts in the state dump. It counts every callback delivered
// to its object, from either side of a pair, and remembers the last other object by name.
#pragma once

#include "platform/scene/component.h"

#include <string>

namespace tw {

class ContactProbe : public Component {
 public:
  int collisionEnters = 0;
  int collisionExits = 0;
  int triggerEnters = 0;
  int triggerExits = 0;
  // Name of the other object of the last callback, by kind.
  std::string lastCollision;
  std::string lastTrigger;
  // The largest relative speed of a contact that began.
  float maxImpactSpeed = 0.0f;

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace tw
