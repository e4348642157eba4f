// A store file damaged outside the game must be found when it opens: the damaged file (with its
// write-ahead log) is kept aside untouched under a dated name and the player gets a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 4096;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store of a dozen pages, closed normally (the log checkpointed into the file). Made once and
// copied for each case.
void fillStore(const fs::path& file) {
  static const test::TempFolder folder;
  static const fs::path filled = [] {
    const fs::path made = folder / "filled.db";
    auto store = KeyValueStore::openFile(made);
    for (int i = 0; i < 40; ++i) {
      EXPECT_TRUE(store->setString("level" + std::to_string(i), std::string(1000, 'a' + i % 26)));
    }
    return made;
  }();
  fs::copy_file(filled, file, fs::copy_options::overwrite_existing);
}

// Every file in the folder with its contents.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = fileText(entry.path());
  }
  return files;
}

struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"a file that is not a database",
     [](const fs::path& file) { writeFile(file, std::string(kPageSize, 'z')); }},
    {"a file truncated to half its pages",
     [](const fs::path& file) {
       fillStore(file);
       fs::resize_file(file, fs::file_size(file) / 2 / kPageSize * kPageSize);
     }},
    {"a file truncated to its first page",
     [](const fs::path& file) {
       fillStore(file);
       fs::resize_file(file, kPageSize);
     }},
    {"a file truncated inside its header",
     [](const fs::path& file) {
       fillStore(file);
       fs::resize_file(file, 60);
     }},
    {"a page overwritten with garbage",
     [](const fs::path& file) {
       fillStore(file);
       std::string bytes = fileText(file);
       ASSERT_GT(bytes.size(), 4u * kPageSize);
       for (int i = 0; i < 64; ++i) bytes[3 * kPageSize + i] = static_cast<char>(0xA5 + i);
       writeFile(file, bytes);
     }},
};

TEST(DamagedStore, IsKeptAsideUnderADatedNameAndAFreshStoreIsStarted) {
  const std::regex asideName(R"(progress\.db\.damaged-\d{8}T\d{6}Z)");
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    test::TempFolder folder;
    const fs::path file = folder / "progress.db";
    damage.apply(file);
    const std::map<std::string, std::string> before = folderFiles(folder.path());
    ASSERT_EQ(before.size(), 1u) << "only the damaged file";

    test::LogCapture log;
    std::unique_ptr<KeyValueStore> store;
    try {
      store = KeyValueStore::openFile(file);
    } catch (const StoreError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    EXPECT_TRUE(store->entries().empty()) << "a fresh store";
    EXPECT_TRUE(store->setInt("levelReached", 2));

    // The damaged file lies beside the fresh one, byte for byte as it was.
    std::string asideFile;
    for (const auto& [name, bytes] : folderFiles(folder.path())) {
      if (std::regex_match(name, asideName)) {
        EXPECT_TRUE(asideFile.empty()) << "one file aside";
        asideFile = name;
        EXPECT_TRUE(bytes == before.at("progress.db")) << "kept as it was";
      }
    }
    ASSERT_FALSE(asideFile.empty()) << testing::PrintToString(folderFiles(folder.path()).size());
    EXPECT_TRUE(log.contains("error", file.string() + " is damaged"))
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("error", (folder / asideFile).string()));

    store.reset();
    EXPECT_EQ(KeyValueStore::openFile(file)->getInt("levelReached", 0), 2)
        << "the fresh store keeps what is written to it";
  }
}

// A damaged file closed while its log still held commits: the log and the shared-memory index
// go with it, and nothing of the log is checkpointed into the damaged file.
TEST(DamagedStore, ItsLogAndIndexGoAsideWithIt) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  fillStore(file);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('late', 7)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  writeFile(file, std::string(kPageSize, 'z'));
  const std::map<std::string, std::string> before = folderFiles(folder.path());
  ASSERT_EQ(before.size(), 3u) << "file, -wal and -shm";

  auto store = KeyValueStore::openFile(file);
  EXPECT_FALSE(store->hasKey("late"));
  std::map<std::string, std::string> aside;
  for (const auto& [name, bytes] : folderFiles(folder.path())) {
    if (name.find(".damaged-") != std::string::npos) aside[name] = bytes;
  }
  ASSERT_EQ(aside.size(), 3u);
  const std::string base = aside.begin()->first;  // the shortest name sorts first
  EXPECT_TRUE(aside.count(base + "-shm")) << "the index (SQLite rebuilds it on any open)";
  for (const char* suffix : {"", "-wal"}) {
    SCOPED_TRACE(suffix);
    ASSERT_TRUE(aside.count(base + suffix));
    EXPECT_TRUE(aside.at(base + suffix) == before.at(std::string("progress.db") + suffix))
        << "kept as it was";
  }
}

// Damage found twice within one second must not replace the file kept the first time.
TEST(DamagedStore, ASecondDamagedFileDoesNotReplaceTheFirst) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  for (char fill : {'x', 'y', 'z'}) {
    writeFile(file, std::string(kPageSize, fill));
    KeyValueStore::openFile(file);
  }
  std::vector<std::string> kept;
  for (const auto& [name, bytes] : folderFiles(folder.path())) {
    if (name.find(".damaged-") != std::string::npos) kept.push_back(bytes);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{std::string(kPageSize, 'x'), std::string(kPageSize, 'y'),
                                            std::string(kPageSize, 'z')}));
}

// A store that is only locked by another connection is not damaged: it must neither be moved
// nor emptied, and the open fails loudly.
TEST(DamagedStore, ALockedStoreIsNotTakenForADamagedOne) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  { ASSERT_TRUE(KeyValueStore::openFile(file)->setInt("levelReached", 9)); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_THROW(KeyValueStore::openFile(file, /*busyTimeoutMs=*/0), StoreError);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (const auto& [name, bytes] : folderFiles(folder.path())) {
    EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
  }
  EXPECT_EQ(KeyValueStore::openFile(file)->getInt("levelReached", 0), 9);
}

}  // namespace
}  // namespace tw
