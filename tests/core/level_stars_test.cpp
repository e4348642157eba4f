/*
 * Checks the best star result kept for each level, in one preference array indexed directly by
 * level number. Wins go in through raise, which reads the array, keeps the better result and
 * stores it whole; the tests compare both what LevelStars reports and what was really written.
 * Arrays that are short, unreadable or out of range must be put right by the next raise, not by
 * reading.
 */
#include "core/level_stars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/int_array_prefs.h"
#include "core/stored_keys.h"
#include "platform/store/player_prefs.h"
#include "support/log_capture.h"

namespace {

class LevelStarsTest : public testing::Test {
 protected:
  void SetUp() override { tw::PlayerPrefs::openInMemory(); }
  void TearDown() override { tw::PlayerPrefs::openInMemory(); }

  // Decodes the raw preference without LevelStars, whose padding and clamping would hide what was
  // written. An unreadable value gives an empty vector, which fails the comparisons with 100
  // elements.
  static std::vector<int> stored() {
    std::string reason;
    auto values =
        IntArrayEncoding::decode(tw::PlayerPrefs::GetString(StoredKeys::levelStars), &reason);
    return values.value_or(std::vector<int>{});
  }
};

TEST_F(LevelStarsTest, AFreshInstallHasNoStarsAnywhere) {
  EXPECT_EQ(LevelStars::readAll(), std::vector<int>(100, 0));
  EXPECT_EQ(LevelStars::starsOf(1), 0);
  EXPECT_EQ(LevelStars::starsOf(74), 0);
}

TEST_F(LevelStarsTest, RaiseKeepsTheBetterResult) {
  ASSERT_TRUE(LevelStars::raise(5, 2));
  // A worse result still returns true: false does not mean "no improvement".
  ASSERT_TRUE(LevelStars::raise(5, 1));
  EXPECT_EQ(LevelStars::starsOf(5), 2);
  ASSERT_TRUE(LevelStars::raise(5, 3));
  EXPECT_EQ(LevelStars::starsOf(5), 3);
  std::vector<int> expected(100, 0);
  expected[5] = 3;
  EXPECT_EQ(stored(), expected);
}

TEST_F(LevelStarsTest, AShortStoredArrayReadsZeroPastItsEndAndIsPaddedOnStore) {
  ASSERT_TRUE(IntArrayPrefs::store(StoredKeys::levelStars, std::vector<int>{0, 3, 2}));
  EXPECT_EQ(LevelStars::starsOf(2), 2);
  EXPECT_EQ(LevelStars::starsOf(50), 0);

  // Index 50 needs only 51 elements, yet the array is padded to the full 100.
  ASSERT_TRUE(LevelStars::raise(50, 1));
  std::vector<int> expected(100, 0);
  expected[1] = 3;
  expected[2] = 2;
  expected[50] = 1;
  EXPECT_EQ(stored(), expected);
}

TEST_F(LevelStarsTest, ACorruptValueIsReplacedByAWholeArrayOnTheNextWin) {
  ASSERT_TRUE(tw::PlayerPrefs::SetString(StoredKeys::levelStars, "AQcAAAAJ"));
  tw::test::LogCapture log;
  EXPECT_EQ(LevelStars::starsOf(3), 0);
  EXPECT_TRUE(log.contains("error", "\"levelStars\""));
  EXPECT_EQ(tw::PlayerPrefs::GetString(StoredKeys::levelStars), "AQcAAAAJ");

  ASSERT_TRUE(LevelStars::raise(3, 2));
  std::vector<int> expected(100, 0);
  expected[3] = 2;
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(LevelStars::starsOf(3), 2);
}

// A level has at most three stars and never fewer than none, whatever else wrote the array.
TEST_F(LevelStarsTest, StoredStarsOutsideZeroToThreeReadAsTheNearestBoundAndAreStoredSo) {
  // The last but one value is the lowest int, spelled as a subtraction because 2147483648 does not
  // fit in an int.
  const std::vector<int> stored{0, 7, 3, 2, 2147483647, -4, -2147483647 - 1, 1};
  const std::vector<int> read{0, 3, 3, 2, 3, 0, 0, 1};
  ASSERT_TRUE(IntArrayPrefs::store(StoredKeys::levelStars, stored));
  EXPECT_EQ(LevelStars::readAll(), read);
  for (int level = 0; level < static_cast<int>(read.size()); ++level) {
    EXPECT_EQ(LevelStars::starsOf(level), read[static_cast<std::size_t>(level)]) << level;
  }

  // The next win stores the array as it was read: a worse result no longer keeps the 7.
  ASSERT_TRUE(LevelStars::raise(1, 2));
  // Level 1 stays at 3: its 7 was read as 3, which beats the new 2.
  std::vector<int> expected(100, 0);
  std::copy(read.begin(), read.end(), expected.begin());
  // The local vector hides the fixture's method of that name, hence the explicit this.
  EXPECT_EQ(this->stored(), expected);
}

TEST_F(LevelStarsTest, LevelsPastTheStoredLengthGrowTheArray) {
  // Level 120 is index 120, so the array must grow to 121 elements.
  ASSERT_TRUE(LevelStars::raise(120, 3));
  EXPECT_EQ(stored().size(), 121u);
  EXPECT_EQ(LevelStars::starsOf(120), 3);
  // A negative level has no element: raise refuses it and leaves the array alone.
  EXPECT_FALSE(LevelStars::raise(-1, 3));
  EXPECT_EQ(stored().size(), 121u);
}

}  // namespace

namespace {

// The result is 1 + arrowsLeft capped at 3, so 2 arrows already reach the top and 7 add nothing.
TEST(LevelStarsEarnedTest, OneForTheClearAndOneForEachArrowLeftUpToThree) {
  struct Case {
    int arrowsLeft;
    int stars;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 3}, Case{7, 3}}) {
    EXPECT_EQ(LevelStars::earned(c.arrowsLeft), c.stars) << c.arrowsLeft << " arrows left";
  }
}

}  // namespace
