/*
 * Drives the local ad network for tests and tools through static calls that hold no state of their
 * own. They forward to the single LocalAdNetwork instance, which changes its state at once but
 * queues the resulting events, so handlers run only in a later network update. reset() also
 * reaches the rewarded video, the mediation agent and its events, and the SDK start-up.
 */
#include "platform/ads/ad_test_control.h"

#include "platform/ads/mediation.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/system/screen.h"

namespace tw {

void AdTestControl::reset() {
  RewardBasedVideoAd::Instance().resetForTests();
  Mediation::Agent().resetForTests();
  MediationEvents::clearAll();
  MobileAds::reset();
  LocalAdNetwork::instance().reset();
}

void AdTestControl::completeLoads(AdNetwork network, bool fill) {
  LocalAdNetwork::instance().completeLoads(network, fill);
}

void AdTestControl::setNetwork(AdNetwork network, std::optional<AdFill> fill,
                               std::optional<double> loadDelay) {
  // Replaces the network's whole override, so a std::nullopt here drops a fill or delay that an
  // earlier call had set.
  LocalAdNetwork::instance().setOverride(network, {fill, loadDelay});
}

void AdTestControl::clearNetwork(AdNetwork network) {
  LocalAdNetwork::instance().clearOverride(network);
}

bool AdTestControl::overlayShowing() {
  return LocalAdNetwork::instance().overlayShowing();
}
const AdOverlay* AdTestControl::overlay() {
  return LocalAdNetwork::instance().overlay();
}
bool AdTestControl::closeOverlay() {
  return LocalAdNetwork::instance().closeOverlay();
}
bool AdTestControl::finishCountdown() {
  return LocalAdNetwork::instance().finishCountdown();
}
bool AdTestControl::clickOverlay() {
  return LocalAdNetwork::instance().clickOverlay();
}

std::vector<LocalAdNetwork::BannerStrip> AdTestControl::visibleBanners() {
  return LocalAdNetwork::instance().visibleBanners(Screen::width(), Screen::height());
}

bool AdTestControl::clickBanner(LocalAdNetwork::SlotId slot) {
  return LocalAdNetwork::instance().clickBanner(slot);
}

}  // namespace tw
