#include "platform/system/json_text.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tw {
namespace {

// The library's messages start with its own exception name; what follows is what a reader of
// the message can act on ("parse error at line 1, column 3: ...").
std::string withoutExceptionName(std::string what) {
  if (auto pos = what.find("] ");
      what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
    what = what.substr(pos + 2);
  }
  return what;
}

// Scans the text for brackets outside strings; throws at the first one past the limit. Text
// that is not JSON may pass (the parser refuses it next) but never nests deeper than allowed.
void checkDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        throw JsonTextError("nests deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels of lists and objects (at line " + std::to_string(line) +
                            ", column " + std::to_string(i - lineStart + 1) + ")");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// Where a text of `size` bytes may be cut without splitting a UTF-8 sequence.
std::size_t utf8Cut(const std::string& s, std::size_t size) {
  if (size >= s.size()) return s.size();
  while (size > 0 && (static_cast<unsigned char>(s[size]) & 0xC0) == 0x80) --size;
  return size;
}

std::string scalarText(const nlohmann::json& v, std::size_t limit) {
  if (v.is_string()) {
    // Only the start of a long string can be shown; dumping the whole of it would be wasted.
    const auto& s = v.get_ref<const std::string&>();
    nlohmann::json start = s.size() > limit ? s.substr(0, utf8Cut(s, limit + 1)) : s;
    return start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

nlohmann::json parseJsonText(std::string_view text) {
  checkDepth(text);
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers too large for a double (1e400: "number overflow").
    throw JsonTextError("not valid JSON: " + withoutExceptionName(e.what()));
  }
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t limit) {
  std::string out;
  // The containers being written, each with the next of its elements; written until the text
  // is longer than the limit, so a value of any size costs about `limit` characters of work.
  struct Open {
    const nlohmann::json* container;
    nlohmann::json::const_iterator next;
    bool first;
  };
  std::vector<Open> open;
  auto begin = [&](const nlohmann::json& v) {
    if (v.is_object() || v.is_array()) {
      out += v.is_object() ? '{' : '[';
      open.push_back({&v, v.cbegin(), true});
    } else {
      out += scalarText(v, limit);
    }
  };
  begin(value);
  while (!open.empty() && out.size() <= limit) {
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (!top.first) out += ',';
    top.first = false;
    const auto it = top.next++;
    if (top.container->is_object()) out += scalarText(nlohmann::json(it.key()), limit) + ':';
    begin(*it);  // may add to `open`: `top` is not used after this
  }
  if (out.size() > limit) {
    const std::size_t keep = limit >= 3 ? limit - 3 : 0;
    out = out.substr(0, utf8Cut(out, keep)) + "...";
  }
  return out;
}

std::optional<std::int64_t> jsonInteger(const nlohmann::json& value, std::int64_t min,
                                        std::int64_t max) {
  if (value.is_number_unsigned()) {
    // 2^63 and above only fit here; read as signed they would turn negative.
    const std::uint64_t u = value.get<std::uint64_t>();
    if (max < 0 || u > static_cast<std::uint64_t>(max)) return std::nullopt;
    const auto v = static_cast<std::int64_t>(u);
    if (v < min) return std::nullopt;
    return v;
  }
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // -2^63 <= d < 2^63: only then may it be converted.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwo63 || d >= kTwo63) return std::nullopt;
    const auto v = static_cast<std::int64_t>(d);
    if (v < min || v > max) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

std::optional<double> jsonDouble(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<float> jsonFloat(const nlohmann::json& value) {
  const std::optional<double> d = jsonDouble(value);
  if (!d || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  return static_cast<float>(*d);
}

}  // namespace tw
