// Palette: the named colours of the art set, and the colour syntax art files and render settings
// use.
//
// A colour text is "#rrggbb", "#rrggbbaa", or a palette name, each optionally followed by an
// alpha suffix "/aa" (two hex digits) that replaces the alpha: "outline", "wood/80", "#ffd54f/c0".
// Palette files are JSON objects of name -> colour text (hex only: a palette entry cannot name
// another entry).
#pragma once

#include "platform/scene/math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

class Palette {
 public:
  Palette() = default;

  // Reads a palette file; a missing file gives an empty palette. Throws std::runtime_error naming
  // the file and the entry for malformed content.
  static Palette load(const std::string& file);

  void set(std::string name, Color c) { colors_[std::move(name)] = c; }
  bool has(std::string_view name) const { return colors_.find(std::string(name)) != colors_.end(); }
  std::size_t size() const { return colors_.size(); }

  // Resolves a colour text; nullopt (and `error` set) when it is malformed or names an unknown
  // entry.
  std::optional<Color> resolve(std::string_view text, std::string* error = nullptr) const;

  // "#rrggbb" / "#rrggbbaa" only.
  static std::optional<Color> parseHex(std::string_view text);

 private:
  std::map<std::string, Color> colors_;
};

}  // namespace tw
