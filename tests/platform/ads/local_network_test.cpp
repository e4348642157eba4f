// The local ad network's own behaviour: fill and delay from the settings, the overlays' rules as
// a player meets them through input, and which presses the ads take.
#include "ad_fixture.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ads/ad_system.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mediation.h"
#include "platform/ads/placement_interstitial_ad.h"
#include "platform/ads/reward_based_video_ad.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// Loads `count` interstitials of the primary network one after another; true for each that
// filled.
std::vector<bool> fills(int count, const std::function<void(int)>& frames) {
  std::vector<bool> out;
  // Each round uses a new ad that is gone before the next one starts, so no load can lean on an
  // earlier one. The 30 frames equal the fixture's load delay; with a longer delay neither handler
  // would have run and the check below would fail.
  for (int i = 0; i < count; ++i) {
    InterstitialAd ad("unit");
    bool filled = false, failed = false;
    ad.OnAdLoaded += [&] { filled = true; };
    ad.OnAdFailedToLoad += [&](const AdFailedToLoadEventArgs&) { failed = true; };
    ad.LoadAd(AdRequest::Builder().Build());
    frames(30);
    // The two flags are equal when neither event came or when both did, so this one check catches
    // a load that hangs and a load that reports twice in different ways.
    EXPECT_NE(filled, failed) << "every load ends one way or the other";
    out.push_back(filled);
  }
  return out;
}

TEST_F(AdTest, FillFollowsTheNetworksSettingAndTheSeed) {
  // Every run starts with the new settings in force and a reset of the ad state. The reset must
  // bring the draws back to the start of the seed's sequence, or the second run with seed 7 would
  // continue where the first stopped and give other fills.
  auto run = [this](AdFill fill, int seed) {
    Settings s = Settings::current();
    s.localAds.primary.fill = fill;
    s.localAds.seed = seed;
    Settings::setCurrent(s);
    AdTestControl::reset();
    return fills(40, [this](int n) { frames(n); });
  };
  const std::vector<bool> always = run(AdFill::always(), 1);
  EXPECT_EQ(std::count(always.begin(), always.end(), true), 40);
  const std::vector<bool> never = run(AdFill::never(), 1);
  EXPECT_EQ(std::count(never.begin(), never.end(), true), 0);
  // A probability of zero has to behave just like never: not one fill in 40 loads.
  const std::vector<bool> zero = run(AdFill::withProbability(0.0), 1);
  EXPECT_EQ(std::count(zero.begin(), zero.end(), true), 0);

  const std::vector<bool> half = run(AdFill::withProbability(0.5), 7);
  const auto filled = std::count(half.begin(), half.end(), true);
  // About 20 of 40 are expected. The wide bounds only rule out a probability that is ignored or
  // nearly so, and the fixed seed keeps the result the same from run to run.
  EXPECT_GT(filled, 5);
  EXPECT_LT(filled, 35);
  EXPECT_EQ(run(AdFill::withProbability(0.5), 7), half) << "the same seed gives the same fills";
  // One differing result among the 40 is enough for this to hold.
  EXPECT_NE(run(AdFill::withProbability(0.5), 8), half);
}

TEST_F(AdTest, EachNetworkHasItsOwnFillAndDelay) {
  // The change is passed as a plain function pointer, so this lambda cannot capture anything from
  // the test.
  changeLocalAds([](LocalAdSettings& s) {
    s.primary.fill = AdFill::never();
    s.second.loadDelay = 0.0f;
  });
  InterstitialAd primary("p");
  primary.OnAdFailedToLoad += [this](const AdFailedToLoadEventArgs& e) {
    journal.push_back("primary failed: " + e.Message);
  };
  PlacementInterstitialAd second("placement");
  second.InterstitialAdDidLoad = [this] { journal.push_back("second loaded"); };
  primary.LoadAd(AdRequest::Builder().Build());
  second.LoadAd();
  frames(1);
  EXPECT_THAT(journal, ElementsAre("second loaded")) << "no delay: the next frame, never at once";

  // The fill is drawn when a load starts, with the setting in force then.
  changeLocalAds([](LocalAdSettings& s) { s.primary.fill = AdFill::always(); });
  // This load starts one frame after the primary interstitial's, so it ends at frame 31 and the
  // other at frame 30. The counts below stop at frames 29, 30 and 31 to see each event apart. The
  // interstitial still fails, although the setting now says always, because its fill was drawn at
  // frame 0.
  RewardBasedVideoAd::Instance().OnAdLoaded += [this] { journal.push_back("rewarded loaded"); };
  RewardBasedVideoAd::Instance().LoadAd(AdRequest::Builder().Build(), "r");
  frames(28);
  EXPECT_THAT(journal, ElementsAre("second loaded"));
  frames(1);
  EXPECT_THAT(journal, ElementsAre("second loaded", "primary failed: No fill"));
  frames(1);
  EXPECT_THAT(journal, ElementsAre("second loaded", "primary failed: No fill", "rewarded loaded"));
}

TEST_F(AdTest, ANetworkCanBeMadeToFillFailOrBeSlowAtRunTime) {
  // The settings say every network fills after 0.5 s; the overrides change one network each.
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::never());
  // An empty fill leaves the setting's fill in place and changes only the delay, here 2 s or 120
  // frames.
  AdTestControl::setNetwork(AdNetwork::Second, std::nullopt, 2.0);
  AdTestControl::setNetwork(AdNetwork::Mediation, AdFill::always(), 0.0);
  EXPECT_DOUBLE_EQ(LocalAdNetwork::instance().loadDelayOf(AdNetwork::Primary), kLoadDelay)
      << "a delay not given keeps the setting's";
  InterstitialAd primary("p");
  primary.OnAdFailedToLoad += [this](const AdFailedToLoadEventArgs&) { journal.push_back("primary failed"); };
  PlacementInterstitialAd second("placement");
  second.InterstitialAdDidLoad = [this] { journal.push_back("second loaded"); };
  MediationEvents::onInterstitialAdReadyEvent += [this] { journal.push_back("mediation ready"); };
  primary.LoadAd(AdRequest::Builder().Build());
  second.LoadAd();
  Mediation::Agent().loadInterstitial();
  // Only mediation has no delay, so its event alone comes in the first frame.
  frames(1);
  EXPECT_THAT(journal, ElementsAre("mediation ready"));
  frames(30);
  EXPECT_THAT(journal, ElementsAre("mediation ready", "primary failed"));
  // This makes 91 frames since the loads began: far past the setting's 30, but short of the 120
  // that the override asks for.
  frames(60);
  EXPECT_THAT(journal, ElementsAre("mediation ready", "primary failed")) << "the second is slow";
  // This ends the pending load with a fill without waiting out its delay. The event still needs a
  // frame to arrive, hence the step that follows.
  AdTestControl::completeLoads(AdNetwork::Second, true);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("mediation ready", "primary failed", "second loaded"));

  // Out-of-range values are held to the settings' bounds; clearing returns to the settings.
  AdTestControl::setNetwork(AdNetwork::Primary, AdFill::withProbability(3.0), 1e9);
  // The probability 3.0 is cut to 1.0, and the delay of 1e9 seconds to the largest that the
  // settings allow.
  EXPECT_DOUBLE_EQ(LocalAdNetwork::instance().fillOf(AdNetwork::Primary).probability, 1.0);
  EXPECT_DOUBLE_EQ(LocalAdNetwork::instance().loadDelayOf(AdNetwork::Primary),
                   LocalAdSettings::kMostSeconds);
  // Clearing names one network, so the second network's 2 s delay is still in force here; the
  // reset below is what removes it.
  AdTestControl::clearNetwork(AdNetwork::Primary);
  EXPECT_EQ(LocalAdNetwork::instance().fillOf(AdNetwork::Primary), AdFill::always());
  AdTestControl::reset();
  EXPECT_DOUBLE_EQ(LocalAdNetwork::instance().loadDelayOf(AdNetwork::Second), kLoadDelay)
      << "a reset forgets every override";
}

TEST_F(AdTest, TheInterstitialsCloseButtonAppearsAfterItsDelay) {
  InterstitialAd ad("unit");
  ad.OnAdClosed += [this] { journal.push_back("closed"); };
  ad.OnAdLeavingApplication += [this] { journal.push_back("clicked"); };
  ad.LoadAd(AdRequest::Builder().Build());
  frames(30);
  ad.Show();
  const AdLayout layout = AdLayout::forScreen(Screen::width(), Screen::height());
  const float closeX = layout.closeButton.x + layout.closeButton.w / 2;
  const float closeY = layout.closeButton.y + layout.closeButton.h / 2;

  // No frame has run since Show, so the whole close delay of 60 frames is still ahead.
  EXPECT_FALSE(AdTestControl::overlay()->closable());
  tap(closeX, closeY);  // too early: the button is not there yet
  pressBack();          // the back key waits for it too
  EXPECT_TRUE(AdTestControl::overlayShowing());
  tap(layout.card.x + 5, layout.card.y + 5);
  // Three inputs went in, but only one click is logged: the early tap where the button will be
  // does not count as a click on the ad.
  EXPECT_THAT(journal, ElementsAre("clicked")) << "a tap on the house ad is a click";
  EXPECT_TRUE(AdTestControl::overlayShowing()) << "a click does not close it";

  // The two taps and the back key used two frames each, so the overlay is 66 frames old after
  // this, past its 60.
  frames(60);
  EXPECT_TRUE(AdTestControl::overlay()->closable());
  tap(closeX, closeY);
  EXPECT_FALSE(AdTestControl::overlayShowing());
  // The closed event has arrived within the two frames that tap() runs, so no further step is
  // needed.
  EXPECT_THAT(journal, ElementsAre("clicked", "closed"));
}

TEST_F(AdTest, TheBackKeyClosesAClosableOverlayAndARewardedVideoCountsDown) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  video.OnAdRewarded += [this](const Reward&) { journal.push_back("rewarded"); };
  video.OnAdClosed += [this] { journal.push_back("closed"); };
  video.LoadAd(AdRequest::Builder().Build(), "unit-r");
  frames(30);
  video.Show();
  ASSERT_TRUE(AdTestControl::overlayShowing());
  const AdOverlay& o = *AdTestControl::overlay();
  EXPECT_TRUE(o.closable()) << "a rewarded video may be quit from the start";
  // This is read before any frame runs, so the countdown still stands at its full 2 s.
  EXPECT_DOUBLE_EQ(o.secondsLeft(), kRewardLength);
  frames(60);
  // 60 frames of 1/60 s leave 2.0 - 1.0 = 1.0 s. The tolerance is there because the float step is
  // not exactly 1/60 and its error adds up.
  EXPECT_NEAR(AdTestControl::overlay()->secondsLeft(), 1.0, 1e-3);
  // This completes the 120 frames of the video, and the reward event must arrive in the very frame
  // that ends the countdown.
  frames(60);
  EXPECT_EQ(AdTestControl::overlay()->phase(), AdOverlay::Phase::Rewarded);
  EXPECT_THAT(journal, ElementsAre("rewarded"));
  frames(100);
  EXPECT_TRUE(AdTestControl::overlayShowing()) << "it waits for the player after the reward";
  pressBack();
  EXPECT_FALSE(AdTestControl::overlayShowing());
  EXPECT_THAT(journal, ElementsAre("rewarded", "closed"));
}

TEST_F(AdTest, OneOverlayAtATime) {
  InterstitialAd a("a"), b("b");
  a.LoadAd(AdRequest::Builder().Build());
  b.LoadAd(AdRequest::Builder().Build());
  frames(30);
  a.Show();
  // The first overlay is still up, so this call changes nothing on the screen and does not use up
  // the loaded ad.
  b.Show();
  EXPECT_EQ(LocalAdNetwork::instance().overlayUnit(), "a");
  EXPECT_TRUE(b.IsLoaded()) << "the refused show leaves it loaded for later";
  AdTestControl::closeOverlay();
  // No frame runs between the close and this call: the place is free as soon as the overlay
  // closes.
  b.Show();
  EXPECT_EQ(LocalAdNetwork::instance().overlayUnit(), "b");
}

TEST_F(AdTest, TheAdsTakeThePressesThatLandOnThem) {
  InterstitialAd ad("unit");
  ad.LoadAd(AdRequest::Builder().Build());
  frames(30);
  AdSystem* ads = engine->system<AdSystem>();
  ASSERT_NE(ads, nullptr);
  InputState& in = engine->system<InputSystem>()->state();
  // The answer holds for one frame only, so it is read after the frame of the press and before the
  // release is queued. The release gets its own frame, which leaves the button up for the next
  // call. Positions go straight to the input and are not flipped as in tap().
  auto press = [&](Vec2 at) {
    in.push(InputEvent::mouseDown(0, at));
    frames(1);
    const bool took = ads->tookPressThisFrame();
    in.push(InputEvent::mouseUp(0, at));
    frames(1);
    return took;
  };
  EXPECT_FALSE(press({640, 360})) << "no ad up: the press is the game's";
  ad.Show();
  EXPECT_TRUE(press({640, 360})) << "a full-screen ad takes every press";
  // A press near the corner counts as much as one in the middle: the ad claims the whole screen
  // and not just its card.
  EXPECT_TRUE(press({5, 5}));
  // The network is asked directly here, without any input event, and must give the same answer as
  // the ad system.
  EXPECT_TRUE(LocalAdNetwork::instance().takesPress(1, 1, Screen::width(), Screen::height()));
  AdTestControl::closeOverlay();
  EXPECT_FALSE(press({640, 360}));
}

TEST_F(AdTest, AnOverlaySwallowsATapTheGameWouldOtherwiseSee) {
  // What a game component reads during its frame.
  struct Reader : Behaviour {
    int downs = 0, ups = 0, helds = 0;
    // Each frame adds at most one to each counter, so the totals tell in how many frames the game
    // saw the button go down, go up or be held.
    void Update() override {
      downs += Input::GetMouseButtonDown(0) ? 1 : 0;
      ups += Input::GetMouseButtonUp(0) ? 1 : 0;
      helds += Input::GetMouseButton(0) ? 1 : 0;
    }
  };
  Reader& game = GameObject::Create("Game").AddComponent<Reader>();
  InterstitialAd ad("unit");
  ad.LoadAd(AdRequest::Builder().Build());
  frames(30);
  InputState& in = engine->system<InputSystem>()->state();

  in.push(InputEvent::mouseDown(0, Vec2{640, 360}));
  frames(1);
  // This frame also counts as held, which is the single hold that the check further down allows.
  EXPECT_EQ(game.downs, 1) << "no ad up: the game sees the press";
  ad.Show();  // up while the button is still held (the bow is drawn)
  frames(1);
  EXPECT_EQ(game.ups, 1) << "the held press reads as released when the ad takes over";
  // This is the real release of the press that began in the game. The game was already told of a
  // release when the ad came up, so passing this one on would give it two for one press, and ups
  // would read 2.
  in.push(InputEvent::mouseUp(0, Vec2{640, 360}));
  frames(1);
  in.push(InputEvent::mouseDown(0, Vec2{640, 360}));
  frames(1);
  in.push(InputEvent::mouseUp(0, Vec2{640, 360}));
  frames(1);
  EXPECT_EQ(game.downs, 1) << "presses on the ad never reach the game";
  EXPECT_EQ(game.ups, 1);
  EXPECT_EQ(game.helds, 1) << "only the frame before the ad";

  // The button is up at this point, so the press below is a new one and should raise downs from 1
  // to 2.
  AdTestControl::closeOverlay();
  frames(1);
  in.push(InputEvent::mouseDown(0, Vec2{640, 360}));
  frames(1);
  EXPECT_EQ(game.downs, 2) << "the game has its input back";
}

TEST_F(AdTest, APressTheAdsTookStaysTheirsUntilItIsReleased) {
  // Everything a game component could read of the press during its frames.
  struct Reader : Behaviour {
    int seen = 0;
    // One counter stands for every way to read the press, so a leak through mouse, touch or key
    // shows as a number above zero.
    void Update() override {
      const bool any = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
                       Input::GetMouseButton(0) || Input::touchCount() > 0 ||
                       Input::GetKey(KeyCode::Escape) || Input::GetKeyUp(KeyCode::Escape) ||
                       Input::anyKey();
      seen += any ? 1 : 0;
    }
  };
  enum class Control { Mouse, Finger, BackKey };
  struct Case {
    const char* what;
    bool banner;  // on a banner's strip; otherwise the full-screen ad's close button
    Control control;
  };
  const Case cases[] = {
      {"a click on the banner", true, Control::Mouse},
      {"a finger on the banner", true, Control::Finger},
      {"a click on the close button", false, Control::Mouse},
      {"a finger on the close button", false, Control::Finger},
      {"the back key closing the ad", false, Control::BackKey},
  };
  Reader& game = GameObject::Create("Game").AddComponent<Reader>();
  BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
  banner.LoadAd(AdRequest::Builder().Build());
  InterstitialAd ad("unit");
  InputState& in = engine->system<InputSystem>()->state();
  // All cases share one game object, one banner and one ad, so each round must leave the input
  // released and no overlay up for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ad.LoadAd(AdRequest::Builder().Build());
    frames(30);
    ScreenRect target;
    if (c.banner) {
      ASSERT_TRUE(banner.isShowing());
      target = AdTestControl::visibleBanners().front().rect;
    } else {
      ad.Show();
      // The close delay is 60 frames; the extra one makes sure that the button is there.
      frames(61);  // the close button appears after a second
      ASSERT_TRUE(AdTestControl::overlay()->closable());
      target = AdLayout::forScreen(Screen::width(), Screen::height()).closeButton;
    }
    // Layout rectangles count y from the top and input events from the bottom, so the centre is
    // flipped. On a screen 720 high, a target at y = 10 with h = 40 has its centre at 30 from the
    // top, which becomes 690.
    const Vec2 at{target.x + target.w / 2,
                  static_cast<float>(Screen::height()) - (target.y + target.h / 2)};
    // The previous round ended with an ordinary press that the game was meant to see, so the count
    // has to start again just before the press under test.
    game.seen = 0;
    switch (c.control) {
      case Control::Mouse:
        in.push(InputEvent::mouseDown(0, at));
        break;
      case Control::Finger:
        // The finger goes down and up under the same id, so that the release belongs to this
        // press.
        in.push(InputEvent::fingerDown(7, at));
        break;
      case Control::BackKey:
        in.push(InputEvent::keyDown(KeyCode::Escape));
        break;
    }
    frames(1);
    // The banner rounds never put up an overlay, so this matters only for the close button and the
    // back key.
    EXPECT_FALSE(AdTestControl::overlayShowing()) << "the press closed the ad";
    // The claim is about pointer presses, so the back key round is exempt.
    EXPECT_TRUE(Input::pointerPressClaimed() || c.control == Control::BackKey);
    frames(10);  // held after the ad (or the banner's one frame) let go of the input
    switch (c.control) {
      case Control::Mouse:
        in.push(InputEvent::mouseUp(0, at));
        break;
      case Control::Finger:
        in.push(InputEvent::fingerUp(7, at));
        break;
      case Control::BackKey:
        in.push(InputEvent::keyUp(KeyCode::Escape));
        break;
    }
    // Frames after the release give a late up event the chance to show itself in the count.
    frames(3);
    EXPECT_EQ(game.seen, 0) << "neither the down, the hold nor the up reached the game";
    // The next press is the game's again.
    in.push(InputEvent::mouseDown(0, Vec2{640, 300}));
    frames(1);
    // The state of the frame just run can still be read from outside a component. The new press
    // must both be visible and have ended the old claim.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::pointerPressClaimed());
    in.push(InputEvent::mouseUp(0, Vec2{640, 300}));
    // This lets the release pass through before the next round loads and presses again.
    frames(2);
  }
}

}  // namespace
}  // namespace tw::test
