// BannerView: a banner of the primary network: a strip at an edge of the screen.
//
//   banner = std::make_unique<BannerView>(unit, AdSize::Banner, AdPosition::BottomLeft);
//   banner->LoadAd(AdRequest::Builder().Build());
//   banner->Show();
//
// Promises: once loaded the banner shows at its position unless hidden (Hide() and Show() switch
// it; both may come before the load completes). Of several banners at one position the one
// loaded or shown last is the one on the screen. Events come on the main thread at the start of
// a frame: OnAdLoaded or OnAdFailedToLoad after a load; a tap on the strip sends OnAdOpening,
// OnAdLeavingApplication and OnAdClosed, in that order (the local network has no page to open).
// After Destroy() (or the destructor) the strip is gone and no event arrives. Main thread only.
#pragma once

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/local_ad_network.h"

#include <string>

namespace tw {

class BannerView : private AdSlotClient {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView() override;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  // Loaded, not hidden and on top at its position: the strip is on the screen.
  bool isShowing() const;
  bool IsLoaded() const;
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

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
  void slotClicked() override;

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  LocalAdNetwork::SlotId slot_ = 0;
};

}  // namespace tw
