// Reading JSON that comes from files and from people: every reader of JSON text goes through here.
//
// - parseJsonText refuses text nested deeper than kMaxJsonDepth arrays and objects before the
//   JSON library sees it (the readers walk what they read recursively; a file of 20,000 nested
//   lists must be an error, not the end of the stack).
// - jsonExcerpt renders the start of a value for a message without walking the whole value and
//   without recursion, whatever its size or depth.
// - jsonInteger and jsonFloat read numbers only when they fit the type they are read into: an
//   integer of 2^63 or more (which the library keeps unsigned) is out of range, not a negative
//   number; a float is finite and within the range of float (1e39 is refused, not infinity).
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw {

// Nesting deeper than this many arrays and objects is refused. The deepest shipped file nests 17.
inline constexpr int kMaxJsonDepth = 128;

// Text that is not JSON or nests too deeply. The message says where ("line 3, column 9") but not
// which file: the reader that called adds that.
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses `text`; throws JsonTextError "not valid JSON: ..." (also for a number too large for a
// double, such as 1e400) or "nests deeper than 128 levels (at line L, column C)".
nlohmann::json parseJsonText(std::string_view text);

// The compact JSON text of `value` when it is at most `limit` characters, else its first
// `limit - 3` characters and "...". Never cuts a UTF-8 sequence.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t limit = 40);

// The integer `value` holds (a number with no fraction, also in float form) when it lies within
// min..max; nullopt otherwise.
std::optional<std::int64_t> jsonInteger(const nlohmann::json& value, std::int64_t min,
                                        std::int64_t max);

// The number `value` holds when it is finite and fits a float (or a double); nullopt otherwise.
std::optional<float> jsonFloat(const nlohmann::json& value);
std::optional<double> jsonDouble(const nlohmann::json& value);

}  // namespace tw
