// The shipped Slingshot main menu ("MainMenu") on a fresh engine per test, with an in-memory
// store, the settings and the shared state the menu touches back at their start-up values, and
// a few ways to read the menu as a player sees it.
#pragma once

#include "navigation_fixture.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "navigation/main_menu_controller.h"
#include "platform/ads/ad_test_control.h"
#include "platform/system/settings.h"
#include "presentation/audio_manager.h"
#include "support/log_capture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace tw::test {

class MainMenuTest : public NavigationTest {
 protected:
  void SetUp() override {
    savedSettings_ = Settings::current();
    resetSharedState();
    NavigationTest::SetUp();
  }
  void TearDown() override {
    NavigationTest::TearDown();
    Settings::setCurrent(savedSettings_);
    resetSharedState();
  }
  std::string assetFolder() const override { return TW_ASSET_DIR; }

  // Global's remote-configuration fields at their built-in values, nothing fetched yet.
  static void resetSharedState() {
    Global::world = "N";
    Global::exitLevel = 1;
    Global::loadedFromServer = false;
    Global::AdGap1 = 60.0f;
    Global::AdGap2 = 55.0f;
    Global::AdGap3 = 50.0f;
    Global::AdGap4 = 50.0f;
    Global::backFillAdGap = 60.0f;
    Global::backFillAdGapToContinue = 180.0f;
    Global::const1 = 30.0f;
    Global::retryCount1 = 3;
    Global::retryCount2 = 3;
    Global::retryCount3 = 2;
    Global::retryCount4 = 2;
    Global::backFillAds = true;
    Global::useAnalytics = false;
    Global::bannerLevel = 3;
    AudioManager::instance = nullptr;
    AdTestControl::reset();
  }

  void setWeb(const std::function<void(WebSettings&)>& change) {
    Settings s = Settings::current();
    change(s.web);
    Settings::setCurrent(s);
  }

  MainMenuController& menu() { return component<MainMenuController>("Canvas/Menu"); }
  // Whether the object at `path` (a path from the roots, "Canvas/...") is shown.
  bool shown(const std::string& path) { return GameObject::Find(path) != nullptr; }

  // Steps frames (a little real time apart, for the web worker) until `done` or 20 s have
  // passed. The bound only keeps a broken build from hanging; no test depends on the time.
  void runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done()) << "the menu did not get there in time";
  }

  // The world buttons ask for the level select: it loads when the build has it, and a build
  // without it logs the refused load and stays.
  bool levelSelectAsked(const LogCapture& log) {
    return activeScene() == "LEVEL_SELECT_new" || log.contains("error", "'LEVEL_SELECT_new'");
  }

 private:
  Settings savedSettings_;
};

}  // namespace tw::test
