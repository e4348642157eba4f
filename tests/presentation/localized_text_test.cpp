/*
 * Loads small scenes holding LocalizedText components and checks the text, size, style and Han
 * glyph forms their labels end up with. A test registers its scene JSON with scene(), sets the
 * language override, calls start() and then reads labels back by path. The override comes before
 * start() because a label takes its text when it is enabled, not on later frames. The last test
 * also drives the table field's codec directly, to pin down which names a scene file may use and
 * how a refused scene reports itself.
 */
#include "presentation/localized_text.h"

#include "platform/render/text_mesh.h"
#include "platform/scene/serialization_context.h"
#include "platform/ui/text.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/language_override.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::test {
namespace {

using L = SystemLanguage;

// A panel as a scene file places it: a title, a readout with a place and its value, a label whose
// table adjusts its size and style in some languages (the scene sets 30, normal), a world label,
// a label left as it is (the game's name), and the same title on a panel shown later.
constexpr const char* kPanel = R"([
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Title", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "from the scene"}},
        {"type": "LocalizedText", "fields": {"table": "pausedText"}}]},
     {"name": "Readout", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "Level"}},
        {"type": "LocalizedText", "fields": {"table": "levelNameText", "args": ["4"]}}]},
     {"name": "Waiting", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "Level"}},
        {"type": "LocalizedText", "fields": {"table": "levelNameText"}}]},
     {"name": "Skip", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "", "fontSize": 30, "fontStyle": 0, "language": "ko"}},
        {"type": "LocalizedText", "fields": {"table": "TextLocalization.getSkipLevelText"}}]},
     {"name": "Name", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "Tarnwick"}},
        {"type": "LocalizedText", "fields": {"untranslated": "brand name"}}]},
     {"name": "Later", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": ""}},
        {"type": "LocalizedText", "fields": {"table": "pausedText"}}]}
   ]},
  {"name": "World", "components": [{"type": "TextMesh", "fields": {"text": ""}},
     {"type": "LocalizedText", "fields": {"table": "scoreText"}}]}
])";

// Adds to the audio scene fixture a look-up of labels by path and a language reset after each
// test.
class LocalizedTextTest : public AudioSceneTest {
 protected:
  // The base teardown goes first, so the language is cleared only once the fixture has finished
  // its own.
  void TearDown() override {
    AudioSceneTest::TearDown();
    Language::setOverride("");
  }
  // The path must name an object that carries a ui::Text, because the returned reference is to
  // that component.
  ui::Text& text(const char* path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_TRUE(o) << path;
    return *o->GetComponent<ui::Text>();
  }
};

// Russian and Japanese carry an adjustment for the skip label (22 bold and 23), while the others
// keep the scene's 30. Korean has no rows and gets the English ones. English, Russian and Korean
// ask for no Han forms of their own, so the scene's "ko" stays; only Chinese and Japanese replace
// it.
TEST_F(LocalizedTextTest, EachLabelShowsItsTableInTheLanguageWithItsValuesAdjustmentAndGlyphForms) {
  scene("Panel", kPanel);
  const struct {
    L language;
    const char* title;
    const char* readout;
    const char* skip;
    int skipSize;
    FontStyle skipStyle;
    const char* forms;  // the Han glyph forms the labels ask for
    const char* world;
  } cases[] = {
      {L::English, "Paused", "Level 4", "Watch video to\n skip level", 30, FontStyle::Normal, "ko",
       "Score"},
      {L::Russian, "Пауза", "Уровень 4", "Смотреть видео,\nчтобы пропустить уровень", 22,
       FontStyle::Bold, "ko", "Очки"},
      {L::Chinese, "已暂停", "第 4 关", "观看视频以跳过级别", 30, FontStyle::Normal, "zh-Hans",
       "得分"},
      {L::ChineseTraditional, "已暂停", "第 4 关", "观看视频以跳过级别", 30, FontStyle::Normal,
       "zh-Hant", "得分"},
      {L::Japanese, "一時停止", "レベル 4", "レベルをスキップするために\nビデオを見る", 23,
       FontStyle::Normal, "ja", "スコア"},
      {L::Korean, "Paused", "Level 4", "Watch video to\n skip level", 30, FontStyle::Normal, "ko",
       "Score"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    // The previous case's engine goes before the new language is set, so start() enables fresh
    // labels that read this case's language and begin again from the scene's size and style.
    engine.reset();
    LanguageOverride language(c.language);
    start("Panel");
    frames(1);
    EXPECT_EQ(text("Canvas/Title").text, c.title);
    EXPECT_EQ(text("Canvas/Readout").text, c.readout);
    EXPECT_EQ(text("Canvas/Waiting").text, "Level") << "a place without a value: the scene's text";
    ui::Text& skip = text("Canvas/Skip");
    EXPECT_EQ(skip.text, c.skip);
    EXPECT_EQ(skip.fontSize, c.skipSize);
    EXPECT_EQ(skip.fontStyle, c.skipStyle);
    EXPECT_EQ(skip.language, c.forms);
    EXPECT_EQ(text("Canvas/Name").text, "Tarnwick");
    // The same component serves a world label, writing to its TextMesh where there is no ui::Text.
    EXPECT_EQ(GameObject::Find("World")->GetComponent<TextMesh>()->text, c.world);
  }
}

// A change of language shows when a label is next enabled (a panel opened, the next screen),
// and a table's adjustment of one language does not stay in the next.
TEST_F(LocalizedTextTest, ALanguageChangeShowsAtTheNextShowingAndTheScenesStyleComesBack) {
  scene("Panel", kPanel);
  LanguageOverride language(L::Russian);
  start("Panel");
  frames(1);
  language.set(L::French);
  // A whole frame passes in French, which shows that running labels do not look at the language
  // again.
  frames(1);
  EXPECT_EQ(text("Canvas/Title").text, "Пауза") << "a label shown already stays until shown again";
  // This panel is inactive from the start, so it is reached through its parent's transform, and
  // the reference is kept for switching it on.
  GameObject& later = GameObject::Find("Canvas")->transform().Find("Later")->gameObject();
  later.SetActive(true);
  EXPECT_EQ(text("Canvas/Later").text, "Pause");
  GameObject* skip = GameObject::Find("Canvas/Skip");
  // The label goes off in Russian (22, bold) and comes back in English, which has no adjustment.
  // Its size and style must therefore return to the scene's 30 and normal instead of keeping the
  // last ones.
  skip->SetActive(false);
  language.set(L::English);
  skip->SetActive(true);
  EXPECT_EQ(text("Canvas/Skip").text, "Watch video to\n skip level");
  EXPECT_EQ(text("Canvas/Skip").fontSize, 30);
  EXPECT_EQ(text("Canvas/Skip").fontStyle, FontStyle::Normal);
  EXPECT_EQ(text("Canvas/Skip").language, "ko");
}

// Code gives a label its table and values; the label keeps them for its next showing.
TEST_F(LocalizedTextTest, CodeShowsATableWithValuesAndTheLabelKeepsIt) {
  scene("Panel", kPanel);
  LanguageOverride language(L::German);
  start("Panel");
  frames(1);
  GameObject& waiting = *GameObject::Find("Canvas/Waiting");
  // The German row's place takes the "9", and show() returns the same finished string that it puts
  // on the label.
  EXPECT_EQ(LocalizedText::show(waiting, texts::levelNameText, {"9"}), "Stufe 9");
  EXPECT_EQ(text("Canvas/Waiting").text, "Stufe 9");
  waiting.SetActive(false);
  language.set(L::Turkish);
  waiting.SetActive(true);
  // The label keeps the table and the values, not the finished string: "9" is put into the Turkish
  // row when it is enabled again.
  EXPECT_EQ(text("Canvas/Waiting").text, "Seviye 9");
  // A label the scene left untranslated takes a table when code gives one.
  LocalizedText::show(*GameObject::Find("Canvas/Name"), texts::pausedText);
  EXPECT_EQ(text("Canvas/Name").text, "Duraklatıldı");
  // An object without the component gets the text, and the fault is logged once.
  LogCapture log;
  // The Canvas object has no LocalizedText, and it gets a ui::Text here so that show() has a label
  // to write to.
  GameObject& bare = *GameObject::Find("Canvas");
  bare.AddComponent<ui::Text>();
  LocalizedText::show(bare, texts::scoreText);
  LocalizedText::show(bare, texts::scoreText);
  EXPECT_EQ(bare.GetComponent<ui::Text>()->text, "Puan");
  const auto lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("without a LocalizedText") != std::string::npos;
                          }),
            1);
}

TEST_F(LocalizedTextTest, AnUnknownTableRefusesTheSceneAndAMissingReasonIsReported) {
  LoadContext ctx("Panel.json", nullptr);
  const texts::TextTable* table = nullptr;
  // A table name must be a string that matches exactly: wrong case, an empty name, a number and an
  // array are each refused.
  for (const nlohmann::json& bad : {nlohmann::json("pausedtext"), nlohmann::json(""),
                                    nlohmann::json(3), nlohmann::json::array()}) {
    EXPECT_THROW(FieldCodec<const texts::TextTable*>::load(table, bad, ctx), SceneLoadError)
        << bad.dump();
  }
  // Scene files use the table's own name, which can differ from the C++ variable:
  // "HowToPlay.gettext" is texts::howToPlayText. Loading yields the address of that shared table,
  // and saving writes the name back.
  FieldCodec<const texts::TextTable*>::load(table, "HowToPlay.gettext", ctx);
  EXPECT_EQ(table, &texts::howToPlayText);
  EXPECT_EQ(FieldCodec<const texts::TextTable*>::save(table, SaveContext(SaveContext::Mode::Dump)),
            "HowToPlay.gettext");

  scene("Unknown", R"([{"name": "T", "components": [{"type": "Text"},
      {"type": "LocalizedText", "fields": {"table": "noSuchText"}}]}])");
  // Caught by hand rather than with EXPECT_THROW because the message is checked too: it has to
  // name the table that was not found.
  try {
    start("Unknown");
    ADD_FAILURE() << "loaded";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("noSuchText"), std::string::npos) << e.what();
  }

  scene("Silent", R"([
    {"name": "Neither", "components": [{"type": "Text"}, {"type": "LocalizedText"}]},
    {"name": "Both", "components": [{"type": "Text", "fields": {"text": "x"}},
      {"type": "LocalizedText", "fields": {"table": "scoreText", "untranslated": "number"}}]}])");
  // The capture is in place before start(), since both faults are reported while the scene comes
  // up. Unlike an unknown table, a missing or doubled reason does not stop the load.
  LogCapture log;
  engine.reset();
  start("Silent");
  EXPECT_TRUE(log.contains("error", "'Neither'"));
  EXPECT_TRUE(log.contains("error", "not both"));
}

}  // namespace
}  // namespace tw::test
