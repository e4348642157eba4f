// TextService: measures and rasterises text in any of the game's fourteen languages.
//
// Each character is given a font by its script (see FontLibrary): Arabic letters to the Arabic
// face, Han, kana and hangul to the CJK face of the text's language, every other letter to Noto
// Sans, and what that lacks (arrows, symbols) to the first face that has it. Spaces, digits and
// punctuation stay with the run they are in when its face has them. Each run of one face is
// shaped by HarfBuzz with its script and direction (Arabic right to left, joined); a line whose
// first strong letter is Arabic lays its runs out from right to left. This is the plain form of
// bidirectional layout: enough for sentences of one script with numbers or Latin words inside,
// not the full Unicode algorithm.
//
// Lines break at "\n" and, with a wrap width, at spaces and between CJK characters (a word
// longer than the width stays whole, unless the style's breakWords breaks it between letters).
// Rasterised text is white with the glyphs' coverage as alpha, so a drawing colour tints it
// without rendering it again.
//
// Main thread only. Without fonts (or SDL_ttf) every measure is empty and nothing is drawn; the
// library says so once in the log.
#pragma once

#include "platform/render/image.h"
#include "platform/render/text_style.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

enum class FontFace;

class TextService {
 public:
  static TextService& instance();

  bool available() const;

  TextMetrics measure(std::string_view text, const TextStyle& style);
  // White glyphs on a transparent image of the measured size; null for an empty text (or when
  // no font is there).
  std::shared_ptr<Image> render(std::string_view text, const TextStyle& style);

  // Where the glyphs of the laid-out text put ink, in the block's pixels, and whether any of it
  // falls outside the rasterised image.
  TextInk ink(std::string_view text, const TextStyle& style);

  // The text as it is laid out, each wrapped line ended by "\n" in place of the break (spaces
  // at a break dropped): laid out again with no wrap width, at any size, it keeps these lines.
  std::string wrapped(std::string_view text, const TextStyle& style);

  // Characters of `text` (other than line breaks) that the font chosen for them does not
  // provide: what would show as a box.
  std::u32string missingGlyphs(std::string_view text, const TextStyle& style);

  // One shaped run of a laid-out line, in visual order; for tests and tools.
  struct RunInfo {
    FontFace face;
    std::string text;
    bool rightToLeft = false;
    int width = 0;
  };
  std::vector<std::vector<RunInfo>> runs(std::string_view text, const TextStyle& style);

 private:
  TextService() = default;
  struct Layout;
  Layout layout(std::string_view text, const TextStyle& style);

  struct MeasureKey {
    std::string text;
    TextStyle style;
    bool operator==(const MeasureKey&) const = default;
  };
  struct MeasureHash {
    std::size_t operator()(const MeasureKey& k) const;
  };
  std::unordered_map<MeasureKey, TextMetrics, MeasureHash> measured_;
  std::unordered_map<MeasureKey, TextInk, MeasureHash> inked_;
};

}  // namespace tw
