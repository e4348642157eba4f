// The one optional argument of a named operation: none, an int, a float, a string or a bool.
//
// Named operations are what messages, delayed calls and button bindings call; they take at most
// one argument, of one of these kinds.
#pragma once

#include <string>
#include <variant>

namespace tw {

enum class ArgKind { None, Int, Float, String, Bool };

using MessageArg = std::variant<std::monostate, int, float, std::string, bool>;

inline ArgKind argKindOf(const MessageArg& a) { return static_cast<ArgKind>(a.index()); }

const char* argKindName(ArgKind k);

}  // namespace tw
