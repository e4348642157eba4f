// KeyValueStore: the player's progress, a persistent map of string keys to 32-bit integers or
// strings, kept in one SQLite file.
//
// Promises:
// - Every successful set is committed before it returns (one transaction per write, WAL journal,
//   synchronous=FULL): a crash or a kill of the process at any later moment loses none of it.
// - A failed set is logged as an error naming the key and returns false; it is never reported
//   as success. The stored value is then the one before the call.
// - A key holds one type at a time. A set of the other type replaces the value and its type; an
//   integer read of a string (or the reverse) returns the caller's default.
// - Keys and values only ever reach SQL as bound parameters.
// - A store that cannot be opened throws StoreError naming the file and SQLite's reason; it
//   never falls back to an empty store behind the caller's back.
// - A store file whose contents are damaged (not a database, truncated, a page that fails
//   SQLite's consistency check) is found when it opens, before anything is written to it. It is
//   renamed, together with its -wal, -shm and -journal files, to "<file>.damaged-<UTC time>"
//   (for example progress.db.damaged-20261225T041500Z; a name already taken gets "-2", "-3"
//   ...), an error naming both files is logged and a fresh, empty store is started in its place.
//   The damaged file is never written to nor replaced. A failure that is not damage (a lock held
//   elsewhere, an I/O error) throws StoreError and moves nothing.
//
// There is no delete and no clear: the game never removes a key.
//
// Not thread-safe; used from the main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

// A store could not be opened or prepared. The message names the file and SQLite's reason.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One stored key with its value, as listed by KeyValueStore::entries().
struct StoreEntry {
  std::string key;
  std::variant<std::int32_t, std::string> value = std::int32_t{0};

  friend bool operator==(const StoreEntry&, const StoreEntry&) = default;
};

class KeyValueStore {
 public:
  // How long a write waits for a lock held by another connection to the same file before it
  // fails. The game is the file's only user, so a wait means something else is wrong.
  static constexpr int kDefaultBusyTimeoutMs = 1000;

  // Opens the store file at `path`, creating it when missing. Throws StoreError.
  static std::unique_ptr<KeyValueStore> openFile(const std::filesystem::path& path,
                                                 int busyTimeoutMs = kDefaultBusyTimeoutMs);

  // A private store that lives as long as the object and is never written to disk.
  static std::unique_ptr<KeyValueStore> openInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const;
  std::string getString(std::string_view key, std::string_view defaultValue) const;
  bool hasKey(std::string_view key) const;

  // Both return true once the value is committed, false (with an error logged) otherwise.
  bool setInt(std::string_view key, std::int32_t value);
  bool setString(std::string_view key, std::string_view value);

  // Every entry in ascending byte order of the keys.
  std::vector<StoreEntry> entries() const;

  // The file behind the store; ":memory:" for an in-memory store.
  const std::string& location() const { return location_; }

 private:
  struct Statements;

  KeyValueStore(std::string location, sqlite3* db);

  // The stored value of `key`: nullopt when absent (or unreadable, which is logged).
  std::optional<std::variant<std::int32_t, std::string>> find(std::string_view key) const;
  bool write(std::string_view key, const std::variant<std::int32_t, std::string_view>& value);

  std::string location_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace tw
