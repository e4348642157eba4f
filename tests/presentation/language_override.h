// Sets the system language for one test, as the runner's --lang does, and clears it after.
#pragma once

#include "platform/system/language.h"

#include <string>

namespace tw::test {

class LanguageOverride {
 public:
  explicit LanguageOverride(SystemLanguage language) { set(language); }
  ~LanguageOverride() { Language::setOverride(""); }
  LanguageOverride(const LanguageOverride&) = delete;
  LanguageOverride& operator=(const LanguageOverride&) = delete;

  // The enumeration's number, as a phone reports it.
  void set(SystemLanguage language) {
    Language::setOverride(std::to_string(static_cast<int>(language)));
  }
};

}  // namespace tw::test
