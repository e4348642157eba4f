// The menus move: their clouds drift across the sky and come back from the other side, their
// titles breathe, and none of it gets in the way of a tap.
#include "gibbet/gibbet_fixture.h"
#include "platform/scene/ref.h"
#include "platform/system/screen.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tw::test {
namespace {

class MenuMotionTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    Screen::setSize(1280, 720);
  }
  void TearDown() override {
    GibbetTest::TearDown();
    Screen::reset();
  }
  // The drifting clouds of the loaded scene, by lane.
  static std::vector<Ref<GameObject>> clouds(const std::string& root) {
    std::vector<Ref<GameObject>> out;
    for (int lane = 1;; ++lane) {
      GameObject* c = GameObject::Find(root + "/Lane" + std::to_string(lane) + "/Cloud");
      if (!c) return out;
      out.push_back(c);
    }
  }
};

TEST_F(MenuMotionTest, TheMenusCloudsDriftLeftAndComeBackFromTheRight) {
  struct Case {
    const char* scene;
    const char* clouds;
    std::size_t count;
  };
  for (const Case& c : {Case{"Main Menu_Gibbet", "MenuCloudsForest", 4},
                        Case{"AllGamesMainScene", "MenuCloudsDesert", 3},
                        Case{"LOADING_SCENE", "MenuCloudsForest", 4}}) {
    SCOPED_TRACE(c.scene);
    loadShipped(c.scene);
    const std::vector<Ref<GameObject>> drifting = clouds(c.clouds);
    ASSERT_EQ(drifting.size(), c.count);
    std::vector<float> start, last;
    for (const Ref<GameObject>& o : drifting) start.push_back(o->transform().localPosition().x);
    last = start;
    std::vector<bool> drifted(drifting.size(), false), wrapped(drifting.size(), false);
    // A little over two minutes, a second at a time (the loading screen moves on before that:
    // stop with it).
    for (int s = 0; s < 130; ++s) {
      seconds(1.0f);
      if (!drifting.front()) break;
      for (std::size_t i = 0; i < drifting.size(); ++i) {
        const Vec3 p = drifting[i]->transform().localPosition();
        EXPECT_FLOAT_EQ(p.y, 0.0f) << "a cloud keeps its height";
        if (p.x < last[i] - 0.05f) drifted[i] = true;
        if (p.x > last[i] + 5.0f) {
          wrapped[i] = true;
          EXPECT_GT(p.x, 10.0f) << "it comes back past the right edge of the screen";
        }
        EXPECT_GE(p.x, -14.01f) << "it leaves past the left edge";
        last[i] = p.x;
      }
    }
    for (std::size_t i = 0; i < drifting.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(drifted[i]);
      if (std::string(c.scene) != "LOADING_SCENE") EXPECT_TRUE(wrapped[i]);
    }
  }
}

TEST_F(MenuMotionTest, TheTitlesBreatheGentlyAndTheMenuStillTakesTaps) {
  struct Case {
    const char* scene;
    const char* title;
  };
  for (const Case& c : {Case{"Main Menu_Gibbet", "Canvas/Menu/Title"},
                        Case{"LOADING_SCENE", "Canvas/Title"}}) {
    SCOPED_TRACE(c.scene);
    loadShipped(c.scene);
    GameObject* title = GameObject::Find(c.title);
    ASSERT_NE(title, nullptr);
    float least = 10.0f, most = 0.0f;
    int turns = 0;
    float previous = title->transform().localScale().x, direction = 0.0f;
    // The loading screen moves on after a few seconds: as long as it shows.
    for (int i = 0; i < 8 * 60; ++i) {
      steps(1);
      title = GameObject::Find(c.title);
      if (!title) break;
      const Vec3 k = title->transform().localScale();
      EXPECT_FLOAT_EQ(k.x, k.y) << "it keeps its shape";
      least = std::min(least, k.x);
      most = std::max(most, k.x);
      const float d = k.x - previous;
      if (d != 0.0f) {
        if (direction != 0.0f && (d > 0) != (direction > 0)) ++turns;
        direction = d;
      }
      previous = k.x;
    }
    EXPECT_GE(least, 1.0f - 1e-4f);
    EXPECT_LE(most, 1.035f + 1e-4f);
    EXPECT_LT(least, 1.005f) << "it comes back to its size";
    EXPECT_GT(most, 1.03f) << "and swells";
    EXPECT_GE(turns, std::string(c.scene) == "LOADING_SCENE" ? 1 : 3)
        << "back and forth, for as long as the screen shows";
  }

  // Taps go through while everything moves.
  loadShipped("Main Menu_Gibbet");
  seconds(2.3f);
  tapMiddleOf(GameObject::Find("Canvas/Menu/Play"), "Canvas/Menu/Play");
  EXPECT_NE(GameObject::Find("Canvas/LevelPanel"), nullptr) << "Play opened the level panel";
}

}  // namespace
}  // namespace tw::test
