/*
 * Keeps the primary network's start-up record in one function-local State: the call count, the
 * last application id and the background switch. Nothing here contacts the ad network, so ads do
 * not depend on these calls.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/system/log.h"

namespace tw {
namespace {

struct State {
  int initializeCount = 0;
  std::string appId;
  bool pauseOnBackground = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void MobileAds::Initialize(const std::string& appId) {
  State& s = state();
  if (s.initializeCount == 0) {
    // The id itself is not logged: ids belong in the settings, not in logs.
    log::debug("ads: primary network initialised ({})",
               appId.empty() ? "no application id configured" : "application id set");
  }
  ++s.initializeCount;
  // The latest id wins, even an empty one: Initialize("a") then Initialize("") leaves a count of 2
  // and an empty id.
  s.appId = appId;
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
  state().pauseOnBackground = pause;
}

bool MobileAds::isInitialized() {
  return state().initializeCount > 0;
}
int MobileAds::initializeCount() {
  return state().initializeCount;
}
const std::string& MobileAds::appId() {
  return state().appId;
}
bool MobileAds::iOSAppPauseOnBackground() {
  return state().pauseOnBackground;
}
void MobileAds::reset() {
  state() = State{};
}

}  // namespace tw
