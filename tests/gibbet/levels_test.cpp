// Every shipped Gibbet level, as the level select loads it: the pieces the referee, the bow and
// the arrows rely on are there and agree with the level's numbers, the victims hang, and no
// flight can go on for ever (a miss that never lands would never open the out-of-arrows offer).
#include "gibbet_fixture.h"

#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "gibbet/victim.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <cmath>

namespace tw::test {
namespace {

constexpr int kLevels = 74;

class GibbetLevelsTest : public GibbetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    load();
  }
  void load() { loadLevel(GetParam()); }
  std::vector<Victim*> victims() {
    std::vector<Victim*> all;
    for (GameObject* root : engine->activeScene().rootObjects()) {
      for (Victim* v : root->GetComponentsInChildren<Victim>()) all.push_back(v);
    }
    return all;
  }
};

TEST_P(GibbetLevelsTest, TheLevelHoldsWhatItsNumbersSay) {
  const int n = GetParam();
  EXPECT_EQ(engine->activeScene().name(), std::to_string(n)) << "level N is at build index N";
  ASSERT_TRUE(GIBBET::GameManager::instance);
  const GIBBET::GameManager& m = *GIBBET::GameManager::instance;
  EXPECT_EQ(m.levelNumber, n);
  EXPECT_EQ(m.girlMustSave, static_cast<int>(victims().size()));
  EXPECT_GE(m.arrowAvailable, 3) << "a clear with one arrow must leave two for three stars";
  EXPECT_EQ(m.state, GIBBET::GameManager::GameState::Playing);

  GameObject* root = GameObject::Find("Lvl" + std::to_string(n));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "dontdeleteit");
  GameObject* bow = GameObject::Find("Bow");
  ASSERT_NE(bow, nullptr);
  ASSERT_NE(bow->GetComponent<BowManager>(), nullptr);
  EXPECT_TRUE(bow->GetComponent<BowManager>()->arrow) << "an arrow waits on the bow";
  EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
  EXPECT_FALSE(GameObject::FindGameObjectsWithTag("ground").empty());
  ASSERT_NE(m.watchvideobutton.get(), nullptr);
  EXPECT_FALSE(m.watchvideobutton->activeSelf()) << "arrows are left";

  for (Victim* v : victims()) {
    SCOPED_TRACE(v->gameObject().name());
    EXPECT_TRUE(v->TimerBar) << "the health bar";
    EXPECT_FALSE(v->soundGirl.empty()) << "hurt sounds";
    EXPECT_TRUE(v->_animator) << "the face";
    int ropes = 0;
    for (Transform* child : v->transform().children()) {
      GameObject& rope = child->gameObject();
      if (!rope.CompareTag("Rope")) continue;
      ++ropes;
      auto* trigger = rope.GetComponent<BoxCollider2D>();
      ASSERT_NE(trigger, nullptr);
      EXPECT_TRUE(trigger->isTrigger());
      ASSERT_NE(rope.GetComponent<HingeJoint2D>(), nullptr);
      EXPECT_TRUE(rope.GetComponent<HingeJoint2D>()->enabled());
      EXPECT_NE(rope.name().find("rope"), std::string::npos) << "aiming at it frightens";
    }
    EXPECT_GE(ropes, 1);
  }
}

// A victim's height above what its rope hangs from: the world, or the moving anchor (a
// trolley, a lift) its rope's hinge connects to.
float hangingHeight(Victim& v) {
  float y = v.transform().position().y;
  for (Transform* child : v.transform().children()) {
    if (!child->gameObject().CompareTag("Rope")) continue;
    auto* hinge = child->gameObject().GetComponent<HingeJoint2D>();
    if (!hinge) continue;
    if (Rigidbody2D* anchor = hinge->connectedBody().get()) {
      return y - anchor->transform().position().y;
    }
  }
  return y;
}

TEST_P(GibbetLevelsTest, VictimsHangWhereTheyArePlaced) {
  std::vector<std::pair<Victim*, float>> start;
  for (Victim* v : victims()) start.emplace_back(v, hangingHeight(*v));
  seconds(2.0f);
  for (auto [v, y] : start) {
    EXPECT_NEAR(hangingHeight(*v), y, 0.15f) << v->gameObject().name();
    EXPECT_FALSE(v->isDead);
  }
}

TEST_P(GibbetLevelsTest, EveryFlightEndsOnSomething) {
  // Full pulls all around, one fresh level per direction: each arrow lands, sticks or drops
  // away within a few seconds.
  for (int degrees = -60; degrees <= 180; degrees += 40) {
    SCOPED_TRACE(degrees);
    if (degrees != -60) load();
    const float a = static_cast<float>(degrees) * 0.0174533f;
    const Vec2 from{0.6f, 0.5f};
    const Vec2 to{from.x - 0.25f * std::cos(a), from.y - 0.25f * std::sin(a)};
    BowManager* bow = GameObject::Find("Bow")->GetComponent<BowManager>();
    Ref<GameObject> shot = bow->arrow;
    pointerDown(from);
    steps(1);
    pointerMove(to);
    steps(1);
    pointerUp(to);
    steps(2);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->GetComponent<Arrow>()->isFiring);
    seconds(6.0f);
    if (GameObject* arrow = shot.get()) {
      EXPECT_FALSE(arrow->GetComponent<Arrow>()->isFiring)
          << "still flying at " << arrow->transform().position().x << ", "
          << arrow->transform().position().y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, GibbetLevelsTest, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace tw::test
