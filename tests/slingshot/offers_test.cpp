// The Slingshot level's rewarded offers end to end, on the shipped level template and the local
// ad network: the extra ball and its decline ring, the skip-level offer and the continue offer.
#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_control.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "slingshot/ad_script.h"
#include "slingshot/controls_fixture.h"
#include "slingshot/pop_up_manager.h"
#include "slingshot/sling_shot.h"

#include <string>
#include <variant>

namespace tw::test {

// Plays the offers through real taps and a simulated ad overlay. The usual order is startLevels,
// untilPlaying, videoReady, then the offer. Much of the state lies in statics of GM, AdScript,
// PopUpManager and Global, which outlive an engine, so tests with several rounds reset it between
// them.
class OffersTest : public ControlsTest {
 protected:
  using GM = SLINGSHOT::GameManager;
  using GameState = SLINGSHOT::GameState;

  void SetUp() override {
    ControlsTest::SetUp();
    Analytics::clear();
  }

  // Levels `levels` (the first is started), the level select and the hub.
  void startLevels(std::initializer_list<int> levels) {
    // A level number left out of the list is a level missing from the build, which one test relies
    // on. The list must not be empty, since its first entry is started.
    for (int n : levels) scene("LEVEL" + std::to_string(n), smallTemplateLevel(n));
    scene("LEVEL_SELECT_new");
    scene("AllGamesMainScene");
    start("LEVEL" + std::to_string(*levels.begin()));
  }
  // Valid only once a level has started. Take the reference again after a restart, because it
  // belongs to the scene's own object.
  static GM& referee() { return *GM::instance; }
  // Runs until the ball waits on the slingshot.
  void untilPlaying() {
    // The limit of 600 steps turns a ball that never arrives into a failed assertion instead of an
    // endless loop. A failed ASSERT leaves this helper but not the test that called it.
    for (int i = 0; i < 600 && GM::gameState != GameState::Playing; ++i) steps(1);
    ASSERT_EQ(GM::gameState, GameState::Playing);
  }
  void videoReady() {
    // Answers the load the level has already asked for, so the level must be running. The two
    // steps let the result reach AdScript before the flag is read.
    AdTestControl::completeLoads(AdNetwork::Primary, true);
    steps(2);
    ASSERT_TRUE(AdScript::rewardLoaded);
  }
  // Every interstitial of the level's chain finds no ad (the rewarded video loaded before stays).
  void noInterstitials() {
    // The networks stand in the order the chain asks them, Primary twice in a row. The steps in
    // between let one failure reach the game before the next answer is given.
    for (AdNetwork n : {AdNetwork::Second, AdNetwork::Primary, AdNetwork::Primary, AdNetwork::Mediation}) {
      AdTestControl::completeLoads(n, false);
      steps(2);
    }
  }
  // A tap on a shown button of the canvas.
  void tapObject(const Ref<GameObject>& object) {
    // Checks the whole hierarchy, so a button that is on inside a hidden panel fails here instead
    // of taking a tap no player could make.
    ASSERT_TRUE(object && object->activeInHierarchy());
    auto* rect = dynamic_cast<RectTransform*>(&object->transform());
    ASSERT_NE(rect, nullptr);
    const Vec3 at = rect->position();
    // Press and release go into separate steps, as a click is made of both.
    push(InputEvent::mouseDown(0, {at.x, at.y}));
    steps(1);
    push(InputEvent::mouseUp(0, Vec2{at.x, at.y}));
    steps(1);
  }
  // Gives null for a missing popup as well as for a wrong path, and tapObject then fails its first
  // assertion.
  static GameObject* child(const Ref<GameObject>& popup, const char* path) {
    Transform* t = popup ? popup->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  static bool shownRef(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  int eventsNamed(const std::string& name) {
    int n = 0;
    for (const AnalyticsEvent& e : Analytics::recent()) n += e.name == name ? 1 : 0;
    // Names are compared exactly, so the blanks around names such as " SkipReward " belong in the
    // argument.
    return n;
  }
};

namespace {

TEST_F(OffersTest, TheExtraBallWatchedToTheEndBringsTheRewardBallAndClosedEarlyFails) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    engine.reset();
    names.clear();
    // The engine is gone by now, but static fields keep their values. Without this the second
    // round would begin with the flags and counts the first one left.
    app::resetProcessState();
    startLevels({5});
    untilPlaying();
    videoReady();
    GM& gm = referee();
    // The level was lost narrowly: the offer shows.
    GM::gameState = GameState::Lost;
    // No ball is thrown for this: the lost state and the visible canvas are all the offer needs.
    // The video has to be loaded beforehand for the Watch button to open the overlay.
    gm.rewardCanvas->SetActive(true);
    tap("GameManager/LevelUI/rewardCanvas/Panel/Watch");
    ASSERT_TRUE(AdTestControl::overlayShowing());
    EXPECT_FALSE(shownRef(gm.rewardCanvas));
    // Running the countdown out is the only difference between the rounds. The step afterwards
    // lets the reward arrive before the overlay closes.
    if (watched) {
      AdTestControl::finishCountdown();
      steps(1);
    }
    AdTestControl::closeOverlay();
    steps(3);
    if (watched) {
      EXPECT_TRUE(gm.rewardBall->activeSelf());
      untilPlaying();
      EXPECT_EQ(gm.slingShot->birdToThrow.get(), gm.rewardBall.get());
      EXPECT_FALSE(shownRef(gm.gameFailed));
    } else {
      EXPECT_TRUE(shownRef(gm.gameFailed));
      EXPECT_FALSE(gm.rewardBall->activeSelf());
    }
    EXPECT_FALSE(shownRef(gm.rewardCanvas));
  }
}

TEST_F(OffersTest, TheExtraBallOfferDeclinesItselfWhenItsRingIsFull) {
  Global::useAnalytics = true;
  startLevels({5});
  untilPlaying();
  GM& gm = referee();
  GM::gameState = GameState::Lost;
  gm.rewardCanvas->SetActive(true);
  GameObject* ring = find("GameManager/LevelUI/rewardCanvas/Panel/Timer/Fill");
  ASSERT_NE(ring, nullptr);
  // The ring fills in 10 s. The waits add up to 5 s, 9.8 s and 10.2 s, so the last two checks
  // stand on either side of the moment it is full. No video is loaded here; the ring runs without
  // one.
  seconds(5.0f);
  EXPECT_NEAR(ring->GetComponent<ui::Image>()->fillAmount, 0.5f, 0.02f) << "half way after 5 s";
  seconds(4.8f);
  EXPECT_TRUE(shownRef(gm.rewardCanvas)) << "still offered just before 10 s";
  EXPECT_FALSE(shownRef(gm.gameFailed));
  seconds(0.4f);
  EXPECT_FALSE(shownRef(gm.rewardCanvas));
  EXPECT_TRUE(shownRef(gm.gameFailed));
  EXPECT_EQ(eventsNamed(" SkipReward "), 1);
}

TEST_F(OffersTest, TheSkipOfferComesAfterTheTriesAllowedAndEndsInTheNextNumberOrInPlay) {
  struct Case {
    bool watched;
    const char* sceneAfter;
  };
  for (const Case c : {Case{true, "LEVEL13"}, Case{false, "LEVEL12"}}) {
    SCOPED_TRACE(c.watched ? "watched" : "closed early");
    engine.reset();
    names.clear();
    app::resetProcessState();
    PlayerPrefs::openInMemory();
    Global::useAnalytics = true;
    Analytics::clear();
    // Three stars are stored first so that the overwrite can be seen: a skip leaves 1, a video
    // closed early leaves 3.
    PlayerPrefs::SetInt(StoredKeys::level(12), 3);
    Global::noOfTries = 3;  // level 12 allows three tries (retryCount1)
    startLevels({12, 13});
    untilPlaying();
    // The tries are used up already, so the missing video alone holds the offer back.
    EXPECT_FALSE(Global::isSkipActive) << "no video yet";
    EXPECT_FALSE(PopUpManager::skipbtn);
    videoReady();
    steps(1);
    EXPECT_TRUE(Global::isSkipActive);
    ASSERT_TRUE(shownRef(PopUpManager::skipbtn));
    ASSERT_TRUE(PopUpManager::watchVideoPup);
    EXPECT_FALSE(shownRef(PopUpManager::watchVideoPup));

    // The skip button only opens the popup; the video starts from the popup's own Watch button.
    tapObject(PopUpManager::skipbtn);
    EXPECT_TRUE(shownRef(PopUpManager::watchVideoPup));
    EXPECT_FALSE(shownRef(PopUpManager::skipbtn));
    tapObject(child(PopUpManager::watchVideoPup, "Panel/Watch"));
    ASSERT_TRUE(AdTestControl::overlayShowing());
    EXPECT_EQ(AdTestControl::overlay()->kind(), AdOverlay::Kind::RewardedVideo);
    EXPECT_EQ(GM::gameState, GameState::Rewared_Video_Started);
    // The tries go back to zero when the video starts, not when it is finished, so closing it
    // early uses them up too.
    EXPECT_EQ(Global::noOfTries, 0);
    EXPECT_FALSE(Global::isSkipActive);
    // With both flags off, the reward is taken as a level skip: the first flag goes with the extra
    // ball, the second with the continue offer.
    EXPECT_FALSE(AdScript::hideSkipRewardBtn);
    EXPECT_FALSE(AdScript::continueReward);
    EXPECT_FALSE(shownRef(PopUpManager::watchVideoPup));
    EXPECT_FALSE(shownRef(PopUpManager::skipbtn));
    const auto events = Analytics::recent();
    ASSERT_EQ(eventsNamed(" WatchSkipLevelReward "), 1);
    for (const AnalyticsEvent& e : events) {
      // The value's key carries the level number, here 12. A missing key or a value that is not an
      // int throws and fails the test.
      if (e.name == " WatchSkipLevelReward ") EXPECT_EQ(std::get<int>(e.values.at("WatchSkipLevelReward12")), 12);
    }

    if (c.watched) {
      AdTestControl::finishCountdown();
      steps(1);
    }
    AdTestControl::closeOverlay();
    steps(3);
    EXPECT_EQ(sceneName(), c.sceneAfter);
    EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(12), 0), c.watched ? 1 : 3)
        << "a skip stores one star over the three earned before";
    if (!c.watched) {
      EXPECT_EQ(GM::gameState, GameState::Playing);
      EXPECT_FALSE(shownRef(PopUpManager::skipbtn));
      EXPECT_FALSE(shownRef(PopUpManager::watchVideoPup));
      steps(5);
      EXPECT_FALSE(shownRef(PopUpManager::skipbtn)) << "not offered again in this level";
    }
  }
}

TEST_F(OffersTest, ASkipToALevelNotShippedLeadsToTheLevelSelect) {
  // Five tries lie above the three level 12 allows, and the offer still comes.
  Global::noOfTries = 5;
  startLevels({12});  // no LEVEL13 in this build
  untilPlaying();
  videoReady();
  steps(1);
  tapObject(PopUpManager::skipbtn);
  tapObject(child(PopUpManager::watchVideoPup, "Panel/Watch"));
  AdTestControl::finishCountdown();
  steps(1);
  AdTestControl::closeOverlay();
  steps(3);
  EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");
  // The star is stored even though there is no next level to load.
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(12), 0), 1);
}

// The next level here follows the game's succession, not the number: 12 leads to 113 and 150 to
// 13, while a skip from level 12 leads to 13.
TEST_F(OffersTest, TheContinueOfferLoadsTheLevelAfterOnceWhateverTheVideoSends) {
  struct Case {
    int level;
    int next;
    bool watched;
  };
  // The level after in the game's succession; the level after that one is in the build too, so
  // that a second load would show.
  for (const Case c : {Case{12, 113, true}, Case{150, 13, false}, Case{7, 8, true}}) {
    SCOPED_TRACE(c.level);
    engine.reset();
    names.clear();
    app::resetProcessState();
    startLevels({c.level, c.next, c.next + 1});
    untilPlaying();
    videoReady();
    noInterstitials();
    // Long enough after the last ad that an interstitial is due too: with none to show the
    // cleared panel's buttons come at once.
    Global::lastAdDisplayTime = Time::time - Global::backFillAdGapToContinue - 1.0f;
    GM& gm = referee();
    Global::count = gm.target;  // cleared, as the last bottle leaves it
    // Switching the panel on by hand stands in for the last bottle, so the count has to match the
    // target first.
    gm.gameOverPanel->SetActive(true);
    ASSERT_TRUE(PopUpManager::continueVideoPup);
    EXPECT_FALSE(shownRef(PopUpManager::continueVideoPup));
    seconds(1.0f);  // the panel's buttons come in
    tap("GameManager/LevelUI/gameOverPanel/levelup");
    EXPECT_TRUE(Global::isContinuePopActive);
    EXPECT_EQ(sceneName(), "LEVEL" + std::to_string(c.level)) << "the offer instead of the next level";
    ASSERT_TRUE(shownRef(PopUpManager::continueVideoPup));

    // The time of the last ad was moved back beyond the gap above, so a value at or after this
    // moment can only come from the video just started.
    const float before = Time::time;
    tapObject(child(PopUpManager::continueVideoPup, "Panel/Watch"));
    ASSERT_TRUE(AdTestControl::overlayShowing());
    EXPECT_TRUE(AdScript::continueReward);
    EXPECT_GE(Global::lastAdDisplayTime, before) << "the continue video counts as an ad shown";
    EXPECT_EQ(eventsNamed(" WatchContinueReward "), 1) << "sent without the analytics switch";
    // A finished countdown loads the next level while the overlay is still open, and the close
    // must then not load another. Without the countdown it is the close that loads it, so both
    // rounds end on the same level.
    if (c.watched) {
      AdTestControl::finishCountdown();
      steps(3);
      EXPECT_EQ(sceneName(), "LEVEL" + std::to_string(c.next));
    }
    AdTestControl::closeOverlay();
    steps(3);
    EXPECT_EQ(sceneName(), "LEVEL" + std::to_string(c.next));
    EXPECT_EQ(Global::currentLevel, c.next);
    EXPECT_FALSE(Global::isContinuePopActive);
    steps(5);
    EXPECT_EQ(sceneName(), "LEVEL" + std::to_string(c.next)) << "loaded once";
  }
}

TEST_F(OffersTest, TheContinuePopupsCloseButtonMovesOnAndTheOfferComesOncePerScene) {
  startLevels({7, 8});
  untilPlaying();
  videoReady();
  noInterstitials();
  // Puts the last ad far enough back for the gap before a continue offer to have passed, with one
  // second to spare.
  Global::lastAdDisplayTime = Time::time - Global::backFillAdGapToContinue - 1.0f;
  Global::count = referee().target;
  referee().gameOverPanel->SetActive(true);
  seconds(1.0f);
  tap("GameManager/LevelUI/gameOverPanel/levelup");
  ASSERT_TRUE(shownRef(PopUpManager::continueVideoPup));
  tapObject(child(PopUpManager::continueVideoPup, "Panel/Close"));
  // The flag clears within the tap itself, while the scene change is given two more steps.
  EXPECT_FALSE(Global::isContinuePopActive);
  steps(2);
  EXPECT_EQ(sceneName(), "LEVEL8") << "the close goes on as the next-level button would have";
  EXPECT_FALSE(AdTestControl::overlayShowing());
}

TEST_F(OffersTest, TheBackKeyLeavesUnlessTheContinueOfferShows) {
  struct Case {
    const char* what;
    bool pauseShown;
    bool continueShown;
    const char* scene;
    int homeEvents;
  };
  // The columns are the label, whether the pause button shows, whether the continue popup shows,
  // the scene afterwards and the number of home events.
  const Case cases[] = {
      {"during play", true, false, "LEVEL_SELECT_new", 0},
      {"with a panel open", false, false, "LEVEL_SELECT_new", 1},
      {"under the continue offer", false, true, "LEVEL5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    Global::useAnalytics = true;
    startLevels({5});
    // Cleared after the level has started, so the count holds only what the key press sends.
    Analytics::clear();
    GM& gm = referee();
    // The pause button's visibility is what sets play apart from an open panel: leaving with it
    // hidden sends one home event, leaving during play sends none.
    gm.pauseBtn->SetActive(c.pauseShown);
    if (c.continueShown) {
      gm.gameOverPanel->SetActive(true);
      PopUpManager::continueVideoPup->SetActive(true);
    }
    // Time stands still in the two rounds with a panel, and the key has to work there all the
    // same.
    Time::timeScale = c.pauseShown ? 1.0f : 0.0f;
    push(InputEvent::keyDown(KeyCode::Escape));
    steps(1);
    push(InputEvent::keyUp(KeyCode::Escape));
    steps(1);
    EXPECT_EQ(sceneName(), c.scene);
    EXPECT_EQ(eventsNamed("N_HomeButton"), c.homeEvents);
    // Leaving must set time running again, or the next scene would stand still. Under the continue
    // offer the key does nothing, so the scale is not checked there.
    if (!c.continueShown) EXPECT_EQ(Time::timeScale, 1.0f);
  }
}

}  // namespace
}  // namespace tw::test
