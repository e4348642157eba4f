// The system language, as the engine's language enumeration.
//
// The number of each language is fixed (stored tables and game code compare against it):
// Arabic 1, Chinese 6, Dutch 9, English 10, French 14, German 15, Italian 21, Japanese 22,
// Polish 27, Portuguese 28, Russian 30, Spanish 34, Turkish 37, Vietnamese 39, ChineseSimplified
// 40, ChineseTraditional 41, Unknown 42, and the others of the enumeration below.
//
// Where it comes from, read afresh at every call (so a change takes effect at the next screen):
// the runner's --lang (kept with setOverride), else $TARNWICK_LANG, else the locale ($LC_ALL,
// $LC_MESSAGES, $LANG). Each may be a language tag ("fr", "pt_BR.UTF-8", "zh-Hant") or the
// enumeration's number ("14"). Nothing usable gives English.
#pragma once

#include <optional>
#include <string>

namespace tw {

enum class SystemLanguage : int {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
  Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
  Hindi = 43,
};

struct Language {
  // The language now, from the sources above.
  static SystemLanguage system();

  // What --lang said; empty clears it.
  static void setOverride(std::string tagOrNumber);

  // The language a tag or number names: "fr" and "fr_CA.UTF-8" -> French; "zh-Hans" ->
  // ChineseSimplified, "zh-Hant" -> ChineseTraditional, any other "zh..." -> Chinese (a region
  // says nothing about the script on a desktop); "14" -> French; "C", "POSIX" or "" -> nullopt;
  // an unknown language -> Unknown.
  static std::optional<SystemLanguage> parse(const std::string& tagOrNumber);

  // The short tag of a language ("fr", "zh-Hans"), for logs and tools.
  static std::string tag(SystemLanguage language);

  // Whether the language is written from right to left (Arabic, Hebrew).
  static bool rightToLeft(SystemLanguage language) {
    return language == SystemLanguage::Arabic || language == SystemLanguage::Hebrew;
  }
};

}  // namespace tw
