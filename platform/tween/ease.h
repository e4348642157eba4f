// Ease: the easing curves of tweens, by enum and by the names scene files use.
//
// Every curve maps the progress t of a tween (0..1) to the fraction of the way from the start
// value to the end value; the back, elastic and bounce families overshoot or dip outside 0..1 in
// between. The curves are Robert Penner's, as tweeny ships them, with one promise added: for
// every curve t <= 0 gives exactly 0 and t >= 1 exactly 1 (a few of the library's curves miss
// their end points by about 2^-10, which would leave a tween visibly short of its target).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The number of curves; `static_cast<Ease>(i)` for i below it names each one.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction for progress `t`; t outside 0..1 is clamped.
float evaluate(Ease ease, float t);

// "Linear", "InQuad", "OutBack"... exactly as in the enum. `easeFromName` gives nullopt for any
// other text; `easeNames` lists them all, comma separated, for error messages.
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);
const std::string& easeNames();

}  // namespace tw
