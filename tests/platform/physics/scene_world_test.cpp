/*
 * Checks what becomes of the physics when the scene changes. A new scene gets its own world, and
 * an object kept across the load takes its body and velocity there. The load may also come from
 * inside a contact callback, while a step is being handled.
 */
#include "physics_fixture.h"

#include "platform/physics/contact_probe.h"
#include "platform/scene/scene.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

class SceneWorldTest : public PhysicsTest {};

TEST_F(SceneWorldTest, KeptObjectsCarryTheirBodiesIntoTheNextScenesWorld) {
  Physics2D::setGravity({0, 0});
  box("Left behind", {0, -5}, {1, 1});
  GameObject& kept = box("Kept", {0, 0}, {1, 1});
  kept.GetComponent<Rigidbody2D>()->setVelocity({1, -2});
  DontDestroyOnLoad(&kept);
  steps(5);
  const b2World* before = &world();
  engine->loadSceneNow("First");
  EXPECT_NE(&world(), before) << "each scene has a world of its own";
  EXPECT_EQ(world().GetBodyCount(), 2) << "the kept body and the anchor for joints";
  auto& rb = *kept.GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb.velocity().y, -2.0f, 1e-5f);
  // It meets the objects of the new scene.
  GameObject& floor = box("Floor", {0, -3}, {10, 1}, std::nullopt);
  auto& probe = kept.AddComponent<ContactProbe>();
  steps(60);
  EXPECT_EQ(probe.collisionEnters, 1);
  EXPECT_EQ(probe.lastCollision, floor.name());
  // The floor's top is at -3 + 0.5 = -2.5, so the unit box stops with its centre at -2.
  EXPECT_NEAR(kept.transform().position().y, -2.0f, 0.02f);
}

// Loads another scene at once from a contact callback (as a tool or a test might).
struct SceneSwitcher : Behaviour {
  void OnCollisionEnter2D(const Collision2D&) override { Engine::current().loadSceneNow("First"); }
};

TEST_F(SceneWorldTest, SceneLoadedFromAContactCallbackIsSafe) {
  ground();
  GameObject& a = box("A", {0, 2}, {1, 1});
  a.AddComponent<SceneSwitcher>();
  box("B", {0, 4}, {1, 1}).AddComponent<SceneSwitcher>();
  steps(60);
  EXPECT_EQ(engine->activeScene().name(), "First");
  // The ground and both boxes went with the old scene, leaving the anchor for joints.
  EXPECT_EQ(world().GetBodyCount(), 1);
  steps(5);
}

}  // namespace
}  // namespace tw::test
