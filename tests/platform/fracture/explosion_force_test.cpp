/*
 * Sets off one blast among four boxes and compares the resulting velocities with a hand-made
 * formula. The boxes cover a near, a heavier, an out-of-range and a static case. The push comes
 * not with doExplosion() but two steps later, and only once.
 */
#include "platform/fracture/explosion_force.h"

#include "../physics/physics_fixture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

class ExplosionForceTest : public PhysicsTest {};

TEST_F(ExplosionForceTest, PushesBodiesWithinTheRadiusAwayAfterTheNextStep) {
  Physics2D::setGravity({0, 0});
  GameObject& nearBox = box("Near", {1, 0}, {0.2f, 0.2f});
  GameObject& midBox = box("Mid", {-3, 0}, {0.2f, 0.2f});
  GameObject& farBox = box("Far", {0, 6}, {0.2f, 0.2f});
  GameObject& wall = box("Wall", {0, -2}, {0.2f, 0.2f}, std::nullopt);
  midBox.GetComponent<Rigidbody2D>()->setMass(2);
  // Starts far from the boxes, so the later position check proves that doExplosion() moved it.
  auto& blast = object("Blast", {20, 20}).AddComponent<ExplosionForce>();
  steps(1);

  blast.doExplosion({0, 0, 0});
  EXPECT_EQ(blast.transform().position(), Vec3(0, 0, 0));
  steps(1);
  EXPECT_TRUE(blast.pending()) << "waits for a physics step to have run";
  EXPECT_EQ(nearBox.GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
  steps(1);
  EXPECT_FALSE(blast.pending());
  // Force x (1 - d / 5) away, plus 5 x (1 - d / 5) up, for one step of 0.02 s.
  auto expected = [](Vec2 away, float d, float mass) {
    float f = 1.0f - d / 5.0f;
    // For the near box d = 1 gives f = 0.8 and a velocity of (0.8, 0.08); for the middle one d = 3
    // and mass 2 give (-0.2, 0.02).
    return (away * (50.0f * f) + Vec2{0, 5.0f * f}) * (0.02f / mass);
  };
  Vec2 vNear = nearBox.GetComponent<Rigidbody2D>()->velocity();
  Vec2 vMid = midBox.GetComponent<Rigidbody2D>()->velocity();
  EXPECT_NEAR(vNear.x, expected({1, 0}, 1, 1).x, 1e-4f);
  EXPECT_NEAR(vNear.y, expected({1, 0}, 1, 1).y, 1e-4f);
  EXPECT_NEAR(vMid.x, expected({-1, 0}, 3, 2).x, 1e-4f);
  EXPECT_NEAR(vMid.y, expected({-1, 0}, 3, 2).y, 1e-4f);
  EXPECT_EQ(farBox.GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0)) << "beyond the radius";
  EXPECT_EQ(wall.transform().position(), Vec3(0, -2, 0)) << "static colliders stay";
  steps(5);
  EXPECT_NEAR(nearBox.GetComponent<Rigidbody2D>()->velocity().x, vNear.x, 1e-5f) << "pushed once";
}

}  // namespace
}  // namespace tw::test
