/*
 * Runs the scenery effects through whole engine frames and checks what they leave behind: label
 * colours, the water hint's words, the push of a shock wave, and which objects are gone. A test
 * builds its objects, sets the fields it cares about, and then steps time with frames(), because
 * the components do their starting work in the first frame after that. Expected values are
 * therefore frame counts turned into seconds, with a margin of a frame or so around each limit.
 * The level number, the gravity and the language are shared by the whole process, so they must be
 * set before the frame that reads them. Later tests switch to the shipped assets and check the
 * same effects as the templates and the showcase scene set them up.
 */
#include "scenery/effects.h"

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/text_service.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/template.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"
#include "presentation/language_override.h"
#include "presentation/texts.h"
#include "presentation/ui_base.h"
#include "scenery_fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace tw::test {
namespace {

using L = SystemLanguage;

// Fixture for the tests on hand-built objects. The level number and the gravity outlive a single
// engine, so the fixture sets both instead of relying on what the previous test left.
class EffectsTest : public SceneryTest {
 protected:
  void SetUp() override {
    SceneryTest::SetUp();
    Global::currentLevel = 0;
    // Several tests switch gravity off and TearDown does not restore it, so each test must set it
    // again here.
    Physics2D::setGravity({0.0f, -9.81f});
  }
  void TearDown() override {
    SceneryTest::TearDown();
    // Level 25, 27 or 28 left behind would make a RenderText in a later test replace its text.
    Global::currentLevel = 0;
  }
  // Queues an event that the following frames see. A press stays held until its matching release
  // is pushed, which is how a test holds a key for 30 frames.
  static void push(const InputEvent& e) { InputSystem::current()->state().push(e); }

  // A world text (or an interface label) that starts opaque red.
  template <typename Label>
  Label& label(GameObject& o) {
    // Both label types offer text and setColor, so one template serves them. Red at 1 lets a test
    // tell a blend towards black, where red falls too, from a change of alpha alone.
    Label& l = o.AddComponent<Label>();
    l.text = "Hello";
    l.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    return l;
  }

  // A dynamic body with a small circle, without gravity.
  static Rigidbody2D& ball(GameObject& o, float radius = 0.1f) {
    auto& body = o.AddComponent<Rigidbody2D>();
    // Without its own gravity the body moves by the pushes under test and nothing else, so its
    // velocity can be compared with force × time.
    body.setGravityScale(0.0f);
    o.AddComponent<CircleCollider2D>().setRadius(radius);
    return body;
  }
};

// ---- TextFadeIn

TEST_F(EffectsTest, TextFadeInShowsItsLabelOverFadeOutTimeAndKeepsItsColour) {
  GameObject& o = object("Title", {0, 0, 0});
  auto& text = label<ui::Text>(o);
  o.AddComponent<TextFadeIn>().fadeOutTime = 1.0f;
  // The label starts opaque, so an alpha of 1/60 shows that the fade first drops it to 0 and then
  // adds one frame's share.
  frames(1);
  EXPECT_NEAR(text.color().a, 1.0f / 60.0f, 1e-4f) << "from 0, the first frame's step";
  // 30 frames in all, half of the one-second fade.
  frames(29);
  EXPECT_NEAR(text.color().a, 0.5f, 1e-3f);
  EXPECT_EQ(text.color().r, 1.0f);
  EXPECT_EQ(text.color().g, 0.0f);
  // 60 steps of 1/60 may add up to slightly less or more than 1, so the end is bracketed by 59 and
  // 61 frames rather than tested at exactly 60.
  frames(29);
  EXPECT_LT(text.color().a, 1.0f) << "59 frames";
  frames(2);
  EXPECT_GE(text.color().a, 1.0f) << "61 frames";
  const float shown = text.color().a;
  // The last step is not cut off at 1: a sum just below 1 after 60 frames takes one more step and
  // ends near 1 + 1/60.
  EXPECT_LT(shown, 1.0f + 1.0f / 60.0f + 1e-4f);
  frames(60);
  EXPECT_EQ(text.color().a, shown) << "the fade ran once";
}

TEST_F(EffectsTest, TextFadeInWorksOnAWorldTextAndShowsAtOnceWithoutAFadeTime) {
  GameObject& slow = object("Slow", {0, 0, 0});
  auto& mesh = label<TextMesh>(slow);
  // Two seconds of fade over the 60 frames below give an alpha of 0.5.
  slow.AddComponent<TextFadeIn>().fadeOutTime = 2.0f;
  GameObject& none = object("None", {0, 0, 0});
  auto& instant = label<ui::Text>(none);
  // Starts transparent, so that an alpha of 1 at the end must come from the component.
  instant.setColor({0.2f, 0.3f, 0.4f, 0.0f});
  none.AddComponent<TextFadeIn>().fadeOutTime = 0.0f;
  frames(60);
  EXPECT_NEAR(mesh.color().a, 0.5f, 1e-3f);
  EXPECT_EQ(instant.color().a, 1.0f) << "nothing to fade over; no infinite alpha";
  EXPECT_EQ(instant.color().b, 0.4f);
  // Fading out without a fade time clears the label at once rather than never.
  auto& out = none.AddComponent<TextFadeout>();
  // Gives the newly added component its first frame before it is called directly.
  frames(1);
  out.FadeOut();
  // Checked with no frame in between: with a fade time of 0 the call itself must clear the label.
  EXPECT_EQ(instant.color(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
}

// ---- TextFadeout

TEST_F(EffectsTest, FadeOutBlendsTheLabelTowardsTransparentBlackOverFadeOutTime) {
  GameObject& o = object("Hint", {0, 0, 0});
  auto& text = label<ui::Text>(o);
  auto& fade = o.AddComponent<TextFadeout>();
  fade.fadeOutTime = 1.0f;
  frames(10);
  EXPECT_EQ(text.color().a, 1.0f) << "nothing asked, nothing held";
  EXPECT_TRUE(callOperation(fade, "FadeOut"));  // as a button bound in the scene calls it
  frames(30);
  // The call set t = 0.01 at once; each of the 30 frames since added its time.
  const float t = 0.01f + 30.0f / 60.0f;
  // With t = 0.51 both alpha and red should be near 0.49, since the blend runs from (1, 0, 0, 1)
  // to (0, 0, 0, 0).
  EXPECT_NEAR(text.color().a, 1.0f - t, 1e-3f);
  EXPECT_NEAR(text.color().r, 1.0f - t, 1e-3f) << "towards black, not only transparent";
  // Brings the time since the call to 70 frames, past the one-second fade.
  frames(40);
  // The bound is 0.02 rather than 0 because the last blend may stop up to one frame's step, 1/60
  // or about 0.017, short of the end.
  EXPECT_LT(text.color().a, 0.02f);
  EXPECT_LT(text.color().r, 0.02f);
  const Color last = text.color();
  frames(30);
  EXPECT_EQ(text.color(), last) << "the fade ended";
}

// Holding anything starts a fade every frame, each from the colour it finds, so the label is
// gone long before one fade's time.
TEST_F(EffectsTest, HoldingAKeyAButtonOrAFingerFadesTheLabelFasterThanFadeOutTime) {
  // One way of holding something, with the event that starts it and the one that ends it. The
  // release must match its press (same finger, button or key), or the hold would last into the
  // next case.
  struct Case {
    const char* what;
    InputEvent down, up;
  };
  const Case cases[] = {
      {"a finger", InputEvent::fingerDown(1, {640, 360}), InputEvent::fingerUp(1)},
      {"the mouse button", InputEvent::mouseDown(0, {640, 360}), InputEvent::mouseUp(0)},
      {"a key", InputEvent::keyDown(KeyCode::Space), InputEvent::keyUp(KeyCode::Space)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = object("Hint", {0, 0, 0});
    auto& text = label<TextMesh>(o);
    o.AddComponent<TextFadeout>().fadeOutTime = 2.0f;
    frames(1);
    push(c.down);
    // Half a second of a two-second fade: a single fade would leave the alpha near 0.75, so a
    // value below 0.1 can only come from many fades running together.
    frames(30);  // a quarter of fadeOutTime
    // One fade alone would have taken off about a quarter by now.
    EXPECT_LT(text.color().a, 0.1f);
    push(c.up);
    frames(2);
    // Measured two frames after the release, so that the release has been taken in and what
    // follows is due to fades begun earlier.
    const float afterRelease = text.color().a;
    frames(200);
    EXPECT_LE(text.color().a, afterRelease) << "the fades already started run on";
    Destroy(&o);
    // Destruction takes effect in a frame, so one passes before the next case adds its own label.
    frames(1);
  }
  // Nothing held: nothing fades.
  GameObject& o = object("Still", {0, 0, 0});
  auto& text = label<ui::Text>(o);
  o.AddComponent<TextFadeout>().fadeOutTime = 1.0f;
  // Two seconds, twice the fade time, so a fade started without any input would be plainly
  // visible.
  frames(120);
  EXPECT_EQ(text.color().a, 1.0f);
}

// ---- RenderText

std::string oneColumn(const std::string& words, bool twoArrowLines = true) {
  // Builds the expected hint for one gap in the level: the words, then three arrows, then two
  // arrows indented one space more so that they sit under the three. The languages whose words
  // already take two lines pass false and get a single row of arrows. The strings are spelled out
  // here rather than taken from the game's table, so a change in that table shows up as a failure.
  std::string s = words + "\n" + std::string(20, ' ') + "↓↓↓";
  if (twoArrowLines) s += "\n" + std::string(21, ' ') + "↓↓";
  return s;
}

// Same layout with two groups of arrows. In the first row they begin at columns 12 and 12 + 3 + 25
// = 40, in the second at 13 and 13 + 2 + 26 = 41, so each pair sits one column inside its group of
// three.
std::string twoColumns(const std::string& words, bool twoArrowLines = true) {
  std::string s = words + "\n" + std::string(12, ' ') + "↓↓↓" + std::string(25, ' ') + "↓↓↓";
  if (twoArrowLines) {
    // The 27 spaces before the line break are part of the expected text. They cannot be seen on
    // screen, but the comparison is exact and fails without them.
    s += std::string(27, ' ') + "\n" + std::string(13, ' ') + "↓↓" + std::string(26, ' ') + "↓↓";
  }
  return s;
}

// A marker that no hint contains: finding it afterwards proves that the component left the text
// alone.
const std::string kSceneText = "scene's own text";

// Levels 25 and 28 use the one-column layout and level 27 the two-column one, except that Dutch
// has one column on 27 as well. Other levels, and languages without an entry, keep the text the
// scene gave.
TEST_F(EffectsTest, TheWaterHintOfLevels25To28FollowsTheLevelAndTheLanguage) {
  // The leading spaces of the second line push it towards the middle under the first; they belong
  // to the text and are compared too.
  const std::string fr = "Les bouteilles ne devraient pas\n" + std::string(10, ' ') +
                         "tomber dans l'eau";
  const std::string de = "Flaschen sollten nichtins Wasser\n" + std::string(19, ' ') + "fallen";
  const std::string it = "Le bottiglie non dovrebbero cadere\n" + std::string(19, ' ') +
                         "in acqua";
  const std::string zh = std::string(10, ' ') + "瓶不应该落入水中";
  const struct Case {
    int level;
    L language;
    std::string text;
    // Expected value of the label's language: a tag where Chinese or Japanese characters need
    // their own forms, empty for other translated hints, and "scene" where the component must not
    // have touched it.
    const char* hanForms;
  } cases[] = {
      {25, L::English, oneColumn("Bottles should not fall in water"), ""},
      {28, L::English, oneColumn("Bottles should not fall in water"), ""},
      {27, L::English, twoColumns("Bottles should not fall in water"), ""},
      {25, L::French, oneColumn(fr, false), ""},
      {27, L::French, twoColumns(fr, false), ""},
      {28, L::German, oneColumn(de, false), ""},
      {27, L::German, twoColumns(de, false), ""},
      {27, L::Italian, twoColumns(it, false), ""},
      {27, L::Dutch, oneColumn("Flessen mogen niet in water vallen"), ""},
      {25, L::Dutch, oneColumn("Flessen mogen niet in water vallen"), ""},
      {25, L::Chinese, oneColumn(zh), "zh-Hans"},
      {27, L::ChineseSimplified, twoColumns(zh), "zh-Hans"},
      {28, L::Japanese, oneColumn("ボトルは水に落ちてはいけません"), "ja"},
      {25, L::Arabic, oneColumn("يجب ألا تقع الزجاجات في الماء"), ""},
      {27, L::Turkish, twoColumns("Şişeler suya düşmemelidir"), ""},
      // Not in the table: the scene's text stays.
      {25, L::Vietnamese, kSceneText, "scene"},
      {27, L::Korean, kSceneText, "scene"},
      // Other levels keep the scene's text in every language.
      {26, L::English, kSceneText, "scene"},
      {24, L::French, kSceneText, "scene"},
      {0, L::Chinese, kSceneText, "scene"},
  };
  LanguageOverride language(L::English);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " in " + Language::tag(c.language));
    language.set(c.language);
    // Level and language must both be in place before the frame below, in which RenderText picks
    // its text.
    Global::currentLevel = c.level;
    GameObject& o = object("WaterHint", {0, 0, 0});
    auto& mesh = o.AddComponent<TextMesh>();
    mesh.text = kSceneText;
    mesh.language = "scene";
    // Differs from the expected 50, so the check below proves that the component sets the drawing
    // order, even in the rows where the text stays.
    mesh.sortingOrder = 3;
    o.AddComponent<RenderText>();
    frames(1);
    EXPECT_EQ(mesh.text, c.text);
    EXPECT_EQ(mesh.language, c.hanForms);
    EXPECT_EQ(mesh.sortingLayerName(), "Foreground");
    EXPECT_EQ(mesh.sortingOrder, 50);
    Destroy(&o);
    frames(1);
  }
}

// Every hint can be drawn: the arrows and every script have their glyphs in the fonts.
TEST_F(EffectsTest, EveryWaterHintIsDrawnWithoutMissingGlyphs) {
  TextService& service = TextService::instance();
  if (!service.available()) GTEST_SKIP() << "no Noto fonts on this machine";
  const std::vector<L> languages = texts::waterHintWordsText.languages();
  // A translation added to or dropped from the table changes this count, which must then be
  // updated together with the cases above.
  EXPECT_EQ(languages.size(), 13u);
  EXPECT_EQ(texts::waterHintWordsText.find(L::Vietnamese), nullptr);
  for (L l : languages) {
    // Both layouts must exist for every language in the table, including Dutch, whose level 27
    // shows the one-column form.
    for (auto layout : {texts::WaterHintLayout::OneColumn, texts::WaterHintLayout::TwoColumns}) {
      const auto hint = texts::waterHintText(l, layout);
      ASSERT_TRUE(hint) << Language::tag(l);
      TextStyle style;
      // The same tag that RenderText puts on the label, so the glyphs are looked up as they would
      // be for the real hint.
      style.language = std::string(texts::hanFormsFor(l));
      EXPECT_TRUE(service.missingGlyphs(*hint, style).empty()) << Language::tag(l);
    }
  }
}

TEST_F(EffectsTest, TheHintFadesOverTenSecondsAndStartFadingBeginsAgain) {
  // Not a hint level, so the scene's text stays while the fade still runs: the fade does not
  // depend on the text being replaced.
  Global::currentLevel = 26;
  GameObject& o = object("WaterHint", {0, 0, 0});
  auto& mesh = o.AddComponent<TextMesh>();
  mesh.text = kSceneText;
  // An unusual colour that must survive. The fade writes to the material's alpha, and the text's
  // own colour is a separate value.
  mesh.setColor({0.1f, 0.2f, 0.3f, 1.0f});
  auto& hint = o.AddComponent<RenderText>();
  EXPECT_EQ(hint.fadeTime, 10);
  frames(1);
  const float start = hint.startTime;
  frames(299);  // 5 s after the start
  // The alpha is the time left over the fade time: about 5.02 s of 10 s.
  EXPECT_NEAR(mesh.material.color.a, 0.5f, 0.01f);
  EXPECT_NEAR(hint.timeLeft, 5.0f, 0.02f);
  EXPECT_EQ(mesh.material.color.r, 1.0f) << "only the alpha changes";
  EXPECT_EQ(mesh.color(), (Color{0.1f, 0.2f, 0.3f, 1.0f})) << "the text's own colour stays";
  // 604 frames since the start, about 10.07 s.
  frames(305);  // past 10 s
  // The alpha is written while some time is left and not again afterwards, so the last value is
  // small but above 0. One frame is worth 1/600 of the fade, well under the 0.01 allowed.
  EXPECT_GT(mesh.material.color.a, 0.0f);
  EXPECT_LT(mesh.material.color.a, 0.01f);
  const float last = mesh.material.color.a;
  frames(120);
  EXPECT_EQ(mesh.material.color.a, last) << "after the fade the last alpha stays";
  EXPECT_EQ(mesh.text, kSceneText);
  EXPECT_EQ(hint.startTime, start);

  // The argument becomes the new fadeTime and the count starts over: 120 frames are 2 s of 4 s,
  // which gives an alpha of 0.5 again.
  EXPECT_TRUE(callOperation(hint, "StartFading", 4));
  frames(120);
  EXPECT_EQ(hint.fadeTime, 4);
  EXPECT_NEAR(mesh.material.color.a, 0.5f, 0.01f);
}

// ---- Explosion2D

TEST_F(EffectsTest, TheShockWaveGrowsByItsRateEachPhysicsStepAfterItsTimerAndThenStops) {
  GameObject& o = object("ShockWave", {0, 0, 0});
  auto& blast = o.AddComponent<Explosion2D>();
  // At 0.02 s a frame the timer is still running after two updates (0.04 s) and has run out after
  // three (0.06 s).
  blast.explosionTimer = 0.05f;
  frames(1, 0.02f);  // one physics step per frame
  CircleCollider2D* circle = o.GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr) << "it adds its circle";
  EXPECT_EQ(blast.explosion_radius.get(), circle);
  // A trigger reports the bodies it overlaps without blocking them, so the wave passes through the
  // level.
  EXPECT_TRUE(circle->isTrigger());
  EXPECT_EQ(circle->radius(), 0.0f);
  // Frames 2 and 3: the timer runs out in frame 3's update.
  frames(1, 0.02f);
  EXPECT_FALSE(blast.exploded);
  frames(1, 0.02f);
  EXPECT_TRUE(blast.exploded);
  // Within a frame the physics step comes before the update, so a blast set off in this update
  // first grows in the next frame.
  EXPECT_EQ(circle->radius(), 0.0f);
  frames(1, 0.02f);
  // With the default rate of 1 and size of 2 the radius goes 0, 1, 2; the step after that finds
  // the size reached and switches the component off.
  EXPECT_EQ(circle->radius(), 1.0f);
  EXPECT_TRUE(blast.enabled());
  frames(1, 0.02f);
  EXPECT_EQ(circle->radius(), 2.0f);
  EXPECT_TRUE(blast.enabled());
  frames(1, 0.02f);
  EXPECT_FALSE(blast.enabled()) << "off on the third step";
  EXPECT_EQ(blast.explosionForce, 0.0f);
  frames(20, 0.02f);
  EXPECT_EQ(circle->radius(), 2.0f) << "the circle keeps its final size";
  EXPECT_EQ(blast.current_radius, 2.0f);
}

// Covers a circle that already exists in the scene, a growth rate that does not divide the size
// evenly, and a blast asked for by name.
TEST_F(EffectsTest, ARateThatPassesTheSizeEndsOnTheSizeAndTheScenesCircleIsUsed) {
  GameObject& o = object("ShockWave", {0, 0, 0});
  auto& own = o.AddComponent<CircleCollider2D>();
  // Larger than the blast's size, so a radius of 0 after the first frame shows that the old value
  // was dropped.
  own.setRadius(3.0f);
  auto& blast = o.AddComponent<Explosion2D>();
  // Two steps of 1.5 would reach 3; the second must stop at 2.
  blast.explosionRate = 1.5f;
  blast.explosionSize = 2.0f;
  // A negative timer has already run out at the first update.
  blast.explosionTimer = -1.0f;
  frames(1, 0.02f);  // exploded in this frame's update
  EXPECT_EQ(o.GetComponents<CircleCollider2D>().size(), 1u);
  EXPECT_EQ(blast.explosion_radius.get(), &own);
  EXPECT_EQ(own.radius(), 0.0f) << "the wave starts from its centre";
  frames(1, 0.02f);
  EXPECT_EQ(own.radius(), 1.5f);
  frames(1, 0.02f);
  EXPECT_EQ(own.radius(), 2.0f);
  frames(1, 0.02f);
  EXPECT_FALSE(blast.enabled());
  // On request, one step of its own.
  GameObject& manual = object("Manual", {5, 0, 0});
  auto& asked = manual.AddComponent<Explosion2D>();
  // Far longer than the test runs, so any growth must come from the call below and not from the
  // timer.
  asked.explosionTimer = 100.0f;
  frames(1, 0.02f);
  EXPECT_TRUE(callOperation(asked, "DoExplosion"));
  EXPECT_EQ(asked.explosion_radius->radius(), 1.0f);
}

// The push is the offset from the centre times explosionForce, scaled per axis: a body at 0.5
// gets a quarter of what one at 2 gets, and in the same direction.
TEST_F(EffectsTest, ABodyHalfAUnitOutIsPushedAQuarterAsHardAsOneTwoUnitsOut) {
  Physics2D::setGravity({0.0f, 0.0f});
  // Offsets (0.3, 0.4) and (1.2, 1.6) lie in the same direction at distances 0.5 and 2, which
  // makes the expected ratio exactly 4 on each axis.
  Rigidbody2D& near = ball(object("Near", {0.3f, 0.4f, 0}));
  Rigidbody2D& far = ball(object("Far", {1.2f, 1.6f, 0}));
  GameObject& o = object("ShockWave", {0, 0, 0});
  o.AddComponent<Explosion2D>();  // defaults: 500 × 2 per axis, no delay
  // Enough frames for the wave to grow to its full radius of 2 and switch off. The near body
  // should reach about (6, 8) and the far one (24, 32).
  frames(6, 0.02f);
  // Each got (1000 d.x, 1000 d.y) for one step of 0.02 s on 1 kg.
  EXPECT_NEAR(near.velocity().x, 1000.0f * 0.3f * 0.02f, 0.05f);
  EXPECT_NEAR(near.velocity().y, 1000.0f * 0.4f * 0.02f, 0.05f);
  EXPECT_NEAR(far.velocity().x, 4.0f * near.velocity().x, 0.1f);
  EXPECT_NEAR(far.velocity().y, 4.0f * near.velocity().y, 0.1f);
}

// Uses a different scale for each axis and a body up and to the left, so swapped axes or a lost
// sign would show: the expected velocity is (-10, 30).
TEST_F(EffectsTest, EachAxisHasItsScaleAndNothingIsPushedBeforeTheBlastOrAfterItEnds) {
  Physics2D::setGravity({0.0f, 0.0f});
  Rigidbody2D& body = ball(object("Body", {-1.0f, 1.0f, 0}));
  GameObject& o = object("ShockWave", {0, 0, 0});
  auto& blast = o.AddComponent<Explosion2D>();
  blast.explodeX = 1.0f;
  blast.explodeY = 3.0f;
  blast.explosionTimer = 0.1f;
  // 0.08 s, still short of the 0.1 s timer.
  frames(4, 0.02f);
  EXPECT_EQ(body.velocity(), (Vec2{0.0f, 0.0f})) << "waiting";
  frames(6, 0.02f);
  EXPECT_NEAR(body.velocity().x, -1.0f * 500.0f * 0.02f, 0.05f);
  EXPECT_NEAR(body.velocity().y, 3.0f * 500.0f * 0.02f, 0.05f);
  // The check on the late body means something only if the blast is over, so the test stops here
  // otherwise.
  ASSERT_FALSE(blast.enabled());
  // A body that comes into the circle once the blast is over is left alone.
  Rigidbody2D& late = ball(object("Late", {0.5f, -0.5f, 0}));
  frames(5, 0.02f);
  EXPECT_EQ(late.velocity(), (Vec2{0.0f, 0.0f}));
}

// Bodies at rest sleep; the wave still reaches them (a tower that settled before the blast).
TEST_F(EffectsTest, TheShockWavePushesBodiesThatRestAsleep) {
  GameObject& floor = object("Floor", {0, -1.0f, 0});
  // No rigidbody, so the floor stays put. Its top is at -0.5 and the crate's bottom starts at
  // -0.45, which leaves a short drop before it settles.
  floor.AddComponent<BoxCollider2D>().setSize({20.0f, 1.0f});
  GameObject& crate = object("Crate", {1.0f, 0.0f, 0});
  crate.AddComponent<Rigidbody2D>();
  crate.AddComponent<BoxCollider2D>().setSize({0.9f, 0.9f});
  frames(180, 0.02f);
  Rigidbody2D& body = *crate.GetComponent<Rigidbody2D>();
  // Guards the premise: if the crate were still awake, the test would pass without showing that
  // the wave reaches a sleeping body.
  ASSERT_TRUE(body.IsSleeping()) << "the crate settled";
  GameObject& o = object("ShockWave", {0, 0, 0});
  o.AddComponent<Explosion2D>();
  frames(4, 0.02f);
  // A loose lower bound, since the crate rests on the floor and contact may take some of the
  // speed.
  EXPECT_GT(body.velocity().x, 5.0f);
}

// ---- Clean-up

TEST_F(EffectsTest, AutoDestroyAndSelfDestructRemoveTheirObjectsAfterTheirDelays) {
  GameObject& spark = object("Spark", {0, 0, 0});
  spark.AddComponent<AutoDestroy>().delay = 0.5f;
  // A Ref turns false once its object is destroyed, so it can be tested after the removal, when a
  // plain pointer would dangle.
  Ref<GameObject> sparkRef(&spark);
  GameObject& puff = object("Puff", {0, 0, 0});
  auto& quick = puff.AddComponent<self_destruct>();
  Ref<GameObject> puffRef(&puff);
  frames(1);
  EXPECT_EQ(quick.time, self_destruct::kTime);
  // Each delay is bracketed by a check shortly before it and one shortly after. The times in these
  // comments count all frames since the objects were made.
  frames(4);  // 0.083 s
  EXPECT_TRUE(puffRef);
  frames(3);  // 0.133 s
  EXPECT_FALSE(puffRef);
  frames(20);  // 0.467 s
  EXPECT_TRUE(sparkRef);
  frames(3);  // 0.517 s
  EXPECT_FALSE(sparkRef);
}

TEST_F(EffectsTest, DestroyOnDisactiveGoesOnceTheGameOverPanelIsHiddenOrGone) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "destroyed");
    // The watcher finds its panel by this name in its first frame, so the panel must exist before
    // frames() is called.
    GameObject& panel = object("GameOverPanelN", {0, 0, 0});
    GameObject& watcher = object("Confetti", {0, 0, 0});
    auto& watch = watcher.AddComponent<destroyondisactive>();
    Ref<GameObject> watcherRef(&watcher);
    // Half a second with the panel showing: the watcher must survive until the panel goes.
    frames(30);
    EXPECT_EQ(watch.gameoverpanelfor.get(), &panel);
    ASSERT_TRUE(watcherRef);
    if (hide) {
      panel.SetActive(false);
    } else {
      Destroy(&panel);
    }
    frames(2);
    EXPECT_FALSE(watcherRef);
    // A hidden panel still exists, so it is removed before the next round creates one with the
    // same name.
    if (hide) Destroy(&panel);
    frames(1);
  }
  // A panel inside a hidden parent is not active in the scene either.
  GameObject& canvas = object("Canvas", {0, 0, 0});
  object("GameOverPanelN", {0, 0, 0}, &canvas.transform());
  Ref<GameObject> watcher(&object("Confetti", {0, 0, 0}));
  watcher->AddComponent<destroyondisactive>();
  frames(2);
  // The panel's own active flag stays on; it is the inactive parent that makes it count as hidden.
  canvas.SetActive(false);
  frames(2);
  EXPECT_FALSE(watcher);
}

// With no active game-over panel at its start there is no end to follow: the object stays.
TEST_F(EffectsTest, DestroyOnDisactiveWithoutAnActivePanelAtItsStartLeavesItsObject) {
  GameObject& hidden = object("GameOverPanelN", {0, 0, 0});
  // Hidden before the watcher starts, so the lookup by name finds nothing and the reference stays
  // null.
  hidden.SetActive(false);
  Ref<GameObject> watcher(&object("Confetti", {0, 0, 0}));
  auto& watch = watcher->AddComponent<destroyondisactive>();
  frames(30);
  EXPECT_TRUE(watcher);
  EXPECT_EQ(watch.gameoverpanelfor.get(), nullptr);
  // Showing and then hiding the panel would remove a watcher that looked again later; the lookup
  // happens once.
  hidden.SetActive(true);
  frames(2);
  hidden.SetActive(false);
  frames(2);
  EXPECT_TRUE(watcher) << "it watches what it found at its start";
}

TEST_F(EffectsTest, DestroyOnCollisionGoesWhenSomethingTaggedPlayerTouchesIt) {
  for (const char* tag : {"Player", "Untagged", "Enemy"}) {
    SCOPED_TRACE(tag);
    GameObject& target = object("Target", {0, 0, 0});
    target.AddComponent<BoxCollider2D>().setSize({2.0f, 0.5f});
    target.AddComponent<DESTROYONCOLLISION>();
    Ref<GameObject> targetRef(&target);
    // The ball's lower edge starts 1 unit above the target's top. Under normal gravity that fall
    // takes about 0.45 s, well within the 60 frames below.
    GameObject& falling = object("Falling", {0, 1.5f, 0});
    falling.setTag(tag);
    falling.AddComponent<Rigidbody2D>();
    falling.AddComponent<CircleCollider2D>().setRadius(0.25f);
    frames(60);
    EXPECT_EQ(static_cast<bool>(targetRef), std::string(tag) != "Player");
    Destroy(&falling);
    // The target survives in two of the three rounds and must be cleared, or the next round's ball
    // would land on it too.
    if (targetRef) Destroy(targetRef.get());
    frames(1);
  }
}

// ---- Scene files and the shipped templates

TEST_F(EffectsTest, EveryComponentAndFieldLoadsFromASceneFileByName) {
  // The fields each component should show under its name. The whole sets are compared, so a
  // missing field fails the test and so does an extra one.
  const std::map<std::string, std::set<std::string>> expected = {
      {"TextFadeIn", {"fadeOutTime"}},
      {"TextFadeout", {"fadeOutTime"}},
      {"RenderText", {"fadeTime", "startTime", "timeLeft", "textColor"}},
      {"Explosion2D",
       {"explosionTimer", "explosionRate", "explosionSize", "explosionForce", "current_radius",
        "explodeY", "explodeX", "exploded", "explosion_radius"}},
      {"AutoDestroy", {"delay"}},
      {"self_destruct", {"time"}},
      {"destroyondisactive", {"gameoverpanelfor"}},
      {"DESTROYONCOLLISION", {}},
  };
  // Sets each listed field by name. References are given as object names: "Effects" stands for the
  // circle on that same object, and "GameOverPanelN" for the panel above.
  loadScene(R"({"objects": [
    {"name": "GameOverPanelN"},
    {"name": "Effects", "components": [
      {"type": "TextMesh", "fields": {"text": "x"}},
      {"type": "CircleCollider2D", "fields": {"isTrigger": true}},
      {"type": "TextFadeIn", "fields": {"fadeOutTime": 1}},
      {"type": "TextFadeout", "fields": {"fadeOutTime": 1}},
      {"type": "RenderText", "fields": {"fadeTime": 10, "startTime": 0, "timeLeft": 0,
        "textColor": [0, 0, 0, 1]}},
      {"type": "Explosion2D", "fields": {"explosionTimer": 1, "explosionRate": 1,
        "explosionSize": 2, "explosionForce": 500, "current_radius": 0, "explodeY": 2,
        "explodeX": 2, "exploded": false, "explosion_radius": "Effects"}},
      {"type": "AutoDestroy", "fields": {"delay": 5}},
      {"type": "self_destruct", "fields": {"time": 0.1}},
      {"type": "destroyondisactive", "fields": {"gameoverpanelfor": "GameOverPanelN"}},
      {"type": "DESTROYONCOLLISION"}]}]})");
  frames(1);
  const nlohmann::json dump = StateDump::build(*engine);
  std::map<std::string, std::set<std::string>> shown;
  for (const auto& o : dump["objects"]) {
    if (o["path"] != "Effects") continue;
    for (const auto& c : o["components"]) {
      std::set<std::string> names;
      for (const auto& [key, value] : c["fields"].items()) {
        // The enabled flag is not among the fields listed above, so it is left out of the
        // comparison.
        if (key != "enabled") names.insert(key);
      }
      // The label and the circle are there to support the effects and are not in the expected map,
      // so they are dropped.
      if (expected.count(c["type"].get<std::string>())) shown[c["type"].get<std::string>()] = names;
    }
  }
  EXPECT_EQ(shown, expected);
  // A blast beyond the world's bounds is refused with the file.
  EXPECT_THROW(loadScene(R"({"objects": [{"name": "Huge", "components": [
      {"type": "Explosion2D", "fields": {"explosionSize": 1e6}}]}]})"),
               SceneLoadError);
}

// Same set-up, but with the shipped assets in place of the test ones, so the templates are checked
// with the values the game uses.
class EffectsTemplatesTest : public EffectsTest {
 protected:
  std::string assetsFolder() const override { return TW_ASSET_DIR; }
};

TEST_F(EffectsTemplatesTest, TheWaterHintTemplateShowsItsHintInFrontOfTheLevel) {
  LanguageOverride language(L::French);
  Global::currentLevel = 25;
  GameObject* hint = Instantiate(Template::load("WaterHint"));
  ASSERT_NE(hint, nullptr);
  frames(1);
  auto* mesh = hint->GetComponent<TextMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->text, *texts::waterHintText(L::French, texts::WaterHintLayout::OneColumn));
  EXPECT_EQ(mesh->sortingLayerName(), "Foreground");
  EXPECT_EQ(mesh->sortingOrder, 50);
  // In a language without the hint it shows the template's English one.
  Destroy(hint);
  // Set before the second hint is created, since the text is chosen in its first frame.
  language.set(L::Vietnamese);
  hint = Instantiate(Template::load("WaterHint"));
  frames(1);
  EXPECT_EQ(hint->GetComponent<TextMesh>()->text,
            *texts::waterHintText(L::English, texts::WaterHintLayout::OneColumn));
}

TEST_F(EffectsTemplatesTest, TheShockWaveTemplateBlowsOnceAndRemovesItself) {
  Physics2D::setGravity({0.0f, 0.0f});
  // Level with the wave's centre, so the vertical offset is 0 and the push must leave the vertical
  // speed at exactly 0.
  Rigidbody2D& body = ball(object("Crate", {1.0f, 0.0f, 0}));
  Ref<GameObject> wave(Instantiate(Template::load("ShockWave")));
  ASSERT_TRUE(wave);
  auto* blast = wave->GetComponent<Explosion2D>();
  ASSERT_NE(blast, nullptr);
  // Turns the template's own timer into frames at 60 a second and adds 20 for the growth, so a
  // changed timer does not break the test.
  frames(static_cast<int>(blast->explosionTimer * 60.0f) + 20);
  EXPECT_GT(body.velocity().x, 1.0f);
  EXPECT_EQ(body.velocity().y, 0.0f);
  frames(180);
  EXPECT_FALSE(wave) << "spent, it removes itself";
}

// The showcase puts every effect in a level: each does its work there, as a player sees it.
TEST_F(EffectsTemplatesTest, TheShowcaseShowsEachEffectAtWork) {
  LanguageOverride language(L::German);
  engine->loadSceneNow("EffectsShowcase");
  // Returns a Ref so that objects which remove themselves can be checked later. The ones that
  // vanish are looked up now, while they still exist.
  auto find = [](const char* name) { return Ref<GameObject>(GameObject::Find(name)); };
  Ref<GameObject> crate = find("Crate 6"), ledge = find("Ledge"), sparkle = find("PanelSparkle");
  Ref<GameObject> slowPuff = find("PuffAutoDestroy"), quickPuff = find("PuffSelfDestruct");
  ASSERT_TRUE(crate && ledge && sparkle && slowPuff && quickPuff);
  const Vec2 crateStart = crate->transform().position().xy();
  frames(60);
  EXPECT_EQ(find("WaterHint")->GetComponent<TextMesh>()->text,
            *texts::waterHintText(L::German, texts::WaterHintLayout::OneColumn))
      << "the showcase plays as level 25";
  EXPECT_NEAR(find("FadeInText")->GetComponent<TextMesh>()->color().a, 0.5f, 0.02f);
  EXPECT_FALSE(quickPuff);
  EXPECT_TRUE(slowPuff);
  EXPECT_TRUE(crate);
  // Shows that the crate was still before the blast, so the movement measured later is the work of
  // the wave.
  EXPECT_LT((crate->transform().position().xy() - crateStart).magnitude(), 0.05f) << "at rest";
  frames(150);  // 3.5 s: the wave went off at 3 s
  ASSERT_TRUE(crate);
  EXPECT_GT((crate->transform().position().xy() - crateStart).magnitude(), 1.0f);
  EXPECT_FALSE(ledge) << "the falling ball tagged Player removed it";
  frames(60);
  EXPECT_FALSE(slowPuff);
  ASSERT_TRUE(sparkle);
  GameObject* panel = GameObject::Find("EffectsCanvas/GameOverPanelN");
  ASSERT_NE(panel, nullptr);
  // Hides the panel through its own closing animation, called by name; once that ends the panel is
  // inactive, which is what the sparkle is watching for.
  ASSERT_TRUE(callOperation(*panel->GetComponent<UIBase>(), "TweenOutAllElements"));
  frames(30);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(sparkle) << "it goes with the game-over panel";
  frames(30);  // 5.5 s
  EXPECT_FALSE(find("ShockWave")) << "spent, it removed itself";
}

}  // namespace
}  // namespace tw::test
