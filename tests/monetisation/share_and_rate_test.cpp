/*
 * Presses the share, rate and paid-edition buttons of two menus and checks what leaves the game:
 * Android bridge calls, opened addresses, the clipboard, toasts and analytics events. The order of
 * a test matters: settings first, then the menus that read them, then cleared records, then the
 * press. Rate and paid-edition buttons act during the press itself, while a share goes out only
 * when the frame ends, so share tests must step the engine before looking.
 */
#include "monetisation/share_and_rate.h"

#include "platform/analytics/analytics.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/android_bridge.h"
#include "platform/system/device.h"
#include "platform/system/settings.h"
#include "platform/ui/button.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// The menus of tests/fixtures/monetisation: a VelmoraShareAndRate on "GibbetMenu", a
// ShareAndRate on "SlingshotMenu", and one button per operation bound to them in the file
// ("Canvas/GibbetShare", "Canvas/SlingshotRate", ...).
class ShareAndRateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are shared by the whole process, so the old ones are kept for TearDown. The
    // copy changes only the store values the addresses are built from.
    saved = Settings::current();
    Settings s = saved;
    s.store.gameId = "com.tarnwick.game";
    s.store.slingshotId = "com.brisklet.slingshot";
    s.store.slingshotProId = "com.brisklet.slingshot.pro";
    s.store.webStoreHost = "shop.example";
    Settings::setCurrent(s);
    clearRecords();
  }
  void TearDown() override {
    // The engine goes first, so its components are destroyed while the test's settings are still
    // in force; clearing the records last keeps anything noted on the way out from the next test.
    engine.reset();
    Settings::setCurrent(saved);
    clearRecords();
  }

  static void clearRecords() {
    AndroidBridge::clearCalls();
    Device::clearRecords();
    Analytics::clear();
  }

  // The components read the settings when they are made, so a test changes them first.
  void loadMenus() {
    // Dropping the old engine first keeps two from being alive at once, since make_unique would
    // otherwise build the new one before the assignment destroyed the old.
    engine.reset();
    engine = std::make_unique<Engine>(
        std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/monetisation"));
    engine->loadSceneNow("Menus");
    // One frame passes before any press, so the menu's components have had a step to start in.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }
  // Calls the button's operation directly, without pointer input and without running a frame. A
  // missing button fails the test but returns only from this helper, so the caller carries on with
  // its checks.
  void press(const std::string& button) {
    GameObject* o = GameObject::Find("Canvas/" + button);
    ASSERT_NE(o, nullptr) << button;
    o->GetComponent<ui::Button>()->Press();
  }

  // Flattens each recorded call to one line: the kind, then class and member joined by a dot, then
  // the arguments. Text arguments appear in quotes, as in call android.content.Intent.setType
  // "text/plain".
  static std::vector<std::string> bridgeCalls() {
    std::vector<std::string> seen;
    for (const auto& c : AndroidBridge::calls()) {
      std::string line = c.kind + " " + c.className + "." + c.member;
      for (const auto& a : c.args) line += " " + a;
      seen.push_back(line);
    }
    return seen;
  }

  Settings saved;
  std::unique_ptr<Engine> engine;
};

TEST_F(ShareAndRateTest, ShareButtonsSendTheStorePageThroughTheShareSheetAtTheEndOfTheFrame) {
  struct Case {
    const char* button;
    const char* subject;
    const char* body;
  };
  const Case cases[] = {
      {"GibbetShare", "Tarnwick", "https://shop.example/store/apps/details?id=com.tarnwick.game"},
      {"SlingshotShare", "Brisklet", "https://shop.example/store/apps/details?id=com.brisklet.slingshot"},
  };
  loadMenus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    clearRecords();
    press(c.button);
    EXPECT_TRUE(AndroidBridge::calls().empty()) << "the share waits for the end of the frame";
    frames(1);
    // The bridge records text arguments with their quotes, so the expected values need them too.
    const std::string subject = std::string("\"") + c.subject + "\"";
    const std::string body = std::string("\"") + c.body + "\"";
    // The order is part of the check: the subject and text must be on the intent before the
    // chooser wraps it and the activity starts.
    EXPECT_THAT(bridgeCalls(),
                ElementsAre("new android.content.Intent.<init>",
                            "getStatic android.content.Intent.ACTION_SEND",
                            "call android.content.Intent.setAction \"android.intent.action.SEND\"",
                            "call android.content.Intent.setType \"text/plain\"",
                            "getStatic android.content.Intent.EXTRA_SUBJECT",
                            "call android.content.Intent.putExtra \"android.intent.extra.SUBJECT\" " + subject,
                            "getStatic android.content.Intent.EXTRA_TEXT",
                            "call android.content.Intent.putExtra \"android.intent.extra.TEXT\" " + body,
                            "callStatic android.content.Intent.createChooser <android.content.Intent> \"Share Via\"",
                            "getStatic com.tarnwick.engine.Player.currentActivity",
                            "call android.app.Activity.startActivity <android.content.Intent>"));
    // The desktop share sheet: the text on the clipboard and a toast saying so.
    EXPECT_EQ(Device::clipboardText(), c.body);
    EXPECT_EQ(Device::toasts().size(), 1u);
    EXPECT_TRUE(Device::openedUrls().empty());
    // Further frames would show a share that stayed pending and went out again; the count must
    // remain at the eleven calls listed above.
    frames(3);
    EXPECT_EQ(AndroidBridge::calls().size(), 11u) << "one press shares once";
  }
}

TEST_F(ShareAndRateTest, RateAndProButtonsOpenTheirStoreAddresses) {
  struct Case {
    const char* button;
    const char* url;
    bool proEvent;
  };
  // The Gibbet menu opens web pages and uses one id for both buttons; the slingshot menu opens
  // market addresses and has a separate id for its paid edition.
  const Case cases[] = {
      {"GibbetRate", "https://shop.example/store/apps/details?id=com.tarnwick.game", false},
      {"GibbetPro", "https://shop.example/store/apps/details?id=com.tarnwick.game", true},
      {"SlingshotRate", "market://details?id=com.brisklet.slingshot", false},
      {"SlingshotPro", "market://details?id=com.brisklet.slingshot.pro", true},
  };
  loadMenus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    clearRecords();
    LogCapture log;
    press(c.button);
    // Checked before any frame runs, because these buttons open their address during the press.
    EXPECT_THAT(Device::openedUrls(), ElementsAre(c.url));
    const auto events = Analytics::recent();
    if (c.proEvent) {
      ASSERT_EQ(events.size(), 1u);
      // The spaces around the name are part of the event name.
      EXPECT_EQ(events[0].name, " PRO ");
      EXPECT_EQ(events[0].values, (AnalyticsValues{{"PRO", std::string("PLAYSTORE")}}));
      EXPECT_TRUE(log.contains("info", "PRO LINK CODE HERE"));
    } else {
      EXPECT_TRUE(events.empty());
    }
    // A frame has to end before the empty bridge proves anything, as a share would only go out
    // then.
    frames(1);
    EXPECT_TRUE(AndroidBridge::calls().empty());
  }
}

// Without the id (or the host) an address needs there is nothing to open or share: the log
// names the missing setting, no address goes out, and the paid-edition event is still sent.
TEST_F(ShareAndRateTest, AMissingIdOpensNothingAndSaysWhichSettingIsMissing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*unset)(StoreSettings&);
    const char* button;
    const char* setting;
  };
  const Case cases[] = {
      {"no game id", [](StoreSettings& s) { s.gameId.clear(); }, "GibbetRate", "store.gameId"},
      {"no game id", [](StoreSettings& s) { s.gameId.clear(); }, "GibbetPro", "store.gameId"},
      {"no game id", [](StoreSettings& s) { s.gameId.clear(); }, "GibbetShare", "store.gameId"},
      {"no web host", [](StoreSettings& s) { s.webStoreHost.clear(); }, "GibbetRate", "store.webStoreHost"},
      {"no web host", [](StoreSettings& s) { s.webStoreHost.clear(); }, "SlingshotShare", "store.webStoreHost"},
      {"no slingshot id", [](StoreSettings& s) { s.slingshotId.clear(); }, "SlingshotRate", "store.slingshotId"},
      {"no slingshot id", [](StoreSettings& s) { s.slingshotId.clear(); }, "SlingshotShare", "store.slingshotId"},
      {"no paid edition id", [](StoreSettings& s) { s.slingshotProId.clear(); }, "SlingshotPro", "store.slingshotProId"},
  };
  // Every case starts again from this complete copy, so only one setting is missing at a time.
  const Settings configured = Settings::current();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.button);
    Settings s = configured;
    c.unset(s.store);
    Settings::setCurrent(s);
    loadMenus();
    clearRecords();
    // Capture starts after the menus have loaded, so the error has to come from the press or the
    // frames after it.
    LogCapture log;
    press(c.button);
    frames(2);
    EXPECT_TRUE(Device::openedUrls().empty());
    EXPECT_TRUE(AndroidBridge::calls().empty());
    EXPECT_TRUE(Device::clipboardText().empty());
    EXPECT_TRUE(log.contains("error", c.setting)) << "the log names " << c.setting;
    // Only the paid-edition buttons have Pro in their names, and they send their event even when
    // no address can be opened.
    const bool pro = std::string(c.button).find("Pro") != std::string::npos;
    EXPECT_EQ(Analytics::recent().size(), pro ? 1u : 0u);
  }
}

// The other menu's ids are not needed: a Gibbet menu without the slingshot ids still works.
TEST_F(ShareAndRateTest, EachMenuNeedsOnlyItsOwnIds) {
  Settings s = Settings::current();
  s.store.slingshotId.clear();
  s.store.slingshotProId.clear();
  Settings::setCurrent(s);
  loadMenus();
  press("GibbetRate");
  press("GibbetShare");
  frames(1);
  // One address only, from the rate button; the share leaves its text on the clipboard and opens
  // nothing.
  EXPECT_THAT(Device::openedUrls(),
              ElementsAre("https://shop.example/store/apps/details?id=com.tarnwick.game"));
  EXPECT_EQ(Device::clipboardText(), "https://shop.example/store/apps/details?id=com.tarnwick.game");
}

}  // namespace
}  // namespace tw::test
