// GameConfig: the remote configuration file "tmrConfig.json", a JSON object whose keys are the
// field names below, and its copy into Global.
//
//   { "adGap1": 60, "adGap2": 55, "adGap3": 50, "adGap4": 50, "const1": 30.0,
//     "retryCount1": 3, "retryCount2": 3, "retryCount3": 2, "retryCount4": 2,
//     "backFillAds": true, "useAnalytics": false, "bannerLevel": 3,
//     "backFillAdGap": 60, "backFillAdGapToContinue": 180 }
//
// The gaps are whole seconds in the file and float seconds in Global; const1 is a number of
// seconds as it is. Global::AdInterval is not configurable.
//
// A file read onto fromGlobal() changes only the keys it has: a key missing from the file keeps
// the value Global has now (its built-in one at the first fetch of a run), so a file without
// "adGap1" does not turn the gap into 0 and show an interstitial after every level. A text that
// is not JSON, or a value of the wrong type, changes nothing (parse throws tw::JsonRecordError
// naming the file and the field).
#pragma once

#include "platform/net/json_record.h"

#include <string_view>

struct GameConfig {
  static constexpr std::string_view kFileName = "tmrConfig.json";

  int adGap1 = 0;
  int adGap2 = 0;
  int adGap3 = 0;
  int adGap4 = 0;
  float const1 = 0.0f;
  int retryCount1 = 0;
  int retryCount2 = 0;
  int retryCount3 = 0;
  int retryCount4 = 0;
  bool backFillAds = false;
  bool useAnalytics = false;
  int bannerLevel = 0;
  int backFillAdGap = 0;
  int backFillAdGapToContinue = 0;

  static void describe(tw::JsonFields<GameConfig>& f);

  // The record holding what Global has now (the gaps rounded to whole seconds).
  static GameConfig fromGlobal();
  // fromGlobal() with the keys of `text` read over it. Throws tw::JsonRecordError when the text
  // is not JSON or a value does not fit its field.
  static GameConfig parse(std::string_view text);
  // Writes every field into Global, the gaps as float seconds.
  void copyToGlobal() const;
};
