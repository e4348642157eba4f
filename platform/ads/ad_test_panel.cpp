/*
 * Lets a person or an input script load and show ads and read back what happened. Start()
 * subscribes to the shared rewarded video and mediation events, Update() turns keys into the same
 * operations that scene messages call, and each handler reports through note(). The interstitial,
 * banner and second-network ad belong to the panel and are made on demand, with their handlers
 * attached before the load starts. The test modes live in the local ad network, not here, so they
 * outlast the panel.
 */
#include "platform/ads/ad_test_panel.h"

#include "platform/ads/ad_test_control.h"

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mediation.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/placement_interstitial_ad.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"

#include <cmath>

namespace tw {
namespace {

constexpr std::size_t kKeptEvents = 12;

}  // namespace

// The strings are matched by name at run time, so renaming one breaks whatever refers to it
// without a compile error.
TW_COMPONENT(AdTestPanel)
    .field("events", &AdTestPanel::events)
    .message("LoadInterstitial", &AdTestPanel::LoadInterstitial)
    .message("ShowInterstitial", &AdTestPanel::ShowInterstitial)
    .message("LoadRewarded", &AdTestPanel::LoadRewarded)
    .message("ShowRewarded", &AdTestPanel::ShowRewarded)
    .message("ShowBanner", &AdTestPanel::ShowBanner)
    .message("HideBanner", &AdTestPanel::HideBanner)
    .message("LoadSecondNetwork", &AdTestPanel::LoadSecondNetwork)
    .message("ShowMediation", &AdTestPanel::ShowMediation)
    .message("NextPrimaryMode", &AdTestPanel::NextPrimaryMode)
    .message("NextSecondMode", &AdTestPanel::NextSecondMode)
    .message("NextMediationMode", &AdTestPanel::NextMediationMode);

// Defined here because the header only forward-declares the ad classes, and std::unique_ptr needs
// the complete types to delete them.
AdTestPanel::AdTestPanel() = default;
AdTestPanel::~AdTestPanel() = default;

// Logs first, since the string's content can't be relied on after the move. With 12 events kept,
// the thirteenth pushes out the oldest at the front.
void AdTestPanel::note(std::string event) {
  log::info("ad test: {}", event);
  events.push_back(std::move(event));
  if (events.size() > kKeptEvents) events.erase(events.begin());
}

// The rewarded video and the mediation events are shared and outlive this panel, so their handlers
// are added along with the panel itself; the ads the panel owns take plain lambdas.
void AdTestPanel::Start() {
  const AdIdSettings& ids = Settings::current().adIds;
  MobileAds::SetiOSAppPauseOnBackground(true);
  MobileAds::Initialize(ids.primaryAppId);
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  video.OnAdLoaded.add(*this, [this] { note("rewarded loaded"); });
  video.OnAdFailedToLoad.add(
      *this, [this](const AdFailedToLoadEventArgs& e) { note("rewarded failed: " + e.Message); });
  video.OnAdOpening.add(*this, [this] { note("rewarded opening"); });
  // The amount is rounded to a whole number because std::to_string of a double prints six
  // decimals: 1.0 would read "1.000000" instead of "1".
  video.OnAdRewarded.add(*this, [this](const Reward& r) {
    note("rewarded " + std::to_string(static_cast<long long>(std::llround(r.Amount))) + " " +
         r.Type);
  });
  video.OnAdClosed.add(*this, [this] { note("rewarded closed"); });
  Mediation::Agent().init(ids.mediationAppKey);
  MediationEvents::onInterstitialAdReadyEvent.add(*this, [this] {
    note("mediation ready");
    // Cleared before showing, so one ShowMediation() request shows one ad; a ready event that
    // nobody asked to show is only noted.
    if (showMediationWhenReady_) {
      showMediationWhenReady_ = false;
      Mediation::Agent().showInterstitial(Mediation::kDefaultInterstitialPlacement);
    }
  });
  MediationEvents::onInterstitialAdLoadFailedEvent.add(
      *this, [this](const MediationError& e) { note("mediation failed: " + e.getDescription()); });
  MediationEvents::onInterstitialAdClosedEvent.add(*this, [this] { note("mediation closed"); });
}

void AdTestPanel::Update() {
  // One table of key and operation, walked by reference: GCC 12's bounds sanitizer misreads an
  // index into an array of member-function pointers and reports it out of bounds.
  struct KeyBinding {
    KeyCode key;
    void (AdTestPanel::*op)();
  };
  static constexpr KeyBinding kBindings[] = {
      {KeyCode::Alpha1, &AdTestPanel::LoadInterstitial},
      {KeyCode::Alpha2, &AdTestPanel::ShowInterstitial},
      {KeyCode::Alpha3, &AdTestPanel::LoadRewarded},
      {KeyCode::Alpha4, &AdTestPanel::ShowRewarded},
      {KeyCode::Alpha5, &AdTestPanel::ShowBanner},
      {KeyCode::Alpha6, &AdTestPanel::HideBanner},
      {KeyCode::Alpha7, &AdTestPanel::LoadSecondNetwork},
      {KeyCode::Alpha8, &AdTestPanel::ShowMediation},
      {KeyCode::F1, &AdTestPanel::NextPrimaryMode},
      {KeyCode::F2, &AdTestPanel::NextSecondMode},
      {KeyCode::F3, &AdTestPanel::NextMediationMode}};
  // Bindings run in table order. If keys 1 and 2 go down in one frame, the new interstitial is
  // still loading when ShowInterstitial() asks, so "interstitial not ready" is noted.
  for (const KeyBinding& binding : kBindings) {
    if (Input::GetKeyDown(binding.key)) (this->*binding.op)();
  }
}

void AdTestPanel::OnDestroy() {
  // The ads go with the panel: no event of theirs reaches a freed component.
  interstitial_.reset();
  // Destroying the banner removes its slot, so events still queued for it find no client and are
  // dropped.
  banner_.reset();
  second_.reset();
}

// Each call makes a new ad and destroys the previous one with its slot and pending events. An
// overlay the old ad had opened stays up, but its closing is no longer noted.
void AdTestPanel::LoadInterstitial() {
  interstitial_ = std::make_unique<InterstitialAd>(Settings::current().adIds.gibbetInterstitial);
  interstitial_->OnAdLoaded += [this] { note("interstitial loaded"); };
  interstitial_->OnAdFailedToLoad +=
      [this](const AdFailedToLoadEventArgs& e) { note("interstitial failed: " + e.Message); };
  interstitial_->OnAdOpening += [this] { note("interstitial opening"); };
  interstitial_->OnAdClosed += [this] { note("interstitial closed"); };
  interstitial_->OnAdLeavingApplication += [this] { note("interstitial clicked"); };
  interstitial_->LoadAd(AdRequest::Builder().Build());
}

void AdTestPanel::ShowInterstitial() {
  if (interstitial_ && interstitial_->IsLoaded()) {
    interstitial_->Show();
  } else {
    note("interstitial not ready");
  }
}

// Handlers are added once in Start(), not here: the video is shared, and adding them on each load
// would note every event several times.
void AdTestPanel::LoadRewarded() {
  RewardBasedVideoAd::Instance().LoadAd(AdRequest::Builder().Build(),
                                        Settings::current().adIds.gibbetRewarded);
}

void AdTestPanel::ShowRewarded() {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  if (video.IsLoaded()) {
    video.Show();
  } else {
    note("rewarded not ready");
  }
}

void AdTestPanel::ShowBanner() {
  // Later calls reuse the banner without loading again; Show() then unhides it and raises it above
  // others at its position.
  if (!banner_) {
    banner_ = std::make_unique<BannerView>(Settings::current().adIds.persistentBanner,
                                           AdSize::Banner, AdPosition::Bottom);
    banner_->OnAdLoaded += [this] { note("banner loaded"); };
    banner_->OnAdFailedToLoad +=
        [this](const AdFailedToLoadEventArgs& e) { note("banner failed: " + e.Message); };
    banner_->OnAdOpening += [this] { note("banner clicked"); };
    banner_->LoadAd(AdRequest::Builder().Build());
  }
  // May run before the load completes: visibility is kept in the slot, and the strip appears once
  // the ad has loaded.
  banner_->Show();
}

void AdTestPanel::HideBanner() {
  if (banner_) banner_->Hide();
}

void AdTestPanel::LoadSecondNetwork() {
  second_ =
      std::make_unique<PlacementInterstitialAd>(Settings::current().adIds.secondNetworkPlacement);
  second_->Register(gameObject());
  second_->InterstitialAdDidLoad = [this] {
    note("second loaded");
    // Showing from the loaded callback makes load and show a single operation, with no second key
    // needed.
    second_->Show();
  };
  second_->InterstitialAdDidFailWithError = [this](const std::string& e) {
    note("second failed: " + e);
  };
  second_->InterstitialAdDidClose = [this] { note("second closed"); };
  second_->LoadAd();
}

void AdTestPanel::ShowMediation() {
  if (Mediation::Agent().isInterstitialReady()) {
    Mediation::Agent().showInterstitial(Mediation::kDefaultInterstitialPlacement);
    return;
  }
  // Set before the load starts, so the ready handler finds the request however soon it is called.
  showMediationWhenReady_ = true;
  Mediation::Agent().loadInterstitial();
}

void AdTestPanel::NextPrimaryMode() { nextMode(AdNetwork::Primary); }
void AdTestPanel::NextSecondMode() { nextMode(AdNetwork::Second); }
void AdTestPanel::NextMediationMode() { nextMode(AdNetwork::Mediation); }

// Works out the current mode from the override in the network, so a new panel continues where the
// last one stopped. "Always fills" and "slow" share the same fill and differ only in the delay:
// always with no delay goes to never, never goes to always with 30 seconds, and that falls through
// to the last branch, which clears the override. A probability fill set elsewhere is cleared there
// too.
void AdTestPanel::nextMode(AdNetwork network) {
  // settings → always fills → never fills → slow → settings
  const LocalAdNetwork::NetworkOverride now = LocalAdNetwork::instance().overrideOf(network);
  std::string mode;
  if (!now.fill) {
    AdTestControl::setNetwork(network, AdFill::always(), std::nullopt);
    mode = "always fills";
  } else if (*now.fill == AdFill::always() && !now.loadDelay) {
    AdTestControl::setNetwork(network, AdFill::never(), std::nullopt);
    mode = "never fills";
  } else if (*now.fill == AdFill::never()) {
    AdTestControl::setNetwork(network, AdFill::always(), kSlowSeconds);
    mode = "slow";
  } else {
    AdTestControl::clearNetwork(network);
    mode = "as the settings say";
  }
  note(std::string(adNetworkName(network)) + ": " + mode);
}

}  // namespace tw
