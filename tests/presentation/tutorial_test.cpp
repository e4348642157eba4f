/*
 * Checks two pieces of player guidance: a hint overlay driven by the pointer and the level
 * manager's state, and a how-to-play screen that reveals its button after a wait and then opens a
 * level. The overlay is put together from objects in code, while the screen is loaded from a small
 * scene written as JSON. Both read their language from a static override, so a test that checks
 * texts sets it before the first frame, and the fixtures set it again on teardown.
 */
#include "gibbet/tutorial.h"

#include "gibbet/gibbet_fixture.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/language_override.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using L = SystemLanguage;

// The first level's hint overlay, built in code beside a level manager: the hand shown and the
// picture and second hint hidden, as the level scene starts them.
class TutorialTest : public GibbetTest {
 protected:
  void TearDown() override {
    GibbetTest::TearDown();
    Language::setOverride("");
  }

  // The references are filled in only after AddComponent returns, so callers run a frame before
  // they look at what the overlay did with them.
  Tutorial& overlay() {
    GameObject& root = object("Tutorial", {0, 0});
    for (auto [name, shown] : {std::pair{"Hand", true}, std::pair{"Text1", true},
                               std::pair{"Text2", false}, std::pair{"RawImage", false}}) {
      GameObject& part = object(name, {0, 0}, &root.transform());
      // A prefix test: Text1 and Text2 get a text component, which textOf dereferences unchecked.
      if (std::string(name).rfind("Text", 0) == 0) part.AddComponent<ui::Text>();
      part.SetActive(shown);
    }
    auto& t = root.AddComponent<Tutorial>();
    t.Hand = root.transform().Find("Hand")->gameObject();
    t.Text1 = root.transform().Find("Text1")->gameObject();
    t.Text2 = root.transform().Find("Text2")->gameObject();
    t.RawImage = root.transform().Find("RawImage")->gameObject();
    return t;
  }
  // A destroyed object counts as hidden too, so tests that expect hidden parts also watch the
  // overlay itself through a Ref, which does not keep it alive.
  static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  static const std::string& textOf(const Ref<GameObject>& o) {
    return o->GetComponent<ui::Text>()->text;
  }
};

TEST_F(TutorialTest, OnLevelOneTheHintsFollowThePointer) {
  Language::setOverride("vi");
  manager(1, 1, 3);
  Tutorial& t = overlay();
  Ref<Tutorial> alive(&t);
  steps(1);
  ASSERT_TRUE(alive);
  EXPECT_EQ(textOf(t.Text1), "Chạm và kéo bất cứ nơi nào trên màn hình..");
  EXPECT_EQ(textOf(t.Text2), "Bắn vào đây..");
  EXPECT_TRUE(shown(t.Hand));
  EXPECT_FALSE(shown(t.RawImage) || shown(t.Text2));

  pointerDown({0.5f, 0.5f});
  steps(1);
  EXPECT_FALSE(shown(t.Hand));
  EXPECT_TRUE(shown(t.RawImage) && shown(t.Text2));
  pointerMove({0.3f, 0.4f});
  steps(3);
  EXPECT_TRUE(shown(t.RawImage) && shown(t.Text2)) << "still held";

  pointerUp({0.3f, 0.4f});
  steps(1);
  EXPECT_FALSE(shown(t.RawImage) || shown(t.Text2));
  EXPECT_FALSE(shown(t.Hand)) << "the hand does not come back";
  steps(5);
  EXPECT_TRUE(alive);
}

TEST_F(TutorialTest, TheFirstHintLeavesOnceAnArrowIsFiredAndNoHintShowsOverAPanel) {
  using State = GIBBET::GameManager::GameState;
  GIBBET::GameManager& m = manager(1, 1, 3);
  Tutorial& t = overlay();
  steps(1);
  ASSERT_TRUE(shown(t.Text1));

  m.state = State::Pause;
  steps(1);
  EXPECT_FALSE(shown(t.Text1) || shown(t.Hand)) << "paused";
  m.state = State::Playing;
  steps(1);
  EXPECT_TRUE(shown(t.Text1)) << "back on resuming: nothing fired yet";

  // The press brings up the picture and the second hint first; without it, finding them hidden
  // after the failure would prove nothing.
  pointerDown({0.5f, 0.5f});
  steps(1);
  ASSERT_TRUE(shown(t.Text2));
  m.state = State::Fail;
  steps(1);
  EXPECT_FALSE(shown(t.Text1) || shown(t.Text2) || shown(t.RawImage)) << "a result panel is up";
  m.state = State::Playing;
  pointerUp({0.5f, 0.5f});
  steps(1);

  GIBBET::GameManager::arrowCurrent(2);
  steps(1);
  EXPECT_FALSE(shown(t.Text1)) << "an arrow was fired";
  // The count rises from 2 to 5, yet the hint stays away: having fired once is what matters, not
  // the current count.
  GIBBET::GameManager::arrowCurrent(5);
  steps(1);
  EXPECT_FALSE(shown(t.Text1)) << "a refill does not bring it back";
}

TEST_F(TutorialTest, InAnyOtherLevelTheOverlayRemovesItselfInItsFirstFrame) {
  for (int level : {2, 3, 74}) {
    SCOPED_TRACE(level);
    GIBBET::GameManager& m = manager(level, 1, 3);
    Tutorial& t = overlay();
    // Taken before the step, because `t` dangles once the overlay has destroyed itself.
    Ref<GameObject> root(&t.gameObject());
    Ref<GameObject> hand = t.Hand;
    steps(1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(hand) << "its parts go with it";
    // Removes this level's manager so that the next pass has only its own.
    Destroy(&m.gameObject());
    steps(1);
  }
}

TEST_F(TutorialTest, TheHintsAreInTheSystemLanguageAndTheOverlayWaitsForAManager) {
  Language::setOverride("fr");
  Tutorial& t = overlay();
  Ref<Tutorial> alive(&t);
  steps(1);
  EXPECT_EQ(textOf(t.Text1), "Fais glisser n'importe où sur l'écran..");
  EXPECT_EQ(textOf(t.Text2), "Tire sur la corde..");
  // Holding the pointer for two frames would hide the hand on level 1; here it must stay.
  pointerDown({0.5f, 0.5f});
  steps(2);
  EXPECT_TRUE(alive) << "no level manager: the level is not known yet";
  EXPECT_TRUE(shown(t.Hand));
  pointerUp({0.5f, 0.5f});
  // No step follows before the check, so the overlay has to go within this call.
  manager(4, 1, 3);
  EXPECT_FALSE(alive) << "gone in the frame the manager of level 4 started";
}

// The how-to-play screen in a small game whose first Gibbet level is the scene "1".
class HowToPlayTest : public AudioSceneTest {
 protected:
  void SetUp() override {
    AudioSceneTest::SetUp();
    // Any value but 1 would do: it lets the OK test see that LoadLevel really writes the level.
    LevelsHandler_Gibbet::level = 7;
    scene("HowToPlay", R"([
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"name": "Title", "components": [{"type": "RectTransform"},
            {"type": "Text", "fields": {"text": "", "fontSize": 40}}]},
         {"name": "OK", "active": false, "components": [{"type": "RectTransform"}]}
       ]},
      {"name": "Screen", "components": [{"type": "HowToPlay",
         "fields": {"howToPlay": "Canvas/Title", "okButton": "Canvas/OK"}}]}
    ])");
    scene("1", R"([{"name": "Level One"}])");
  }
  void TearDown() override {
    AudioSceneTest::TearDown();
    Language::setOverride("");
    LevelsHandler_Gibbet::level = 1;
  }
  HowToPlay& screen() { return *GameObject::Find("Screen")->GetComponent<HowToPlay>(); }
};

TEST_F(HowToPlayTest, TheOkButtonAppearsInTheFirstFrameMoreThanThreeSecondsAfterTheStart) {
  Language::setOverride("es");
  start("HowToPlay");
  // Quarter-second frames: the clock lands exactly on 3 s after the start.
  engine->step(0.25f);
  HowToPlay& h = screen();
  EXPECT_EQ(h.howToPlay->text, "Cómo jugar");
  EXPECT_FLOAT_EQ(h.startTime, Time::time);
  // 0.25 is exact in binary, so 12 frames add up to 3.0 without rounding and hit the limit itself;
  // the 13th, at 3.25 s, shows the button.
  for (int i = 0; i < 12; ++i) engine->step(0.25f);
  EXPECT_FLOAT_EQ(Time::time - h.startTime, 3.0f);
  EXPECT_FALSE(h.okButton->activeSelf()) << "exactly 3 s is not more than 3 s";
  engine->step(0.25f);
  EXPECT_TRUE(h.okButton->activeSelf());
}

TEST_F(HowToPlayTest, AHiddenButtonIsShownAgainAndTheTitleIsEnglishOutsideTheList) {
  Language::setOverride("ko");
  start("HowToPlay");
  engine->step(0.25f);
  HowToPlay& h = screen();
  EXPECT_EQ(h.howToPlay->text, "How to Play ");
  for (int i = 0; i < 13; ++i) engine->step(0.25f);
  ASSERT_TRUE(h.okButton->activeSelf());
  // Hidden by hand after the wait is over: the screen must show the button again on the next
  // frame, not just once.
  h.okButton->SetActive(false);
  engine->step(0.25f);
  EXPECT_TRUE(h.okButton->activeSelf());
}

TEST_F(HowToPlayTest, OkStartsTheFirstGibbetLevel) {
  start("HowToPlay");
  frames(1);
  // The level number is checked right after the call, the scene change only after another frame.
  EXPECT_TRUE(callOperation(screen(), "LoadLevel"));
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
  frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "1");
  EXPECT_TRUE(GameObject::Find("Level One"));
}

}  // namespace
}  // namespace tw::test
