/*
 * Maps each font face and weight to a file on this machine and hands out opened SDL_ttf fonts from
 * a cache. The constructor scans the font folders once into files_ and starts SDL_ttf. After that
 * font() asks file() for a path, which picks from the candidate names of namesOf() through find(),
 * and stores the result in open_. The library owns the opened fonts and closes them itself, so
 * callers must not.
 */
#include "platform/render/font_library.h"

#include "platform/system/log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace tw {
namespace {

struct FaceNames {
  // Candidate file names, the preferred one first; `index` picks the face within a collection
  // file.
  std::vector<std::string> regular;
  std::vector<std::string> bold;
  long index = 0;
};

FaceNames namesOf(FontFace face) {
  switch (face) {
    case FontFace::Latin:
      return {{"NotoSans-Regular.ttf", "NotoSans-Regular.otf"},
              {"NotoSans-Bold.ttf", "NotoSans-Bold.otf"},
              0};
    case FontFace::Arabic:
      return {{"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf",
               "NotoSansArabicUI-Regular.ttf"},
              {"NotoSansArabic-Bold.ttf", "NotoNaskhArabic-Bold.ttf", "NotoSansArabicUI-Bold.ttf"},
              0};
    // The collection's faces: 0 Japanese, 1 Korean, 2 simplified Chinese, 3 traditional Chinese.
    case FontFace::CjkJapanese:
      return {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 0};
    case FontFace::CjkKorean:
      return {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 1};
    case FontFace::CjkSimplified:
      return {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 2};
    case FontFace::CjkTraditional:
      return {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 3};
    case FontFace::Symbols2:
      // With no bold names, a bold request falls back to the regular file and is emboldened.
      return {{"NotoSansSymbols2-Regular.ttf"}, {}, 0};
    case FontFace::Symbols:
      return {{"NotoSansSymbols-Regular.ttf"}, {"NotoSansSymbols-Bold.ttf"}, 0};
    case FontFace::Math:
      return {{"NotoSansMath-Regular.ttf"}, {}, 0};
  }
  return {};
}

std::vector<std::filesystem::path> fontFolders() {
  std::vector<std::filesystem::path> out{"/usr/share/fonts", "/usr/local/share/fonts"};
  // A variable that is set but empty counts as unset; otherwise the path would become "/fonts".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    out.emplace_back(std::string(xdg) + "/fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    out.emplace_back(std::string(home) + "/.local/share/fonts");
    out.emplace_back(std::string(home) + "/.fonts");
  }
  return out;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  namespace fs = std::filesystem;
  for (const auto& folder : fontFolders()) {
    // The error-code overloads are used so that a missing or unreadable folder does not throw.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         it != end; it.increment(ec)) {
      // An error ends the walk of this folder only; names already found stay and the next folder
      // is still tried. emplace() keeps the first path seen for a name, so system folders take
      // precedence over the user's.
      if (ec) break;
      if (it->is_regular_file(ec))
        files_.emplace(it->path().filename().string(), it->path().string());
    }
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    log::error("Text: SDL_ttf cannot start: {}", TTF_GetError());
    return;
  }
  int major = 0, minor = 0, patch = 0;
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  // Only logged: text is still drawn, without the shaping that joins Arabic letters.
  if (major == 0 && minor == 0)
    log::error("Text: SDL_ttf was built without HarfBuzz; Arabic will not join");
  // Latin is the one face that must exist; the others may be missing, and font() then returns null
  // for them.
  if (file(FontFace::Latin, false).path.empty()) {
    log::error(
        "Text: no Noto Sans under the font folders (install fonts-noto-core); no text is drawn");
    return;
  }
  available_ = true;
}

FontLibrary::~FontLibrary() {
  // At the process's end; SDL_ttf is plain C, with nothing of its own torn down before this.
  for (auto& [key, f] : open_) {
    // Failed openings are stored as null. Fonts have to be closed before TTF_Quit().
    if (f) TTF_CloseFont(f);
  }
  open_.clear();
  if (TTF_WasInit() != 0) TTF_Quit();
}

std::string FontLibrary::find(const std::vector<std::string>& names) const {
  for (const auto& n : names) {
    if (auto it = files_.find(n); it != files_.end()) return it->second;
  }
  return {};
}

FontLibrary::FaceFile FontLibrary::file(FontFace face, bool bold) const {
  FaceNames names = namesOf(face);
  if (bold) {
    if (std::string path = find(names.bold); !path.empty()) return {path, names.index, false};
    // The third value asks font() to embolden the regular file.
    if (std::string path = find(names.regular); !path.empty()) return {path, names.index, true};
    return {};
  }
  return {find(names.regular), names.index, false};
}

_TTF_Font* FontLibrary::font(FontFace face, bool bold, int pixelSize) {
  if (TTF_WasInit() == 0) return nullptr;
  // Clamped before the key is built, so sizes 1024 and 2000 share one cache entry.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  const auto key = std::make_tuple(static_cast<int>(face), bold, pixelSize);
  // A stored null is returned as well, so a missing face is not opened and logged again on every
  // call.
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  // Many sizes in one run (a long zoom) would keep many faces open; start afresh past a bound.
  constexpr std::size_t kMaxOpen = 96;
  // The whole cache goes at once, which ends every pointer handed out earlier. A caller must not
  // hold a font across a call that may open another.
  if (open_.size() >= kMaxOpen) {
    for (auto& [k, f] : open_) {
      if (f) TTF_CloseFont(f);
    }
    open_.clear();
  }
  FaceFile ff = file(face, bold);
  TTF_Font* f = nullptr;
  if (!ff.path.empty()) {
    f = TTF_OpenFontIndex(ff.path.c_str(), pixelSize, ff.index);
    if (!f) log::error("Text: cannot open {} (face {}): {}", ff.path, ff.index, TTF_GetError());
    // The style belongs to the opened font, so the key includes `bold`: regular and emboldened
    // text from the same file need separate fonts.
    if (f && ff.synthesizedBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  }
  open_.emplace(key, f);
  return f;
}

const std::vector<FontFace>& FontLibrary::fallbacks() {
  static const std::vector<FontFace> order{FontFace::Symbols2, FontFace::Symbols, FontFace::Math};
  return order;
}

}  // namespace tw
