// Gibbet levels 17 to 24, played as shipped. Level 17 keeps its girl in a shed whose only window
// holds a teleport: the first arrow into it takes the bow into the window, the next arrow leaves
// from there, and once used the teleport is only a hole in the wall.
#include "gibbet_fixture.h"

#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "gibbet/gadgets.h"
#include "gibbet/victim.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/assets.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// One drag of a stored solution: pressed at `press`, moved to `release`, in normalised units.
struct Drag {
  Vec2 press;
  Vec2 release;
};

// The drags of the stored solution of level `n`, in order.
std::vector<Drag> solutionDrags(int n) {
  const nlohmann::json file = AssetLibrary::readJson(std::string(TW_ASSET_DIR) +
                                                     "/solutions/gibbet/" + std::to_string(n) +
                                                     ".json");
  std::vector<Drag> drags;
  for (const auto& e : file.at("events")) {
    const auto at = [&e] { return Vec2{e["at"][0].get<float>(), e["at"][1].get<float>()}; };
    if (e.at("action") == "press") drags.push_back({at(), {}});
    if (e.at("action") == "move") drags.back().release = at();
  }
  return drags;
}

float distance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class TeleportLevelTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    loadShipped("17");
    GameObject* bowObject = GameObject::Find("Bow");
    ASSERT_NE(bowObject, nullptr);
    bow = bowObject->GetComponent<BowManager>();
    GameObject* gate = GameObject::Find("Teleport");
    ASSERT_NE(gate, nullptr);
    teleport = gate->GetComponent<ArrowTeleport>();
    mouth = gate->GetComponent<CircleCollider2D>();
    ASSERT_NE(teleport, nullptr);
    ASSERT_NE(mouth, nullptr);
    girl = GameObject::Find("Girl")->GetComponent<Victim>();
    ASSERT_NE(girl, nullptr);
    drags = solutionDrags(17);
    ASSERT_EQ(drags.size(), 2u) << "into the teleport, then at the rope";
    start = bow->transform().position();
  }

  // Plays one drag and returns the arrow it fired (the one that was on the bow).
  Ref<GameObject> shoot(const Drag& d) {
    Ref<GameObject> shot = bow->arrow;
    pointerDown(d.press);
    steps(1);
    pointerMove(d.release);
    steps(1);
    pointerUp(d.release);
    steps(2);
    return shot;
  }

  GIBBET::GameManager::GameState state() const { return GIBBET::GameManager::instance->state; }

  BowManager* bow = nullptr;
  ArrowTeleport* teleport = nullptr;
  CircleCollider2D* mouth = nullptr;
  Victim* girl = nullptr;
  std::vector<Drag> drags;
  Vec3 start;
};

TEST_F(TeleportLevelTest, TheTeleportTakesTheBowAndTheNextArrowLeavesFromThere) {
  ASSERT_TRUE(mouth->enabled());
  const Vec3 window = teleport->transform().position();
  EXPECT_GT(distance(start, window), 4.0f) << "the bow starts far from the window";

  Ref<GameObject> first = shoot(drags[0]);
  seconds(1.0f);
  EXPECT_FALSE(first) << "the teleport takes the arrow";
  EXPECT_LT(distance(bow->transform().position(), window), 0.01f) << "the bow is in the window";
  EXPECT_FALSE(mouth->enabled()) << "a teleport works once";
  EXPECT_FALSE(girl->isRescued);
  EXPECT_EQ(state(), GIBBET::GameManager::GameState::Playing);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 3);

  ASSERT_TRUE(bow->arrow) << "the next arrow waits on the moved bow";
  EXPECT_LT(distance(bow->arrow->transform().position(), window), 0.8f);
  Ref<GameObject> second = shoot(drags[1]);
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->GetComponent<Arrow>()->isFiring);
  EXPECT_LT(distance(second->transform().position(), window), 1.0f) << "it leaves from the window";
  seconds(1.5f);
  EXPECT_TRUE(girl->isRescued);
  EXPECT_EQ(state(), GIBBET::GameManager::GameState::Success);
  EXPECT_LT(distance(bow->transform().position(), window), 0.01f) << "the bow stays there";
}

TEST_F(TeleportLevelTest, AnArrowIntoTheUsedTeleportPassesItWithoutEffect) {
  shoot(drags[0]);
  seconds(1.0f);
  ASSERT_FALSE(mouth->enabled());
  // The bow back where it started: the same drag sends the next arrow into the spent teleport,
  // which neither takes it nor moves the bow; the arrow flies on through the window to the rope.
  bow->transform().setPosition(start);
  steps(1);
  ASSERT_TRUE(bow->arrow);
  Ref<GameObject> again = shoot(drags[0]);
  ASSERT_TRUE(again);
  seconds(1.5f);
  EXPECT_LT(distance(bow->transform().position(), start), 0.01f) << "the bow was not moved again";
  EXPECT_FALSE(mouth->enabled());
  EXPECT_TRUE(girl->isRescued) << "the arrow went through the window and cut the rope";
  EXPECT_EQ(state(), GIBBET::GameManager::GameState::Success);
}

}  // namespace
}  // namespace tw::test
