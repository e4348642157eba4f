#include "platform/render/font_library.h"
#include "platform/render/text_service.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tw::test {
namespace {

struct Sample {
  const char* language;
  const char* code;
  const char* text;
};

// A sentence of each language with the letters that need the most of a font: accents,
// ligatures, dotted and dotless i, stacked Vietnamese marks, joined Arabic, kana and Han.
const Sample kSamples[] = {
    {"English", "en", "Bottles should not fall in water"},
    {"French", "fr", "Les bouteilles ne devraient pas tomber dans l'eau — œuvre, ça, élève"},
    {"German", "de", "Flaschen sollten nicht ins Wasser fallen: Größe, Übung, Äpfel"},
    {"Spanish", "es", "Las botellas no deben caer en el agua ¿Señor? ¡Añejo!"},
    {"Italian", "it", "Le bottiglie non dovrebbero cadere in acqua: perché, città"},
    {"Portuguese", "pt", "Garrafas não devem cair na água: coração, lições"},
    {"Dutch", "nl", "Flessen mogen niet in water vallen: ĳs, één"},
    {"Polish", "pl", "Butelki nie powinny spaść do wody: źdźbło, żółć, łąka"},
    {"Turkish", "tr", "Şişeler suya düşmemelidir: ığdır, İstanbul, çağ"},
    {"Russian", "ru", "Бутылки не должны падать в воду: ёж, щука, съезд"},
    {"Arabic", "ar", "يجب ألا تقع الزجاجات في الماء"},
    {"Japanese", "ja", "ボトルは水に落ちてはいけません"},
    {"Chinese", "zh-Hans", "瓶不应该落入水中"},
    {"Vietnamese", "vi", "Chai không được rơi xuống nước: Tiếng Việt, ỗ, ặ, ữ"},
};

bool hasInk(const Image& img) {
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) {
    if (img.pixels[i] > 128) return true;
  }
  return false;
}

// Connected pieces of ink holding at least a tenth of all the ink (so not the dots).
int largeInkPieces(const Image& img) {
  const int w = img.width, h = img.height;
  std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
  auto ink = [&](int x, int y) { return img.at(x, y)[3] > 100; };
  int total = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) total += ink(x, y);
  }
  int pieces = 0;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      if (!ink(x0, y0) || seen[static_cast<std::size_t>(y0) * w + x0]) continue;
      int size = 0;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[static_cast<std::size_t>(y0) * w + x0] = 1;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++size;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          auto& s = seen[static_cast<std::size_t>(ny) * w + nx];
          if (!s && ink(nx, ny)) {
            s = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      if (size * 10 >= total) ++pieces;
    }
  }
  return pieces;
}

TextStyle px(int size, bool bold = false, TextAlignment align = TextAlignment::Left) {
  TextStyle s;
  s.pixelSize = size;
  s.bold = bold;
  s.alignment = align;
  return s;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TextService::instance().available()) GTEST_SKIP() << "no Noto fonts on this machine";
  }
  TextService& text = TextService::instance();
};

TEST_F(TextTest, EveryLanguageHasEveryGlyphAndDrawsIt) {
  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.language);
    TextStyle style;
    style.language = s.code;
    const std::u32string missing = text.missingGlyphs(s.text, style);
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, first U+"
                                 << std::hex
                                 << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
    auto img = text.render(s.text, style);
    ASSERT_TRUE(img);
    EXPECT_TRUE(hasInk(*img));
    TextMetrics m = text.measure(s.text, style);
    EXPECT_EQ(m.width, img->width);
    EXPECT_EQ(m.height, img->height);
    EXPECT_EQ(m.lineCount, 1);
  }
  // A code point no font has is reported, not silently drawn as a box.
  EXPECT_EQ(text.missingGlyphs("a\xf3\xb0\x80\x80"
                               "b",
                               {}),
            std::u32string(1, U'\U000F0000'));
}

TEST_F(TextTest, ScriptsGetTheirOwnFaces) {
  auto faces = [&](const char* s, const std::string& language = {}) {
    TextStyle style;
    style.language = language;
    std::vector<FontFace> out;
    const auto lines = text.runs(s, style);
    for (const auto& run : lines.at(0)) out.push_back(run.face);
    return out;
  };
  EXPECT_EQ(faces("Tiếng Việt"), std::vector<FontFace>{FontFace::Latin});
  EXPECT_EQ(faces("Бутылки"), std::vector<FontFace>{FontFace::Latin});
  EXPECT_EQ(faces("في الماء"), std::vector<FontFace>{FontFace::Arabic});  // the space stays inside
  EXPECT_EQ(faces("ボトルは水"), std::vector<FontFace>{FontFace::CjkJapanese});  // kana: Japanese
  EXPECT_EQ(faces("瓶不应该"), std::vector<FontFace>{FontFace::CjkSimplified});
  EXPECT_EQ(faces("瓶不應該", "zh-Hant"), std::vector<FontFace>{FontFace::CjkTraditional});
  EXPECT_EQ(faces("水", "ja"), std::vector<FontFace>{FontFace::CjkJapanese});
  // Leading blanks before Han, and arrows that Noto Sans lacks.
  auto mixed = faces("          瓶 ↓↓↓");
  ASSERT_GE(mixed.size(), 2u);
  EXPECT_EQ(mixed[0], FontFace::Latin);
  EXPECT_EQ(mixed[1], FontFace::CjkSimplified);
  EXPECT_TRUE(text.missingGlyphs("          瓶 ↓↓↓\n                     ↓↓", {}).empty());
  // The collection's faces: Japanese 0, simplified Chinese 2, traditional 3.
  EXPECT_EQ(FontLibrary::instance().file(FontFace::CjkJapanese, false).index, 0);
  EXPECT_EQ(FontLibrary::instance().file(FontFace::CjkSimplified, false).index, 2);
  EXPECT_EQ(FontLibrary::instance().file(FontFace::CjkTraditional, true).index, 3);
}

TEST_F(TextTest, ArabicIsJoinedAndRunsRightToLeft) {
  TextStyle style;
  style.pixelSize = 48;
  // Joined, five behs are one body of ink (their dots apart); unjoined they would be five.
  auto behs = text.render("ببببب", style);
  ASSERT_TRUE(behs);
  EXPECT_EQ(largeInkPieces(*behs), 1);
  const std::string word = "الزجاجات";
  const auto wordLines = text.runs(word, style);
  const auto& runs = wordLines.at(0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].rightToLeft);

  // Alef then a long connecting stroke: right to left, the tall alef ends up at the right.
  auto img = text.render("اـــــــــ", style);
  ASSERT_TRUE(img);
  int tallestX = -1, tallestY = img->height;
  for (int x = 0; x < img->width; ++x) {
    for (int y = 0; y < img->height; ++y) {
      if (img->at(x, y)[3] > 128) {
        if (y < tallestY) {
          tallestY = y;
          tallestX = x;
        }
        break;
      }
    }
  }
  EXPECT_GT(tallestX, img->width * 3 / 4) << "alef at x " << tallestX << " of " << img->width;

  // In a right-to-left line Latin words and numbers keep their own order and sit where they were
  // written; the blanks between them and the Arabic take the line's direction, and the blanks
  // inside a left-to-right stretch stay in it. Runs are listed in visual order (leftmost first).
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, bool>> runs;  // text, right to left
  };
  const Case cases[] = {
      {"في ABC الماء", {{" الماء", true}, {"ABC", false}, {"في ", true}}},
      {"المستوى 10", {{"10", false}, {"المستوى ", true}}},
      {"في Forest World الماء", {{" الماء", true}, {"Forest World", false}, {"في ", true}}},
      {"النجوم: 3/10", {{"3/10", false}, {"النجوم: ", true}}},
  };
  for (const Case& c : cases) {
    const auto lines = text.runs(c.text, style);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    std::vector<std::pair<std::string, bool>> got;
    for (const auto& r : lines[0]) got.emplace_back(r.text, r.rightToLeft);
    EXPECT_EQ(got, c.runs) << c.text;
  }
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapToAWidth) {
  TextStyle style;
  style.pixelSize = 20;
  TextMetrics one = text.measure("Bottles", style);
  TextMetrics two = text.measure("Bottles\nwater", style);
  EXPECT_EQ(two.lineCount, 2);
  EXPECT_EQ(two.height, one.height + one.lineHeight);
  style.lineSpacing = 1.5f;
  EXPECT_EQ(text.measure("Bottles\nwater", style).height, one.height + one.lineHeight * 3 / 2);
  style.lineSpacing = 1.0f;

  const std::string sentence = "Bottles should not fall in water";
  const int full = text.measure(sentence, style).width;
  style.wrapWidth = full / 2;
  TextMetrics wrapped = text.measure(sentence, style);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, full / 2);
  // A word longer than the width stays whole on its own line.
  style.wrapWidth = 5;
  TextMetrics narrow = text.measure("Bottles water", style);
  EXPECT_EQ(narrow.lineCount, 2);
  EXPECT_EQ(narrow.width, text.measure("Bottles", px(20)).width);
  // Chinese has no spaces: it breaks between characters.
  style.wrapWidth = text.measure("瓶不应该", px(20)).width;
  EXPECT_EQ(text.measure("瓶不应该落入水中", style).lineCount, 2);

  // Bold is wider; alignment moves the shorter line.
  TextStyle bold = px(20, true);
  EXPECT_GT(text.measure(sentence, bold).width, full);
  auto inkLeft = [&](TextAlignment a) {
    TextStyle s = px(20, false, a);
    auto img = text.render("WWWWWWWW\nI", s);
    const int y = img->height - text.measure("I", s).height / 2 - 2;
    for (int x = 0; x < img->width; ++x) {
      if (img->at(x, y)[3] > 128) return x;
    }
    return -1;
  };
  const int left = inkLeft(TextAlignment::Left), centre = inkLeft(TextAlignment::Center),
            right = inkLeft(TextAlignment::Right);
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
}

// With breakWords, a word wider than the line is cut between letters into pieces that fit, never
// before a combining mark; the wrapped text, laid out again unwrapped at another size, keeps its
// lines.
TEST_F(TextTest, LongWordsBreakBetweenLettersAndWrappedLinesKeepAtAnySize) {
  TextStyle style = px(20);
  const std::string word = "Donaudampfschifffahrtsgesellschaft";
  style.wrapWidth = text.measure("Donaudampf", px(20)).width;
  style.breakWords = true;
  const TextMetrics broken = text.measure("Der " + word + " fährt", style);
  EXPECT_GE(broken.lineCount, 4);
  EXPECT_LE(broken.width, style.wrapWidth);

  // "é" written as e and a combining acute: each piece keeps its marks.
  std::string marked;
  for (int i = 0; i < 20; ++i) marked += "e\xCC\x81";
  style.wrapWidth = text.measure("eeee", px(20)).width;
  const std::string lines = text.wrapped(marked, style);
  EXPECT_NE(lines.find('\n'), std::string::npos);
  EXPECT_EQ(lines.find("\n\xCC\x81"), std::string::npos) << "a line began with a mark";

  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.language);
    TextStyle wrap = px(24);
    wrap.language = s.code;
    wrap.wrapWidth = 200;
    wrap.breakWords = true;
    const std::string w = text.wrapped(s.text, wrap);
    TextStyle flat = wrap;
    flat.wrapWidth = 0;
    const TextMetrics m = text.measure(w, flat);
    EXPECT_EQ(m.lineCount, text.measure(s.text, wrap).lineCount);
    EXPECT_LE(m.width, 200);
    flat.pixelSize = 48;
    EXPECT_EQ(text.measure(w, flat).lineCount, m.lineCount) << "the same lines at twice the size";
  }
}

// The ink of a text: inside the block for every language (stacked Vietnamese marks too), and for
// Arabic much lower than the face's tall line box.
TEST_F(TextTest, InkLiesInsideTheBlockAndArabicInkIsLowerThanItsLineBox) {
  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.language);
    TextStyle style = px(40);
    style.language = s.code;
    const TextMetrics m = text.measure(s.text, style);
    const TextInk ink = text.ink(s.text, style);
    ASSERT_FALSE(ink.empty);
    EXPECT_FALSE(ink.cut);
    EXPECT_GE(ink.left, 0);
    EXPECT_GE(ink.top, 0);
    EXPECT_LE(ink.right, m.width);
    EXPECT_LE(ink.bottom, m.height);
    EXPECT_GT(ink.bottom - ink.top, 15);
  }
  const TextMetrics arabic = text.measure("كيف ألعب", px(40));
  const TextInk ink = text.ink("كيف ألعب", px(40));
  EXPECT_LT(ink.bottom - ink.top, arabic.height * 2 / 3);
}

}  // namespace
}  // namespace tw::test
