// A fresh local ad network and engine per test, with short delays, and a journal of events.
#pragma once

#include "platform/ads/ad_test_control.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine.h"
#include "platform/system/screen.h"
#include "platform/system/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class AdTest : public ::testing::Test {
 protected:
  // Frames of exactly 1/60 s; the delays below are whole numbers of frames.
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kLoadDelay = 0.5f;     // 30 frames
  static constexpr float kCloseDelay = 1.0f;    // 60 frames
  static constexpr float kRewardLength = 2.0f;  // 120 frames

  void SetUp() override {
    saved_ = Settings::current();
    Settings s;
    for (LocalAdNetworkSettings* n :
         {&s.localAds.primary, &s.localAds.second, &s.localAds.mediation}) {
      n->loadDelay = kLoadDelay;
      n->rewardAmount = 3;
      n->rewardType = "arrows";
    }
    s.localAds.interstitialCloseDelay = kCloseDelay;
    s.localAds.rewardedLength = kRewardLength;
    Settings::setCurrent(s);
    Screen::reset();
    AdTestControl::reset();
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine.reset();
    AdTestControl::reset();
    Settings::setCurrent(saved_);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kFrame);
  }
  void changeLocalAds(void (*change)(LocalAdSettings&)) {
    Settings s = Settings::current();
    change(s.localAds);
    Settings::setCurrent(s);
  }

  // A press and release of the pointer at (x, y) in top-left screen pixels, over two frames.
  void tap(float x, float y) {
    InputState& in = engine->system<InputSystem>()->state();
    const Vec2 at{x, static_cast<float>(Screen::height()) - y};
    in.push(InputEvent::mouseDown(0, at));
    in.push(InputEvent::mouseUp(0, at));
    frames(2);
  }
  void pressBack() {
    InputState& in = engine->system<InputSystem>()->state();
    in.push(InputEvent::keyDown(KeyCode::Escape));
    in.push(InputEvent::keyUp(KeyCode::Escape));
    frames(2);
  }

  std::vector<std::string> journal;
  std::unique_ptr<Engine> engine;

 private:
  Settings saved_;
};

}  // namespace tw::test
