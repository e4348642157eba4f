/*
 * Checks what KeyValueStore promises its callers: exact typed values, defaults for reads that find
 * nothing suitable, a fixed listing order, and failures that are reported. Tests about values
 * alone run on an in-memory store. Those about persistence, refused opens and locks work on a file
 * in a temporary folder. Where the store's own calls cannot show or cause a condition, a second,
 * raw SQLite connection is opened on the same file, either to read its journal mode or to hold its
 * write lock.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace tw {
namespace {

using Value = std::variant<std::int32_t, std::string>;

// Reads the raw bytes, without newline translation. A path that cannot be opened gives an empty
// string, because the stream's first iterator already equals the end iterator; the failed-open
// test below depends on this for files that do not exist.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The alternative held by the variant decides which setter writes the value and which getter must
// return it.
struct RoundTrip {
  std::string key;
  Value value;
};

// Each value must come back exactly, with its type, after the file is closed and reopened.
TEST(KeyValueStore, ValuesSurviveReopeningTheFile) {
  // The integers cover both ends of the 32-bit range. The strings cover empty text, multi-byte
  // UTF-8, SQL syntax and an embedded NUL. That last one is built with an explicit length of 3,
  // since a plain literal would stop at the NUL and leave just "a". Two keys contain spaces or
  // quotes, so keys are tested for quoting as well as values.
  const std::vector<RoundTrip> cases = {
      {"zero", 0},
      {"minusOne", -1},
      {"lowest", INT32_MIN},
      {"highest", INT32_MAX},
      {"empty", std::string()},
      {"RATED", std::string("Y")},
      {"usernamea", std::string("Straße 5, 東京")},
      {"sqlText", std::string("x'); DROP TABLE prefs; --")},
      {"withNul", std::string("a\0b", 3)},
      {"it's \"quoted\"", 7},
      {"Lv 7", 3},
  };
  test::TempFolder folder;
  const auto file = folder / "progress.db";
  {
    // The enclosing block destroys this store before the file is opened again, so the checks below
    // read what reached the file and not the state of a live connection.
    auto store = KeyValueStore::openFile(file);
    for (const auto& c : cases) {
      bool ok = std::holds_alternative<std::int32_t>(c.value)
                    ? store->setInt(c.key, std::get<std::int32_t>(c.value))
                    : store->setString(c.key, std::get<std::string>(c.value));
      ASSERT_TRUE(ok) << c.key;
    }
  }
  auto store = KeyValueStore::openFile(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store->hasKey(c.key));
    if (const auto* number = std::get_if<std::int32_t>(&c.value)) {
      // 12345 is not among the integers in the cases, so a lost key or a value stored with the
      // wrong type cannot pass by returning the default.
      EXPECT_EQ(store->getInt(c.key, 12345), *number);
    } else {
      EXPECT_EQ(store->getString(c.key, "default"), std::get<std::string>(c.value));
    }
  }
  // The count shows that no two keys were merged and that the store lists no rows of its own.
  EXPECT_EQ(store->entries().size(), cases.size());
}

TEST(KeyValueStore, AbsentKeysAndTheOtherTypeReadAsTheDefault) {
  auto store = KeyValueStore::openInMemory();
  EXPECT_FALSE(store->hasKey("SOUND"));
  EXPECT_EQ(store->getInt("SOUND", 0), 0);
  EXPECT_EQ(store->getInt("levelReached", 1), 1);
  EXPECT_EQ(store->getString("RATED", "N"), "N");

  ASSERT_TRUE(store->setInt("number", 5));
  ASSERT_TRUE(store->setString("text", "7"));
  // A read with the wrong getter does not convert: the stored 5 is not returned as "5", nor "7" as
  // 7. hasKey looks at the key alone and stays true for both.
  EXPECT_EQ(store->getString("number", "default"), "default");
  EXPECT_EQ(store->getInt("text", -3), -3) << "text that looks like a number is still text";
  EXPECT_TRUE(store->hasKey("number"));
  EXPECT_TRUE(store->hasKey("text"));
}

TEST(KeyValueStore, AWriteOfTheOtherTypeReplacesValueAndType) {
  auto store = KeyValueStore::openInMemory();
  ASSERT_TRUE(store->setInt("key", 1));
  ASSERT_TRUE(store->setString("key", "x"));
  // Each default differs from the value written before it (9 against 1, "none" against "x"), so a
  // leftover of the old type would show up.
  EXPECT_EQ(store->getInt("key", 9), 9);
  EXPECT_EQ(store->getString("key", ""), "x");
  ASSERT_TRUE(store->setInt("key", 2));
  EXPECT_EQ(store->getInt("key", 9), 2);
  EXPECT_EQ(store->getString("key", "none"), "none");
  EXPECT_EQ(store->entries().size(), 1u);
}

TEST(KeyValueStore, EntriesAreListedInByteOrderOfTheirKeys) {
  auto store = KeyValueStore::openInMemory();
  ASSERT_TRUE(store->setInt("level2", 2));
  ASSERT_TRUE(store->setString("levelStars", "AQ=="));
  ASSERT_TRUE(store->setInt("SOUND", 1));
  ASSERT_TRUE(store->setInt("level10", 3));
  ASSERT_TRUE(store->setInt("Lv 7", 0));
  ASSERT_TRUE(store->setInt("level2", 1));  // an overwrite neither moves nor repeats the key

  // Bytes are compared, not letters or numbers: 'L' (0x4C) comes before 'S' (0x53) and both before
  // 'l' (0x6C). "level10" precedes "level2" because '1' is less than '2', and "levelStars" follows
  // them because 'S' is greater than either digit.
  std::vector<StoreEntry> expected = {
      {"Lv 7", 0}, {"SOUND", 1}, {"level10", 3}, {"level2", 1}, {"levelStars", "AQ=="}};
  EXPECT_EQ(store->entries(), expected);
}

TEST(KeyValueStore, TheFileIsKeptInWriteAheadLogMode) {
  test::TempFolder folder;
  const auto file = folder / "progress.db";
  { ASSERT_TRUE(KeyValueStore::openFile(file)->setInt("SOUND", 1)); }

  sqlite3* db = nullptr;
  // Write-ahead logging is recorded in the database file itself, so a new connection that never
  // asked for it still reports "wal".
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  // The text compared above belongs to the statement and is valid only until this call. The
  // statement must also be finalized before sqlite3_close, which refuses to close a connection
  // that still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// prepare puts the obstacle into an empty folder, and relativePath is then resolved against that
// same folder.
struct OpenFailure {
  std::string name;
  std::string reason;  // part of SQLite's reason that the message must carry
  void (*prepare)(const std::filesystem::path& folder);
  std::string relativePath;
};

// Opening must refuse loudly, name the file and keep whatever is there untouched. (A file that is
// there but damaged is kept aside instead: damaged_store_test.cpp.)
TEST(KeyValueStore, AFileThatCannotBeOpenedThrowsNamingIt) {
  // In both cases it is the parent of the store file that is unusable: once a plain file, once
  // absent. The second also fixes that openFile does not create missing folders.
  const std::vector<OpenFailure> cases = {
      {"folder is a plain file", "unable to open database file",
       [](const std::filesystem::path& folder) { std::ofstream(folder / "data") << "x"; },
       "data/progress.db"},
      {"folder missing", "unable to open database file", [](const std::filesystem::path&) {},
       "gone/progress.db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    c.prepare(folder.path());
    const auto file = folder / c.relativePath;
    const std::string before = fileText(file);
    try {
      KeyValueStore::openFile(file);
      // Reached only when openFile returns. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(fileText(file), before);
  }
}

// A write that SQLite refuses (here: another connection holds the write lock) must be reported
// as a failure, logged with its key, and leave the earlier value in place.
TEST(KeyValueStore, AFailedWriteReturnsFalseAndLogsTheKey) {
  test::TempFolder folder;
  const auto file = folder / "progress.db";
  // With no busy timeout a locked write is refused at once instead of waiting for the other
  // connection.
  auto store = KeyValueStore::openFile(file, /*busyTimeoutMs=*/0);
  ASSERT_TRUE(store->setInt("levelReached", 4));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock without changing anything, so the rollback further down
  // leaves the data as the store wrote it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  test::LogCapture log;
  EXPECT_FALSE(store->setInt("levelReached", 5));
  EXPECT_FALSE(store->setString("usernamea", "somewhere"));
  EXPECT_TRUE(log.contains("error", "\"levelReached\"")) << testing::PrintToString(log.lines());
  EXPECT_TRUE(log.contains("error", "\"usernamea\""));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The refused overwrite left 4 in place, and the refused insert left no row behind.
  EXPECT_EQ(store->getInt("levelReached", 0), 4);
  EXPECT_FALSE(store->hasKey("usernamea"));
  EXPECT_TRUE(store->setInt("levelReached", 5)) << "the store works again once the lock is gone";
  EXPECT_EQ(store->getInt("levelReached", 0), 5);
}

}  // namespace
}  // namespace tw
