// Levels 33 to 40 as shipped: the turret the spawner of levels 33 and 35 keeps, where the
// level's placement puts it, brought back once half a second after it is used up, and on level
// 35 swinging; and level 37's bow on its cart as the solver sees it.
#include "gibbet_fixture.h"

#include "gibbet/arrow_helpers.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"
#include "tools/solver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tw::test {
namespace {

class SpawnedTurretLevelTest : public GibbetTest {
 protected:
  // The turrets in play (a used one is gone at the end of the frame it fired on).
  static std::vector<ArrowHelper*> turrets() {
    std::vector<ArrowHelper*> out;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      if (auto* t = o->GetComponent<ArrowHelper>(); t && !o->destroyPending()) out.push_back(t);
    }
    return out;
  }
  static ArrowHelpInstance* spawner() {
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      if (auto* s = o->GetComponent<ArrowHelpInstance>()) return s;
    }
    return nullptr;
  }
  static float angleBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
  }
};

TEST_F(SpawnedTurretLevelTest, OnLevel33TheTurretStandsWhereThePlacementPutsItAndStaysPut) {
  loadLevel(33);
  ArrowHelpInstance* s = spawner();
  ASSERT_NE(s, nullptr) << "level 33 keeps its turret with a spawner";
  const std::vector<ArrowHelper*> all = turrets();
  ASSERT_EQ(all.size(), 1u);
  ArrowHelper& turret = *all.front();
  EXPECT_EQ(s->obj.get(), &turret.gameObject());
  const Vec3 at = turret.transform().position();
  EXPECT_NEAR(at.x, -4.34f, 1e-4f);
  EXPECT_NEAR(at.y, 0.55f, 1e-4f);
  // Turned by the placement's 7.812 degrees on top of the spawner's own turn.
  EXPECT_NEAR(angleBetween(s->transform().eulerZ(), turret.transform().eulerZ()), 7.812f, 1e-3f);
  ASSERT_NE(turret.transform().parent(), nullptr);
  EXPECT_EQ(&turret.transform().parent()->gameObject(), GameObject::Find("Lvl33"));
  EXPECT_EQ(turret.GetComponent<SpriteRenderer>()->sortingLayerName(), "Foreground");

  const float angle = turret.transform().eulerZ();
  seconds(2.0f);
  EXPECT_FALSE(turret.rotate) << "only the levels that turn their turrets turn them";
  EXPECT_NEAR(turret.transform().eulerZ(), angle, 1e-4f);
}

TEST_F(SpawnedTurretLevelTest, OnLevel33AUsedTurretComesBackOnceHalfASecondAfterItIsGone) {
  loadLevel(33);
  ASSERT_EQ(turrets().size(), 1u);
  Ref<GameObject> first = &turrets().front()->gameObject();
  ArrowHelper* used = turrets().front();
  first->SendMessage("Damage");  // what an arrow crossing it sends
  Ref<GameObject> made = used->obj.get();
  ASSERT_TRUE(made) << "the turret's arrow";
  // A small arrow on this level: the arrow template's size times 0.1468599 / 0.1841342.
  EXPECT_NEAR(made->transform().localScale().x, 0.1468599f / 0.1841342f, 1e-4f);

  int frames = 0;
  while (first && frames < 30) {
    steps(1);
    ++frames;
  }
  ASSERT_FALSE(first) << "the turret is gone once it has fired";
  EXPECT_TRUE(turrets().empty());

  // The spawner asks for a new turret on every frame the old one is missing; the first request
  // that comes due makes one, half a second after the old one went, and the others find it.
  const float gone = Time::time;
  float back = -1.0f;
  std::vector<GameObject*> seen;
  for (int i = 0; i < 125; ++i) {  // two and a half seconds, frame by frame
    steps(1);
    const std::vector<ArrowHelper*> now = turrets();
    ASSERT_LE(now.size(), 1u) << "frame " << i;
    for (ArrowHelper* t : now) {
      if (back < 0.0f) back = Time::time;
      if (std::find(seen.begin(), seen.end(), &t->gameObject()) == seen.end()) {
        seen.push_back(&t->gameObject());
      }
    }
  }
  ASSERT_GE(back, 0.0f) << "the turret came back";
  EXPECT_NEAR(back - gone, 0.5f, 2.5f * Time::fixedDeltaTime);
  ASSERT_EQ(seen.size(), 1u) << "one new turret, however many frames asked for it";
  ASSERT_EQ(turrets().size(), 1u);
  ArrowHelper& again = *turrets().front();
  EXPECT_EQ(spawner()->obj.get(), &again.gameObject());
  EXPECT_NEAR(again.transform().position().x, -4.34f, 1e-4f);
  EXPECT_NEAR(again.transform().position().y, 0.55f, 1e-4f);
  EXPECT_TRUE(again.GetComponent<CircleCollider2D>()->enabled()) << "armed";
  EXPECT_TRUE(again.GetComponent<SpriteRenderer>()->enabled()) << "shown";
}

TEST_F(SpawnedTurretLevelTest, OnLevel35TheSpawnedTurretSwingsBackAndForth) {
  loadLevel(35);
  ASSERT_EQ(turrets().size(), 1u);
  ArrowHelper& turret = *turrets().front();
  EXPECT_TRUE(turret.rotate);
  const Vec3 at = turret.transform().position();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.27f, 1e-4f);
  EXPECT_NEAR(angleBetween(spawner()->transform().eulerZ(), turret.transform().eulerZ()), -45.5f,
              1.0f)
      << "placed at -45.5 degrees on the spawner's turn (one frame of swing since)";

  // Sampled every 0.1 s: 25 degrees a second one way for 3.3 s, then back.
  const float start = turret.transform().eulerZ();
  float swung = 0.0f;  // degrees turned since the start, unwrapped
  float last = start;
  std::vector<float> path;
  for (int i = 0; i < 66; ++i) {
    seconds(0.1f);
    const float now = turret.transform().eulerZ();
    swung += angleBetween(last, now);
    last = now;
    path.push_back(swung);
  }
  EXPECT_NEAR(path[9], 25.0f, 1.5f) << "after 1 s";
  EXPECT_NEAR(path[29], 75.0f, 1.5f) << "after 3 s";
  for (int i = 1; i < 32; ++i) EXPECT_GT(path[i], path[i - 1]) << "on its way out, sample " << i;
  for (int i = 35; i < 66; ++i) EXPECT_LT(path[i], path[i - 1]) << "on its way back, sample " << i;
  EXPECT_NEAR(*std::max_element(path.begin(), path.end()), 82.5f, 1.5f) << "the swing's reach";
  EXPECT_NEAR(path.back(), 0.0f, 1.5f) << "back where it started after 6.6 s";
}

// Level 37's bow rides a cart: the solver and the level tool must not take the ride for a
// teleport (that would count every drag, even a miss, as progress on the level). The teleport
// itself is the solver test's.
TEST(BowOnACartTest, TheRideIsNotTakenForAMoveOfTheBow) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const tools::RunResult idle = runner.play(37, {}, false, 240);
  EXPECT_FALSE(idle.bowMoved()) << "four seconds on the cart, no shot";
  const tools::RunResult miss =
      runner.play(37, {tools::aimedShot(2, {0.5f, 0.5f}, -45.0f, 0.2f)}, true);
  EXPECT_EQ(miss.rescued, 0);
  EXPECT_FALSE(miss.bowMoved()) << "an arrow into the bridge";
}

}  // namespace
}  // namespace tw::test
