/*
 * Checks that the JSON dumps of the Global and GlobalValue statics show values set moments before.
 * Those statics are shared by the whole process, so each change is undone at the end.
 */
#include "core/global.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/global_dump.h"

namespace {

// The sections are read when the dump is built, not copied when they are registered.
TEST(GlobalDump, SectionsShowTheCurrentValues) {
  const int level = Global::currentLevel;
  const float interval = Global::AdInterval;
  Global::currentLevel = 117;
  Global::AdInterval = 45.5f;
  Global::botList.emplace_back();
  Global::botList.emplace_back();
  GlobalValue::isMusic = !GlobalValue::isMusic;

  nlohmann::json global = dumpGlobal();
  nlohmann::json globalValue = dumpGlobalValue();
  EXPECT_EQ(global["currentLevel"], 117);
  // 45.5 is exact in binary, so the float field equals the double literal.
  EXPECT_EQ(global["AdInterval"], 45.5);
  EXPECT_EQ(global["botList"], Global::botList.size());
  EXPECT_EQ(global["brokenBotList"], Global::brokenBotList.size());
  EXPECT_EQ(global["world"], Global::world);
  EXPECT_EQ(globalValue["isMusic"], GlobalValue::isMusic);
  EXPECT_EQ(globalValue["perfectLevel"], "perfectLevel");
  EXPECT_EQ(global.size(), 37u) << "every field of Global";
  EXPECT_EQ(globalValue.size(), 8u) << "every field of GlobalValue";

  // A failed EXPECT does not leave the test, so these restoring lines still run.
  Global::currentLevel = level;
  Global::AdInterval = interval;
  Global::botList.pop_back();
  Global::botList.pop_back();
  GlobalValue::isMusic = !GlobalValue::isMusic;
}

}  // namespace
