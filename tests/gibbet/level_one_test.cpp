// Level 1 as shipped: the real scene file and templates, real physics, the pointer as a player
// would use it.
#include "gibbet_fixture.h"

#include "gibbet/bow_manager.h"
#include "gibbet/victim.h"
#include "core/level_stars.h"
#include "gibbet/gad_script.h"
#include "platform/anim/animator.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/ui/button.h"

namespace tw::test {
namespace {

class LevelOneTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("1", 1, std::string(TW_ASSET_DIR) + "/scenes/1.json");
    steps(1);
  }
  // A full pull from `from` by `by` in normalised units, released two frames later.
  void pull(Vec2 from, Vec2 by) {
    pointerDown(from);
    steps(1);
    pointerMove({from.x + by.x * 0.5f, from.y + by.y * 0.5f});
    steps(1);
    pointerMove({from.x + by.x, from.y + by.y});
    steps(1);
    pointerUp({from.x + by.x, from.y + by.y});
    steps(1);
  }
  Victim& girl() { return *GameObject::Find("Lvl1/Girl")->GetComponent<Victim>(); }
};

TEST_F(LevelOneTest, SceneHoldsTheLevelPiecesAndTheGirlHangs) {
  GameObject* bow = GameObject::Find("Lvl1/Bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_NE(bow->GetComponent<BowManager>(), nullptr);
  EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
  EXPECT_EQ(GameObject::Find("Lvl1")->tag(), "dontdeleteit");
  EXPECT_EQ(GameObject::Find("Lvl1/Ground")->tag(), "ground");
  ASSERT_TRUE(GIBBET::GameManager::instance);
  EXPECT_EQ(GIBBET::GameManager::instance->levelNumber, 1);
  EXPECT_EQ(GIBBET::GameManager::instance->girlMustSave, 1);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 3);
  ASSERT_TRUE(bow->GetComponent<BowManager>()->arrow);
  seconds(2.0f);
  EXPECT_NEAR(girl().transform().position().y, -1.7f, 0.05f) << "held by the rope";
  EXPECT_LT(girl().health, 1.0f);
}

TEST_F(LevelOneTest, AShotThroughTheRopeClearsTheLevel) {
  pull({0.6f, 0.5f}, {-0.2f, -0.02f});
  seconds(1.5f);
  EXPECT_TRUE(girl().isRescued);
  EXPECT_FALSE(GameObject::Find("Lvl1/Girl/rope")->GetComponent<HingeJoint2D>()->enabled());
  EXPECT_LT(girl().transform().position().y, -2.0f) << "she falls";
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Success);
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 2);
  EXPECT_GT(PlayerPrefs::GetInt("1", 0), 400);
  EXPECT_TRUE(GameObject::Find("Canvas/GameSuccess") != nullptr) << "the cleared panel";
  EXPECT_EQ(LevelStars::starsOf(1), 3) << "two arrows left";
}

TEST_F(LevelOneTest, TheStruggleClipEndsInDeathUnlessTheGirlWasRescued) {
  struct Case {
    bool rescue;
    GIBBET::GameManager::GameState state;
  };
  for (const Case c : {Case{false, GIBBET::GameManager::GameState::Fail},
                       Case{true, GIBBET::GameManager::GameState::Success}}) {
    SCOPED_TRACE(c.rescue ? "rescued" : "left hanging");
    SetUp();
    if (c.rescue) pull({0.6f, 0.5f}, {-0.2f, -0.02f});
    seconds(31.0f);
    EXPECT_FALSE(girl().isDead) << "the clip is still playing";
    seconds(2.0f);
    EXPECT_EQ(girl().isDead, !c.rescue);
    EXPECT_EQ(GIBBET::GameManager::CurrentState(), c.state);
    EXPECT_EQ(GameObject::Find("Poof(Clone)") != nullptr, !c.rescue) << "the dead-victim mark";
    seconds(1.0f);
    EXPECT_EQ(GameObject::Find("Canvas/GameFail") != nullptr, !c.rescue);
  }
}

TEST_F(LevelOneTest, AimingAtTheRopeFrightensTheGirlAndWaitingMakesHerCross) {
  Animator* face = girl()._animator.get();
  ASSERT_NE(face, nullptr);
  steps(2);
  EXPECT_EQ(face->currentStateName(), "Normal");
  seconds(3.2f);
  EXPECT_EQ(face->currentStateName(), "Angry") << "3 s after the arrow was put on the bow";
  pull({0.6f, 0.5f}, {-0.2f, -0.02f});
  seconds(0.6f);
  EXPECT_EQ(face->currentStateName(), "Scared") << "the arrow came within sight of her rope";
}

TEST_F(LevelOneTest, ThreeMissesOpenTheOfferAndAWatchedVideoRefillsTheQuiver) {
  for (int shot = 0; shot < 3; ++shot) {
    pull({0.6f, 0.5f}, {-0.2f, 0.2f});  // down into the ground
    seconds(0.5f);
  }
  seconds(1.0f);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 0);
  EXPECT_EQ(eventsNamed("1-NGameFailed"), 1);
  ASSERT_NE(GameObject::Find("Canvas/OutOfArrow"), nullptr) << "the offer is shown";
  ASSERT_NE(GameObject::Find("Canvas/WatchVideo"), nullptr) << "and the corner watch button";
  auto* watch = GameObject::Find("Canvas/OutOfArrow/Watch")->GetComponent<ui::Button>();
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(GAdScript::RewardLoaded) << "the level asked for a video when it started";
  ASSERT_TRUE(callOperation(*watch, "Press"));
  steps(1);
  ASSERT_TRUE(AdTestControl::overlayShowing()) << "the video plays";
  ASSERT_TRUE(AdTestControl::finishCountdown());
  ASSERT_TRUE(AdTestControl::closeOverlay());
  steps(2);
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 5) << "the level's own grant";
  EXPECT_TRUE(GAdScript::GiveReward) << "held until the quiver is empty";
  EXPECT_EQ(GameObject::Find("Canvas/GameFail"), nullptr) << "watched to the end: no failure";
  ASSERT_TRUE(GameObject::Find("Bow")->GetComponent<BowManager>()->arrow) << "a fresh arrow";
}

TEST_F(LevelOneTest, TheCornerWatchButtonGivesFiveArrowsWithoutAVideo) {
  for (int shot = 0; shot < 3; ++shot) {
    pull({0.6f, 0.5f}, {-0.2f, 0.2f});
    seconds(0.5f);
  }
  seconds(1.0f);
  auto* corner = GameObject::Find("Canvas/WatchVideo")->GetComponent<ui::Button>();
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(callOperation(*corner, "Press"));
  EXPECT_EQ(GIBBET::GameManager::arrowCurrent(), 5);
}

}  // namespace
}  // namespace tw::test
