// The back key on the shipped menu screens: the Gibbet main menu and its level select, the hub
// and the how-to-play screen, and where the how-to-play OK leads.
#include "navigation_fixture.h"

#include "core/level_stars.h"
#include "platform/scene/time.h"

#include <string>

namespace tw::test {
namespace {

// The shipped scenes, with the navigation fixture's fresh store and shared state.
class MenuBackKeyTest : public NavigationTest {
 protected:
  // The tests run on the real scenes, so the scene names and object paths below must follow any
  // change to those assets.
  std::string assetFolder() const override { return TW_ASSET_DIR; }
  void tap(const std::string& path) { clickOn(path); }
  std::string scene() const { return activeScene(); }
  // Find passes over inactive objects, so a hidden panel counts as not shown. A misspelt path does
  // too, which is why a test should also see the panel appear.
  static bool shown(const std::string& path) { return GameObject::Find(path) != nullptr; }
};

TEST_F(MenuBackKeyTest, InTheGibbetMenuTheLevelSelectGoesBackToTheMenuAndTheMenuQuits) {
  start("Main Menu_Gibbet");
  tap("Canvas/Menu/Play");
  ASSERT_TRUE(shown("Canvas/LevelPanel"));
  back();
  EXPECT_FALSE(shown("Canvas/LevelPanel"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_TRUE(shown("Canvas/ExitButton"));
  EXPECT_TRUE(shown("Environment"));
  EXPECT_FALSE(Application::quitRequested()) << "one press, one step: the menu waits";
  back();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
}

TEST_F(MenuBackKeyTest, TheHubGoesBackToTheGibbetMenuWhichQuitsOnlyOnTheNextPress) {
  start("AllGamesMainScene");
  back();
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
  // The frames in between show that the press which left the hub is not taken up again by the menu
  // and does not quit the game.
  frames(5);
  EXPECT_FALSE(Application::quitRequested());
  back();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuBackKeyTest, TheHowToPlayScreenGoesBackToTheGibbetMenuByKeyAndByItsButton) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    // A quit request left from the round before would make the check below fail.
    Application::clearQuitRequest();
    start("TutorialGibbets");
    ASSERT_TRUE(shown("Canvas/Back"));
    if (byKey) {
      back();
    } else {
      tap("Canvas/Back");
    }
    EXPECT_EQ(scene(), "Main Menu_Gibbet");
    EXPECT_FALSE(Application::quitRequested());
    // Leaving this screen must not leave the game's time stopped or slowed for the menu.
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
  // From the level select through the how-to-play screen and back out, a press at a time.
  start("Main Menu_Gibbet");
  tap("Canvas/Menu/Play");
  tap("Canvas/LevelPanel/HowToPlay");
  frames(2);
  ASSERT_EQ(scene(), "TutorialGibbets");
  back();
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MenuBackKeyTest, TheHowToPlayOkOpensTheFirstLevelNotYetCleared) {
  struct Case {
    const char* name;
    int cleared;  // levels 1..cleared have stars and are passed; -1: every level of the build
    int reached;  // "levelReached"; 0: not stored
    int expected;
  };
  const Case cases[] = {
      {"a fresh profile", 0, 0, 1},
      {"three levels cleared", 3, 4, 4},
      {"one level cleared", 1, 2, 2},
      {"every level of the build cleared: from the start", -1, 0, 1},
      {"stars beyond the highest open level: no further than it", 5, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::openInMemory();
    start("TutorialGibbets");
    // The build's levels are counted only once a scene has started, hence the start above. The
    // second start loads the screen again with the filled store.
    const int cleared = c.cleared < 0 ? LevelsHandler_Gibbet::levelsInBuild() : c.cleared;
    // With every level cleared the stored value points one past the last level, which does not
    // exist, so the OK falls back to level 1.
    if (c.cleared < 0) PlayerPrefs::SetInt(GlobalValue::levelReached, cleared + 1);
    // Gives one to three stars, never none: levels 1, 2 and 3 get 2, 3 and 1.
    for (int level = 1; level <= cleared; ++level) LevelStars::raise(level, 1 + level % 3);
    // Caps the choice: with stars on levels 1 to 5 but 3 stored, the first uncleared level would
    // be 6, yet level 3 opens.
    if (c.reached > 0) PlayerPrefs::SetInt(GlobalValue::levelReached, c.reached);
    start("TutorialGibbets");
    EXPECT_FALSE(shown("Canvas/HowToPlay/Ok")) << "the OK waits three seconds";
    // The limit on the wait turns an OK that never appears into a failure instead of a hang.
    for (int i = 0; i < 200 && !shown("Canvas/HowToPlay/Ok"); ++i) frames();
    tap("Canvas/HowToPlay/Ok");
    frames();
    EXPECT_EQ(LevelsHandler_Gibbet::level, c.expected);
    EXPECT_EQ(scene(), std::to_string(c.expected));
    EXPECT_EQ(engine->activeScene().buildIndex(), c.expected);
  }
}

TEST_F(MenuBackKeyTest, TheBuildHoldsTheGibbetLevelsFromOneUpward) {
  start("Main Menu_Gibbet");
  const int count = LevelsHandler_Gibbet::levelsInBuild();
  EXPECT_GE(count, 1);
  for (int level = 1; level <= count; ++level) {
    EXPECT_EQ(engine->assets()->buildIndexOf(std::to_string(level)), level);
  }
  // The name after the last level must not sit at its own index, or the count would have stopped
  // too early.
  EXPECT_NE(engine->assets()->buildIndexOf(std::to_string(count + 1)), count + 1);
}

}  // namespace
}  // namespace tw::test
