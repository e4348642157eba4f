// The back key on the shipped menu screens: the Gibbet main menu and its level select, the hub
// and the how-to-play screen, and where the how-to-play OK leads.
#include "core/global.h"
#include "core/level_stars.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/level_choose.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::test {
namespace {

class MenuBackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::openInMemory();
    Analytics::clear();
    Application::clearQuitRequest();
    LevelsHandler_Gibbet::level = 1;
    LevelChoose::starsData.clear();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
  }
  void TearDown() override {
    engine.reset();
    Application::clearQuitRequest();
    LevelsHandler_Gibbet::level = 1;
  }
  void start(const std::string& scene) {
    engine->loadSceneNow(scene);
    frames(1);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }
  void push(const InputEvent& e) { engine->system<InputSystem>()->state().push(e); }
  void back() {
    push(InputEvent::keyDown(KeyCode::Escape));
    frames();
    push(InputEvent::keyUp(KeyCode::Escape));
    frames();
  }
  // A tap on the middle of a shown interface element, as a player makes it.
  void tap(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    auto* r = dynamic_cast<RectTransform*>(&o->transform());
    ASSERT_NE(r, nullptr) << path;
    Canvas::ForceUpdateCanvases();
    auto corners = r->worldCorners();
    const Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    push(InputEvent::mouseMove(at));
    frames();
    push(InputEvent::mouseDown(0, at));
    frames();
    push(InputEvent::mouseUp(0, at));
    frames();
  }
  std::string scene() const { return engine->activeScene().name(); }
  static bool shown(const std::string& path) { return GameObject::Find(path) != nullptr; }

  std::unique_ptr<Engine> engine;
};

TEST_F(MenuBackKeyTest, InTheGibbetMenuTheLevelSelectGoesBackToTheMenuAndTheMenuQuits) {
  start("Main Menu_Gibbet");
  tap("Canvas/Menu/Play");
  ASSERT_TRUE(shown("Canvas/LevelPanel"));
  back();
  EXPECT_FALSE(shown("Canvas/LevelPanel"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_TRUE(shown("Canvas/ExitButton"));
  EXPECT_TRUE(shown("Environment"));
  EXPECT_FALSE(Application::quitRequested()) << "one press, one step: the menu waits";
  back();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
}

TEST_F(MenuBackKeyTest, TheHubGoesBackToTheGibbetMenuWhichQuitsOnlyOnTheNextPress) {
  start("AllGamesMainScene");
  back();
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
  frames(5);
  EXPECT_FALSE(Application::quitRequested());
  back();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuBackKeyTest, TheHowToPlayScreenGoesBackToTheGibbetMenuByKeyAndByItsButton) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    Application::clearQuitRequest();
    start("TutorialGibbets");
    ASSERT_TRUE(shown("Canvas/Back"));
    if (byKey) {
      back();
    } else {
      tap("Canvas/Back");
    }
    EXPECT_EQ(scene(), "Main Menu_Gibbet");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
  // From the level select through the how-to-play screen and back out, a press at a time.
  start("Main Menu_Gibbet");
  tap("Canvas/Menu/Play");
  tap("Canvas/LevelPanel/HowToPlay");
  frames(2);
  ASSERT_EQ(scene(), "TutorialGibbets");
  back();
  EXPECT_EQ(scene(), "Main Menu_Gibbet");
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MenuBackKeyTest, TheHowToPlayOkOpensTheFirstLevelNotYetCleared) {
  struct Case {
    const char* name;
    int cleared;  // levels 1..cleared have stars and are passed; -1: every level of the build
    int reached;  // "levelReached"; 0: not stored
    int expected;
  };
  const Case cases[] = {
      {"a fresh profile", 0, 0, 1},
      {"three levels cleared", 3, 4, 4},
      {"one level cleared", 1, 2, 2},
      {"every level of the build cleared: from the start", -1, 0, 1},
      {"stars beyond the highest open level: no further than it", 5, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::openInMemory();
    start("TutorialGibbets");
    const int cleared = c.cleared < 0 ? LevelsHandler_Gibbet::levelsInBuild() : c.cleared;
    if (c.cleared < 0) PlayerPrefs::SetInt(GlobalValue::levelReached, cleared + 1);
    for (int level = 1; level <= cleared; ++level) LevelStars::raise(level, 1 + level % 3);
    if (c.reached > 0) PlayerPrefs::SetInt(GlobalValue::levelReached, c.reached);
    start("TutorialGibbets");
    EXPECT_FALSE(shown("Canvas/HowToPlay/Ok")) << "the OK waits three seconds";
    for (int i = 0; i < 200 && !shown("Canvas/HowToPlay/Ok"); ++i) frames();
    tap("Canvas/HowToPlay/Ok");
    frames();
    EXPECT_EQ(LevelsHandler_Gibbet::level, c.expected);
    EXPECT_EQ(scene(), std::to_string(c.expected));
    EXPECT_EQ(engine->activeScene().buildIndex(), c.expected);
  }
}

TEST_F(MenuBackKeyTest, TheBuildHoldsTheGibbetLevelsFromOneUpward) {
  start("Main Menu_Gibbet");
  const int count = LevelsHandler_Gibbet::levelsInBuild();
  EXPECT_GE(count, 1);
  for (int level = 1; level <= count; ++level) {
    EXPECT_EQ(engine->assets()->buildIndexOf(std::to_string(level)), level);
  }
  EXPECT_NE(engine->assets()->buildIndexOf(std::to_string(count + 1)), count + 1);
}

}  // namespace
}  // namespace tw::test
