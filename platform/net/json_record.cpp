/*
 * Parses JSON text through the system parser, turning its JsonTextError into a JsonRecordError
 * prefixed with the source.
 */
#include "platform/net/json_record.h"

#include "platform/system/json_text.h"

namespace tw::detail {

nlohmann::json parseJsonText(std::string_view text, std::string_view source) {
  try {
    return tw::parseJsonText(text);
  } catch (const JsonTextError& e) {
    throw JsonRecordError(std::string(source) + ": " + e.what());
  }
}

}  // namespace tw::detail
