// Fuzz target: the settings reader. Each input is the text of a --settings file, read over the
// shipped defaults the way the runner reads it at start-up (Settings::load). A refused file must
// end in a SettingsError; anything else escaping, or a sanitizer report, is a fault. A file that
// is accepted must give settings that pass their own range checks.
#include "fuzz/support/fuzz_support.h"

#include "platform/system/settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

struct Reader {
  std::filesystem::path defaults = tw::fuzz::shippedAssets() / "settings.json";
  std::filesystem::path file = tw::fuzz::scratchDir() / "settings.json";
  Reader() { tw::fuzz::quietLogs(); }
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader& r = reader();
  tw::fuzz::writeFile(r.file, data, size);
  tw::Settings settings;
  try {
    settings = tw::Settings::load(r.defaults, r.file);
  } catch (const tw::SettingsError&) {
    return 0;
  }
  // What load accepted must stand on its own: validate throws only for a value out of range.
  settings.validate("accepted settings");
  return 0;
}
