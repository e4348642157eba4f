// A fresh engine per test whose frames last exactly one physics step, with helpers to make
// bodies and colliders.
#pragma once

#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "support/engine_fixture.h"

#include <box2d/b2_world.h>

#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// Records the contact and trigger callbacks its object receives.
struct ContactLog : Behaviour {
  std::vector<std::string> calls;  // "enter Other", "exit Other", "trigger-enter Other", ...
  std::vector<Collision2D> enters;

  void OnCollisionEnter2D(const Collision2D& c) override {
    calls.push_back("enter " + (c.gameObject ? c.gameObject->name() : std::string("?")));
    enters.push_back(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    calls.push_back("exit " + (c.gameObject ? c.gameObject->name() : std::string("?")));
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    calls.push_back("trigger-enter " + other.gameObject().name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    calls.push_back("trigger-exit " + other.gameObject().name());
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // Frames of exactly one fixed step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(Time::fixedDeltaTime);
  }

  GameObject& object(const std::string& name, Vec2 position, Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().setPosition(Vec3(position));
    return o;
  }

  // A box of `size` with a body of `type` (or none: a static collider).
  GameObject& box(const std::string& name, Vec2 position, Vec2 size,
                  std::optional<RigidbodyType2D> type = RigidbodyType2D::Dynamic) {
    GameObject& o = object(name, position);
    if (type) o.AddComponent<Rigidbody2D>().setBodyType(*type);
    o.AddComponent<BoxCollider2D>().setSize(size);
    return o;
  }

  GameObject& ground() { return box("Ground", {0, -0.5f}, {40, 1}, std::nullopt); }

  b2World& world() { return *engine->system<PhysicsSystem>()->nativeWorld(*engine); }
};

}  // namespace tw::test
