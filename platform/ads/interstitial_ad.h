// InterstitialAd: a full-screen ad of the primary network for one ad unit.
//
//   auto ad = std::make_unique<InterstitialAd>(Settings::current().adIds.gibbetInterstitial);
//   ad->OnAdClosed += [] { ... };
//   ad->LoadAd(AdRequest::Builder().Build());
//   ...
//   if (ad->IsLoaded()) ad->Show();
//
// Promises: IsLoaded() turns true in the frame its OnAdLoaded arrives and stays true until the ad
// is shown; Show() on an ad that is not loaded does nothing. Events come on the main thread at
// the start of a frame: OnAdLoaded or OnAdFailedToLoad (with the reason) after a load;
// OnAdOpening after Show(); OnAdLeavingApplication when the player taps the ad; OnAdClosed when
// the player closes it. After Destroy() (or the destructor) no event of this ad arrives any more
// and every call does nothing; the overlay of a shown ad stays until the player closes it.
// Main thread only.
#pragma once

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/local_ad_network.h"

#include <string>

namespace tw {

class InterstitialAd : private AdSlotClient {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd() override;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return slot_ == 0; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 private:
  void slotLoaded() override { OnAdLoaded.raise(); }
  void slotFailedToLoad(const std::string& message) override {
    OnAdFailedToLoad.raise(AdFailedToLoadEventArgs{message});
  }
  void slotOpened() override { OnAdOpening.raise(); }
  void slotClicked() override { OnAdLeavingApplication.raise(); }
  void slotClosed() override { OnAdClosed.raise(); }

  std::string adUnitId_;
  LocalAdNetwork::SlotId slot_ = 0;
};

}  // namespace tw
