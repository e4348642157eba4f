/*
 * Plays a slingshot level through its own buttons and checks the sound switch, the pause panel,
 * replaying and leaving for another scene. The tests register scenes and start LEVEL7 through
 * startLevel(), tap objects by their path under LevelUI, then read the outcome from PlayerPrefs,
 * Time, Global, Analytics and the current scene's name. Buttons on the pause panel can be pressed
 * only after pause() has opened it and run enough steps for them to grow in. Tests that loop over
 * cases reset the engine and start the level anew each time.
 */
#include "slingshot/game_play_controller.h"

#include "core/global.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite.h"
#include "platform/scene/application.h"
#include "platform/ui/image.h"
#include "presentation/audio_manager.h"
#include "slingshot/controls_fixture.h"

#include <string>

namespace tw::test {
namespace {

// The level's canvas with its sound player, as a level scene holds them.
const char* const kLevel = R"([{"template": "AudioManager"}, {"template": "SlingshotLevelUI", "name": "LevelUI"}])";

class GamePlayControllerTest : public ControlsTest {
 protected:
  // LEVEL7 with the canvas; the level select joins the build list when `withLevelSelect`.
  void startLevel(bool withLevelSelect = true) {
    // Set before the scene starts. The analytics test later expects this same 7 as the event's
    // "HomeLevel" value.
    Global::currentLevel = 7;
    scene("LEVEL7", kLevel);
    scene("AllGamesMainScene");
    // Leaving this scene out of the list is how a case makes the exit buttons fall back to
    // AllGamesMainScene.
    if (withLevelSelect) scene("LEVEL_SELECT_new");
    start("LEVEL7");
  }
  AudioSource& click() { return *AudioManager::Instance()->ClickSound; }
  // Opens the pause panel and lets its buttons grow in (on real time).
  void pause() {
    tap("LevelUI/PauseButton");
    steps(40);
  }
};

TEST_F(GamePlayControllerTest, TheSoundIconsFollowTheStoredSwitchAndSoundIsOnByDefault) {
  struct Case {
    int stored;  // -1: never stored
    bool on;
  };
  // Only 1 means on. A stored 2 shows the off icon and yet must stay 2, so starting a level may
  // not tidy up an existing value.
  for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    engine.reset();
    names.clear();
    PlayerPrefs::openInMemory();
    if (c.stored >= 0) PlayerPrefs::SetInt("SOUND", c.stored);
    startLevel();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(find("LevelUI/PausePanel/Panel/SoundSwitch/SoundOn")->activeSelf(), c.on);
    EXPECT_EQ(find("LevelUI/PausePanel/Panel/SoundSwitch/SoundOff")->activeSelf(), !c.on);
    // The -1 default tells a missing key from a stored 0. For the case that was never stored,
    // reading 1 proves that the start wrote the default.
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), c.stored >= 0 ? c.stored : 1);
  }
}

TEST_F(GamePlayControllerTest, MuteClicksWhileTheSoundIsOnAndSoundOnIsSilentWhileMuted) {
  startLevel();
  pause();
  ASSERT_TRUE(shown("LevelUI/PausePanel/Panel/SoundSwitch/SoundOn"));
  // The steps inside pause() have outlasted the pause button's click, so a sound heard after the
  // next tap can come only from that tap.
  ASSERT_FALSE(click().isPlaying()) << "the pause button's own click is over";
  click().Stop();

  tap("LevelUI/PausePanel/Panel/SoundSwitch/SoundOn");  // sound on: this button mutes
  EXPECT_TRUE(click().isPlaying()) << "heard: the sound was on";
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), 0);
  EXPECT_TRUE(shown("LevelUI/PausePanel/Panel/SoundSwitch/SoundOff"));
  EXPECT_FALSE(shown("LevelUI/PausePanel/Panel/SoundSwitch/SoundOn"));

  // The mute button's click may still be playing; stopping it keeps the silence check below about
  // the second tap alone.
  click().Stop();
  tap("LevelUI/PausePanel/Panel/SoundSwitch/SoundOff");
  EXPECT_FALSE(click().isPlaying()) << "silent: the sound was off when it was pressed";
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), 1);
  EXPECT_TRUE(shown("LevelUI/PausePanel/Panel/SoundSwitch/SoundOn"));

  tap("LevelUI/PausePanel/Panel/Resume");
  EXPECT_TRUE(click().isPlaying()) << "and the next button clicks again";
}

TEST_F(GamePlayControllerTest, PauseStopsTheGameClockUntilResumed) {
  startLevel();
  tap("LevelUI/PauseButton");
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(shown("LevelUI/PausePanel"));
  EXPECT_FALSE(shown("LevelUI/PauseButton"));
  EXPECT_FALSE(shown("LevelUI/ReplayButton"));
  const float clock = Time::time;
  steps(30);
  // Exact equality is right here: at time scale 0 each step adds nothing to the game clock, so
  // there is no rounding to allow for.
  EXPECT_EQ(Time::time, clock);

  tap("LevelUI/PausePanel/Panel/Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(shown("LevelUI/PausePanel"));
  EXPECT_TRUE(shown("LevelUI/PauseButton"));
  EXPECT_TRUE(shown("LevelUI/ReplayButton"));
}

TEST_F(GamePlayControllerTest, HomeAndMenuLeaveForTheLevelSelectOrTheHubInNormalTime) {
  struct Case {
    const char* button;
    bool withLevelSelect;
    const char* scene;
  };
  const Case cases[] = {
      {"LevelUI/PausePanel/Panel/Home", true, "LEVEL_SELECT_new"},
      {"LevelUI/PausePanel/Panel/Home", false, "AllGamesMainScene"},
      {"LevelUI/gameOverPanel/menu", true, "LEVEL_SELECT_new"},
      {"LevelUI/gameFailed/failMenu", false, "AllGamesMainScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.withLevelSelect ? " with" : " without"));
    engine.reset();
    names.clear();
    startLevel(c.withLevelSelect);
    const std::string button = c.button;
    // True for the two result-panel rows, whose paths lack "Pause"; the Home rows reach their
    // button through the pause panel instead.
    const bool result = button.find("Pause") == std::string::npos;
    if (button.find("gameOverPanel") != std::string::npos) setShown("LevelUI/gameOverPanel", true);
    if (button.find("gameFailed") != std::string::npos) setShown("LevelUI/gameFailed", true);
    // The result buttons wait for the level's ad logic, which this level leaves out.
    if (result) setShown(button, true);
    // This has to come before pause(): with the clock stopped these buttons would never finish
    // growing in.
    if (result) steps(60);  // the result panel's buttons grow in on game time
    pause();
    ASSERT_EQ(Time::timeScale, 0.0f);
    if (result) setShown("LevelUI/PausePanel", false);  // a result panel shown over a paused game
    tap(button);
    // The assert above saw 0, so the 1 is the button's doing. Without it the next scene would open
    // with its clock stopped.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(sceneName(), c.scene);
  }
}

TEST_F(GamePlayControllerTest, ReplayCountsATryAndHomeClearsTheTries) {
  startLevel();
  // Different starting values, neither of them zero, show that each counter is raised by one
  // rather than set: 3 becomes 4 and 1 becomes 2.
  Global::retryCount = 3;
  Global::noOfTries = 1;
  Global::useAnalytics = true;
  tap("LevelUI/ReplayButton");
  EXPECT_EQ(Global::retryCount, 4);
  EXPECT_EQ(Global::noOfTries, 2);
  EXPECT_TRUE(Global::tutorialDisplaye) << "a replayed level 1 skips its tutorial";
  EXPECT_EQ(GameScript::sceneName, "LEVEL7");
  steps(1);
  EXPECT_EQ(sceneName(), "LEVEL7") << "the level's ad logic loaded it again";
  EXPECT_FALSE(GameScript::isReplay) << "and the new level's start cleared the request";

  // Gives Home something to clear, along with the two tries left by the replay. The world's name
  // becomes the prefix of the event, hence "D_HomeButton".
  Global::isSkipActive = true;
  Global::world = "D";
  steps(1);
  pause();
  tap("LevelUI/PausePanel/Panel/Home");
  EXPECT_EQ(Global::noOfTries, 0);
  EXPECT_FALSE(Global::isSkipActive);
  const auto events = Analytics::recent();
  ASSERT_FALSE(events.empty());
  // Other events may come before it, so only the last is looked at. A missing "HomeLevel" key or a
  // value that is not an int throws and fails the test.
  const AnalyticsEvent& home = events.back();
  EXPECT_EQ(home.name, "D_HomeButton");
  EXPECT_EQ(std::get<int>(home.values.at("HomeLevel")), 7);
}

TEST_F(GamePlayControllerTest, HomeSendsNoEventWithoutAnalytics) {
  startLevel();
  Global::useAnalytics = false;
  pause();
  tap("LevelUI/PausePanel/Panel/Home");
  EXPECT_EQ(sceneName(), "LEVEL_SELECT_new");
  // Stricter than looking for a missing Home event: nothing else in this run may have been
  // recorded either.
  EXPECT_TRUE(Analytics::recent().empty());
}

}  // namespace
}  // namespace tw::test
