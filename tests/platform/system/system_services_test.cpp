/*
 * Tests the services that stand between the game and the operating system: language choice,
 * opening addresses, network reachability and the Java-style calls of the Android bridge.
 * Overrides, recorded calls, opened addresses, clipboard and toasts are static state shared by the
 * whole process, so a test clears or sets what it depends on before it acts. Environment variables
 * are changed under an EnvVar guard that puts the old state back when the test ends.
 */
#include "platform/scene/application.h"
#include "platform/system/android_bridge.h"
#include "platform/system/device.h"
#include "platform/system/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// Sets (or clears) an environment variable for one test, restoring it afterwards.
class EnvVar {
 public:
  // The old value is copied because the pointer from getenv may not survive a later setenv. The
  // name is kept as a bare pointer, so it must outlive the guard; string literals do.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Writes back the saved state whatever happened in between, so a test may call setenv on a
  // guarded name as often as it likes.
  ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  // Tells a variable that was set to an empty text from one that was not set at all, which must be
  // unset again.
  bool had_ = false;
};

TEST(LanguageTest, TagsAndNumbersMapToTheEnumeration) {
  struct Case {
    const char* input;
    SystemLanguage expected;
  };
  // Both "_" and "-" separate the parts, and an encoding or modifier such as ".UTF-8" or "@euro"
  // does not matter. A script tag does: "zh-Hans" is ChineseSimplified while "zh_CN" is plain
  // Chinese. Digits are read as an enumeration number, so "14" is French and "999", which has no
  // entry, is Unknown.
  const Case cases[] = {
      {"fr", SystemLanguage::French},        {"fr_CA.UTF-8", SystemLanguage::French},
      {"ar_EG.UTF-8", SystemLanguage::Arabic}, {"nl", SystemLanguage::Dutch},
      {"de_DE@euro", SystemLanguage::German}, {"it", SystemLanguage::Italian},
      {"ja_JP.UTF-8", SystemLanguage::Japanese}, {"pl", SystemLanguage::Polish},
      {"pt_BR", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
      {"es-419", SystemLanguage::Spanish},   {"tr_TR.UTF-8", SystemLanguage::Turkish},
      {"zh_CN.UTF-8", SystemLanguage::Chinese}, {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh-Hant-TW", SystemLanguage::ChineseTraditional}, {"vi_VN", SystemLanguage::Vietnamese},
      {"en_GB.UTF-8", SystemLanguage::English}, {"14", SystemLanguage::French},
      {"xx", SystemLanguage::Unknown},       {"999", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    // Stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(Language::parse(c.input).has_value()) << c.input;
    EXPECT_EQ(*Language::parse(c.input), c.expected) << c.input;
  }
  // No value is a different answer from Unknown: "xx" is a language that is not listed, "C" names
  // no language at all.
  EXPECT_FALSE(Language::parse("C").has_value());
  EXPECT_FALSE(Language::parse("").has_value());
  // The numbers other code compares against.
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
}

TEST(LanguageTest, CommandLineThenEnvironmentThenLocaleReadAtEachCall) {
  // LC_ALL and LC_MESSAGES take precedence over LANG by POSIX rules, so values from the machine
  // running the test could hide the one set here.
  EnvVar lcAll("LC_ALL", nullptr), lcMessages("LC_MESSAGES", nullptr);
  EnvVar lang("LANG", "de_DE.UTF-8");
  EnvVar tarnwick("TARNWICK_LANG", nullptr);
  Language::setOverride("");
  EXPECT_EQ(Language::system(), SystemLanguage::German);
  setenv("LANG", "C", 1);
  EXPECT_EQ(Language::system(), SystemLanguage::English) << "nothing usable gives English";
  setenv("TARNWICK_LANG", "ja", 1);
  EXPECT_EQ(Language::system(), SystemLanguage::Japanese);
  Language::setOverride("ar");
  EXPECT_EQ(Language::system(), SystemLanguage::Arabic);
  // Dropping the override brings back Japanese, not English: TARNWICK_LANG is still "ja" and
  // outranks LANG.
  Language::setOverride("");
  EXPECT_EQ(Language::system(), SystemLanguage::Japanese);
}

TEST(DeviceTest, OpenUrlHandsOnWebAndStoreAddressesOnly) {
  Device::clearRecords();
  EXPECT_TRUE(Device::OpenURL("https://example.org/app"));
  EXPECT_TRUE(Device::OpenURL("market://details?id=com.example.game"));
  // A refused address returns false and leaves no record, which is why the list below holds just
  // the two accepted ones, in call order.
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
  EXPECT_THAT(Device::openedUrls(),
              ElementsAre("https://example.org/app", "market://details?id=com.example.game"));
}

TEST(DeviceTest, ReachabilityCanBeForced) {
  Device::setReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
  // The forced value has to go first; otherwise the last check would pass without TARNWICK_OFFLINE
  // being read.
  Device::setReachabilityOverride(std::nullopt);
  EnvVar off("TARNWICK_OFFLINE", "1");
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
}

TEST(AndroidBridgeTest, AShareRecordsEveryCallInOrderAndCopiesTheText) {
  AndroidBridge::clearCalls();
  Device::clearRecords();
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intent("android.content.Intent");
  // The argument is evaluated before the call, so "getStatic ACTION_SEND" comes ahead of "call
  // setAction" in the record.
  intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
  intent.Call("setType", "text/plain");
  intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), "Brisklet");
  intent.Call("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), "https://store.example/app");
  AndroidJavaObject chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, "Share Via");
  AndroidJavaClass player(AndroidBridge::kPlayerClass);
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  activity.Call("startActivity", chooser);

  std::vector<std::string> seen;
  for (const auto& c : AndroidBridge::calls()) {
    // A line reads kind, member, arguments, for example: call setType "text/plain". Strings are
    // recorded with their quotes and objects as their class name in angle brackets. Only the
    // explicitly constructed intent yields a "new" entry; class handles and returned objects do
    // not.
    std::string line = c.kind + " " + c.member;
    for (const auto& a : c.args) line += " " + a;
    seen.push_back(line);
  }
  EXPECT_THAT(seen, ElementsAre("new <init>", "getStatic ACTION_SEND",
                                "call setAction \"android.intent.action.SEND\"",
                                "call setType \"text/plain\"", "getStatic EXTRA_SUBJECT",
                                "call putExtra \"android.intent.extra.SUBJECT\" \"Brisklet\"",
                                "getStatic EXTRA_TEXT",
                                "call putExtra \"android.intent.extra.TEXT\" \"https://store.example/app\"",
                                "callStatic createChooser <android.content.Intent> \"Share Via\"",
                                "getStatic currentActivity",
                                "call startActivity <android.content.Intent>"));
  // It is the EXTRA_TEXT value that reaches the clipboard, not the subject, and one toast goes
  // with it.
  EXPECT_EQ(Device::clipboardText(), "https://store.example/app");
  ASSERT_EQ(Device::toasts().size(), 1u);
}

}  // namespace
}  // namespace tw::test
