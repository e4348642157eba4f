/*
 * Hangs boxes from hinge joints and reads from their heights whether a joint holds. A test builds
 * its bodies, pins the top of each with hang(), and runs fixed steps under gravity, so a held body
 * keeps its height while a freed one drops. Connections are ended in two ways, by disabling the
 * joint and by destroying the body it is connected to, and only the first can be undone.
 */
#include "physics_fixture.h"

#include "platform/physics/hinge_joint_2d.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

class HingeJointTest : public PhysicsTest {
 protected:
  // A weight whose top is pinned to a world point (or to `to`'s body).
  HingeJoint2D& hang(GameObject& weight, Rigidbody2D* to = nullptr) {
    auto& joint = weight.AddComponent<HingeJoint2D>();
    // Half a unit above the centre is the top edge of a box one unit high.
    joint.setAnchor({0, 0.5f});
    if (to) joint.setConnectedBody(to);
    return joint;
  }
};

TEST_F(HingeJointTest, DisablingTheJointLetsTheBodyFall) {
  GameObject& weight = box("Weight", {0, 5}, {0.5f, 1});
  HingeJoint2D& joint = hang(weight);
  steps(100);
  EXPECT_TRUE(joint.isConnected());
  EXPECT_EQ(joint.connectedAnchor(), Vec2(0, 5.5f)) << "pinned where its anchor was";
  EXPECT_NEAR(weight.transform().position().y, 5.0f, 0.01f);
  joint.setEnabled(false);
  EXPECT_FALSE(joint.isConnected());
  steps(25);
  EXPECT_LT(weight.transform().position().y, 4.0f);
  // Enabled again, it holds the body where it is now.
  joint.setEnabled(true);
  steps(1);
  // Measured one step after the joint is back, so the fall before that does not count.
  const float y = weight.transform().position().y;
  steps(20);
  EXPECT_TRUE(joint.isConnected());
  EXPECT_GT(weight.transform().position().y, y - 0.2f);
}

TEST_F(HingeJointTest, ChainHangsAndCuttingItFreesTheRestOnly) {
  GameObject& top = box("Top", {0, 5}, {0.2f, 1});
  GameObject& bottom = box("Bottom", {0, 4}, {0.2f, 1});
  hang(top);
  HingeJoint2D& link = hang(bottom, top.GetComponent<Rigidbody2D>());
  steps(100);
  EXPECT_TRUE(link.isConnected());
  EXPECT_NEAR(bottom.transform().position().y, 4.0f, 0.02f);
  // The anchor is at world y 4 + 0.5 = 4.5, which is 0.5 below Top's centre at 5.
  EXPECT_EQ(link.connectedAnchor(), Vec2(0, -0.5f)) << "in the connected body's own space";
  // Destroying the upper segment leaves the lower one free for good.
  Destroy(&top);
  steps(1);
  EXPECT_FALSE(link.isConnected());
  steps(30);
  EXPECT_LT(bottom.transform().position().y, 3.0f);
  EXPECT_FALSE(link.isConnected());
}

TEST_F(HingeJointTest, JointWaitsForABodyEnabledLater) {
  GameObject& weight = object("Weight", {0, 5});
  // Kept inactive so that the joint is added before the body it needs.
  weight.SetActive(false);
  weight.AddComponent<BoxCollider2D>();
  HingeJoint2D& joint = hang(weight);
  weight.AddComponent<Rigidbody2D>();
  weight.SetActive(true);
  steps(50);
  EXPECT_TRUE(joint.isConnected());
  EXPECT_NEAR(weight.transform().position().y, 5.0f, 0.02f);
}

}  // namespace
}  // namespace tw::test
