/*
 * Exercises the menus around both games: the Gibbet main menu, the hub, the Slingshot result
 * screen and the scene holding several levels, plus the catalogue that orders the level scenes.
 * State passes between scenes through the statics of Global, GlobalValue and LevelsHandler and
 * through PlayerPrefs, so looped cases set them after restart() and before the step that reads
 * them. Some tests click real buttons; others put a component into a plain scene, call it directly
 * and run one more frame before checking which scene is active.
 */
#include "navigation_fixture.h"

#include "core/stored_keys.h"
#include "navigation/games_handler.h"
#include "navigation/go_to_main_menu.h"
#include "navigation/main_menu_ui.h"
#include "navigation/menuctrl.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/scene_catalogue.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/input/key_code.h"
#include "platform/ui/image.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_manager.h"
#include "support/log_capture.h"

#include <vector>

namespace tw::test {
namespace {

class MenusTest : public NavigationTest {
 protected:
  // The base set-up runs first; the two audio singletons are then cleared so that no test begins
  // with a manager another test left behind.
  void SetUp() override {
    NavigationTest::SetUp();
    AudioManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }
  std::string spriteOf(const std::string& path) {
    const Sprite& s = component<ui::Image>(path).sprite;
    return s ? s.name() : "";
  }
  // The Gibbet main menu with a Gibbet SoundManager beside it.
  void startGibbetMenu() {
    start("Main Menu_Gibbet");
    // The manager is added once the scene is loaded, and gets one frame before a test reads its
    // volumes or presses a switch.
    GameObject::Create("SoundManager").AddComponent<SoundManager>();
    frames(1);
  }
  menuctrl& resultScreen() {
    GameObject& screen = GameObject::Create("Result");
    return screen.AddComponent<menuctrl>();
  }
};

TEST_F(MenusTest, TheGibbetMenuShowsTheSoundSwitchesAsItStarts) {
  struct Case {
    bool sound, music;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
    restart();
    // Both switches are set between restart() and start(), since the pictures are settled as the
    // menu starts. Sound and SoundNew are two pictures of the one effects switch.
    GlobalValue::isSound = c.sound;
    GlobalValue::isMusic = c.music;
    start("Main Menu_Gibbet");
    EXPECT_EQ(spriteOf("Canvas/MenuUI/Sound"), c.sound ? "on" : "off");
    EXPECT_EQ(spriteOf("Canvas/MenuUI/SoundNew"), c.sound ? "on" : "off");
    EXPECT_EQ(spriteOf("Canvas/MenuUI/Music"), c.music ? "on" : "off");
  }
}

TEST_F(MenusTest, TheSoundButtonSwitchesOnlyEffectsTheMusicButtonOnlyMusic) {
  struct Case {
    const char* button;
    bool sound, music;            // before
    bool soundAfter, musicAfter;  // after one press
  };
  for (Case c : {Case{"Sound", true, true, false, true}, Case{"Sound", false, true, true, true},
                 Case{"SoundNew", true, false, false, false}, Case{"Sound", false, false, true, false},
                 Case{"Music", true, true, true, false}, Case{"Music", true, false, true, true},
                 Case{"Music", false, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.button << " from sound " << c.sound << " music " << c.music);
    restart();
    // The switches are set in memory, not in PlayerPrefs, so the HasKey checks below can tell that
    // a press stored its own key and not the other one.
    GlobalValue::isSound = c.sound;
    GlobalValue::isMusic = c.music;
    startGibbetMenu();
    const float musicVolumeBefore = SoundManager::MusicVolume();
    const float soundVolumeBefore = SoundManager::SoundVolume();
    clickOn(std::string("Canvas/MenuUI/") + c.button);
    EXPECT_EQ(GlobalValue::isSound, c.soundAfter);
    EXPECT_EQ(GlobalValue::isMusic, c.musicAfter);
    EXPECT_FALSE(AudioListener::pause) << "neither switch holds all sound";
    EXPECT_EQ(spriteOf("Canvas/MenuUI/Music"), c.musicAfter ? "on" : "off");
    EXPECT_EQ(spriteOf("Canvas/MenuUI/Sound"), c.soundAfter ? "on" : "off");
    EXPECT_EQ(spriteOf("Canvas/MenuUI/SoundNew"), c.soundAfter ? "on" : "off");
    if (std::string(c.button) == "Music") {
      EXPECT_EQ(SoundManager::MusicVolume(), c.musicAfter ? 1.0f : 0.0f);
      EXPECT_EQ(SoundManager::SoundVolume(), soundVolumeBefore);
      EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::gibbetMusic, -1), c.musicAfter ? 1 : 0);
      EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::gibbetSound));
    } else {
      EXPECT_EQ(SoundManager::SoundVolume(), c.soundAfter ? 1.0f : 0.0f);
      EXPECT_EQ(SoundManager::MusicVolume(), musicVolumeBefore);
      EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::gibbetSound, -1), c.soundAfter ? 1 : 0);
      EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::gibbetMusic));
    }
  }
}

TEST_F(MenusTest, PlayOpensTheLevelPanelInPlaceOfTheMenu) {
  start("Main Menu_Gibbet");
  // Find passes over inactive objects, so here and below an empty result means hidden, not
  // missing.
  EXPECT_FALSE(GameObject::Find("Canvas/LevelPanel"));
  clickOn("Canvas/MenuUI/Play");
  EXPECT_TRUE(object("Canvas/LevelPanel").activeSelf());
  EXPECT_FALSE(GameObject::Find("Canvas/ExitButton"));
  EXPECT_FALSE(GameObject::Find("Environment"));
  EXPECT_FALSE(GameObject::Find("Canvas/MenuUI"));
}

TEST_F(MenusTest, TheBackKeyAndTheExitButtonQuitTheAppAndTheRateButtonOpensItsAddress) {
  start("Main Menu_Gibbet");
  frames(3);
  EXPECT_FALSE(Application::quitRequested());
  push(InputEvent::keyDown(KeyCode::Escape));
  frames(1);
  EXPECT_TRUE(Application::quitRequested());

  // The first request is cleared and the key released, so that the next true comes from the exit
  // button and not from the back key.
  Application::clearQuitRequest();
  push(InputEvent::keyUp(KeyCode::Escape));
  frames(1);
  clickOn("Canvas/ExitButton");
  EXPECT_TRUE(Application::quitRequested());

  clickOn("Canvas/MenuUI/Rate");
  EXPECT_EQ(Device::openedUrls(), (std::vector<std::string>{"https://example.org/tarnwick"}));
}

TEST_F(MenusTest, TheMenusChainThroughTheHub) {
  struct Case {
    const char* hubButton;
    const char* scene;
  };
  for (Case c : {Case{"Canvas/Gibbet", "Main Menu_Gibbet"}, Case{"Canvas/Slingshot", "MainMenu"}}) {
    SCOPED_TRACE(c.hubButton);
    restart();
    start("Main Menu_Gibbet");
    clickOn("Canvas/MenuUI/Hub");
    EXPECT_EQ(activeScene(), "AllGamesMainScene");
    clickOn(c.hubButton);
    EXPECT_EQ(activeScene(), c.scene);
  }
}

TEST_F(MenusTest, AHubIndexOutsideTheListLoadsNothing) {
  start("AllGamesMainScene");
  GamesHandler& games = component<GamesHandler>("Games");
  // The list size is pinned first: with two entries, 2 is the nearest index past the end and -1
  // the nearest before it.
  ASSERT_EQ(games._gamesData.size(), 2u);
  for (int index : {2, -1}) {
    LogCapture log;
    games.SelectGame(index);
    frames(1);
    EXPECT_EQ(activeScene(), "AllGamesMainScene");
    EXPECT_TRUE(log.contains("warning", "no game at index " + std::to_string(index)));
  }
}

TEST_F(MenusTest, AHubEntryThatIsNotASceneNameRefusesTheSceneFile) {
  struct Case {
    const char* file;
    const char* why;
  };
  for (Case c : {Case{"hub_unknown_key", "unknown key \"scene\""},
                 Case{"hub_not_object", "expected an object with \"gameName\""},
                 Case{"hub_wrong_type", "expected a string"}}) {
    SCOPED_TRACE(c.file);
    const std::string file =
        std::string(TW_TEST_FIXTURES) + "/navigation/refused/" + c.file + ".json";
    // Each case names a scene file whose _gamesData is malformed. The load has to throw, and the
    // message has to name both the field and the reason; ADD_FAILURE is reached only if nothing
    // was thrown.
    try {
      engine->loadSceneNow("Refused", -1, file);
      ADD_FAILURE() << "accepted";
    } catch (const SceneLoadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("_gamesData"), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

TEST_F(MenusTest, GoToMenuAlwaysLeavesTheFirstLevelSetAndLoadsTheSlingshotMenu) {
  // The level set before is overwritten whatever it was, even 0, which is no level.
  for (int level : {0, 1, 17, 224}) {
    SCOPED_TRACE(level);
    restart();
    Global::currentLevel = level;
    start("1");
    GameObject::Create("Menu").AddComponent<GoToMainMenu>();
    EXPECT_EQ(object("Menu").SendMessage("GoToMenu"), 1);
    frames(1);
    EXPECT_EQ(Global::currentLevel, 1);
    // With this flag set, the Slingshot menu opens on its world cards instead of the title.
    EXPECT_TRUE(Global::fromLevelSelection);
    EXPECT_EQ(activeScene(), "MainMenu");
  }
}

TEST_F(MenusTest, NextLevelJumpsAfterTheLastLevelOfAStretchAndOtherwiseShowsTheNextChild) {
  struct Case {
    int level;
    const char* scene;
    int handlerLevel;  // LevelsHandler::level afterwards
  };
  // The first four rows end a stretch and load another scene, so the counter stays at 1. Levels 1
  // and 113 do not: the scene stays and the counter goes from 1 to 2 for both, because it counts
  // the children of "Levels", not Slingshot level numbers.
  for (Case c : {Case{12, "LEVEL113", 1}, Case{24, "LEVEL213", 1}, Case{150, "LEVEL13", 1},
                 Case{224, "LEVEL25", 1}, Case{1, "All_LevelsCatapult", 2},
                 Case{113, "All_LevelsCatapult", 2}}) {
    SCOPED_TRACE(c.level);
    restart();
    Global::currentLevel = c.level;
    Global::noOfTries = 4;
    Global::isSkipActive = true;
    start("All_LevelsCatapult");
    EXPECT_TRUE(object("Levels/Level 1").activeSelf());
    // The 99 has no bearing on the result; Global::currentLevel decides where to go.
    resultScreen().NextLevel(99);
    frames(1);
    EXPECT_EQ(activeScene(), c.scene);
    EXPECT_EQ(LevelsHandler::level, c.handlerLevel);
    EXPECT_EQ(Global::noOfTries, 0);
    EXPECT_FALSE(Global::isSkipActive);
    if (c.handlerLevel == 2) {
      EXPECT_TRUE(object("Levels/Level 2").activeSelf());
      EXPECT_FALSE(GameObject::Find("Levels/Level 1"));
    }
  }
}

TEST_F(MenusTest, NextLevelFromALevelOfItsOwnSceneLoadsTheNextLevel) {
  struct Case {
    int level;
    const char* from;
    const char* to;
  };
  // LEVEL5 is not in the fixture's build list: the level select stands in for it.
  for (Case c : {Case{3, "LEVEL3", "LEVEL4"}, Case{12, "LEVEL3", "LEVEL113"},
                 Case{4, "LEVEL4", "LEVEL_SELECT_new"}}) {
    SCOPED_TRACE(c.level);
    restart();
    // The level number decides, not the scene that is running: 12 started from LEVEL3 still jumps
    // to LEVEL113.
    Global::currentLevel = c.level;
    start(c.from);
    resultScreen().NextLevel(0);
    frames(1);
    EXPECT_EQ(activeScene(), c.to);
    EXPECT_EQ(LevelsHandler::level, 1) << "the counter of the scene of several levels stays";
  }
}

TEST_F(MenusTest, RetryLoadsTheCurrentLevelAndCountsTheTry) {
  Global::currentLevel = 3;
  Global::noOfTries = 1;
  start("1");
  resultScreen().Load(7);  // the argument is not used
  frames(1);
  EXPECT_EQ(activeScene(), "LEVEL3");
  EXPECT_TRUE(Global::tutorialDisplaye);
  // A retry adds to the count, 1 + 1 = 2, where NextLevel and GoBack set it back to 0.
  EXPECT_EQ(Global::noOfTries, 2);
}

TEST_F(MenusTest, BackToTheLevelSelectReportsWhetherTheLevelWasCleared) {
  struct Case {
    bool useAnalytics;
    bool cleared;
    const char* event;  // "" for none
  };
  for (Case c : {Case{false, true, ""}, Case{true, true, "5_GOPopup _True"},
                 Case{true, false, "5_GOPopup _False"}}) {
    SCOPED_TRACE(c.event);
    restart();
    Global::useAnalytics = c.useAnalytics;
    Global::currentLevel = 5;
    // retryCount and noOfTries hold different values, so the 3 expected in the event can be told
    // apart from the number of tries.
    Global::retryCount = 3;
    Global::noOfTries = 2;
    Global::isSkipActive = true;
    // Cleared means that stars are stored for the level; with no entry the event name ends in
    // False.
    if (c.cleared) PlayerPrefs::SetInt(StoredKeys::level(5), 2);
    start("1");
    resultScreen().GoBack();
    frames(1);
    EXPECT_EQ(activeScene(), "LEVEL_SELECT_new");
    EXPECT_EQ(Global::noOfTries, 0);
    EXPECT_FALSE(Global::isSkipActive);
    const std::vector<AnalyticsEvent> sent = Analytics::recent();
    if (*c.event == '\0') {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].name, c.event);
      EXPECT_EQ(sent[0].values, (AnalyticsValues{{"retryCount", 3}}));
    }
  }
}

TEST_F(MenusTest, ResultButtonsClickOnlyWhileTheStoredSoundIsOn) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    restart();
    PlayerPrefs::SetInt("SOUND", sound);
    start("1");
    GameObject& audio = GameObject::Create("AudioManager");
    std::vector<AudioSource*> slots;
    // The sources are added before the AudioManager, in slot order, so they are on the object when
    // it starts. Play on awake is off, otherwise a slot could sound without having been asked to.
    for (int i = 0; i < AudioManager::kSlotCount; ++i) {
      AudioSource& s = audio.AddComponent<AudioSource>();
      s.setPlayOnAwake(false);
      s.setClip(AudioClip::fromSamples("slot" + std::to_string(i), std::vector<float>(44100, 0.1f)));
      slots.push_back(&s);
    }
    audio.AddComponent<AudioManager>();
    frames(1);
    ASSERT_TRUE(AudioManager::Instance());
    Global::currentLevel = 3;
    resultScreen().Load(3);
    EXPECT_EQ(slots[6]->isPlaying(), sound == 1) << "slot 6 is the click";
    for (int i = 0; i < AudioManager::kSlotCount; ++i) {
      if (i != 6 && i != 0) {
        EXPECT_FALSE(slots[i]->isPlaying()) << "slot " << i;
      }
    }
    frames(1);
    EXPECT_EQ(activeScene(), "LEVEL3");
  }
}

TEST_F(MenusTest, TheMultiLevelSceneShowsTheChildOfTheCounterAndNothingOutsideTheList) {
  struct Case {
    int level;
    int shown;  // 0: none
  };
  // The counter is one-based over three children, so 0 and 4 are the nearest values outside; they
  // show no child and log a warning instead.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.level);
    restart();
    LevelsHandler::level = c.level;
    LogCapture log;
    start("All_LevelsCatapult");
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(GameObject::Find("Levels/Level " + std::to_string(i)) != nullptr, i == c.shown)
          << "Level " << i;
    }
    EXPECT_EQ(log.contains("warning", "not among the 3 levels"), c.shown == 0);
  }
}

TEST(SceneCatalogue, TheSlingshotLevelsFollowEachOtherThroughTheThreeWorlds) {
  std::vector<int> order;
  // The play order is not numeric: 12 leads to 113, 150 back to 13, 24 to 213 and 224 to 25. The
  // stretches hold 12 + 38 + 12 + 12 + 12 = 86 levels.
  for (auto [first, last] : {std::pair{1, 12}, std::pair{113, 150}, std::pair{13, 24},
                             std::pair{213, 224}, std::pair{25, 36}}) {
    for (int n = first; n <= last; ++n) order.push_back(n);
  }
  // Stops one short of the end, since the last level, 36, has no successor to compare with.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    ASSERT_TRUE(Scenes::isSlingshotLevel(order[i])) << order[i];
    EXPECT_EQ(Scenes::slingshotNextLevel(order[i]), "LEVEL" + std::to_string(order[i + 1]))
        << "after " << order[i];
  }
  // Every level scene is in the order once.
  int levels = 0;
  // The scan looks for strays: 86 hits mean that besides the 85 levels asserted above just one
  // more number from -5 to 400 counts as a level.
  for (int n = -5; n <= 400; ++n) levels += Scenes::isSlingshotLevel(n) ? 1 : 0;
  EXPECT_EQ(static_cast<std::size_t>(levels), order.size());
  std::vector<int> jumps;
  for (int n : order) {
    if (Scenes::slingshotJumpAfter(n)) jumps.push_back(n);
  }
  // A jump is reported only for the last level of the first four stretches; 36, the end of the
  // order, has none.
  EXPECT_EQ(jumps, (std::vector<int>{12, 150, 24, 224}));
}

TEST(SceneCatalogue, TheGibbetLevelsAreTheBuildIndexesThatHoldTheirOwnNumber) {
  struct Case {
    std::vector<std::string> build;
    std::vector<int> levels;
  };
  // A name counts when it holds the number of its own index. "07" at index 2 and "40" at index 3
  // do not, and a gap does not stop the search: 3 and 5 are still found after "07" and "LEVEL4".
  const Case cases[] = {
      {{"SplashScreen", "1", "2", "3", "LOADING_SCENE"}, {1, 2, 3}},
      {{"1", "2", "3"}, {}},  // every name one index early: none holds its own number
      {{"Menu", "1", "07", "3", "LEVEL4", "5"}, {1, 3, 5}},  // a gap where the name differs
      {{"Menu", "1", "2", "40", "4"}, {1, 2, 4}},
      {{"SplashScreen"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelsHandler_Gibbet::levelsIn(c.build), c.levels);
  }
}

}  // namespace
}  // namespace tw::test
