// The primary network's interfaces as the game calls them: interstitials, the shared rewarded
// video and banners, against the local ad network.
#include "ad_fixture.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/scene/game_object.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests follow interstitials, the shared rewarded video and banners from load to close, and
// compare a journal of events with the expected order. This helper builds an interstitial whose
// events each add one entry. Calls change the state at once, for example an overlay is up right
// after Show, while the events wait for the next stepped frame; most checks rest on that split.
// The handlers keep a reference to the journal, so it must live longer than the ad.
std::unique_ptr<InterstitialAd> journaledInterstitial(const std::string& unit,
                                                      std::vector<std::string>& journal) {
  auto ad = std::make_unique<InterstitialAd>(unit);
  ad->OnAdLoaded += [&journal] { journal.push_back("loaded"); };
  ad->OnAdFailedToLoad +=
      [&journal](const AdFailedToLoadEventArgs& e) { journal.push_back("failed: " + e.Message); };
  ad->OnAdOpening += [&journal] { journal.push_back("opening"); };
  ad->OnAdClosed += [&journal] { journal.push_back("closed"); };
  ad->OnAdLeavingApplication += [&journal] { journal.push_back("leaving"); };
  return ad;
}

TEST_F(AdTest, AnInterstitialLoadsAfterItsDelayShowsOnceAndReportsEachStepInAFrame) {
  MobileAds::Initialize("");
  auto ad = journaledInterstitial("unit-i", journal);
  ad->LoadAd(AdRequest::Builder().Build());
  // The load takes 30 frames: after 29 nothing may have happened yet, and the next one must bring
  // both the state and the event.
  frames(29);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_THAT(journal, IsEmpty());
  frames(1);
  EXPECT_TRUE(ad->IsLoaded()) << "loaded in the frame its event arrives, 0.5 s after the load";
  EXPECT_THAT(journal, ElementsAre("loaded"));

  ad->Show();
  EXPECT_TRUE(AdTestControl::overlayShowing()) << "the overlay is up at once";
  EXPECT_EQ(LocalAdNetwork::instance().overlayUnit(), "unit-i");
  EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
  EXPECT_THAT(journal, ElementsAre("loaded")) << "no event from inside the call";
  frames(1);
  EXPECT_THAT(journal, ElementsAre("loaded", "opening"));

  ad->Show();  // not loaded any more: nothing
  AdTestControl::clickOverlay();
  AdTestControl::closeOverlay();
  EXPECT_FALSE(AdTestControl::overlayShowing());
  // One frame delivers both events, and the click's must come before the close's, as the calls
  // were made.
  frames(1);
  EXPECT_THAT(journal, ElementsAre("loaded", "opening", "leaving", "closed"));
  frames(60);
  EXPECT_EQ(journal.size(), 4u) << "nothing more after the close";
}

TEST_F(AdTest, ShowingAnInterstitialThatIsNotLoadedDoesNothing) {
  auto ad = journaledInterstitial("unit", journal);
  ad->Show();
  ad->LoadAd(AdRequest::Builder().Build());
  ad->Show();  // still loading
  // Five frames are far fewer than the 30 of the load, so neither the early Show calls nor the
  // load itself may have left a trace.
  frames(5);
  EXPECT_FALSE(AdTestControl::overlayShowing());
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(AdTest, AnInterstitialDestroyedWhileItShowsStaysUpAndHearsNothingMore) {
  // The Gibbet level manager destroys the shown interstitial and requests a new one when it
  // opens.
  std::unique_ptr<InterstitialAd> ad = journaledInterstitial("first", journal);
  // This handler joins the one that writes the journal. It replaces the ad in the middle of that
  // ad's own event, so delivering an event must not depend on the ad still being alive.
  ad->OnAdOpening += [&] {
    ad = journaledInterstitial("second", journal);  // destroys the one whose event is running
    ad->LoadAd(AdRequest::Builder().Build());
  };
  ad->LoadAd(AdRequest::Builder().Build());
  // The load is finished by hand, so a single frame brings the loaded event instead of 30.
  AdTestControl::completeLoads(AdNetwork::Primary, true);
  frames(1);
  ad->Show();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("loaded", "opening"));
  // The overlay belongs to the network and not to the ad object, so it stays when that object is
  // destroyed.
  EXPECT_TRUE(AdTestControl::overlayShowing());
  EXPECT_EQ(ad->adUnitId(), "second");
  // The replacement started its load in the opening frame, and these frames cover its 0.5 s. It
  // loads while the first ad's overlay is still up.
  frames(30);
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("loaded", "opening", "loaded"))
      << "the new ad loaded; the destroyed one gets no close";
  EXPECT_FALSE(AdTestControl::overlayShowing());
}

TEST_F(AdTest, TheRewardedVideoIsOnePerProcessAndEverySubscriberSeesItsEvents) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  EXPECT_EQ(&video, &RewardBasedVideoAd::Instance());

  // Two controllers listen to the same video: one for good, one tied to its component.
  std::vector<std::string> first, second;
  video.OnAdRewarded += [&](const Reward& r) {
    first.push_back("rewarded " + std::to_string(static_cast<int>(r.Amount)) + " " + r.Type);
  };
  video.OnAdClosed += [&] { first.push_back("closed"); };
  GameObject& levelManager = GameObject::Create("GameManager");
  // This handler is tied to the game object, unlike the ones added with +=, and must fall silent
  // once that object is destroyed.
  video.OnAdRewarded.add(levelManager, [&](const Reward&) { second.push_back("rewarded"); });
  video.OnAdClosed.add(levelManager, [&] { second.push_back("closed"); });

  video.LoadAd(AdRequest::Builder().Build(), "unit-r");
  video.LoadAd(AdRequest::Builder().Build(), "unit-other");  // a second request while loading
  frames(30);
  ASSERT_TRUE(video.IsLoaded());
  // The first request wins: the one made during the load neither replaces it nor changes the unit.
  EXPECT_EQ(video.adUnitId(), "unit-r");
  video.Show();
  // The reward comes after 120 frames; the extra one keeps the close clear of that limit.
  frames(121);
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(first, ElementsAre("rewarded 3 arrows", "closed"));
  EXPECT_THAT(second, ElementsAre("rewarded", "closed"));

  // The level's scene ends: its handler goes quiet, the other still hears the next video.
  Destroy(&levelManager);
  frames(1);
  video.LoadAd(AdRequest::Builder().Build(), "unit-r");
  frames(30);
  video.Show();
  frames(1);
  // This ends the countdown without stepping the 120 frames. The reward and the close then arrive
  // together in the next frame, in that order.
  AdTestControl::finishCountdown();
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(first, ElementsAre("rewarded 3 arrows", "closed", "rewarded 3 arrows", "closed"));
  // The second video added nothing here, since this listener's object is gone.
  EXPECT_THAT(second, ElementsAre("rewarded", "closed"));
}

TEST_F(AdTest, ARewardComesBeforeTheCloseAndAVideoQuitEarlyClosesAlone) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  video.OnAdOpening += [this] { journal.push_back("opening"); };
  video.OnAdStarted += [this] { journal.push_back("started"); };
  video.OnAdRewarded += [this](const Reward&) { journal.push_back("rewarded"); };
  video.OnAdClosed += [this] { journal.push_back("closed"); };

  // The video lasts 120 frames. Quitting after 119 is 1/60 s short and earns no reward. With 0
  // frames the close comes before any event was delivered, yet opening and started must still
  // arrive, ahead of closed.
  struct Case {
    const char* name;
    int framesWatched;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"watched to the end", 125, {"opening", "started", "rewarded", "closed"}},
      {"quit one frame early", 119, {"opening", "started", "closed"}},
      {"quit at once", 0, {"opening", "started", "closed"}},
  };
  // The handlers were added once, before this loop, because the video is shared by all rounds;
  // adding them inside would log each event twice in the second round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    video.LoadAd(AdRequest::Builder().Build(), "unit-r");
    frames(30);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    frames(c.framesWatched);
    AdTestControl::closeOverlay();
    // This is longer than the whole video, so a countdown that went on running after the close
    // would betray itself by a late reward.
    frames(180);  // nothing may trail the close
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(AdTest, ABannerCreatedTwiceByTheGamesRuleIsStillOneBanner) {
  // The rule of the level controllers: a banner kept in a static field, created only when the
  // field is empty, at every level start.
  static std::unique_ptr<BannerView> bannerAd1;
  auto levelStart = [] {
    if (bannerAd1) return;
    bannerAd1 = std::make_unique<BannerView>("unit-b", AdSize::Banner, AdPosition::BottomLeft);
    bannerAd1->LoadAd(AdRequest::Builder().Build());
    // The banner is still loading here. The request to show it is kept and takes effect once the
    // load is done.
    bannerAd1->Show();
  };
  levelStart();
  frames(30);
  // The banner and the network's slots do not belong to the engine, so both survive this. The
  // second level start finds the field filled and creates nothing, which keeps the slot count at
  // 1.
  engine.reset();  // the next level, with a new engine even
  engine = std::make_unique<Engine>();
  levelStart();
  frames(30);
  EXPECT_EQ(
      LocalAdNetwork::instance().slotCount(AdNetwork::Primary, LocalAdNetwork::Format::Banner), 1u);
  const auto strips = AdTestControl::visibleBanners();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].rect.x, 0.0f) << "bottom-left";
  // Strip rectangles count y from the top, so the bottom edge of the strip equals the screen
  // height.
  EXPECT_EQ(strips[0].rect.y + strips[0].rect.h, static_cast<float>(Screen::height()));
  // The static pointer would otherwise keep the banner alive beyond this test. Removing it also
  // takes the strip off the screen without a frame.
  bannerAd1.reset();
  EXPECT_THAT(AdTestControl::visibleBanners(), IsEmpty());
}

TEST_F(AdTest, OfSeveralBannersAtOnePositionOnlyTheLastShownIsOnScreen) {
  // The persistent banner requests a fresh banner after every failure or click, without
  // destroying the old one.
  BannerView a("a", AdSize::Banner, AdPosition::Bottom);
  BannerView b("b", AdSize::Banner, AdPosition::Bottom);
  BannerView side("side", AdSize::Banner, AdPosition::BottomLeft);
  a.Show();  // before its load: it shows once loaded
  a.LoadAd(AdRequest::Builder().Build());
  frames(30);
  EXPECT_TRUE(a.isShowing());
  b.LoadAd(AdRequest::Builder().Build());
  side.LoadAd(AdRequest::Builder().Build());
  // Neither new banner was told to show: loading is enough unless a banner has been hidden.
  frames(30);
  EXPECT_FALSE(a.isShowing()) << "the newer banner at the bottom covers it";
  EXPECT_TRUE(b.isShowing());
  EXPECT_TRUE(side.isShowing()) << "another position has its own strip";
  b.Hide();
  EXPECT_TRUE(a.isShowing()) << "hiding the top one uncovers the one below";
  a.Hide();
  // With both bottom banners hidden, only the bottom-left strip is left.
  EXPECT_EQ(AdTestControl::visibleBanners().size(), 1u);
  // Hiding kept the loaded ad, so the banner returns at once with no new load.
  b.Show();
  EXPECT_TRUE(b.isShowing());
}

TEST_F(AdTest, ATapOnABannerIsAClickOnIt) {
  BannerView banner("unit-b", AdSize::Banner, AdPosition::Bottom);
  banner.OnAdOpening += [this] { journal.push_back("opening"); };
  banner.OnAdLeavingApplication += [this] { journal.push_back("leaving"); };
  banner.OnAdClosed += [this] { journal.push_back("closed"); };
  banner.OnAdFailedToLoad +=
      [this](const AdFailedToLoadEventArgs& e) { journal.push_back("failed: " + e.Message); };
  banner.LoadAd(AdRequest::Builder().Build());
  // The first load is made to fail, and the same banner object must then be able to load again.
  AdTestControl::completeLoads(AdNetwork::Primary, false);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("failed: No fill"));
  EXPECT_FALSE(banner.isShowing());

  banner.LoadAd(AdRequest::Builder().Build());
  frames(30);
  ASSERT_TRUE(banner.isShowing());
  const ScreenRect strip = AdTestControl::visibleBanners().at(0).rect;
  // The strip's rectangle and tap() both count from the top-left corner, so the centre needs no
  // flip. The two frames of the tap are enough for all three click events to arrive.
  tap(strip.x + strip.w / 2, strip.y + strip.h / 2);
  EXPECT_THAT(journal, ElementsAre("failed: No fill", "opening", "leaving", "closed"));
  EXPECT_TRUE(banner.isShowing()) << "a banner stays after a click";
  journal.clear();
  // Smaller y is higher on the screen, so this lands 10 pixels outside the strip and must not
  // count as a click.
  tap(strip.x + strip.w / 2, strip.y - 10);  // above the strip: the game's
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace tw::test
