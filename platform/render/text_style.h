// How a text is set: the values that the text service lays out and rasterises by.
//
// Shared by world text (TextMesh) and UI labels. Sizes are pixels of the rasterised text: one
// em is `pixelSize` pixels.
#pragma once

#include <string>

namespace tw {

enum class TextAlignment {
  Left = 0,
  Center = 1,
  Right = 2,
};

// Where a text block sits relative to its position, as the familiar engine numbers them.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

enum class FontStyle {
  Normal = 0,
  Bold = 1,
};

struct TextStyle {
  int pixelSize = 32;
  bool bold = false;
  // Distance between baselines, in line heights.
  float lineSpacing = 1.0f;
  // How lines of different widths line up within the block.
  TextAlignment alignment = TextAlignment::Left;
  // Pixels; lines longer than this break at spaces (and between CJK characters). 0: only "\n"
  // breaks lines.
  int wrapWidth = 0;
  // With a wrap width: a word wider than the width alone is broken between its letters (never
  // before a combining mark) instead of standing whole past the width.
  bool breakWords = false;
  // A language code that picks the Han glyph forms ("ja", "zh-Hans", "zh-Hant", "ko"); empty:
  // from the text itself (kana: Japanese, hangul: Korean) and else the system language.
  std::string language;

  bool operator==(const TextStyle&) const = default;
};

struct TextMetrics {
  int width = 0;   // of the widest line, pixels
  int height = 0;  // of the whole block, pixels
  int lineCount = 0;
  int lineHeight = 0;  // pixels from one line's top to the next at lineSpacing 1
};

// Where a laid-out text's glyphs put ink, in pixels of its block (origin top-left, as the
// rasterised image counts). The line boxes of some faces (Arabic) are much taller than their
// letters; the ink is what a reader sees.
struct TextInk {
  bool empty = true;
  int left = 0, top = 0, right = 0, bottom = 0;  // the inked pixels span [left, right) x [top, bottom)
  // Some glyph ink falls outside the block's image (a mark above the first line's ascent, a
  // swash left of the first letter): the rasterised text would lose it.
  bool cut = false;
};

}  // namespace tw
