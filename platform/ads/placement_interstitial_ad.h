// PlacementInterstitialAd: the second ad network's interstitial, for one placement.
//
//   interstitialAd = std::make_unique<PlacementInterstitialAd>(settings.secondNetworkPlacement);
//   interstitialAd->Register(gameObject());
//   interstitialAd->InterstitialAdDidLoad = [this] { isLoaded = true; };
//   interstitialAd->LoadAd();
//   ...
//   if (interstitialAd->IsValid()) interstitialAd->Show();
//
// Promises: each callback is one function, set by assignment (as the vendor's SDK has them);
// unset callbacks are skipped. They run on the main thread at the start of a frame:
// InterstitialAdDidLoad or InterstitialAdDidFailWithError (with the error) after a load;
// InterstitialAdWillLogImpression once the ad shows; InterstitialAdDidClick when the player taps
// it; InterstitialAdDidClose when it is closed. Once the registered owner object has been freed,
// no callback runs any more (they typically capture the owner's component). IsValid() is true
// while a loaded ad waits to be shown. After Dispose() (or the destructor) nothing arrives.
// Main thread only.
#pragma once

#include "platform/ads/local_ad_network.h"
#include "platform/scene/ref.h"

#include <functional>
#include <string>

namespace tw {

class GameObject;

class PlacementInterstitialAd : private AdSlotClient {
 public:
  explicit PlacementInterstitialAd(std::string placementId);
  ~PlacementInterstitialAd() override;
  PlacementInterstitialAd(const PlacementInterstitialAd&) = delete;
  PlacementInterstitialAd& operator=(const PlacementInterstitialAd&) = delete;

  // The object that owns the ad; callbacks stop once it is freed.
  void Register(GameObject& owner);
  void LoadAd();
  bool IsValid() const;
  // True when the ad showed.
  bool Show();
  void Dispose();

  const std::string& placementId() const { return placementId_; }

  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;

 private:
  template <typename F, typename... A>
  void call(const F& f, A&&... args);

  void slotLoaded() override;
  void slotFailedToLoad(const std::string& message) override;
  void slotOpened() override;
  void slotClicked() override;
  void slotClosed() override;

  std::string placementId_;
  bool registered_ = false;
  Ref<GameObject> owner_;
  LocalAdNetwork::SlotId slot_ = 0;
};

}  // namespace tw
