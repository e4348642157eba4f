// The Slingshot level select on the shipped scene "LEVEL_SELECT_new": which buttons the stored
// stars open and which badge each shows, the world panel, the world totals, the level buttons,
// the page the panel opens at, the arrows and the swipe, and the ways out.
#include "core/stored_keys.h"
#include "navigation/level_menu_controller.h"
#include "navigation/menuctrl.h"
#include "navigation_fixture.h"
#include "presentation/audio_manager.h"
#include "slingshot/level_numbers.h"
#include "support/log_capture.h"

#include "platform/scene/type_registry.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scroll_snap_rect.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// This is the path of the object that carries the LevelMenuController. The world panels, their
// pagers, the arrows and the menu button are addressed as children of it, so renaming it in the
// scene breaks the lookups through this one constant.
constexpr const char* kSelect = "Canvas/LevelSelect";

// The world, the stars and the level last played must be in place before open(), because the
// controller reads them as the scene comes up. Tests that loop over cases call restart() first and
// count on it to leave an empty store, or the stars of one case would open levels in the next.
class LevelMenuTest : public NavigationTest {
 protected:
  std::string assetFolder() const override { return TW_ASSET_DIR; }
  // The sound manager pointer and the world are static and outlive a test, so they are put back
  // here before a scene can read them.
  void SetUp() override {
    NavigationTest::SetUp();
    AudioManager::instance = nullptr;
    Global::world = "N";
  }
  void TearDown() override {
    Global::world = "N";
    NavigationTest::TearDown();
    Screen::reset();
  }

  // Stars go into the store before the scene starts. A value written later does not show until the
  // scene is loaded again, which the GoBack test relies on. The one frame lets the controller set
  // its locks, badges and totals.
  void open(const std::map<int, int>& stars = {}) {
    for (const auto& [level, s] : stars) PlayerPrefs::SetInt(StoredKeys::level(level), s);
    start("LEVEL_SELECT_new");
    frames(1);
  }
  LevelMenuController& select() { return component<LevelMenuController>(kSelect); }
  // The lock's own flag is read, not whether it can be seen, so the answer also holds for levels
  // on a world panel that is hidden. A level without a lock makes at() throw.
  bool lockShown(int level) { return select().locks.at(level)->activeSelf(); }
  // Which of the no-star, one-, two- and three-star badges a level's button shows.
  std::array<bool, 4> badges(int level) {
    std::array<bool, 4> shown{};
    for (int s = 0; s < 4; ++s) shown[s] = select().badges.at(level)[s]->activeSelf();
    return shown;
  }
  // Expected badges when exactly one is lit: only(2) gives {false, false, true, false}, the
  // two-star badge.
  static std::array<bool, 4> only(int s) {
    std::array<bool, 4> b{};
    b[s] = true;
    return b;
  }
  // A locked level without a stored value shows no badge at all, which differs from only(0), where
  // the no-star badge is lit.
  static constexpr std::array<bool, 4> kNone{};

  ui::ScrollSnapRect& pager(const std::string& world) {
    return component<ui::ScrollSnapRect>(std::string(kSelect) + "/" + world + "/Pages");
  }
  // Runs a fixed number of frames, 1.5 s at 60 a second, and does not itself check that the snap
  // has landed.
  void settle(int n = 90) { frames(n); }
  // Find passes over inactive objects, so a hidden object, or one under a hidden parent, counts as
  // not shown. This differs from lockShown(), which reads the object's own flag.
  bool shown(const std::string& path) { return GameObject::Find(path) != nullptr; }
};

TEST_F(LevelMenuTest, AFreshInstallOpensOnlyLevelOneWithItsNoStarBadge) {
  // Set to true beforehand so that the check after open() proves the level select clears it.
  Global::tutorialDisplaye = true;
  open();
  EXPECT_FALSE(Global::tutorialDisplaye);
  for (int level : slingshot::allLevels()) {
    SCOPED_TRACE(level);
    EXPECT_EQ(lockShown(level), level != 1);
    EXPECT_EQ(badges(level), level == 1 ? only(0) : kNone);
  }
  EXPECT_EQ(select().nStarCount->text, "0");
  EXPECT_EQ(select().dStartCount->text, "0");
  EXPECT_EQ(select().sStarCount->text, "0");
}

TEST_F(LevelMenuTest, StoredStarsOpenTheNextLevelsAndTheWorldLinksAndShowTheirBadges) {
  struct Case {
    const char* what;
    std::map<int, int> stored;
    // The list has to be complete: the loop below expects a lock on whatever level is missing from
    // it.
    std::vector<int> open;                       // levels whose lock is hidden
    std::map<int, std::array<bool, 4>> badges;  // the badges of some levels
  };
  // A lock depends on the level before, a badge on the level's own entry. With just 12 stored, 12
  // shows two stars but stays locked, since 11 has no entry, while 13 and 113 both open. In the
  // same way 24 opens 25 and 213. Levels 150, 224 and 36 end their worlds and open nothing
  // further; 36 stays locked because 35 is not stored.
  const Case cases[] = {
      {"level 12 cleared", {{12, 2}}, {1, 13, 113},
       {{12, only(2)}, {13, only(0)}, {113, only(0)}, {1, only(0)}, {11, kNone}}},
      {"the first three", {{1, 3}, {2, 1}, {3, 2}}, {1, 2, 3, 4},
       {{1, only(3)}, {2, only(1)}, {3, only(2)}, {4, only(0)}, {5, kNone}}},
      {"level 24 cleared", {{24, 3}}, {1, 25, 213},
       {{24, only(3)}, {25, only(0)}, {213, only(0)}}},
      {"the end of the worlds", {{150, 1}, {224, 2}, {36, 3}, {149, 1}, {223, 1}}, {1, 150, 224},
       {{150, only(1)}, {224, only(2)}, {36, only(3)}}},
      // A stored 0 or a value out of 1..3 shows the no-star badge; the level still opens the next.
      {"odd values", {{5, 0}, {6, 7}, {7, -1}}, {1, 6, 7, 8},
       {{5, only(0)}, {6, only(0)}, {7, only(0)}, {8, only(0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    open(c.stored);
    for (int level : slingshot::allLevels()) {
      const bool expectOpen = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
      EXPECT_EQ(lockShown(level), !expectOpen) << "level " << level;
    }
    for (const auto& [level, expected] : c.badges) EXPECT_EQ(badges(level), expected) << level;
  }
}

TEST_F(LevelMenuTest, TheWorldTotalsAndTheWorldPanelFollowTheStoreAndTheWorldChosen) {
  struct Case {
    const char* world;
    bool forest, desert, snow;
  };
  // The world "X" is none of the three known ones and falls back to the Forest panel and backdrop.
  for (Case c : {Case{"N", true, false, false}, Case{"D", false, true, false},
                 Case{"S", false, false, true}, Case{"X", true, false, false}}) {
    SCOPED_TRACE(c.world);
    restart();
    Global::world = c.world;
    // The totals add up by world whichever panel is open: Forest 3 + 2 + 1 = 6 from levels 1, 12
    // and 150, Desert 2 + 3 = 5 from 13 and 224, Snow 1 from 36.
    open({{1, 3}, {12, 2}, {150, 1}, {13, 2}, {224, 3}, {36, 1}, {40, 3}});
    EXPECT_EQ(shown(std::string(kSelect) + "/Forest"), c.forest);
    EXPECT_EQ(shown(std::string(kSelect) + "/Desert"), c.desert);
    EXPECT_EQ(shown(std::string(kSelect) + "/Snow"), c.snow);
    EXPECT_EQ(shown("Backdrop Forest"), c.forest);
    EXPECT_EQ(shown("Backdrop Desert"), c.desert);
    EXPECT_EQ(shown("Backdrop Snow"), c.snow);
    // Level 40 is no Slingshot level: it counts in no world.
    EXPECT_EQ(select().nStarCount->text, "6");
    EXPECT_EQ(select().dStartCount->text, "5");
    EXPECT_EQ(select().sStarCount->text, "1");
  }
}

TEST_F(LevelMenuTest, TheLevelButtonsOpenTheirLevelsOnlyWhenUnlocked) {
  // Level 1 opens the scene of several levels at its first child.
  open();
  // Starts away from 1, so the check below shows that the button itself chose the first child.
  LevelsHandler::level = 5;
  clickOn(std::string(kSelect) + "/Forest/Pages/Content/Page 1/Level 1");
  frames(1);
  EXPECT_EQ(activeScene(), "All_LevelsCatapult");
  EXPECT_EQ(LevelsHandler::level, 1);

  // A locked button does nothing; an open one loads its level.
  restart();
  // A star on level 2 opens level 3 and leaves 4 locked, which gives one closed and one open
  // button in the same scene.
  open({{2, 1}});
  // Calling the method directly shows that the refusal comes from the controller and not just from
  // a button that takes no click.
  select().PlayLevel(4);
  frames(1);
  EXPECT_EQ(activeScene(), "LEVEL_SELECT_new");
  clickOn(std::string(kSelect) + "/Forest/Pages/Content/Page 1/Level 3");
  frames(1);
  EXPECT_EQ(activeScene(), "LEVEL3");

  // Level 6 is bound by its own name.
  restart();
  open({{5, 2}});
  ASSERT_TRUE(callOperation(select(), "loadLevel6"));
  frames(1);
  EXPECT_EQ(activeScene(), "LEVEL6");
}

TEST_F(LevelMenuTest, ALevelWhoseSceneIsNotShippedLogsAndStays) {
  // Level 113 is stored so that 114 is unlocked; otherwise the lock would stop the call before the
  // missing scene could matter.
  open({{12, 3}, {113, 3}});
  LogCapture log;
  select().LoadLevel(114);
  frames(2);
  EXPECT_EQ(activeScene(), "LEVEL_SELECT_new");
  EXPECT_TRUE(log.contains("warning", "LEVEL114")) << "the button says why it does nothing";
}

TEST_F(LevelMenuTest, PressingBackOrTheMenuButtonLeavesForTheMainMenu) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "menu button");
    restart();
    // The level select hands this number to exitLevel on leaving and then sets currentLevel back
    // to 1, so a value other than 1 is needed to tell the two apart.
    Global::currentLevel = 121;
    open();
    LogCapture log;
    if (byKey) {
      back();
    } else {
      clickOn(std::string(kSelect) + "/Menu");
    }
    frames(1);
    EXPECT_EQ(Global::exitLevel, 121);
    EXPECT_EQ(Global::currentLevel, 1);
    // The flag can be seen in one of two states: a main menu that loaded has already used and
    // cleared it, while without that scene it is still standing.
    if (activeScene() == "MainMenu") {
      // The menu has taken the flag as it started: it opens on the world selection.
      EXPECT_NE(GameObject::Find("Canvas/WorldPanel"), nullptr);
      EXPECT_FALSE(Global::fromLevelSelection);
    } else {
      EXPECT_TRUE(Global::fromLevelSelection);
    }
    // The main menu is asked for: loaded where the build ships it, refused by name where not.
    EXPECT_TRUE(activeScene() == "MainMenu" || log.contains("error", "'MainMenu'")) << activeScene();
  }
}

TEST_F(LevelMenuTest, GoBackReloadsTheLevelSelectAndThePauseIsReported) {
  open({{1, 2}});
  Global::useAnalytics = true;
  // Changed after the scene has opened, so the "D" in the event name shows that the world is read
  // at the moment of the pause.
  Global::world = "D";
  select().OnApplicationPause(true);
  ASSERT_EQ(Analytics::recent().size(), 1u);
  EXPECT_EQ(Analytics::recent()[0].name, "D_DeviceHome");
  EXPECT_EQ(Analytics::recent()[0].values.at("DeviceHome"), AnalyticsValue(std::string("Level Select Scene")));
  select().OnApplicationPause(false);
  Global::useAnalytics = false;
  select().OnApplicationPause(true);
  EXPECT_EQ(Analytics::recent().size(), 1u) << "only a pause, only with analytics";

  // Written while the screen is up: level 3 keeps its lock until GoBack loads the scene again.
  PlayerPrefs::SetInt(StoredKeys::level(2), 1);
  select().GoBack();
  frames(2);
  EXPECT_EQ(activeScene(), "LEVEL_SELECT_new");
  EXPECT_FALSE(lockShown(3)) << "the reloaded screen reads the store again";
}

TEST_F(LevelMenuTest, ThePanelOpensAtThePageOfTheLevelLastPlayed) {
  struct Case {
    int level;
    const char* world;
    const char* panel;
    int page;
  };
  // The page is the level's place in its world's order divided by six, counted from 0. The Forest
  // runs 1 to 12 and then 113 to 150, so 113 has index 12 and page 2, 121 has index 20 and page 3,
  // and 150 has index 49 and page 8. In the Desert, 218 follows 13 to 24 at index 17, page 2.
  // Level 0 is in no world and gives the first page.
  const Case cases[] = {
      {0, "N", "Forest", 0},    {7, "N", "Forest", 1},    {12, "N", "Forest", 1},
      {113, "N", "Forest", 2},  {121, "N", "Forest", 3},  {125, "N", "Forest", 4},
      {130, "N", "Forest", 4},  {150, "N", "Forest", 8},  {18, "D", "Desert", 0},
      {19, "D", "Desert", 1},   {218, "D", "Desert", 2},  {224, "D", "Desert", 3},
      {31, "S", "Snow", 1},     {25, "S", "Snow", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    restart();
    Global::currentLevel = c.level;
    Global::world = c.world;
    open();
    settle();
    ui::ScrollSnapRect& p = pager(c.panel);
    EXPECT_EQ(p.currentPage(), c.page);
    EXPECT_FALSE(p.snapping());
    const std::string base = std::string(kSelect) + "/" + c.panel;
    EXPECT_EQ(shown(base + "/Previous"), c.page > 0);
    EXPECT_EQ(shown(base + "/Next"), c.page < p.pageCount() - 1);
  }
}

TEST_F(LevelMenuTest, EachPanelHasSixButtonsAPageAndItsDots) {
  struct Case {
    const char* world;
    const char* panel;
    slingshot::World levels;
    int pages;
  };
  // The page counts are the level counts divided by six and rounded up: 50 Forest levels make 9
  // pages with two on the last, 24 Desert levels make 4, and 12 Snow levels make 2.
  for (Case c : {Case{"N", "Forest", slingshot::World::Forest, 9},
                 Case{"D", "Desert", slingshot::World::Desert, 4},
                 Case{"S", "Snow", slingshot::World::Snow, 2}}) {
    SCOPED_TRACE(c.panel);
    restart();
    Global::world = c.world;
    open();
    ui::ScrollSnapRect& p = pager(c.panel);
    EXPECT_EQ(p.pageCount(), c.pages);
    EXPECT_TRUE(p.showsPageSelection());
    const std::vector<int> levels = slingshot::worldLevels(c.levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // Page objects are named from 1, so index 5 is on "Page 1" and index 6 starts "Page 2". The
      // button is named by the stored level number, while its text carries the number shown to the
      // player.
      const std::string button = std::string(kSelect) + "/" + c.panel + "/Pages/Content/Page " +
                                 std::to_string(i / 6 + 1) + "/Level " + std::to_string(levels[i]);
      EXPECT_EQ(component<ui::Text>(button + "/Number").text,
                std::to_string(slingshot::shownLevelNumber(levels[i])));
    }
  }
}

TEST_F(LevelMenuTest, InTheSnowOnePressOfTheNextArrowHidesItAndTheForestKeepsItToTheEnd) {
  Global::world = "S";
  open();
  const std::string snow = std::string(kSelect) + "/Snow";
  ASSERT_TRUE(shown(snow + "/Next"));
  EXPECT_FALSE(shown(snow + "/Previous"));
  clickOn(snow + "/Next");
  settle();
  EXPECT_EQ(pager("Snow").currentPage(), 1);
  EXPECT_FALSE(shown(snow + "/Next"));
  EXPECT_TRUE(shown(snow + "/Previous"));

  // Nothing here sets the world again, so the Forest part counts on restart() to bring it back
  // from "S".
  restart();
  open();
  const std::string forest = std::string(kSelect) + "/Forest";
  // Nine pages need eight presses, and the arrow has to stay up to the seventh of them and go with
  // the eighth.
  for (int page = 1; page <= 8; ++page) {
    clickOn(forest + "/Next");
    settle(40);
    EXPECT_EQ(pager("Forest").currentPage(), page);
    EXPECT_EQ(shown(forest + "/Next"), page < 8) << "page " << page;
  }
}

// The arrows stay whole on the screen at every shape, a turned screen included, and still page,
// and the star total never lies over the header; where there is room all keep their places.
TEST_F(LevelMenuTest, TheArrowsAndTheStarTotalStayClearAtEveryShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1280, 720}, {1024, 768}, {1680, 720}, {720, 1280}, {1080, 2340}};
  open();
  const std::string forest = std::string(kSelect) + "/Forest";
  auto& next = dynamic_cast<RectTransform&>(object(forest + "/Next").transform());
  // Taken before the first resize and compared at the end, once the screen is back at 1280 by 720.
  const Vec2 home = next.anchoredPosition();
  int page = 0;
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Screen::setSize(s.width, s.height);
    frames(2);
    // One press for each of the five shapes leads to pages 1 to 5 of nine. Both arrows are
    // therefore up whenever their corners are measured; on the first or last page one of them
    // would be hidden.
    clickOn(forest + "/Next");
    settle(40);
    EXPECT_EQ(pager("Forest").currentPage(), ++page) << "the arrow takes the tap";
    // Brings the layout up to date, so that the corners read next belong to the new screen size.
    Canvas::ForceUpdateCanvases();
    for (const char* name : {"/Previous", "/Next"}) {
      const auto c = dynamic_cast<RectTransform&>(object(forest + name).transform()).worldCorners();
      EXPECT_GE(std::min(c[0].x, c[1].x), 0.0f) << name;
      EXPECT_LE(std::max(c[2].x, c[3].x), static_cast<float>(s.width)) << name;
    }
    const auto h = dynamic_cast<RectTransform&>(object(forest + "/Header").transform()).worldCorners();
    const auto t = dynamic_cast<RectTransform&>(object(forest + "/Stars").transform()).worldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. Two upright rectangles are clear of
    // each other when one lies wholly to the side of, above or below the other; touching edges
    // count as clear.
    const bool apart = t[0].x >= h[2].x || t[2].x <= h[0].x || t[0].y >= h[2].y || t[2].y <= h[0].y;
    EXPECT_TRUE(apart) << "the star total lies over the header";
    EXPECT_LE(t[2].x, static_cast<float>(s.width));
  }
  Screen::setSize(1280, 720);
  frames(2);
  EXPECT_EQ(next.anchoredPosition(), home) << "back beside the pager";
  EXPECT_EQ(dynamic_cast<RectTransform&>(object(forest + "/Stars").transform()).anchoredPosition(),
            (Vec2{-130.0f, -62.0f}))
      << "back beside the header";
  Screen::reset();
}

TEST_F(LevelMenuTest, AQuickDragOfAPanelPagesByOneAndASlowOneSnapsBack) {
  struct Case {
    const char* what;
    // Here pause is the number of frames run after each move, so 12 moves of 1 frame take 12
    // frames, or 0.2 s, and 10 moves of 3 take 30 frames, or 0.5 s.
    int moves, pause;
    int page;
  };
  // 150 units on a page 500 wide: in 0.2 s a swipe, in 0.5 s back to the nearest page.
  for (Case c : {Case{"0.2 s", 12, 1, 1}, Case{"0.5 s", 10, 3, 0}}) {
    SCOPED_TRACE(c.what);
    restart();
    open();
    ui::ScrollSnapRect& p = pager("Forest");
    auto& view = dynamic_cast<RectTransform&>(p.transform());
    view.setSizeDelta({500, view.sizeDelta().y});
    // The pages were laid out for the old width, so they have to be laid out again before a drag
    // is measured against 500.
    p.LayoutPages();
    frames(1);
    // The drag starts once the pointer is past the threshold: move past it first.
    const Vec2 at{640, 340};
    push(InputEvent::mouseMove(at));
    frames();
    push(InputEvent::mouseDown(0, at));
    frames();
    push(InputEvent::mouseMove({at.x + 20, at.y}));
    frames();
    for (int i = 1; i <= c.moves; ++i) {
      // The travel is counted from the point past the threshold: from 660 down by 150 to 510,
      // which is where the button is released. That is under half of 500, so the slow drag falls
      // back to page 0.
      push(InputEvent::mouseMove({at.x + 20 - 150.0f * static_cast<float>(i) / c.moves, at.y}));
      frames(c.pause);
    }
    push(InputEvent::mouseUp(0, Vec2{at.x - 130, at.y}));
    frames();
    settle();
    EXPECT_EQ(p.currentPage(), c.page);
    EXPECT_EQ(activeScene(), "LEVEL_SELECT_new") << "a drag clicks no level";
  }
}

}  // namespace
}  // namespace tw::test
