/*
 * Picks the folder for the player's data, creates it and remembers it for the process. The
 * candidates are gathered into a DataDirSources first, so choose() works from that struct instead
 * of reading the environment. init() runs the steps in order, and current() returns an empty path
 * until it has succeeded once.
 */
#include "platform/system/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "platform/system/log.h"

namespace tw {
namespace {

std::filesystem::path& currentFolder() {
  static std::filesystem::path folder;
  return folder;
}

// An unset variable and an empty one both give "", which choose() treats as not given.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

DataDirSources DataDirSources::fromEnvironment(std::string commandLine) {
  DataDirSources sources;
  sources.commandLine = std::move(commandLine);
  sources.tarnwickDataDir = environmentValue("TARNWICK_DATA_DIR");
  sources.xdgDataHome = environmentValue("XDG_DATA_HOME");
  sources.home = environmentValue("HOME");
  return sources;
}

// The first usable source wins. A relative XDG_DATA_HOME is passed over: with "data" there and
// HOME=/home/player, the result is /home/player/.local/share/tarnwick.
std::filesystem::path DataDir::choose(const DataDirSources& sources) {
  std::filesystem::path chosen;
  if (!sources.commandLine.empty()) {
    chosen = sources.commandLine;
  } else if (!sources.tarnwickDataDir.empty()) {
    chosen = sources.tarnwickDataDir;
  } else if (!sources.xdgDataHome.empty() &&
             std::filesystem::path(sources.xdgDataHome).is_absolute()) {
    chosen = std::filesystem::path(sources.xdgDataHome) / "tarnwick";
  } else if (!sources.home.empty()) {
    chosen = std::filesystem::path(sources.home) / ".local" / "share" / "tarnwick";
  } else {
    throw DataDirError(
        "no data folder: give --data-dir or set TARNWICK_DATA_DIR, XDG_DATA_HOME or HOME");
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
  if (error) {
    throw DataDirError("data folder " + chosen.string() + ": " + error.message());
  }
  // Normalised as text only, without resolving symlinks: "saves/../data" started from /game gives
  // /game/data.
  return absolute.lexically_normal();
}

void DataDir::ensureExists(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw DataDirError("cannot create data folder " + folder.string() + ": " + error.message());
  }
  // create_directories reports success when the path already exists, whatever it is.
  if (!std::filesystem::is_directory(folder, error)) {
    throw DataDirError("data folder " + folder.string() + " exists but is not a folder");
  }
}

std::filesystem::path DataDir::init(const DataDirSources& sources) {
  std::filesystem::path folder = choose(sources);
  ensureExists(folder);
  // Stored only after ensureExists() passes, so a throw leaves the earlier folder in place.
  currentFolder() = folder;
  log::info("data folder: {}", folder.string());
  return folder;
}

const std::filesystem::path& DataDir::current() {
  return currentFolder();
}

}  // namespace tw
