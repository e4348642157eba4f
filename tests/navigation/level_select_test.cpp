/*
 * Plays the Gibbet main menu's level panel through clicks and stepped frames, and checks what the
 * buttons and totals show and which scene a tap loads. Progress goes into PlayerPrefs before the
 * panel opens, because the panel is expected to reflect what is stored by then. Loops that open it
 * repeatedly go through restart, store, open and check in that order. The paging rules are tried
 * on a bare LevelChoose with an empty strip, then again through the real arrow buttons.
 */
#include "core/int_array_prefs.h"
#include "navigation/level_pick.h"
#include "navigation/main_menu_ui.h"
#include "navigation_fixture.h"
#include "support/log_capture.h"

#include "platform/ui/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::test {
namespace {

constexpr const char* kStrip = "Canvas/LevelPanel/Level";

class LevelSelectTest : public NavigationTest {
 protected:
  // The Gibbet main menu with its level panel opened by the play button.
  void openPanel() {
    start("Main Menu_Gibbet");
    clickOn("Canvas/MenuUI/Play");
    frames(1);  // the buttons' first frame
  }
  GameObject& button(int level) { return object(std::string(kStrip) + "/" + std::to_string(level)); }
  LevelPick& pick(int level) { return *button(level).GetComponent<LevelPick>(); }
  // Which of the children 0..3 (two, three, one star, the spare picture) are shown.
  std::array<bool, 4> starPictures(int level) {
    std::array<bool, 4> shown{};
    // The children do not follow the star counts in order: two stars read as {true, false, false,
    // false}, because child 0 is the two-star picture.
    for (int i = 0; i < 4; ++i) shown[i] = button(level).transform().GetChild(i)->gameObject().activeSelf();
    return shown;
  }
  bool lockShown(int level) { return button(level).transform().GetChild(5)->gameObject().activeSelf(); }
  ui::Text& label(int level) {
    return *button(level).transform().GetChild(4)->gameObject().GetComponent<ui::Text>();
  }
  std::string totals() {
    return component<ui::Text>("Canvas/LevelPanel/TotalStars").text + " " +
           component<ui::Text>("Canvas/LevelPanel/TotalScore").text;
  }
  float stripX() { return object(kStrip).transform().localPosition().x; }
  // Frames until the strip stops (at most `limit`); returns how many ran.
  int settle(LevelChoose& panel, int limit = 300) {
    int n = 0;
    // Gives up at the limit even if the strip still moves, so a result equal to limit means it may
    // not have arrived.
    while (panel.moving && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

// With no "levelReached" stored at all, level 1 is open, unlike a stored 0, which opens none.
TEST_F(LevelSelectTest, OnAFreshInstallOnlyTheFirstLevelIsOpenAndNothingIsEarned) {
  openPanel();
  EXPECT_FALSE(GameObject::Find("Canvas/MenuUI")) << "hidden by the play button";
  EXPECT_TRUE(pick(1).available);
  EXPECT_TRUE(pick(1).enabled());
  EXPECT_EQ(label(1).text, "1");
  EXPECT_TRUE(label(1).gameObject().activeSelf());
  EXPECT_FALSE(lockShown(1));
  for (int level = 2; level <= 6; ++level) {
    SCOPED_TRACE(level);
    EXPECT_FALSE(pick(level).available);
    EXPECT_FALSE(pick(level).enabled()) << "a closed level switches its component off";
    EXPECT_TRUE(lockShown(level));
    EXPECT_FALSE(label(level).gameObject().activeSelf());
  }
  for (int level = 1; level <= 6; ++level) {
    EXPECT_EQ(starPictures(level), (std::array<bool, 4>{true, true, true, true}))
        << "no stars stored: the pictures stay as placed, level " << level;
    EXPECT_EQ(pick(level).levelNumber, level);
  }
  EXPECT_EQ(totals(), "0/6 0");
}

TEST_F(LevelSelectTest, LevelsUpToTheStoredReachedLevelAreOpen) {
  struct Case {
    int reached;
    int lastOpen;
  };
  // Levels from 1 to the stored value are open, bounded by the six buttons: 74 opens all six, and
  // 0 closes even level 1.
  for (Case c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{74, 6}, Case{0, 0}}) {
    SCOPED_TRACE(c.reached);
    restart();
    PlayerPrefs::SetInt("levelReached", c.reached);
    openPanel();
    for (int level = 1; level <= 6; ++level) {
      const bool open = level <= c.lastOpen;
      EXPECT_EQ(pick(level).available, open) << "level " << level;
      EXPECT_EQ(lockShown(level), !open) << "level " << level;
      EXPECT_EQ(label(level).text, open ? std::to_string(level) : "") << "level " << level;
    }
  }
}

TEST_F(LevelSelectTest, StoredStarsPickOnePictureOnOpenAndClosedLevelsAlike) {
  PlayerPrefs::SetInt("levelReached", 2);
  // Level 6 lies past the end of this short array and reads 0 stars.
  const std::vector<int> stars{0, 1, 2, 3, 4, 0};
  // The array is indexed by the level number itself, so slot 0 belongs to no level and stars[2] =
  // 2 is level 2.
  ASSERT_TRUE(IntArrayPrefs::store("levelStars", stars));
  openPanel();
  struct Case {
    int level;
    std::array<bool, 4> shown;  // two, three, one star, spare
  };
  // Only levels 1 and 2 are open here, yet 3 and 4 still show their stars. Level 4 holds 4, which
  // counts as 3 and so shows child 1. Zero stars leaves all four pictures on.
  for (Case c : {Case{1, {false, false, true, false}}, Case{2, {true, false, false, false}},
                 Case{3, {false, true, false, false}}, Case{4, {false, true, false, false}},
                 Case{5, {true, true, true, true}}, Case{6, {true, true, true, true}}}) {
    EXPECT_EQ(starPictures(c.level), c.shown) << "level " << c.level;
  }
  EXPECT_EQ(LevelChoose::starsData, (std::vector<int>{0, 1, 2, 3, 3, 0}))
      << "a level has at most three stars";
}

// Expected totals: level 2 is the one open level whose mark is 1, giving 1/6, and the open scores
// add up to 100 + 250 + 0 = 350.
TEST_F(LevelSelectTest, PerfectMarksAndScoresOfOpenLevelsMakeTheTotals) {
  PlayerPrefs::SetInt("levelReached", 3);
  PlayerPrefs::SetInt("perfectLevel2", 1);
  PlayerPrefs::SetInt("perfectLevel3", 2);  // only 1 marks a perfect level
  PlayerPrefs::SetInt("perfectLevel5", 1);  // closed: not counted
  PlayerPrefs::SetInt("Lv 1", 100);
  PlayerPrefs::SetInt("Lv 2", 250);
  PlayerPrefs::SetInt("Lv 6", 999);  // closed: not counted
  GlobalValue::totalStarGot = 7;     // left over from an earlier visit
  start("Main Menu_Gibbet");
  // The perfect marker (child 1) hidden as a scene would place it, on the closed panel.
  for (int level : {2, 3}) {
    // The search goes through the Canvas transform because GameObject::Find does not return hidden
    // objects, and the panel is still hidden at this point.
    object("Canvas").transform().Find("LevelPanel/Level/" + std::to_string(level) + "/ThreeStars")
        ->gameObject().SetActive(false);
  }
  clickOn("Canvas/MenuUI/Play");
  frames(1);
  EXPECT_EQ(totals(), "1/6 350");
  EXPECT_TRUE(button(2).transform().GetChild(1)->gameObject().activeSelf());
  EXPECT_FALSE(button(3).transform().GetChild(1)->gameObject().activeSelf());
}

// Scores near the 32-bit limits add up in 64 bits; the line shows the sum within 32 bits.
TEST_F(LevelSelectTest, TheScoreTotalOfExtremeStoredScoresNeitherWrapsNorOverflowsTheLine) {
  constexpr int kMax = 2147483647;
  constexpr int kMin = -2147483647 - 1;
  struct Case {
    std::array<int, 6> scores;  // "Lv 1" .. "Lv 6"
    std::int64_t total;
    const char* shown;
  };
  // 6LL makes the product 64 bits wide: six times the maximum is 12884901882, which the line shows
  // as 2147483647. The mixed row climbs to 4294967294 after two scores, falls to -2 after four and
  // ends at 3, so clamping the partial sums would give a wrong total.
  const Case cases[] = {
      {{kMax, kMax, kMax, kMax, kMax, kMax}, 6LL * kMax, "0/6 2147483647"},
      {{kMin, kMin, kMin, kMin, kMin, kMin}, 6LL * kMin, "0/6 -2147483648"},
      {{kMax, kMax, kMin, kMin, 5, 0}, 3, "0/6 3"},  // partial sums beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    restart();
    PlayerPrefs::SetInt("levelReached", 6);
    for (int level = 1; level <= 6; ++level) {
      PlayerPrefs::SetInt("Lv " + std::to_string(level), c.scores[static_cast<std::size_t>(level - 1)]);
    }
    openPanel();
    frames(1);
    EXPECT_EQ(GlobalValue::totalScoreGot, c.total);
    EXPECT_EQ(totals(), c.shown);
  }
}

TEST_F(LevelSelectTest, AnUnreadableStarsValueShowsNoStarsAndLogsTheKey) {
  PlayerPrefs::SetString("levelStars", "not an array");
  PlayerPrefs::SetInt("levelReached", 6);
  // Capturing starts before the panel opens, since that is when the stored value is read and the
  // error logged.
  LogCapture log;
  openPanel();
  EXPECT_TRUE(log.contains("error", "levelStars"));
  EXPECT_TRUE(LevelChoose::starsData.empty());
  for (int level = 1; level <= 6; ++level) {
    EXPECT_TRUE(pick(level).available);
    EXPECT_EQ(starPictures(level), (std::array<bool, 4>{true, true, true, true}));
  }
}

TEST_F(LevelSelectTest, ATapOnAnOpenLevelLoadsItsBuildIndexAndATapOnAClosedOneNothing) {
  PlayerPrefs::SetInt("levelReached", 3);
  openPanel();
  clickOn(std::string(kStrip) + "/4");
  frames(1);
  EXPECT_EQ(activeScene(), "Main Menu_Gibbet");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);

  clickOn(std::string(kStrip) + "/3");
  EXPECT_EQ(activeScene(), "3");
  EXPECT_EQ(engine->activeScene().buildIndex(), 3);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 3);
}

TEST_F(LevelSelectTest, AButtonWhoseNameIsNoLevelNumberIsSkippedWithAWarning) {
  // This opens all six numbered levels, so 'Bonus' stays closed because of its name and not for
  // lack of progress.
  PlayerPrefs::SetInt("levelReached", 74);
  LogCapture log;
  openPanel();
  EXPECT_TRUE(log.contains("warning", "Level button 'Bonus'"));
  LevelPick& bonus = component<LevelPick>(std::string(kStrip) + "/Bonus");
  EXPECT_FALSE(bonus.available);
  EXPECT_FALSE(bonus.enabled());
  EXPECT_TRUE(bonus.transform().GetChild(5)->gameObject().activeSelf()) << "its lock stays";
  clickOn(std::string(kStrip) + "/Bonus");
  frames(1);
  EXPECT_EQ(activeScene(), "Main Menu_Gibbet");
  // The buttons around it work as ever.
  EXPECT_TRUE(pick(4).available);
  clickOn(std::string(kStrip) + "/4");
  EXPECT_EQ(activeScene(), "4");
}

TEST(LevelPickNames, OnlyDecimalDigitsNamingALevelFromOneUpAreLevelNumbers) {
  struct Case {
    const char* name;
    std::optional<int> number;
  };
  // Leading zeros are accepted, so "007" is 7. The largest int passes and one more is refused
  // rather than wrapped; signs, spaces, letters, a decimal point, an empty name and 0 give no
  // number.
  for (Case c : {Case{"1", 1}, Case{"74", 74}, Case{"007", 7}, Case{"2147483647", 2147483647},
                 Case{"Bonus", std::nullopt}, Case{"", std::nullopt}, Case{"0", std::nullopt},
                 Case{"-3", std::nullopt}, Case{"+3", std::nullopt}, Case{"3a", std::nullopt},
                 Case{" 3", std::nullopt}, Case{"3 ", std::nullopt}, Case{"1.5", std::nullopt},
                 Case{"2147483648", std::nullopt}, Case{"Level 1", std::nullopt}}) {
    EXPECT_EQ(LevelPick::parseLevelNumber(c.name), c.number) << '"' << c.name << '"';
  }
}

TEST_F(LevelSelectTest, ThePanelPagesBetweenItsBoundsAndIgnoresPressesDuringAMove) {
  start("1");
  GameObject& strip = GameObject::Create("Level");
  // y and z start away from zero to show that a move also sets them to 0, even when x has nowhere
  // to go, as for "P".
  strip.transform().setLocalPosition({0.0f, 0.3f, 0.5f});
  GameObject& holder = GameObject::Create("Panel");
  LevelChoose& panel = holder.AddComponent<LevelChoose>();
  panel.Level = &strip.transform();
  frames(1);

  struct Case {
    const char* presses;  // N next, P previous, each waited out
    float x;
  };
  // A page is 12.8 wide and the strip stays between 0 and -38.4, so the fourth N of "NNNN" changes
  // nothing; "NNNNNPPPPPP" runs into both ends.
  for (Case c : {Case{"N", -12.8f}, Case{"NN", -25.6f}, Case{"NNNN", -38.4f}, Case{"NNNNNN", -38.4f},
                 Case{"P", 0.0f}, Case{"NNP", -12.8f}, Case{"NNNNNPPPPPP", 0.0f}}) {
    SCOPED_TRACE(c.presses);
    // Only the strip is put back, not the panel, so a press must reckon from where the strip is:
    // after "N" ended at -12.8, "NN" still ends at -25.6 and not at -38.4.
    strip.transform().setLocalPosition({0.0f, 0.3f, 0.5f});
    for (const char* p = c.presses; *p; ++p) {
      if (*p == 'N') panel.Next(); else panel.Previous();
      EXPECT_TRUE(panel.moving);
      EXPECT_LT(settle(panel), 300);
    }
    EXPECT_FALSE(panel.moving);
    EXPECT_FLOAT_EQ(strip.transform().localPosition().x, c.x);
    EXPECT_EQ(strip.transform().localPosition().y, 0.0f);
    EXPECT_EQ(strip.transform().localPosition().z, 0.0f);
  }

  // A second press before the strip arrives is ignored.
  strip.transform().setLocalPosition({0, 0, 0});
  panel.Next();
  frames(5);
  const float partWay = strip.transform().localPosition().x;
  EXPECT_LT(partWay, 0.0f);
  EXPECT_GT(partWay, -12.8f);
  // Both directions are tried during the move; desX staying at -12.8 shows that neither changed
  // the target.
  panel.Next();
  panel.Previous();
  EXPECT_EQ(panel.desX, -12.8f);
  // After 26 frames 12.8 * (5/6)^26, about 0.11, remains; after 27 it is about 0.09, which is
  // within 0.1. The strip then snaps to the exact target, hence the plain equality below.
  const int more = settle(panel);
  EXPECT_EQ(strip.transform().localPosition().x, -12.8f);
  // It closes in by a sixth of the distance each 1/60 s frame and stops within 0.1.
  EXPECT_EQ(5 + more, 27);
}

TEST_F(LevelSelectTest, TheArrowButtonsPageTheStripOfButtonsAndTheTappedLevelIsTheOneShown) {
  PlayerPrefs::SetInt("levelReached", 6);
  openPanel();
  LevelChoose& panel = component<LevelChoose>("Canvas/LevelPanel");
  clickOn("Canvas/LevelPanel/Next");
  EXPECT_TRUE(panel.moving);
  clickOn("Canvas/LevelPanel/Next");  // during the move: ignored
  settle(panel);
  // One page is 1280 in this canvas, against 12.8 in the bare test above; -2560 would mean the
  // second press had counted.
  EXPECT_EQ(stripX(), -1280.0f);
  // Page 1 is on screen: the button there is where button 1 was.
  clickOn(std::string(kStrip) + "/5");
  EXPECT_EQ(activeScene(), "5");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 5);
}

TEST_F(LevelSelectTest, BackShowsTheMenuAgainAndTheTutorialButtonLoadsTheTutorial) {
  openPanel();
  EXPECT_FALSE(GameObject::Find("Environment"));
  EXPECT_FALSE(GameObject::Find("Canvas/ExitButton"));
  clickOn("Canvas/LevelPanel/Back");
  EXPECT_FALSE(GameObject::Find("Canvas/LevelPanel"));
  EXPECT_TRUE(object("Environment").activeSelf());
  EXPECT_TRUE(object("Canvas/ExitButton").activeSelf());
  EXPECT_TRUE(object("Canvas/MenuUI").activeSelf());

  // The tutorial button sits on the level panel, which Back has closed, so the panel is opened
  // again first.
  clickOn("Canvas/MenuUI/Play");
  clickOn("Canvas/LevelPanel/Tutorial");
  EXPECT_EQ(activeScene(), "TutorialGibbets");
}

}  // namespace
}  // namespace tw::test
