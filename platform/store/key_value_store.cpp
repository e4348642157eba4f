#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/system/log.h"

namespace tw {
namespace {

// Values are kept in a column without a declared type, so SQLite keeps each value's own type
// (INTEGER or TEXT) exactly as it was bound; reads tell the two apart by that type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs ORDER BY key";

constexpr const char* kMemoryLocation = ":memory:";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a statement ready for its next use however the current use ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

std::string reasonOf(sqlite3* db, int code) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // The system error is only meaningful for failures that came from the file system; for the
  // others it may be left over from an unrelated call (a probe for a missing -wal file).
  int primary = code & 0xff;
  int systemError = db ? sqlite3_system_errno(db) : 0;
  if (systemError != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
    reason += std::string(" (") + std::strerror(systemError) + ")";
  }
  return reason;
}

[[noreturn]] void failOpen(const std::string& location, sqlite3* db, int code) {
  std::string message = "cannot open store " + location + ": " + reasonOf(db, code);
  sqlite3_close_v2(db);
  throw StoreError(message);
}

void execOrFail(const std::string& location, sqlite3* db, const char* sql) {
  int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) failOpen(location, db, code);
}

Statement prepareOrFail(const std::string& location, sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) failOpen(location, db, code);
  return Statement(statement);
}

// The files SQLite keeps beside a store file: they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A failure that means the file's contents are damaged (as opposed to a lock, a missing folder
// or a failing disk, after which the same file may open fine the next time).
bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Result of checking a store file before anything is written to it.
struct Check {
  bool damaged = false;
  std::string reason;  // why it is damaged
};

// Reads every page of the file through SQLite's own consistency check. A file that is not a
// database, a truncated one and one with a damaged page all show here, before the first write.
// Any other failure (a lock held elsewhere, an I/O error) closes the connection and throws.
Check checkIntegrity(const std::string& location, sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
  Statement check(raw);
  if (code != SQLITE_OK) {
    if (isDamage(code)) return {true, reasonOf(db, code)};
    failOpen(location, db, code);
  }
  std::string problems;
  while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string line = row ? row : "";
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (code != SQLITE_DONE) {
    if (isDamage(code)) return {true, reasonOf(db, code)};
    check.reset();
    failOpen(location, db, code);
  }
  if (!problems.empty()) {
    constexpr std::size_t kShown = 200;
    if (problems.size() > kShown) problems = problems.substr(0, kShown) + "...";
    return {true, "consistency check failed: " + problems};
  }
  return {};
}

// "20261225T041500Z" for the current UTC time.
std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

bool existsOrUnknown(const std::filesystem::path& path) {
  std::error_code error;
  bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, error));
  return exists || (error && error != std::errc::no_such_file_or_directory);
}

// Moves the damaged file and its companions to "<file>.damaged-<UTC time>" (with "-2", "-3" ...
// appended when that name is taken), never replacing an existing file. Returns the new name of
// the main file; throws StoreError when it cannot be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path aside;
  for (int attempt = 1;; ++attempt) {
    std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    bool taken = existsOrUnknown(name);
    for (const char* suffix : kCompanionSuffixes) taken = taken || existsOrUnknown(name + suffix);
    if (!taken) {
      aside = name;
      break;
    }
    if (attempt == 1000) {
      throw StoreError("cannot keep the damaged store " + file.string() +
                       " aside: every name like " + base + " is taken");
    }
  }
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) {
    throw StoreError("cannot keep the damaged store " + file.string() + " aside as " +
                     aside.string() + ": " + error.message());
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path companion = file.string() + suffix;
    if (!existsOrUnknown(companion)) continue;
    std::filesystem::rename(companion, aside.string() + suffix, error);
    if (error) {
      // The main file is already aside; a companion left behind must not be taken for part of
      // the fresh store, so the fresh store is refused too.
      throw StoreError("cannot keep " + companion.string() + " of the damaged store aside: " +
                       error.message());
    }
  }
  return aside;
}

// Sets up a freshly opened connection whose file has passed checkIntegrity (or is in memory);
// closes it and throws StoreError on any failure.
void configure(const std::string& location, sqlite3* db, bool onDisk, int busyTimeoutMs) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  if (onDisk) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
    Statement pragma(raw);
    if (code != SQLITE_OK) failOpen(location, db, code);
    code = sqlite3_step(pragma.get());
    if (code != SQLITE_ROW) {
      pragma.reset();
      failOpen(location, db, code);
    }
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma.get(), 0));
    // Some file systems cannot share the WAL index; the rollback journal with synchronous=FULL
    // is just as safe for one writer, only slower, so this is not a reason to refuse the store.
    if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
      log::warn("store {}: journal mode is {}, not wal", location, mode ? mode : "unknown");
    }
  }
  execOrFail(location, db, "PRAGMA synchronous = FULL");
  execOrFail(location, db, kSchema);
}

bool fitsBind(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(INT_MAX);
}

}  // namespace

struct KeyValueStore::Statements {
  Statement selectValue;
  Statement upsert;
  Statement selectAll;
};

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::filesystem::path& path,
                                                       int busyTimeoutMs) {
  std::string location = path.string();
  sqlite3* db = nullptr;
  int code =
      sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) failOpen(location, db, code);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  Check check = checkIntegrity(location, db);
  if (check.damaged) {
    // Closing must not checkpoint a write-ahead log into the damaged file: both are kept as
    // they are.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
    std::filesystem::path aside = moveAside(path);
    log::error("store {} is damaged ({}); it is kept as {} and a fresh, empty store is started",
               location, check.reason, aside.string());
    code = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
    if (code != SQLITE_OK) failOpen(location, db, code);
  }
  configure(location, db, true, busyTimeoutMs);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(location), db));
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  sqlite3* db = nullptr;
  int code =
      sqlite3_open_v2(kMemoryLocation, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) failOpen(kMemoryLocation, db, code);
  configure(kMemoryLocation, db, false, 0);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(kMemoryLocation, db));
}

KeyValueStore::KeyValueStore(std::string location, sqlite3* db)
    : location_(std::move(location)), db_(db) {
  auto statements = std::make_unique<Statements>();
  statements->selectValue = prepareOrFail(location_, db_, kSelectValue);
  statements->upsert = prepareOrFail(location_, db_, kUpsert);
  statements->selectAll = prepareOrFail(location_, db_, kSelectAll);
  statements_ = std::move(statements);
}

KeyValueStore::~KeyValueStore() {
  statements_.reset();  // statements must be finalized before their connection closes
  sqlite3_close_v2(db_);
}

std::optional<std::variant<std::int32_t, std::string>> KeyValueStore::find(
    std::string_view key) const {
  if (!fitsBind(key)) return std::nullopt;
  sqlite3_stmt* statement = statements_->selectValue.get();
  StatementUse use(statement);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) {
    log::error("store {}: cannot read \"{}\": {}", location_, key, reasonOf(db_, code));
    return std::nullopt;
  }
  switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(statement, 0);
      if (value < INT32_MIN || value > INT32_MAX) break;
      return static_cast<std::int32_t>(value);
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    default:
      break;
  }
  // Only a file changed by something other than this store can hold such a value.
  log::warn("store {}: \"{}\" holds a value that is neither a 32-bit integer nor text", location_,
            key);
  return std::nullopt;
}

bool KeyValueStore::write(std::string_view key,
                          const std::variant<std::int32_t, std::string_view>& value) {
  const auto* text = std::get_if<std::string_view>(&value);
  if (!fitsBind(key) || (text && !fitsBind(*text))) {
    log::error("store {}: cannot write \"{}\": key or value too long", location_,
               key.substr(0, 64));
    return false;
  }
  sqlite3_stmt* statement = statements_->upsert.get();
  StatementUse use(statement);
  int code =
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (code == SQLITE_OK) {
    code = text ? sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                                    SQLITE_STATIC)
                : sqlite3_bind_int64(statement, 2, std::get<std::int32_t>(value));
  }
  // Outside an explicit transaction this one statement is its own transaction: SQLITE_DONE
  // means it has been committed (and, with synchronous=FULL, synced to the WAL).
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code != SQLITE_DONE) {
    log::error("store {}: cannot write \"{}\": {}", location_, key, reasonOf(db_, code));
    return false;
  }
  return true;
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) const {
  auto value = find(key);
  const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number ? *number : defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
  auto value = find(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(defaultValue);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  if (!fitsBind(key)) return false;
  sqlite3_stmt* statement = statements_->selectValue.get();
  StatementUse use(statement);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    log::error("store {}: cannot read \"{}\": {}", location_, key, reasonOf(db_, code));
  }
  return code == SQLITE_ROW;
}

bool KeyValueStore::setInt(std::string_view key, std::int32_t value) {
  return write(key, value);
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
  return write(key, value);
}

std::vector<StoreEntry> KeyValueStore::entries() const {
  std::vector<StoreEntry> result;
  sqlite3_stmt* statement = statements_->selectAll.get();
  StatementUse use(statement);
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    StoreEntry entry;
    entry.key.assign(keyText ? keyText : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (value < INT32_MIN || value > INT32_MAX) continue;
        entry.value = static_cast<std::int32_t>(value);
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        entry.value =
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        break;
      }
      default:
        continue;  // not a value this store writes; find() reports it when it is read
    }
    result.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE) {
    log::error("store {}: cannot list the entries: {}", location_, reasonOf(db_, code));
  }
  return result;
}

}  // namespace tw
