// RewardBasedVideoAd: the primary network's rewarded video, one shared object per process.
//
//   RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
//   video.OnAdRewarded.add(*this, [this](const Reward& r) { ... });
//   video.LoadAd(AdRequest::Builder().Build(), Settings::current().adIds.gibbetRewarded);
//   if (video.IsLoaded()) video.Show();
//
// Promises:
// - Instance() is the same object for the whole process, across scenes and engines; every
//   subscriber sees every event of it, in the order they subscribed (each game's controller and
//   the Gibbet level manager listen to the same video).
// - A load names the ad unit it loads for. A load while a video is loading, loaded or showing is
//   ignored.
// - Events come on the main thread at the start of a frame: OnAdLoaded or OnAdFailedToLoad after
//   a load; OnAdOpening then OnAdStarted after Show(); OnAdRewarded (amount and type) when the
//   countdown ends; OnAdLeavingApplication when the player taps the video; OnAdClosed when it is
//   closed. OnAdRewarded always comes before OnAdClosed when the reward was earned; a video quit
//   early sends OnAdClosed alone.
// - Subscribe with an owner (`add(*this, ...)`) from components: the object outlives every scene,
//   and a handler whose owner is gone is skipped.
// Main thread only.
#pragma once

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/local_ad_network.h"

#include <array>
#include <cstdint>
#include <string>

namespace tw {

class RewardBasedVideoAd : private AdSlotClient {
 public:
  static RewardBasedVideoAd& Instance();

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  void Show();

  // The ad unit of the last load ("" before any).
  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<const Reward&> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  // Drops every handler and the video's state (tests, through AdTestControl::reset).
  void resetForTests();

 private:
  RewardBasedVideoAd() = default;
  ~RewardBasedVideoAd() override = default;
  LocalAdNetwork::SlotId slot();

  void slotLoaded() override { OnAdLoaded.raise(); }
  void slotFailedToLoad(const std::string& message) override {
    OnAdFailedToLoad.raise(AdFailedToLoadEventArgs{message});
  }
  void slotOpened() override { OnAdOpening.raise(); }
  void slotStarted() override { OnAdStarted.raise(); }
  void slotRewarded(const Reward& reward) override { OnAdRewarded.raise(reward); }
  void slotClicked() override { OnAdLeavingApplication.raise(); }
  void slotClosed() override { OnAdClosed.raise(); }

  std::string adUnitId_;
  LocalAdNetwork::SlotId slot_ = 0;
};

// The ids of one set of handlers attached to the seven events of a rewarded video, in the order
// the events are declared, so that the set can be taken off again as a whole (a controller that
// attaches its handlers once per process and not once per level keeps one of these).
struct RewardedVideoHandlers {
  RewardBasedVideoAd* video = nullptr;
  std::array<std::uint64_t, 7> ids{};

  // Removes every handler of the set from `video` and forgets it; nothing when none is attached.
  void detach();
};

}  // namespace tw
