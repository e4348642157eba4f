// The second network's interstitial and the mediation SDK, as the game calls them.
#include "ad_fixture.h"
#include "platform/ads/mediation.h"
#include "platform/ads/placement_interstitial_ad.h"
#include "platform/scene/game_object.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests call the second network's interstitial and the mediation interface as a game would,
// and compare a journal of callbacks with the expected order. This helper makes every callback of
// a placement ad write one entry; the mediation test subscribes its own handlers to the shared
// events. Calls such as load, show and close act first, and their callbacks arrive when a frame is
// stepped, so the tests run a frame before they read the journal. The journal is held by reference
// and must outlive the callbacks.
void journalCallbacks(PlacementInterstitialAd& ad, std::vector<std::string>& journal) {
  ad.InterstitialAdDidLoad = [&journal] { journal.push_back("did load"); };
  ad.InterstitialAdDidFailWithError = [&journal](const std::string& e) {
    journal.push_back("did fail: " + e);
  };
  ad.InterstitialAdWillLogImpression = [&journal] { journal.push_back("impression"); };
  ad.InterstitialAdDidClick = [&journal] { journal.push_back("did click"); };
  ad.InterstitialAdDidClose = [&journal] { journal.push_back("did close"); };
}

TEST_F(AdTest, TheSecondNetworksInterstitialLoadsShowsAndCloses) {
  GameObject& owner = GameObject::Create("AdScript");
  PlacementInterstitialAd ad("placement-1");
  ad.Register(owner);
  journalCallbacks(ad, journal);
  ad.LoadAd();
  // The load is failed by hand before any frame runs, so the outcome does not depend on the fill
  // setting or the delay.
  AdTestControl::completeLoads(AdNetwork::Second, false);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("did fail: No fill"));
  EXPECT_FALSE(ad.IsValid());
  // After a failed load there is nothing to show, and Show reports that through its return value.
  EXPECT_FALSE(ad.Show());

  ad.LoadAd();
  frames(30);
  EXPECT_TRUE(ad.IsValid());
  EXPECT_TRUE(ad.Show());
  // Showing uses the ad up at once, so a second show would need a new load.
  EXPECT_FALSE(ad.IsValid());
  frames(1);
  AdTestControl::clickOverlay();
  AdTestControl::closeOverlay();
  // The click and the close happened without a frame between them; this one frame delivers both,
  // in the order they were made.
  frames(1);
  EXPECT_THAT(journal,
              ElementsAre("did fail: No fill", "did load", "impression", "did click", "did close"));
}

TEST_F(AdTest, TheSecondNetworksCallbacksStopWithTheirOwner) {
  GameObject& owner = GameObject::Create("AdScript");
  auto ad = std::make_unique<PlacementInterstitialAd>("placement-1");
  ad->Register(owner);
  journalCallbacks(*ad, journal);
  ad->LoadAd();
  Destroy(&owner);  // the level ends before the ad arrives
  // The load needs 30 frames, so its callback would have come within these 40 if the owner were
  // still there.
  frames(40);
  EXPECT_THAT(journal, IsEmpty());

  // Disposed while showing: the overlay stays for the player to close; nothing is called.
  PlacementInterstitialAd other("placement-2");
  journalCallbacks(other, journal);
  other.LoadAd();
  frames(30);
  other.Show();
  // Disposal comes before the first frame after Show, so even the impression is never reported and
  // the journal keeps only the load.
  other.Dispose();
  frames(1);
  EXPECT_TRUE(AdTestControl::overlayShowing());
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("did load"));
}

TEST_F(AdTest, TheMediationSdkServesInterstitialsAndRewardedVideos) {
  MediationConfig::Instance().setClientSideCallbacks(true);
  Mediation& agent = Mediation::Agent();
  agent.validateIntegration();
  agent.setUserId("uniqueUserId");
  GameObject& controller = GameObject::Create("IronSourceAdDisplay");
  MediationEvents::onInterstitialAdReadyEvent.add(controller,
                                                  [this] { journal.push_back("ready"); });
  MediationEvents::onInterstitialAdClosedEvent.add(controller,
                                                   [this] { journal.push_back("closed"); });
  MediationEvents::onRewardedVideoAvailabilityChangedEvent.add(
      controller, [this](bool a) { journal.push_back(a ? "available" : "unavailable"); });
  MediationEvents::onRewardedVideoAdRewardedEvent.add(
      controller, [this](const MediationPlacement& p) {
        journal.push_back("rewarded " + std::to_string(p.getRewardAmount()) + " " +
                          p.getRewardName() + " at " + p.getPlacementName());
      });
  MediationEvents::onRewardedVideoAdClosedEvent.add(controller,
                                                    [this] { journal.push_back("video closed"); });

  // An interstitial can be requested before init, while the rewarded video waits for it; the
  // checks below hold the two apart.
  agent.loadInterstitial();
  frames(30);
  EXPECT_THAT(journal, ElementsAre("ready"));
  EXPECT_FALSE(agent.isRewardedVideoAvailable()) << "rewarded videos load once initialised";
  agent.init("app-key");
  EXPECT_TRUE(agent.initialized());
  // The video's load began with init, so one load delay makes it available. The interstitial
  // loaded earlier is still ready.
  frames(30);
  EXPECT_TRUE(agent.isRewardedVideoAvailable());
  EXPECT_TRUE(agent.isInterstitialReady());

  agent.showInterstitial(Mediation::kDefaultInterstitialPlacement);
  EXPECT_EQ(agent.interstitialPlacement(), "DefaultInterstitial");
  EXPECT_FALSE(agent.isInterstitialReady());
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("ready", "available", "closed"));

  journal.clear();
  agent.showRewardedVideo();
  // The reward is due after 120 frames; one more leaves room before the close. The journal starts
  // with "unavailable" because showing uses up the loaded video.
  frames(121);
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("unavailable", "rewarded 3 arrows at DefaultRewardedVideo",
                                   "video closed"));
  // The next load starts only around the close: the 121 frames of watching are four load delays
  // long, yet the journal above holds no new "available".
  frames(30);
  EXPECT_TRUE(agent.isRewardedVideoAvailable()) << "the next video loads by itself";
  EXPECT_EQ(journal.back(), "available");

  agent.onApplicationPause(true);
  EXPECT_TRUE(agent.paused());
  agent.onApplicationPause(false);
  EXPECT_FALSE(agent.paused());
  EXPECT_EQ(agent.userId(), "uniqueUserId");
}

TEST_F(AdTest, TheMediationVideoKeepsTryingAfterAFailedLoad) {
  changeLocalAds([](LocalAdSettings& s) { s.mediation.fill = AdFill::never(); });
  Mediation::Agent().init("");
  // This is three load delays long, so at least one load has failed by now and the video must
  // still be trying.
  frames(90);
  EXPECT_FALSE(Mediation::Agent().isRewardedVideoAvailable());
  changeLocalAds([](LocalAdSettings& s) { s.mediation.fill = AdFill::always(); });
  // The fill is drawn when a load starts, so one already running may still fail after the change.
  // Two load delays cover the rest of that one and a full new load.
  frames(60);
  EXPECT_TRUE(Mediation::Agent().isRewardedVideoAvailable());
}

}  // namespace
}  // namespace tw::test
