// Mediation: the ad mediation SDK, an agent that serves interstitials and rewarded videos.
//
//   MediationConfig::Instance().setClientSideCallbacks(true);
//   Mediation::Agent().validateIntegration();
//   Mediation::Agent().setUserId("uniqueUserId");
//   Mediation::Agent().init(Settings::current().adIds.mediationAppKey);
//   MediationEvents::onInterstitialAdClosedEvent.add(*this, [this] { ... });
//   Mediation::Agent().loadInterstitial();
//   if (Mediation::Agent().isInterstitialReady())
//   Mediation::Agent().showInterstitial("DefaultInterstitial");
//
// Promises:
// - One agent per process. The interstitial loads when asked (loadInterstitial), once per show.
//   The rewarded video loads by itself from init() on, again after every close and after every
//   failed load, as the vendor's SDK does; isRewardedVideoAvailable() says whether one is ready.
// - Events are static (MediationEvents), raised on the main thread at the start of a frame:
//   interstitial ready or load failed (with an error), opened, clicked, closed; rewarded video
//   availability changed, opened, started, rewarded (a placement record with the reward's amount
//   and name), closed. A reward comes before its close; a video quit early sends its close alone.
// - Subscribe with an owner from components: handlers whose owner is gone are skipped.
// - The client-side callbacks switch, the user id and the pause state are recorded; the local
//   network has no server to report rewards to, so rewards always reach the app. The application
//   key is kept but never logged.
// Main thread only.
#pragma once

#include "platform/ads/ad_event.h"
#include "platform/ads/local_ad_network.h"

#include <memory>
#include <string>

namespace tw {

// What a rewarded video of the mediation SDK grants, and where it was shown.
struct MediationPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;

  const std::string& getPlacementName() const { return placementName; }
  const std::string& getRewardName() const { return rewardName; }
  int getRewardAmount() const { return rewardAmount; }
};

struct MediationError {
  int code = 0;
  std::string description;

  int getCode() const { return code; }
  const std::string& getDescription() const { return description; }
};

class MediationConfig {
 public:
  static MediationConfig& Instance();
  void setClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
  bool clientSideCallbacks() const { return clientSideCallbacks_; }

 private:
  bool clientSideCallbacks_ = false;
};

struct MediationEvents {
  static inline AdEvent<> onInterstitialAdReadyEvent;
  static inline AdEvent<const MediationError&> onInterstitialAdLoadFailedEvent;
  static inline AdEvent<> onInterstitialAdOpenedEvent;
  static inline AdEvent<> onInterstitialAdClickedEvent;
  static inline AdEvent<> onInterstitialAdClosedEvent;
  static inline AdEvent<bool> onRewardedVideoAvailabilityChangedEvent;
  static inline AdEvent<> onRewardedVideoAdOpenedEvent;
  static inline AdEvent<> onRewardedVideoAdStartedEvent;
  static inline AdEvent<const MediationPlacement&> onRewardedVideoAdRewardedEvent;
  static inline AdEvent<> onRewardedVideoAdClosedEvent;

  // Drops every handler (tests, through AdTestControl::reset).
  static void clearAll();
};

class Mediation {
 public:
  static constexpr const char* kDefaultInterstitialPlacement = "DefaultInterstitial";
  static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";

  static Mediation& Agent();

  void validateIntegration();
  void setUserId(const std::string& userId);
  void init(const std::string& appKey);
  void onApplicationPause(bool paused);

  void loadInterstitial();
  bool isInterstitialReady() const;
  void showInterstitial(const std::string& placementName = kDefaultInterstitialPlacement);

  bool isRewardedVideoAvailable() const;
  void showRewardedVideo(const std::string& placementName = kDefaultRewardedPlacement);

  bool initialized() const { return initialized_; }
  bool appKeyGiven() const { return !appKey_.empty(); }
  const std::string& userId() const { return userId_; }
  bool paused() const { return paused_; }
  // The placement of the last show of each kind.
  const std::string& interstitialPlacement() const { return interstitialPlacement_; }
  const std::string& rewardedPlacement() const { return rewardedPlacement_; }

  // Back to the state at start-up (tests, through AdTestControl::reset).
  void resetForTests();

 private:
  struct InterstitialClient;
  struct RewardedClient;

  Mediation();
  ~Mediation();
  LocalAdNetwork::SlotId interstitialSlot();
  LocalAdNetwork::SlotId rewardedSlot();

  std::unique_ptr<InterstitialClient> interstitial_;
  std::unique_ptr<RewardedClient> rewarded_;
  LocalAdNetwork::SlotId interstitialSlot_ = 0;
  LocalAdNetwork::SlotId rewardedSlot_ = 0;
  bool initialized_ = false;
  std::string appKey_;
  std::string userId_;
  bool paused_ = false;
  std::string interstitialPlacement_;
  std::string rewardedPlacement_;
};

}  // namespace tw
