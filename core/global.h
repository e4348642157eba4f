// Global and GlobalValue: the game's shared state that outlives scene loads.
//
// Global holds the run-time state of the Slingshot game, the navigation flags and the ad
// settings (those marked "config" are overwritten by the remote configuration when the Slingshot
// main menu first starts); GlobalValue holds the run-time values of the Gibbet game and the
// names of some of its stored keys. Every field starts with the value written here each time the
// process starts and keeps it across scene loads until one of its writers changes it; nothing
// resets either class as a whole.
//
// The state dump shows both classes as the sections "Global" and "GlobalValue", every field by
// its name; the two object lists appear as their number of entries.
//
// Main thread only, like all game logic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/ref.h"

namespace tw {
class GameObject;
class Component;
}  // namespace tw

class Global {
 public:
  Global() = delete;

  // Slingshot level being played or last played.
  static inline int currentLevel = 0;
  // World chosen in the Slingshot main menu: "N" Forest, "D" Desert, "S" Snow.
  static inline std::string world = "N";
  // Bottles that must fall to clear the level, and those fallen so far.
  static inline int target = 0;
  static inline int count = 0;
  // Balls thrown so far in the level, and balls available (the reward ball not counted).
  static inline int birdCount = 0;
  static inline int TotalbirdCount = 0;
  // Bottles already counted as fallen, so that each counts once. Only grows.
  static inline std::vector<tw::Ref<tw::GameObject>> botList;
  // Fracture components of shattered bottles and blocks whose fragments are to be deleted.
  // Only grows.
  static inline std::vector<tw::Ref<tw::Component>> brokenBotList;
  static inline bool isBottleCollission = false;
  static inline bool rewardUsed = false;
  // Retry allowance of the level, from retryCount1..4 by level range; reported in analytics.
  static inline int retryCount = 0;
  static inline int retryCount1 = 3;  // config
  static inline int retryCount2 = 3;  // config
  static inline int retryCount3 = 2;  // config
  static inline int retryCount4 = 2;  // config
  static inline int noOfTries = 0;
  static inline bool isSkipActive = false;
  static inline bool isContinuePopActive = false;
  static inline bool isRewardVidAvail = false;
  static inline bool tutorialDisplaye = false;
  static inline bool fromLevelSelection = false;
  static inline int exitLevel = 1;
  // Game-time seconds at which the last interstitial or rewarded video was shown.
  static inline float lastAdDisplayTime = 0.0f;
  static inline bool isFirstTime = true;
  static inline bool isLaunchAdDisplayed = false;
  static inline int bannerLevel = 3;  // config
  // Seconds between interstitials during Slingshot play.
  static inline float AdInterval = 120.0f;
  static inline float AdGap1 = 60.0f;                    // config, seconds
  static inline float AdGap2 = 55.0f;                    // config, seconds
  static inline float AdGap3 = 50.0f;                    // config, seconds
  static inline float AdGap4 = 50.0f;                    // config, seconds
  static inline float backFillAdGap = 60.0f;             // config, seconds
  static inline float backFillAdGapToContinue = 180.0f;  // config, seconds
  static inline float const1 = 30.0f;                    // config, seconds
  static inline bool backFillAds = true;                 // config
  static inline bool useAnalytics = false;               // config
  // The remote configuration has been asked for once (whatever the outcome).
  static inline bool loadedFromServer = false;
};

class GlobalValue {
 public:
  GlobalValue() = delete;

  // Gibbet sound effects and music; not stored, so every start begins with both on.
  static inline bool isSound = true;
  static inline bool isMusic = true;
  static inline int Gibbets_CurrentLevel = 0;
  // Names of stored keys (the last one a prefix followed by the level number).
  static inline std::string levelReached = "levelReached";
  static inline std::string totalScore = "totalScore";
  static inline std::string perfectLevel = "perfectLevel";
  // Sums shown by the Gibbet level select. The score total adds one stored 32-bit score per
  // level, so it is summed in 64 bits (it cannot overflow) and clamped where it is shown.
  static inline int totalStarGot = 0;
  static inline std::int64_t totalScoreGot = 0;
};
