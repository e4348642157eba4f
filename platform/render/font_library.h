// FontLibrary: the Noto font files of this machine, opened through SDL_ttf at the sizes asked.
//
// Fonts are found by file name under the system's font folders (/usr/share/fonts and the
// user's), once per process. Each script has its faces: Latin (with Greek, Cyrillic, Vietnamese
// and Turkish letters) from Noto Sans; Arabic from Noto Sans Arabic, else Noto Naskh Arabic;
// Han, kana and hangul from the Noto Sans CJK collection, whose face index picks the Japanese,
// Korean, simplified or traditional Chinese glyph forms; symbols and arrows from the Noto symbol
// fonts. Bold uses the bold files where they exist and SDL_ttf's emboldening elsewhere.
//
// The library lives for the process (TTF_Init once); it is used from the main thread only.
// Only platform/render's text code uses it.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace tw {

enum class FontFace {
  Latin,
  Arabic,
  CjkJapanese,
  CjkKorean,
  CjkSimplified,
  CjkTraditional,
  Symbols2,
  Symbols,
  Math,
};

class FontLibrary {
 public:
  static FontLibrary& instance();

  // TTF is initialised and the Latin face was found.
  bool available() const { return available_; }

  // The file and face index used for `face`; an empty file when the machine has none.
  struct FaceFile {
    std::string path;
    long index = 0;
    bool synthesizedBold = false;
  };
  FaceFile file(FontFace face, bool bold) const;

  // The face at `pixelSize` (clamped to 1..1024); null when its file is missing or fails to open.
  _TTF_Font* font(FontFace face, bool bold, int pixelSize);

  // The faces tried, in order, for a character no script rule assigns.
  static const std::vector<FontFace>& fallbacks();

 private:
  FontLibrary();
  ~FontLibrary();
  std::string find(const std::vector<std::string>& names) const;

  bool available_ = false;
  std::map<std::string, std::string> files_;  // file name -> path
  std::map<std::tuple<int, bool, int>, _TTF_Font*> open_;
};

}  // namespace tw
