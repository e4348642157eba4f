/*
 * Runs the shared rewarded video on one primary-network slot, created on demand and reused for
 * later loads. Slot outcomes are raised as events by the overrides in the header, while
 * RewardedVideoHandlers takes a whole set of subscriptions off again.
 */
#include "platform/ads/reward_based_video_ad.h"

namespace tw {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  // Never destroyed: handlers and statics of the game may still reach it during exit.
  static RewardBasedVideoAd* video = new RewardBasedVideoAd();
  return *video;
}

LocalAdNetwork::SlotId RewardBasedVideoAd::slot() {
  auto& net = LocalAdNetwork::instance();
  if (net.state(slot_) == LocalAdNetwork::SlotState::None) {
    slot_ =
        net.createSlot(AdNetwork::Primary, LocalAdNetwork::Format::RewardedVideo, adUnitId_, this);
  }
  return slot_;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  auto& net = LocalAdNetwork::instance();
  const auto id = slot();
  // The unit changes only while the slot is idle, so adUnitId_ keeps naming the ad in progress:
  // LoadAd for "b" while "a" is loading leaves "a".
  if (net.state(id) == LocalAdNetwork::SlotState::Idle) {
    adUnitId_ = adUnitId;
    net.setUnit(id, adUnitId);
  }
  net.requestLoad(id);
}

bool RewardBasedVideoAd::IsLoaded() const {
  return LocalAdNetwork::instance().isLoaded(slot_);
}

void RewardBasedVideoAd::Show() {
  LocalAdNetwork::instance().show(slot());
}

void RewardBasedVideoAd::resetForTests() {
  OnAdLoaded.clear();
  OnAdFailedToLoad.clear();
  OnAdOpening.clear();
  OnAdStarted.clear();
  OnAdRewarded.clear();
  OnAdClosed.clear();
  OnAdLeavingApplication.clear();
  LocalAdNetwork::instance().destroySlot(slot_);
  slot_ = 0;
  adUnitId_.clear();
}

void RewardedVideoHandlers::detach() {
  // Ids are matched to events by index, so whoever fills the array must keep this order. The final
  // reset nulls `video`, which makes a second detach() do nothing.
  if (!video) return;
  video->OnAdLoaded.remove(ids[0]);
  video->OnAdFailedToLoad.remove(ids[1]);
  video->OnAdOpening.remove(ids[2]);
  video->OnAdStarted.remove(ids[3]);
  video->OnAdRewarded.remove(ids[4]);
  video->OnAdClosed.remove(ids[5]);
  video->OnAdLeavingApplication.remove(ids[6]);
  *this = {};
}

}  // namespace tw
