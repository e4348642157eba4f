/*
 * Checks how settings are built up from three layers: values compiled into Settings, a defaults
 * file, and an override file that wins over both. Most tests write small JSON texts into a
 * temporary folder, pass them to Settings::load and compare single fields, or the whole record
 * through JsonRecords::toJson. Bad input must end in a SettingsError whose text names the file
 * and, where a key is at fault, its dotted path. One test starts the real runner through the
 * shell, to see the same refusal as an exit status and a printed message.
 */
#include "platform/system/settings.h"

#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before the next line reads it. Opening it also empties an older file of the same name.
void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Every key path of an object, nested objects included ("web.totalTimeout").
void keyPaths(const nlohmann::json& j, const std::string& prefix, std::vector<std::string>& out) {
  for (const auto& [k, v] : j.items()) {
    // A parent goes in before its children: {"web": {"totalTimeout": 30}} gives "web", then
    // "web.totalTimeout". Anything that is not an object, arrays included, counts as a leaf.
    out.push_back(prefix + k);
    if (v.is_object()) keyPaths(v, prefix + k + ".", out);
  }
}

TEST(SettingsTest, TheShippedFileNamesEverySettingWithItsDefaultAndNoIdentifier) {
  const std::filesystem::path shipped = std::string(TW_ASSET_DIR) + "/settings.json";
  std::ifstream in(shipped);
  ASSERT_TRUE(in) << shipped;
  const nlohmann::json file = nlohmann::json::parse(in);
  std::vector<std::string> inFile, inRecord;
  keyPaths(file, "", inFile);
  keyPaths(JsonRecords::toJson(Settings{}), "", inRecord);
  // Needed beside the value comparison below: load fills a key the file lacks from the built-in
  // value, so a forgotten setting would go unnoticed there.
  EXPECT_EQ(inFile, inRecord) << "the file lists every setting, in the record's order";

  const Settings loaded = Settings::load(shipped);
  EXPECT_EQ(JsonRecords::toJson(loaded), JsonRecords::toJson(Settings{}))
      << "the shipped values are the built-in defaults";
  // Kept in a named variable because items() only refers to the object it walks; before C++23 a
  // temporary would be gone by the first turn of the loop. Walking all the fields covers
  // identifiers added later.
  const nlohmann::json ids = JsonRecords::toJson(loaded.adIds);
  for (const auto& [key, id] : ids.items()) {
    EXPECT_EQ(id, "") << key << ": no identifier ships with the game";
  }
  // Fixed numbers as an anchor: the comparisons above would still pass if the file and the
  // built-in defaults changed together.
  EXPECT_FLOAT_EQ(loaded.web.connectTimeout, 10.0f);
  EXPECT_FLOAT_EQ(loaded.web.totalTimeout, 30.0f);
}

TEST(SettingsTest, TheOverrideFileReplacesOnlyTheKeysItNames) {
  TempFolder tmp;
  // These values differ from the built-in ones where both are known (12 against 30 for
  // totalTimeout), so a result shows which layer it came from.
  write(tmp / "defaults.json", R"({"web": {"totalTimeout": 12, "remoteConfigUrl": "https://a/x"},
      "localAds": {"primary": {"fill": "never", "loadDelay": 3}}})");
  write(tmp / "mine.json",
        R"({"localAds": {"primary": {"loadDelay": 0.25}, "second": {"fill": 0.5}},
      "adIds": {"slingshotBanner": "unit-7"}})");
  // The layers merge key by key, at every depth. For localAds.primary the defaults file gives fill
  // "never" and loadDelay 3; the override names only loadDelay, so 0.25 replaces 3 and "never"
  // stays.
  const Settings s = Settings::load(tmp / "defaults.json", tmp / "mine.json");
  EXPECT_FLOAT_EQ(s.web.totalTimeout, 12.0f) << "from the defaults file";
  EXPECT_EQ(s.web.remoteConfigUrl, "https://a/x");
  EXPECT_FLOAT_EQ(s.web.connectTimeout, 10.0f) << "neither file names it: built in";
  EXPECT_EQ(s.localAds.primary.fill, AdFill::never()) << "a sibling of an overridden key stays";
  EXPECT_FLOAT_EQ(s.localAds.primary.loadDelay, 0.25f);
  EXPECT_EQ(s.localAds.second.fill, AdFill::withProbability(0.5));
  EXPECT_EQ(s.adIds.slingshotBanner, "unit-7");
  EXPECT_EQ(s.adIds.primaryAppId, "");

  // An asset folder without a settings file runs on the built-in defaults.
  EXPECT_EQ(JsonRecords::toJson(Settings::load(tmp / "absent.json")),
            JsonRecords::toJson(Settings{}));
}

TEST(SettingsTest, ABadFileIsRefusedNamingTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The first text fails in the JSON parser, before any key is looked at. The others are valid
  // JSON and fail on an unknown key, a wrong type or a value out of range. The limits differ: a
  // timeout of 0 is refused, while loadDelay is refused only below 0.
  const Case cases[] = {
      {"{\"web\": {\"totalTimeout\": 30,}}", "not valid JSON"},
      {R"({"web": {"totalTimout": 3}})", "field 'web.totalTimout': unknown key"},
      {R"({"adsIds": {}})", "field 'adsIds': unknown key"},
      {R"({"web": {"totalTimeout": "30"}})", "field 'web.totalTimeout': expected a number"},
      {R"({"web": {"totalTimeout": 0}})", "field 'web.totalTimeout': must be above 0"},
      {R"({"web": {"connectTimeout": -1}})", "field 'web.connectTimeout': must be above 0"},
      {R"({"web": 3})", "field 'web': expected a JSON object"},
      {R"({"adIds": {"primaryAppId": 12}})", "field 'adIds.primaryAppId': expected a string"},
      {R"({"localAds": {"primary": {"fill": 1.5}}})", "probability from 0 to 1, got number 1.5"},
      {R"({"localAds": {"mediation": {"fill": "sometimes"}}})", "localAds.mediation.fill"},
      {R"({"localAds": {"second": {"loadDelay": -0.5}}})", "must be 0 or more"},
      {R"({"localAds": {"rewardedLength": 0}})", "field 'localAds.rewardedLength'"},
      {R"({"store": {"gameId": "com.tarnwick&x=1"}})", "field 'store.gameId': must be a package name"},
      {R"({"store": {"slingshotProId": "a b"}})", "field 'store.slingshotProId': must be a package name"},
      {R"({"store": {"webStoreHost": "https://shop.example"}})", "field 'store.webStoreHost': must be a host name"},
      {R"({"store": {"webStoreHost": "shop.example/evil"}})", "field 'store.webStoreHost'"},
  };
  TempFolder tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write(tmp / "mine.json", c.text);
    try {
      // With no defaults file given, mine.json is the only file that can cause the error.
      Settings::load({}, tmp / "mine.json");
      // ADD_FAILURE records the failure and lets the remaining cases run; FAIL would leave the
      // test here.
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("mine.json: "));
      EXPECT_THAT(e.what(), HasSubstr(c.expected));
    }
  }
  try {
    // The two paths treat absence differently: a missing defaults file falls back on the built-in
    // values, as the test above shows, but an override file that was asked for must exist.
    Settings::load({}, tmp / "nowhere.json");
    ADD_FAILURE() << "a missing --settings file was accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("nowhere.json: no such settings file"));
  }
}

TEST(SettingsTest, FillIsAlwaysNeverOrAProbability) {
  struct Case {
    const char* json;
    AdFill expected;
  };
  // The numbers 0 and 1 are expected to stay probabilities and to be written back as numbers, not
  // as "never" and "always". The JSON library compares integers and floats by value, so 0 equals
  // 0.0 in the write-back check.
  const Case cases[] = {
      {R"("always")", AdFill::always()},   {R"("never")", AdFill::never()},
      {"0", AdFill::withProbability(0.0)}, {"0.25", AdFill::withProbability(0.25)},
      {"1", AdFill::withProbability(1.0)},
  };
  for (const auto& c : cases) {
    Settings s;
    // For "0.25" the pieces join to {"localAds": {"primary": {"fill": 0.25}}}, the last literal
    // closing all three objects. The text is applied directly, without a file.
    Settings::apply(s, std::string(R"({"localAds": {"primary": {"fill": )") + c.json + "}}}",
                    "t.json");
    EXPECT_EQ(s.localAds.primary.fill, c.expected) << c.json;
    // and it writes back as it was read
    EXPECT_EQ(JsonRecords::toJson(s)["localAds"]["primary"]["fill"], nlohmann::json::parse(c.json));
  }
}

// The runner as a user starts it: a bad --settings file stops it before anything runs.
TEST(SettingsTest, TheRunnerStopsOnABadSettingsFile) {
  TempFolder tmp;
  write(tmp / "bad.json", R"({"web": {"totalTimeout": "soon"}})");
  write(tmp / "good.json", R"({"web": {"totalTimeout": 5}})");
  // Runs the command through the shell with both output streams sent to out.txt. The redirection
  // empties that file each time, so a result never holds text from the run before.
  auto run = [&](const std::string& args) {
    const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --frames 1 --assets " +
                            std::string(TW_TEST_FIXTURES) + "/runner --data-dir " +
                            (tmp / "data").string() + " " + args + " > " +
                            (tmp / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(tmp / "out.txt");
    std::string out((std::istreambuf_iterator<char>(in)), {});
    // std::system returns a wait status, not the exit code itself. An abnormal end becomes -1, so
    // it can't be taken for the expected 1.
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, out);
  };
  auto [badStatus, badOut] = run("--settings " + (tmp / "bad.json").string());
  EXPECT_EQ(badStatus, 1);
  EXPECT_THAT(badOut, HasSubstr("bad.json: field 'web.totalTimeout': expected a number"));
  auto [goodStatus, goodOut] = run("--settings " + (tmp / "good.json").string());
  EXPECT_EQ(goodStatus, 0) << goodOut;
  auto [missingStatus, missingOut] = run("--settings " + (tmp / "missing.json").string());
  EXPECT_EQ(missingStatus, 1);
  EXPECT_THAT(missingOut, HasSubstr("no such settings file"));
}

// A value nested 100,000 deep: the message about it must neither walk it recursively nor
// show more than its start.
TEST(SettingsTest, NestingTooDeepIsRefusedNamingTheFile) {
  TempFolder tmp;
  // The brackets balance, so the text is well-formed JSON and only its depth can be the reason for
  // refusing it.
  const std::string deep =
      R"({"web": {"caFile": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  write(tmp / "deep.json", deep);
  try {
    Settings::load({}, tmp / "deep.json");
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("deep.json: nests deeper than 128 levels"));
  }
}

}  // namespace
}  // namespace tw::test
