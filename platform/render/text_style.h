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

}  // namespace tw
