// The Slingshot level's interstitials: the chain prepared at a level start, the game-over and
// replay decisions with the interval rule, the order of the four sources, the close step, the
// banner, and the rule across several levels of one run.
#include "slingshot/ad_script_fixture.h"

namespace tw::test {
namespace {

using SLINGSHOT::GameManager;

class AdScriptInterstitialTest : public AdScriptFixture {};

TEST_F(AdScriptInterstitialTest, ALevelStartRequestsTheChainOneFailureAtATime) {
  LocalAdNetwork& net = LocalAdNetwork::instance();
  const auto interstitials = [&](AdNetwork n) {
    return net.slotCount(n, LocalAdNetwork::Format::Interstitial);
  };
  // The second network fills: nothing else is asked for.
  AdTestControl::setNetwork(AdNetwork::Second, AdFill::always(), 0.0);
  startLevels({5, 6, 7});
  steps(2);
  EXPECT_TRUE(controller().isLoaded);
  EXPECT_EQ(AdScript::interstitial, nullptr);
  EXPECT_EQ(AdScript::interstitial2, nullptr);
  EXPECT_EQ(interstitials(AdNetwork::Mediation), 1u) << "the mediation SDK loads in parallel";

  // The second network fails: the primary is asked for; it fails too: the secondary.
  AdTestControl::setNetwork(AdNetwork::Second, AdFill::never(), 0.0);
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never(), 5.0);
  enter(6);
  EXPECT_FALSE(controller().isLoaded);
  steps(1);
  ASSERT_NE(AdScript::interstitial, nullptr) << "second network failed: primary requested";
  EXPECT_EQ(AdScript::interstitial->adUnitId(), kPrimaryUnit);
  EXPECT_EQ(AdScript::interstitial2, nullptr) << "the primary is still loading";
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
  AdTestControl::completeLoads(AdNetwork::Primary, false);
  steps(2);
  ASSERT_NE(AdScript::interstitial2, nullptr) << "primary failed: secondary requested";
  EXPECT_EQ(AdScript::interstitial2->adUnitId(), kSecondaryUnit);
  steps(2);
  EXPECT_TRUE(AdScript::interstitial2->IsLoaded());

  // A level later the second network fails again: a new primary is asked for and fills; the
  // loaded secondary stays as it is.
  const InterstitialAd* secondary = AdScript::interstitial2.get();
  const InterstitialAd* oldPrimary = AdScript::interstitial.get();
  enter(7);
  steps(3);
  ASSERT_NE(AdScript::interstitial, nullptr);
  EXPECT_NE(AdScript::interstitial.get(), oldPrimary) << "a new primary interstitial";
  EXPECT_TRUE(AdScript::interstitial->IsLoaded());
  EXPECT_EQ(AdScript::interstitial2.get(), secondary);

  // With the primary loaded, a failing second network asks for nothing more.
  const InterstitialAd* loadedPrimary = AdScript::interstitial.get();
  enter(5);
  steps(3);
  EXPECT_EQ(AdScript::interstitial.get(), loadedPrimary);
  EXPECT_EQ(interstitials(AdNetwork::Primary), 2u) << "the primary and the secondary";
}

TEST_F(AdScriptInterstitialTest, AGameOverDecidesOnTheIntervalAndTheBestSource) {
  struct Case {
    const char* what;
    int level;
    bool launchAd;
    float sinceLastAd;  // game seconds between the last interstitial and the game over (< 0: none yet)
    bool failedPanel;   // the level was failed (else cleared)
    const char* shows;  // the interstitial 0.4 s after the decision ("": none)
    std::vector<bool> buttonsAtShow;  // retry, menu, failRetry, failMenu when the show is due
  };
  // Only the primary interstitial is loaded. Level 5 waits AdGap2 (55 s); level 1 without a
  // launch ad waits nothing, after one AdInterval + const1.
  const Case cases[] = {
      {"first game over of the run, level 5 after 30 s", 5, false, -1.0f, false, "", all(true)},
      {"level 5 exactly the interval", 5, false, 55.0f, false, "", all(true)},
      {"level 5 past the interval", 5, false, 56.0f, false, "primary", all(false)},
      {"level 5 past the interval, failed", 5, false, 56.0f, true, "primary", all(false)},
      {"level 1 without a launch ad", 1, false, 0.5f, false, "primary", all(false)},
      {"level 1 after a launch ad", 1, true, 100.0f, false, "", all(true)},
      {"level 13", 13, false, 51.0f, true, "primary", all(false)},
      {"level 113", 113, false, 49.0f, false, "", all(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    for (AdNetwork n : {AdNetwork::Second, AdNetwork::Mediation}) {
      AdTestControl::setNetwork(n, AdFill::never(), 0.0);
    }
    AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
    Global::isLaunchAdDisplayed = c.launchAd;
    Global::AdInterval = 120;  // level 1 after a launch ad: 150
    startLevels({c.level});
    steps(5);
    ASSERT_NE(AdScript::interstitial, nullptr);
    ASSERT_TRUE(AdScript::interstitial->IsLoaded());
    // Past 27.5 s the clock minus an interval is exact: "equal" is equal.
    seconds(30);
    if (c.sinceLastAd >= 0) lastAdBeforeNextFrame(c.sinceLastAd);
    const float before = Global::lastAdDisplayTime;
    // The level manager shows its result panel: the level is over.
    setShown(c.failedPanel ? "LevelUI/gameFailed" : "LevelUI/gameOverPanel", true);
    steps(1);
    EXPECT_TRUE(GameScript::isGameOver);
    EXPECT_TRUE(controller().hasShownAdOneTime);
    const float decision = controller().currentAdDisplayTime;
    EXPECT_FLOAT_EQ(decision, Time::time);
    const bool due = *c.shows != '\0';
    EXPECT_EQ(buttons(), all(!due)) << "at the decision";
    seconds(0.3f);
    EXPECT_EQ(overlayShows(), "") << "not before 0.4 s";
    seconds(0.2f);
    EXPECT_EQ(overlayShows(), c.shows);
    EXPECT_EQ(buttons(), c.buttonsAtShow);
    if (!due) {
      EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, before);
      continue;
    }
    EXPECT_NEAR(Global::lastAdDisplayTime, decision + 0.4f, 0.03f) << "stamped at the show";
    AdTestControl::closeOverlay();
    steps(2);
    EXPECT_EQ(buttons(), all(true)) << "the close shows the result buttons";
    EXPECT_EQ(sceneName(), sceneOf(c.level)) << "a game over does not leave the level";
  }
}

TEST_F(AdScriptInterstitialTest, TheSourcesAreTriedInOrderWithTheBackFillGaps) {
  struct Case {
    const char* what;
    bool primary, second, mediation, secondary;  // loaded before the decision
    float sinceLastAd;
    bool replay;         // the replay decision (else a game over in a cleared level)
    const char* shows;   // "" when none qualifies
  };
  // Level 1 without a launch ad: every decision is due. backFillAdGap is 30 s.
  const Case cases[] = {
      {"all four", true, true, true, true, 100.0f, false, "primary"},
      {"the primary first on a replay", true, true, true, true, 100.0f, true, "primary"},
      {"then the second network", false, true, true, true, 100.0f, false, "second"},
      {"then the mediation back-fill", false, false, true, true, 100.0f, false, "mediation"},
      {"no back-fill before its gap", false, false, true, true, 25.0f, false, ""},
      {"the secondary past the gap", false, false, false, true, 45.0f, false, "secondary"},
      {"the secondary within the gap", false, false, false, true, 25.0f, false, ""},
      {"a replay's secondary waits 60 s", false, false, false, true, 45.0f, true, ""},
      {"a replay's secondary after 60 s", false, false, false, true, 61.0f, true, "secondary"},
      {"a replay's back-fill past its gap", false, false, true, false, 45.0f, true, "mediation"},
      {"nothing loaded", false, false, false, false, 100.0f, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    Global::backFillAdGap = 30;
    AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never(), 0.0);
    AdTestControl::setNetwork(AdNetwork::Second, c.second ? AdFill::always() : AdFill::never(), 0.0);
    AdTestControl::setNetwork(AdNetwork::Mediation, c.mediation ? AdFill::always() : AdFill::never(), 0.0);
    startLevels({1});
    steps(3);  // a failing second network runs the chain to its end
    // The primary-network interstitials come through the chain's own requests.
    AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
    if (c.primary) AdScript::requestPrimary();
    if (c.secondary) AdScript::requestSecondary();
    steps(3);
    ASSERT_EQ(controller().isLoaded, c.second);
    ASSERT_EQ(Mediation::Agent().isInterstitialReady(), c.mediation);
    seconds(1);
    GameScript::sceneName = "LEVEL_SELECT_new";
    lastAdBeforeNextFrame(c.sinceLastAd);
    const float before = Global::lastAdDisplayTime;
    if (c.replay) {
      GameScript::isReplay = true;
    } else {
      setShown("LevelUI/gameOverPanel", true);
    }
    steps(1);
    seconds(0.45f);
    EXPECT_EQ(overlayShows(), c.shows);
    const bool shownAd = *c.shows != '\0';
    if (!shownAd) {
      EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, before);
      if (c.replay) {
        EXPECT_EQ(sceneName(), "LEVEL_SELECT_new") << "the scene changes at once";
      } else {
        EXPECT_EQ(buttons(), (std::vector<bool>{true, true, false, false}))
            << "retry and menu; the failed panel's pair only with its panel";
      }
      continue;
    }
    EXPECT_GT(Global::lastAdDisplayTime, before);
    EXPECT_EQ(sceneName(), sceneOf(1)) << "the scene change waits for the close";
    EXPECT_EQ(buttons(), all(false));
    AdTestControl::closeOverlay();
    steps(2);
    if (c.replay) {
      EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");
    } else {
      EXPECT_EQ(buttons(), all(true));
    }
  }
}

TEST_F(AdScriptInterstitialTest, OnlyTheSecondaryLoadedReplayLeavesWithoutAnAdAndAGameOverShowsIt) {
  Global::backFillAdGap = 30;
  startLevels({1});
  steps(3);  // every network fails: the chain ends
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
  AdScript::requestSecondary();
  steps(3);
  ASSERT_TRUE(AdScript::interstitial2->IsLoaded());
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never(), 0.0);  // the next start's chain
  seconds(2);
  GameScript::sceneName = sceneOf(1);
  lastAdBeforeNextFrame(45);
  setShown("LevelUI/PauseButton", false);  // marks this copy of the level
  GameScript::isReplay = true;
  steps(1);
  EXPECT_FLOAT_EQ(Global::AdInterval, 0.0f);
  seconds(0.45f);
  EXPECT_EQ(overlayShows(), "");
  EXPECT_TRUE(shown("LevelUI/PauseButton")) << "the level was loaded again, without an ad";

  lastAdBeforeNextFrame(45);
  setShown("LevelUI/gameFailed", true);
  steps(1);
  seconds(0.45f);
  EXPECT_EQ(overlayShows(), "secondary");
}

TEST_F(AdScriptInterstitialTest, BothDecisionsInOneFrameShowOneAdThenTheSceneChanges) {
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
  startLevels({1});
  AdScript::requestPrimary();
  AdScript::requestSecondary();
  steps(3);
  seconds(1);
  lastAdBeforeNextFrame(100);
  GameScript::sceneName = "LEVEL_SELECT_new";
  setShown("LevelUI/gameOverPanel", true);
  GameScript::isReplay = true;
  steps(1);
  seconds(0.45f);
  EXPECT_EQ(overlayShows(), "primary") << "the game over's show came first";
  EXPECT_EQ(sceneName(), sceneOf(1)) << "the replay waits for the ad on the screen";
  EXPECT_TRUE(AdScript::interstitial2->IsLoaded()) << "the secondary was not used up";
  AdTestControl::closeOverlay();
  steps(2);
  EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");
}

TEST_F(AdScriptInterstitialTest, ASecondNetworkAdShownOnceIsNotCountedAgain) {
  // A game over shows the second network's ad; the replay that follows in the same level (level
  // 1 without a launch ad, so due again) finds nothing else and leaves at once rather than
  // waiting for the close of an ad that never opened.
  AdTestControl::setNetwork(AdNetwork::Second, AdFill::always(), 0.0);
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never(), 0.0);
  AdTestControl::setNetwork(AdNetwork::Mediation, AdFill::never(), 0.0);
  startLevels({1});
  steps(3);
  seconds(1);
  setShown("LevelUI/gameOverPanel", true);
  steps(1);
  seconds(0.45f);
  ASSERT_EQ(overlayShows(), "second");
  AdTestControl::closeOverlay();
  steps(2);
  GameScript::sceneName = "LEVEL_SELECT_new";
  GameScript::isReplay = true;
  steps(1);
  seconds(0.45f);
  EXPECT_EQ(overlayShows(), "");
  EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");
}

TEST_F(AdScriptInterstitialTest, LeavingTheLevelBeforeTheShowCancelsIt) {
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
  startLevels({1, 2});
  AdScript::requestPrimary();
  steps(3);
  seconds(1);
  const float before = Global::lastAdDisplayTime;
  setShown("LevelUI/gameOverPanel", true);
  steps(1);
  ASSERT_TRUE(controller().IsInvoking("showInterstitialAd"));
  seconds(0.2f);
  enter(2);
  seconds(1);
  EXPECT_EQ(overlayShows(), "");
  EXPECT_TRUE(AdScript::interstitial->IsLoaded()) << "kept for a later decision";
  EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, before);
}

TEST_F(AdScriptInterstitialTest, TheBannerComesFromItsLevelOnceForTheWholeRun) {
  Global::bannerLevel = 3;
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::always(), 0.0);
  startLevels({1, 2, 3, 4, 5});
  steps(3);
  EXPECT_EQ(AdScript::bannerAd1, nullptr);
  enter(2);
  EXPECT_EQ(AdScript::bannerAd1, nullptr);
  enter(3);
  ASSERT_NE(AdScript::bannerAd1, nullptr);
  const BannerView* banner = AdScript::bannerAd1.get();
  EXPECT_EQ(banner->size(), AdSize::Banner);
  EXPECT_EQ(banner->position(), AdPosition::BottomLeft);
  steps(3);
  auto strips = AdTestControl::visibleBanners();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_FLOAT_EQ(strips[0].rect.x, 0.0f) << "left";
  EXPECT_FLOAT_EQ(strips[0].rect.y + strips[0].rect.h, static_cast<float>(Screen::height()))
      << "bottom";
  for (int n : {4, 5, 1}) {
    enter(n);
    steps(3);
    EXPECT_EQ(AdScript::bannerAd1.get(), banner) << "level " << n;
    EXPECT_EQ(LocalAdNetwork::instance().slotCount(AdNetwork::Primary,
                                                   LocalAdNetwork::Format::Banner),
              1u);
    EXPECT_EQ(AdTestControl::visibleBanners().size(), 1u) << "kept across scenes";
  }
  EXPECT_EQ(AdScript::bannerAd2, nullptr);
  EXPECT_EQ(AdScript::adView, nullptr);
}

TEST_F(AdScriptInterstitialTest, ABannerThatFailsToLoadStaysAwayAndIsNotAskedForAgain) {
  Global::bannerLevel = 1;
  startLevels({1, 2});
  steps(3);
  ASSERT_NE(AdScript::bannerAd1, nullptr);
  EXPECT_TRUE(AdTestControl::visibleBanners().empty());
  const BannerView* banner = AdScript::bannerAd1.get();
  enter(2);
  EXPECT_EQ(AdScript::bannerAd1.get(), banner);
}

TEST_F(AdScriptInterstitialTest, TheIntervalRuleHoldsAcrossTheLevelsOfOneRun) {
  // One run: LEVEL1 (no launch ad) → LEVEL2 → LEVEL3 → LEVEL5, the game clock running between
  // the game overs. Level 2-4 wait AdGap1 (60 s), level 5 AdGap2 (55 s).
  AdTestControl::setNetwork(AdNetwork::Second, AdFill::always(), 0.0);
  startLevels({1, 2, 3, 5});
  const auto gameOver = [&](const char* panel) {
    setShown(panel, true);
    steps(1);
    seconds(0.45f);
    const std::string shows = overlayShows();
    if (!shows.empty()) {
      AdTestControl::closeOverlay();
      steps(2);
    }
    EXPECT_EQ(buttons(), all(true));
    return shows;
  };
  steps(3);
  seconds(5);
  EXPECT_EQ(gameOver("LevelUI/gameOverPanel"), "second") << "level 1: every game over";
  const float firstAd = Global::lastAdDisplayTime;
  EXPECT_GT(firstAd, 5.0f);

  enter(2);
  seconds(30);
  EXPECT_EQ(gameOver("LevelUI/gameFailed"), "") << "30 s after the ad, 60 s needed";
  EXPECT_FLOAT_EQ(Global::AdInterval, 60.0f);

  enter(3);
  seconds(31);
  EXPECT_EQ(gameOver("LevelUI/gameOverPanel"), "second") << "more than 60 s since the ad";
  const float secondAd = Global::lastAdDisplayTime;
  EXPECT_GT(secondAd - firstAd, 60.0f);

  enter(5);
  seconds(50);
  EXPECT_EQ(gameOver("LevelUI/gameOverPanel"), "") << "50 s after the ad, 55 s needed";
  EXPECT_FLOAT_EQ(Global::AdInterval, 55.0f);
  EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, secondAd);
}

TEST_F(AdScriptInterstitialTest, Level1AfterALaunchAdGrowsTheIntervalAtEachGameOver) {
  Global::isLaunchAdDisplayed = true;
  Global::AdInterval = 10;
  Global::const1 = 30;
  startLevels({1});
  steps(3);
  setShown("LevelUI/gameOverPanel", true);
  steps(1);
  EXPECT_FLOAT_EQ(Global::AdInterval, 40.0f);
  enter(1);
  setShown("LevelUI/gameFailed", true);
  steps(1);
  EXPECT_FLOAT_EQ(Global::AdInterval, 70.0f);
  EXPECT_EQ(buttons(), all(true)) << "not due yet: the buttons at once";
}

}  // namespace
}  // namespace tw::test
