#include "platform/system/language.h"

#include <cctype>
#include <cstdlib>

namespace tw {
namespace {
std::string& current() {
  static std::string code = "en";
  return code;
}
}  // namespace

std::string SystemLanguage::fromLocale(const std::string& locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string tag = locale.substr(0, locale.find_first_of(".@"));
  // A script subtag ("zh-Hans") names a written form and is kept; a region ("pt_BR") is not.
  std::size_t sep = tag.find_first_of("_-");
  if (sep != std::string::npos) {
    std::string rest = tag.substr(sep + 1);
    bool script = rest.size() == 4 && std::isupper(static_cast<unsigned char>(rest[0]));
    tag = script ? tag.substr(0, sep) + "-" + rest : tag.substr(0, sep);
  }
  for (std::size_t i = 0; i < tag.size() && i < tag.find('-'); ++i) {
    tag[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
  }
  return tag;
}

void SystemLanguage::init(const std::string& fromCommandLine) {
  std::string code = fromCommandLine;
  if (code.empty()) {
    if (const char* env = std::getenv("TARNWICK_LANG"); env && *env) code = env;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!code.empty()) break;
    if (const char* env = std::getenv(var); env && *env) code = fromLocale(env);
  }
  set(code.empty() ? "en" : code);
}

const std::string& SystemLanguage::code() { return current(); }
void SystemLanguage::set(std::string code) { current() = std::move(code); }

}  // namespace tw
