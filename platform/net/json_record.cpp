#include "platform/net/json_record.h"

namespace tw::detail {

nlohmann::json parseJsonText(std::string_view text, std::string_view source) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message starts with its own exception name; what follows it is the part a
    // reader can act on ("parse error at line 1, column 3: ...").
    std::string what = e.what();
    if (auto pos = what.find("] ");
        what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
      what = what.substr(pos + 2);
    }
    throw JsonRecordError(std::string(source) + ": not valid JSON: " + what);
  }
}

}  // namespace tw::detail
