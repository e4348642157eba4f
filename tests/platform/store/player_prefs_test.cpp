#include "platform/store/player_prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

namespace tw {
namespace {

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
  EXPECT_FALSE(PlayerPrefs::HasKey("levelReached"));

  PlayerPrefs::open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 6);
  EXPECT_EQ(PlayerPrefs::GetString("RATED"), "Y");
}

TEST_F(PlayerPrefsTest, AFailedOpenKeepsTheStoreInUse) {
  ASSERT_TRUE(PlayerPrefs::SetInt("SOUND", 1));
  test::TempFolder folder;
  std::ofstream(folder / "not-a-folder") << "x";
  EXPECT_THROW(PlayerPrefs::open(folder / "not-a-folder"), StoreError);
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND"), 1);
  EXPECT_TRUE(PlayerPrefs::SetInt("SOUND", 0));
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 5), 0);
}

TEST_F(PlayerPrefsTest, TheDumpSectionListsEveryKeyWithItsTypedValueInKeyOrder) {
  ASSERT_TRUE(PlayerPrefs::SetString("levelStars", "AQ=="));
  ASSERT_TRUE(PlayerPrefs::SetInt("level2", 3));
  ASSERT_TRUE(PlayerPrefs::SetInt("SOUND", 1));
  ASSERT_TRUE(PlayerPrefs::SetInt("level10", -2));
  ASSERT_TRUE(PlayerPrefs::SetString("RATED", "Y"));
  EXPECT_EQ(PlayerPrefs::dumpSection().dump(),
            R"({"RATED":"Y","SOUND":1,"level10":-2,"level2":3,"levelStars":"AQ=="})");
}

}  // namespace
}  // namespace tw
