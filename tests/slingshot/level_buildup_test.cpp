/*
 * Runs the build-up of a level on small scenes written as JSON and reads back which pieces are
 * switched on and where the effect clones stand. The level number and the tutorial flag are
 * process-wide globals that decide whether the pieces come by themselves, so they are set before
 * the scene starts. From then on the tests step game time and compare the pieces with a timetable
 * of 0.2 s a piece. The last test goes through level 1's tutorial instead, where button presses
 * release both the pieces and the first ball.
 */
#include "slingshot/level_buildup.h"

#include "core/global.h"
#include "platform/ui/image.h"
#include "slingshot/controls_fixture.h"
#include "slingshot/game_manager.h"

#include <string>
#include <vector>

namespace tw::test {
namespace {

// A level's pieces: a root with two towers (one of them two storeys) and a piece switched off in
// the scene, which the build-up leaves alone.
const char* const kPieces = R"({"name": "Pieces", "components": [
    {"type": "LevelBuildup", "fields": {"effect": "BuildupEffect"}}],
  "children": [
    {"name": "TowerA", "transform": {"position": [2, 0]}, "children": [
      {"name": "Top", "transform": {"position": [0, 1]}}]},
    {"name": "TowerB", "transform": {"position": [5, -1]}},
    {"name": "Spare", "active": false}]})";

// Level 1 as a player meets it: its camera, slingshot, two balls (the second is the reward ball),
// the level manager and the tutorial's canvas; the pieces follow.
const char* const kLevelOne = R"([
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [-2, 0, -10]},
   "components": [{"type": "Camera", "fields": {"orthographicSize": 6}}, {"type": "CameraFollow"}]},
  {"template": "Slingshot", "transform": {"position": [-9, -4]}},
  {"template": "Ball", "name": "Ball 1", "transform": {"position": [-11, -3.4]}},
  {"template": "Ball", "name": "Ball 2", "transform": {"position": [-12.5, -3.4]}},
  {"name": "GameManager", "components": [{"type": "SLINGSHOT.GameManager", "fields": {
    "currentLevel": 1, "target": 1, "slingShot": "Slingshot", "cameraFollow": "Main Camera",
    "pauseBtn": "LevelUI/PauseButton", "replayBtn": "LevelUI/ReplayButton"}}]},
  {"template": "SlingshotLevelUITutorial", "name": "LevelUI"}, )";

class LevelBuildupTest : public ControlsTest {
 protected:
  // `objects` must be a whole JSON array. The scene is called LEVEL1 in every test, also where
  // Global::currentLevel is 5 or 113, so the number under test comes from the global.
  void startWith(const std::string& objects) {
    scene("LEVEL1", objects);
    start("LEVEL1");
  }
  // The build-up effects now in the scene, by position.
  std::vector<Vec3> effects() const {
    std::vector<Vec3> out;
    for (GameObject* o : engine->activeScene().rootObjects()) {
      // An effect already marked for destruction is left out, so the count drops as soon as its
      // time is up. Only root objects are looked at; a clone parented to a piece would be missed.
      if (o->name() == "BuildupEffect(Clone)" && !o->destroyPending()) out.push_back(o->transform().position());
    }
    return out;
  }
  // Reads each piece's own switch, not its visibility, so Top can be told apart from TowerA above
  // it. The order is TowerA, Top, TowerB, Spare.
  std::vector<bool> piecesShown() const {
    std::vector<bool> out;
    for (const char* p : {"Pieces/TowerA", "Pieces/TowerA/Top", "Pieces/TowerB", "Pieces/Spare"}) {
      out.push_back(find(p)->activeSelf());
    }
    return out;
  }
};

TEST_F(LevelBuildupTest, PiecesAppearParentsFirstEveryFifthOfASecondEachWithAPassingEffect) {
  Global::currentLevel = 5;
  startWith(std::string("[") + kPieces + "]");
  ASSERT_NE(LevelBuildup::Instance.get(), nullptr);
  const LevelBuildup& buildup = *LevelBuildup::Instance;
  std::vector<std::string> order;
  // The list runs depth first: Top follows its parent TowerA and comes before TowerB. Spare is
  // absent because it was inactive in the scene.
  for (const auto& t : buildup.objs) order.push_back(t->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Pieces", "TowerA", "Top", "TowerB"}));

  // The root shows at once; each later piece 0.2 s after the one before it.
  using V = std::vector<bool>;
  EXPECT_EQ(piecesShown(), (V{false, false, false, false}));
  EXPECT_TRUE(effects().empty()) << "the root comes without an effect";
  seconds(0.2f);
  EXPECT_EQ(piecesShown(), (V{true, false, false, false}));
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_FLOAT_EQ(effects()[0].x, 2.0f);
  seconds(0.2f);
  EXPECT_EQ(piecesShown(), (V{true, true, false, false}));
  EXPECT_EQ(effects().size(), 2u);
  EXPECT_EQ(buildup.phase(), LevelBuildup::Phase::Building);
  seconds(0.2f);
  EXPECT_EQ(piecesShown(), (V{true, true, true, false})) << "the spare piece stays off";
  EXPECT_EQ(effects().size(), 3u);
  // The n in the message leaves out the root: three later pieces give 0.2 x 4 = 0.8 s, one more
  // interval after TowerB came at 0.6 s.
  seconds(0.2f);
  EXPECT_EQ(buildup.phase(), LevelBuildup::Phase::Complete) << "n pieces: 0.2 x (n + 1) s";

  // Each effect goes 2 s after it came: the first one at 2.2 s.
  seconds(2.2f - 0.8f - 0.05f);
  // The clock stands at 2.15 s here, just before the first effect is due, and at 2.25 s after the
  // next wait. The last wait ends at 2.65 s, past the other two effects' ends at 2.4 s and 2.6 s.
  EXPECT_EQ(effects().size(), 3u);
  seconds(0.1f);
  EXPECT_EQ(effects().size(), 2u);
  seconds(0.4f);
  EXPECT_TRUE(effects().empty());
}

TEST_F(LevelBuildupTest, LevelOneWaitsForItsTutorialUnlessItWasShown) {
  struct Case {
    int level;
    bool tutorialShown;
    bool builds;
  };
  // The tutorial flag decides for level 1 alone: 2 and 113 build with it unset.
  for (const Case c : {Case{1, false, false}, Case{1, true, true}, Case{2, false, true},
                       Case{113, false, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.tutorialShown ? " after" : " before"));
    engine.reset();
    names.clear();
    Global::currentLevel = c.level;
    Global::tutorialDisplaye = c.tutorialShown;
    startWith(std::string("[") + kPieces + "]");
    // A full build-up of these pieces takes 0.8 s, so a tower still off after a second is waiting
    // and not merely late.
    seconds(1.0f);
    EXPECT_EQ(find("Pieces/TowerB")->activeSelf(), c.builds);
    EXPECT_EQ(find("Pieces/TowerA")->activeSelf(), c.builds);
  }
}

TEST_F(LevelBuildupTest, LevelOnesTutorialTakesTwoPressesThenBuildsTheLevel) {
  Global::currentLevel = 1;
  Global::tutorialDisplaye = false;
  // kLevelOne opens the array and ends in a comma, so the pieces and the closing bracket must
  // follow it.
  startWith(std::string(kLevelOne) + kPieces + "]");
  EXPECT_EQ(SLINGSHOT::GameManager::gameState, SLINGSHOT::GameState::Start);
  EXPECT_TRUE(shown("LevelUI/Tuto 2/TutorialPanel"));
  EXPECT_TRUE(shown("LevelUI/Blur_bg"));
  EXPECT_FALSE(shown("LevelUI/PauseButton"));

  // The first press only swaps the panels and the button's picture; the same button stays for the
  // second press.
  tap("LevelUI/Done");
  EXPECT_FALSE(shown("LevelUI/Tuto 2/TutorialPanel"));
  EXPECT_TRUE(shown("LevelUI/Tuto 2/PinchPanel"));
  EXPECT_EQ(find("LevelUI/Done")->GetComponent<ui::Image>()->sprite.name(), "button_tutorial_done");
  seconds(1.0f);
  EXPECT_FALSE(find("Pieces/TowerA")->activeSelf()) << "the level waits for the second press";
  EXPECT_FALSE(shown("LevelUI/PauseButton"));
  EXPECT_EQ(SLINGSHOT::GameManager::gameState, SLINGSHOT::GameState::Start) << "no ball yet";

  tap("LevelUI/Done");
  for (const char* gone : {"LevelUI/Tuto 2/PinchPanel", "LevelUI/Done", "LevelUI/Blur_bg"}) {
    EXPECT_FALSE(shown(gone)) << gone;
  }
  EXPECT_TRUE(shown("LevelUI/PauseButton"));
  EXPECT_TRUE(shown("LevelUI/ReplayButton"));
  // The ball sets off in the same tap, without waiting for the pieces, which are still appearing.
  EXPECT_EQ(SLINGSHOT::GameManager::gameState, SLINGSHOT::GameState::BirdMovingToSlingshot)
      << "the first ball comes";
  EXPECT_FALSE(Global::tutorialDisplaye) << "only a replay marks the tutorial as seen";
  seconds(1.0f);
  // TowerB is the last piece, due 0.6 s after the build-up starts, so seeing it means the whole
  // sequence ran.
  EXPECT_TRUE(find("Pieces/TowerB")->activeSelf());
}

}  // namespace
}  // namespace tw::test
