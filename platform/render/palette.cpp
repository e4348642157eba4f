/*
 * Turns colour texts into colours, through the hex parser or a lookup by name. load fills the
 * table with parseHex alone, while resolve first takes off the alpha suffix and then picks hex or
 * name by the leading '#'. Bad text gives nullopt when resolving but an exception when loading a
 * file.
 */
#include "platform/render/palette.h"

#include "platform/scene/assets.h"

#include <filesystem>
#include <stdexcept>

namespace tw {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<float> hexByte(std::string_view s) {
  if (s.size() != 2) return std::nullopt;
  int hi = hexDigit(s[0]), lo = hexDigit(s[1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  // Maps 0 to 255 onto 0 to 1: "80" is 128, or about 0.502.
  return static_cast<float>(hi * 16 + lo) / 255.0f;
}

}  // namespace

std::optional<Color> Palette::parseHex(std::string_view text) {
  // The length check comes first, so the fixed positions read below exist.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  Color c;
  auto r = hexByte(text.substr(1, 2)), g = hexByte(text.substr(3, 2)),
       b = hexByte(text.substr(5, 2));
  if (!r || !g || !b) return std::nullopt;
  c.r = *r;
  c.g = *g;
  c.b = *b;
  c.a = 1.0f;
  if (text.size() == 9) {
    auto a = hexByte(text.substr(7, 2));
    if (!a) return std::nullopt;
    c.a = *a;
  }
  return c;
}

std::optional<Color> Palette::resolve(std::string_view text, std::string* error) const {
  auto fail = [&](std::string why) -> std::optional<Color> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string_view base = text;
  std::optional<float> alpha;
  // The last slash starts the suffix, so whatever follows it must be two hex digits. A palette
  // name that itself contains a slash therefore needs a suffix of its own to be found.
  if (auto slash = text.rfind('/'); slash != std::string_view::npos) {
    base = text.substr(0, slash);
    alpha = hexByte(text.substr(slash + 1));
    if (!alpha)
      return fail("bad alpha suffix in colour '" + std::string(text) + "' (want /aa in hex)");
  }
  std::optional<Color> c;
  if (!base.empty() && base[0] == '#') {
    c = parseHex(base);
    if (!c) return fail("bad colour '" + std::string(text) + "' (want #rrggbb or #rrggbbaa)");
  } else {
    auto it = colors_.find(std::string(base));
    if (it == colors_.end()) return fail("unknown palette colour '" + std::string(base) + "'");
    c = it->second;
  }
  // Applied last, so the suffix also replaces an alpha given in the hex: "#ff000080/ff" comes out
  // opaque.
  if (alpha) c->a = *alpha;
  return c;
}

Palette Palette::load(const std::string& file) {
  Palette p;
  if (!std::filesystem::exists(file)) return p;
  nlohmann::json doc = AssetLibrary::readJson(file);
  if (!doc.is_object())
    throw std::runtime_error(file + ": a palette is an object of name -> colour");
  for (const auto& [name, value] : doc.items()) {
    if (!value.is_string())
      throw std::runtime_error(file + ": entry '" + name + "' is not a colour text");
    // Parsed with parseHex rather than resolve, so names and alpha suffixes are refused and the
    // order of entries does not matter.
    auto c = parseHex(value.get<std::string>());
    if (!c) {
      throw std::runtime_error(file + ": entry '" + name + "': bad colour '" +
                               value.get<std::string>() + "' (want #rrggbb or #rrggbbaa)");
    }
    p.colors_[name] = *c;
  }
  return p;
}

}  // namespace tw
