// GibbetLevelTest: the physical pieces of a Gibbet level built in code (victims on ropes,
// walls, arrows from the fixture template) on real physics, gravity as in a level.
#pragma once

#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "gibbet/victim.h"
#include "gibbet_fixture.h"
#include "platform/fracture/explodable.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace tw::test {

class GibbetLevelTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    BowManager::Force = 0;
    BowManager::Angle = 0;
    Physics2D::setGravity({0, -9.81f});
  }

  // A victim with `ropes` rope triggers 1.5 above it, 2 apart to the right (children tagged
  // "Rope", each a body with a hinge joint to the world), and a health bar under a frame.
  Victim& victim(const std::string& name, Vec2 position, int ropes = 1) {
    GameObject& v = object(name, position);
    v.AddComponent<Rigidbody2D>();
    v.AddComponent<BoxCollider2D>().setSize({0.5f, 1.0f});
    v.setTag("Girl");
    for (int i = 0; i < ropes; ++i) {
      GameObject& rope = object(name + " rope" + std::to_string(i),
                                {position.x + 2.0f * static_cast<float>(i), position.y + 1.5f},
                                &v.transform());
      rope.setTag("Rope");
      rope.AddComponent<Rigidbody2D>();
      auto& trigger = rope.AddComponent<BoxCollider2D>();
      trigger.setSize({0.1f, 1.0f});
      trigger.setIsTrigger(true);
      rope.AddComponent<HingeJoint2D>();
    }
    GameObject& frame = object(name + " bar", {position.x, position.y - 1}, &v.transform());
    GameObject& bar = object("fill", {position.x, position.y - 1}, &frame.transform());
    auto& victim = v.AddComponent<Victim>();
    victim.TimerBar = &bar.transform();
    return victim;
  }

  // A wall of static scenery (or a body of `type`) to end flights.
  GameObject& wall(const std::string& name, Vec2 position, Vec2 size, const std::string& tag,
                   std::optional<RigidbodyType2D> type = std::nullopt) {
    GameObject& w = object(name, position);
    if (type) {
      w.AddComponent<Rigidbody2D>().setBodyType(*type);
    } else {
      w.setStatic(true);
    }
    w.AddComponent<BoxCollider2D>().setSize(size);
    w.setTag(tag);
    return w;
  }

  // An arrow from the fixture template at `position`, pointing along +x.
  Arrow& arrow(Vec2 position) {
    GameObject* a = Instantiate(Template::load("Arrow"), {position.x, position.y, 0}, 0.0f);
    return *a->GetComponent<Arrow>();
  }

};

}  // namespace tw::test
