/*
 * Gives a fuzz process its scratch folder, its file writes and its log level. The folder is made
 * on the first scratchDir() call and the same path comes back afterwards, so a target can build
 * its file name once and overwrite that file for every input.
 */
#include "fuzz/support/fuzz_support.h"

#include "platform/scene/assets.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tw::fuzz {
namespace {

std::filesystem::path makeScratch() {
  std::error_code ec;
  std::filesystem::path base;
  // A TMPDIR that is set but empty counts as unset.
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
    base = tmp;
  } else if (std::filesystem::is_directory("/dev/shm", ec)) {
    base = "/dev/shm";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::string pattern = (base / "tarnwick-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a writable
  // string.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + base.string());
  return pattern;
}

}  // namespace

const std::filesystem::path& scratchDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = makeScratch();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchDir(), ec);
    });
    return made;
  }();
  return dir;
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so a write that fails only at that point is still caught by the
  // check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeFile(const std::filesystem::path& file, std::string_view text) {
  writeFile(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void quietLogs() {
  const char* keep = std::getenv("TW_FUZZ_LOG");
  if (!keep || std::string(keep) != "1") spdlog::set_level(spdlog::level::off);
}

std::filesystem::path shippedAssets() { return AssetLibrary::defaultRoot(); }

}  // namespace tw::fuzz
