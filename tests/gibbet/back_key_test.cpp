// The back key in a Gibbet level as shipped (level 1): it pauses and resumes, and on every panel
// it does what the panel's way back does; a full-screen ad keeps the key for itself.
#include "gibbet_fixture.h"

#include "core/global.h"
#include "gibbet/gad_script.h"
#include "gibbet/ui_manager.h"
#include "platform/input/key_code.h"
#include "platform/scene/application.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"

#include <functional>
#include <string>

namespace tw::test {
namespace {

using GameState = GIBBET::GameManager::GameState;

class GibbetBackKeyTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    Global::lastAdDisplayTime = 0.0f;
    Application::clearQuitRequest();
    loadShipped("1");
  }
  void TearDown() override {
    Application::clearQuitRequest();
    GibbetTest::TearDown();
  }
  static GameObject* shown(const std::string& name) { return GameObject::Find("Canvas/" + name); }
  static UIManager& ui() { return *UIManager::instiance; }
  // One press and release of the back key, a frame each.
  void back() {
    keyDown(KeyCode::Escape);
    steps(1);
    keyUp(KeyCode::Escape);
    steps(1);
  }
  static std::string scene() { return SceneManager::GetActiveScene().name(); }
};

TEST_F(GibbetBackKeyTest, TheBackKeyPausesAndResumesAndTheTimeScaleFollows) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    back();
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Pause);
    ASSERT_NE(shown("PausePanel"), nullptr);
    EXPECT_EQ(shown("PauseButton"), nullptr);
    EXPECT_EQ(Time::timeScale, 0.0f);
    const float time = Time::time;
    steps(10);
    EXPECT_EQ(Time::time, time) << "the game's time stands still while paused";
    back();
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Playing);
    EXPECT_EQ(shown("PausePanel"), nullptr);
    EXPECT_NE(shown("PauseButton"), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
  // Held down for a second: one pause, no flicker back.
  keyDown(KeyCode::Escape);
  seconds(1.0f);
  keyUp(KeyCode::Escape);
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Pause);
  EXPECT_EQ(Time::timeScale, 0.0f);
  // A press in each of two frames running: paused, then resumed.
  keyUp(KeyCode::Escape);
  back();
  EXPECT_EQ(Time::timeScale, 1.0f);
  back();
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(scene(), "1") << "the back key never leaves the level from the pause";
}

TEST_F(GibbetBackKeyTest, OnEachPanelTheBackKeyTakesThePanelsWayBack) {
  struct Case {
    const char* name;
    std::function<void()> open;  // shows the panel
    std::function<GameObject*()> panel;  // shown before the press
    std::function<void()> expect;
  };
  const Case cases[] = {
      {"the hint pop-up closes and gives the game its time back",
       [] {
         GameObject* popup = ui().TutorialPopup.get();
         popup->SetActive(true);
         Time::timeScale = 0.0f;
       },
       [] { return shown("TutorialPopup"); },
       [this] {
         EXPECT_EQ(shown("TutorialPopup"), nullptr);
         EXPECT_EQ(Time::timeScale, 1.0f);
         back();  // with the pop-up gone the level's own back comes next: the pause
         EXPECT_NE(shown("PausePanel"), nullptr);
         EXPECT_EQ(Time::timeScale, 0.0f);
       }},
      {"the out-of-arrows offer is declined: the failed panel follows",
       [] {
         GIBBET::GameManager::arrowCurrent(0);
         GIBBET::GameManager::ArrowFinish();
       },
       [] { return shown("OutOfArrow"); },
       [this] {
         EXPECT_EQ(shown("OutOfArrow"), nullptr);
         seconds(0.6f);
         EXPECT_NE(shown("GameFail"), nullptr);
       }},
      {"the reward pop-up is declined as by its no-thanks button",
       [] { ui().ShowRewardPop(); }, [] { return GRewardPopUp::RewardPopupObj.get(); },
       [this] {
         EXPECT_FALSE(GRewardPopUp::RewardPopupObj->activeSelf());
         seconds(0.6f);
         EXPECT_NE(shown("GameFail"), nullptr);
       }},
      {"the failed panel goes home to the Gibbet main menu", [] { ui().ShowGameFail(); },
       [] { return shown("GameFail"); }, [] { EXPECT_EQ(scene(), "Main Menu_Gibbet"); }},
      {"the cleared panel goes home to the Gibbet main menu", [] { ui().ShowGameSuccess(); },
       [] { return shown("GameSuccess"); }, [] { EXPECT_EQ(scene(), "Main Menu_Gibbet"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadShipped("1");
    Time::timeScale = 1.0f;
    steps(2);
    c.open();
    seconds(0.6f);
    GameObject* open = c.panel();
    ASSERT_TRUE(open && open->activeInHierarchy()) << "the panel is not shown";
    back();
    if (scene() == "1") {
      EXPECT_EQ(shown("PausePanel"), nullptr) << "the same press did not pause as well";
    }
    c.expect();
    EXPECT_FALSE(Application::quitRequested()) << "nor reached the menu it led to";
  }
}

TEST_F(GibbetBackKeyTest, APressInTheFrameTheLevelIsLeftActsOnTheLevelOnlyAndTheMenuGetsItsTime) {
  back();
  ASSERT_NE(shown("PausePanel"), nullptr);
  // The home button and the back key in one frame: the key resumes the level that is being left.
  ASSERT_TRUE(callOperation(*shown("PausePanel/Home")->GetComponent<ui::Button>(), "Press"));
  keyDown(KeyCode::Escape);
  steps(1);
  keyUp(KeyCode::Escape);
  steps(1);
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
  EXPECT_FALSE(Application::quitRequested()) << "the press did not reach the menu";
  EXPECT_EQ(Time::timeScale, 1.0f);
  // The next press is the menu's: it quits.
  back();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(GibbetBackKeyTest, AFullScreenAdKeepsTheBackKey) {
  seconds(1.5f);
  ASSERT_TRUE(GAdScript::RewardLoaded);
  ui().WatchReward();
  steps(1);
  ASSERT_TRUE(AdTestControl::overlayShowing());
  back();
  EXPECT_FALSE(AdTestControl::overlayShowing()) << "the back key quit the video";
  steps(2);
  EXPECT_EQ(shown("PausePanel"), nullptr) << "and did not reach the level under it";
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_NE(GIBBET::GameManager::CurrentState(), GameState::Pause);
}

}  // namespace
}  // namespace tw::test
