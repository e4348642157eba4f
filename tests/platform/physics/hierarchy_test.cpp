#include "physics_fixture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

// How the physics sees one collider: its body, and whether it is where its transform says.
class HierarchyTest : public PhysicsTest {
 protected:
  static bool foundAt(const Collider2D& c, Vec2 p) { return Physics2D::OverlapPoint(p) == &c; }
};

TEST_F(HierarchyTest, ReparentingMovesAColliderBetweenStaticAndBodies) {
  Physics2D::setGravity({0, 0});
  GameObject& left = box("Left", {-5, 0}, {1, 1});
  GameObject& right = box("Right", {5, 0}, {1, 1});
  GameObject& tag = box("Tag", {0, 3}, {0.5f, 0.5f}, std::nullopt);
  auto& collider = *tag.GetComponent<BoxCollider2D>();
  steps(1);
  const int staticBodies = world().GetBodyCount();
  EXPECT_EQ(collider.attachedRigidbody(), nullptr);

  // Under a body it becomes one of the body's shapes (its own static body goes).
  tag.transform().SetParent(&left.transform(), true);
  steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), left.GetComponent<Rigidbody2D>());
  EXPECT_EQ(world().GetBodyCount(), staticBodies - 1);
  left.GetComponent<Rigidbody2D>()->setVelocity({0, -2});
  steps(10);
  EXPECT_TRUE(foundAt(collider, tag.transform().position().xy()));
  EXPECT_NEAR(tag.transform().position().y, 3 - 10 * 2 * 0.02f, 1e-3f) << "it rides on Left";

  // To another body, at the same world pose.
  tag.transform().SetParent(&right.transform(), true);
  steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), right.GetComponent<Rigidbody2D>());
  const Vec2 there = tag.transform().position().xy();
  steps(10);
  EXPECT_EQ(tag.transform().position().xy(), there) << "Right stands still";
  EXPECT_TRUE(foundAt(collider, there));

  // Back to the root: static again, where it was left.
  tag.transform().SetParent(nullptr, true);
  steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), nullptr);
  EXPECT_EQ(world().GetBodyCount(), staticBodies);
  EXPECT_TRUE(foundAt(collider, there));
}

TEST_F(HierarchyTest, DeactivatingAParentRemovesItsChildrensShapesAndBringsThemBack) {
  GameObject& holder = object("Holder", {0, 0});
  GameObject& a = box("A", {0, 0}, {1, 1}, std::nullopt);
  GameObject& b = object("B", {3, 0}, &holder.transform());
  b.AddComponent<CircleCollider2D>();
  a.transform().SetParent(&holder.transform(), true);
  steps(1);
  const int bodies = world().GetBodyCount();
  holder.SetActive(false);
  EXPECT_EQ(world().GetBodyCount(), bodies - 2);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  holder.transform().setPosition({0, 10, 0});
  holder.SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 10}), b.GetComponent<CircleCollider2D>())
      << "back, where the holder is now";
  EXPECT_EQ(world().GetBodyCount(), bodies);
}

TEST_F(HierarchyTest, ComponentOrderAndActivationOrderDoNotMatter) {
  // The collider comes before its body, on a parent activated late.
  GameObject& parent = object("Parent", {0, 0});
  parent.SetActive(false);
  GameObject& child = object("Child", {0, 0}, &parent.transform());
  child.transform().setLocalPosition({1, 0, 0});
  child.AddComponent<BoxCollider2D>();
  parent.AddComponent<BoxCollider2D>();
  auto& rb = parent.AddComponent<Rigidbody2D>();
  parent.SetActive(true);
  EXPECT_EQ(child.GetComponent<BoxCollider2D>()->attachedRigidbody(), &rb);
  EXPECT_EQ(parent.GetComponent<BoxCollider2D>()->attachedRigidbody(), &rb);
  steps(1);
  // Two shapes on one body: the body's centre of mass lies between them.
  EXPECT_NEAR(rb.worldCenterOfMass().x, 0.5f, 1e-3f);
  EXPECT_EQ(world().GetBodyCount(), 2) << "the body and the anchor for joints";
}

TEST_F(HierarchyTest, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Crate", {0, 0}, {1, 1});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.setVelocity({1, 0});
  steps(10);
  Destroy(&rb);
  steps(1);
  const Vec2 p = o.transform().position().xy();
  EXPECT_EQ(o.GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(o.GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  steps(10);
  EXPECT_EQ(o.transform().position().xy(), p);
  EXPECT_EQ(Physics2D::OverlapPoint(p), o.GetComponent<BoxCollider2D>());
}

TEST_F(HierarchyTest, ShapesFollowScaleAndTheirPlaceWithinTheBody) {
  Physics2D::setGravity({0, 0});
  GameObject& body = box("Body", {0, 0}, {1, 1});
  GameObject& arm = object("Arm", {0, 0}, &body.transform());
  arm.transform().setLocalPosition({2, 0, 0});
  arm.AddComponent<CircleCollider2D>().setRadius(0.25f);
  auto& box = *body.GetComponent<BoxCollider2D>();
  auto& circle = *arm.GetComponent<CircleCollider2D>();
  steps(1);
  EXPECT_FALSE(foundAt(box, {1.2f, 0}));
  body.transform().setLocalScale({3, 1, 1});
  steps(1);
  EXPECT_TRUE(foundAt(box, {1.4f, 0})) << "the box is three wide now";
  EXPECT_TRUE(foundAt(circle, {6.0f, 0})) << "the arm moved out with the scale";
  arm.transform().setLocalPosition({0, 2, 0});
  steps(1);
  EXPECT_TRUE(foundAt(circle, {0, 2.0f}));
  EXPECT_FALSE(foundAt(circle, {6.0f, 0}));
}

TEST_F(HierarchyTest, WhatRestsOnADeactivatedSupportFalls) {
  GameObject& shelf = box("Shelf", {0, 2}, {4, 0.2f}, std::nullopt);
  GameObject& crate = box("Crate", {0, 2.6f}, {1, 1});
  steps(100);
  ASSERT_TRUE(crate.GetComponent<Rigidbody2D>()->IsSleeping());
  const float y = crate.transform().position().y;
  shelf.SetActive(false);
  steps(20);
  EXPECT_LT(crate.transform().position().y, y - 0.5f);
}

}  // namespace
}  // namespace tw::test
