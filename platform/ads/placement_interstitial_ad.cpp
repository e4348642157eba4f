/*
 * Connects one slot of the second network to a set of assignable callbacks. The constructor
 * creates the slot with this object as its client, and each slot outcome passes through call(),
 * which decides whether the callback may run and contains its exceptions.
 */
#include "platform/ads/placement_interstitial_ad.h"

#include "platform/scene/game_object.h"
#include "platform/system/log.h"

#include <exception>

namespace tw {

template <typename F, typename... A>
void PlacementInterstitialAd::call(const F& f, A&&... args) {
  if (!f) return;
  // Without Register() the owner is not checked and callbacks run; after it, an empty owner_ means
  // the object was freed.
  if (registered_ && !owner_) return;
  // A copy: the callback may replace itself or dispose of this ad.
  F callback = f;
  try {
    // The callback may have destroyed this ad, so nothing after this line may use a member or `f`.
    callback(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    log::error("ads: a second-network callback threw: {}", e.what());
  } catch (...) {
    log::error("ads: a second-network callback threw");
  }
}

void PlacementInterstitialAd::slotLoaded() {
  call(InterstitialAdDidLoad);
}
void PlacementInterstitialAd::slotFailedToLoad(const std::string& message) {
  call(InterstitialAdDidFailWithError, message);
}
void PlacementInterstitialAd::slotOpened() {
  call(InterstitialAdWillLogImpression);
}
void PlacementInterstitialAd::slotClicked() {
  call(InterstitialAdDidClick);
}
void PlacementInterstitialAd::slotClosed() {
  call(InterstitialAdDidClose);
}

PlacementInterstitialAd::PlacementInterstitialAd(std::string placementId)
    : placementId_(std::move(placementId)) {
  slot_ = LocalAdNetwork::instance().createSlot(
      AdNetwork::Second, LocalAdNetwork::Format::Interstitial, placementId_, this);
}

PlacementInterstitialAd::~PlacementInterstitialAd() {
  Dispose();
}

void PlacementInterstitialAd::Register(GameObject& owner) {
  registered_ = true;
  owner_ = Ref<GameObject>(&owner);
}

void PlacementInterstitialAd::LoadAd() {
  LocalAdNetwork::instance().requestLoad(slot_);
}

bool PlacementInterstitialAd::IsValid() const {
  return LocalAdNetwork::instance().isLoaded(slot_);
}

bool PlacementInterstitialAd::Show() {
  return LocalAdNetwork::instance().show(slot_);
}

void PlacementInterstitialAd::Dispose() {
  if (slot_ == 0) return;
  LocalAdNetwork::instance().destroySlot(slot_);
  // Zero marks the ad as disposed, so the destructor's own Dispose() returns early after an
  // explicit one.
  slot_ = 0;
}

}  // namespace tw
