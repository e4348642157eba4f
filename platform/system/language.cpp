/*
 * Turns language tags, locale names and numbers into SystemLanguage values and back. system()
 * feeds its sources one by one to parse(), whose two kinds of failure steer the search: nullopt
 * means "says nothing, ask the next source", while Unknown is an answer and ends it. Nothing is
 * cached except the override text and the code table.
 */
#include "platform/system/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tw {
namespace {

std::string& overrideValue() {
  static std::string value;
  return value;
}

// ISO 639-1 codes of the enumeration's languages.
const std::vector<std::pair<std::string, SystemLanguage>>& codes() {
  using L = SystemLanguage;
  // Order matters where a language has several codes: tag() returns the first one listed, so
  // Hebrew gives "he" and not "iw", and Norwegian gives "no". The two Chinese scripts have no row;
  // parse() and tag() handle them before looking here.
  static const std::vector<std::pair<std::string, SystemLanguage>> table{
      {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
      {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"zh", L::Chinese},    {"cs", L::Czech},
      {"da", L::Danish},    {"nl", L::Dutch},      {"en", L::English},    {"et", L::Estonian},
      {"fo", L::Faroese},   {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},
      {"el", L::Greek},     {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},
      {"is", L::Icelandic}, {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},
      {"ja", L::Japanese},  {"ko", L::Korean},     {"lv", L::Latvian},    {"lt", L::Lithuanian},
      {"no", L::Norwegian}, {"nb", L::Norwegian},  {"nn", L::Norwegian},  {"pl", L::Polish},
      {"pt", L::Portuguese}, {"ro", L::Romanian},  {"ru", L::Russian},    {"sr", L::SerboCroatian},
      {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
      {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
      {"uk", L::Ukrainian}, {"vi", L::Vietnamese}, {"hi", L::Hindi},
  };
  return table;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<SystemLanguage> Language::parse(const std::string& input) {
  // Must come before the digit test, which holds for an empty string too.
  if (input.empty() || input == "C" || input == "POSIX") return std::nullopt;
  if (std::all_of(input.begin(), input.end(), [](unsigned char c) { return std::isdigit(c); })) {
    int n = std::atoi(input.c_str());
    // Hindi is the highest number, so "43" is accepted and "44" gives Unknown; a language added
    // after it must move this bound.
    if (input.size() <= 3 && n >= 0 && n <= static_cast<int>(SystemLanguage::Hindi)) {
      return static_cast<SystemLanguage>(n);
    }
    return SystemLanguage::Unknown;
  }
  // "pt_BR.UTF-8" loses its encoding here, then splits into language "pt" and rest "br".
  std::string tag = input.substr(0, input.find_first_of(".@"));
  std::size_t sep = tag.find_first_of("_-");
  std::string language = lower(tag.substr(0, sep));
  std::string rest = sep == std::string::npos ? "" : lower(tag.substr(sep + 1));
  if (language == "zh") {
    // A prefix test, so a region may follow the script: "zh-Hans-CN" leaves "hans-cn" and still
    // matches.
    if (rest.rfind("hans", 0) == 0) return SystemLanguage::ChineseSimplified;
    if (rest.rfind("hant", 0) == 0) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
  }
  for (const auto& [code, lang] : codes()) {
    if (code == language) return lang;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Language::system() {
  if (auto l = parse(overrideValue())) return *l;
  for (const char* var : {"TARNWICK_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* env = std::getenv(var);
    if (!env || !*env) continue;
    // A "C" locale is passed over: with LC_ALL=C and LANG=fr_FR.UTF-8 the answer is French.
    if (auto l = parse(env)) return *l;
  }
  return SystemLanguage::English;
}

void Language::setOverride(std::string tagOrNumber) { overrideValue() = std::move(tagOrNumber); }

std::string Language::tag(SystemLanguage language) {
  if (language == SystemLanguage::ChineseSimplified) return "zh-Hans";
  if (language == SystemLanguage::ChineseTraditional) return "zh-Hant";
  for (const auto& [code, lang] : codes()) {
    if (lang == language) return code;
  }
  return "und";
}

}  // namespace tw
