/*
 * Turns outcomes on two LocalAdNetwork slots, one interstitial and one rewarded video, into the
 * static MediationEvents. Game calls go through the agent to a slot; the network later calls the
 * slot's client object during update(), and the client raises the matching event. The rewarded
 * client also asks for the next load after a failure or a close, so a single request from init()
 * starts a chain that sustains itself. Clients and agent share the slot ids and the name of the
 * last rewarded placement.
 */
#include "platform/ads/mediation.h"

#include "platform/system/log.h"
#include "platform/system/settings.h"

namespace tw {
namespace {

// The vendor's code for "no fill".
constexpr int kNoFillCode = 509;

}  // namespace

struct Mediation::InterstitialClient : AdSlotClient {
  void slotLoaded() override { MediationEvents::onInterstitialAdReadyEvent.raise(); }
  void slotFailedToLoad(const std::string& message) override {
    MediationEvents::onInterstitialAdLoadFailedEvent.raise(MediationError{kNoFillCode, message});
  }
  void slotOpened() override { MediationEvents::onInterstitialAdOpenedEvent.raise(); }
  void slotClicked() override { MediationEvents::onInterstitialAdClickedEvent.raise(); }
  void slotClosed() override { MediationEvents::onInterstitialAdClosedEvent.raise(); }
};

// Nested in Mediation, so it may call the private rewardedSlot(). A refill therefore goes to the
// current slot, whatever id that has.
struct Mediation::RewardedClient : AdSlotClient {
  void slotLoaded() override {
    MediationEvents::onRewardedVideoAvailabilityChangedEvent.raise(true);
  }
  void slotFailedToLoad(const std::string&) override {
    MediationEvents::onRewardedVideoAvailabilityChangedEvent.raise(false);
    // The SDK keeps trying, one load after another.
    LocalAdNetwork::instance().requestLoad(Agent().rewardedSlot());
  }
  void slotOpened() override {
    // Showing consumes the video, so availability drops before the game hears that it opened.
    MediationEvents::onRewardedVideoAvailabilityChangedEvent.raise(false);
    MediationEvents::onRewardedVideoAdOpenedEvent.raise();
  }
  void slotStarted() override { MediationEvents::onRewardedVideoAdStartedEvent.raise(); }
  void slotRewarded(const Reward& reward) override {
    MediationPlacement p;
    // The name is read when the reward is delivered, not when the video was shown, so
    // rewardedPlacement_ must still name the playing video at that point.
    p.placementName = Agent().rewardedPlacement();
    p.rewardName = reward.Type;
    // The cast cuts toward zero: an amount of 2.9 would be reported as 2.
    p.rewardAmount = static_cast<int>(reward.Amount);
    MediationEvents::onRewardedVideoAdRewardedEvent.raise(p);
  }
  void slotClosed() override {
    // The next video loads at once, before the game hears of the close.
    LocalAdNetwork::instance().requestLoad(Agent().rewardedSlot());
    MediationEvents::onRewardedVideoAdClosedEvent.raise();
  }
};

// Each event is cleared by name, so an event added to the struct needs its own line here.
void MediationEvents::clearAll() {
  onInterstitialAdReadyEvent.clear();
  onInterstitialAdLoadFailedEvent.clear();
  onInterstitialAdOpenedEvent.clear();
  onInterstitialAdClickedEvent.clear();
  onInterstitialAdClosedEvent.clear();
  onRewardedVideoAvailabilityChangedEvent.clear();
  onRewardedVideoAdOpenedEvent.clear();
  onRewardedVideoAdStartedEvent.clear();
  onRewardedVideoAdRewardedEvent.clear();
  onRewardedVideoAdClosedEvent.clear();
}

MediationConfig& MediationConfig::Instance() {
  // Allocated once and not deleted, so the reference stays usable while other statics are
  // destroyed at exit.
  static MediationConfig* config = new MediationConfig();
  return *config;
}

Mediation& Mediation::Agent() {
  // Never destroyed: game statics may still reach it during exit.
  static Mediation* agent = new Mediation();
  return *agent;
}

Mediation::Mediation()
    : interstitial_(std::make_unique<InterstitialClient>()),
      rewarded_(std::make_unique<RewardedClient>()) {}

// Defined here, where both client types are complete, because unique_ptr cannot delete an
// incomplete type.
Mediation::~Mediation() = default;

// The slot is made on first use, and again whenever the network no longer knows the stored id. Ids
// start at 1, so the initial 0 counts as unknown.
LocalAdNetwork::SlotId Mediation::interstitialSlot() {
  auto& net = LocalAdNetwork::instance();
  if (net.state(interstitialSlot_) == LocalAdNetwork::SlotState::None) {
    interstitialSlot_ = net.createSlot(AdNetwork::Mediation, LocalAdNetwork::Format::Interstitial,
                                       kDefaultInterstitialPlacement, interstitial_.get());
  }
  return interstitialSlot_;
}

LocalAdNetwork::SlotId Mediation::rewardedSlot() {
  auto& net = LocalAdNetwork::instance();
  if (net.state(rewardedSlot_) == LocalAdNetwork::SlotState::None) {
    rewardedSlot_ = net.createSlot(AdNetwork::Mediation, LocalAdNetwork::Format::RewardedVideo,
                                   kDefaultRewardedPlacement, rewarded_.get());
  }
  return rewardedSlot_;
}

void Mediation::validateIntegration() {
  log::info("mediation: integration: application key {}; client-side callbacks {}; user id {}",
            appKey_.empty() ? "not set" : "set",
            MediationConfig::Instance().clientSideCallbacks() ? "on" : "off",
            userId_.empty() ? "not set" : "set");
}

void Mediation::setUserId(const std::string& userId) {
  userId_ = userId;
}

// Only the first call has an effect: a later key is ignored until resetForTests(). An empty key
// still initialises the agent and starts the first rewarded load.
void Mediation::init(const std::string& appKey) {
  if (initialized_) {
    log::debug("mediation: already initialised");
    return;
  }
  initialized_ = true;
  appKey_ = appKey;
  if (appKey.empty()) log::debug("mediation: initialised with no application key configured");
  LocalAdNetwork::instance().requestLoad(rewardedSlot());
}

void Mediation::onApplicationPause(bool paused) {
  paused_ = paused;
}

// Unlike the rewarded video, a failed interstitial is not retried here; the game has to ask again.
void Mediation::loadInterstitial() {
  LocalAdNetwork::instance().requestLoad(interstitialSlot());
}

bool Mediation::isInterstitialReady() const {
  // Uses the stored id directly, so asking does not create a slot; before the first load the
  // answer is false.
  return LocalAdNetwork::instance().isLoaded(interstitialSlot_);
}

void Mediation::showInterstitial(const std::string& placementName) {
  // The name is recorded only if the overlay opened, so a refused show keeps the earlier one.
  if (LocalAdNetwork::instance().show(interstitialSlot())) interstitialPlacement_ = placementName;
}

bool Mediation::isRewardedVideoAvailable() const {
  return LocalAdNetwork::instance().isLoaded(rewardedSlot_);
}

void Mediation::showRewardedVideo(const std::string& placementName) {
  // Named before the show: the reward event reads it.
  const std::string previous = rewardedPlacement_;
  rewardedPlacement_ = placementName;
  // A refused show must put the old name back. If "A" is playing and "B" is requested, show()
  // returns false and the reward still to come is reported for "A".
  if (!LocalAdNetwork::instance().show(rewardedSlot())) rewardedPlacement_ = previous;
}

void Mediation::resetForTests() {
  auto& net = LocalAdNetwork::instance();
  // Destroying the slots also drops their undelivered events, so no client is called for them
  // later. Handlers in MediationEvents stay attached; clearAll() removes those.
  net.destroySlot(interstitialSlot_);
  net.destroySlot(rewardedSlot_);
  interstitialSlot_ = rewardedSlot_ = 0;
  initialized_ = false;
  appKey_.clear();
  userId_.clear();
  paused_ = false;
  interstitialPlacement_.clear();
  rewardedPlacement_.clear();
  MediationConfig::Instance().setClientSideCallbacks(false);
}

}  // namespace tw
