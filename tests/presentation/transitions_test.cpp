#include "presentation/transitions.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/analytics/analytics.h"
#include "platform/system/language.h"
#include "platform/ui/text.h"
#include "slingshot/controls_fixture.h"
#include "slingshot/game_play_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine over tests/fixtures/transitions: "SplashScreen", "LOADING_SCENE",
// "Main Menu_Gibbet" and "Panel".
class TransitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new engine, for each case of a table.
  void fresh() {
    engine.reset();
    Time::timeScale = 1.0f;
    engine = std::make_unique<Engine>(
        std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/transitions"));
  }
  void TearDown() override {
    engine.reset();
    Time::timeScale = 1.0f;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kFrame);
  }
  // Frames until the game clock has reached `t` seconds.
  void runUntil(double t) {
    while (engine->gameClock() < t - 1e-6) engine->step(kFrame);
  }
  std::string sceneName() const { return SceneManager::GetActiveScene().name(); }

  // Runs frames until the active scene is no longer `from` (at most `limit` seconds); the game
  // clock at the end of the frame that loaded the next scene, or -1.
  double secondsUntilSceneLeaves(const std::string& from, double limit) {
    while (engine->gameClock() < limit) {
      engine->step(kFrame);
      if (sceneName() != from) return engine->gameClock();
    }
    return -1.0;
  }

  std::unique_ptr<Engine> engine;
};

// The splash counts whole seconds from its first frame; it leaves when the count reaches 2.
TEST_F(TransitionsTest, TheSplashLeavesForTheLoadingSceneWhenItsCountReachesTwo) {
  struct Case {
    float timeLeft;
    double leavesAfter;  // seconds
  };
  const Case cases[] = {
      {6.0f, 4.0},
      {3.0f, 1.0},
      {2.0f, 0.0},   // already there: the first frame leaves
      {6.5f, 5.0},   // not a whole number: leaves at 1.5 instead of never
      {1.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    fresh();
    engine->loadSceneNow("SplashScreen");
    CountDownSplash* splash = GameObject::Find("Splash")->GetComponent<CountDownSplash>();
    splash->timeLeft = c.timeLeft;
    Time::timeScale = 0.0f;  // a paused game before the splash does not hold it
    const double left = secondsUntilSceneLeaves("SplashScreen", 10.0);
    EXPECT_EQ(sceneName(), "LOADING_SCENE");
    // The first frame still runs on the paused clock, at 0: the splash starts there. The count
    // drops in the frame whose clock reaches each whole second; the check of the frame after
    // asks for the load, which happens at the end of that frame.
    const double expected = c.leavesAfter == 0 ? 0.0 : c.leavesAfter + kFrame;
    EXPECT_NEAR(left, expected, 1e-4);
  }
}

TEST_F(TransitionsTest, TheSplashCountdownTakesTheFadeOfItsObjectAndLeavesTheLabelAlone) {
  engine->loadSceneNow("SplashScreen");
  frames(1);
  GameObject* splash = GameObject::Find("Splash");
  CountDownSplash* count = splash->GetComponent<CountDownSplash>();
  EXPECT_EQ(count->fadeScript.get(), splash->GetComponent<Fadeoutsplash>());
  runUntil(2.5);
  EXPECT_FLOAT_EQ(count->timeLeft, 4.0f);
  ASSERT_TRUE(count->countdown);
  EXPECT_EQ(count->countdown->text, "");
}

TEST_F(TransitionsTest, TheLoadingBarFillsInDividerSecondsThenOpensTheGibbetMainMenu) {
  for (float divider : {3.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(divider);
    fresh();
    engine->loadSceneNow("LOADING_SCENE");
    SLIDERFOR* loader = GameObject::Find("Loader")->GetComponent<SLIDERFOR>();
    loader->divider = divider;
    ui::Slider* bar = loader->sldr.get();
    ASSERT_NE(bar, nullptr);
    runUntil(divider / 2);
    EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
    const double left = secondsUntilSceneLeaves("LOADING_SCENE", 10.0);
    EXPECT_EQ(sceneName(), SLIDERFOR::kNextScene);
    EXPECT_NEAR(left, divider, 1.01 * kFrame);
  }
}

// Builds a faded object in code.
struct SpriteFadeCase {
  const char* type;
  float duration;  // seconds, from its start
  std::function<void(GameObject&)> add;
  std::function<void(GameObject&, int)> restart;  // startFading(seconds)
};

TEST_F(TransitionsTest, SpriteFadesLowerTheAlphaOverTheirTimeAndCanStartAgain) {
  const SpriteFadeCase cases[] = {
      {"Fadeoutsplash", 0.5f, [](GameObject& o) { o.AddComponent<Fadeoutsplash>(); },
       [](GameObject& o, int s) { o.GetComponent<Fadeoutsplash>()->startFading(static_cast<float>(s)); }},
      {"Fadeout", 12.0f, [](GameObject& o) { o.AddComponent<Fadeout>(); },
       [](GameObject& o, int s) { o.GetComponent<Fadeout>()->startFading(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fresh();
    GameObject& o = GameObject::Create("Faded");
    SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
    sprite.setColor({1.0f, 0.5f, 0.25f, 1.0f});
    c.add(o);
    frames(1);  // starts
    const double start = engine->gameClock();
    EXPECT_FLOAT_EQ(sprite.color().a, 1.0f);
    for (float part : {0.2f, 0.5f, 0.8f}) {  // whole frames into either fade
      runUntil(start + part * c.duration);
      EXPECT_NEAR(sprite.color().a, 1.0f - part, 1e-3f) << "at " << part << " of the fade";
    }
    runUntil(start + c.duration + 1.0);
    const float last = sprite.color().a;
    EXPECT_GT(last, 0.0f) << "the last alpha written stays";
    EXPECT_LT(last, kFrame / c.duration + 1e-4f);
    EXPECT_FLOAT_EQ(sprite.color().r, 1.0f);
    EXPECT_FLOAT_EQ(sprite.color().g, 0.5f);
    EXPECT_FLOAT_EQ(sprite.color().b, 0.25f);

    c.restart(o, 2);
    const double again = engine->gameClock();
    frames(1);
    EXPECT_NEAR(sprite.color().a, 1.0f - kFrame / 2.0f, 1e-3f);
    runUntil(again + 1.0);
    EXPECT_NEAR(sprite.color().a, 0.5f, 1e-3f);
  }
}

// The image steps up by 0.05 every 0.05 s from 0.05 and rests at the 19th step, about 0.95,
// without ever going back down.
TEST_F(TransitionsTest, TheImageFadeInStepsUpAndRestsAtItsLastStep) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  GameObject& o = GameObject::Create("Picture");
  o.AddComponent<RectTransform>().SetParent(&canvas.transform(), false);
  ui::Image& image = o.AddComponent<ui::Image>();
  o.AddComponent<Fadein>();
  frames(1);
  const double start = engine->gameClock();
  EXPECT_FLOAT_EQ(image.color().a, 0.05f);
  struct Step {
    int steps;      // of 0.05 s since the start
    float alpha;
  };
  const Step table[] = {{1, 0.10f}, {2, 0.15f}, {9, 0.50f}, {17, 0.90f}, {18, 0.95f}, {19, 0.95f}, {40, 0.95f}};
  float previous = image.color().a;
  for (const Step& s : table) {
    SCOPED_TRACE(s.steps);
    while (engine->gameClock() < start + s.steps * 0.05 - 1e-6) {
      engine->step(kFrame);
      EXPECT_GE(image.color().a, previous) << "the fade never goes back";
      previous = image.color().a;
    }
    EXPECT_NEAR(image.color().a, s.alpha, 1e-5f);
  }
  EXPECT_LT(image.color().a, 1.0f) << "the 20th sum passes 1 and is not written";
}

// ---- the level countdown and the offer ring, in a Slingshot level's canvas

class LevelTimersTest : public ControlsTest {
 protected:
  // The level's canvas and its referee (switched off: only its panels and its decline take
  // part), with `extra` objects.
  void startWith(const std::string& extra) {
    scene("LEVEL5", R"([
  {"name": "GameManager", "components": [{"type": "SLINGSHOT.GameManager", "enabled": false, "fields": {
    "currentLevel": 5, "gameFailed": "LevelUI/gameFailed", "rewardCanvas": "LevelUI/rewardCanvas",
    "blackBg": "LevelUI/blackBg", "star0": "LevelUI/gameFailed/star0", "pauseBtn": "LevelUI/PauseButton",
    "replayBtn": "LevelUI/ReplayButton"}}]},
  {"template": "SlingshotLevelUI", "name": "LevelUI"})" + extra + "]");
    start("LEVEL5");
  }
  int declines() {
    int n = 0;
    for (const AnalyticsEvent& e : Analytics::recent()) n += e.name == " SkipReward " ? 1 : 0;
    return n;
  }
};

TEST_F(LevelTimersTest, TheCountdownShowsItsSecondsAndEndsTheLevelBelowOne) {
  Time::timeScale = 0.0f;  // a paused level left behind: the countdown runs all the same
  startWith(R"(, {"name": "Clock", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": ""}},
      {"type": "LocalizedText", "fields": {"untranslated": "number"}}]},
    {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "CountDown", "fields": {"countdown": "Clock/Label"}}]}]})");
  ASSERT_EQ(Time::timeScale, 1.0f);
  auto* label = find("Clock/Label")->GetComponent<ui::Text>();
  EXPECT_EQ(label->text, "1.5");
  const float started = Time::time;
  while (Time::time - started < 0.95f && Time::frameCount < 1000) {
    steps(1);
    ASSERT_EQ(label->text, "1.5");
    ASSERT_FALSE(GameScript::isGameOver) << "not before the second has passed";
  }
  while (label->text == "1.5" && Time::time - started < 1.2f) steps(1);
  EXPECT_EQ(label->text, "0.5");
  EXPECT_TRUE(GameScript::isGameOver) << "set in the frame the label reads 0.5";
  seconds(1.0f);
  EXPECT_EQ(label->text, "-0.5") << "it goes on below zero";
}

TEST_F(LevelTimersTest, TheCountdownWritesTheDevicesNumberFormat) {
  struct Case {
    float value;
    SystemLanguage language;
    const char* text;
  };
  const Case cases[] = {{1.5f, SystemLanguage::English, "1.5"},   {0.5f, SystemLanguage::French, "0,5"},
                        {-2.0f, SystemLanguage::German, "-2"},     {10.0f, SystemLanguage::Arabic, "10"},
                        {2.25f, SystemLanguage::Japanese, "2.25"}, {-0.5f, SystemLanguage::Russian, "-0,5"}};
  for (const Case& c : cases) EXPECT_EQ(CountDown::format(c.value, c.language), c.text) << c.text;
}

TEST_F(LevelTimersTest, TheOfferRingDeclinesOnTheFirstFrameItIsFull) {
  struct Case {
    const char* what;
    float from;
    float speed;
    int framesBefore;  // frames in which the offer still stands
  };
  // One frame of play adds speed x the frame time.
  const float step = Time::fixedDeltaTime;
  const Case cases[] = {
      {"crosses 100 in the first frame", 100.0f - 0.5f * 10.0f * step, 10.0f, 0},
      {"crosses 100 in the third frame", 100.0f - 2.5f * 10.0f * step, 10.0f, 2},
      {"exactly full: declined as well", 100.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    names.clear();
    app::resetProcessState();
    Global::useAnalytics = true;
    Analytics::clear();
    startWith(R"(, {"name": "Ring", "active": false, "components": [{"type": "RadialProgress", "fields": {"speed": )" +
              std::to_string(c.speed) + R"(, "currentValue": )" + std::to_string(c.from) + "}}]}");
    setShown("LevelUI/rewardCanvas", true);
    setShown("Ring", true);
    for (int i = 0; i < c.framesBefore; ++i) {
      steps(1);
      ASSERT_EQ(declines(), 0) << i;
      ASSERT_TRUE(shown("LevelUI/rewardCanvas"));
    }
    steps(1);
    EXPECT_EQ(declines(), 1);
    EXPECT_TRUE(shown("LevelUI/gameFailed"));
    EXPECT_FALSE(shown("LevelUI/rewardCanvas"));
    // The ring stays full and keeps asking; the failed panel shows, so nothing more happens.
    steps(10);
    EXPECT_EQ(declines(), 1);
    EXPECT_LE(find("Ring")->GetComponent<RadialProgress>()->currentValue, 100.0f + 10.0f * step);
  }
}

TEST_F(LevelTimersTest, TheOfferRingDoesNothingOnceTheFailedPanelShows) {
  Global::useAnalytics = true;
  startWith(R"(, {"name": "Ring", "components": [{"type": "RadialProgress", "fields": {"speed": 100, "currentValue": 0}}]})");
  setShown("LevelUI/gameFailed", true);
  setShown("LevelUI/rewardCanvas", true);
  seconds(2.0f);
  EXPECT_EQ(declines(), 0);
  EXPECT_TRUE(shown("LevelUI/rewardCanvas")) << "the decline returns at once";
}

}  // namespace
}  // namespace tw::test
