/*
 * Pins down how integer arrays are kept as text in the player preferences: a type byte 1, then
 * four bytes for each element, all in Base64. The encoding tests fix the bytes and the texts that
 * decoding refuses. The preference tests then go through a store in memory and separate three
 * outcomes of a read: an absent key gives defaults, a readable value gives its own elements, and
 * an unreadable one gives an empty array.
 */
#include "core/int_array_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/player_prefs.h"
#include "support/log_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IntArrayEncoding, ElementsAreLittleEndianAfterTheTypeByte) {
  const std::vector<int> values = {3, 0, 2};
  EXPECT_EQ(IntArrayEncoding::toBytes(values),
            (Bytes{0x01, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0}));
  // 13 bytes are four groups of three and one byte over, hence 20 characters ending in two padding
  // signs.
  EXPECT_EQ(IntArrayEncoding::encode(values), "AQMAAAAAAAAAAgAAAA==");
  // -5 is 0xfffffffb, so fb comes first; the four different bytes of 0x01020304 would expose any
  // other order.
  EXPECT_EQ(IntArrayEncoding::toBytes(std::vector<int>{-5, 0x01020304}),
            (Bytes{0x01, 0xfb, 0xff, 0xff, 0xff, 0x04, 0x03, 0x02, 0x01}));
}

TEST(IntArrayEncoding, ArraysRoundTrip) {
  // The empty array still encodes its type byte, so it comes back as an array without elements,
  // not as a failure.
  const std::vector<std::vector<int>> cases = {
      {}, {0}, {3, 0, 2}, {-1, -5, INT_MIN, INT_MAX}, std::vector<int>(100, 3)};
  for (const auto& values : cases) {
    SCOPED_TRACE(testing::PrintToString(values));
    std::string reason;
    auto decoded = IntArrayEncoding::decode(IntArrayEncoding::encode(values), &reason);
    ASSERT_TRUE(decoded.has_value()) << reason;
    EXPECT_EQ(*decoded, values);
  }
}

struct DecodeCase {
  std::string name;
  std::string text;
  std::optional<std::vector<int>> expected;  // nullopt: unreadable
};

TEST(IntArrayEncoding, DecodingAcceptsOnlyWellFormedIntegerArrays) {
  // A valid length is 1 + 4n bytes: "ASoAAAA=" gives 01 2a 00 00 00, so 42, while the 6 bytes of
  // "AQcAAAAJ" leave 5 after the type byte. The URL-safe text would be -5 if its underscores were
  // slashes.
  const std::vector<DecodeCase> cases = {
      {"5 bytes, type 1: one element", "ASoAAAA=", std::vector<int>{42}},
      {"type byte alone: no elements", "AQ==", std::vector<int>{}},
      {"6 bytes", "AQcAAAAJ", std::nullopt},
      {"type byte 2", "AgcAAAA=", std::nullopt},
      {"empty text", "", std::nullopt},
      {"length not a multiple of 4", "ASoAAAA", std::nullopt},
      {"character outside the alphabet", "AS*AAAA=", std::nullopt},
      {"URL-safe alphabet", "Afv___8=", std::nullopt},
      {"padding inside", "AQ==AQ==", std::nullopt},
      {"only padding", "====", std::nullopt},
      {"line break", "ASoA\nAAA=", std::nullopt},
      {"surrounding blanks", " ASoAAAA= ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    auto decoded = IntArrayEncoding::decode(c.text, &reason);
    EXPECT_EQ(decoded, c.expected);
    if (!c.expected) {
      EXPECT_FALSE(reason.empty());
    }
  }
}

TEST(IntArrayEncoding, Base64DecodeDropsThePaddingBytes) {
  EXPECT_EQ(IntArrayEncoding::base64Decode("AQ=="), (Bytes{0x01}));
  EXPECT_EQ(IntArrayEncoding::base64Decode("AQI="), (Bytes{0x01, 0x02}));
  EXPECT_EQ(IntArrayEncoding::base64Decode("AQID"), (Bytes{0x01, 0x02, 0x03}));
  // The bits of ff fe start with two groups of 63, which the standard alphabet writes as slashes.
  EXPECT_EQ(IntArrayEncoding::base64Encode(Bytes{0xff, 0xfe}), "//4=");
}

// Reopening the store before and after each test keeps keys from leaking into other tests.
class IntArrayPrefsTest : public testing::Test {
 protected:
  void SetUp() override { tw::PlayerPrefs::openInMemory(); }
  void TearDown() override { tw::PlayerPrefs::openInMemory(); }
};

TEST_F(IntArrayPrefsTest, AnAbsentKeyGivesTheDefaultArray) {
  EXPECT_EQ(IntArrayPrefs::read("levelStars", 0, 100), std::vector<int>(100, 0));
  EXPECT_EQ(IntArrayPrefs::read("other", 7, 3), (std::vector<int>{7, 7, 7}));
  // A negative length counts as zero.
  EXPECT_TRUE(IntArrayPrefs::read("other", 7, -1).empty());
  EXPECT_FALSE(tw::PlayerPrefs::HasKey("levelStars")) << "reading must not create the key";
}

TEST_F(IntArrayPrefsTest, AStoredArrayReadsBackWithItsOwnLength) {
  ASSERT_TRUE(IntArrayPrefs::store("levelStars", std::vector<int>{3, 0, 2}));
  EXPECT_EQ(tw::PlayerPrefs::GetString("levelStars"), "AQMAAAAAAAAAAgAAAA==");
  // The default length of 100 applies to an absent key only; a stored array is not padded here.
  EXPECT_EQ(IntArrayPrefs::read("levelStars", 0, 100), (std::vector<int>{3, 0, 2}));
  ASSERT_TRUE(IntArrayPrefs::store("levelStars", std::vector<int>{-7, INT_MIN}));
  EXPECT_EQ(IntArrayPrefs::read("levelStars", 0, 100), (std::vector<int>{-7, INT_MIN}));
}

// Unreadable stored values (wrong bytes, wrong type byte, not Base64, an integer in place of the
// string) read as empty with an error naming the key, and stay as they were.
TEST_F(IntArrayPrefsTest, AnUnreadableValueReadsEmptyLogsTheKeyAndIsLeftAlone) {
  const std::vector<std::string> texts = {"AQcAAAAJ", "AgcAAAA=", "not base64!", ""};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(tw::PlayerPrefs::SetString("levelStars", text));
    // A capture for each text, so an error logged for an earlier one cannot satisfy the check.
    tw::test::LogCapture log;
    EXPECT_TRUE(IntArrayPrefs::read("levelStars", 0, 100).empty());
    EXPECT_TRUE(log.contains("error", "\"levelStars\"")) << testing::PrintToString(log.lines());
    // The fallback differs from every text, so a deleted key would show up as "changed".
    EXPECT_EQ(tw::PlayerPrefs::GetString("levelStars", "changed"), text);
  }
  ASSERT_TRUE(tw::PlayerPrefs::SetInt("levelStars", 3));
  tw::test::LogCapture log;
  EXPECT_TRUE(IntArrayPrefs::read("levelStars", 0, 100).empty());
  EXPECT_TRUE(log.contains("error", "\"levelStars\""));
  EXPECT_EQ(tw::PlayerPrefs::GetInt("levelStars", 0), 3);
}

TEST(IntArrayPrefsElement, MissingElementsReadAsZero) {
  const std::vector<int> values = {1, 2, 3};
  EXPECT_EQ(IntArrayPrefs::elementAt(values, 0), 1);
  EXPECT_EQ(IntArrayPrefs::elementAt(values, 2), 3);
  // Index 3 is one past the end, the first that must not touch the vector.
  EXPECT_EQ(IntArrayPrefs::elementAt(values, 3), 0);
  EXPECT_EQ(IntArrayPrefs::elementAt(values, -1), 0);
  EXPECT_EQ(IntArrayPrefs::elementAt({}, 0), 0);
}

}  // namespace
