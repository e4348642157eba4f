// The whole Gibbet loop on the shipped scenes, driven by the pointer as a player would: the splash,
// the loading bar, the main menu and its level select, level 1 cleared, the next level.
#include "gibbet_fixture.h"

#include "core/level_stars.h"
#include "support/temp_folder.h"
#include "gibbet/gad_script.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/scene_catalogue.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tw::test {
namespace {

class GameFlowTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    Global::lastAdDisplayTime = 0.0f;
    engine.reset();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow(engine->assets()->buildScenes().front());
    steps(1);
  }
  static std::string scene() { return SceneManager::GetActiveScene().name(); }
  // Seconds until the active scene is `name`, or -1 after `limit` seconds.
  float secondsUntil(const std::string& name, float limit) {
    for (float t = 0; t < limit; t += Time::fixedDeltaTime) {
      if (scene() == name) return t;
      steps(1);
    }
    return -1.0f;
  }
  // Replays the pointer entries of a stored solution (normalised units), its frame 1 being the
  // frame that comes next.
  void replaySolution(const std::string& file) {
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json script = nlohmann::json::parse(in);
    ASSERT_EQ(script["units"], "normalised");
    int frame = 1;
    Vec2 at{};
    for (const auto& e : script["events"]) {
      for (; frame < e["frame"].get<int>(); ++frame) steps(1);
      if (e.contains("at")) at = {e["at"][0].get<float>(), e["at"][1].get<float>()};
      const std::string action = e["action"];
      if (action == "press") pointerDown(at);
      if (action == "move") pointerMove(at);
      if (action == "release") pointerUp(at);
    }
  }
  void tap(const std::string& path) { tapMiddleOf(GameObject::Find(path), path); }
};

TEST_F(GameFlowTest, FromTheSplashThroughTheMenuToTheSecondLevel) {
  ASSERT_EQ(scene(), "SplashScreen") << "the first scene of the build list";
  const float toLoading = secondsUntil("LOADING_SCENE", 10.0f);
  EXPECT_NEAR(toLoading, 4.0f, 0.1f);
  const float toMenu = secondsUntil("Main Menu_Gibbet", 10.0f);
  EXPECT_NEAR(toMenu, 3.0f, 0.1f) << "the bar fills in its divider's seconds";
  steps(2);

  tap("Canvas/Menu/Play");
  ASSERT_NE(GameObject::Find("Canvas/LevelPanel"), nullptr) << "the level select opens";
  EXPECT_EQ(GameObject::Find("Canvas/Menu"), nullptr);
  EXPECT_NE(GameObject::Find("Canvas/LevelPanel/Strip/Pages/Page 1/2/Lock"), nullptr) << "level 2 is locked";
  tap("Canvas/LevelPanel/Strip/Pages/Page 1/2");
  steps(2);
  EXPECT_EQ(scene(), "Main Menu_Gibbet") << "a locked level does not open";
  tap("Canvas/LevelPanel/Strip/Pages/Page 1/1");
  steps(2);
  ASSERT_EQ(scene(), "1");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);

  // Level 1: its stored solution, from the level's first frame.
  replaySolution(std::string(TW_ASSET_DIR) + "/solutions/gibbet/1.json");
  seconds(2.0f);
  ASSERT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Success);
  ASSERT_NE(GameObject::Find("Canvas/GameSuccess"), nullptr) << "the cleared panel";
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 2);
  EXPECT_EQ(LevelStars::starsOf(1), 3) << "two arrows left";

  seconds(2.0f);  // the stars drop in
  tap("Canvas/GameSuccess/Next");
  steps(2);
  EXPECT_EQ(scene(), "2");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 2);
  EXPECT_EQ(GIBBET::GameManager::instance->levelNumber, 2);

  // Home from the next level's pause panel: the menu shows the first level's stars.
  tap("Canvas/PauseButton");
  seconds(1.0f);  // the panel's buttons pop up
  tap("Canvas/PausePanel/Home");
  steps(2);
  ASSERT_EQ(scene(), "Main Menu_Gibbet");
  tap("Canvas/Menu/Play");
  EXPECT_NE(GameObject::Find("Canvas/LevelPanel/Strip/Pages/Page 1/1/ThreeStars"), nullptr);
  EXPECT_NE(GameObject::Find("Canvas/LevelPanel/Strip/Pages/Page 1/2/Number"), nullptr) << "level 2 is open";
  EXPECT_EQ(GameObject::Find("Canvas/LevelPanel/Strip/Pages/Page 1/3/Number"), nullptr);
  steps(1);
  const auto levels = LevelsHandler_Gibbet::levelsIn(engine->assets()->buildScenes());
  EXPECT_EQ(GameObject::Find("Canvas/LevelPanel/Totals/Stars")->GetComponent<ui::Text>()->text,
            "1/" + std::to_string(levels.size()))
      << "the three-star clear of level 1 is one perfect level of all the levels";
}

TEST(GameFlowRunnerTest, TheMenuScriptEndsOnTheFirstLevelWithItsInterface) {
  // The runner from its first scene with the scripted taps: Play, then level 1.
  TempFolder tmp;
  const std::string dump = (tmp.path() / "s.json").string();
  const std::string shot = (tmp.path() / "s.png").string();
  const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --frames 900 --script " +
                          TW_TEST_FIXTURES + "/runner/menu_to_level_1.json --data-dir " +
                          (tmp.path() / "data").string() + " --dump-state " + dump +
                          " --screenshot " + shot + " > " + (tmp.path() / "out.txt").string() +
                          " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"]["name"], "1");
  bool panelHidden = false, readout = false;
  for (const auto& o : state["objects"]) {
    if (o["path"] == "GameManager/Canvas/LevelName") readout = o["active"].get<bool>();
    if (o["path"] == "GameManager/Canvas/GameSuccess") panelHidden = !o["active"].get<bool>();
  }
  EXPECT_TRUE(readout) << "the level's readout";
  EXPECT_TRUE(panelHidden);
  EXPECT_TRUE(std::ifstream(shot).good()) << "a screenshot was written";
}

}  // namespace
}  // namespace tw::test
