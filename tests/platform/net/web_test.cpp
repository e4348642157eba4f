// Web requests against real servers on the loopback address.
#include "local_server.h"
#include "platform/net/web_address.h"
#include "platform/net/web_request.h"
#include "platform/net/web_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/system/settings.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tw::test {
namespace {

using ::testing::HasSubstr;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded body by hand, keeping the order of the fields.
Fields decodeForm(const std::string& body) {
  auto decode = [](const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        out += ' ';
      } else if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  Fields fields;
  std::size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    std::size_t eq = pair.find('=');
    fields.emplace_back(decode(pair.substr(0, eq)),
                        eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
    start = end + 1;
  }
  return fields;
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings::current();
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine.reset();
    Settings::setCurrent(saved_);
  }

  void setWeb(const std::function<void(WebSettings&)>& change) {
    Settings s = Settings::current();
    change(s.web);
    Settings::setCurrent(s);
  }

  // Steps frames until `req` is done. The bound only keeps a broken build from hanging; no
  // test depends on how long a request takes.
  void runUntilDone(const WebRequest& req) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!req.isDone() && std::chrono::steady_clock::now() < deadline) {
      engine->step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(req.isDone()) << req.url();
  }

  std::unique_ptr<Engine> engine;

 private:
  Settings saved_;
};

TEST_F(WebTest, GetReturnsTheBodyOnTheMainThreadInAFrame) {
  LocalHttpServer http;
  const std::string config = R"({"adGap1": 45, "useAnalytics": true})";
  http.server().Get("/tmrConfig.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(config, "application/json");
  });
  http.start();

  WebRequest req = Web::Get(http.url("/tmrConfig.json"));
  EXPECT_FALSE(req.isDone()) << "the outcome arrives in a later frame, never inside the call";
  int calls = 0;
  std::thread::id callbackThread;
  req.onComplete([&](const WebRequest& r) {
    ++calls;
    callbackThread = std::this_thread::get_id();
    EXPECT_TRUE(r.isDone());
  });
  runUntilDone(req);
  EXPECT_TRUE(req.succeeded());
  EXPECT_EQ(req.error(), "");
  EXPECT_EQ(req.text(), config);
  EXPECT_EQ(req.responseCode(), 200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());

  // A copy of the handle sees the same request; a callback added late runs at once.
  WebRequest copy = req;
  copy.onComplete([&](const WebRequest& r) { calls += r.succeeded() ? 10 : 0; });
  EXPECT_EQ(calls, 11);
}

TEST_F(WebTest, FormPostSendsEveryFieldInOrderAndIntact) {
  LocalHttpServer http;
  std::mutex m;
  std::string body, contentType;
  std::vector<std::string> parsedByServer;
  http.server().Post("/InsertUser.php", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(m);
    body = req.body;
    contentType = req.get_header_value("Content-Type");
    for (const char* k : {"Name_post", "Address_post", "Paytm_post", "Prize_post"}) {
      parsedByServer.push_back(req.get_param_value(k));
    }
    res.set_content("ok", "text/plain");
  });
  http.start();

  // Values that break naive string pasting: separators, quotes, a line break, non-ASCII text.
  const Fields sent = {
      {"Name_post", "Zoë Ångström 李小龍"},
      {"Address_post", "12 Rue d'Été & Co, flat=3\nशहर 100% \"left\""},
      {"Paytm_post", "+91 98765&43210"},
      {"Prize_post", "Air Pods"},
  };
  WebForm form;
  for (const auto& [k, v] : sent) form.addField(k, v);
  WebRequest req = Web::Post(http.url("/InsertUser.php"), form);
  runUntilDone(req);
  ASSERT_TRUE(req.succeeded()) << req.error();
  EXPECT_EQ(req.text(), "ok");

  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(decodeForm(body), sent) << body;
  EXPECT_EQ(parsedByServer, (std::vector<std::string>{sent[0].second, sent[1].second,
                                                      sent[2].second, sent[3].second}));
}

TEST_F(WebTest, EveryFailureIsAnErrorWithAText) {
  LocalHttpServer http;
  http.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("database down", "text/plain");
  });
  http.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(64 * 1024, 'x'), "text/plain");
  });
  http.start();
  StallingServer stalling;
  setWeb([](WebSettings& w) {
    w.totalTimeout = 0.3f;
    w.maxReplyBytes = 16 * 1024;
  });

  struct Case {
    std::string url;
    std::string expected;
    long code;
  };
  const Case cases[] = {
      {http.url("/broken"), "HTTP error 500", 500},
      {http.url("/missing"), "HTTP error 404", 404},
      {"http://127.0.0.1:" + std::to_string(stalling.port()) + "/tmrConfig.json", "timed out", 0},
      {"http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/", "onnect", 0},
      {http.url("/big"), "larger than 16384 bytes", 200},
      {"http://example.org/tmrConfig.json", "plain http is refused", 0},
      {"ftp://127.0.0.1/tmrConfig.json", "refused", 0},
      {"", "no address is configured", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    bool called = false;
    WebRequest req = Web::Get(c.url);
    req.onComplete([&](const WebRequest& r) { called = !r.succeeded(); });
    runUntilDone(req);
    EXPECT_FALSE(req.succeeded());
    EXPECT_THAT(req.error(), HasSubstr(c.expected));
    EXPECT_EQ(req.responseCode(), c.code);
    EXPECT_TRUE(called) << "the callback sees the failure too";
  }
}

TEST_F(WebTest, TheServersCertificateIsVerified) {
  TempFolder tmp;
  const TestCertificate cert = TestCertificate::create(tmp.path());
  LocalHttpServer https(cert.certFile, cert.keyFile);
  https.server().Get("/tmrConfig.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  https.start();

  // The certificate is issued for "localhost" only.
  const std::string byName = https.url("localhost", "/tmrConfig.json");
  WebRequest untrusted = Web::Get(byName);
  runUntilDone(untrusted);
  EXPECT_FALSE(untrusted.succeeded()) << "a certificate nobody vouches for is refused";
  EXPECT_THAT(untrusted.error(), ::testing::ContainsRegex("[Cc]ertificate"));

  setWeb([&](WebSettings& w) { w.caFile = cert.certFile.string(); });
  WebRequest trusted = Web::Get(byName);
  runUntilDone(trusted);
  EXPECT_TRUE(trusted.succeeded()) << trusted.error();
  EXPECT_EQ(trusted.text(), "{}");

  // Trusted, but not issued for the address asked: the name check stays on.
  WebRequest wrongName = Web::Get(https.url("127.0.0.1", "/tmrConfig.json"));
  runUntilDone(wrongName);
  EXPECT_FALSE(wrongName.succeeded());
  EXPECT_THAT(wrongName.error(), HasSubstr("name"));
}

// Sets (or with nullptr removes) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A server that takes the part of a proxy: it notes the first line of every request it gets
// and answers none of them as a proxy would.
class RecordingProxy {
 public:
  RecordingProxy() {
    server_.server().set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) {
          std::lock_guard<std::mutex> lock(mutex_);
          seen_.push_back(req.method + " " + req.target);
          res.status = 502;
          res.set_content("from the proxy", "text/plain");
          return httplib::Server::HandlerResponse::Handled;
        });
    server_.start();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  LocalHttpServer server_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

// Starts `server` answering "direct" at /tmrConfig.json: what a request that reached it without
// a proxy reads.
void serveDirect(LocalHttpServer& server) {
  server.server().Get("/tmrConfig.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("direct", "text/plain");
  });
  server.start();
}

// Plain http is only for loopback servers, so the proxy variables of the environment, which
// could send it off the machine, are never followed: every request goes straight to its server.
TEST_F(WebTest, TheEnvironmentsProxyVariablesAreNeverFollowed) {
  TempFolder tmp;
  const TestCertificate cert = TestCertificate::create(tmp.path());
  LocalHttpServer http;
  LocalHttpServer https(cert.certFile, cert.keyFile);
  serveDirect(http);
  serveDirect(https);
  setWeb([&](WebSettings& w) { w.caFile = cert.certFile.string(); });
  RecordingProxy proxy;
  ScopedEnv noProxy("no_proxy", nullptr);
  ScopedEnv noProxyUpper("NO_PROXY", nullptr);

  struct Case {
    const char* variable;
    std::string url;
  };
  const Case cases[] = {
      {"http_proxy", http.url("/tmrConfig.json")},
      {"all_proxy", http.url("localhost", "/tmrConfig.json")},
      {"ALL_PROXY", http.url("/tmrConfig.json")},
      {"https_proxy", https.url("localhost", "/tmrConfig.json")},
      {"HTTPS_PROXY", https.url("localhost", "/tmrConfig.json")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " for " + c.url);
    ScopedEnv variable(c.variable, proxy.url().c_str());
    WebRequest req = Web::Get(c.url);
    runUntilDone(req);
    EXPECT_TRUE(req.succeeded()) << req.error();
    EXPECT_EQ(req.text(), "direct");
  }
  EXPECT_EQ(proxy.seen(), std::vector<std::string>{});
}

// A proxy named in the settings carries https requests through a tunnel; plain http, which only
// ever goes to a loopback server, still goes straight there.
TEST_F(WebTest, AConfiguredProxyCarriesHttpsOnly) {
  TempFolder tmp;
  const TestCertificate cert = TestCertificate::create(tmp.path());
  LocalHttpServer http;
  LocalHttpServer https(cert.certFile, cert.keyFile);
  serveDirect(http);
  serveDirect(https);
  RecordingProxy proxy;
  setWeb([&](WebSettings& w) {
    w.caFile = cert.certFile.string();
    w.proxy = proxy.url();
  });

  WebRequest plain = Web::Get(http.url("/tmrConfig.json"));
  runUntilDone(plain);
  EXPECT_TRUE(plain.succeeded()) << plain.error();
  EXPECT_EQ(plain.text(), "direct");
  EXPECT_EQ(proxy.seen(), std::vector<std::string>{});

  WebRequest tunnelled = Web::Get(https.url("localhost", "/tmrConfig.json"));
  runUntilDone(tunnelled);
  EXPECT_FALSE(tunnelled.succeeded()) << "this proxy opens no tunnels";
  EXPECT_EQ(proxy.seen(),
            std::vector<std::string>{"CONNECT localhost:" + std::to_string(https.port())});
}

// Timeouts far beyond any sane setting must not wrap around into an instant one.
TEST_F(WebTest, AHugeTimeoutWaitsAsLongAsTheServerTakes) {
  LocalHttpServer http;
  http.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    res.set_content("late", "text/plain");
  });
  http.start();
  for (float huge : {1e16f, 1e30f}) {
    SCOPED_TRACE(huge);
    setWeb([&](WebSettings& w) {
      w.connectTimeout = huge;
      w.totalTimeout = huge;
    });
    WebRequest req = Web::Get(http.url("/slow"));
    runUntilDone(req);
    EXPECT_TRUE(req.succeeded()) << req.error();
    EXPECT_EQ(req.text(), "late");
  }
}

class Fetcher : public Behaviour {
 public:
  std::string url;
  std::vector<std::string> steps;
  Routine Fetch() {
    WebRequest req = Web::Get(url);
    steps.push_back("sent");
    // By reference: GCC 12 destroys the by-value captures of a lambda made inside a co_await
    // expression twice.
    co_await WaitUntil([&req] { return req.isDone(); });
    steps.push_back(req.succeeded() ? "body:" + req.text() : "error:" + req.error());
  }
};

TEST_F(WebTest, ASequenceWaitsForItsRequest) {
  LocalHttpServer http;
  http.server().Get("/f", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  http.start();
  auto& fetcher = GameObject::Create("Menu").AddComponent<Fetcher>();
  fetcher.url = http.url("/f");
  fetcher.StartCoroutine(fetcher.Fetch());
  EXPECT_EQ(fetcher.steps, (std::vector<std::string>{"sent"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fetcher.steps.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    engine->step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(fetcher.steps, (std::vector<std::string>{"sent", "body:hello"}));
}

TEST_F(WebTest, ACallbackWithAnOwnerIsDroppedWhenTheOwnerGoesFirst) {
  LocalHttpServer http;
  http.server().Get("/f", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("x", "text/plain");
  });
  http.start();
  GameObject& owner = GameObject::Create("Owner");
  int ownedCalls = 0, plainCalls = 0;
  WebRequest req = Web::Get(http.url("/f"));
  req.onComplete(owner, [&](const WebRequest&) { ++ownedCalls; });
  req.onComplete([&](const WebRequest&) { ++plainCalls; });
  Destroy(&owner);
  runUntilDone(req);
  EXPECT_EQ(ownedCalls, 0);
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(WebTest, AnEngineStoppedWithRequestsInFlightCancelsThemSafely) {
  StallingServer stalling;  // would hold the request for the whole default 30 s
  bool called = false;
  WebRequest req =
      Web::Get("http://127.0.0.1:" + std::to_string(stalling.port()) + "/tmrConfig.json");
  req.onComplete([&](const WebRequest&) { called = true; });
  engine->step(1.0f / 60.0f);
  EXPECT_EQ(engine->system<WebSystem>()->pending(), 1u);
  engine.reset();  // joins the worker; returns without waiting for the server
  EXPECT_TRUE(req.isDone()) << "the handle outlives its engine";
  EXPECT_FALSE(req.succeeded());
  EXPECT_THAT(req.error(), HasSubstr("cancelled"));
  EXPECT_FALSE(called) << "callbacks of a stopped engine are dropped";
}

TEST(WebWithoutEngineTest, ARequestWithNoEngineEndsAtOnceWithAnError) {
  WebRequest req = Web::Get("https://127.0.0.1/tmrConfig.json");
  EXPECT_TRUE(req.isDone());
  EXPECT_FALSE(req.succeeded());
  EXPECT_THAT(req.error(), HasSubstr("no engine"));
  EXPECT_FALSE(WebRequest().succeeded());
}

TEST(WebAddressTest, HttpsOnlyWithPlainHttpForLoopbackHosts) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://config.example.org/tmrConfig.json", true},
      {"HTTPS://config.example.org/tmrConfig.json", true},
      {"http://127.0.0.1:8080/tmrConfig.json", true},
      {"http://127.200.3.4/", true},
      {"http://[::1]:9000/InsertUser.php", true},
      {"http://localhost/x", true},
      {"http://LocalHost/x", true},
      {"http://example.org/tmrConfig.json", false},
      {"http://127.0.0.1.example.org/", false},
      {"http://localhost.example.org/", false},
      {"http://128.0.0.1/", false},
      {"http://[::2]/", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/f", false},
      {"https://user:secret@example.org/", false},
      {"config.example.org/tmrConfig.json", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebAddress::refusal(c.url).empty(), c.allowed) << c.url;
  }
}

}  // namespace
}  // namespace tw::test
