/*
 * Checks how rescues, deaths, spent arrows and scores change the referee's state, what gets saved
 * in PlayerPrefs, and which analytics events and panels follow. The tests of the referee build it
 * with manager(level, girls, arrows), which also runs one step for Start, and then call its static
 * methods, which work through the published instance. State and saved values can be read at once,
 * but panels open after a delay, so simulated time has to pass before they are checked. The last
 * two tests turn to LevelsHandler_Gibbet, whose static level counter is separate from the
 * referee's level number.
 */
#include "gibbet_fixture.h"

namespace tw::test {
namespace {

using GameState = GIBBET::GameManager::GameState;

TEST_F(GibbetTest, ManagerStartsPlayingAndPublishesTheLevelNumber) {
  GIBBET::GameManager& m = manager(4, 1, 3);
  EXPECT_EQ(GIBBET::GameManager::instance.get(), &m);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Playing);
  EXPECT_EQ(GlobalValue::Gibbets_CurrentLevel, 4);
  EXPECT_EQ(m.levelName, "GibbetTest");
}

// The event names are compared whole, so the space at the end of "1- NCleared " counts.
TEST_F(GibbetTest, TwoVictimsClearTheLevelOnlyAtTheSecondRescue) {
  manager(1, 2, 3);
  GIBBET::GameManager::Rescued();
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Playing);
  EXPECT_EQ(eventsNamed("1- NCleared "), 0);
  GIBBET::GameManager::Rescued();
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Success);
  EXPECT_EQ(eventsNamed("1- NCleared "), 1);
  EXPECT_FALSE(panelShown("Success")) << "the panel waits half a second";
  seconds(0.5f);
  EXPECT_TRUE(panelShown("Success"));
}

// An empty `stored` means the key is not in the store at all, as on a first run.
struct ReachedCase {
  int level;
  std::optional<int> stored;
  int expected;
};

class LevelReachedTest : public GibbetTest, public ::testing::WithParamInterface<ReachedCase> {};

// Reading with the default -1 tells a missing key from a saved number.
TEST_P(LevelReachedTest, ClearingALevelUnlocksTheNextButNeverLowersTheHighest) {
  const ReachedCase& c = GetParam();
  if (c.stored) PlayerPrefs::SetInt("levelReached", *c.stored);
  manager(c.level, 1, 3);
  GIBBET::GameManager::Rescued();
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", -1), c.expected);
}

// Clearing 5 with 3 stored gives 6, and clearing 6 with 6 stored gives 7, but clearing 2 with 6
// stored leaves 6.
INSTANTIATE_TEST_SUITE_P(Cases, LevelReachedTest,
                         ::testing::Values(ReachedCase{5, 3, 6}, ReachedCase{2, 6, 6},
                                           ReachedCase{6, 6, 7}, ReachedCase{1, std::nullopt, 2}));

struct HighScoreCase {
  int stored;
  int score;
  int expected;
};

class HighScoreTest : public GibbetTest, public ::testing::WithParamInterface<HighScoreCase> {};

// The best score is stored under the scene's name, "GibbetTest", the same string the referee holds
// as levelName.
TEST_P(HighScoreTest, OnlyAStrictlyBetterScoreReplacesTheBest) {
  const HighScoreCase& c = GetParam();
  PlayerPrefs::SetInt("GibbetTest", c.stored);
  manager(1, 1, 3);
  GIBBET::GameManager::Score(c.score);
  GIBBET::GameManager::Rescued();
  EXPECT_EQ(PlayerPrefs::GetInt("GibbetTest", -1), c.expected);
  EXPECT_EQ(GIBBET::GameManager::HighScore(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HighScoreTest,
                         ::testing::Values(HighScoreCase{400, 400, 400}, HighScoreCase{400, 401, 401},
                                           HighScoreCase{400, 250, 400}));

// With no arrows left, only the earlier clear keeps the offer from opening. One second is twice
// the panel's delay, so a late offer would be seen.
TEST_F(GibbetTest, LastArrowAfterAClearOpensNoOfferAndSendsNoFailure) {
  manager(3, 1, 0);
  LevelsHandler_Gibbet::level = 3;
  GIBBET::GameManager::Rescued();
  GIBBET::GameManager::ArrowFinish();
  seconds(1.0f);
  EXPECT_EQ(eventsNamed("3-NGameFailed"), 0);
  EXPECT_FALSE(panelShown("OutOfArrow"));
  EXPECT_FALSE(panelShown("Fail"));
  EXPECT_TRUE(panelShown("Success"));
}

// ArrowFinish is called twice: with one arrow left it must do nothing, and with none it sends the
// event at once and opens the offer after the delay.
TEST_F(GibbetTest, LastArrowWithoutAClearOpensTheOfferOnceArrowsAreGone) {
  GIBBET::GameManager& m = manager(2, 1, 1);
  LevelsHandler_Gibbet::level = 2;
  GIBBET::GameManager::ArrowFinish();
  seconds(1.0f);
  EXPECT_EQ(eventsNamed("2-NGameFailed"), 0) << "an arrow is still left";
  m.arrowAvailable = 0;
  GIBBET::GameManager::ArrowFinish();
  EXPECT_EQ(eventsNamed("2-NGameFailed"), 1);
  seconds(0.5f);
  EXPECT_TRUE(panelShown("OutOfArrow"));
  EXPECT_FALSE(panelShown("Fail"));
}

// Unlike a clear, a death does not block the offer, so both panels end up shown.
TEST_F(GibbetTest, LastArrowAfterADeathStillOffersArrowsOverTheFailedPanel) {
  manager(2, 1, 0);
  GIBBET::GameManager::Fail();
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Fail);
  GIBBET::GameManager::ArrowFinish();
  seconds(0.5f);
  EXPECT_TRUE(panelShown("Fail"));
  EXPECT_TRUE(panelShown("OutOfArrow"));
}

// The button follows arrowAvailable == 0 frame by frame, so -1 hides it again and each change
// needs a step to show.
TEST_F(GibbetTest, WatchButtonShowsExactlyAtZeroArrowsAndGivesNothingWithoutAVideo) {
  GIBBET::GameManager& m = manager(1, 1, 1);
  GameObject& button = object("WatchVideo", {0, 0});
  m.watchvideobutton = &button;
  steps(1);
  EXPECT_FALSE(button.activeSelf());
  m.arrowAvailable = 0;
  steps(1);
  EXPECT_TRUE(button.activeSelf());
  m.arrowAvailable = -1;
  steps(1);
  EXPECT_FALSE(button.activeSelf());
  m.arrowAvailable = 0;
  ASSERT_FALSE(RewardBasedVideoAd::Instance().IsLoaded());
  ASSERT_TRUE(callOperation(m, "UserOptToWatchAd"));
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0) << "no video was watched";
  steps(1);
  EXPECT_TRUE(button.activeSelf());
}

// The setter's 4 is dropped, so the getter still answers 0.
TEST_F(GibbetTest, StaticsWithoutAManagerDoNothing) {
  GIBBET::GameManager::Rescued();
  GIBBET::GameManager::Fail();
  GIBBET::GameManager::ArrowFinish();
  GIBBET::GameManager::arrowCurrent(4);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Menu);
  EXPECT_TRUE(Analytics::recent().empty());
}

TEST_F(GibbetTest, NextLevelPastTheLastLevelObjectShowsNothing) {
  GameObject& one = object("Lvl1", {0, 0});
  GameObject& two = object("Lvl2", {0, 0});
  one.setTag("dontdeleteit");
  two.setTag("dontdeleteit");
  two.SetActive(false);
  auto& handler = object("Levels", {0, 0}).AddComponent<LevelsHandler_Gibbet>();
  // No step has run yet, so the list is already filled while the component is being added.
  ASSERT_EQ(handler.levels.size(), 1u) << "only active level objects are found";
  LevelsHandler_Gibbet::NextLevel();
  EXPECT_EQ(LevelsHandler_Gibbet::level, 2);
  EXPECT_FALSE(two.activeSelf());
  EXPECT_TRUE(one.activeSelf()) << "the previous level is not hidden";
}

// The counter stands at 2, yet both objects must be listed.
TEST_F(GibbetTest, LevelHandlerOfAMultiLevelSceneFindsItsActiveLevelObjectsInSceneOrder) {
  LevelsHandler_Gibbet::level = 2;
  engine->loadSceneNow("AllLevels");
  ASSERT_TRUE(LevelsHandler_Gibbet::Instance);
  const auto& levels = LevelsHandler_Gibbet::Instance->levels;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0]->name(), "Lvl1");
  EXPECT_EQ(levels[1]->name(), "Lvl2");
}

}  // namespace
}  // namespace tw::test
