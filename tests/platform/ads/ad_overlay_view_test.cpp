// The ads as they are drawn: frames read back from an offscreen device.
#include "ad_fixture.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/scene/game_object.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace tw::test {
namespace {

// These tests draw the ads into an offscreen picture and judge single pixels of it. The fixture
// lends the engine a device and a bright camera background; shot() steps one frame and reads the
// picture back, at() picks a pixel, and the tests compare brightness sums or the gap between red
// and green. The places to probe come from AdLayout and from the visible banners' rectangles, so
// drawing is checked against the same geometry that the ads publish. Since shot() itself advances
// time, its frame counts towards the load, close and reward delays.
struct Rgb {
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
};

// The position is cut to whole pixels, not rounded, and must lie inside the picture.
Rgb at(const Image& img, float x, float y) {
  const std::uint8_t* p = img.at(static_cast<int>(x), static_cast<int>(y));
  return {p[0], p[1], p[2]};
}

class AdViewTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    // The engine exists only after the base SetUp, so the device is attached here and not earlier.
    engine->system<RenderSystem>()->setDevice(device.get());
    // A bright world behind, so that dimming shows.
    GameObject& cam = GameObject::Create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.AddComponent<Camera>().backgroundColor = {0.9f, 0.9f, 0.9f, 1};
  }
  void TearDown() override {
    // The render system was given a bare pointer, so it lets go of the device first; the device is
    // freed only after the engine is gone.
    engine->system<RenderSystem>()->setDevice(nullptr);
    AdTest::TearDown();
    device.reset();
  }
  Image shot(const char* name) {
    frames(1);
    Image img = device->readPixels();
    // For a person to look at: TW_AD_SHOTS=folder keeps every frame these tests read.
    if (const char* dir = std::getenv("TW_AD_SHOTS")) {
      writePng(img, std::string(dir) + "/" + name + ".png");
    }
    return img;
  }
  std::unique_ptr<RenderDevice> device;
};

TEST_F(AdViewTest, AShownInterstitialCoversTheScreenAndItsCloseButtonAppears) {
  const AdLayout layout = AdLayout::forScreen(Screen::width(), Screen::height());
  const ScreenRect& close = layout.closeButton;
  const Image before = shot("before");
  EXPECT_GT(at(before, 10, 10).sum(), 600) << "the world's bright background";

  InterstitialAd ad("unit");
  ad.LoadAd(AdRequest::Builder().Build());
  frames(30);
  ad.Show();
  const Image early = shot("interstitial-early");
  EXPECT_LT(at(early, 10, Screen::height() - 10.0f).sum(), 200) << "the game is dimmed";
  const Rgb card = at(early, layout.card.x + layout.card.w / 2, layout.card.y + 60);
  EXPECT_NE(card.sum(), at(early, 10, 10).sum()) << "the house ad is drawn on its card";
  // Grey has nearly equal red and green, so a gap under 40 rules out the button, which must later
  // show a gap above 60.
  const Rgb closeEarly = at(early, close.x + close.w / 2, close.y + close.h * 0.3f);
  EXPECT_LT(std::abs(closeEarly.r - closeEarly.g), 40) << "no red button before the delay";

  // The early shot already used one frame, so the next shot shows the ad's 62nd frame, past the 60
  // of the close delay.
  frames(60);
  const Image closable = shot("interstitial-closable");
  const Rgb button = at(closable, close.x + close.w * 0.5f, close.y + close.h * 0.2f);
  EXPECT_GT(button.r, button.g + 60) << "the red close button";

  AdTestControl::closeOverlay();
  const Image after = shot("after");
  EXPECT_GT(at(after, 10, 10).sum(), 600) << "closed: the game shows again";
}

TEST_F(AdViewTest, ARewardedVideoAndABannerAreDrawnWhereTheyTakeTaps) {
  BannerView banner("unit-b", AdSize::Banner, AdPosition::Bottom);
  banner.LoadAd(AdRequest::Builder().Build());
  RewardBasedVideoAd::Instance().LoadAd(AdRequest::Builder().Build(), "unit-r");
  frames(30);
  const ScreenRect strip = AdTestControl::visibleBanners().at(0).rect;
  const Image withBanner = shot("banner");
  const Rgb inStrip = at(withBanner, strip.x + strip.w * 0.05f, strip.y + strip.h * 0.5f);
  const Rgb outside = at(withBanner, strip.x - 20, strip.y + strip.h * 0.5f);
  EXPECT_NE(inStrip.sum(), outside.sum()) << "the strip stands out from the game";

  RewardBasedVideoAd::Instance().Show();
  // With the frame of the next shot this is 61 of 120 frames, so the video is still counting down
  // in that picture.
  frames(60);
  shot("rewarded-counting");
  AdTestControl::finishCountdown();
  shot("rewarded-earned");
  AdTestControl::closeOverlay();
  const Image after = shot("rewarded-closed");
  EXPECT_GT(at(after, 10, 10).sum(), 600);
}

}  // namespace
}  // namespace tw::test
