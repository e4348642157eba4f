// Levels for the Slingshot ad controller: a level manager (switched off, the test moves its state)
// with the level canvas's result buttons and the canvas with its AdScript, played through engine
// frames against the local ad network. Each network's fill and load delay are set per test with
// AdTestControl::setNetwork; the interstitials' units are named so that the overlay tells which
// one is up.
#pragma once

#include "core/global.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_control.h"
#include "platform/ads/local_ad_network.h"
#include "platform/ads/mediation.h"
#include "platform/system/settings.h"
#include "slingshot/controls_fixture.h"

#include <string>
#include <vector>

namespace tw::test {

class AdScriptFixture : public ControlsTest {
 protected:
  static constexpr const char* kPrimaryUnit = "unit-primary";
  static constexpr const char* kSecondaryUnit = "unit-secondary";

  void SetUp() override {
    ControlsTest::SetUp();
    saved_ = Settings::current();
    Settings s = saved_;
    s.adIds.slingshotInterstitial = kPrimaryUnit;
    s.adIds.slingshotInterstitial2 = kSecondaryUnit;
    Settings::setCurrent(s);
    // Nothing loads unless a test says so.
    for (AdNetwork n : {AdNetwork::Primary, AdNetwork::Second, AdNetwork::Mediation}) {
      AdTestControl::setNetwork(n, AdFill::never(), 0.0);
    }
  }
  void TearDown() override {
    ControlsTest::TearDown();
    for (AdNetwork n : {AdNetwork::Primary, AdNetwork::Second, AdNetwork::Mediation}) {
      AdTestControl::clearNetwork(n);
    }
    Settings::setCurrent(saved_);
  }

  // Level `n`: its manager with the canvas's panels and buttons, and the canvas.
  static std::string level(int n) {
    return R"([
  {"name": "GameManager", "components": [{"type": "SLINGSHOT.GameManager", "enabled": false, "fields": {
    "currentLevel": )" + std::to_string(n) + R"(, "gameOverPanel": "LevelUI/gameOverPanel", "gameFailed": "LevelUI/gameFailed",
    "levelup": "LevelUI/gameOverPanel/levelup",
    "retry": "LevelUI/gameOverPanel/retry", "menu": "LevelUI/gameOverPanel/menu",
    "failRetry": "LevelUI/gameFailed/failRetry", "failMenu": "LevelUI/gameFailed/failMenu"}}]},
  {"template": "SlingshotLevelUI", "name": "LevelUI"}])";
  }
  static std::string sceneOf(int n) { return "LEVEL" + std::to_string(n); }

  // Declares the level scenes `levels` (and the level select) and starts the first.
  void startLevels(const std::vector<int>& levels) {
    for (int n : levels) scene(sceneOf(n), level(n));
    scene("LEVEL_SELECT_new");
    Global::currentLevel = levels.front();
    start(sceneOf(levels.front()));
  }
  // Loads level `n` (declared) as the next scene and runs its first frame.
  void enter(int n) {
    Global::currentLevel = n;
    SceneManager::LoadScene(sceneOf(n));
    steps(2);
    ASSERT_EQ(sceneName(), sceneOf(n));
  }

  AdScript& controller() { return *find("LevelUI")->GetComponent<AdScript>(); }

  // retry, menu, failRetry, failMenu: shown in their panels' own right.
  std::vector<bool> buttons() {
    std::vector<bool> out;
    for (const char* p : kButtons) out.push_back(find(p)->activeSelf());
    return out;
  }
  static std::vector<bool> all(bool on) { return {on, on, on, on}; }

  // The decision in the next frame comes one step later on the game clock: the last ad is put
  // `seconds` before it.
  void lastAdBeforeNextFrame(float seconds) {
    Global::lastAdDisplayTime = Time::time + Time::fixedDeltaTime - seconds;
  }

  // What the overlay shows: "primary", "secondary", "second", "mediation", "rewarded" or "".
  static std::string overlayShows() {
    const AdOverlay* o = AdTestControl::overlay();
    if (!o) return "";
    if (o->kind() == AdOverlay::Kind::RewardedVideo) return "rewarded";
    switch (o->network()) {
      case AdNetwork::Second:
        return "second";
      case AdNetwork::Mediation:
        return "mediation";
      case AdNetwork::Primary:
        break;
    }
    const std::string unit = LocalAdNetwork::instance().overlayUnit();
    return unit == kSecondaryUnit ? "secondary" : unit == kPrimaryUnit ? "primary" : unit;
  }

  inline static const char* const kButtons[] = {
      "LevelUI/gameOverPanel/retry", "LevelUI/gameOverPanel/menu", "LevelUI/gameFailed/failRetry",
      "LevelUI/gameFailed/failMenu"};

  Settings saved_;
};

}  // namespace tw::test
