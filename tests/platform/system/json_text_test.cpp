// The JSON reader that every file goes through: its nesting limit, its excerpts of values for
// messages, and numbers that must fit the type they are read into.
#include "platform/system/json_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tw {
namespace {

using ::testing::HasSubstr;

// nested(3) gives "[[[]]]". The outermost bracket counts as level one, so nested(kMaxJsonDepth)
// sits exactly on the limit.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTextTest, NestingIsLimitedWithWhereAndBracketsInStringsDoNotCount) {
  EXPECT_NO_THROW(parseJsonText(nested(kMaxJsonDepth)));
  try {
    // The object takes the first level, so the 128th bracket opens level 129 and is the one
    // reported. It follows two spaces on the second line, which puts it at column 2 + 128 = 130.
    // The brackets are never closed, yet the error must be about depth.
    parseJsonText("{\"a\":\n  " + nested(kMaxJsonDepth));
    FAIL() << "accepted";
  } catch (const JsonTextError& e) {
    EXPECT_THAT(e.what(), HasSubstr("nests deeper than 128 levels"));
    EXPECT_THAT(e.what(), HasSubstr("line 2, column 130"));
  }
  const std::string brackets(1000, '[');
  // The string holds an escaped quote between two runs of 1000 brackets. A depth count that took
  // that quote for the end of the string would see the second run as nesting and refuse the text.
  EXPECT_EQ(parseJsonText("[\"" + brackets + "\\\"" + brackets + "\"]")[0].get<std::string>(),
            brackets + "\"" + brackets);
  EXPECT_THROW(parseJsonText("{\"a\": 1,}"), JsonTextError);
  try {
    // Well-formed as JSON, but beyond the largest double (about 1.8e308), so it must be refused
    // and not become infinity.
    parseJsonText("[1e400]");
    FAIL() << "accepted";
  } catch (const JsonTextError& e) {
    EXPECT_THAT(e.what(), HasSubstr("not valid JSON: number overflow parsing '1e400'"));
  }
}

// `n` times "é", two bytes each in UTF-8.
std::string eAcute(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\u00e9";
  return s;
}

TEST(JsonTextTest, AnExcerptShowsTheStartOfAnyValueWithoutWalkingAllOfIt) {
  struct Case {
    nlohmann::json value;
    std::string expected;
  };
  // Built level by level because the parser would refuse such depth. Each array receives a single
  // child, so the pointer to that child stays valid while the chain grows.
  nlohmann::json deep = nlohmann::json::array();
  nlohmann::json* inner = &deep;
  for (int i = 0; i < 200000; ++i) {
    inner->push_back(nlohmann::json::array());
    inner = &inner->back();
  }
  // The cut leaves at most 37 bytes before the three dots. The long string gives a quote and 36
  // letters. In the "é" case the bracket and quote take 2 bytes and 17 letters take 34, making 36;
  // the 18th would need bytes 37 and 38. The deep array is moved in, as copying it would recurse
  // through every level.
  const Case cases[] = {
      {nlohmann::json::parse(R"({"a": [1, 2.5, "x"], "b": null})"),
       R"({"a":[1,2.5,"x"],"b":null})"},
      {std::string(1000000, 'x'), "\"" + std::string(36, 'x') + "..."},
      // A cut after 37 bytes would end inside the 18th "é": it goes before it.
      {nlohmann::json::array({eAcute(20)}), "[\"" + eAcute(17) + "..."},
      {std::move(deep), std::string(37, '[') + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonExcerpt(c.value), c.expected);
    EXPECT_LE(jsonExcerpt(c.value).size(), 40u);
  }
}

TEST(JsonTextTest, IntegersOutsideTheirRangeAreRefusedNotWrapped) {
  struct Case {
    const char* text;
    std::int64_t min, max;
    std::optional<std::int64_t> expected;
  };
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // The bounds are inclusive. With -1 to 1, a wrapped 2^64 - 1 would land on -1 and look
  // acceptable, so the check must come before any narrowing. A float counts as an integer only
  // when it is whole, as 3.0 is, and in range: 9.3e18 lies above 2^63, about 9.22e18.
  const Case cases[] = {
      {"9223372036854775807", kMin, kMax, kMax},
      {"9223372036854775808", kMin, kMax, std::nullopt},   // 2^63
      {"18446744073709551615", kMin, kMax, std::nullopt},  // 2^64 - 1, which wraps to -1
      {"18446744073709551615", -1, 1, std::nullopt},
      {"4294967296", 0, 31, std::nullopt},                 // wraps to 0 as a 32-bit int
      {"-9223372036854775808", kMin, 0, kMin},
      {"-3", 0, 10, std::nullopt},
      {"3.0", 0, 10, 3},
      {"3.5", 0, 10, std::nullopt},
      {"9.3e18", kMin, kMax, std::nullopt},
      {"\"3\"", 0, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonInteger(nlohmann::json::parse(c.text), c.min, c.max), c.expected) << c.text;
  }
}

TEST(JsonTextTest, FloatsMustBeFiniteAndFitTheirType) {
  // 3.4e38 is just below the largest float, about 3.403e38. 1e39 is above it but an ordinary
  // double, so only jsonFloat refuses it.
  EXPECT_EQ(jsonFloat(nlohmann::json::parse("3.4e38")), 3.4e38f);
  EXPECT_EQ(jsonFloat(nlohmann::json::parse("1e39")), std::nullopt);
  // JSON text has no spelling for infinity or NaN, so these values are built directly.
  EXPECT_EQ(jsonFloat(nlohmann::json(-std::numeric_limits<double>::infinity())), std::nullopt);
  EXPECT_EQ(jsonDouble(nlohmann::json::parse("1e39")), 1e39);
  EXPECT_EQ(jsonDouble(nlohmann::json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  // The largest unsigned 64-bit value must stay positive; read as a signed integer it would become
  // -1.
  EXPECT_EQ(jsonFloat(nlohmann::json::parse("18446744073709551615")), 18446744073709551615.0f);
  EXPECT_EQ(jsonFloat(nlohmann::json::parse("true")), std::nullopt);
}

}  // namespace
}  // namespace tw
