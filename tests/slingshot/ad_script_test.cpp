/*
 * Checks the ad controller on the level canvas: when a game over brings out the result buttons,
 * how a replay request loads its scene, which interval a level gets and how the extra-ball video
 * moves the game state. The tests raise static flags and globals, let the ad test control play the
 * networks, step frames and then look at the canvas or the game state. Because statics outlive an
 * engine, a test that starts a level anew drops the engine and clears the registered names first.
 * The interval test starts no level and calls the static rule directly.
 */
#include "slingshot/ad_script.h"

#include "core/global.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_control.h"
#include "platform/ads/mobile_ads.h"
#include "platform/analytics/analytics.h"
#include "slingshot/controls_fixture.h"
#include "support/log_capture.h"

#include <string>

namespace tw::test {
namespace {

using SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

// Level `n`: its manager (switched off: the test moves its state) with the canvas's result
// buttons, and the canvas with the ad controller.
std::string withManager(int n) {
  // The manager refers to canvas objects by path although the canvas stands after it in the list.
  // The level number is spliced in between two raw strings, so the JSON around it must stay intact
  // on both sides.
  return R"([
  {"name": "GameManager", "components": [{"type": "SLINGSHOT.GameManager", "enabled": false, "fields": {
    "currentLevel": )" + std::to_string(n) + R"(, "gameOverPanel": "LevelUI/gameOverPanel", "gameFailed": "LevelUI/gameFailed",
    "retry": "LevelUI/gameOverPanel/retry", "menu": "LevelUI/gameOverPanel/menu",
    "failRetry": "LevelUI/gameFailed/failRetry", "failMenu": "LevelUI/gameFailed/failMenu"}}]},
  {"template": "SlingshotLevelUI", "name": "LevelUI"}])";
}

// The canvas alone: what the replay and the rewarded video need.
const char* const kCanvas = R"([{"template": "SlingshotLevelUI", "name": "LevelUI"}])";

class AdScriptTest : public ControlsTest {
 protected:
  void TearDown() override {
    ControlsTest::TearDown();
    // Fill rules are set per network and outside the engine, so each is cleared here to keep it
    // from the next test.
    for (AdNetwork n : {AdNetwork::Primary, AdNetwork::Second, AdNetwork::Mediation}) {
      AdTestControl::clearNetwork(n);
    }
  }
  void startLevel(int level, const std::string& objects = kCanvas) {
    // The scene is called LEVEL5 whatever the level, so this number, set before the start, is what
    // tells the levels apart. LEVEL_SELECT_new is registered merely as a target for a replay
    // request.
    Global::currentLevel = level;
    scene("LEVEL5", objects);
    scene("LEVEL_SELECT_new");
    start("LEVEL5");
  }
  // Both lookups are dereferenced unchecked: a level with the canvas must have been started.
  AdScript& controller() { return *find("LevelUI")->GetComponent<AdScript>(); }
  // Which of the four result buttons show (in their panels' own right).
  std::vector<bool> buttons() {
    std::vector<bool> out;
    for (const char* p : {"LevelUI/gameOverPanel/retry", "LevelUI/gameOverPanel/menu",
                          "LevelUI/gameFailed/failRetry", "LevelUI/gameFailed/failMenu"}) {
      // The button's own switch is read, so a button can count as shown while its panel is hidden.
      // That is why the "not due" cases expect all four although the failed panel is off.
      out.push_back(find(p)->activeSelf());
    }
    return out;
  }
  void hideButtons() {
    for (const char* p : {"LevelUI/gameOverPanel/retry", "LevelUI/gameOverPanel/menu",
                          "LevelUI/gameFailed/failRetry", "LevelUI/gameFailed/failMenu"}) {
      setShown(p, false);
    }
  }
  // A loaded rewarded video, seen by the controller.
  void videoReady() {
    // The two frames give the controller time to notice the finished load. A failed assertion ends
    // this helper but not the test that called it.
    AdTestControl::completeLoads(AdNetwork::Primary, true);
    steps(2);
    ASSERT_TRUE(AdScript::rewardLoaded);
  }
};

TEST_F(AdScriptTest, AGameOverShowsTheResultButtonsOncePerLevel) {
  struct Case {
    const char* what;
    int level;
    float sinceLastAd;  // seconds of game time between the last interstitial and the game over
    bool failedPanel;
    std::vector<bool> shown;  // retry, menu, failRetry, failMenu
  };
  // Level 5 waits AdGap2 (55 s) between interstitials; level 1 without a launch ad none. When one
  // is due no interstitial is ready here, so 0.4 s later the failed panel's buttons follow their
  // panel.
  const Case cases[] = {
      {"not due", 5, 30.0f, false, {true, true, true, true}},
      {"exactly the interval: not due", 5, 55.0f, false, {true, true, true, true}},
      {"due, cleared", 5, 56.0f, false, {true, true, false, false}},
      {"due, failed", 5, 56.0f, true, {true, true, true, true}},
      {"level 1 without a launch ad", 1, 0.5f, false, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    for (AdNetwork n : {AdNetwork::Primary, AdNetwork::Second, AdNetwork::Mediation}) {
      // With no network filling, a show that is due finds no interstitial, and the buttons have to
      // come out by the fallback.
      AdTestControl::setNetwork(n, AdFill::never(), 0.0);
    }
    startLevel(c.level, withManager(c.level));
    ASSERT_NE(AdScript::gm.get(), nullptr) << "the level's manager";
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false})) << "hidden until decided";
    // 1500 frames of 0.02 s bring the clock to about 30 s. In the 55 s case the last ad then lies
    // near -25 s, and since the clock is between 55 / 2 and 55 * 2 the subtraction has no
    // rounding, so the boundary is tested with a difference of exactly 55.
    steps(1500);  // past 27.5 s the clock minus an interval is exact
    // The decision comes in the next frame, one step later on the game clock.
    const float decisionTime = Time::time + Time::fixedDeltaTime;
    Global::lastAdDisplayTime = decisionTime - c.sinceLastAd;
    const float before = Global::lastAdDisplayTime;
    setShown("LevelUI/gameFailed", c.failedPanel);
    GameScript::isGameOver = true;
    steps(1);
    ASSERT_FLOAT_EQ(controller().currentAdDisplayTime, decisionTime);
    // The comparison is strict: 55 s is not due, 56 s is. Level 1 without a launch ad has interval
    // 0, so its 0.5 s is enough.
    const bool due = c.sinceLastAd > 55.0f || c.level == 1;
    if (due) {
      EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false})) << "the show is 0.4 s away";
      seconds(0.45f);
    }
    EXPECT_EQ(buttons(), c.shown);
    EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, before) << "no interstitial was shown";
    EXPECT_TRUE(controller().hasShownAdOneTime);
    // isGameOver is still raised, so a second decision would bring the buttons back within these
    // frames or leave them hidden if the level has already had its turn.
    hideButtons();
    steps(5);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false})) << "once per level";
  }
}

TEST_F(AdScriptTest, AReplayRequestLoadsItsSceneOncePerLevel) {
  startLevel(5);
  GameScript::sceneName = "LEVEL_SELECT_new";
  GameScript::isReplay = true;
  steps(1);
  EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");

  // A level scene again: its own start clears the flags, so one request is one load.
  engine.reset();
  names.clear();
  startLevel(5);
  EXPECT_FALSE(GameScript::isReplay);
  GameScript::sceneName = "LEVEL5";
  GameScript::isReplay = true;
  // Two frames cover the load and the start of the new level, which takes the flag back. Without
  // that the scene would be loaded again and again.
  steps(2);
  EXPECT_EQ(sceneName(), "LEVEL5");
  EXPECT_FALSE(GameScript::isReplay) << "the new level's start cleared it";
  setShown("LevelUI/PauseButton", false);  // marks this copy of the level
  steps(5);
  // A freshly loaded canvas shows its pause button, so a button still hidden means the same copy
  // of the level is running.
  EXPECT_FALSE(shown("LevelUI/PauseButton")) << "not loaded again";
  GameScript::isReplay = true;  // raised again within the new level: its own first decision
  steps(2);
  EXPECT_TRUE(shown("LevelUI/PauseButton")) << "loaded once more";
}

TEST_F(AdScriptTest, TheIntervalFollowsTheLevelsBands) {
  struct Case {
    int level;
    bool launchAd;
    float interval;
  };
  // Each gap gets a value of its own, so a wrong band shows up as a wrong number.
  Global::AdGap1 = 11;
  Global::AdGap2 = 22;
  Global::AdGap3 = 33;
  Global::AdGap4 = 44;
  Global::const1 = 5;
  // The levels sit on the edges of the bands: 2 and 4 for AdGap1, 5 and 12 for AdGap2, 13 and 36
  // for AdGap4, 113 and 151 for AdGap3, 213 and 225 for AdGap4 again. Level 3 shows that a launch
  // ad does not change its band.
  const Case cases[] = {{1, false, 0},   {2, false, 11},   {4, false, 11},  {5, false, 22},
                        {12, false, 22}, {13, false, 44},  {36, false, 44}, {113, false, 33},
                        {150, false, 33}, {151, false, 33}, {213, false, 44}, {224, false, 44},
                        {225, false, 44}, {3, true, 11}, {0, false, 99}, {37, false, 99},
                        {112, false, 99}, {152, false, 99}, {212, false, 99}, {226, false, 99}};
  for (const Case& c : cases) {
    // 99 marks an interval left alone: levels outside the bands, such as 0, 37 or 226, must keep
    // the value they found.
    Global::AdInterval = 99;
    Global::isLaunchAdDisplayed = c.launchAd;
    AdScript::applyInterval(c.level);
    EXPECT_FLOAT_EQ(Global::AdInterval, c.interval) << c.level;
  }
  // After a launch ad each decision in level 1 adds const1 again.
  Global::AdInterval = 20;
  Global::isLaunchAdDisplayed = true;
  // With a launch ad level 1 adds instead of setting: 20 + 5 + 5 = 30.
  AdScript::applyInterval(1);
  AdScript::applyInterval(1);
  EXPECT_FLOAT_EQ(Global::AdInterval, 30);
}

TEST_F(AdScriptTest, TheExtraBallVideoMovesTheLevelThroughTheRewardStates) {
  struct Case {
    bool watchedToTheEnd;
    GameState after;
  };
  for (const Case c : {Case{true, GameState::RewardedBall}, Case{false, GameState::Rewared_Video_InCompleted}}) {
    SCOPED_TRACE(c.watchedToTheEnd ? "watched" : "closed early");
    engine.reset();
    names.clear();
    app::resetProcessState();
    startLevel(5);
    EXPECT_TRUE(MobileAds::isInitialized());
    videoReady();
    // The canvas scene has no manager, so the test itself puts the game into the state in which
    // the offer is made.
    GameManager::gameState = GameState::Lost;
    setShown("LevelUI/rewardCanvas", true);
    tap("LevelUI/rewardCanvas/Panel/Watch");
    EXPECT_EQ(GameManager::gameState, GameState::Rewared_Video_Started);
    EXPECT_TRUE(AdScript::hideSkipRewardBtn);
    EXPECT_FALSE(AdScript::continueReward);
    ASSERT_TRUE(AdTestControl::overlayShowing());
    EXPECT_EQ(AdTestControl::overlay()->kind(), AdOverlay::Kind::RewardedVideo);
    // Running the countdown out earns the reward, and the step lets it arrive before the close.
    // Closing without it must end in the incomplete state.
    if (c.watchedToTheEnd) {
      AdTestControl::finishCountdown();
      steps(1);
    }
    AdTestControl::closeOverlay();
    steps(2);
    EXPECT_EQ(GameManager::gameState, c.after);
  }
}

TEST_F(AdScriptTest, TheWatchButtonWithoutAVideoSendsItsEventAndChangesNothing) {
  startLevel(5);
  // The load is completed as a failure, so the controller has no video to offer when the button is
  // tapped.
  AdTestControl::completeLoads(AdNetwork::Primary, false);
  steps(2);
  ASSERT_FALSE(AdScript::rewardLoaded);
  Global::useAnalytics = true;
  GameManager::gameState = GameState::Lost;
  setShown("LevelUI/rewardCanvas", true);
  tap("LevelUI/rewardCanvas/Panel/Watch");
  EXPECT_EQ(GameManager::gameState, GameState::Lost);
  EXPECT_FALSE(AdTestControl::overlayShowing());
  EXPECT_TRUE(shown("LevelUI/rewardCanvas")) << "the offer stays open";
  const auto events = Analytics::recent();
  ASSERT_EQ(events.size(), 1u);
  // The spaces belong to the event's name, while the key of its value has none. The value is the
  // level number, held as an int; another type would make std::get throw.
  EXPECT_EQ(events[0].name, " WatchReward ");
  EXPECT_EQ(std::get<int>(events[0].values.at("WatchReward")), 5);
}

TEST_F(AdScriptTest, TheVideosHandlersAreAttachedOnceHoweverManyLevelsStart) {
  startLevel(5);
  // Together with startLevel this makes three level starts. Handlers added at each of them would
  // log every event three times.
  SceneManager::LoadScene("LEVEL5");
  steps(2);
  SceneManager::LoadScene("LEVEL5");
  steps(2);
  // The capture begins after the starts, so it holds lines from the video alone.
  LogCapture log;
  videoReady();
  setShown("LevelUI/rewardCanvas", true);
  tap("LevelUI/rewardCanvas/Panel/Watch");
  AdTestControl::finishCountdown();
  steps(1);
  AdTestControl::closeOverlay();
  steps(2);
  int rewarded = 0, closed = 0;
  for (const std::string& line : log.lines()) {
    rewarded += line.find("HandleRewardBasedVideoRewarded event received for 1 reward") != std::string::npos;
    closed += line.find("HandleRewardBasedVideoClosed event received") != std::string::npos;
  }
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GameManager::gameState, GameState::RewardedBall);
}

}  // namespace
}  // namespace tw::test
