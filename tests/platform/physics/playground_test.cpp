/*
 * Loads a whole shipped scene, plays five seconds of it and checks what is left: contact counts,
 * broken crates and a hanging rope. The objects are looked up by name, so renaming one in the
 * scene breaks this test.
 */
#include "platform/fracture/explodable.h"
#include "platform/physics/contact_probe.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {
namespace {

// The physics playground of the shipped assets, run as the headless runner runs it.
TEST(PhysicsPlaygroundTest, BulletReportsTheThinTriggersCratesShatterAndTheRopeHolds) {
  Engine engine(std::make_shared<AssetLibrary>(TW_ASSET_DIR));
  engine.loadSceneNow("PhysicsPlayground");
  // 300 frames of 1/60 s make 5 s; these frames are shorter than the 0.02 s physics step.
  for (int i = 0; i < 300; ++i) engine.step(1.0f / 60.0f);

  auto* gate = GameObject::Find("Gate")->GetComponent<ContactProbe>();
  EXPECT_EQ(gate->triggerEnters, 1);
  EXPECT_EQ(gate->triggerExits, 1);
  auto* bullet = GameObject::Find("Projectile")->GetComponent<ContactProbe>();
  EXPECT_EQ(bullet->triggerEnters, 2) << "the gate and one link of the rope";
  EXPECT_EQ(bullet->lastCollision, "Wall");

  for (const char* crate : {"Crate1", "Crate2", "Crate3"}) {
    // A shattered crate is gone under its own name and leaves numbered fragments.
    EXPECT_EQ(GameObject::Find(crate), nullptr) << crate;
    EXPECT_NE(GameObject::Find(std::string(crate) + " fragment 0"), nullptr) << crate;
  }

  // Six links of half a unit and a weight of radius 0.3 hang from (4, 6).
  for (int k = 1; k <= 6; ++k) {
    auto* link = GameObject::Find("Rope/Link" + std::to_string(k));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->GetComponent<HingeJoint2D>()->isConnected());
  }
  Vec2 weight = GameObject::Find("Rope/Weight")->transform().position().xy();
  // Six links give 3.0 and the radius 0.3, so the weight's centre hangs about 3.3 away; the limits
  // allow slight stretch and swing.
  EXPECT_LT(Vec2::distance(weight, {4, 6}), 3.35f);
  EXPECT_GT(Vec2::distance(weight, {4, 6}), 3.1f);
}

}  // namespace
}  // namespace tw::test
