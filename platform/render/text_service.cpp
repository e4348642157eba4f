/*
 * Turns UTF-8 text and a style into measured, wrapped and rasterised blocks. A layout decodes the
 * text, picks a face for each character, joins neighbours of one face into runs and measures those
 * with SDL_ttf; wrapping repeats this shaping on candidate pieces to find the line breaks.
 * Measuring, drawing, ink and run queries all start from such a layout, so they agree on breaks
 * and sizes. Measurements and ink are cached by text and style, while rendering lays out anew on
 * each call.
 */
#include "platform/render/text_service.h"

#include "platform/render/font_library.h"
#include "platform/system/language.h"
#include "platform/system/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace tw {
namespace {

// The offsets are half-open and let later steps cut the original bytes without encoding again.
struct Codepoint {
  char32_t c = 0;
  std::size_t begin = 0;  // byte offset
  std::size_t end = 0;
};

// UTF-8 to code points; a malformed byte reads as U+FFFD and decoding goes on after it.
std::vector<Codepoint> decode(std::string_view s) {
  std::vector<Codepoint> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    char32_t c = 0xFFFD;
    std::size_t len = 1;
    // Tests the bounds before the byte, so a sequence cut off at the end of the text is not read
    // past it. bits() has no such test and may be used only after this succeeded.
    auto cont = [&](std::size_t k) {
      return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    if (b0 < 0x80) {
      c = b0;
    } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
      c = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
      len = 2;
      // A value that would fit a shorter form is refused, such as C0 80 for zero. Both bytes are
      // still consumed, as one U+FFFD.
      if (c < 0x80) c = 0xFFFD;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
      len = 3;
      // Refuses surrogate halves as well as overlong forms; neither is valid in UTF-8.
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      c = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
      len = 4;
      if (c < 0x10000 || c > 0x10FFFF) c = 0xFFFD;
    }
    out.push_back({c, i, i + len});
    i += len;
  }
  return out;
}

bool in(char32_t c, char32_t lo, char32_t hi) {
  return c >= lo && c <= hi;
}

bool isArabic(char32_t c) {
  return in(c, 0x0600, 0x06FF) || in(c, 0x0750, 0x077F) || in(c, 0x0870, 0x08FF) ||
         in(c, 0xFB50, 0xFDFF) || in(c, 0xFE70, 0xFEFF);
}
bool isDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool isKana(char32_t c) {
  return in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9F);
}
bool isHangul(char32_t c) {
  return in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xA960, 0xA97F) ||
         in(c, 0xAC00, 0xD7FF);
}
bool isCjk(char32_t c) {
  return isKana(c) || isHangul(c) || in(c, 0x2E80, 0x2FDF) || in(c, 0x3000, 0x303F) ||
         in(c, 0x3100, 0x312F) || in(c, 0x3190, 0x33FF) || in(c, 0x3400, 0x4DBF) ||
         in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
         in(c, 0xFF00, 0xFFEF) || in(c, 0x20000, 0x3FFFF);
}
bool isCyrillic(char32_t c) {
  return in(c, 0x0400, 0x052F);
}
bool isGreek(char32_t c) {
  return in(c, 0x0370, 0x03FF) || in(c, 0x1F00, 0x1FFF);
}

// Characters without a direction or script of their own: they join the run around them.
bool isNeutral(char32_t c) {
  // Digits, blanks and control characters count as neutral here, so code that treats digits
  // differently has to test for them first.
  if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  return in(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || in(c, 0x2000, 0x206F) ||
         in(c, 0x20A0, 0x20CF);
}

// Closing punctuation that must not begin a line.
bool isClosingCjk(char32_t c) {
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF01 || c == 0xFF1F ||
         c == 0x300D || c == 0x300F || c == 0xFF09;
}

// The rfind calls with position 0 are prefix tests. "zh-TW" and "zh-Hant" give the traditional
// face, plain "zh" the simplified one, and any other language leaves the choice to the caller.
std::optional<FontFace> cjkFromLanguage(const std::string& lang) {
  if (lang.rfind("ja", 0) == 0) return FontFace::CjkJapanese;
  if (lang.rfind("ko", 0) == 0) return FontFace::CjkKorean;
  if (lang.rfind("zh", 0) == 0) {
    for (const char* t : {"Hant", "TW", "HK", "MO"}) {
      if (lang.find(t) != std::string::npos) return FontFace::CjkTraditional;
    }
    return FontFace::CjkSimplified;
  }
  return std::nullopt;
}

// Evidence is taken in order: the style's language, the first kana or hangul in the text, then the
// system language. Han characters alone do not tell the languages apart, so they decide nothing
// here.
FontFace cjkFace(const std::vector<Codepoint>& cps, const std::string& language) {
  if (auto f = cjkFromLanguage(language)) return *f;
  for (const auto& cp : cps) {
    if (isKana(cp.c)) return FontFace::CjkJapanese;
    if (isHangul(cp.c)) return FontFace::CjkKorean;
  }
  switch (Language::system()) {
    case SystemLanguage::Japanese:
      return FontFace::CjkJapanese;
    case SystemLanguage::Korean:
      return FontFace::CjkKorean;
    case SystemLanguage::ChineseTraditional:
      return FontFace::CjkTraditional;
    default:
      return FontFace::CjkSimplified;
  }
}

bool isCjkFace(FontFace f) {
  return f == FontFace::CjkJapanese || f == FontFace::CjkKorean || f == FontFace::CjkSimplified ||
         f == FontFace::CjkTraditional;
}

// A run without a font keeps width 0 and is skipped when drawing.
struct Run {
  FontFace face = FontFace::Latin;
  TTF_Font* font = nullptr;
  std::string text;
  bool rtl = false;
  const char* script = "Latn";
  int width = 0;
};

struct Line {
  std::vector<Run> runs;  // visual order
  int width = 0;
  std::string text;  // logical order
};

// Direction and script are stored in the font object, which other runs may use with different
// settings. Call this right before measuring or rendering a run, or the shaping of the previous
// run leaks into it.
void prepare(const Run& r) {
  TTF_SetFontDirection(r.font, r.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(r.font, r.script);
}

// Lays one line (no line break inside) into shaped runs.
class LineShaper {
 public:
  // The style is held by reference and must outlive the shaper. `missing` may be null when nobody
  // wants the list.
  LineShaper(const TextStyle& style, FontFace cjk, std::u32string* missing)
      : style_(style), cjk_(cjk), missing_(missing), lib_(FontLibrary::instance()) {}

  TTF_Font* fontOf(FontFace f) { return lib_.font(f, style_.bold, style_.pixelSize); }

  bool provides(FontFace f, char32_t c) {
    TTF_Font* font = fontOf(f);
    return font && TTF_GlyphIsProvided32(font, c) != 0;
  }

  // A neutral character stays in the current face when that face has it, so a blank does not split
  // a run. Otherwise the character's own script is tried first, then the main faces in turn, then
  // the fallbacks. When no face has the character, Latin is returned so that it still belongs to a
  // run.
  FontFace choose(char32_t c, const std::optional<FontFace>& current) {
    if (isNeutral(c) && current && provides(*current, c)) return *current;
    if (isArabic(c) && provides(FontFace::Arabic, c)) return FontFace::Arabic;
    if (isCjk(c) && provides(cjk_, c)) return cjk_;
    if (provides(FontFace::Latin, c)) return FontFace::Latin;
    if (provides(cjk_, c)) return cjk_;
    if (provides(FontFace::Arabic, c)) return FontFace::Arabic;
    for (FontFace f : FontLibrary::fallbacks()) {
      if (provides(f, c)) return f;
    }
    // The zero-width space and the byte order mark have nothing to show, so their absence is not
    // reported.
    if (missing_ && c != 0x200B && c != 0xFEFF) missing_->push_back(c);
    return FontFace::Latin;
  }

  // Works in logical order up to the end: direction, a face for each character, runs of equal
  // faces, widths. Only then are the runs put in visual order.
  Line shape(std::string_view text) {
    Line line;
    line.text = std::string(text);
    const auto cps = decode(text);
    // The first letter with a direction of its own sets the line's direction.
    bool lineRtl = false;
    // Neutral characters are passed over, so a line that begins with a number still takes its
    // direction from the first letter. A line without letters runs left to right.
    for (const auto& cp : cps) {
      if (!isNeutral(cp.c)) {
        lineRtl = isArabic(cp.c);
        break;
      }
    }
    // The face of each character. In a right-to-left line, European digits form left-to-right
    // runs of their own (a number keeps its digit order), and the blanks and punctuation after a
    // left-to-right run take the line's direction unless more left-to-right text follows them,
    // so "المستوى 10" shows the number to the left of the word, with one space between.
    std::vector<FontFace> faces(cps.size());
    std::optional<FontFace> current;
    for (std::size_t i = 0; i < cps.size(); ++i) {
      FontFace f = choose(cps[i].c, current);
      if (lineRtl && isDigit(cps[i].c) && provides(FontFace::Latin, cps[i].c)) f = FontFace::Latin;
      faces[i] = f;
      current = f;
    }
    if (lineRtl) {
      for (std::size_t i = 0; i < cps.size();) {
        // Only a stretch of blanks or punctuation that took the Latin face is looked at; digits
        // stay Latin.
        if (faces[i] != FontFace::Latin || !isNeutral(cps[i].c) || isDigit(cps[i].c)) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < cps.size() && isNeutral(cps[j].c) && !isDigit(cps[j].c)) ++j;
        const bool ltrFollows = j < cps.size() && faces[j] == FontFace::Latin;
        // The stretch moves to the Arabic face as a whole or not at all, since a character that
        // face lacks would lose its glyph.
        bool arabicHasAll = true;
        for (std::size_t k = i; k < j; ++k) arabicHasAll &= provides(FontFace::Arabic, cps[k].c);
        if (i > 0 && !ltrFollows && arabicHasAll) {
          for (std::size_t k = i; k < j; ++k) faces[k] = FontFace::Arabic;
        }
        i = j;
      }
    }
    std::vector<Run> logical;
    bool hasKana = false, hasHangul = false, hasCyrillic = false, hasGreek = false;
    std::size_t first = 0;
    auto close = [&](std::size_t last) {
      // An empty line reaches the final close with nothing gathered and gets no run.
      if (last <= first) return;
      const std::size_t begin = cps[first].begin;
      const std::size_t end = last < cps.size() ? cps[last].begin : text.size();
      Run r;
      r.face = faces[first];
      r.font = fontOf(r.face);
      r.text = std::string(text.substr(begin, end - begin));
      r.rtl = r.face == FontFace::Arabic;
      if (r.face == FontFace::Arabic)
        r.script = "Arab";
      else if (isCjkFace(r.face))
        r.script = hasHangul ? "Hang" : hasKana ? "Hira" : "Hani";
      else if (r.face == FontFace::Latin)
        r.script = hasCyrillic ? "Cyrl" : hasGreek ? "Grek" : "Latn";
      else
        r.script = "Zyyy";
      logical.push_back(std::move(r));
      hasKana = hasHangul = hasCyrillic = hasGreek = false;
    };
    for (std::size_t i = 0; i < cps.size(); ++i) {
      if (i > first && faces[i] != faces[first]) {
        // The run is closed before the flags below see character i, which already belongs to the
        // next run.
        close(i);
        first = i;
      }
      hasKana |= isKana(cps[i].c);
      hasHangul |= isHangul(cps[i].c);
      hasCyrillic |= isCyrillic(cps[i].c);
      hasGreek |= isGreek(cps[i].c);
    }
    close(cps.size());
    for (Run& r : logical) {
      if (!r.font) continue;
      prepare(r);
      int w = 0, h = 0;
      // When measuring fails the width stays 0, and drawing then passes over the run.
      if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) r.width = w;
      line.width += r.width;
    }
    // Reverses only the order of the runs; the letters inside an Arabic run are ordered by the
    // font's direction setting.
    if (lineRtl) std::reverse(logical.begin(), logical.end());
    line.runs = std::move(logical);
    return line;
  }

  // Shapes the whole text on each call, so the wrapping code pays for full shaping at every
  // candidate break.
  int width(std::string_view text) { return shape(text).width; }

 private:
  const TextStyle& style_;
  FontFace cjk_;
  std::u32string* missing_;
  FontLibrary& lib_;
};

// Marks that sit on the letter before them, and joiners: a word is never broken before one.
bool joinsPrevious(char32_t c) {
  return in(c, 0x0300, 0x036F) || in(c, 0x0483, 0x0489) || in(c, 0x0591, 0x05C7) ||
         in(c, 0x0610, 0x061A) || in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06ED) ||
         in(c, 0x08D3, 0x08FF) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
         in(c, 0x200C, 0x200D) || in(c, 0x20D0, 0x20FF) || in(c, 0x3099, 0x309A) ||
         in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F);
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::size_t skipSpaces(std::string_view s, std::size_t at) {
  while (at < s.size() && s[at] == ' ') ++at;
  return at;
}

// Byte offsets inside `p` where a line may break (a break at b puts p[b..] on the next line).
std::vector<std::size_t> breakOpportunities(std::string_view p) {
  std::vector<std::size_t> out;
  const auto cps = decode(p);
  for (std::size_t i = 1; i < cps.size(); ++i) {
    const char32_t prev = cps[i - 1].c, next = cps[i].c;
    // In a row of blanks only the place after the last one counts, so "ab  cd" has its single
    // break at byte 4.
    const bool afterSpace = prev == ' ' && next != ' ';
    // East Asian text has no blanks between words, so a line may break beside any such character,
    // except before closing punctuation.
    const bool cjk =
        (isCjk(prev) || isCjk(next)) && !isClosingCjk(next) && next != ' ' && prev != ' ';
    if (afterSpace || cjk) out.push_back(cps[i].begin);
  }
  return out;
}

// The byte length of the longest start of `word` that fits `wrapWidth`, ending between two
// letters; at least its first letter (with its marks).
std::size_t fittingPrefix(std::string_view word, int wrapWidth, LineShaper& shaper) {
  const auto cps = decode(word);
  std::size_t best = 0;
  for (std::size_t i = 1; i <= cps.size(); ++i) {
    if (i < cps.size() && joinsPrevious(cps[i].c)) continue;
    const std::size_t end = i < cps.size() ? cps[i].begin : word.size();
    // The first candidate is accepted without measuring. This makes the result non-zero for a
    // non-empty word, which the callers' loops need to move forward even at a tiny wrap width.
    if (best != 0 && shaper.width(word.substr(0, end)) > wrapWidth) break;
    best = end;
  }
  return best;
}

// The lines of one paragraph at `wrapWidth` (greedy: as much as fits on each line).
std::vector<std::string_view> wrapParagraph(std::string_view p, int wrapWidth, bool breakWords,
                                            LineShaper& shaper) {
  std::vector<std::string_view> lines;
  // A width of zero or less means no wrapping. An empty paragraph also ends here as one empty
  // line, which keeps blank lines in the block.
  if (wrapWidth <= 0 || shaper.width(p) <= wrapWidth) {
    lines.push_back(p);
    return lines;
  }
  // With room for five equal letters, "aa bb cc" has breaks 3, 6 and 8. Breaks 3 and 6 fit and 8
  // does not, so "aa bb" is stored and the start moves to 6. Break 8 is then tried again and fits,
  // and "cc" is left for the code after the loop.
  std::vector<std::size_t> breaks = breakOpportunities(p);
  // The end of the text counts as a break so that the last word is measured too.
  breaks.push_back(p.size());
  std::size_t start = 0;
  std::size_t lastFit = std::string_view::npos;
  for (std::size_t k = 0; k < breaks.size(); ++k) {
    const std::size_t b = breaks[k];
    if (b <= start) continue;
    // Measured without trailing blanks, so a blank at the line's end cannot push a fitting word to
    // the next line.
    if (shaper.width(trimRight(p.substr(start, b - start))) <= wrapWidth) {
      lastFit = b;
      continue;
    }
    if (lastFit != std::string_view::npos && lastFit > start) {
      lines.push_back(trimRight(p.substr(start, lastFit - start)));
      start = skipSpaces(p, lastFit);
      lastFit = std::string_view::npos;
      --k;  // this break is measured again from the new line's start
      continue;
    }
    if (breakWords) {
      // One word wider than the line: as much of it as fits, the rest starts the next line.
      const std::size_t cut = fittingPrefix(trimRight(p.substr(start, b - start)), wrapWidth, shaper);
      lines.push_back(p.substr(start, cut));
      start += cut;
      lastFit = std::string_view::npos;
      // May take k below zero at the first break; the unsigned value wraps around and the loop's
      // increment brings it back to 0.
      --k;
      continue;
    }
    // One word wider than the line: it stands alone.
    lines.push_back(trimRight(p.substr(start, b - start)));
    start = skipSpaces(p, b);
  }
  // The loop stores a line only when something no longer fits, so the last fitting piece is still
  // waiting here.
  if (start < p.size()) {
    std::string_view rest = trimRight(p.substr(start));
    while (breakWords && wrapWidth > 0 && !rest.empty() && shaper.width(rest) > wrapWidth) {
      const std::size_t cut = fittingPrefix(rest, wrapWidth, shaper);
      lines.push_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
    }
    if (!rest.empty()) lines.push_back(rest);
  }
  return lines;
}

std::size_t hashCombine(std::size_t seed, std::size_t v) {
  // The seed is shifted into the result, so the order in which fields are mixed matters.
  return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

struct TextService::Layout {
  std::vector<Line> lines;
  int width = 0;
  int height = 0;
  int lineHeight = 0;
  int lineAdvance = 0;
  int ascent = 0;
};

TextService& TextService::instance() {
  static TextService service;
  return service;
}

bool TextService::available() const {
  return FontLibrary::instance().available();
}

std::size_t TextService::MeasureHash::operator()(const MeasureKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  h = hashCombine(h, std::hash<int>{}(k.style.pixelSize));
  h = hashCombine(h, std::hash<bool>{}(k.style.bold));
  h = hashCombine(h, std::hash<float>{}(k.style.lineSpacing));
  h = hashCombine(h, std::hash<int>{}(static_cast<int>(k.style.alignment)));
  h = hashCombine(h, std::hash<int>{}(k.style.wrapWidth));
  h = hashCombine(h, std::hash<bool>{}(k.style.breakWords));
  h = hashCombine(h, std::hash<std::string>{}(k.style.language));
  return h;
}

// Gives an empty layout for empty text or when no fonts are available. The shaper gets no list for
// missing characters, because wrapping shapes the same characters many times and would report them
// repeatedly.
TextService::Layout TextService::layout(std::string_view text, const TextStyle& style) {
  Layout out;
  if (text.empty() || !available()) return out;
  const auto cps = decode(text);
  LineShaper shaper(style, cjkFace(cps, style.language), nullptr);

  std::size_t start = 0;
  // A text that ends in a line feed gets a final empty line: "a\n" makes two lines.
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    for (std::string_view l : wrapParagraph(paragraph, style.wrapWidth, style.breakWords, shaper)) {
      out.lines.push_back(shaper.shape(l));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }

  // One line height for the whole block: the tallest of the faces it uses.
  int skip = 0, ascent = 0, descent = 0;
  auto account = [&](TTF_Font* f) {
    if (!f) return;
    skip = std::max(skip, TTF_FontLineSkip(f));
    ascent = std::max(ascent, TTF_FontAscent(f));
    // SDL_ttf gives the descent as a negative number below the baseline, hence the sign change.
    descent = std::max(descent, -TTF_FontDescent(f));
  };
  // The Latin face counts even when no run uses it, so a block of blank lines still has a height.
  account(shaper.fontOf(FontFace::Latin));
  for (const Line& l : out.lines) {
    for (const Run& r : l.runs) account(r.font);
    out.width = std::max(out.width, l.width);
  }
  out.lineHeight = std::max(skip, ascent + descent);
  out.ascent = ascent;
  out.lineAdvance =
      static_cast<int>(std::lround(static_cast<float>(out.lineHeight) * style.lineSpacing));
  const int n = static_cast<int>(out.lines.size());
  // The last line takes its full height and the others the advance. With height 20 and spacing 1.5
  // the advance is 30, and three lines need 2 * 30 + 20 = 80.
  out.height = std::max(0, (n - 1) * out.lineAdvance + out.lineHeight);
  return out;
}

TextMetrics TextService::measure(std::string_view text, const TextStyle& style) {
  MeasureKey key{std::string(text), style};
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  Layout l = layout(text, style);
  TextMetrics m{l.width, l.height, static_cast<int>(l.lines.size()), l.lineHeight};
  // The cache is emptied as a whole once it is past 2048 entries, which bounds its memory without
  // tracking use.
  if (measured_.size() > 2048) measured_.clear();
  measured_.emplace(std::move(key), m);
  return m;
}

namespace {

// Draws the laid-out lines' glyphs into `image` (when given) and gathers their ink, also what
// falls outside the block.
template <typename LayoutT>
void rasterise(const LayoutT& l, const TextStyle& style, Image* image, TextInk& ink) {
  const SDL_Color white{255, 255, 255, 255};
  // Widens the ink box to hold one pixel. Right and bottom are exclusive, so a single pixel at (3,
  // 5) gives 3, 5, 4, 6.
  auto mark = [&](int x, int y) {
    if (ink.empty) {
      ink = {false, x, y, x + 1, y + 1, ink.cut};
    } else {
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
    }
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) ink.cut = true;
  };
  for (std::size_t li = 0; li < l.lines.size(); ++li) {
    const Line& line = l.lines[li];
    int x = 0;
    // Lines are aligned within the widest line, not the wrap width: a line of 60 in a block of 100
    // begins at 20.
    if (style.alignment == TextAlignment::Center) x = (l.width - line.width) / 2;
    if (style.alignment == TextAlignment::Right) x = l.width - line.width;
    const int top = static_cast<int>(li) * l.lineAdvance;
    for (const Run& r : line.runs) {
      if (!r.font || r.width <= 0) {
        x += r.width;
        continue;
      }
      prepare(r);
      SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
      if (!s) {
        x += r.width;
        continue;
      }
      SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? s
                              : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        SDL_LockSurface(argb);
        // Glyphs taller than the face's height grow the surface upwards.
        const int y0 = top + (l.ascent - TTF_FontAscent(r.font)) -
                       std::max(0, argb->h - TTF_FontHeight(r.font));
        for (int sy = 0; sy < argb->h; ++sy) {
          // Baselines meet across faces: with a block ascent of 30, a face with ascent 24 begins 6
          // rows lower.
          const int iy = y0 + sy;
          const auto* row = reinterpret_cast<const Uint32*>(
              static_cast<const Uint8*>(argb->pixels) + static_cast<std::size_t>(sy) * argb->pitch);
          for (int sx = 0; sx < argb->w; ++sx) {
            // In ARGB8888 the alpha is the top byte. The colour is not read, as the glyphs are
            // rendered in white.
            const auto a = static_cast<std::uint8_t>(row[sx] >> 24);
            if (a == 0) continue;
            const int ix = x + sx;
            // Marked before the image's bounds are tested, so ink outside the block is recorded
            // although it is not drawn.
            mark(ix, iy);
            if (!image || ix < 0 || ix >= image->width || iy < 0 || iy >= image->height) continue;
            std::uint8_t* px = image->at(ix, iy);
            // Where glyphs of neighbouring runs overlap the stronger coverage stays, so a faint
            // edge cannot erase a solid stroke.
            px[3] = std::max(px[3], a);
          }
        }
        SDL_UnlockSurface(argb);
        // Frees only a converted copy; when no conversion was needed both pointers are the same
        // surface, which is freed once below.
        if (argb != s) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(s);
      x += r.width;
    }
  }
}

}  // namespace

std::shared_ptr<Image> TextService::render(std::string_view text, const TextStyle& style) {
  Layout l = layout(text, style);
  if (l.lines.empty() || l.width <= 0 || l.height <= 0) return nullptr;
  auto image = Image::make(l.width, l.height);
  // Colour is set to white here because rasterise writes nothing but alpha.
  for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
    image->pixels[i] = image->pixels[i + 1] = image->pixels[i + 2] = 255;
  }
  TextInk ink;
  rasterise(l, style, image.get(), ink);
  return image;
}

TextInk TextService::ink(std::string_view text, const TextStyle& style) {
  MeasureKey key{std::string(text), style};
  if (auto it = inked_.find(key); it != inked_.end()) return it->second;
  TextInk ink;
  Layout l = layout(text, style);
  // Runs the same drawing pass without an image, so the ink matches what render would draw for
  // this text and style.
  if (!l.lines.empty() && l.width > 0 && l.height > 0) rasterise(l, style, nullptr, ink);
  if (inked_.size() > 2048) inked_.clear();
  inked_.emplace(std::move(key), ink);
  return ink;
}

std::string TextService::wrapped(std::string_view text, const TextStyle& style) {
  std::string out;
  for (const Line& line : layout(text, style).lines) {
    if (!out.empty()) out += '\n';
    out += line.text;
  }
  return out;
}

std::u32string TextService::missingGlyphs(std::string_view text, const TextStyle& style) {
  std::u32string missing;
  // Without fonts nothing can be shown, so each character except the line feed is reported.
  if (!available()) {
    for (const auto& cp : decode(text)) {
      if (cp.c != '\n') missing.push_back(cp.c);
    }
    return missing;
  }
  const auto cps = decode(text);
  LineShaper shaper(style, cjkFace(cps, style.language), &missing);
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    // Called only for what it adds to `missing`; the line itself is dropped. Paragraphs are shaped
    // once and unwrapped, so a character is listed once for each time it occurs in the text.
    shaper.shape(
        text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return missing;
}

std::vector<std::vector<TextService::RunInfo>> TextService::runs(std::string_view text,
                                                                 const TextStyle& style) {
  std::vector<std::vector<RunInfo>> out;
  for (const Line& line : layout(text, style).lines) {
    auto& infos = out.emplace_back();
    // Runs are listed from left to right as drawn, so in a right-to-left line the first entry is
    // the end of the text.
    for (const Run& r : line.runs) infos.push_back({r.face, r.text, r.rtl, r.width});
  }
  return out;
}

}  // namespace tw
