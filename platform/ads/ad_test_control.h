// AdTestControl: what tests (and tools) do to the local ad network that a player cannot, plus
// what a player does, without going through input.
//
// Everything acts at once on the network's state; the events that follow are delivered in the
// next frame, as any ad event is. Main thread only.
#pragma once

#include "platform/ads/ad_types.h"
#include "platform/ads/local_ad_network.h"

#include <optional>
#include <vector>

namespace tw {

struct AdTestControl {
  // Forgets every ad, queued event, overlay and banner, every handler of the shared rewarded
  // video and of the mediation SDK, and the SDKs' initialisation; fills start over from the seed.
  // Ad objects made before stay harmless: they no longer load, show or hear anything.
  static void reset();

  // Every load of `network` now pending ends in the next frame, filled or not, whatever its fill
  // setting and delay say.
  static void completeLoads(AdNetwork network, bool fill);

  // Makes `network` fill, fail or be slow for every load that starts from now on, whatever the
  // localAds settings say: a fill of AdFill::always(), never() or withProbability(p), and a load
  // delay in seconds of real time (std::nullopt keeps the setting's). Until reset() or
  // clearNetwork(). A slow network's pending loads can still be ended with completeLoads().
  static void setNetwork(AdNetwork network, std::optional<AdFill> fill,
                         std::optional<double> loadDelay = std::nullopt);
  static void clearNetwork(AdNetwork network);

  static bool overlayShowing();
  static const AdOverlay* overlay();
  // The player closes the overlay (even before its close button appears). A rewarded video
  // closed before its countdown ended is quit early: no reward.
  static bool closeOverlay();
  // The rewarded video plays to its end now: its reward is earned; it stays up until closed.
  static bool finishCountdown();
  // The player taps the ad (leaving the application, or a click).
  static bool clickOverlay();

  static std::vector<LocalAdNetwork::BannerStrip> visibleBanners();
  static bool clickBanner(LocalAdNetwork::SlotId slot);
};

}  // namespace tw
