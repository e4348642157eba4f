/*
 * Checks how JSON text fills plain C++ structs and how the structs are written back. Each struct
 * lists its keys and members once, in a static describe(), and reading, writing and the list of
 * known keys in error messages all follow from that. fromJson builds a new record, starting from
 * the struct's own defaults, while fill changes an existing one. Text that cannot be used raises
 * JsonRecordError, whose message begins with the source name the caller passed and gives nested
 * fields as a dotted path.
 */
#include "platform/net/json_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// The defaults differ from zero and from the empty string on purpose of the checks below: a
// default that was kept can be told from a value that was cleared.
struct Limits {
  int retries = 3;
  std::string label = "none";
  static void describe(JsonFields<Limits>& f) {
    // field() can be chained, and the order of the calls is the order in which an error message
    // lists the keys, here "retries, label".
    f.field("retries", &Limits::retries).field("label", &Limits::label);
  }
};

// Shaped like a server-tuned configuration: integers, a float, booleans, a list, a nested part.
struct Config {
  int adGap1 = 0;
  int bannerLevel = 0;
  float const1 = 0.0f;
  bool useAnalytics = false;
  std::string name;
  std::vector<int> levels;
  Limits limits;
  // A member takes part only if it is listed here, so a new one needs its own line to be read and
  // written. `limits` needs no more than its name, because Limits describes its own fields.
  static void describe(JsonFields<Config>& f) {
    f.field("adGap1", &Config::adGap1)
        .field("bannerLevel", &Config::bannerLevel)
        .field("const1", &Config::const1)
        .field("useAnalytics", &Config::useAnalytics)
        .field("name", &Config::name)
        .field("levels", &Config::levels)
        .field("limits", &Config::limits);
  }
};

TEST(JsonRecordTest, FillsFieldsByNameAndMissingKeysKeepTheirDefaults) {
  // The text leaves out bannerLevel, name and limits.retries, and adds the unknown key `extra`,
  // which is skipped together with all that is nested in it.
  Config c = JsonRecords::fromJson<Config>(
      R"({"adGap1": 45, "const1": 2.5, "useAnalytics": true, "levels": [1, 113],
          "limits": {"label": "x"}, "extra": {"ignored": [1]}})",
      "tmrConfig.json");
  EXPECT_EQ(c.adGap1, 45);
  EXPECT_FLOAT_EQ(c.const1, 2.5f);
  EXPECT_TRUE(c.useAnalytics);
  EXPECT_EQ(c.levels, (std::vector<int>{1, 113}));
  EXPECT_EQ(c.bannerLevel, 0) << "a key the file lacks reads as the zero value";
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.limits.label, "x");
  EXPECT_EQ(c.limits.retries, 3) << "inside a nested part too, a missing key keeps its default";

  // A whole-number float fills an integer, as in scene files.
  EXPECT_EQ(JsonRecords::fromJson<Config>(R"({"adGap1": 45.0})").adGap1, 45);
}

TEST(JsonRecordTest, AValueOfTheWrongTypeNamesTheSourceTheFieldAndTheValue) {
  struct Case {
    const char* text;
    const char* field;
    const char* found;
  };
  // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int, so it is
  // refused and not wrapped round. A wrong element is reported under the name of its list, a wrong
  // nested value under its full path.
  const Case cases[] = {
      {R"({"adGap1": "45"})", "field 'adGap1'", "string \"45\""},
      {R"({"adGap1": 4.5})", "field 'adGap1'", "expected an integer"},
      {R"({"adGap1": 3000000000})", "field 'adGap1'", "out of range"},
      {R"({"useAnalytics": 1})", "field 'useAnalytics'", "expected true or false"},
      {R"({"const1": "fast"})", "field 'const1'", "expected a number"},
      {R"({"name": 7})", "field 'name'", "expected a string"},
      {R"({"levels": [1, "2"]})", "field 'levels'", "expected an integer"},
      {R"({"limits": [1]})", "field 'limits'", "expected a JSON object"},
      {R"({"limits": {"retries": true}})", "field 'limits.retries'", "expected an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonRecords::fromJson<Config>(c.text, "tmrConfig.json");
      // Reached only when fromJson returns, so a row that is wrongly accepted fails here.
      ADD_FAILURE() << "accepted";
    } catch (const JsonRecordError& e) {
      EXPECT_THAT(e.what(), HasSubstr("tmrConfig.json: "));
      EXPECT_THAT(e.what(), HasSubstr(c.field));
      EXPECT_THAT(e.what(), HasSubstr(c.found));
    }
  }
}

TEST(JsonRecordTest, TextThatIsNotAJsonObjectIsRefusedClearly) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The first four texts fail in the JSON parser. The last two are valid JSON of the wrong kind,
  // which needs a check and a message of its own.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"adGap1\": 45", "not valid JSON"},
      {"<html>502 Bad Gateway</html>", "not valid JSON"},
      {"{\"adGap1\": 45} trailing", "not valid JSON"},
      {"[1, 2]", "expected a JSON object, got"},
      {"null", "expected a JSON object, got"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonRecords::fromJson<Config>(c.text, "tmrConfig.json");
      ADD_FAILURE() << "accepted";
    } catch (const JsonRecordError& e) {
      EXPECT_THAT(e.what(), HasSubstr("tmrConfig.json: "));
      EXPECT_THAT(e.what(), HasSubstr(c.expected));
      // The JSON library starts its exception texts with this tag. Its absence shows that the
      // message was put into the record reader's own words.
      EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("[json.exception")));
    }
  }
}

TEST(JsonRecordTest, AFailedFillLeavesTheRecordAsItWas) {
  // The starting values differ both from the defaults and from the values in the text, so neither
  // a reset nor a partial fill can pass as unchanged.
  Config c;
  c.adGap1 = 7;
  c.levels = {5};
  // The first key is good, a later one is not: nothing of the text may stick.
  EXPECT_THROW(JsonRecords::fill(c, R"({"adGap1": 1, "levels": [9], "name": false})", "t"),
               JsonRecordError);
  EXPECT_EQ(c.adGap1, 7);
  EXPECT_EQ(c.levels, (std::vector<int>{5}));

  JsonRecords::fill(c, R"({"name": "kept"})", "t");
  EXPECT_EQ(c.adGap1, 7) << "fill replaces only the keys it is given";
  EXPECT_EQ(c.name, "kept");
}

TEST(JsonRecordTest, UnknownKeysAreSkippedUnlessRefused) {
  // "retires" is not a key of Limits, whose field is "retries". The slip sits in the nested part,
  // so the test also shows that the refusal reaches below the top level.
  const char* text = R"({"adGap1": 1, "limits": {"retires": 2}})";
  EXPECT_NO_THROW(JsonRecords::fromJson<Config>(text));
  try {
    JsonRecords::fromJson<Config>(text, "mine.json", JsonReadOptions{UnknownKeys::Refuse});
    ADD_FAILURE() << "accepted";
  } catch (const JsonRecordError& e) {
    EXPECT_THAT(e.what(), HasSubstr("mine.json: field 'limits.retires': unknown key"));
    EXPECT_THAT(e.what(), HasSubstr("retries, label")) << "the message lists the keys there are";
  }
}

TEST(JsonRecordTest, WritesEveryFieldBackUnderItsKey) {
  Config c;
  c.adGap1 = 9;
  c.levels = {2, 3};
  const nlohmann::json j = JsonRecords::toJson(c);
  EXPECT_EQ(j["adGap1"], 9);
  EXPECT_EQ(j["levels"], nlohmann::json::array({2, 3}));
  // `label` was never set, so this shows that fields still at their defaults are written too.
  EXPECT_EQ(j["limits"]["label"], "none");
  Config back = JsonRecords::fromJson<Config>(j.dump());
  // Config has no operator==, so the two records are compared through their JSON, which covers
  // every field that describe() lists.
  EXPECT_EQ(JsonRecords::toJson(back), j);
}

}  // namespace
}  // namespace tw::test
