// PopUpManager on the shipped level template: when the skip and continue offers come, and the
// skip button and popup taking turns.
#include "slingshot/pop_up_manager.h"

#include "core/global.h"
#include "platform/ads/ad_test_control.h"
#include "slingshot/controls_fixture.h"

#include <string>

namespace tw::test {
namespace {

using GM = SLINGSHOT::GameManager;
using GameState = SLINGSHOT::GameState;

// Brings a level to play, makes a reward video available or not, then checks which offers
// PopUpManager puts up and when. Requests travel through flags on Global: a test or a static call
// raises one, and the manager shows the matching object in a later frame, which is why checks come
// after steps(). The manager is read through its static instance, so after a scene load the same
// calls reach the new manager. Table tests rebuild the engine and process state for each case,
// because these flags are shared by the whole process.
class PopUpManagerTest : public ControlsTest {
 protected:
  // Runs up to 600 frames until the state is Playing. A failed ASSERT here ends only this helper,
  // not the calling test, so the caller's later checks would still run.
  void startLevel(int n) {
    scene("LEVEL" + std::to_string(n), smallTemplateLevel(n));
    scene("LEVEL_SELECT_new");
    start("LEVEL" + std::to_string(n));
    for (int i = 0; i < 600 && GM::gameState != GameState::Playing; ++i) steps(1);
    ASSERT_EQ(GM::gameState, GameState::Playing);
  }
  // With fill false the pending load completes without a video. The two frames let the result
  // reach Global::isRewardVidAvail.
  void videoReady(bool fill = true) {
    AdTestControl::completeLoads(AdNetwork::Primary, fill);
    steps(2);
  }
  PopUpManager& manager() { return *PopUpManager::instance; }
  static bool on(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  // Objects under the manager: what it has made so far.
  std::size_t made() { return static_cast<std::size_t>(manager().transform().childCount()); }
};

TEST_F(PopUpManagerTest, TheSkipOfferComesWithTheTriesAllowedAndAVideoReady) {
  struct Case {
    const char* what;
    int level;
    int tries;
    bool video;
    bool decided;  // a result panel shows
    bool offered;
  };
  // Level 12 allows 3 tries (retryCount1), level 135 and 213 never offer the skip.
  const Case cases[] = {
      {"tries left", 12, 2, true, false, false},
      {"tries used up", 12, 3, true, false, true},
      {"more than allowed", 12, 7, true, false, true},
      {"no video", 12, 3, false, false, false},
      {"level already decided", 12, 3, true, true, false},
      {"three-star level 135", 135, 9, true, false, false},
      {"three-star level 213", 213, 9, true, false, false},
  };
  // Order matters within a case: the tries are set after the reset, so it cannot wipe them, and
  // before the level starts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    Global::noOfTries = c.tries;
    startLevel(c.level);
    // The panel goes up before the video is ready, so the level already counts as decided when the
    // offer could first come.
    if (c.decided) GM::instance->gameFailed->SetActive(true);
    videoReady(c.video);
    steps(2);
    EXPECT_EQ(Global::isRewardVidAvail, c.video);
    EXPECT_EQ(Global::isSkipActive, c.offered);
    EXPECT_EQ(on(PopUpManager::skipbtn), c.offered);
    EXPECT_EQ(manager().skipActive, c.offered);
  }
}

TEST_F(PopUpManagerTest, TheSkipButtonAndPopupTakeTurnsAndAreMadeOnce) {
  Global::noOfTries = 3;
  startLevel(5);
  EXPECT_EQ(made(), 1u) << "the continue popup, hidden";
  EXPECT_FALSE(on(PopUpManager::continueVideoPup));
  videoReady();
  steps(1);
  // The skip button and its popup arrive together, taking the count from 1 to 3.
  ASSERT_EQ(made(), 3u);
  // Raw pointers are kept only to compare identity later: a remade object would have another
  // address.
  GameObject* button = PopUpManager::skipbtn.get();
  GameObject* popup = PopUpManager::watchVideoPup.get();
  EXPECT_EQ(button->transform().localScale(), Vec3(1.0f, 1.0f, 1.0f));
  for (int round = 0; round < 2; ++round) {
    manager().skipBtnClick();
    EXPECT_TRUE(on(PopUpManager::watchVideoPup));
    EXPECT_FALSE(on(PopUpManager::skipbtn));
    manager().closePopUp();
    EXPECT_FALSE(on(PopUpManager::watchVideoPup));
    EXPECT_TRUE(on(PopUpManager::skipbtn));
  }
  // Raised again (as by a later frame), nothing new is made.
  Global::isSkipActive = true;
  // Three frames with the flag up give the manager several chances to make duplicates; the child
  // count and both addresses must stay the same.
  steps(3);
  EXPECT_EQ(made(), 3u);
  EXPECT_EQ(PopUpManager::skipbtn.get(), button);
  EXPECT_EQ(PopUpManager::watchVideoPup.get(), popup);
  // The level decided, the skip offer steps aside.
  GM::instance->gameOverPanel->SetActive(true);
  steps(1);
  EXPECT_FALSE(on(PopUpManager::skipbtn));
  EXPECT_FALSE(on(PopUpManager::watchVideoPup));
}

TEST_F(PopUpManagerTest, TheNextLevelButtonOffersToContinueOnlyWhenItIsDue) {
  struct Case {
    const char* what;
    float sinceLastAd;
    bool video;
    bool shownBefore;
    bool offered;
  };
  // backFillAdGapToContinue is 180 s by default; the test is strictly more.
  const Case cases[] = {
      {"due", 181.0f, true, false, true},
      {"exactly the gap", 180.0f, true, false, false},
      {"too soon after an ad", 100.0f, true, false, false},
      {"no video", 181.0f, false, false, false},
      {"shown already in this scene", 181.0f, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    startLevel(5);
    videoReady(c.video);
    // Shows the popup once, then hides it and lowers the flag, so that only the manager's own
    // memory of having shown it can refuse the next offer.
    if (c.shownBefore) {
      Global::isContinuePopActive = true;
      steps(1);
      PopUpManager::continueVideoPup->SetActive(false);
      Global::isContinuePopActive = false;
    }
    // No frame runs between this line and the call below, so the elapsed time is the case's value.
    // At 2 s of play, 181 gives a last ad time of -179.
    Global::lastAdDisplayTime = Time::time - c.sinceLastAd;
    // The call answers at once and raises the flag, but the popup itself appears only in the next
    // frame.
    EXPECT_EQ(PopUpManager::offerContinueInstead(), c.offered);
    EXPECT_EQ(Global::isContinuePopActive, c.offered);
    steps(1);
    EXPECT_EQ(on(PopUpManager::continueVideoPup), c.offered);
  }
}

TEST_F(PopUpManagerTest, TheContinuePopupShowsOncePerScene) {
  startLevel(5);
  Global::isContinuePopActive = true;
  steps(1);
  ASSERT_TRUE(on(PopUpManager::continueVideoPup));
  EXPECT_TRUE(manager().continuePopActive);
  // Hidden by hand while the global flag stays up; continuePopActive on the manager is what keeps
  // it from coming back.
  PopUpManager::continueVideoPup->SetActive(false);
  steps(3);
  EXPECT_FALSE(on(PopUpManager::continueVideoPup)) << "the flag still up does not show it again";
  // A new scene has a new manager, which may show it again.
  Global::isContinuePopActive = false;
  // The flag was lowered first, otherwise the new manager would find it raised and show the popup
  // during the two loading frames.
  SceneManager::LoadScene("LEVEL5");
  steps(2);
  EXPECT_FALSE(manager().continuePopActive);
  EXPECT_FALSE(on(PopUpManager::continueVideoPup));
  Global::isContinuePopActive = true;
  steps(1);
  EXPECT_TRUE(manager().continuePopActive);
  EXPECT_TRUE(on(PopUpManager::continueVideoPup));
}

TEST_F(PopUpManagerTest, WithoutAVideoTheWatchButtonsLeaveThePopupsOpen) {
  Global::noOfTries = 3;
  startLevel(5);
  videoReady();
  steps(1);
  ASSERT_TRUE(PopUpManager::skipbtn);
  // The video goes (shown elsewhere) before the player answers.
  AdScript::rewardLoaded = false;
  manager().skipBtnClick();
  manager().watchRewardVideo();
  EXPECT_FALSE(AdTestControl::overlayShowing());
  EXPECT_TRUE(on(PopUpManager::watchVideoPup)) << "the popup stays";
  EXPECT_EQ(GM::gameState, GameState::Playing);
  EXPECT_EQ(Global::noOfTries, 0) << "the tries start over all the same";

  Global::isContinuePopActive = true;
  steps(1);
  // Cleared again after the frame above, right before the call that reads it.
  AdScript::rewardLoaded = false;
  manager().watchContinueRewardVideo();
  EXPECT_FALSE(AdTestControl::overlayShowing());
  EXPECT_TRUE(on(PopUpManager::continueVideoPup));
  EXPECT_FALSE(AdScript::continueReward);
}

}  // namespace
}  // namespace tw::test
