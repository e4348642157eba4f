// A fresh engine per test, with the scene fixtures of tests/fixtures/scene as its assets.
#pragma once

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    engine = std::make_unique<Engine>(
        std::make_shared<AssetLibrary>(std::string(TW_TEST_FIXTURES) + "/scene"));
  }
  void TearDown() override { engine.reset(); }

  void frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->step(seconds);
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
