/*
 * Checks the text tables themselves, without a scene: look-up by name, the row for each language,
 * the fall back to English, the filling of places and whether the fonts can draw every row.
 * Calling a table reads the system language at that moment, while in() and adjustmentIn() take the
 * language as an argument. Tests of the first kind therefore hold a LanguageOverride, which clears
 * the setting when it goes. Several tests walk texts::all(), so a new table is held to the general
 * rules at once, but it also needs a row in kShown.
 */
#include "presentation/texts.h"

#include "platform/render/font_library.h"
#include "platform/render/text_service.h"
#include "presentation/language_override.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace tw::test {
namespace {

using L = SystemLanguage;

// Finds a table by its name. An unknown name is recorded as a failure and answered with
// getExitText, so the caller still has a valid reference and the remaining rows are checked too.
const texts::TextTable& table(std::string_view name) {
  for (const texts::TextTable* t : texts::all()) {
    if (t->name() == name) return *t;
  }
  ADD_FAILURE() << "no table " << name;
  return texts::getExitText;
}

// Korean stands for any language the game has no rows for. Simplified and traditional Chinese
// (40, 41) read the Chinese rows.
constexpr L kOutside = L::Korean;

// One expected row. The table is given by the name it is registered under, which may contain a dot
// and differ from its C++ variable, as "HowToPlay.gettext" does for texts::howToPlayText.
struct Shown {
  const char* table;
  L language;
  const char* text;
};

// Rows of every table in a few languages, and the English row for a language outside the list
// and for simplified Chinese.
const Shown kShown[] = {
    {"getNatureWorldTopText", L::French, "Forêt"},
    {"getNatureWorldTopText", L::Japanese, "森林"},
    {"getNatureWorldTopText", kOutside, "Forest"},
    {"getDesertWorldTopText", L::French, "désert"},
    {"getDesertWorldTopText", L::Arabic, "صحراء"},
    {"getDesertWorldTopText", L::ChineseSimplified, "沙漠"},
    {"getSnowyWorldTopText", L::Vietnamese, "Có tuyết"},
    {"getSnowyWorldTopText", L::Italian, "La neve"},
    {"getSnowyWorldTopText", kOutside, "Snowy"},
    {"getWorldText", L::Arabic, "العالمية"},
    {"getWorldText", L::Turkish, "Dünya"},
    {"getWorldText", L::ChineseTraditional, "世界"},
    {"getExitText", L::Arabic, "ىخرج"},
    {"getExitText", L::Turkish, "çıkış"},
    {"getExitText", kOutside, "Exit"},
    {"getAreYouSureText", L::Japanese, "本気ですか .. ？"},
    {"getAreYouSureText", L::Chinese, "你确定 .. ？"},
    {"getAreYouSureText", L::ChineseSimplified, "你确定 .. ？"},
    {"getRateUsText", L::German, "Bewerten Sie uns"},
    {"getRateUsText", kOutside, "Rate Us"},
    {"getRateUsDescriptionText", L::English,
     "We hope you're enjoying our game.Will you please take a moment to rate it ..? C'mon help a "
     "developer out ... Thanks"},
    {"getRateUsDescriptionText", L::Russian,
     "Мы надеемся, что вам понравится наша игра. Будете ли вы потратить минутку, чтобы оценить "
     "ее? .. C'mon помогите разработчику ... Спасибо"},
    {"getRateUsDescriptionText", L::ChineseTraditional,
     "我们希望你喜欢我们的游戏，请你花点时间评分..？ 来吧，帮助开发者......谢谢"},
    {"getOkayText", L::French, "d'accord"},
    {"getOkayText", L::Vietnamese, "đuợc"},  // a combining dot below, as shipped
    {"getOkayText", kOutside, "Okay"},
    {"getLaterText", L::Dutch, "Later"},
    {"getLaterText", L::Polish, "Później"},
    {"getLaterText", L::ChineseTraditional, "后来"},
    {"getWorldLockedText", L::Spanish, "Mundo bloqueado"},
    {"getWorldLockedText", kOutside, "World Locked"},
    {"getWorldLockedDescriptionText", L::Vietnamese,
     "Nhận tối thiểu 80 sao trong Thế giới rừng để mở khóa thế giới này. . . \n "},
    {"getWorldLockedDescriptionText", L::Russian,
     "Получите минимум 80 звезд в мире природы, чтобы открыть этот мир. , ,\n"},
    {"getWorldLockedDescriptionText", kOutside,
     "Get minimum of 80 stars in Forest World to unlock this world . . .\n"},
    {"getSnowLockedDescriptionText", L::Portuguese,
     "Obter um mínimo de 40 estrelas no mundo do deserto para desbloquear este mundo. . .\n"},
    {"getSnowLockedDescriptionText", L::ChineseSimplified,
     "在沙漠世界中至少获得40颗星，以解锁这个世界。。。\n"},
    {"getLevelsUnlockedText", L::Chinese, "Unlock all levels"},
    {"getLevelsUnlockedText", L::French, "Tous les niveaux \n DÉVERROUILLÉ"},
    {"getLevelsUnlockedText", kOutside, "All levels are \n Unlocked"},
    {"getLevelClearedText", L::Vietnamese, "Thắng lợi"},
    {"getLevelClearedText", kOutside, "Level Cleared"},
    {"getLevelFailedText", L::Dutch, "Level niet gehaald"},
    {"getLevelFailedText", L::ChineseTraditional, "级别失败"},
    {"getRewardText", L::French, "Besoin d'une boule supplémentaire?"},
    {"getRewardText", L::Chinese, "需要额外的球吗 ？"},
    {"getRewardText", kOutside, "Need Extra Ball ?"},
    {"forestWorldCompletedText", L::German,
     "Herzliche Glückwünsche! \n Du hast alle Wald \n World Levels beendet."},
    {"forestWorldCompletedText", kOutside,
     "Congratulations! \n You have cleared \n all Forest world Levels."},
    {"desertWorldCompletedText", L::Turkish, "Tebrik ederiz! \nBütün çöl \n seviyeleri bitti."},
    {"desertWorldCompletedText", L::ChineseSimplified, "恭喜！\n所有沙漠\n级别完成。"},
    {"snowWorldCompletedText", L::Arabic, " تهانينا! \n جميع المستويات تطهيرها \n في سنو وورلد."},
    {"snowWorldCompletedText", L::Vietnamese,
     "Xin chúc mừng! \n N Bạn đã thắng lợi tất cả các \n cấp độ thế giới tuyết."},
    {"snowWorldCompletedText", kOutside,
     "Congratulations!\n You have cleared\n all Snow world Levels."},
    {"getSkipLevelText", L::Vietnamese, "Xem video để \n bỏ qua cấp độ"},
    {"getSkipLevelText", L::Russian, "Смотреть видео,\nчтобы пропустить уровень"},
    {"getSkipLevelText", kOutside, "Watch video to\n skip level"},
    {"TextLocalization.getSkipLevelText", L::Vietnamese, "Xem video để \n bỏ qua cấp độ hiện tại"},
    {"TextLocalization.getSkipLevelText", L::French, "Regarder la vidéo pour\nSauter niveau"},
    {"TextLocalization.getSkipLevelText", L::ChineseSimplified, "观看视频以跳过级别"},
    {"LocalizatioWatchToContinue.getText", L::Arabic, " شاهد  الفيديولمواصلة اللعب"},
    {"LocalizatioWatchToContinue.getText", L::Turkish, "İçin Video İzle\n oynamaya devam et.."},
    {"LocalizatioWatchToContinue.getText", kOutside, "Watch video to\n continue Playing.."},
    {"HowToPlay.gettext", L::Polish, "Jak grać"},
    {"HowToPlay.gettext", L::Chinese, "怎么玩"},
    {"HowToPlay.gettext", L::ChineseTraditional, "怎么玩"},
    {"Tutorial.getText1", L::Turkish, "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
    {"Tutorial.getText1", L::French, "Fais glisser n'importe où sur l'écran.."},
    {"Tutorial.getText1", kOutside, "Drag anywhere on screen.. "},
    {"Tutorial.getText2", L::Vietnamese, "Bắn vào đây.."},
    {"Tutorial.getText2", L::ChineseSimplified, "射击绳子.."},
    {"Tutorial.getText2", L::Polish, "Strzel w linę.."},
    {"TutorialPopLocalz.getTextTut", L::Turkish,
     "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {"TutorialPopLocalz.getTextTut", L::Russian,
     "Не стреляйте в бутылку!\nБейте по верёвке — бутылка упадёт.."},
    {"TutorialPopLocalz.getTextTut", kOutside,
     "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    // The Gibbet screens.
    {"gibbetPlayText", L::Turkish, "Oyna"},
    {"gibbetPlayText", kOutside, "Play"},
    {"proEditionButtonText", L::German, "Holen"},
    {"selectLevelText", L::Japanese, "レベルを選択"},
    {"starsTotalText", L::Arabic, "{0}/{1}"},
    {"loadingText", L::Vietnamese, "Đang tải..."},
    {"loadingText", kOutside, "Loading..."},
    {"howToPlayStep1Text", L::Portuguese, "Toque e puxe para trás para mirar."},
    {"howToPlayStep2Text", L::German, "Lass los und zerschieß die Seile!"},
    {"howToPlayStep3Text", L::Spanish, "¡Salva a todos a tiempo!"},
    {"howToPlayOkText", L::Russian, "Понятно"},
    {"howToPlayOkText", kOutside, "OK"},
    {"levelNameText", L::Chinese, "第 {0} 关"},
    {"levelNameText", kOutside, "Level {0}"},
    {"levelLabelText", L::Dutch, "Niveau"},
    {"levelFinishedText", L::Italian, "Livello completato"},
    {"gibbetLevelFailedText", L::Polish, "Poziom nieudany"},
    {"allLevelsFinishedText", kOutside, " ALL Levels Finished"},
    {"allLevelsFinishedText", L::French, "Tous les niveaux terminés"},
    {"allLevelsClearedText", L::Turkish, "Tüm seviyeler geçildi"},
    {"scoreText", L::French, "Points"},
    {"bestText", L::German, "Bestwert"},
    {"outOfArrowsText", L::Spanish, "¡Sin flechas!"},
    {"moreArrowsOfferText", L::Russian, "Больше стрел за видео"},
    {"pausedText", L::Japanese, "一時停止"},
    {"freeArrowsText", L::Arabic, "سهام مجانية"},
    {"arrowsRewardOfferText", L::Turkish, "Video izle, {0} ok kazan"},
    {"progressNotSavedText", L::Portuguese, "Não é possível salvar o progresso neste dispositivo"},
    {"progressNotSavedText", kOutside, "Progress can't be saved on this device"},
    {"slingshotDragHintText", L::German, "Zieh den Ball zurück und lass los, um ihn zu werfen!"},
    {"slingshotDragHintText", kOutside, "Pull the ball back and let go to throw it!"},
    {"slingshotZoomHintText", L::Arabic, "قرّب إصبعين أو باعد بينهما، أو أدر عجلة الفأرة للتكبير والتصغير."},
    {"slingshotZoomHintText", L::ChineseTraditional, "用两根手指捏合，或滚动鼠标滚轮来缩放。"},
};

TEST(TextsTest, EachTableShowsTheRowOfTheSystemLanguageAndEnglishForAnyOther) {
  LanguageOverride language(L::English);
  for (const Shown& s : kShown) {
    language.set(s.language);
    // The second pair of parentheses calls the table, which looks up the system language itself.
    // Changing the override in the loop is enough; nothing has to be built again.
    EXPECT_EQ(table(s.table)(), s.text)
        << s.table << " in language " << static_cast<int>(s.language);
  }
  // Every table covered above.
  for (const texts::TextTable* t : texts::all()) {
    // kShown is written by hand, so this catches a table that was added to texts::all() without an
    // expected row. The name of the uncovered table is printed.
    EXPECT_TRUE(std::any_of(std::begin(kShown), std::end(kShown), [t](const Shown& s) {
      return s.table == t->name();
    })) << t->name();
  }
}

TEST(TextsTest, LanguagesOutsideTheListGetTheEnglishRowOfEveryTable) {
  // Unknown is among them, so a device whose language could not be told gets English like one set
  // to a language without rows.
  for (L outside : {L::Korean, L::Unknown, L::Hindi, L::Afrikaans}) {
    for (const texts::TextTable* t : texts::all()) {
      EXPECT_EQ(t->in(outside), t->in(L::English))
          << t->name() << " in language " << static_cast<int>(outside);
      // A default-made adjustment means that nothing is changed: a label showing the English row
      // as a fall back keeps the size and style its scene gave it.
      EXPECT_EQ(t->adjustmentIn(outside), texts::LabelAdjustment{}) << t->name();
    }
  }
  // Plain Chinese has rows of its own, and both Chinese scripts read them.
  EXPECT_NE(texts::getExitText.in(L::Chinese), texts::getExitText.in(L::English));
  for (L script : {L::ChineseSimplified, L::ChineseTraditional}) {
    for (const texts::TextTable* t : texts::all()) {
      EXPECT_EQ(t->in(script), t->in(L::Chinese))
          << t->name() << " in " << static_cast<int>(script);
      // The adjustment has to follow the same mapping as the text, or a label could show a Chinese
      // row in a size meant for another language.
      EXPECT_EQ(t->adjustmentIn(script), t->adjustmentIn(L::Chinese)) << t->name();
    }
  }
}

// One table is called under changing languages without being touched in between, first through the
// override and then through the environment. A table that kept its first answer would fail at the
// second call.
TEST(TextsTest, TheLanguageIsReadAgainAtEveryCall) {
  LanguageOverride language(L::German);
  EXPECT_EQ(texts::getExitText(), "Ausgang");
  language.set(L::Russian);
  EXPECT_EQ(texts::getExitText(), "Выход");
  // The override has to be cleared first, because the environment variable is consulted only when
  // none is set.
  Language::setOverride("");
  const char* before = std::getenv("TARNWICK_LANG");
  // Copied at once, since the pointer from getenv may no longer hold the old value after setenv.
  // Later the pointer is only compared with null.
  const std::string kept = before ? before : "";
  ::setenv("TARNWICK_LANG", "tr_TR.UTF-8", 1);
  // A full locale name is accepted, and its "tr" selects Turkish. The check does not end the test
  // on failure, so the variable is put back either way.
  EXPECT_EQ(texts::getExitText(), "çıkış");
  // A variable that was not set before is removed, not left empty; one that was set, even to
  // nothing, gets its old value back.
  if (before) {
    ::setenv("TARNWICK_LANG", kept.c_str(), 1);
  } else {
    ::unsetenv("TARNWICK_LANG");
  }
}

// The languages each table has rows for; a table that loses one (or gains one the game does
// not have) fails here.
TEST(TextsTest, EveryTableHasARowForEachOfItsLanguages) {
  // A table must list exactly these languages. The two Chinese scripts are not among them because
  // they read the plain Chinese rows.
  const std::set<L> fourteen{L::English, L::French,   L::Arabic,  L::Dutch,      L::German,
                             L::Italian, L::Japanese, L::Polish,  L::Portuguese, L::Russian,
                             L::Spanish, L::Turkish,  L::Chinese, L::Vietnamese};
  // The one exception is getLaterText, which has no Dutch row. Dutch therefore shows the English
  // "Later" there, as kShown expects.
  std::set<L> noDutch = fourteen;
  noDutch.erase(L::Dutch);
  const std::set<std::string_view> allButDutch{"getLaterText"};
  for (const texts::TextTable* t : texts::all()) {
    const std::vector<L> listed = t->languages();
    const std::set<L> have(listed.begin(), listed.end());
    // A set drops repeats, so a language listed twice makes it smaller than the list: 15 entries
    // with one repeat give a set of 14. Comparing the sets alone would not notice that.
    EXPECT_EQ(have.size(), listed.size()) << t->name() << " lists a language twice";
    const std::set<L>& want = allButDutch.count(t->name()) ? noDutch : fourteen;
    EXPECT_EQ(have, want) << t->name();
    // A row that is present but empty would pass the comparison of languages and leave a label
    // blank, so the text is checked as well.
    for (L l : listed) EXPECT_FALSE(t->in(l).empty()) << t->name() << " " << static_cast<int>(l);
  }
}

// Levels 150, 224 and 36 end their worlds and get the congratulation. Their neighbours 35, 149 and
// 151 get the ordinary text, so the match must be on the exact level and not on a range.
TEST(TextsTest, TheLastLevelOfEachWorldShowsItsCongratulationInsteadOfLevelCleared) {
  LanguageOverride language(L::English);
  const struct {
    int level;
    const char* text;
  } cases[] = {
      {150, "Congratulations! \n You have cleared \n all Forest world Levels."},
      {224, "Congratulations! \n You have cleared all \n Desert world Levels."},
      {36, "Congratulations!\n You have cleared\n all Snow world Levels."},
      {1, "Level Cleared"},
      {35, "Level Cleared"},
      {149, "Level Cleared"},
      {151, "Level Cleared"},
  };
  for (const auto& c : cases) EXPECT_EQ(texts::getLevelClearedTextFor(c.level), c.text) << c.level;
  language.set(L::Spanish);
  // Both outcomes follow the language: the congratulation for level 150 and the ordinary text for
  // level 2.
  EXPECT_EQ(texts::getLevelClearedTextFor(150),
            "¡Felicitaciones! \n Has despejado todos los \n Niveles del mundo forestal.");
  EXPECT_EQ(texts::getLevelClearedTextFor(2), "Nivel completado");
}

// Every row of every table can be drawn: no character lacks a glyph in the face chosen for it,
// Arabic runs right to left in the Arabic face, and Han text takes the glyph forms of the
// language it is shown in.
TEST(TextsTest, EveryRowIsDrawnInFontsOfItsScript) {
  TextService& service = TextService::instance();
  // Without the fonts there is nothing to measure, so the test is skipped instead of failing on
  // every row.
  if (!service.available()) GTEST_SKIP() << "no Noto fonts on this machine";
  LanguageOverride language(L::English);
  // Tells whether two neighbouring bytes form an Arabic letter. For example U+0649 is D9 89: D9
  // lies between D8 and DB, and 89 has the top bits 10 of a continuation byte. Continuation bytes
  // end at BF and leads of three bytes start at E0, so a match cannot begin in the middle of
  // another character.
  auto isArabic = [](unsigned char lead, unsigned char next) {
    // U+0600..U+06FF in UTF-8: D8..DB followed by a continuation byte.
    return lead >= 0xD8 && lead <= 0xDB && (next & 0xC0) == 0x80;
  };
  for (const texts::TextTable* t : texts::all()) {
    for (L l : t->languages()) {
      // The Han faces expected below depend on the language in force, so it is set to the row's
      // own language before the service is asked for anything.
      language.set(l);
      const std::string text(t->in(l));
      SCOPED_TRACE(std::string(t->name()) + " in " + std::to_string(static_cast<int>(l)));
      EXPECT_TRUE(service.missingGlyphs(text, {}).empty());
      // The service splits a row at its line breaks and each line into runs, where a run has one
      // face and one direction. A row that mixes scripts can thus be checked piece by piece.
      for (const auto& line : service.runs(text, {})) {
        for (const auto& run : line) {
          const bool arabic =
              run.text.size() > 1 &&
              std::adjacent_find(run.text.begin(), run.text.end(), [&](char a, char b) {
                // Plain char may be signed, in which case D8 would compare as a negative number;
                // the casts make the byte ranges hold. The search returns the end when no pair
                // matches, which means that the run has no Arabic in it.
                return isArabic(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
              }) != run.text.end();
          if (arabic) {
            EXPECT_EQ(run.face, FontFace::Arabic) << run.text;
            EXPECT_TRUE(run.rightToLeft) << run.text;
          }
          // Runs in other faces are left alone, so Latin letters or digits inside a Chinese or
          // Japanese row may use a face of their own.
          if (run.face == FontFace::CjkJapanese || run.face == FontFace::CjkSimplified ||
              run.face == FontFace::CjkTraditional || run.face == FontFace::CjkKorean) {
            // The tables list plain Chinese and neither script, so the simplified face is the only
            // one expected besides the Japanese. A Han run in any other language's row would also
            // have to use the simplified face.
            EXPECT_EQ(run.face, l == L::Japanese ? FontFace::CjkJapanese : FontFace::CjkSimplified)
                << run.text;
          }
        }
      }
    }
  }
}

// A row's places are filled where its language puts them; a place without a value stays as
// written, and doubled braces write one.
TEST(TextsTest, APatternTakesItsValuesWhereItsLanguagePutsThem) {
  const std::vector<std::string> three{"3"};
  const struct {
    const char* pattern;
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {"Level {0}", {"7"}, "Level 7"},
      {"第 {0} 关", {"7"}, "第 7 关"},
      {"{0} ok", three, "3 ok"},
      {"{1} of {0}, {1}", {"a", "b"}, "b of a, b"},
      {"{0}/{1}", {"12"}, "12/{1}"},
      {"{{0}} and {0}", {"x"}, "{0} and x"},
      {"no places {", {}, "no places {"},
      {"{x} {} {12}", {}, "{x} {} {12}"},
  };
  // A value goes wherever its number stands and may be used twice: "{1} of {0}, {1}" with a and b
  // gives "b of a, b". With only "12" given, "{0}/{1}" becomes "12/{1}". In "{{0}} and {0}" the
  // doubled braces shrink to a literal "{0}" and only the second is replaced. An unclosed brace,
  // or braces around something that is not a number, come out unchanged.
  for (const auto& c : cases) EXPECT_EQ(texts::format(c.pattern, c.args), c.shown) << c.pattern;
  // The places come back in rising order with repeats removed, so the places 1, 0, 1 give 0 and 1.
  // Rows that order their places differently can therefore be compared directly.
  EXPECT_EQ(texts::placesIn("{1} of {0}, {1}"), (std::vector<int>{0, 1}));
  EXPECT_TRUE(texts::placesIn("{{0}}").empty());
  LanguageOverride language(L::Turkish);
  // This form is given its language instead of looking it up; the call passes the system's, which
  // the override has made Turkish.
  EXPECT_EQ(texts::arrowsRewardOfferText.format(Language::system(), three),
            "Video izle, 3 ok kazan");
}

// Every row of a table has the places of its English row, so a value is never lost or left
// bare in one language; and outside the hint tables of old, every other language's row says it
// in that language (a row that is the English text again is only fine without letters).
TEST(TextsTest, EveryRowHasTheEnglishRowsPlacesAndSaysItInItsLanguage) {
  for (const texts::TextTable* t : texts::all()) {
    // The English row is the measure. For "Level {0}" it gives the single place 0, and "第 {0} 关"
    // gives the same although the place stands elsewhere. A row that lost its place would give an
    // empty list and fail.
    const std::vector<int> places = texts::placesIn(t->in(L::English));
    for (L l : t->languages()) {
      EXPECT_EQ(texts::placesIn(t->in(l)), places) << t->name() << " " << static_cast<int>(l);
    }
  }
  // This list is kept by hand, so a new table joins it only when it is added here. starsTotalText
  // is left out because its row is "{0}/{1}", which has no letters to translate and may be the
  // same in every language.
  for (const texts::TextTable* t :
       {&texts::gibbetPlayText, &texts::selectLevelText, &texts::loadingText,
        &texts::howToPlayStep1Text, &texts::howToPlayStep2Text, &texts::howToPlayStep3Text,
        &texts::howToPlayOkText, &texts::levelNameText, &texts::levelLabelText,
        &texts::levelFinishedText, &texts::gibbetLevelFailedText, &texts::allLevelsFinishedText,
        &texts::allLevelsClearedText, &texts::scoreText, &texts::bestText, &texts::outOfArrowsText,
        &texts::moreArrowsOfferText, &texts::pausedText, &texts::freeArrowsText,
        &texts::arrowsRewardOfferText, &texts::progressNotSavedText, &texts::getText1,
        &texts::getText2, &texts::getTextTut, &texts::slingshotDragHintText,
        &texts::slingshotZoomHintText, &texts::proEditionButtonText}) {
    for (L l : t->languages()) {
      // The English row would be compared with itself and always fail.
      if (l == L::English) continue;
      EXPECT_NE(t->in(l), t->in(L::English)) << t->name() << " " << static_cast<int>(l);
    }
  }
}

TEST(TextsTest, TablesAreFoundByNameAndLabelsAskForTheirLanguagesHanForms) {
  // Looking up each table's name must lead back to that same table. This also requires the names
  // to be unique, as two tables sharing a name would both lead to one address.
  for (const texts::TextTable* t : texts::all()) EXPECT_EQ(texts::byName(t->name()), t);
  // The match is exact, so getExitText in small letters is not found. An unknown name gives a null
  // pointer, which a caller has to check before using the table.
  EXPECT_EQ(texts::byName("getexittext"), nullptr);
  EXPECT_EQ(texts::byName(""), nullptr);
  EXPECT_EQ(texts::hanFormsFor(L::ChineseTraditional), "zh-Hant");
  EXPECT_EQ(texts::hanFormsFor(L::ChineseSimplified), "zh-Hans");
  EXPECT_EQ(texts::hanFormsFor(L::Chinese), "zh-Hans");
  EXPECT_EQ(texts::hanFormsFor(L::Japanese), "ja");
  // An empty answer means that the language asks for no Han forms of its own. Korean is in this
  // group, as it has no rows and shows the English text.
  EXPECT_EQ(texts::hanFormsFor(L::Korean), "");
  EXPECT_EQ(texts::hanFormsFor(L::French), "");
}

}  // namespace
}  // namespace tw::test
