// Gibbet levels 57 to 65 as the level select loads them: the turrets their spawners keep turn as
// the level number says (a steady turn on 59, a swing on 58, 63 and 64 whose reversals come every
// 3.3 s, or 2.3 s on 64), and on 58 both turrets stand again half a second after they are used.
#include "gibbet_fixture.h"

#include "gibbet/arrow.h"
#include "gibbet/arrow_helpers.h"
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tw::test {
namespace {

class TurretLevelsTest : public GibbetTest {
 protected:
  void play(int level) {
    LevelsHandler_Gibbet::level = level;  // as the level select sets it
    GIBBET::GameManager::instance = nullptr;
    loadShipped(std::to_string(level));
  }

  // The turrets in play, the highest first.
  static std::vector<ArrowHelper*> turrets() {
    std::vector<ArrowHelper*> out;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      if (ArrowHelper* t = o->GetComponent<ArrowHelper>(); t && !o->destroyPending()) {
        out.push_back(t);
      }
    }
    std::sort(out.begin(), out.end(), [](ArrowHelper* a, ArrowHelper* b) {
      return a->transform().position().y > b->transform().position().y;
    });
    return out;
  }

  static int liveArrows() {
    int n = 0;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      n += o->GetComponent<Arrow>() && o->activeInHierarchy() && !o->destroyPending() ? 1 : 0;
    }
    return n;
  }

  // The turn of one frame in degrees, through the wrap of the angle.
  static float turned(float from, float to) { return std::remainder(to - from, 360.0f); }
};

struct Spot {
  Vec2 at;
  float facing;
};

struct TurningCase {
  int level;
  std::vector<Spot> spots;  // highest first
  float speed;              // degrees per second
  float reverseEvery;       // seconds; 0: a steady turn
};

TEST_F(TurretLevelsTest, EachLevelTurnsItsTurretsAsItsNumberSays) {
  const std::vector<TurningCase> cases = {
      {59, {{{-0.13f, 0.56f}, 60.0f}}, 50.0f, 0.0f},
      {58, {{{-1.75f, 2.58f}, -45.5f}, {{-1.75f, -1.41f}, -45.5f}}, 25.0f, 3.3f},
      {63, {{{-0.06f, 1.33f}, -45.5f}, {{-0.06f, -1.41f}, 135.0f}}, 25.0f, 3.3f},
      {64, {{{-0.06f, 1.33f}, -30.0f}, {{-0.06f, -1.41f}, 150.0f}}, 25.0f, 2.3f},
  };
  constexpr float kWatch = 8.0f;  // longer than a full turn at 50 degrees a second
  for (const TurningCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    SetUp();
    play(c.level);
    std::vector<ArrowHelper*> now = turrets();
    ASSERT_EQ(now.size(), c.spots.size());
    std::vector<Ref<GameObject>> kept;
    std::vector<float> angle;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const Vec3 p = now[i]->transform().position();
      EXPECT_NEAR(p.x, c.spots[i].at.x, 1e-3f);
      EXPECT_NEAR(p.y, c.spots[i].at.y, 1e-3f);
      // One frame has run since the level started: the turrets have turned for it already.
      const float facing = now[i]->transform().eulerZ();
      EXPECT_NEAR(turned(c.spots[i].facing, facing), c.speed * Time::fixedDeltaTime, 1e-2f);
      kept.emplace_back(&now[i]->gameObject());
      angle.push_back(facing);
    }

    const int frames = static_cast<int>(kWatch / Time::fixedDeltaTime);
    std::vector<std::vector<float>> reversals(kept.size());
    std::vector<float> sense(kept.size(), 1.0f);  // every turret starts turning up
    for (int f = 1; f <= frames; ++f) {
      steps(1);
      for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i].get()) << "a turret nobody shot is still there";
        const float facing = kept[i]->transform().eulerZ();
        const float step = turned(angle[i], facing);
        angle[i] = facing;
        ASSERT_NEAR(std::abs(step), c.speed * Time::fixedDeltaTime, 1e-2f) << "frame " << f;
        const float s = step > 0 ? 1.0f : -1.0f;
        if (s != sense[i]) reversals[i].push_back(static_cast<float>(f) * Time::fixedDeltaTime);
        sense[i] = s;
      }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE("turret " + std::to_string(i));
      if (c.reverseEvery == 0.0f) {
        EXPECT_TRUE(reversals[i].empty()) << "a steady turn never goes back";
        continue;
      }
      // A swing lasts its time rounded up to whole frames: each reversal follows the one
      // before (or the level's first frame, on which the turret already turned) by it.
      ASSERT_EQ(reversals[i].size(),
                static_cast<std::size_t>(kWatch / (c.reverseEvery + Time::fixedDeltaTime)));
      float last = -Time::fixedDeltaTime;
      for (const float at : reversals[i]) {
        EXPECT_NEAR(at - last, c.reverseEvery, 1.5f * Time::fixedDeltaTime) << "at " << at;
        last = at;
      }
    }
  }
}

TEST_F(TurretLevelsTest, Level58BringsBothTurretsBackHalfASecondAfterTheyAreUsed) {
  play(58);
  std::vector<ArrowHelper*> used = turrets();
  ASSERT_EQ(used.size(), 2u);
  steps(30);  // let them swing away from where they start
  std::vector<Ref<GameObject>> gone;
  for (ArrowHelper* t : used) {
    gone.emplace_back(&t->gameObject());
    t->gameObject().SendMessage("Damage");  // what an arrow through it sends
  }
  int framesWithout = 0;
  while (turrets().size() < 2 || std::any_of(gone.begin(), gone.end(), [](const auto& g) {
           return g.get() && !g->destroyPending();
         })) {
    steps(1);
    if (turrets().size() < 2) ++framesWithout;
    ASSERT_LT(framesWithout, 100) << "the turrets never came back";
  }
  EXPECT_NEAR(static_cast<float>(framesWithout) * Time::fixedDeltaTime, 0.5f, 0.05f);
  EXPECT_EQ(liveArrows(), 3) << "each used turret fired once; the bow holds the third arrow";

  // Back where the level keeps them, facing as at the start, under the level's root.
  const std::vector<ArrowHelper*> back = turrets();
  ASSERT_EQ(back.size(), 2u);
  const GameObject* root = GameObject::Find("Lvl58");
  ASSERT_NE(root, nullptr);
  const Vec2 spots[] = {{-1.75f, 2.58f}, {-1.75f, -1.41f}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(back[i]->transform().position().x, spots[i].x, 1e-3f);
    EXPECT_NEAR(back[i]->transform().position().y, spots[i].y, 1e-3f);
    EXPECT_NEAR(std::remainder(back[i]->transform().eulerZ() + 45.5f, 360.0f), 0.0f,
                25.0f * 2 * Time::fixedDeltaTime);
    EXPECT_EQ(back[i]->transform().parent(), &root->transform());
  }
}

}  // namespace
}  // namespace tw::test
