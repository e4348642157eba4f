/*
 * Checks how short on-screen messages raised through Device reach an engine's ToastSystem, wait
 * their turn, fade and go. Text goes in through Device::showToast, frames() moves the engine on a
 * sixtieth of a second at a time, and the outcome is read either as state (showing, waiting,
 * opacity) or as pixels counted in a drawn frame. Device's records and Time::timeScale outlive an
 * engine, so the fixture resets them around each test.
 */
#include "pixels.h"
#include "platform/scene/time.h"
#include "platform/system/device.h"
#include "platform/ui/image.h"
#include "platform/ui/toast_system.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

// Dark pixels in the rows [y0, y1): the plate (the tests draw a light backdrop under it).
int platePixels(const Image& img, int y0, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.at(x, y);
      // The backdrop comes out near 230, 230, 217 and the text is white, so neither passes these
      // limits.
      if (p[0] < 60 && p[1] < 60 && p[2] < 70) ++n;
    }
  }
  return n;
}

class ToastSystemTest : public UiTest {
 protected:
  void SetUp() override {
    // Cleared before the engine is made, because a toast left from an earlier test would be handed
    // to the new engine.
    Device::clearRecords();
    UiTest::SetUp();
  }
  void TearDown() override {
    // Restored here and not only in the test body, so that a failed ASSERT cannot leave later
    // tests paused.
    Time::timeScale = 1.0f;
    UiTest::TearDown();
    Device::clearRecords();
  }
  // A light backdrop over the whole screen, so the dark plate shows.
  void backdrop() {
    Canvas& c = makeCanvas("Backdrop");
    RectTransform& r = makeRect("Fill", c.transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // With both offsets zero, anchors at opposite corners of the canvas make the rectangle fill it
    // at any screen size.
    r.setAnchorMax({1, 1});
    r.gameObject().AddComponent<ui::Image>().setColor({0.9f, 0.9f, 0.85f, 1});
  }
  // Looked up on each call, since some tests replace the engine and a kept reference would dangle.
  ToastSystem& toasts() { return *engine->system<ToastSystem>(); }
};

TEST_F(ToastSystemTest, AToastRaisedBeforeAnyEngineIsDrawnOnceNearTheBottomAndThenGoes) {
  // As at the start of a run: the store's notice comes before the engine and its presenter.
  engine.reset();
  ASSERT_FALSE(Device::hasToastPresenter());
  Device::showToast("Progress can't be saved on this device");
  engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(uiFixtures()));
  ASSERT_TRUE(Device::hasToastPresenter());
  EXPECT_EQ(toasts().showing(), "Progress can't be saved on this device");
  EXPECT_EQ(toasts().waiting(), 0);
  backdrop();
  useDevice();

  frames(30);  // past the fade-in
  EXPECT_FLOAT_EQ(toasts().opacity(), 1.0f);
  const Image shown = frame();
  const int h = shown.height;
  EXPECT_GT(platePixels(shown, h * 3 / 4, h), 2000) << "the plate, in the bottom quarter";
  EXPECT_EQ(platePixels(shown, 0, h * 3 / 4), 0) << "nothing of it higher up";
  // White text on the plate.
  const ToastSystem::PlateRect r = toasts().plateRect(shown.width, shown.height);
  EXPECT_GT(litPixels(shown, 0, static_cast<int>(r.x), static_cast<int>(r.y),
                      static_cast<int>(r.x + r.w), static_cast<int>(r.y + r.h))
                .count,
            100);
  EXPECT_GT(r.y, h * 0.75f);
  EXPECT_LT(r.y + r.h, static_cast<float>(h));

  // 31 frames have run by now (30 and the one inside frame()), so a full duration more ends well
  // past the toast's time.
  frames(static_cast<int>(ToastSystem::kDuration * 60));
  EXPECT_EQ(toasts().showing(), "");
  EXPECT_EQ(platePixels(frame(), 0, h), 0) << "gone after its time";
  EXPECT_EQ(Device::toasts().size(), 1u);

  // Handed over once: a later engine does not show it again.
  engine.reset();
  device.reset();
  engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(uiFixtures()));
  EXPECT_EQ(toasts().showing(), "");
}

TEST_F(ToastSystemTest, ToastsQueueFadeAndKeepGoingWhileTheGameIsPaused) {
  Device::showToast("first");
  Device::showToast("second");
  EXPECT_EQ(toasts().showing(), "first");
  EXPECT_EQ(toasts().waiting(), 1);
  frames(1);
  const float early = toasts().opacity();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f) << "fading in";

  Time::timeScale = 0.0f;
  // One frame has already run, so this stops about seven frames into the fade-out, which must last
  // longer than that for the checks below to hold.
  frames(static_cast<int>((ToastSystem::kFadeIn + ToastSystem::kHold) * 60) + 6);
  EXPECT_EQ(toasts().showing(), "first");
  EXPECT_GT(toasts().opacity(), 0.0f);
  EXPECT_LT(toasts().opacity(), 1.0f) << "fading out, on real time";
  frames(static_cast<int>(ToastSystem::kFadeOut * 60) + 2);
  EXPECT_EQ(toasts().showing(), "second");
  EXPECT_EQ(toasts().waiting(), 0);
  Time::timeScale = 1.0f;
  frames(static_cast<int>(ToastSystem::kDuration * 60) + 2);
  EXPECT_EQ(toasts().showing(), "");
}

TEST_F(ToastSystemTest, TheNewestEngineShowsToastsAndTheOlderOneTakesOverWhenItGoes) {
  auto second = std::make_unique<Engine>(std::make_shared<AssetLibrary>(uiFixtures()));
  Device::showToast("to the newer");
  EXPECT_EQ(second->system<ToastSystem>()->showing(), "to the newer");
  EXPECT_EQ(engine->system<ToastSystem>()->showing(), "");
  second.reset();
  Device::showToast("to the older");
  EXPECT_EQ(engine->system<ToastSystem>()->showing(), "to the older");
  // TearDown copes with the null engine because this test never calls useDevice: with no device it
  // does not touch the engine.
  engine.reset();
  EXPECT_FALSE(Device::hasToastPresenter());
}

}  // namespace
}  // namespace tw::test
