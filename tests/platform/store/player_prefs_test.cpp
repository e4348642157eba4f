/*
 * Tests the static PlayerPrefs front over the key-value store: which store is in use, what happens
 * when it cannot be opened or written, and how its contents are dumped. All tests share that one
 * current store, so the fixture swaps in an empty in-memory one around each of them. Tests of
 * failure also read the toasts recorded by Device, which are shared too and are cleared before the
 * step under test and again at the end.
 */
#include "platform/store/player_prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "platform/system/device.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace tw {
namespace {

// Resetting before and after each test keeps keys from leaking between tests. The reset in
// TearDown runs after the test body's TempFolder has gone out of scope, and it replaces any store
// that was opened there.
class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::openInMemory(); }
  void TearDown() override { PlayerPrefs::openInMemory(); }
};

TEST_F(PlayerPrefsTest, DefaultsAreZeroAndEmpty) {
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("RATED"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("SOUND"));
  EXPECT_FALSE(PlayerPrefs::HasKey("RATED"));
}

TEST_F(PlayerPrefsTest, OpenKeepsProgressInTheFolderAcrossRestarts) {
  test::TempFolder folder;
  PlayerPrefs::open(folder.path());
  ASSERT_TRUE(PlayerPrefs::SetInt("levelReached", 6));
  ASSERT_TRUE(PlayerPrefs::SetString("RATED", "Y"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / PlayerPrefs::kFileName));

  PlayerPrefs::openInMemory();  // as if the app had ended
  // The in-memory store starts empty, so the 6 read after the second open can only have come from
  // the file.
  EXPECT_FALSE(PlayerPrefs::HasKey("levelReached"));

  PlayerPrefs::open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 6);
  EXPECT_EQ(PlayerPrefs::GetString("RATED"), "Y");
}

TEST_F(PlayerPrefsTest, AFailedOpenKeepsTheStoreInUse) {
  ASSERT_TRUE(PlayerPrefs::SetInt("SOUND", 1));
  test::TempFolder folder;
  // A plain file stands where the folder should be, so no store file can be opened beneath it.
  std::ofstream(folder / "not-a-folder") << "x";
  EXPECT_THROW(PlayerPrefs::open(folder / "not-a-folder"), StoreError);
  // The open must fail before the current store is given up: the earlier value is still readable,
  // and the next line shows that it is still writable.
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND"), 1);
  EXPECT_TRUE(PlayerPrefs::SetInt("SOUND", 0));
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 5), 0);
}

// A store file that cannot be opened: the run goes on in memory, the cause is logged with the
// path, and the player is told once.
TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedFallsBackToMemoryAndSaysSoOnce) {
  test::TempFolder folder;
  // A directory with the store's file name blocks the open, since SQLite cannot open a directory
  // as a database.
  std::filesystem::create_directories(folder / PlayerPrefs::kFileName);
  Device::clearRecords();
  test::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::openOrKeepInMemory(folder.path()));
  EXPECT_EQ(PlayerPrefs::store().location(), ":memory:");
  EXPECT_FALSE(PlayerPrefs::progressKept());
  EXPECT_TRUE(log.contains("error", (folder / PlayerPrefs::kFileName).string()))
      << testing::PrintToString(log.lines());
  // Writing to the in-memory fallback succeeds and must add no second toast; the exact list is
  // compared only after this write.
  EXPECT_TRUE(PlayerPrefs::SetInt("levelReached", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 3);
  EXPECT_EQ(Device::toasts(), std::vector<std::string>{PlayerPrefs::kNotKeptNotice});
  Device::clearRecords();
}

// A write that fails in the middle of a run (here a lock held by another connection, as a full
// disk would) keeps the game going and shows the notice once, however many writes fail.
TEST_F(PlayerPrefsTest, AWriteThatFailsMidRunShowsTheNoticeOnce) {
  test::TempFolder folder;
  ASSERT_TRUE(PlayerPrefs::openOrKeepInMemory(folder.path()));
  ASSERT_TRUE(PlayerPrefs::SetInt("levelReached", 4));
  EXPECT_TRUE(PlayerPrefs::progressKept());
  Device::clearRecords();

  sqlite3* other = nullptr;
  const std::string file = (folder / PlayerPrefs::kFileName).string();
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Holds the write lock, so both writes below are refused while the store itself stays open.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  test::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::SetInt("levelReached", 5));
  EXPECT_FALSE(PlayerPrefs::SetString("RATED", "Y"));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // The lock is already released here, yet progressKept stays false: the failed writes are
  // remembered, not worked out anew from the present state of the file.
  EXPECT_FALSE(PlayerPrefs::progressKept());
  EXPECT_EQ(Device::toasts(), std::vector<std::string>{PlayerPrefs::kNotKeptNotice});
  EXPECT_TRUE(log.contains("error", "\"levelReached\"")) << testing::PrintToString(log.lines());
  // The refused 5 never replaced the 4, in the file or in what the game reads.
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 4);
  Device::clearRecords();
}

TEST_F(PlayerPrefsTest, TheDumpSectionListsEveryKeyWithItsTypedValueInKeyOrder) {
  ASSERT_TRUE(PlayerPrefs::SetString("levelStars", "AQ=="));
  ASSERT_TRUE(PlayerPrefs::SetInt("level2", 3));
  ASSERT_TRUE(PlayerPrefs::SetInt("SOUND", 1));
  ASSERT_TRUE(PlayerPrefs::SetInt("level10", -2));
  ASSERT_TRUE(PlayerPrefs::SetString("RATED", "Y"));
  // The compact text fixes both order and type: integers appear bare and strings quoted, and
  // "level10" comes before "level2" because keys are compared byte by byte.
  EXPECT_EQ(PlayerPrefs::dumpSection().dump(),
            R"({"RATED":"Y","SOUND":1,"level10":-2,"level2":3,"levelStars":"AQ=="})");
}

}  // namespace
}  // namespace tw
