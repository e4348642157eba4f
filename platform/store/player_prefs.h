// PlayerPrefs: the game's door to the stored progress, with the familiar component-engine names.
//
// All calls go to one process-wide KeyValueStore. Until the runner calls open(folder) that store
// is a private in-memory one, so code (and tests) that never open a folder still get a working
// store that leaves nothing on disk. open() replaces it with the file `progress.db` in the
// folder; a failure to open throws StoreError and keeps the store that was in use. A damaged file
// is not such a failure: it is kept aside and a fresh store started (see KeyValueStore).
//
// Writes are committed before Set* returns (see KeyValueStore); a failed write is logged naming
// the key and returns false. There is deliberately no DeleteKey or DeleteAll.
//
// Progress that cannot be kept never stops the game. openOrKeepInMemory() falls back to an
// in-memory store when the file store cannot be opened, and a write that fails later (a full
// disk) leaves the game running on the store as it is. Either way the cause is logged as an
// error and, once per opened store, the player is told with a toast (kNotKeptNotice).
//
// The state dump's "store" section lists every stored key with its value, in key order.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace tw {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  static constexpr const char* kFileName = "progress.db";

  // Switches to the store file kFileName in `folder` (created when missing). Throws StoreError
  // naming the file when it cannot be opened; the previous store then stays in use.
  static void open(const std::filesystem::path& folder);

  // The runner's start-up: open(folder) when it can; otherwise (or when `folderError` says the
  // folder itself is unusable) a fresh in-memory store for this run, with the cause logged and
  // the notice shown. Returns true when the file store is in use.
  static bool openOrKeepInMemory(const std::filesystem::path& folder,
                                 const std::string& folderError = {});

  // Shown once on screen when progress will not be kept: these words, unless the game gives its
  // own (the engine layer has no language tables; the game's follow the player's language).
  static constexpr const char* kNotKeptNotice = "Progress can't be saved on this device";
  // The words of the notice, asked for each time it is shown; empty: kNotKeptNotice.
  static void setNotKeptNotice(std::function<std::string()> words);

  // Logs `cause` as an error and shows kNotKeptNotice, the notice at most once per opened store.
  static void reportNotKept(std::string_view cause);

  // False once progress of the store in use has failed to be kept.
  static bool progressKept();

  // Switches to a fresh, empty in-memory store: for tests and tools that must not touch the
  // player's progress. The previous store (file or memory) is closed, not cleared.
  static void openInMemory();

  // The store in use, for listings and tools.
  static KeyValueStore& store();

  // The "store" section of the state dump: every key with its value (integers as JSON numbers,
  // strings as JSON strings), in key order.
  static nlohmann::json dumpSection();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
};

}  // namespace tw
