// Where the Slingshot level select and the result screen's next button lead: the rules of the
// later levels' buttons, the way back to the main menu, the order of the levels through
// menuctrl, and the scene of several levels "All_LevelsCatapult" holding level 1.
#include "navigation/go_to_main_menu.h"
#include "core/stored_keys.h"
#include "navigation/level_menu_controller.h"
#include "navigation/menuctrl.h"
#include "navigation_fixture.h"
#include "presentation/audio_manager.h"
#include "slingshot/game_manager.h"
#include "support/log_capture.h"
#include "tools/slingshot_runner.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

// On the navigation fixtures, whose build ships the first levels of the later stretches.
class LevelMenuLoadingTest : public NavigationTest {
 protected:
  // Clears the static sound manager left by an earlier test, so that a scene started here can
  // bring up its own.
  void SetUp() override {
    NavigationTest::SetUp();
    AudioManager::instance = nullptr;
  }
  // The controller is added to a bare object with no locks, badges or panels wired to it, so what
  // opens or refuses a level here has to come from the store. The frame lets it start before a
  // test calls it.
  LevelMenuController& selectIn(const std::string& scene) {
    start(scene);
    LevelMenuController& c = GameObject::Create("Select").AddComponent<LevelMenuController>();
    frames(1);
    return c;
  }
  // Makes a new menuctrl in the current scene, so it has to be called after start(); the next
  // scene load would take it away.
  menuctrl& resultScreen() { return GameObject::Create("Result").AddComponent<menuctrl>(); }
};

TEST_F(LevelMenuLoadingTest, TheLaterLevelsOpenOnlyAfterTheLevelBeforeThem) {
  struct Case {
    int level;
    std::vector<int> stored;
    const char* scene;  // where the button leads; "1" when it does nothing
  };
  // The level before is meant in play order, not by number: 213 follows 24, so stars on 212 and
  // 223 do not open it, and 113 follows 12. A level's own stars do not open it either, and 114
  // needs 113, not 12.
  const Case cases[] = {
      {213, {24}, "LEVEL213"}, {213, {}, "1"},       {213, {212, 223}, "1"},
      {113, {12}, "LEVEL113"}, {113, {}, "1"},       {113, {113}, "1"},
      {114, {}, "1"},          {114, {12}, "1"},     {13, {12}, "LEVEL13"},
      {25, {24}, "LEVEL25"},   {25, {}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " with " << c.stored.size());
    restart();
    for (int n : c.stored) PlayerPrefs::SetInt(StoredKeys::level(n), 1);
    LevelMenuController& select = selectIn("1");
    select.LoadLevel(c.level);
    frames(1);
    EXPECT_EQ(activeScene(), c.scene);
  }
}

TEST_F(LevelMenuLoadingTest, TheWaysToTheMainMenuLeaveTheCurrentLevelAtOne) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    restart();
    Global::currentLevel = 118;
    // Differs from currentLevel, so the last check can tell which of the three ways writes 118
    // here.
    Global::exitLevel = 1;
    start("1");
    if (way == 0) {
      GameObject::Create("Home").AddComponent<GoToMainMenu>().GoToMenu();
    } else {
      LevelMenuController& select = GameObject::Create("Select").AddComponent<LevelMenuController>();
      frames(1);
      // Way 1 is the menu button's call and way 2 the back key's; both have to leave the same
      // state behind.
      way == 1 ? select.GoToMenu() : select.BackKey();
    }
    frames(1);
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_EQ(Global::currentLevel, 1);
    // The menu scene of this build leaves the flag standing, so it can still be read after the
    // load.
    EXPECT_TRUE(Global::fromLevelSelection);
    EXPECT_EQ(Global::exitLevel, way == 0 ? 1 : 118) << "only the level select reports the level";
  }
}

TEST_F(LevelMenuLoadingTest, NextAfterTheLastChildOfASceneOfSeveralGoesOnToTheNextLevel) {
  // The fixture's scene of several holds three children: the third has no next child.
  struct Case {
    int child, level;
    const char* scene;
    int handlerLevel;
  };
  // With child 2 there is a next child, so the same scene loads again with the handler at 3. From
  // child 3 the way on is taken from Global::currentLevel: 3 leads to LEVEL4 and 12 to LEVEL113,
  // and the handler keeps its 3.
  for (Case c : {Case{2, 2, "All_LevelsCatapult", 3}, Case{3, 3, "LEVEL4", 3},
                 Case{3, 12, "LEVEL113", 3}}) {
    SCOPED_TRACE(c.child);
    restart();
    LevelsHandler::level = c.child;
    Global::currentLevel = c.level;
    start("All_LevelsCatapult");
    resultScreen().NextLevel(0);
    frames(1);
    EXPECT_EQ(activeScene(), c.scene);
    EXPECT_EQ(LevelsHandler::level, c.handlerLevel);
  }
}

// The shipped scenes.
class ShippedLevelOrderTest : public LevelMenuLoadingTest {
 protected:
  // Swaps the small test build for the shipped assets and keeps the helpers of the base class.
  std::string assetFolder() const override { return TW_ASSET_DIR; }
};

TEST_F(ShippedLevelOrderTest, TheSceneOfSeveralHoldsLevelOneAndGoesOnToLevelTwo) {
  LevelsHandler::level = 1;
  start("All_LevelsCatapult");
  frames(2);
  EXPECT_TRUE(object("Levels/Level 1").activeSelf());
  // Has to stop the test when it fails, because the next line reads through the pointer.
  ASSERT_NE(SLINGSHOT::GameManager::instance.get(), nullptr);
  EXPECT_EQ(SLINGSHOT::GameManager::instance->currentLevel, 1);
  EXPECT_EQ(Global::currentLevel, 1);
  EXPECT_EQ(AudioManager::instance->transform().parent(), nullptr)
      << "the scene's own sound manager is the one kept; the level's copy leaves";
  // The shipped scene holds just level 1, so there is no next child: the first press leaves for
  // LEVEL2 and the handler stays at 1.
  resultScreen().NextLevel(0);
  frames(1);
  EXPECT_EQ(activeScene(), "LEVEL2");
  EXPECT_EQ(LevelsHandler::level, 1);
}

TEST_F(ShippedLevelOrderTest, NextFollowsThePlayOrderAndStopsAtTheLevelSelectWhereItEnds) {
  struct Case {
    const char* from;
    int level;
    const char* to;
  };
  // The build ships levels 1..12: after 12 the Forest goes on at 113, which is not there yet.
  for (Case c : {Case{"LEVEL7", 7, "LEVEL8"}, Case{"LEVEL11", 11, "LEVEL12"},
                 Case{"LEVEL12", 12, "LEVEL_SELECT_new"}}) {
    SCOPED_TRACE(c.from);
    restart();
    start(c.from);
    // The test does not set this number itself. NextLevel works out the way on from it, so a wrong
    // value here would make the scene check below meaningless.
    ASSERT_EQ(Global::currentLevel, c.level) << "the level sets it as it starts";
    resultScreen().NextLevel(0);
    frames(1);
    EXPECT_EQ(activeScene(), c.to);
  }
}

TEST(SlingshotSceneOfSeveralTest, LevelOnesStoredSolutionClearsItThereToo) {
  const std::filesystem::path file =
      std::filesystem::path(TW_ASSET_DIR) / "solutions" / "slingshot" / "LEVEL1.json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A missing file leaves the text empty and parse() throws, so the test fails here instead of
  // playing an empty script.
  const nlohmann::json expect = nlohmann::json::parse(text.str()).at("expect");
  LevelsHandler::level = 1;
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  // The script recorded for the scene LEVEL1 is played in the scene of several levels, for the
  // frame count stored beside it. The star count is checked against the same file, so a newly
  // recorded solution needs no change here.
  const tools::SlingshotRun r = runner.playScript("All_LevelsCatapult", text.str(), file.string(),
                                                  expect.at("frames").get<int>());
  EXPECT_TRUE(r.cleared) << r.knocked << " of " << r.target << " bottles";
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.stars, expect.at("stars").get<int>());
}

}  // namespace
}  // namespace tw::test
