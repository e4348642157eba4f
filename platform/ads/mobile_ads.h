// MobileAds: the primary ad network's SDK as a whole.
//
// Initialising records the application id (empty text when none is configured); the local ad
// network serves ads with or without it, as the vendor's SDK does before its initialisation
// completes. The iOS background switch has no effect on this platform; it is kept so that game
// code reads the same everywhere.
#pragma once

#include <string>

namespace tw {

struct MobileAds {
  static void Initialize(const std::string& appId);
  static void SetiOSAppPauseOnBackground(bool pause);

  static bool isInitialized();
  // How many times Initialize was called (the game initialises at every level start).
  static int initializeCount();
  static const std::string& appId();
  static bool iOSAppPauseOnBackground();
  // Back to the state at start-up (tests).
  static void reset();
};

}  // namespace tw
