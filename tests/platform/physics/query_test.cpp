/*
 * Casts rays and overlap circles at a fixed row of boxes and checks which collider is reported,
 * and where. SetUp gives each box its own layer, so a mask alone decides which of them a query can
 * see. The expected distances follow from the box faces, so moving or resizing a box means
 * changing the numbers in the tests.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <ostream>

namespace tw::test {
namespace {

// Three boxes along +x: layer 8 at x=2, layer 9 at x=4, a trigger on layer 10 at x=6, and one on
// layer 2 ("Ignore Raycast") at x=1.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ignored = &box("Ignored", {1, 0}, {0.2f, 1}, std::nullopt);
    ignored->setLayer(2);
    near = &box("Near", {2, 0}, {1, 1}, std::nullopt);
    near->setLayer(8);
    // Far is the one box with a body, so the rigidbody check in the mask test meets both a real
    // body and null.
    far = &box("Far", {4, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    far->setLayer(9);
    sensor = &box("Sensor", {6, 0}, {1, 1}, std::nullopt);
    sensor->setLayer(10);
    sensor->GetComponent<BoxCollider2D>()->setIsTrigger(true);
  }
  GameObject* ignored = nullptr;
  GameObject* near = nullptr;
  GameObject* far = nullptr;
  GameObject* sensor = nullptr;
};

struct MaskCase {
  const char* name;
  std::uint32_t mask;
  const char* expected;  // nullptr: no hit
  float distance;
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, RaycastHitsTheFirstColliderOnTheMasksLayers) {
  const MaskCase& c = GetParam();
  // The direction is 3 long on purpose: distances must still come out in world units, so Near's
  // face at x = 1.5 gives distance 1.5 and fraction 0.15.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {3, 0}, 10, c.mask);
  if (!c.expected) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.fraction, c.distance / 10, 1e-4f);
  EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
}

// Ignored is nearest, with its face at 1 - 0.1 = 0.9, yet the default mask passes over its layer
// and reaches Near.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTest,
    ::testing::Values(MaskCase{"Default", Physics2D::kDefaultRaycastLayers, "Near", 1.5f},
                      MaskCase{"All", Physics2D::kAllLayers, "Ignored", 0.9f},
                      MaskCase{"OnlyFar", 1u << 9, "Far", 3.5f},
                      MaskCase{"OnlyTrigger", 1u << 10, "Sensor", 5.5f},
                      MaskCase{"Unused", 1u << 20, nullptr, 0}, MaskCase{"None", 0u, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastLengthTriggersAndStartingInside) {
  // Near's face is 1.5 away, just past the ray's end at 1.4.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f, 1u << 8)) << "too short";
  // This is a setting for all queries, so it is switched back before the next cast.
  Physics2D::setQueriesHitTriggers(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, 1u << 10));
  Physics2D::setQueriesHitTriggers(true);
  // The ray starts inside Near, so the hit is at distance 0 and its normal points against the ray.
  RaycastHit2D inside = Physics2D::Raycast({2, 0.2f}, {0, 1}, 5);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider, near->GetComponent<BoxCollider2D>());
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_NEAR(inside.normal.y, -1.0f, 1e-5f);
  Physics2D::setQueriesStartInColliders(false);
  EXPECT_FALSE(Physics2D::Raycast({2, 0.2f}, {0, 1}, 5));
}

TEST_F(QueryTest, OverlapCircleFindsWhatTouchesTheCircleOnly) {
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->gameObject().name());
    // Sorted so that the checks do not depend on the order in which colliders are found.
    std::sort(out.begin(), out.end());
    return out;
  };
  using ::testing::ElementsAre;
  // Near ends at x = 2.5 and Far begins at 3.5, both 0.5 from the centre: radius 0.6 reaches them
  // and 0.4 reaches neither.
  EXPECT_THAT(names(Physics2D::OverlapCircleAll({3, 0}, 0.6f)), ElementsAre("Far", "Near"));
  EXPECT_THAT(names(Physics2D::OverlapCircleAll({3, 0}, 0.4f)), ElementsAre());
  EXPECT_THAT(names(Physics2D::OverlapCircleAll({3, 0}, 0.6f, 1u << 9)), ElementsAre("Far"));
  // The circle reaches down to y = 0.4, below the sensor's top at 0.5; triggers are found as well.
  EXPECT_EQ(Physics2D::OverlapCircle({6, 0.7f}, 0.3f), sensor->GetComponent<BoxCollider2D>());
}

}  // namespace
}  // namespace tw::test
