// The remote configuration as the Slingshot main menu fetches it: the shipped menu scene run
// through engine frames against a real https server on the loopback address (a certificate for
// "localhost" that the test trusts through web.caFile), serving each kind of reply a server can
// give, and hosts that are slow or not there at all.
#include "main_menu_fixture.h"

#include "navigation/game_config.h"
#include "platform/net/local_server.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <memory>
#include <string>

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// What Global holds of the configuration.
struct Config {
  float adGap1, adGap2, adGap3, adGap4, const1, backFillAdGap, backFillAdGapToContinue;
  int retryCount1, retryCount2, retryCount3, retryCount4, bannerLevel;
  bool backFillAds, useAnalytics;
  bool operator==(const Config&) const = default;
  static Config now() {
    return {Global::AdGap1,      Global::AdGap2,      Global::AdGap3,
            Global::AdGap4,      Global::const1,      Global::backFillAdGap,
            Global::backFillAdGapToContinue,          Global::retryCount1,
            Global::retryCount2, Global::retryCount3, Global::retryCount4,
            Global::bannerLevel, Global::backFillAds, Global::useAnalytics};
  }
};
std::ostream& operator<<(std::ostream& out, const Config& c) {
  return out << "gaps " << c.adGap1 << "," << c.adGap2 << "," << c.adGap3 << "," << c.adGap4
             << " const1 " << c.const1 << " backFill " << c.backFillAdGap << ","
             << c.backFillAdGapToContinue << " retries " << c.retryCount1 << "," << c.retryCount2
             << "," << c.retryCount3 << "," << c.retryCount4 << " banner " << c.bannerLevel
             << " backFillAds " << c.backFillAds << " analytics " << c.useAnalytics;
}

const Config kBuiltIn{60, 55, 50, 50, 30, 60, 180, 3, 3, 2, 2, 3, true, false};

const char* kFullFile = R"({"adGap1": 70, "adGap2": 65, "adGap3": 40, "adGap4": 45,
  "const1": 12.5, "retryCount1": 5, "retryCount2": 4, "retryCount3": 1, "retryCount4": 0,
  "backFillAds": false, "useAnalytics": true, "bannerLevel": 7, "backFillAdGap": 90,
  "backFillAdGapToContinue": 240, "somethingNew": [1, 2]})";
const Config kFull{70, 65, 40, 45, 12.5f, 90, 240, 5, 4, 1, 0, 7, false, true};

class RemoteConfigTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    requests_ = 0;
    cert_ = TestCertificate::create(tmp_.path());
    server_ = std::make_unique<LocalHttpServer>(cert_.certFile, cert_.keyFile);
    server_->server().Get("/tmrConfig.json", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      std::string body;
      int status = 200;
      {
        std::lock_guard<std::mutex> lock(m_);
        body = body_;
        status = status_;
      }
      res.status = status;
      res.set_content(body, "application/json");
    });
    server_->start();
    setWeb([this](WebSettings& w) {
      w.caFile = cert_.certFile.string();
      w.remoteConfigUrl = server_->url("localhost", "/tmrConfig.json");
    });
  }
  void TearDown() override {
    MainMenuTest::TearDown();
    server_.reset();
  }
  void serve(const std::string& body, int status = 200) {
    std::lock_guard<std::mutex> lock(m_);
    body_ = body;
    status_ = status;
  }
  // A fresh visit of the menu (from the hub), as a player makes it.
  void visitMenu() { start("MainMenu"); }
  // Runs the menu until its fetch has come back: the flag goes up, or the log tells of a
  // reply the menu refused.
  void untilAnswered(const LogCapture& log) {
    runUntil([&] {
      return Global::loadedFromServer || log.contains("error", "tmrConfig.json:");
    });
  }

  TempFolder tmp_;
  TestCertificate cert_;
  std::unique_ptr<LocalHttpServer> server_;
  std::atomic<int> requests_{0};

 private:
  std::mutex m_;
  std::string body_ = kFullFile;
  int status_ = 200;
};

// Each reply and what Global, the flag and the log show after it; the sound toggle is set up
// whatever came back; a refused reply is asked for again at the next start of the menu.
TEST_F(RemoteConfigTest, EachKindOfReplyLeavesGlobalAndTheFlagAsItShould) {
  Config partial = kBuiltIn;
  partial.adGap4 = 45.0f;
  partial.useAnalytics = true;
  enum class Host { Ours, Stalling, Closed };
  struct Case {
    const char* what;
    std::string body;
    int status;
    Host host;
    Config after;
    bool loaded;
    const char* logged;  // level and text
    const char* level;
  };
  const Case cases[] = {
      {"a whole file", kFullFile, 200, Host::Ours, kFull, true, "", ""},
      // A key the file lacks keeps the built-in value; "adGap4": 45 becomes 45 seconds.
      {"a partial file", R"({"adGap4": 45, "useAnalytics": true})", 200, Host::Ours, partial, true,
       "", ""},
      {"a wrong type", R"({"adGap2": 10, "adGap1": "x"})", 200, Host::Ours, kBuiltIn, false,
       "tmrConfig.json: field 'adGap1': expected an integer", "error"},
      {"not JSON", R"({"adGap1": 45,)", 200, Host::Ours, kBuiltIn, false,
       "tmrConfig.json: not valid JSON", "error"},
      {"an error status", "{\"adGap1\": 1}", 500, Host::Ours, kBuiltIn, true,
       "ERROR: HTTP error 500", "info"},
      {"a server that never answers", "", 200, Host::Stalling, kBuiltIn, true, "ERROR: timed out",
       "info"},
      {"no server", "", 200, Host::Closed, kBuiltIn, true, "ERROR: ", "info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    serve(c.body, c.status);
    std::unique_ptr<StallingServer> stalling;
    if (c.host == Host::Stalling) {
      stalling = std::make_unique<StallingServer>();
      setWeb([&](WebSettings& w) {
        w.totalTimeout = 0.3f;
        w.remoteConfigUrl = "https://localhost:" + std::to_string(stalling->port()) + "/tmrConfig.json";
      });
    } else if (c.host == Host::Closed) {
      setWeb([&](WebSettings& w) {
        w.remoteConfigUrl = "https://localhost:" + std::to_string(closedLoopbackPort()) + "/tmrConfig.json";
      });
    }
    LogCapture log;
    visitMenu();
    untilAnswered(log);
    frames(2);
    EXPECT_EQ(Config::now(), c.after);
    EXPECT_EQ(Global::loadedFromServer, c.loaded);
    if (*c.logged) EXPECT_TRUE(log.contains(c.level, c.logged)) << c.logged;
    EXPECT_EQ(requests_.load(), c.host == Host::Ours ? 1 : 0);
    // The toggle and the stored switch are set up whatever the reply was.
    EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::SOUND, -1), 1);
    EXPECT_TRUE(shown("Canvas/UIComponents/SoundToggle/Sound"));
    EXPECT_FALSE(shown("Canvas/UIComponents/SoundToggle/Mute"));

    // The next visit asks again only when the reply was refused.
    setWeb([&](WebSettings& w) { w.remoteConfigUrl = server_->url("localhost", "/tmrConfig.json"); });
    serve(kFullFile);
    const int before = requests_.load();
    LogCapture again;
    visitMenu();
    if (!c.loaded) {
      runUntil([] { return Global::loadedFromServer; });
      EXPECT_EQ(Config::now(), kFull);
      EXPECT_EQ(requests_.load(), before + 1);
    } else {
      frames(30);
      EXPECT_EQ(requests_.load(), before) << "one attempt per run once it came back";
      EXPECT_EQ(Config::now(), c.after) << "the built-in values stay for the whole run";
    }
  }
}

TEST_F(RemoteConfigTest, TwoVisitsInARunFetchOnce) {
  LogCapture log;
  visitMenu();
  untilAnswered(log);
  EXPECT_EQ(Config::now(), kFull);
  EXPECT_EQ(Global::AdGap4, 45.0f);
  serve(R"({"adGap1": 1})");
  component<MainMenuController>("Canvas/Menu").MainMenu();
  frames(2);
  ASSERT_EQ(activeScene(), "AllGamesMainScene");
  clickOn("Canvas/Games/Slingshot");
  ASSERT_EQ(activeScene(), "MainMenu");
  frames(30);
  EXPECT_EQ(requests_.load(), 1);
  EXPECT_EQ(Config::now(), kFull);
}

// The player uses the menu while the fetch waits; leaving the menu drops the fetch, and the
// next start of the menu asks again.
TEST_F(RemoteConfigTest, TheMenuWorksWhileTheFetchWaitsAndLeavingItDropsTheFetch) {
  StallingServer stalling;
  setWeb([&](WebSettings& w) {
    w.totalTimeout = 30.0f;
    w.remoteConfigUrl = "https://localhost:" + std::to_string(stalling.port()) + "/tmrConfig.json";
  });
  visitMenu();
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::SOUND, -1), 1) << "the switch is stored before the wait";
  EXPECT_TRUE(shown("Canvas/UIComponents/SoundToggle/Sound"));
  clickOn("Canvas/UIComponents/Play");
  frames(40);
  EXPECT_TRUE(shown("Canvas/WorldPanel"));
  clickOn("Canvas/WorldPanel/Back");
  EXPECT_TRUE(shown("Canvas/UIComponents"));

  clickOn("Canvas/UIComponents/Hub");
  ASSERT_EQ(activeScene(), "AllGamesMainScene");
  frames(30);
  EXPECT_FALSE(Global::loadedFromServer);
  EXPECT_EQ(Config::now(), kBuiltIn);

  setWeb([&](WebSettings& w) { w.remoteConfigUrl = server_->url("localhost", "/tmrConfig.json"); });
  clickOn("Canvas/Games/Slingshot");
  runUntil([] { return Global::loadedFromServer; });
  EXPECT_EQ(requests_.load(), 1);
  EXPECT_EQ(Config::now(), kFull);
}

// The record alone: a key the text lacks keeps what Global has, and a refused text changes
// nothing.
TEST(GameConfigTest, AFileIsReadOverWhatGlobalHas) {
  const GameConfig saved = GameConfig::fromGlobal();
  Global::AdGap1 = 61.0f;
  Global::bannerLevel = 3;
  const GameConfig c = GameConfig::parse(R"({"bannerLevel": 9, "const1": 2.5})");
  EXPECT_EQ(c.bannerLevel, 9);
  EXPECT_EQ(c.const1, 2.5f);
  EXPECT_EQ(c.adGap1, 61) << "a key the file lacks keeps what Global has";
  for (const char* refused : {"[1, 2]", "{\"bannerLevel\": true}", "{\"adGap1\": 1.5}", "{"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(GameConfig::parse(refused), JsonRecordError);
  }
  c.copyToGlobal();
  EXPECT_EQ(Global::bannerLevel, 9);
  EXPECT_EQ(Global::AdGap1, 61.0f);
  saved.copyToGlobal();
}

}  // namespace
}  // namespace tw::test
