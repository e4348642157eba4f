#include "platform/input/key_code.h"

#include <array>
#include <string>

namespace tw {
namespace {

constexpr int kCount = static_cast<int>(KeyCode::F12) + 1;

// Indexed by the enum's value; built from the named keys, then the letter, digit and function
// rows, so the table cannot drift from the enum's order.
const std::array<std::string, kCount>& names() {
  static const std::array<std::string, kCount> table = [] {
    std::array<std::string, kCount> t;
    const char* named[] = {"None",        "Escape",       "Space",     "Return",
                           "Backspace",   "Tab",          "UpArrow",   "DownArrow",
                           "LeftArrow",   "RightArrow",   "LeftShift", "RightShift",
                           "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
    int i = 0;
    for (const char* n : named) t[i++] = n;
    for (char c = 'A'; c <= 'Z'; ++c) t[i++] = std::string(1, c);
    for (char c = '0'; c <= '9'; ++c) t[i++] = std::string("Alpha") + c;
    for (int f = 1; f <= 12; ++f) t[i++] = "F" + std::to_string(f);
    return t;
  }();
  return table;
}

}  // namespace

std::string_view keyCodeName(KeyCode code) {
  int i = static_cast<int>(code);
  if (i < 0 || i >= kCount) return names()[0];
  return names()[static_cast<std::size_t>(i)];
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
  const auto& t = names();
  for (int i = 1; i < kCount; ++i) {
    if (t[static_cast<std::size_t>(i)] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace tw
