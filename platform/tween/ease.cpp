/*
 * Turns tween progress into eased progress through a table of function pointers, and maps the same
 * curves to and from their text names. Both tables are indexed by the numeric value of Ease, so a
 * new curve needs an entry in each, at its enum position.
 */
#include "platform/tween/ease.h"

#include <tweeny/easing.h>

#include <array>

namespace tw {
namespace {

using Curve = float (*)(float);

// The argument serves only to deduce E, the type of a tweeny easing object. The lambda captures
// nothing, so it converts to a plain function pointer that runs the curve from 0 to 1.
template <typename E>
constexpr Curve curveOf(const E&) {
  return [](float t) { return E::template run<float>(t, 0.0f, 1.0f); };
}

using tweeny::easing;

// In the order of the enum.
constexpr std::array<Curve, kEaseCount> kCurves = {
    curveOf(easing::linear),           curveOf(easing::quadraticIn),
    curveOf(easing::quadraticOut),     curveOf(easing::quadraticInOut),
    curveOf(easing::cubicIn),          curveOf(easing::cubicOut),
    curveOf(easing::cubicInOut),       curveOf(easing::quarticIn),
    curveOf(easing::quarticOut),       curveOf(easing::quarticInOut),
    curveOf(easing::quinticIn),        curveOf(easing::quinticOut),
    curveOf(easing::quinticInOut),     curveOf(easing::sinusoidalIn),
    curveOf(easing::sinusoidalOut),    curveOf(easing::sinusoidalInOut),
    curveOf(easing::exponentialIn),    curveOf(easing::exponentialOut),
    curveOf(easing::exponentialInOut), curveOf(easing::circularIn),
    curveOf(easing::circularOut),      curveOf(easing::circularInOut),
    curveOf(easing::backIn),           curveOf(easing::backOut),
    curveOf(easing::backInOut),        curveOf(easing::elasticIn),
    curveOf(easing::elasticOut),       curveOf(easing::elasticInOut),
    curveOf(easing::bounceIn),         curveOf(easing::bounceOut),
    curveOf(easing::bounceInOut),
};

// Parallel to kCurves. A list that is too short still compiles and leaves empty names at its end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce",
};

// A value outside the enum falls back to index 0, Linear; a negative one wraps to a huge unsigned
// number and fails the same test.
std::size_t indexOf(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kCurves.size() ? i : 0;
}

}  // namespace

float evaluate(Ease ease, float t) {
  // Also catches NaN, which would otherwise travel into every value the tween writes.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return kCurves[indexOf(ease)](t);
}

std::string_view easeName(Ease ease) {
  return kNames[indexOf(ease)];
}

std::optional<Ease> easeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

const std::string& easeNames() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string all = [] {
    std::string s;
    for (auto n : kNames) {
      if (!s.empty()) s += ", ";
      s += n;
    }
    return s;
  }();
  return all;
}

}  // namespace tw
