// The level's interface as shipped (the GibbetLevel template in level 1): result panels and their
// timing, stars, pause and the sound switches, replays, the next-level chain through the Gibbet
// ad controller and its schedule, and the reward pop-up.
#include "gibbet_fixture.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "core/int_array_prefs.h"
#include "core/level_stars.h"
#include "gibbet/gad_script.h"
#include "gibbet/ui_manager.h"
#include "navigation/level_choose.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/key_code.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/sound_manager.h"

#include <vector>

namespace tw::test {
namespace {

// Each test starts with level "1" freshly loaded, both sound settings on and the ad clock at zero.
// The helpers address the interface by paths below "Canvas", and a test moves time on itself with
// steps() or seconds(), so nothing delayed appears until it does.
class LevelUiTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    // These are globals that a scene load does not own, so they are put back before load() and the
    // level starts up with known values.
    Global::lastAdDisplayTime = 0.0f;
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    AudioListener::pause = false;
    load("1");
  }
  void TearDown() override {
    // The flag is static and would otherwise stay set for whichever test runs next.
    AudioListener::pause = false;
    GibbetTest::TearDown();
  }
  void load(const std::string& scene) { loadShipped(scene); }
  // Null means absent or inactive: GameObject::Find sees only objects that are active along with
  // all their parents, so the tests use a null result as "hidden".
  static GameObject* shown(const std::string& name) { return GameObject::Find("Canvas/" + name); }
  // A failed ASSERT leaves only this helper, not the test that called it. The button has to be
  // shown at the time of the press, so a panel's delay must have run out first.
  static void press(const std::string& path) {
    GameObject* o = GameObject::Find("Canvas/" + path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    auto* button = o->GetComponent<ui::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(callOperation(*button, "Press")) << path;
  }
  static UIManager& ui() { return *UIManager::instiance; }
  // The object must be shown and carry a Text, since neither lookup is checked here.
  static std::string text(const std::string& path) {
    return GameObject::Find("Canvas/" + path)->GetComponent<ui::Text>()->text;
  }
  // Counts the stars that can be seen rather than those switched on: a star under a hidden panel
  // is not found and adds nothing.
  int starsShown() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += GameObject::Find("Canvas/GameSuccess/Star" + std::to_string(i)) ? 1 : 0;
    return n;
  }
};

TEST_F(LevelUiTest, PanelsAreHiddenAtStartAndEachAppearsHalfASecondAfterItsRequest) {
  for (const char* panel : {"GameSuccess", "GameFail", "OutOfArrow", "PausePanel", "Dark"}) {
    EXPECT_EQ(shown(panel), nullptr) << panel;
  }
  EXPECT_EQ(text("LevelName"), "Level 1");
  EXPECT_EQ(text("Arrows/Count"), "3");
  // The two waits bracket the delay: at 0.44 s the panel must still be hidden, at 0.54 s it must
  // be there.
  ui().ShowGameFail();
  seconds(0.44f);
  EXPECT_EQ(shown("GameFail"), nullptr);
  seconds(0.1f);
  ASSERT_NE(shown("GameFail"), nullptr);
  EXPECT_EQ(text("GameFail/Title"), "Level Failed");
  EXPECT_EQ(text("GameFail/LevelNo"), "1");
}

// No arrows left earns one star, one arrow two, two or more three. The store keeps the larger of
// the old and the new result, while the panel shows what this clear earned: with 3 stored and 0
// arrows left, 3 stays stored and one star is shown.
TEST_F(LevelUiTest, StarsFollowTheArrowsLeftAndTheStoredBestNeverGoesDown) {
  struct Case {
    int stored;
    int arrowsLeft;
    int storedAfter;
    int shownStars;
  };
  const Case cases[] = {
      {0, 0, 1, 1}, {1, 2, 3, 3}, {3, 0, 3, 1}, {2, 1, 2, 2}, {0, 5, 3, 3}, {2, 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", arrows left " + std::to_string(c.arrowsLeft));
    std::vector<int> stars(100, 0);
    // The array is indexed by level number, so element 1 belongs to level 1.
    stars[1] = c.stored;
    IntArrayPrefs::store("levelStars", stars);
    // Loading again gives each case a running level without the panel and stars of the case
    // before.
    load("1");
    GIBBET::GameManager::arrowCurrent(c.arrowsLeft);
    ui().ShowGameSuccess();
    seconds(3.0f);
    ASSERT_NE(shown("GameSuccess"), nullptr);
    EXPECT_EQ(LevelStars::starsOf(1), c.storedAfter);
    // The stored array is read directly as well, so the result must have been written to the
    // preferences and not just be what LevelStars reports.
    EXPECT_EQ(IntArrayPrefs::elementAt(LevelChoose::starsData, 1), c.storedAfter);
    EXPECT_EQ(starsShown(), c.shownStars);
    EXPECT_EQ(text("GameSuccess/Title"), "Level Finished");
  }
}

// "perfectLevel<N>" is what the level select counts; only a three-star clear writes it, and a
// poorer clear later leaves it.
TEST_F(LevelUiTest, AThreeStarClearMarksTheLevelPerfectForGood) {
  struct Case {
    int level;
    int arrowsLeft;
    bool perfectAfter;
  };
  // The rows build on each other: the preferences are not cleared between them, so the fourth and
  // fifth find the mark that the third has set. The last row uses another level to start without
  // one.
  const Case cases[] = {
      {4, 1, false},  // two stars
      {4, 0, false},  // one star
      {4, 2, true},   // three stars
      {4, 0, true},   // a poorer clear keeps the mark
      {4, 1, true},
      {7, 5, true},   // more arrows than needed is three stars too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", arrows left " + std::to_string(c.arrowsLeft));
    // The counter, not the loaded scene, names the level that gets the mark: scene "1" is loaded
    // in every case, yet the key is built from c.level.
    LevelsHandler_Gibbet::level = c.level;
    load("1");
    GIBBET::GameManager::arrowCurrent(c.arrowsLeft);
    ui().ShowGameSuccess();
    seconds(1.0f);
    ASSERT_NE(shown("GameSuccess"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("perfectLevel" + std::to_string(c.level), 0), c.perfectAfter ? 1 : 0);
  }
  // Scene "1" was cleared with three stars twice, but under the counters 4 and 7, so level 1
  // itself must have no mark.
  EXPECT_FALSE(PlayerPrefs::HasKey("perfectLevel1"));
  EXPECT_EQ(LevelStars::starsOf(4), 3);
}

TEST_F(LevelUiTest, TheClearedPanelShowsThePointsAndTheBest) {
  // The level name is also the preferences key of the best score, which is why 900 is stored under
  // "1". The new score of 450 is lower, so the two labels must differ and the best must survive.
  GIBBET::GameManager::instance->levelName = "1";
  PlayerPrefs::SetInt("1", 900);
  GIBBET::GameManager::Score(450);
  ui().ShowGameSuccess();
  seconds(0.6f);
  EXPECT_EQ(text("GameSuccess/Score"), "450");
  EXPECT_EQ(text("GameSuccess/Best"), "900");
  // The perfect star is the third star's shine: the panel shows it, and it is seen with that star.
  Transform* perfect = ui().GameSuccess->transform().Find("Star2/PerfectStar");
  ASSERT_NE(perfect, nullptr);
  // activeSelf reads the object's own flag whatever its parents are, so this checks that the panel
  // switched the shine on, not that it can be seen.
  EXPECT_TRUE(perfect->gameObject().activeSelf());
  // Only the panel is switched off. The stars keep their own flags and disappear because their
  // parent is inactive.
  ui().GameSuccess->SetActive(false);
  EXPECT_EQ(starsShown(), 0) << "hidden with the panel";
}

TEST_F(LevelUiTest, ASecondEmptyQuiverReportFailsTheLevelASecondLaterWhileTheOfferStays) {
  // The first report on an empty quiver brings up the offer, the second starts the failure.
  // Counted from the second, 0.96 s is still too early and 1.06 s is late enough.
  GIBBET::GameManager::arrowCurrent(0);
  GIBBET::GameManager::ArrowFinish();
  seconds(0.6f);
  ASSERT_NE(shown("OutOfArrow"), nullptr);
  GIBBET::GameManager::ArrowFinish();
  seconds(0.96f);
  EXPECT_EQ(shown("GameFail"), nullptr);
  seconds(0.1f);
  EXPECT_NE(shown("GameFail"), nullptr);
  EXPECT_NE(shown("OutOfArrow"), nullptr);
}

TEST_F(LevelUiTest, PauseStopsTheGameAndResumeGivesItBack) {
  using GameState = GIBBET::GameManager::GameState;
  press("PauseButton");
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Pause);
  EXPECT_NE(shown("PausePanel"), nullptr);
  EXPECT_NE(shown("Dark"), nullptr);
  EXPECT_EQ(shown("PauseButton"), nullptr);
  EXPECT_EQ(shown("ReplayButton"), nullptr);
  // Taken once the pause is in force. The comparison below is exact because the clock must stop,
  // not merely slow down.
  const float time = Time::time;
  seconds(0.5f);
  EXPECT_EQ(Time::time, time) << "the game's time stands still";
  press("PausePanel/Resume");
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Playing);
  EXPECT_EQ(shown("PausePanel"), nullptr);
  EXPECT_NE(shown("PauseButton"), nullptr);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// A level cleared just before the pause (its panel still on the way) is not played on after it.
TEST_F(LevelUiTest, ResumingALevelThatEndedBeforeThePauseKeepsItEnded) {
  using GameState = GIBBET::GameManager::GameState;
  for (GameState ended : {GameState::Success, GameState::Fail}) {
    SCOPED_TRACE(static_cast<int>(ended));
    load("1");
    // The state is set directly, without asking for a panel, to get the moment between a level's
    // end and its panel. Resume has to return to the state held before the pause: a fixed return
    // to Playing would let an ended level go on.
    GIBBET::GameManager::instance->state = ended;
    press("PauseButton");
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), GameState::Pause);
    press("PausePanel/Resume");
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), ended);
  }
}

TEST_F(LevelUiTest, TheSoundAndMusicSwitchesEachSwitchOnlyThemselvesAndAreStored) {
  struct Case {
    bool sound, music;
    const char* button;
    bool soundAfter, musicAfter;
  };
  const Case cases[] = {
      {true, false, "Sound", false, false},
      {true, true, "Sound", false, true},
      {false, false, "Sound", true, false},
      {false, true, "Sound", true, true},
      {true, true, "Music", true, false},
      {true, false, "Music", true, true},
      {false, true, "Music", false, false},
  };
  for (const Case& c : cases) {
    const bool soundButton = std::string(c.button) == "Sound";
    SCOPED_TRACE(std::string(c.button) + " with sound " + (c.sound ? "on" : "off") + ", music " +
                 (c.music ? "on" : "off"));
    GlobalValue::isSound = c.sound;
    GlobalValue::isMusic = c.music;
    load("1");
    // The pause panel is inactive here, so GameObject::Find would miss it; Transform::Find reaches
    // inactive children too. The switch can then be called without pausing the game.
    auto* pause = GameObject::Find("Canvas")->transform().Find("PausePanel")->gameObject().GetComponent<UIGamePause>();
    ASSERT_NE(pause, nullptr);
    const float musicVolumeBefore = SoundManager::MusicVolume();
    const float soundVolumeBefore = SoundManager::SoundVolume();
    // Picks the icon of the switch that is not pressed, to show later that it has not changed.
    const std::string otherIconBefore = (soundButton ? pause->MusicBut : pause->SoundBut)->sprite.name();
    ASSERT_TRUE(callOperation(*pause, c.button));
    EXPECT_EQ(GlobalValue::isSound, c.soundAfter);
    EXPECT_EQ(GlobalValue::isMusic, c.musicAfter);
    EXPECT_FALSE(AudioListener::pause) << "neither switch holds all sound";
    if (soundButton) {
      EXPECT_EQ(SoundManager::SoundVolume(), c.soundAfter ? 1.0f : 0.0f);
      EXPECT_EQ(SoundManager::MusicVolume(), musicVolumeBefore) << "the music plays on";
      // The default of -1 tells a key that was never written from a stored 0, which means off.
      EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::gibbetSound, -1), c.soundAfter ? 1 : 0);
    } else {
      EXPECT_EQ(SoundManager::MusicVolume(), c.musicAfter ? 1.0f : 0.0f);
      EXPECT_EQ(SoundManager::SoundVolume(), soundVolumeBefore) << "the effects play on";
      EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::gibbetMusic, -1), c.musicAfter ? 1 : 0);
    }
    if (soundButton) {
      EXPECT_EQ(pause->SoundBut->sprite.name(), c.soundAfter ? "icon_sound_on" : "icon_sound_off");
      EXPECT_EQ(pause->MusicBut->sprite.name(), otherIconBefore);
    } else {
      EXPECT_EQ(pause->MusicBut->sprite.name(), c.musicAfter ? "icon_music_on" : "icon_music_off");
      EXPECT_EQ(pause->SoundBut->sprite.name(), otherIconBefore);
    }
  }
}

TEST_F(LevelUiTest, TheFailedPanelsReplayButtonAsksTwiceAndNothingWhenThePanelIsGone) {
  ui().ShowGameFail();
  seconds(0.6f);
  auto* controller =
      GameObject::Find("Canvas/GameFail/Replay")->GetComponent<LEVEL_CONTROLLER>();
  ASSERT_NE(controller, nullptr);
  // The request acts after 0.2 s, so the checks fall on either side of it, at 0.1 s and at 0.25 s.
  controller->doublechecker();
  seconds(0.1f);
  EXPECT_FALSE(GibbetGameScript::isReplay) << "0.2 s later";
  EXPECT_NE(shown("GameFail"), nullptr);
  seconds(0.15f);
  EXPECT_EQ(eventsNamed("Replay_GameoverPanel"), 2) << "level 1: the request is made twice";
  EXPECT_EQ(shown("GameFail"), nullptr) << "no ad due: the level was loaded again at once";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "1");

  load("1");
  // Drops the two events of the first half, which would otherwise be counted in the final check
  // for none.
  Analytics::clear();
  ui().GameFail->SetActive(true);
  // The reload built a new panel, so the controller is looked up again; the earlier pointer
  // belongs to the old scene.
  controller = GameObject::Find("Canvas/GameFail/Replay")->GetComponent<LEVEL_CONTROLLER>();
  controller->doublechecker();
  // The panel goes while the request is still waiting. The 0.3 s that follow outlast the 0.2 s
  // delay, so a request that survived would show up.
  ui().GameFail->SetActive(false);
  seconds(0.3f);
  EXPECT_FALSE(GibbetGameScript::isReplay);
  EXPECT_EQ(eventsNamed("Replay_GameoverPanel"), 0);
}

TEST_F(LevelUiTest, NextLevelWithoutADueAdAdvancesTheCounterAndLoadsTheNextLevel) {
  LevelsHandler_Gibbet::level = 1;
  Global::lastAdDisplayTime = Time::time;  // an ad was just shown
  ui().ShowGameSuccess();
  seconds(0.6f);
  press("GameSuccess/Next");
  steps(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "2");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 2);
  EXPECT_EQ(Global::AdInterval, 120.0f);
  EXPECT_EQ(text("LevelName"), "Level 2");
}

TEST_F(LevelUiTest, TheGibbetScheduleDecidesWhetherTheNextLevelWaitsForAnInterstitial) {
  struct Case {
    int level;
    float sinceLastAd;
    bool adShown;
    float interval;
  };
  // An ad is shown when more time has passed than the level's interval, and intervals shrink as
  // levels rise: 90 s at level 3, 75 s at 15, 50 s at 31.
  const Case cases[] = {
      {15, 80.0f, true, 75.0f},   // 80 s is more than level 15's 75 s
      {3, 1.0f, false, 90.0f},    // right after an ad of the other game
      {3, 91.0f, true, 90.0f},
      {31, 49.0f, false, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.sinceLastAd) + " s");
    // The ad state is static and outlives a scene, so it is reset before the load to keep one
    // case's ad out of the next.
    AdTestControl::reset();
    GAdScript::resetForTests();
    LevelsHandler_Gibbet::level = c.level;
    load("1");
    seconds(1.5f);  // the level's interstitial has loaded
    // The wait for the panel adds about 0.6 s before the press, so the 49 s row arrives at roughly
    // 49.6 s, still below its 50 s. A longer wait here would turn that case round.
    Global::lastAdDisplayTime = Time::time - c.sinceLastAd;
    ui().ShowGameSuccess();
    seconds(0.6f);
    press("GameSuccess/Next");
    steps(1);
    EXPECT_EQ(Global::AdInterval, c.interval);
    if (!c.adShown) {
      steps(1);
      // Scene and counter advance separately: from scene "1" the next is "2" in every row, while
      // the counter goes from 31 to 32, for example.
      EXPECT_EQ(SceneManager::GetActiveScene().name(), "2") << "advanced at once";
      EXPECT_EQ(LevelsHandler_Gibbet::level, c.level + 1);
      continue;
    }
    seconds(0.5f);
    ASSERT_TRUE(AdTestControl::overlayShowing()) << "the interstitial 0.4 s after the press";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "1") << "the level waits for the ad";
    // Showing the ad restarts the clock from which the next interval is measured.
    EXPECT_NEAR(Global::lastAdDisplayTime, Time::time, 0.5f);
    ASSERT_TRUE(AdTestControl::closeOverlay());
    steps(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "2");
    EXPECT_EQ(LevelsHandler_Gibbet::level, c.level + 1);
  }
}

TEST_F(LevelUiTest, OnTheLastLevelTheNextButtonSaysAllLevelsFinishedAndStillLoadsTheNextScene) {
  LevelsHandler_Gibbet::level = 74;
  ui().ShowGameSuccess();
  seconds(0.6f);
  press("GameSuccess/Next");
  // Read before any step, because the next frame loads scene "2" and the panel goes with the old
  // one.
  EXPECT_EQ(text("GameSuccess/Title"), " ALL Levels Finished");
  EXPECT_FALSE(GibbetGameScript::isGameOver);
  steps(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "2");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 74) << "no advance without the next-level request";
}

TEST_F(LevelUiTest, TheRewardPopupWithoutAVideoEndsTheOfferWithTheFailedPanelAtOnce) {
  // Forces the case without a video, whatever has been loaded by now.
  GAdScript::RewardLoaded = false;
  ui().ShowRewardPop();
  ASSERT_TRUE(GRewardPopUp::RewardPopupObj);
  EXPECT_TRUE(GRewardPopUp::RewardPopupObj->activeSelf());
  auto* user = GRewardPopUp::RewardPopupObj->GetComponent<RewardUser>();
  ASSERT_NE(user, nullptr);
  user->WatchReward();
  EXPECT_FALSE(GRewardPopUp::RewardPopupObj->activeSelf());
  seconds(0.6f);
  EXPECT_NE(shown("GameFail"), nullptr);
}

TEST_F(LevelUiTest, AVideoWatchedToTheEndGivesThreeArrowsOnceTheQuiverIsEmptyAndNoFailure) {
  seconds(1.5f);
  ASSERT_TRUE(GAdScript::RewardLoaded);
  GIBBET::GameManager::arrowCurrent(0);
  ui().WatchReward();
  steps(1);
  ASSERT_TRUE(AdTestControl::overlayShowing());
  // Finishing the countdown before closing is what earns the reward; closing alone counts as
  // quitting early.
  ASSERT_TRUE(AdTestControl::finishCountdown());
  ASSERT_TRUE(AdTestControl::closeOverlay());
  steps(2);
  EXPECT_FALSE(GAdScript::RewardLoaded);
  seconds(1.0f);
  EXPECT_EQ(shown("GameFail"), nullptr);
  // The level's own handler granted five; the controller's reward waits for an empty quiver.
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 5);
  // The controller's reward is still pending while arrows remain. Emptying the quiver releases it
  // on the next step: the count goes from 0 to 3 and the flag clears, so it is paid once.
  EXPECT_TRUE(GAdScript::GiveReward);
  GIBBET::GameManager::arrowCurrent(0);
  steps(1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 3);
  EXPECT_FALSE(GAdScript::GiveReward);
}

TEST_F(LevelUiTest, AVideoQuitEarlyShowsTheFailedPanel) {
  seconds(1.5f);
  ui().WatchReward();
  steps(1);
  ASSERT_TRUE(AdTestControl::overlayShowing());
  // The countdown has not been finished, so no reward is set pending and the failed panel follows
  // after its usual delay.
  ASSERT_TRUE(AdTestControl::closeOverlay()) << "closed before the end";
  steps(2);
  seconds(0.6f);
  EXPECT_FALSE(GAdScript::GiveReward);
  EXPECT_NE(shown("GameFail"), nullptr);
}

TEST_F(LevelUiTest, TheVideosHandlersAreAttachedOnceHoweverManyLevelsStart) {
  // The video object is shared by all levels, so the count is taken after the load in SetUp, and
  // three more loads must leave it unchanged. Handlers attached again at each start would run
  // several times for one closed video.
  const std::size_t first = RewardBasedVideoAd::Instance().OnAdClosed.size();
  for (int i = 0; i < 3; ++i) load("1");
  EXPECT_EQ(RewardBasedVideoAd::Instance().OnAdClosed.size(), first);
}

}  // namespace
}  // namespace tw::test
