// Fuzz target: stored values read back. Each input describes the rows of a progress store, one
// line per row: KEY, a tab, then the value, written "i:NUMBER" (an integer of any size), "r:NUMBER"
// (a real), "b:BYTES" (a blob) or plain text; a line without a tab is a text value of the Gibbet
// stars array. The rows go into a real store file through SQLite directly (as a file changed by
// something other than the game could hold them), the file is opened as the game opens it
// (PlayerPrefs::open), and every key is read back through each reader: PlayerPrefs' integer and
// text reads, the integer-array decoder, the Gibbet stars and the state dump's store section.
// Sanitizer reports, and exceptions escaping the readers, are faults.
#include "fuzz/support/fuzz_support.h"

#include "core/int_array_prefs.h"
#include "core/level_stars.h"
#include "core/stored_keys.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

struct Reader {
  fs::path folder = tw::fuzz::scratchDir() / "store";
  fs::path file = folder / tw::PlayerPrefs::kFileName;
  fs::path empty = tw::fuzz::scratchDir() / "empty.db";

  Reader() {
    tw::fuzz::quietLogs();
    // An empty store as the game makes it, copied before each input.
    fs::create_directories(folder);
    tw::PlayerPrefs::open(folder);
    tw::PlayerPrefs::openInMemory();
    fs::copy_file(file, empty);
  }
};

Reader& reader() {
  static Reader r;
  return r;
}

void check(int code, sqlite3* db, const char* what) {
  if (code != SQLITE_OK && code != SQLITE_DONE) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

// Writes the rows the input describes into the store file at `file`.
void writeRows(const fs::path& file, std::string_view input) {
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                           &insert, nullptr),
        db, "prepare");
  // This writer stands for any other program; it needs no durability of its own.
  check(sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), db, "pragma");
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    std::string_view key = StoredKeys::levelStars;
    std::string_view value = line;
    if (std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
      key = line.substr(0, tab);
      value = line.substr(tab + 1);
    }
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string_view rest = value.size() >= 2 ? value.substr(2) : std::string_view{};
    if (value.starts_with("i:")) {
      sqlite3_bind_int64(insert, 2, std::strtoll(std::string(rest).c_str(), nullptr, 10));
    } else if (value.starts_with("r:")) {
      sqlite3_bind_double(insert, 2, std::strtod(std::string(rest).c_str(), nullptr));
    } else if (value.starts_with("b:")) {
      sqlite3_bind_blob(insert, 2, rest.data(), static_cast<int>(rest.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }
    sqlite3_step(insert);  // a refused row (the same key twice in one file is fine) is skipped
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader& r = reader();
  // Nothing of the last input stays behind (journal files, or a copy the store set aside).
  for (const auto& entry : fs::directory_iterator(r.folder)) fs::remove_all(entry.path());
  fs::copy_file(r.empty, r.file);
  writeRows(r.file, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    tw::PlayerPrefs::open(r.folder);
  } catch (const tw::StoreError&) {
    tw::PlayerPrefs::openInMemory();
    return 0;
  }
  for (const tw::StoreEntry& entry : tw::PlayerPrefs::store().entries()) {
    (void)tw::PlayerPrefs::HasKey(entry.key);
    (void)tw::PlayerPrefs::GetInt(entry.key, -1);
    (void)tw::PlayerPrefs::GetString(entry.key, "?");
    std::vector<int> values = IntArrayPrefs::read(entry.key, 0, 4);
    for (int i = -1; i <= static_cast<int>(values.size()); ++i) (void)IntArrayPrefs::elementAt(values, i);
  }
  (void)LevelStars::readAll();
  for (int level = -1; level <= LevelStars::kStoredLength + 1; ++level) (void)LevelStars::starsOf(level);
  (void)tw::PlayerPrefs::dumpSection().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  tw::PlayerPrefs::openInMemory();
  return 0;
}
