/*
 * Moves the remote configuration between JSON text and Global. The path is parse, which starts
 * from a snapshot of Global and lays the file's keys over it, then copyToGlobal, which the caller
 * runs on the result. A new setting has to be added to describe, fromGlobal and copyToGlobal
 * alike, or it is not read, loses its current value or never takes effect.
 */
#include "navigation/game_config.h"

#include "core/global.h"

#include <cmath>

void GameConfig::describe(tw::JsonFields<GameConfig>& f) {
  f.field("adGap1", &GameConfig::adGap1)
      .field("adGap2", &GameConfig::adGap2)
      .field("adGap3", &GameConfig::adGap3)
      .field("adGap4", &GameConfig::adGap4)
      .field("const1", &GameConfig::const1)
      .field("retryCount1", &GameConfig::retryCount1)
      .field("retryCount2", &GameConfig::retryCount2)
      .field("retryCount3", &GameConfig::retryCount3)
      .field("retryCount4", &GameConfig::retryCount4)
      .field("backFillAds", &GameConfig::backFillAds)
      .field("useAnalytics", &GameConfig::useAnalytics)
      .field("bannerLevel", &GameConfig::bannerLevel)
      .field("backFillAdGap", &GameConfig::backFillAdGap)
      .field("backFillAdGapToContinue", &GameConfig::backFillAdGapToContinue);
}

namespace {
// Rounds to the nearest second, halves away from zero: 59.5 becomes 60 and 59.4 becomes 59. A
// plain cast would turn 59.99 into 59.
int wholeSeconds(float seconds) {
  return static_cast<int>(std::lround(seconds));
}
}  // namespace

GameConfig GameConfig::fromGlobal() {
  GameConfig c;
  c.adGap1 = wholeSeconds(Global::AdGap1);
  c.adGap2 = wholeSeconds(Global::AdGap2);
  c.adGap3 = wholeSeconds(Global::AdGap3);
  c.adGap4 = wholeSeconds(Global::AdGap4);
  c.const1 = Global::const1;
  c.retryCount1 = Global::retryCount1;
  c.retryCount2 = Global::retryCount2;
  c.retryCount3 = Global::retryCount3;
  c.retryCount4 = Global::retryCount4;
  c.backFillAds = Global::backFillAds;
  c.useAnalytics = Global::useAnalytics;
  c.bannerLevel = Global::bannerLevel;
  c.backFillAdGap = wholeSeconds(Global::backFillAdGap);
  c.backFillAdGapToContinue = wholeSeconds(Global::backFillAdGapToContinue);
  return c;
}

// Works on a local record, so when fill throws, Global is still untouched.
GameConfig GameConfig::parse(std::string_view text) {
  GameConfig c = fromGlobal();
  tw::JsonRecords::fill(c, text, kFileName);
  return c;
}

// Gaps come back as whole numbers even where the file did not name them: a gap of 59.5 in Global
// is 60 after a parse and a copy.
void GameConfig::copyToGlobal() const {
  Global::AdGap1 = static_cast<float>(adGap1);
  Global::AdGap2 = static_cast<float>(adGap2);
  Global::AdGap3 = static_cast<float>(adGap3);
  Global::AdGap4 = static_cast<float>(adGap4);
  Global::const1 = const1;
  Global::retryCount1 = retryCount1;
  Global::retryCount2 = retryCount2;
  Global::retryCount3 = retryCount3;
  Global::retryCount4 = retryCount4;
  Global::backFillAds = backFillAds;
  Global::useAnalytics = useAnalytics;
  Global::bannerLevel = bannerLevel;
  Global::backFillAdGap = static_cast<float>(backFillAdGap);
  Global::backFillAdGapToContinue = static_cast<float>(backFillAdGapToContinue);
}
