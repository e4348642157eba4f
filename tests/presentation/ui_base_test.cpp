#include "presentation/ui_base.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One animated element of tests/fixtures/transitions/scenes/Panel.json.
struct PanelElement {
  const char* name;
  Vec3 place;   // where the scene puts it
  Vec3 away;    // where it comes from and goes to, relative to its place
  float delay;  // before it starts moving or fading in
  float time;   // of its set
  bool fades;   // its images and texts fade in and out
  float alpha;  // of its image in the scene
};

// Top: distance 300, Delay 0.1. Bottom: default distance 500. Left: needFade false, 0.2 s
// between its two elements. Right: distance 100, Delay 0.3. FadeOnly: Delay 0.5.
const PanelElement kElements[] = {
    {"Top", {0, 200, 0}, {0, 300, 0}, 0.1f, 0.5f, true, 1.0f},
    {"Bottom", {0, -200, 0}, {0, -500, 0}, 0.0f, 0.3f, true, 1.0f},
    {"Left1", {-300, 50, 0}, {-500, 0, 0}, 0.0f, 0.4f, false, 0.6f},
    {"Left2", {-300, -50, 0}, {-500, 0, 0}, 0.2f, 0.4f, false, 0.6f},
    {"Right", {300, 0, 0}, {100, 0, 0}, 0.3f, 0.6f, true, 1.0f},
    {"FadeOnly", {0, 0, 0}, {0, 0, 0}, 0.5f, 0.25f, true, 1.0f},
};
// The sum of the hidden sets' times: top, bottom, left, right, fade-only.
constexpr float kHideTotal = 0.5f + 0.3f + 0.4f + 0.6f + 0.25f;

void expectAt(const Transform& t, Vec3 p) {
  EXPECT_NEAR(t.localPosition().x, p.x, 1e-3f);
  EXPECT_NEAR(t.localPosition().y, p.y, 1e-3f);
}

class UiBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // The panel scene, loaded anew.
  void fresh() {
    engine.reset();
    objects.clear();
    engine = std::make_unique<Engine>(
        std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/transitions"));
    engine->loadSceneNow("Panel");
    panelObject = GameObject::Find("Canvas/Panel");
    panel = panelObject->GetComponent<UIBase>();
    for (const char* name : {"Top", "Bottom", "Left1", "Left2", "Right", "FadeOnly", "Scaled", "Pulse",
                             "Close", "PulseOn", "PulseOff"}) {
      GameObject* o = GameObject::Find(std::string("Canvas/Panel/") + name);
      ASSERT_NE(o, nullptr) << name;
      objects[name] = o;  // kept: Find sees active objects only
    }
  }
  void TearDown() override {
    engine.reset();
    Time::timeScale = 1.0f;
  }

  void runUntil(double t) {
    while (engine->gameClock() < t - 1e-6) engine->step(kFrame);
  }
  GameObject& element(const std::string& name) { return *objects.at(name); }
  // The alpha of the element's image and of its label.
  float imageAlpha(const char* name) { return element(name).GetComponent<ui::Image>()->color().a; }
  float labelAlpha(const char* name) {
    return element(name).GetComponentInChildren<ui::Text>(true)->color().a;
  }
  void press(const char* button) { element(button).GetComponent<ui::Button>()->Press(); }

  // Every element where a show puts it at once, before any frame.
  void expectShowStart() {
    for (const PanelElement& e : kElements) {
      SCOPED_TRACE(e.name);
      expectAt(element(e.name).transform(), e.place + e.away);
      const float alpha = e.fades ? 0.0f : e.alpha;
      EXPECT_FLOAT_EQ(imageAlpha(e.name), alpha);
      EXPECT_FLOAT_EQ(labelAlpha(e.name), e.fades ? 0.0f : 1.0f);
    }
    EXPECT_FLOAT_EQ(element("Scaled").transform().localScale().x, 0.0f);
  }
  // Every element at its place, shown.
  void expectShown() {
    for (const PanelElement& e : kElements) {
      SCOPED_TRACE(e.name);
      expectAt(element(e.name).transform(), e.place);
      EXPECT_FLOAT_EQ(imageAlpha(e.name), e.fades ? 1.0f : e.alpha);
      EXPECT_FLOAT_EQ(labelAlpha(e.name), 1.0f);
    }
    EXPECT_FLOAT_EQ(element("Scaled").transform().localScale().x, 1.0f);
  }

  std::unique_ptr<Engine> engine;
  GameObject* panelObject = nullptr;
  UIBase* panel = nullptr;
  std::map<std::string, GameObject*> objects;
};

TEST_F(UiBaseTest, ShowingMovesAndFadesEachElementInAfterItsDelay) {
  expectShowStart();
  std::vector<PanelElement> byDelay(std::begin(kElements), std::end(kElements));
  std::sort(byDelay.begin(), byDelay.end(), [](auto& a, auto& b) { return a.delay < b.delay; });
  for (const PanelElement& e : byDelay) {
    if (e.delay == 0) continue;
    SCOPED_TRACE(e.name);
    // Held until its delay has passed.
    runUntil(e.delay - kFrame);
    expectAt(element(e.name).transform(), e.place + e.away);
    if (e.fades) {
      EXPECT_FLOAT_EQ(imageAlpha(e.name), 0.0f);
      EXPECT_FLOAT_EQ(labelAlpha(e.name), 0.0f);
    }
  }
  fresh();
  std::vector<PanelElement> byEnd = byDelay;
  std::sort(byEnd.begin(), byEnd.end(),
            [](auto& a, auto& b) { return a.delay + a.time < b.delay + b.time; });
  for (const PanelElement& e : byEnd) {
    SCOPED_TRACE(e.name);
    // There exactly when its delay and its set's time have passed.
    runUntil(e.delay + e.time);
    expectAt(element(e.name).transform(), e.place);
    EXPECT_FLOAT_EQ(imageAlpha(e.name), e.fades ? 1.0f : e.alpha);
    EXPECT_FLOAT_EQ(labelAlpha(e.name), 1.0f);
  }
  runUntil(1.5);
  expectShown();
}

TEST_F(UiBaseTest, TheScaleSetGrowsFromNothingAfterItsDelay) {
  Transform& scaled = element("Scaled").transform();
  runUntil(0.2 - kFrame);
  EXPECT_FLOAT_EQ(scaled.localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(scaled.localScale().y, 0.0f);
  runUntil(0.45);
  EXPECT_GT(scaled.localScale().x, 0.0f);
  runUntil(0.7);
  EXPECT_FLOAT_EQ(scaled.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(scaled.localScale().y, 1.0f);
}

TEST_F(UiBaseTest, HidingMovesAndFadesOutThenHidesThePanelAndAShowStartsFromTheSameLayout) {
  runUntil(1.5);
  const double hide = engine->gameClock();
  press("Close");
  runUntil(hide + 0.6);  // the longest set
  for (const PanelElement& e : kElements) {
    SCOPED_TRACE(e.name);
    expectAt(element(e.name).transform(), e.place + e.away);
    EXPECT_FLOAT_EQ(imageAlpha(e.name), e.fades ? 0.0f : e.alpha);
  }
  runUntil(hide + kHideTotal + UIBase::kCompleteMargin - kFrame);
  EXPECT_TRUE(panelObject->activeSelf()) << "the completion waits for every set's time and 0.2 s";
  runUntil(hide + kHideTotal + UIBase::kCompleteMargin + kFrame);
  EXPECT_FALSE(panelObject->activeSelf());
  for (const PanelElement& e : kElements) {
    SCOPED_TRACE(e.name);
    expectAt(element(e.name).transform(), e.place);
  }

  // Shown again: the same layout as the first time, and the same end.
  panelObject->SetActive(true);
  expectShowStart();
  runUntil(engine->gameClock() + 1.5);
  expectShown();
}

// Hiding in the middle of a show, and showing in the middle of a hide, end where they would
// from rest: the places are those of the scene, never those of a cut animation, and a panel
// shown again stays shown.
TEST_F(UiBaseTest, AnAnimationCutShortLeavesThePlacesAsTheSceneGaveThem) {
  runUntil(0.15);
  press("Close");
  runUntil(engine->gameClock() + 0.1);
  panelObject->SetActive(false);
  panelObject->SetActive(true);
  runUntil(engine->gameClock() + 1.5);
  expectShown();
  // The hide's completion, due 2.25 s after it began, belonged to the hide that was cut short.
  runUntil(engine->gameClock() + 2.0);
  EXPECT_TRUE(panelObject->activeSelf());
  expectShown();
}

TEST_F(UiBaseTest, APanelWithoutFadesNeverTouchesTheAlphaSoItComesBackVisible) {
  runUntil(1.5);
  panel->needFade = false;
  press("Close");
  runUntil(engine->gameClock() + kHideTotal + UIBase::kCompleteMargin + kFrame);
  ASSERT_FALSE(panelObject->activeSelf());
  panelObject->SetActive(true);
  for (const PanelElement& e : kElements) {
    SCOPED_TRACE(e.name);
    EXPECT_FLOAT_EQ(imageAlpha(e.name), e.alpha);
    EXPECT_FLOAT_EQ(labelAlpha(e.name), 1.0f);
    expectAt(element(e.name).transform(), e.place + e.away);
  }
  runUntil(engine->gameClock() + 1.5);
  expectShown();
}

TEST_F(UiBaseTest, ShowingRestartsTheGameClockUnlessTheOpenSoundIsOff) {
  for (bool openSound : {true, false}) {
    SCOPED_TRACE(openSound);
    panelObject->SetActive(false);
    panel->needBtnOpenSound = openSound;
    Time::timeScale = 0.0f;
    panelObject->SetActive(true);
    EXPECT_FLOAT_EQ(Time::timeScale, openSound ? 1.0f : 0.0f);
  }
}

// A panel on real time (the pause panel) shows and hides while the game's time stands still;
// one on game time would wait for the game.
TEST_F(UiBaseTest, APanelOnRealTimeShowsAndHidesWhileGameTimeStandsStill) {
  panelObject->SetActive(false);
  panel->needBtnOpenSound = false;
  panel->unscaledTime = true;
  Time::timeScale = 0.0f;
  panelObject->SetActive(true);
  const auto realSeconds = [this](float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine->step(kFrame);
  };
  realSeconds(1.5f);
  EXPECT_EQ(engine->gameClock(), 0.0) << "game time stood still";
  expectShown();
  press("Close");
  realSeconds(kHideTotal + UIBase::kCompleteMargin + 2 * kFrame);
  EXPECT_FALSE(panelObject->activeSelf()) << "the hide completed on real time";
  for (const PanelElement& e : kElements) {
    SCOPED_TRACE(e.name);
    expectAt(element(e.name).transform(), e.place);
  }
  // Shown again in the middle of a hide: the hide's real-time completion is cancelled.
  realSeconds(1.5f);
  panelObject->SetActive(true);
  realSeconds(1.5f);
  press("Close");
  realSeconds(0.3f);
  panelObject->SetActive(false);
  panelObject->SetActive(true);
  realSeconds(kHideTotal + 1.0f);
  EXPECT_TRUE(panelObject->activeSelf());
  expectShown();
}

TEST_F(UiBaseTest, ThePulseLoopsUntilStoppedAndStopsAtRest) {
  runUntil(1.0);
  Transform& pulse = element("Pulse").transform();
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    panel->IsScaleAnim = enabled;
    press("PulseOn");
    bool moved = false;
    const double from = engine->gameClock();
    while (engine->gameClock() < from + 3.0) {
      engine->step(kFrame);
      moved = moved || std::abs(pulse.localScale().x - 1.0f) > 0.01f;
    }
    EXPECT_EQ(moved, enabled) << "the pulse runs only with IsScaleAnim";
    EXPECT_LE(pulse.localScale().x, 1.1f + 1e-4f);
  }
  runUntil(engine->gameClock() + 0.25);
  press("PulseOff");
  EXPECT_FLOAT_EQ(pulse.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(pulse.localScale().y, 1.0f);
  runUntil(engine->gameClock() + 1.0);
  EXPECT_FLOAT_EQ(pulse.localScale().x, 1.0f);
}

TEST_F(UiBaseTest, ElementSetsAreReadFromTheSceneAndRefuseUnknownKeys) {
  EXPECT_EQ(panel->topElements.elements.size(), 1u);
  EXPECT_FLOAT_EQ(panel->topElements.distance, 300.0f);
  EXPECT_FLOAT_EQ(panel->bottomElements.distance, 500.0f) << "the set's default";
  EXPECT_FLOAT_EQ(panel->leftElements.elementsDelay, 0.2f);
  EXPECT_FALSE(panel->leftElements.needFade);
  EXPECT_EQ(panel->momentEaseIn, Ease::OutBack);
  EXPECT_EQ(panel->momentEaseOut, Ease::OutBounce);
  EXPECT_TRUE(panel->IsScaleAnim);

  LoadContext ctx("Panel.json", nullptr);
  UiElementSet set;
  EXPECT_THROW(FieldCodec<UiElementSet>::load(set, nlohmann::json{{"elementDelay", 0.1}}, ctx),
               SceneLoadError);
  EXPECT_THROW(FieldCodec<UiElementSet>::load(set, nlohmann::json{{"time", "slow"}}, ctx),
               SceneLoadError);
}

// A copy of a panel animates its own elements, and the dump names each set's elements by path.
TEST_F(UiBaseTest, ACopiedPanelPointsAtItsOwnElementsAndTheDumpListsTheSets) {
  runUntil(1.5);
  GameObject* copy = Instantiate(*panelObject, panelObject->transform().parent());
  ASSERT_NE(copy, nullptr);
  UIBase* copied = copy->GetComponent<UIBase>();
  ASSERT_EQ(copied->leftElements.elements.size(), 2u);
  EXPECT_EQ(&copied->leftElements.elements[1]->gameObject(), &copy->transform().Find("Left2")->gameObject());
  EXPECT_FLOAT_EQ(copied->leftElements.elementsDelay, 0.2f);
  EXPECT_FALSE(copied->leftElements.needFade);
  // The copy shows at once: its own Top starts 300 above its place, the original's stays put.
  expectAt(copy->transform().Find("Top")->gameObject().transform(), Vec3{0, 500, 0});
  expectAt(element("Top").transform(), Vec3{0, 200, 0});

  const auto dump = StateDump::build(*engine);
  bool found = false;
  for (const auto& o : dump["objects"]) {
    if (o["path"] != "Canvas/Panel") continue;
    for (const auto& c : o["components"]) {
      if (c["type"] != "UIBase") continue;
      found = true;
      EXPECT_EQ(c["fields"]["leftElements"]["elements"],
                nlohmann::json::array({"Canvas/Panel/Left1", "Canvas/Panel/Left2"}));
      EXPECT_EQ(c["fields"]["topElements"]["distance"], 300.0);
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tw::test
