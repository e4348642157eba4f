/*
 * Checks three older label components, TextLocalization, LocalizatioWatchToContinue and
 * TutorialPopLocalz, in scenes that place them on UI and world labels. The expected texts, sizes
 * and styles stand in one table by language, and the screen is started anew for each row. A test
 * registers the "Labels" scene first and then calls startIn(), which sets the language before
 * loading so that the labels come up in it. The remaining tests call the components' get
 * operations directly and load a screen with labels missing.
 */
#include "presentation/text_localization.h"

#include "platform/render/text_mesh.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/language_override.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using L = SystemLanguage;

// A screen with the three label components, as a scene file places them: the skip and continue
// offers on UI labels of size 30 in the normal style, the tutorial's pop-up hint pointing at a
// label of its own, and a skip offer on a world label set bold in the scene.
constexpr const char* kLabels = R"([
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Skip", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "from the scene", "fontSize": 30, "fontStyle": 0}},
        {"type": "TextLocalization"}]},
     {"name": "Continue", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "from the scene", "fontSize": 30}},
        {"type": "LocalizatioWatchToContinue"}]},
     {"name": "Hint", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "", "fontSize": 30}}]},
     {"name": "Pop", "components": [{"type": "TutorialPopLocalz",
        "fields": {"TextTut": "Canvas/Hint"}}]}
   ]},
  {"name": "World Skip", "components": [
     {"type": "TextMesh", "fields": {"text": "", "fontSize": 30, "fontStyle": 1}},
     {"type": "TextLocalization"}]}
])";

// Fixture that starts the labels screen in a chosen language and finds its labels by path.
class TextLocalizationTest : public AudioSceneTest {
 protected:
  // The language is process-wide and startIn() leaves it set, so it is cleared here, after the
  // base fixture has finished.
  void TearDown() override {
    AudioSceneTest::TearDown();
    Language::setOverride("");
  }

  // The labels screen started afresh in `language`, after its first frame.
  void startIn(L language) {
    // The old engine goes first, so no label of the previous language carries its size or style
    // into the next start. The scene must already be registered under "Labels".
    engine.reset();
    Language::setOverride(std::to_string(static_cast<int>(language)));
    start("Labels");
    frames(1);
  }
  // The path must lead to an object with a ui::Text, as the result refers to that component.
  ui::Text& label(const char* path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_TRUE(o) << path;
    return *o->GetComponent<ui::Text>();
  }
};

// What the screen shows in one language. The skip fields also serve for the world label's text and
// size; the hint has no size or style because only its text is compared.
struct LabelCase {
  L language;
  const char* skip;
  int skipSize;
  bool skipBold;
  const char* resume;
  int resumeSize;
  bool resumeBold;
  const char* hint;
};

// Also the hint for languages without rows, such as Korean in the table below.
constexpr const char* kEnglishHint =
    "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down..";

// Both labels start at 30 in the normal style, so any other value is the language's adjustment.
// The two tables adjust independently: Dutch leaves the skip offer at 30 but sets the continue
// offer to 20. Size and style are separate as well, since the Arabic skip offer stays at 30 and
// only turns bold.
const LabelCase kLabelCases[] = {
    {L::French, "Regarder la vidéo pour\nSauter niveau", 28, false,
     "Regarder vidéo\n pour continuer à jouer ..", 25, false, "Ne tire pas sur les bouteilles !\nCoupe la corde, elles tomberont.."},
    {L::Russian, "Смотреть видео,\nчтобы пропустить уровень", 22, true,
     "Смотреть видео на\n продолжить играть ..", 25, true, "Не стреляйте в бутылку!\nБейте по верёвке — бутылка упадёт.."},
    {L::Arabic, "شاهد الفيديو لتخطي المستوى", 30, true, " شاهد  الفيديولمواصلة اللعب", 25, true,
     "لا تطلق على الزجاجة!\nاقطع الحبل لتسقط الزجاجات.."},
    {L::German, "Sehen Sie sich das Video an\num die Ebene zu überspringen", 22, false,
     "Schau Video\n weiter spielen ..", 30, false, "Nicht auf die Flasche schießen!\nTriff das Seil, die Flasche fällt.."},
    {L::Japanese, "レベルをスキップするために\nビデオを見る", 23, false,
     "ビデオを見る\n 遊び続けるために..", 30, false, "ボトルを撃たないで！\nロープを撃って切り、ボトルを落とそう.."},
    {L::Dutch, "Bekijk video naar\nsla level over", 30, false,
     "Bekijk video\n om door te gaan met spelen ..", 20, false, "Schiet niet op de fles!\nRaak het touw, de fles valt.."},
    {L::Italian, "Guarda il video \nper saltare il livello", 30, false,
     "Guarda un video\n per continuare a giocare ..", 23, false, "Non colpire la bottiglia!\nTaglia la corda e falla cadere.."},
    {L::Turkish, "Seviyeyi atlamak için\nvideoyu izleyin", 30, false,
     "İçin Video İzle\n oynamaya devam et..", 30, false,
     "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {L::Vietnamese, "Xem video để \n bỏ qua cấp độ hiện tại", 30, false,
     "Xem video để\n tiếp tục chơi..", 30, false,
     "Đừng bắn chai! Bắn dây và cắt nó để làm cho chai rơi xuống .."},
    {L::Korean, "Watch video to\n skip level", 30, false, "Watch video to\n continue Playing..", 30,
     false, kEnglishHint},
    // Both Chinese scripts read the Chinese rows.
    {L::ChineseSimplified, "观看视频以跳过级别", 30, false, "观看视频 继续玩..", 30, false,
     "不要射瓶子！\n射断绳子，让瓶子掉下来.."},
    {L::ChineseTraditional, "观看视频以跳过级别", 30, false, "观看视频 继续玩..", 30, false,
     "不要射瓶子！\n射断绳子，让瓶子掉下来.."},
};

TEST_F(TextLocalizationTest, LabelsShowTheirTextAndAdjustOnlyWhereTheLanguageSaysSo) {
  scene("Labels", kLabels);
  for (const LabelCase& c : kLabelCases) {
    // Adds the language's number to each failure, because the checks are the same for every row.
    SCOPED_TRACE("language " + std::to_string(static_cast<int>(c.language)));
    startIn(c.language);
    ui::Text& skip = label("Canvas/Skip");
    EXPECT_EQ(skip.text, c.skip);
    EXPECT_EQ(skip.fontSize, c.skipSize);
    EXPECT_EQ(skip.fontStyle, c.skipBold ? FontStyle::Bold : FontStyle::Normal);
    ui::Text& resume = label("Canvas/Continue");
    EXPECT_EQ(resume.text, c.resume);
    EXPECT_EQ(resume.fontSize, c.resumeSize);
    EXPECT_EQ(resume.fontStyle, c.resumeBold ? FontStyle::Bold : FontStyle::Normal);
    // This text is written by the component on "Pop", which reaches the label through its TextTut
    // field and not on its own object.
    EXPECT_EQ(label("Canvas/Hint").text, c.hint);

    // A world label takes the same text and size; the bold set in its scene stays.
    TextMesh& world = *GameObject::Find("World Skip")->GetComponent<TextMesh>();
    EXPECT_EQ(world.text, c.skip);
    EXPECT_EQ(world.fontSize, c.skipSize);
    EXPECT_EQ(world.fontStyle, FontStyle::Bold);
  }
}

// The get operations read the language at the call, so the labels need not be enabled again.
// Besides returning the text they adjust the size and style of the label beside them.
TEST_F(TextLocalizationTest, TheGetOperationsAnswerInTheLanguageOfTheMomentAndAdjustTheirLabel) {
  scene("Labels", kLabels);
  startIn(L::English);
  auto& skip = *GameObject::Find("Canvas/Skip")->GetComponent<TextLocalization>();
  auto& resume = *GameObject::Find("Canvas/Continue")->GetComponent<LocalizatioWatchToContinue>();
  EXPECT_EQ(label("Canvas/Skip").fontSize, 30);
  // The override takes a language code as well as the enumeration's number that startIn() passes.
  Language::setOverride("ru");
  EXPECT_EQ(skip.getSkipLevelText(), "Смотреть видео,\nчтобы пропустить уровень");
  EXPECT_EQ(label("Canvas/Skip").fontSize, 22);
  EXPECT_EQ(label("Canvas/Skip").fontStyle, FontStyle::Bold);
  Language::setOverride("nl");
  EXPECT_EQ(resume.getText(), "Bekijk video\n om door te gaan met spelen ..");
  // Dutch adjusts the continue offer from 30 to 20, so the size shows that the second component
  // adjusts its label as well.
  EXPECT_EQ(label("Canvas/Continue").fontSize, 20);
}

TEST_F(TextLocalizationTest, AnObjectWithoutALabelIsReportedAndTheRestOfTheScreenStillShows) {
  scene("Labels", R"([
    {"name": "Bare", "components": [{"type": "TextLocalization"}]},
    {"name": "Pop", "components": [{"type": "TutorialPopLocalz"}]},
    {"name": "Continue", "components": [{"type": "TextMesh"},
                                        {"type": "LocalizatioWatchToContinue"}]}
  ])");
  // Captured from before the start, because the faults are reported while the screen comes up.
  LogCapture log;
  // Polish is a language whose continue offer has an adjustment, so the last object can show both
  // its text and its size.
  startIn(L::Polish);
  EXPECT_TRUE(log.contains("error", "'Bare'"));
  EXPECT_TRUE(log.contains("error", "TextTut"));
  // This object stands after the two faulty ones in the scene, so its text shows that their
  // reports did not stop the loading. The scene gives it no font size; the 25 is the Polish
  // adjustment.
  EXPECT_EQ(GameObject::Find("Continue")->GetComponent<TextMesh>()->text,
            "Obejrzyj wideo\n aby kontynuować grę..");
  EXPECT_EQ(GameObject::Find("Continue")->GetComponent<TextMesh>()->fontSize, 25);
}

}  // namespace
}  // namespace tw::test
