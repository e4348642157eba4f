// The Slingshot main menu as a player uses it: the world totals and locks, the world buttons,
// the sound toggle, the world selection and the back key, the rate prompt, the exit and
// paid-edition panels, the lock popups, the hub, and the menu interstitial.
#include "main_menu_fixture.h"

#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <vector>

namespace tw::test {
namespace {

using Levels = std::vector<int>;

// Stores `stars` for each of `levels`.
void store(const Levels& levels, int stars) {
  for (int n : levels) PlayerPrefs::SetInt(StoredKeys::level(n), stars);
}
Levels range(int from, int to) {
  Levels l;
  for (int n = from; n <= to; ++n) l.push_back(n);
  return l;
}

class MainMenuWorldsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    // The menu starts without an address, so its fetch fails at once and stays out of the way.
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
  }
  void TearDown() override {
    MainMenuTest::TearDown();
    Screen::reset();
  }
  std::string countOn(const std::string& card) {
    return component<ui::Text>("Canvas/WorldPanel/Cards/" + card + "/Stars/Count").text;
  }
  void openWorlds() {
    clickOn("Canvas/UIComponents/Play");
    frames(40);  // 0.5 s and a little
    ASSERT_TRUE(shown("Canvas/WorldPanel"));
  }
  AudioSource& clickSound() { return *AudioManager::Instance()->ClickSound; }
};

// The totals sum the stored stars of each world's levels only, and a world opens at its
// threshold of the world before it: the Snow looks only at the Desert.
TEST_F(MainMenuWorldsTest, WorldTotalsAndUnlocksFollowTheStoredStars) {
  struct Case {
    const char* what;
    std::function<void()> stars;
    int forest, desert, snow;
  };
  const Case cases[] = {
      {"fresh", [] {}, 0, 0, 0},
      // 12 x 3 + 21 x 2 + 1 = 79: one short of the Desert.
      {"Forest 79",
       [] {
         store(range(1, 12), 3);
         store(range(113, 133), 2);
         store({134}, 1);
       },
       79, 0, 0},
      {"Forest 80",
       [] {
         store(range(1, 12), 3);
         store(range(113, 134), 2);
       },
       80, 0, 0},
      // Desert 40 opens the Snow with the Desert itself still locked.
      {"Desert 40, Forest 10",
       [] {
         store(range(1, 5), 2);
         store(range(13, 24), 3);
         store({213, 214}, 2);
       },
       10, 40, 0},
      {"Desert 39",
       [] {
         store(range(13, 24), 3);
         store({213}, 3);
       },
       0, 39, 0},
      // Numbers that are no level, or the edges between the worlds, count nowhere.
      {"not levels",
       [] {
         store({0, 37, 100, 112, 151, 212, 225}, 3);
         store({150}, 1);
         store({224}, 2);
         store({36}, 3);
       },
       1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
    c.stars();
    EXPECT_EQ(MainMenuController::getNatureStars(), c.forest);
    EXPECT_EQ(MainMenuController::getDesertStars(), c.desert);
    EXPECT_EQ(MainMenuController::getSnowStars(), c.snow);
    const bool desertOpen = c.forest >= 80, snowOpen = c.desert >= 40;
    EXPECT_EQ(MainMenuController::isDesserUnlock(), desertOpen);
    EXPECT_EQ(MainMenuController::isSnowUnlock(), snowOpen);

    start("MainMenu");
    Global::fromLevelSelection = false;
    menu().showWorldSelection2();
    frames(1);
    EXPECT_EQ(countOn("Forest"), std::to_string(c.forest));
    EXPECT_EQ(shown("Canvas/WorldPanel/Cards/Desert/Lock"), !desertOpen);
    EXPECT_EQ(shown("Canvas/WorldPanel/Cards/Snow/Lock"), !snowOpen);
    // Every card's badge shows: an open world's total, a locked one's the stars that open it.
    EXPECT_TRUE(shown("Canvas/WorldPanel/Cards/Desert/Stars"));
    EXPECT_TRUE(shown("Canvas/WorldPanel/Cards/Snow/Stars"));
    EXPECT_EQ(countOn("Desert"), desertOpen ? std::to_string(c.desert) : "80");
    EXPECT_EQ(countOn("Snow"), snowOpen ? std::to_string(c.snow) : "40");

    // The world buttons: an open world asks for the level select, a locked one shows its popup.
    for (const char* world : {"D", "S"}) {
      SCOPED_TRACE(world);
      LogCapture log;
      const bool open = std::string(world) == "D" ? desertOpen : snowOpen;
      const std::string card = std::string(world) == "D" ? "Desert" : "Snow";
      const std::string popup = std::string(world) == "D" ? "Canvas/LockPopup" : "Canvas/SnowLockPopup";
      clickOn("Canvas/WorldPanel/Cards/" + card);
      EXPECT_EQ(Global::world, world) << "set also for a locked world";
      EXPECT_EQ(shown(popup), !open);
      EXPECT_EQ(levelSelectAsked(log), open);
      if (activeScene() != "MainMenu") break;
      if (!open) {
        clickOn(popup + "/Panel/Ok");
        EXPECT_FALSE(shown(popup)) << "each lock popup closes with its own button";
      }
    }
  }
}

TEST_F(MainMenuWorldsTest, TheForestIsAlwaysOpenAndAnUnknownWorldDoesNothing) {
  start("MainMenu");
  LogCapture log;
  menu().PlayGame("X");
  frames(1);
  EXPECT_EQ(Global::world, "X");
  EXPECT_FALSE(levelSelectAsked(log));
  EXPECT_FALSE(shown("Canvas/LockPopup") || shown("Canvas/SnowLockPopup"));
  menu().showWorldSelection2();
  clickOn("Canvas/WorldPanel/Cards/Forest");
  EXPECT_EQ(Global::world, "N");
  EXPECT_TRUE(levelSelectAsked(log));
}

// The toggle shows the stored switch (stored as on when absent); each button's click is judged
// on the switch before it changes, so muting is heard and unmuting is not.
TEST_F(MainMenuWorldsTest, TheSoundToggleStoresTheSwitchAndClicksAsJudgedBeforeTheChange) {
  for (int stored : {-1, 1, 0}) {
    SCOPED_TRACE(stored);
    restart();
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
    if (stored >= 0) PlayerPrefs::SetInt(StoredKeys::SOUND, stored);
    start("MainMenu");
    const bool on = stored != 0;
    EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::SOUND, -1), on ? 1 : 0);
    EXPECT_EQ(shown("Canvas/UIComponents/SoundToggle/Sound"), on);
    EXPECT_EQ(shown("Canvas/UIComponents/SoundToggle/Mute"), !on);
  }
  ASSERT_NE(AudioManager::Instance(), nullptr) << "the menu brings the Slingshot audio";
  clickOn("Canvas/UIComponents/SoundToggle/Mute");  // off now: the Sound operation
  EXPECT_FALSE(clickSound().isPlaying()) << "switched on from off: no click";
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::SOUND, -1), 1);
  EXPECT_TRUE(shown("Canvas/UIComponents/SoundToggle/Sound"));
  EXPECT_FALSE(shown("Canvas/UIComponents/SoundToggle/Mute"));
  frames(2);
  EXPECT_TRUE(AudioManager::Instance()->BGMusic->isPlaying());

  clickOn("Canvas/UIComponents/SoundToggle/Sound");  // the Mute operation
  EXPECT_TRUE(clickSound().isPlaying()) << "switched off from on: the click is heard";
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::SOUND, -1), 0);
  EXPECT_FALSE(shown("Canvas/UIComponents/SoundToggle/Sound"));
  EXPECT_TRUE(shown("Canvas/UIComponents/SoundToggle/Mute"));
  frames(2);
  EXPECT_FALSE(AudioManager::Instance()->BGMusic->isPlaying());
}

TEST_F(MainMenuWorldsTest, PlayOpensTheWorldsHalfASecondLaterAndTheBackKeyReturns) {
  start("MainMenu");
  clickOn("Canvas/UIComponents/Play");
  frames(25);  // the press and release took three frames: about 0.45 s since the click
  EXPECT_TRUE(shown("Canvas/UIComponents"));
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
  frames(6);
  EXPECT_FALSE(shown("Canvas/UIComponents"));
  EXPECT_TRUE(shown("Canvas/WorldPanel"));

  back();
  EXPECT_TRUE(shown("Canvas/UIComponents"));
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
  // On the title the key does nothing to see: no panel, no quit, no other scene.
  back();
  EXPECT_TRUE(shown("Canvas/UIComponents"));
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(activeScene(), "MainMenu");
}

// The three cards and their ribbons stay whole on every screen shape, the window turned while
// the worlds show included, and a tap on a card still reaches it; the row is never enlarged.
TEST_F(MainMenuWorldsTest, TheWorldCardsFitEveryScreenShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1280, 720}, {1024, 768}, {1680, 720}, {720, 1280}, {600, 1024}};
  Global::fromLevelSelection = true;
  start("MainMenu");
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Screen::setSize(s.width, s.height);
    frames(2);
    Canvas::ForceUpdateCanvases();
    for (const char* card : {"Forest", "Desert", "Snow"}) {
      SCOPED_TRACE(card);
      for (const std::string part : {"", "/Ribbon", "/Stars"}) {
        const std::string path = std::string("Canvas/WorldPanel/Cards/") + card + part;
        const auto corners = dynamic_cast<RectTransform&>(object(path).transform()).worldCorners();
        EXPECT_GE(std::min(corners[0].x, corners[1].x), 0.0f) << path;
        EXPECT_LE(std::max(corners[2].x, corners[3].x), static_cast<float>(s.width)) << path;
      }
    }
    EXPECT_LE(object("Canvas/WorldPanel/Cards").transform().localScale().x, 1.0f);
  }
  // At the shape the menu is drawn for nothing is shrunk.
  Screen::setSize(1280, 720);
  frames(2);
  EXPECT_EQ(object("Canvas/WorldPanel/Cards").transform().localScale().x, 1.0f);
  // On a portrait screen the outer card still takes the tap: the Snow's lock popup opens.
  Screen::setSize(720, 1280);
  frames(2);
  clickOn("Canvas/WorldPanel/Cards/Snow");
  EXPECT_TRUE(shown("Canvas/SnowLockPopup"));
}

TEST_F(MainMenuWorldsTest, ComingBackFromALevelSelectOpensTheWorldsAtOnce) {
  Global::fromLevelSelection = true;
  start("MainMenu");
  EXPECT_TRUE(shown("Canvas/WorldPanel"));
  EXPECT_FALSE(shown("Canvas/UIComponents"));
  EXPECT_FALSE(Global::fromLevelSelection);
  // The world panel's own back button leads to the title (no rate prompt without "level24").
  clickOn("Canvas/WorldPanel/Back");
  EXPECT_TRUE(shown("Canvas/UIComponents"));
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
}

TEST_F(MainMenuWorldsTest, TheRatePromptOpensOnLeavingTheWorldsUntilRateNow) {
  PlayerPrefs::SetInt(StoredKeys::level(24), 2);
  Global::fromLevelSelection = true;
  start("MainMenu");
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    clickOn("Canvas/WorldPanel/Back");
    EXPECT_TRUE(shown("Canvas/RateUsPopup"));
    EXPECT_TRUE(shown("Canvas/WorldPanel")) << "the world panel stays under the prompt";
    clickOn("Canvas/RateUsPopup/Panel/Later");
    EXPECT_FALSE(shown("Canvas/RateUsPopup"));
    EXPECT_FALSE(shown("Canvas/WorldPanel"));
    EXPECT_TRUE(shown("Canvas/UIComponents"));
    EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::RATED));
    menu().showWorldSelection2();
  }
  clickOn("Canvas/WorldPanel/Back");
  clickOn("Canvas/RateUsPopup/Panel/Okay");
  EXPECT_EQ(Device::openedUrls(),
            std::vector<std::string>{"market://details?id=" + Settings::current().store.slingshotId});
  EXPECT_EQ(PlayerPrefs::GetString(StoredKeys::RATED, ""), "Y");
  EXPECT_FALSE(shown("Canvas/RateUsPopup"));
  EXPECT_TRUE(shown("Canvas/WorldPanel"));
  clickOn("Canvas/WorldPanel/Back");
  EXPECT_FALSE(shown("Canvas/RateUsPopup")) << "never again once rated";
  EXPECT_TRUE(shown("Canvas/UIComponents"));
}

TEST_F(MainMenuWorldsTest, TheExitPanelAsksBeforeQuittingAndReportsTheLevelLeft) {
  for (bool analytics : {false, true}) {
    SCOPED_TRACE(analytics);
    restart();
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
    start("MainMenu");
    Global::useAnalytics = analytics;
    Global::exitLevel = 17;
    clickOn("Canvas/UIComponents/Exit");
    EXPECT_TRUE(shown("Canvas/ExitPanel"));
    EXPECT_FALSE(shown("Canvas/UIComponents"));
    back();  // the back key answers no
    EXPECT_FALSE(shown("Canvas/ExitPanel"));
    EXPECT_TRUE(shown("Canvas/UIComponents"));
    EXPECT_FALSE(Application::quitRequested());

    clickOn("Canvas/UIComponents/Exit");
    clickOn("Canvas/ExitPanel/Panel/Yes");
    EXPECT_TRUE(Application::quitRequested());
    const auto sent = Analytics::recent();
    if (analytics) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].name, " EXIT ");
      EXPECT_EQ(sent[0].values, (AnalyticsValues{{"LEVEL", 17}}));
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(MainMenuWorldsTest, ThePaidEditionPanelReportsItselfAndLinksToItsStorePage) {
  for (bool analytics : {false, true}) {
    SCOPED_TRACE(analytics);
    restart();
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
    start("MainMenu");
    Global::useAnalytics = analytics;
    clickOn("Canvas/UIComponents/Pro");
    EXPECT_TRUE(shown("Canvas/ProPopupPanel"));
    EXPECT_FALSE(shown("Canvas/UIComponents"));
    std::vector<std::string> events;
    for (const auto& e : Analytics::recent()) events.push_back(e.name);
    EXPECT_EQ(events, analytics ? std::vector<std::string>{" PRO "} : std::vector<std::string>{});
    if (analytics) EXPECT_EQ(Analytics::recent()[0].values, (AnalyticsValues{{"PRO", std::string("MENU")}}));

    clickOn("Canvas/ProPopupPanel/Panel/Get");
    EXPECT_EQ(Device::openedUrls(), std::vector<std::string>{"market://details?id=" +
                                                             Settings::current().store.slingshotProId});
    clickOn("Canvas/ProPopupPanel/Panel/Close");
    EXPECT_FALSE(shown("Canvas/ProPopupPanel"));
    EXPECT_TRUE(shown("Canvas/UIComponents"));
  }
}

TEST_F(MainMenuWorldsTest, TheHubOpensTheMenuAndTheMenuGoesBackToTheHub) {
  start("AllGamesMainScene");
  clickOn("Canvas/Games/Slingshot");
  EXPECT_EQ(activeScene(), "MainMenu");
  frames(1);
  clickOn("Canvas/UIComponents/Hub");
  EXPECT_EQ(activeScene(), "AllGamesMainScene");
}

TEST_F(MainMenuWorldsTest, LeavingTheAppInTheMenuReportsTheWorldWhileAnalyticsIsOn) {
  start("MainMenu");
  Global::world = "D";
  engine->setApplicationPaused(true);
  engine->setApplicationPaused(false);
  EXPECT_TRUE(Analytics::recent().empty());
  Global::useAnalytics = true;
  engine->setApplicationPaused(true);
  const auto sent = Analytics::recent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "D_DeviceHome");
  EXPECT_EQ(sent[0].values, (AnalyticsValues{{"DeviceHome", std::string("Main Menu")}}));
  engine->setApplicationPaused(false);
  EXPECT_EQ(Analytics::recent().size(), 1u) << "only the pause is reported";
}

// The menu interstitial: shown when one was asked for and has loaded; otherwise the level select.
TEST_F(MainMenuWorldsTest, TheMenuInterstitialShowsWhenLoadedAndElseTheLevelSelectOpens) {
  struct Case {
    const char* what;
    bool request, fill;
  };
  for (Case c : {Case{"never asked for", false, false}, Case{"no fill", true, false},
                 Case{"loaded", true, true}}) {
    SCOPED_TRACE(c.what);
    restart();
    setWeb([](WebSettings& w) { w.remoteConfigUrl = ""; });
    start("MainMenu");
    if (c.request) {
      menu().RequestInterstitialAds();
      AdTestControl::completeLoads(AdNetwork::Primary, c.fill);
      frames(2);
    }
    LogCapture log;
    menu().showInterstitialAd();
    frames(1);
    const bool shows = c.request && c.fill;
    EXPECT_EQ(AdTestControl::overlayShowing(), shows);
    EXPECT_EQ(levelSelectAsked(log), !shows);
  }
}

}  // namespace
}  // namespace tw::test
