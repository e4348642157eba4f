// Gibbet levels 49 to 56 as shipped, with what the game builds in for their level numbers: the
// double bow of levels 49 and 50 (small arrows, stuck arrows that stay solid) and the two
// swinging bows that level 51's spawner keeps.
#include "gibbet_fixture.h"

#include "gibbet/arrow.h"
#include "gibbet/arrow_helpers.h"
#include "gibbet/levels_handler_gibbet.h"
#include "gibbet/victim.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"

#include <cmath>
#include <string>

namespace tw::test {
namespace {

// The arrow template's own scale is 1 on each axis; a small arrow is about 0.8 of it.
constexpr float kSmall = 0.1468599f / 0.1841342f;

class Levels49To56Test : public GibbetTest {
 protected:
  // An arrow of the level's template at `at`, pointing `degrees`, launched with `force`.
  Arrow& shoot(Vec2 at, float degrees, float force) {
    GameObject* a = Instantiate(Template::load("Arrow"), {at.x, at.y, 0}, degrees);
    Arrow& arrow = *a->GetComponent<Arrow>();
    steps(1);
    a->SendMessage("Fire", force);
    return arrow;
  }

  static bool boxOn(const GameObject& arrow) {
    return arrow.GetComponent<BoxCollider2D>()->enabled();
  }
  static int rescued() {
    int n = 0;
    for (Victim* v : GameObject::Find("Lvl" + std::to_string(LevelsHandler_Gibbet::level))
                         ->GetComponentsInChildren<Victim>()) {
      n += v->isRescued ? 1 : 0;
    }
    return n;
  }
  // The difference of two angles in degrees, in [0, 180].
  static float apart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
  }
};

TEST_F(Levels49To56Test, OneHitOfTheDoubleBowFiresTwoArrowsBackToBackAndCutsBothRopes) {
  // Level 49 keeps its stuck arrows solid and fires small double-bow arrows; level 54 (a double
  // bow on a lift) is an ordinary level: ordinary arrows, stuck arrows lose their collider, and
  // the double bow's two ropes leave its puppy for a second arrow.
  struct Case {
    int level;
    const char* bow;
    Vec2 from;      // where an arrow is shot through the double bow
    float degrees;  // and its direction
    float scale;
    bool staysSolid;
    bool clears;  // the two ropes are all the level has (54 keeps its puppy behind the wall)
  };
  for (const Case c : {Case{49, "Lvl49/DoubleBow", {-0.2f, 0.0f}, -45.0f, kSmall, true, true},
                       Case{54, "Lvl54/Lift/DoubleBow", {-0.9f, 2.4f}, 0.0f, 1.0f, false, false}}) {
    SCOPED_TRACE(c.level);
    loadLevel(c.level);
    GameObject* bowObject = GameObject::Find(c.bow);
    ASSERT_NE(bowObject, nullptr);
    ArrowHelper2& bow = *bowObject->GetComponent<ArrowHelper2>();
    const float facing = bowObject->transform().eulerZ();
    shoot(c.from, c.degrees, 400.0f);

    int hitAfter = 0;
    while (!bow.obj && hitAfter < 50) {
      steps(1);
      ++hitAfter;
    }
    ASSERT_TRUE(bow.obj) << "the arrow passed through the double bow";
    ASSERT_TRUE(bow.obj2) << "one hit makes both arrows";
    GameObject& ahead = *bow.obj;
    GameObject& back = *bow.obj2;
    EXPECT_LT(apart(ahead.transform().eulerZ(), facing), 0.5f) << "one along the bow";
    EXPECT_LT(apart(back.transform().eulerZ(), facing + 180.0f), 0.5f) << "one backwards";
    for (GameObject* a : {&ahead, &back}) {
      EXPECT_NEAR(a->transform().localScale().x, c.scale, 1e-4f);
      EXPECT_NEAR(a->transform().localScale().y, c.scale, 1e-4f);
    }

    // They leave together, in opposite directions at the bow's force.
    Arrow& a1 = *ahead.GetComponent<Arrow>();
    Arrow& a2 = *back.GetComponent<Arrow>();
    for (int i = 0; i < 10 && !a1.isFiring; ++i) {
      EXPECT_FALSE(a2.isFiring) << "the backward arrow never leaves first";
      steps(1);
    }
    ASSERT_TRUE(a1.isFiring);
    EXPECT_TRUE(a2.isFiring) << "both in the same step";
    steps(1);  // the launch force acts for one physics step
    const Vec2 v1 = a1.rig->velocity();
    const Vec2 v2 = a2.rig->velocity();
    EXPECT_NEAR(v1.x, -v2.x, 0.5f);
    EXPECT_NEAR(v1.y, -v2.y, 0.5f);
    EXPECT_NEAR(std::hypot(v1.x, v1.y), 42.5f, 0.5f) << "force 850 on an arrow of mass 0.4";

    // Within half a second both ropes are cut and both arrows have stuck in something.
    seconds(0.5f);
    EXPECT_EQ(rescued(), 2);
    EXPECT_EQ(GIBBET::GameManager::CurrentState() == GIBBET::GameManager::GameState::Success,
              c.clears);
    for (Arrow* a : {&a1, &a2}) {
      EXPECT_FALSE(a->isFiring);
      EXPECT_TRUE(a->gameObject().activeSelf()) << "hidden only a second after it struck";
      EXPECT_EQ(boxOn(a->gameObject()), c.staysSolid);
    }
  }
}

TEST_F(Levels49To56Test, Level51sTwoBowsSwingAndEachComesBackHalfASecondAfterItIsUsed) {
  // Both start turned 135 degrees and swing at 25 degrees a second, reversing every 3.3 s.
  auto swingAt = [](float t) {
    const float phase = std::fmod(t, 6.6f);
    return phase < 3.3f ? 135.0f + 25.0f * phase : 135.0f + 25.0f * (6.6f - phase);
  };
  struct Place {
    Vec2 at;
  };
  const Place places[2] = {{{-2.0f, -0.07f}}, {{2.7f, 0.3f}}};
  for (int used = 0; used < 2; ++used) {
    SCOPED_TRACE(used);
    loadLevel(51);
    ArrowHelpInstance& spawner =
        *GameObject::Find("Lvl51/AutoBowSpawner")->GetComponent<ArrowHelpInstance>();
    auto bowAt = [&](int which) -> GameObject* {
      return which == 0 ? spawner.obj.get() : spawner.obj2.get();
    };
    float t = 0.0f;
    auto run = [&](float s) {
      seconds(s);
      t += s;
    };
    for (int which = 0; which < 2; ++which) {
      ASSERT_NE(bowAt(which), nullptr);
      EXPECT_EQ(bowAt(which)->transform().parent(), &GameObject::Find("Lvl51")->transform());
      const Vec3 p = bowAt(which)->transform().position();
      EXPECT_NEAR(p.x, places[which].at.x, 1e-3f);
      EXPECT_NEAR(p.y, places[which].at.y, 1e-3f);
    }
    for (const float until : {1.0f, 3.3f, 4.5f}) {
      run(until - t);
      for (int which = 0; which < 2; ++which) {
        EXPECT_LT(apart(bowAt(which)->transform().eulerZ(), swingAt(t)), 1.0f)
            << "bow " << which << " at " << t << " s";
      }
    }

    // One is used at 4.5 s: it fires and is gone; its place stays empty for half a second.
    const float usedAt = t;
    bowAt(used)->SendMessage("Damage");
    run(0.1f);
    EXPECT_EQ(bowAt(used), nullptr) << "gone once it fired";
    run(0.3f);
    EXPECT_EQ(bowAt(used), nullptr) << "still empty 0.4 s after";
    while (!bowAt(used) && t - usedAt < 2.0f) run(Time::fixedDeltaTime);
    EXPECT_NEAR(t - usedAt, 0.55f, 0.05f) << "back 0.5 s after it fired (0.05 s after the hit)";
    GameObject* back = bowAt(used);
    ASSERT_NE(back, nullptr);
    const Vec3 p = back->transform().position();
    EXPECT_NEAR(p.x, places[used].at.x, 1e-3f);
    EXPECT_NEAR(p.y, places[used].at.y, 1e-3f);
    EXPECT_TRUE(back->GetComponent<CircleCollider2D>()->enabled()) << "armed again";

    // The new bow swings from the start again; the other one never stopped its own swing.
    const float backAt = t;
    run(1.0f);
    EXPECT_LT(apart(bowAt(used)->transform().eulerZ(), swingAt(t - backAt)), 1.0f);
    EXPECT_LT(apart(bowAt(1 - used)->transform().eulerZ(), swingAt(t)), 1.0f);
  }
}

}  // namespace
}  // namespace tw::test
