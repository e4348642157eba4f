/*
 * Wraps one interstitial slot of the local ad network, which keeps the loading and showing state
 * and calls back through AdSlotClient.
 */
#include "platform/ads/interstitial_ad.h"

namespace tw {

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
  slot_ = LocalAdNetwork::instance().createSlot(
      AdNetwork::Primary, LocalAdNetwork::Format::Interstitial, adUnitId_, this);
}

InterstitialAd::~InterstitialAd() {
  Destroy();
}

void InterstitialAd::LoadAd(const AdRequest&) {
  LocalAdNetwork::instance().requestLoad(slot_);
}

bool InterstitialAd::IsLoaded() const {
  return LocalAdNetwork::instance().isLoaded(slot_);
}

void InterstitialAd::Show() {
  LocalAdNetwork::instance().show(slot_);
}

void InterstitialAd::Destroy() {
  // Zero marks a destroyed ad, so the destructor does nothing after an explicit Destroy().
  if (slot_ == 0) return;
  LocalAdNetwork::instance().destroySlot(slot_);
  slot_ = 0;
}

}  // namespace tw
