#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tw {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(easeName(e)));
    EXPECT_EQ(evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(evaluate(e, 1.0f), 1.0f);
    // Outside the range the ends hold, and a NaN progress does not leak into targets.
    EXPECT_EQ(evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(evaluate(e, 2.0f), 1.0f);
    EXPECT_EQ(evaluate(e, std::nanf("")), 0.0f);
    // Pinning the ends must not hide a jump: just inside them the curve is already close (the
    // circular curves are the steepest there, sqrt(2e-6) away).
    EXPECT_NEAR(evaluate(e, 1e-6f), 0.0f, 2e-3f);
    EXPECT_NEAR(evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
  }
}

// Values of Penner's formulas worked out by hand, so a curve wired to the wrong function (or an
// In swapped for an Out) shows.
TEST(Ease, MidValuesMatchThePennerFormulas) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      // 1 + 2.70158 (-0.5)^3 + 1.70158 (-0.5)^2: overshoots.
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
      // Second arc: 7.5625 (0.5 - 1.5/2.75)^2 + 0.75.
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      // 2^-5 sin((0.5 - 0.075) 2pi / 0.3) + 1 = 1 + 0.03125 sin(150 deg).
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutExpo, 0.5f, 0.96875f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 2e-5f);
  }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    ASSERT_EQ(easeFromName(easeName(e)), e) << easeName(e);
    EXPECT_NE(easeNames().find(std::string(easeName(e))), std::string::npos);
  }
  EXPECT_EQ(easeFromName("OutBack"), Ease::OutBack);
  EXPECT_FALSE(easeFromName("outback").has_value());
  EXPECT_FALSE(easeFromName("OutBounc").has_value());
  EXPECT_FALSE(easeFromName("").has_value());
}

}  // namespace
}  // namespace tw
