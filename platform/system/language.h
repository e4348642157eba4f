// The system language, as the engine's language code ("en", "fr", "zh-Hans", ...).
//
// Chosen once at start-up from the runner's --lang, else $TARNWICK_LANG, else the locale
// ($LC_ALL, $LC_MESSAGES, $LANG: "pt_BR.UTF-8" gives "pt"); "en" when none says anything.
#pragma once

#include <string>

namespace tw {

struct SystemLanguage {
  // Sets the code from the sources above; `fromCommandLine` wins when not empty.
  static void init(const std::string& fromCommandLine = {});
  static const std::string& code();
  static void set(std::string code);

  // The language part of a locale or language tag: "pt_BR.UTF-8" -> "pt", "zh-Hans" -> "zh-Hans",
  // "C"/"POSIX"/"" -> "".
  static std::string fromLocale(const std::string& locale);
};

}  // namespace tw
