/*
 * Turns the static fields of the two shared-state classes into JSON objects and hooks both
 * builders into the state dump. Registration happens as a side effect of initialising a constant
 * at namespace scope, so no start-up code has to call it. The builders only read the fields, and
 * each call takes a fresh snapshot. A field added to either class appears in the dump only once it
 * is also listed here by hand.
 */
#include "core/global.h"

#include <nlohmann/json.hpp>

#include "core/global_dump.h"
#include "platform/scene/state_dump.h"

// Each inner pair starts with a string, which is what makes the JSON library build an object from
// the braces instead of an array. The two lists contribute size() only, so entries are counted
// without looking at what they refer to.
nlohmann::json dumpGlobal() {
  return nlohmann::json{
      {"currentLevel", Global::currentLevel},
      {"world", Global::world},
      {"target", Global::target},
      {"count", Global::count},
      {"birdCount", Global::birdCount},
      {"TotalbirdCount", Global::TotalbirdCount},
      {"botList", Global::botList.size()},
      {"brokenBotList", Global::brokenBotList.size()},
      {"isBottleCollission", Global::isBottleCollission},
      {"rewardUsed", Global::rewardUsed},
      {"retryCount", Global::retryCount},
      {"retryCount1", Global::retryCount1},
      {"retryCount2", Global::retryCount2},
      {"retryCount3", Global::retryCount3},
      {"retryCount4", Global::retryCount4},
      {"noOfTries", Global::noOfTries},
      {"isSkipActive", Global::isSkipActive},
      {"isContinuePopActive", Global::isContinuePopActive},
      {"isRewardVidAvail", Global::isRewardVidAvail},
      {"tutorialDisplaye", Global::tutorialDisplaye},
      {"fromLevelSelection", Global::fromLevelSelection},
      {"exitLevel", Global::exitLevel},
      {"lastAdDisplayTime", Global::lastAdDisplayTime},
      {"isFirstTime", Global::isFirstTime},
      {"isLaunchAdDisplayed", Global::isLaunchAdDisplayed},
      {"bannerLevel", Global::bannerLevel},
      {"AdInterval", Global::AdInterval},
      {"AdGap1", Global::AdGap1},
      {"AdGap2", Global::AdGap2},
      {"AdGap3", Global::AdGap3},
      {"AdGap4", Global::AdGap4},
      {"backFillAdGap", Global::backFillAdGap},
      {"backFillAdGapToContinue", Global::backFillAdGapToContinue},
      {"const1", Global::const1},
      {"backFillAds", Global::backFillAds},
      {"useAnalytics", Global::useAnalytics},
      {"loadedFromServer", Global::loadedFromServer},
  };
}

// The levelReached, totalScore and perfectLevel entries show the key names held in those strings,
// not the progress stored under them.
nlohmann::json dumpGlobalValue() {
  return nlohmann::json{
      {"isSound", GlobalValue::isSound},
      {"isMusic", GlobalValue::isMusic},
      {"Gibbets_CurrentLevel", GlobalValue::Gibbets_CurrentLevel},
      {"levelReached", GlobalValue::levelReached},
      {"totalScore", GlobalValue::totalScore},
      {"perfectLevel", GlobalValue::perfectLevel},
      {"totalStarGot", GlobalValue::totalStarGot},
      {"totalScoreGot", GlobalValue::totalScoreGot},
  };
}

namespace {

// The comma operator runs both registrations in order and then yields true for the constant. The
// functions are passed uncalled, so no field is read during static initialisation.
[[maybe_unused]] const bool registered =
    (tw::StateDump::addSection("Global", dumpGlobal),
     tw::StateDump::addSection("GlobalValue", dumpGlobalValue), true);

}  // namespace
