// The screen's safe area: the screen less its insets, never empty and never outside the screen,
// following size and inset changes with a revision that components compare.
#include "platform/system/screen.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // Screen keeps static state, so its size and insets would otherwise carry over into the next
  // test.
  void TearDown() override { Screen::reset(); }
};

TEST_F(ScreenTest, TheSafeAreaIsTheScreenLessItsInsets) {
  struct Case {
    const char* what;
    int width, height;
    ScreenInsets insets;
    ScreenArea want;
  };
  // Insets are given as left, top, right, bottom. For the rounded corners the width is 2400 - 80 -
  // 80 = 2240 and the height 1080 - 40 = 1040. Where left 70 and right 60 exceed a width of 100,
  // the left edge stays at 70 and the width becomes 1. A left inset of 400 is held to 99, the last
  // pixel column.
  const Case cases[] = {
      {"no insets: the whole screen", 1280, 720, {}, {0, 0, 1280, 720}},
      {"a notch on the left", 1280, 720, {90, 0, 0, 0}, {90, 0, 1190, 720}},
      {"rounded corners and a home bar", 2400, 1080, {80, 40, 80, 0}, {80, 40, 2240, 1040}},
      {"portrait: notch on top, bar below", 720, 1280, {0, 60, 0, 110}, {0, 60, 720, 1110}},
      {"negative insets count as none", 800, 600, {-20, -1, 10, -5}, {0, 0, 790, 600}},
      {"insets wider than the screen leave a pixel inside it", 100, 50, {70, 30, 60, 40},
       {70, 30, 1, 1}},
      {"an inset past the far edge still lands inside", 100, 50, {400, 0, 0, 0}, {99, 0, 1, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::setSize(c.width, c.height);
    Screen::setSafeAreaInsets(c.insets);
    const ScreenArea got = Screen::safeArea();
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
    EXPECT_FLOAT_EQ(got.width, c.want.width);
    EXPECT_FLOAT_EQ(got.height, c.want.height);
  }
}

TEST_F(ScreenTest, InsetsStayInPixelsAcrossResizesAndTheRevisionMarksEveryChange) {
  Screen::setSafeAreaInsets({100, 0, 0, 30});
  std::uint64_t seen = Screen::revision();
  Screen::setSize(1024, 768);
  EXPECT_GT(Screen::revision(), seen);
  // The insets set before the resize still apply, unscaled: 1024 - 100 = 924 and 768 - 30 = 738.
  const ScreenArea safe = Screen::safeArea();
  EXPECT_FLOAT_EQ(safe.x, 100);
  EXPECT_FLOAT_EQ(safe.width, 924);
  EXPECT_FLOAT_EQ(safe.height, 738);

  // Setting equal values must not raise the revision, or components comparing it would see a
  // change where there is none.
  seen = Screen::revision();
  Screen::setSize(1024, 768);
  Screen::setSafeAreaInsets({100, 0, 0, 30});
  EXPECT_EQ(Screen::revision(), seen) << "nothing changed";
  Screen::setSize(0, 0);
  EXPECT_EQ(Screen::revision(), seen) << "a refused size changes nothing";
  Screen::setSafeAreaInsets({0, 0, 0, 0});
  EXPECT_GT(Screen::revision(), seen);

  seen = Screen::revision();
  Screen::setSafeAreaInsets({10, 10, 10, 10});
  Screen::reset();
  // A reset counts as a change too: the revision moves on and does not return to a starting value,
  // so a component holding an older number still notices.
  EXPECT_GT(Screen::revision(), seen);
  EXPECT_EQ(Screen::safeAreaInsets(), ScreenInsets{});
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
}

}  // namespace
}  // namespace tw::test
