// AdTestPanel: a component that exercises the three ad interfaces by hand, for the ad test scene
// and for scripted runs.
//
// Its operations load and show a primary-network interstitial, the shared rewarded video and a
// bottom banner, and load and show the second network's and the mediation SDK's interstitials;
// scene buttons bind to them by name. The number keys 1 to 8 call them too, in the order below,
// so an input script can drive the panel without a pointer. Every ad event it hears is appended
// to `events` (the last 12 are kept), which the state dump shows.
//
// It uses the ad ids of the settings (adIds.*); with the shipped, empty ids the local ad network
// serves it all the same.
//
// The keys F1, F2 and F3 turn the primary network, the second network and the mediation SDK
// through their test modes (AdTestControl::setNetwork, process-wide, so they hold in every scene
// that follows): as the settings say, then always fills, never fills, slow (fills after
// kSlowSeconds), and back to the settings. Each turn is noted ("second: never fills").
#pragma once

#include "platform/ads/ad_types.h"
#include "platform/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace tw {

class BannerView;
class InterstitialAd;
class PlacementInterstitialAd;

class AdTestPanel : public Behaviour {
 public:
  AdTestPanel();
  ~AdTestPanel() override;

  // The last ad events heard, oldest first ("interstitial loaded", "rewarded 1 reward", ...).
  std::vector<std::string> events;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LoadInterstitial();   // key 1
  void ShowInterstitial();   // key 2
  void LoadRewarded();       // key 3
  void ShowRewarded();       // key 4
  void ShowBanner();         // key 5: creates and loads it the first time
  void HideBanner();         // key 6
  void LoadSecondNetwork();  // key 7: loads, and shows once loaded
  void ShowMediation();      // key 8: loads the mediation interstitial, shows it once ready
  void NextPrimaryMode();    // F1
  void NextSecondMode();     // F2
  void NextMediationMode();  // F3

  // The load delay of a network in its slow mode, in seconds.
  static constexpr double kSlowSeconds = 30.0;

 private:
  void note(std::string event);
  void nextMode(AdNetwork network);

  std::unique_ptr<InterstitialAd> interstitial_;
  std::unique_ptr<BannerView> banner_;
  std::unique_ptr<PlacementInterstitialAd> second_;
  bool showMediationWhenReady_ = false;
};

}  // namespace tw
