// LocalAdNetwork: the ad networks as they behave on this machine, behind the three SDK
// interfaces (primary network, second network, mediation).
//
// Every ad object of the interfaces (an interstitial, a banner, the shared rewarded video, the
// mediation SDK's ads) owns one slot here. A slot loads, shows and closes by these rules:
// - A load asks the slot's network for an ad: whether it fills is drawn when the load starts,
//   from the network's `fill` setting ("always", "never", or a probability, drawn from a
//   generator seeded by localAds.seed, so the same run gives the same fills), and the outcome
//   comes `loadDelay` seconds of real time later. A load while the slot is loading, loaded or
//   showing is ignored.
// - Showing a loaded interstitial or rewarded video opens the full-screen overlay (AdOverlay) at
//   once; it is consumed: it reports not loaded from then on. At most one overlay shows at a
//   time: showing another while one is up does nothing.
// - A loaded banner is a strip at its position while it is not hidden. Of several banners at one
//   position only the one loaded or shown last is drawn and takes taps: the bottom of the screen
//   holds one strip.
// - While an overlay shows it takes every tap and the back key; a tap on its close button (once
//   shown) or the back key closes it, a tap on the house ad is a click. A tap on a banner's strip
//   is a click on that banner.
// - Outcomes become events queued for their slot and delivered on the main thread in the next
//   frame's input phase (update()), in the order they happened: loaded or failed to load; opened
//   (and started, for rewarded videos); rewarded, when a rewarded video's countdown ends;
//   clicked; closed. A rewarded video's reward therefore always comes before its close, and a
//   video quit early sends its close alone.
// - Destroying an ad object drops its slot and every event not yet delivered to it; an overlay
//   it was showing stays up until closed (the game may destroy a shown interstitial as it opens).
//
// The network is one per process, like the vendors' SDKs: it outlives engines and scenes. Main
// thread only. The test control (ad_test_control.h) drives it directly.
#pragma once

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_types.h"
#include "platform/system/settings.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tw {

// The SDK object behind a slot: it turns the network's outcomes into its own events. Each call
// comes from LocalAdNetwork::update(); the object may destroy itself inside any of them.
class AdSlotClient {
 public:
  virtual ~AdSlotClient() = default;
  virtual void slotLoaded() = 0;
  virtual void slotFailedToLoad(const std::string& message) = 0;
  virtual void slotOpened() {}
  virtual void slotStarted() {}
  virtual void slotRewarded(const Reward&) {}
  virtual void slotClicked() {}
  virtual void slotClosed() {}
};

class LocalAdNetwork {
 public:
  using SlotId = std::uint64_t;
  enum class Format { Interstitial, Banner, RewardedVideo };
  enum class SlotState { None, Idle, Loading, Loaded, Showing };

  struct BannerStrip {
    SlotId slot = 0;
    AdNetwork network = AdNetwork::Primary;
    std::string unit;
    ScreenRect rect;
  };

  static LocalAdNetwork& instance();

  // Slots. Ids are never reused, so a stale id names nothing.
  SlotId createSlot(AdNetwork network, Format format, std::string unit, AdSlotClient* client);
  void destroySlot(SlotId slot);
  void setUnit(SlotId slot, std::string unit);
  SlotState state(SlotId slot) const;
  bool isLoaded(SlotId slot) const { return state(slot) == SlotState::Loaded; }
  void requestLoad(SlotId slot);
  // Opens the overlay of a loaded interstitial or rewarded video. False (and a log line) when the
  // slot is not loaded, is a banner, or another overlay is up.
  bool show(SlotId slot);
  void placeBanner(SlotId slot, AdSize size, AdPosition position);
  void setBannerVisible(SlotId slot, bool visible);

  // One frame: `tap` is a press of the pointer this frame (screen pixels, origin top-left),
  // `back` the back key; then `seconds` of real time pass (loads, countdowns) and the events
  // queued so far are delivered. Returns true when the overlays or banners took the press.
  bool update(double seconds, std::optional<std::pair<float, float>> tap, bool back,
              int screenWidth, int screenHeight);

  // What takes input: true while an overlay shows.
  bool overlayShowing() const { return overlay_.has_value(); }
  // True when a press at (x, y) would go to an overlay or a banner rather than to the game.
  bool takesPress(float x, float y, int screenWidth, int screenHeight) const;

  const AdOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
  // The unit of the ad the overlay shows ("" when none, or when its object is gone).
  std::string overlayUnit() const;
  std::vector<BannerStrip> visibleBanners(int screenWidth, int screenHeight) const;
  // Slots alive, of one network and format.
  std::size_t slotCount(AdNetwork network, Format format) const;
  std::size_t queuedEvents() const { return queue_.size(); }

  // Test control and the overlay's own buttons.
  // Every load of `network` now pending ends in the next update(), filled or not.
  void completeLoads(AdNetwork network, bool fill);
  // Closes the overlay whether or not its close button is shown yet. False when none is up.
  bool closeOverlay();
  // Ends a rewarded video's countdown now (its reward is queued). False when none plays.
  bool finishCountdown();
  // A click on the overlay's house ad, or on a banner.
  bool clickOverlay();
  bool clickBanner(SlotId slot);
  // Forgets every slot, event, overlay, draw and override; the fills start over from the seed.
  void reset();

  // Run-time overrides of one network's localAds settings, for tests and the ad test panel: a
  // set field wins over the settings for every load that starts from now on (a pending load keeps
  // what it drew). Cleared by reset() or clearOverride().
  struct NetworkOverride {
    std::optional<AdFill> fill;
    std::optional<double> loadDelay;  // seconds, 0 to LocalAdSettings::kMostSeconds
  };
  void setOverride(AdNetwork network, NetworkOverride o);
  void clearOverride(AdNetwork network);
  NetworkOverride overrideOf(AdNetwork network) const;
  // What a load of `network` starting now would use.
  AdFill fillOf(AdNetwork network) const;
  double loadDelayOf(AdNetwork network) const;

 private:
  enum class EventKind { Loaded, FailedToLoad, Opened, Started, Rewarded, Clicked, Closed };
  struct Event {
    SlotId slot = 0;
    EventKind kind = EventKind::Loaded;
    std::string message;
    Reward reward;
  };
  struct Slot {
    AdNetwork network = AdNetwork::Primary;
    Format format = Format::Interstitial;
    std::string unit;
    AdSlotClient* client = nullptr;
    SlotState state = SlotState::Idle;
    double loadDue = 0.0;
    bool loadFills = false;
    // Banners.
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool visible = true;
    std::uint64_t raised = 0;  // when it last became loaded or was shown: the newest is on top
  };

  LocalAdNetwork() = default;
  Slot* find(SlotId slot);
  const Slot* find(SlotId slot) const;
  void queue(SlotId slot, EventKind kind, std::string message = {}, Reward reward = {});
  bool drawFill(AdNetwork network);
  void finishDueLoads();
  void endOverlay();
  void deliver();
  bool bannerOnTop(SlotId id, const Slot& s) const;

  std::map<SlotId, Slot> slots_;
  SlotId nextSlot_ = 1;
  std::deque<Event> queue_;
  std::optional<AdOverlay> overlay_;
  double clock_ = 0.0;
  std::uint64_t raiseCounter_ = 0;
  std::map<AdNetwork, std::mt19937> fillDraws_;
  std::map<AdNetwork, NetworkOverride> overrides_;
};

}  // namespace tw
