// The data folder: where the player's progress and the analytics log live.
//
// The folder is chosen once at start-up, in this order: the runner's `--data-dir` value, then
// $TARNWICK_DATA_DIR, then $XDG_DATA_HOME/tarnwick, then $HOME/.local/share/tarnwick. An empty
// value counts as unset at every step, and so does a relative $XDG_DATA_HOME (the XDG rules say
// to ignore it). The folder is created with its parents when missing; if it cannot be created,
// or the path names something that is not a folder, `DataDirError` says which path and why.
//
// Once chosen, the folder is the process's current data folder: the store and the analytics log
// ask `DataDir::current()` instead of taking the path through every layer.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tw {

// The data folder cannot be chosen or created. The message names the path.
class DataDirError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The places a data folder may come from, each empty when not given.
struct DataDirSources {
  std::string commandLine;      // the runner's --data-dir value
  std::string tarnwickDataDir;  // $TARNWICK_DATA_DIR
  std::string xdgDataHome;      // $XDG_DATA_HOME
  std::string home;             // $HOME

  // `commandLine` plus the three variables of this process's environment.
  static DataDirSources fromEnvironment(std::string commandLine = {});
};

class DataDir {
 public:
  DataDir() = delete;

  // The folder `sources` select, made absolute against the working directory; touches nothing on
  // disk. Throws DataDirError when no source gives a folder (not even $HOME).
  static std::filesystem::path choose(const DataDirSources& sources);

  // Makes sure `folder` exists as a folder, creating it and its parents when missing. Throws
  // DataDirError naming the folder and the system's reason when it cannot.
  static void ensureExists(const std::filesystem::path& folder);

  // choose() + ensureExists(), then remembers the folder as current(). Returns it.
  static std::filesystem::path init(const DataDirSources& sources);

  // The folder init() chose; empty before any init() (nothing is written to disk then).
  static const std::filesystem::path& current();
};

}  // namespace tw
