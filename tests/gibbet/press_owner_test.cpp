// Whose press is it: presses on the level's buttons, on the banner, on a full-screen ad, or held
// over from the previous level never reach the bow; a plain tap on the play area still shoots.
// Level 1 as shipped (the GibbetLevel template), the real local ad overlays, the pointer pressed
// and released through the input system as a player would.
#include "gibbet_fixture.h"

#include "core/global.h"
#include "gibbet/bow_manager.h"
#include "gibbet/gad_script.h"
#include "gibbet/ui_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

#include <string>

namespace tw::test {
namespace {

class PressOwnerTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    Global::lastAdDisplayTime = 0.0f;
    load("1");
  }
  void load(const std::string& scene) { loadShipped(scene); }

  // Screen pixels (origin bottom-left) of the middle of a UI element of the level's canvas.
  static Vec2 middleOf(const std::string& path) {
    GameObject* o = GameObject::Find("Canvas/" + path);
    EXPECT_NE(o, nullptr) << path << " is not shown";
    auto* rect = o ? dynamic_cast<RectTransform*>(&o->transform()) : nullptr;
    if (!rect) return {};
    const auto corners = rect->worldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  // The middle of a rectangle of the ads' layout (origin top-left) in input pixels.
  static Vec2 middleOf(const ScreenRect& r) {
    return {r.x + r.w / 2.0f, static_cast<float>(Screen::height()) - (r.y + r.h / 2.0f)};
  }
  static Vec2 adCloseButton() {
    return middleOf(AdLayout::forScreen(Screen::width(), Screen::height()).closeButton);
  }

  void down(Vec2 at) { InputSystem::current()->state().push(InputEvent::mouseDown(0, at)); }
  void up(Vec2 at) { InputSystem::current()->state().push(InputEvent::mouseUp(0, at)); }
  void tap(Vec2 at) {
    down(at);
    steps(1);
    up(at);
    steps(1);
  }
  // Arrows left in the quiver.
  static int arrows() { return GIBBET::GameManager::arrowCurrent(); }
  // What a level starts with, from a fresh load of it.
  int arrowsAtTheStartOf(const std::string& level) {
    load(level);
    return arrows();
  }
  static std::string scene() { return SceneManager::GetActiveScene().name(); }

  // The cleared panel up, its buttons grown to full size, Next waiting for a tap.
  void clearLevel() {
    ui().ShowGameSuccess();
    seconds(2.0f);
  }
  static UIManager& ui() { return *UIManager::instiance; }
};

TEST_F(PressOwnerTest, ThePressThatClosesAFullScreenAdNeverReachesTheBow) {
  struct Case {
    const char* what;
    bool video;      // a rewarded video watched to the end; otherwise the next level's interstitial
    int holdFrames;  // how long the closing press stays down after the ad is gone
  };
  const Case cases[] = {
      {"interstitial, released at once", false, 1},
      {"interstitial, released in the next level", false, 30},
      {"watched video, released at once", true, 1},
      {"watched video, released after a while", true, 30},
  };
  const int secondLevel = arrowsAtTheStartOf("2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdTestControl::reset();
    GAdScript::resetForTests();
    LevelsHandler_Gibbet::level = 3;
    load("1");
    seconds(1.5f);  // the level's ads have loaded
    if (c.video) {
      ASSERT_TRUE(GAdScript::RewardLoaded);
      GIBBET::GameManager::arrowCurrent(0);
      ui().WatchReward();
      steps(1);
      ASSERT_TRUE(AdTestControl::overlayShowing());
      ASSERT_TRUE(AdTestControl::finishCountdown());
    } else {
      Global::lastAdDisplayTime = Time::time - 91.0f;  // level 3 shows one after 90 s
      clearLevel();
      ASSERT_TRUE(callOperation(
          *GameObject::Find("Canvas/GameSuccess/Next")->GetComponent<ui::Button>(), "Press"));
      seconds(2.6f);  // shown 0.4 s after Next, closable 2 s later
      ASSERT_TRUE(AdTestControl::overlayShowing());
      ASSERT_TRUE(AdTestControl::overlay()->closable());
    }
    down(adCloseButton());
    steps(1);
    EXPECT_FALSE(AdTestControl::overlayShowing()) << "the press closed the ad";
    steps(c.holdFrames);
    up(adCloseButton());
    steps(2);
    seconds(0.5f);
    if (c.video) {
      EXPECT_EQ(arrows(), 5) << "the level's reward, not one arrow less";
    } else {
      ASSERT_EQ(scene(), "2");
      EXPECT_EQ(arrows(), secondLevel) << "the next level starts with a full quiver";
    }
    // The game has its pointer back: the next plain tap is a shot.
    const int before = arrows();
    tap({640, 400});
    EXPECT_EQ(arrows(), before - 1);
  }
}

TEST_F(PressOwnerTest, APressOnTheBannerSpendsNoArrow) {
  LevelsHandler_Gibbet::level = 5;  // the banner shows from level 5 on
  load("1");
  seconds(1.5f);
  const int full = arrows();
  const auto banners = AdTestControl::visibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    tap(middleOf(banners.front().rect));
    steps(30);
  }
  EXPECT_EQ(arrows(), full);
  tap({640, 400});
  EXPECT_EQ(arrows(), full - 1) << "a tap beside it shoots";
}

TEST_F(PressOwnerTest, PressesOnTheLevelsButtonsNeitherAimNorShoot) {
  // Level 1 reports every shot; the replay reloads the level, so shots are counted there.
  seconds(0.5f);
  const int full = arrows();
  ASSERT_GT(full, 1);
  auto shots = [this] { return eventsNamed("Level1Force&Angle"); };

  tap(middleOf("PauseButton"));
  seconds(0.6f);
  ASSERT_NE(GameObject::Find("Canvas/PausePanel"), nullptr) << "the pause panel is up";
  tap(middleOf("PausePanel/Sound"));
  tap(middleOf("PausePanel/Sound"));
  tap(middleOf("PausePanel/Resume"));
  seconds(0.6f);
  EXPECT_EQ(GameObject::Find("Canvas/PausePanel"), nullptr) << "play resumed";
  EXPECT_EQ(arrows(), full) << "presses on pause and on the pause panel's buttons";

  // A press held on a button and dragged out onto the play area is still the button's.
  down(middleOf("PauseButton"));
  steps(1);
  InputSystem::current()->state().push(InputEvent::mouseMove({640, 400}));
  steps(5);
  up({640, 400});
  steps(2);
  EXPECT_EQ(arrows(), full) << "a press that began on pause and ended on the play area";
  EXPECT_EQ(shots(), 0);

  Global::lastAdDisplayTime = Time::time;  // no ad due: the replay reloads at once
  tap(middleOf("ReplayButton"));
  steps(3);
  EXPECT_EQ(shots(), 0) << "a press on replay";

  // A plain tap on the open play area still fires an arrow of no force.
  seconds(0.5f);
  BowManager::Force = -1.0f;
  tap({640, 400});
  EXPECT_EQ(arrows(), full - 1);
  EXPECT_EQ(BowManager::Force, 0.0f);
  EXPECT_EQ(shots(), 1);
}

TEST_F(PressOwnerTest, APressFromBeforeTheLevelsFirstFrameNeitherAimsNorShoots) {
  struct Case {
    const char* what;
    bool onNext;  // the cleared panel's Next; otherwise the play area of the level before
  };
  const Case cases[] = {{"a double tap on Next", true},
                        {"a press held while the level changes", false}};
  const int secondLevel = arrowsAtTheStartOf("2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelsHandler_Gibbet::level = 1;
    load("1");
    Global::lastAdDisplayTime = Time::time;  // no ad due
    if (c.onNext) {
      clearLevel();
      const Vec2 next = middleOf("GameSuccess/Next");
      tap(next);  // the next level loads at the end of this frame
      tap(next);  // the second press arrives in its first frame
    } else {
      down({640, 400});
      steps(1);
      engine->requestSceneLoad("2");
      steps(3);
      InputSystem::current()->state().push(InputEvent::mouseMove({400, 300}));
      steps(3);
      up({400, 300});
    }
    steps(3);
    ASSERT_EQ(scene(), "2");
    seconds(0.5f);
    EXPECT_EQ(arrows(), secondLevel);
    const int full = arrows();
    tap({640, 400});
    EXPECT_EQ(arrows(), full - 1) << "the level's own presses shoot";
  }
}

}  // namespace
}  // namespace tw::test
