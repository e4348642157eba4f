/*
 * Computes where ads sit in screen pixels and keeps the state of one full-screen ad. The layout
 * functions are pure arithmetic on the screen size. In the overlay, time enters through advance(),
 * which hands over to finishCountdown() when a rewarded video has run its length; the phase checks
 * there make the reward a one-time result.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>

namespace tw {

AdLayout AdLayout::forScreen(int width, int height) {
  AdLayout l;
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  // The smaller ratio makes the whole reference layout fit: 1920x1080 gives 1.5, while 1280x1024
  // stays at 1.
  l.scale = std::min(w / 1280.0f, h / 720.0f);
  l.screen = {0.0f, 0.0f, w, h};
  const float cardW = std::min(w * 0.9f, 760.0f * l.scale);
  const float cardH = std::min(h * 0.8f, 500.0f * l.scale);
  // At 1280x720 the card is 760x500 with its corner at (260, 110).
  l.card = {(w - cardW) / 2.0f, (h - cardH) / 2.0f, cardW, cardH};
  const float button = 72.0f * l.scale;
  const float margin = 20.0f * l.scale;
  l.closeButton = {w - margin - button, margin, button, button};
  l.countdown = {margin, margin, 320.0f * l.scale, button};
  return l;
}

ScreenRect AdLayout::banner(AdSize size, AdPosition position, int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  // Density-independent pixels: 1.5 screen pixels each at the 720-pixel reference height.
  const float s = 1.5f * std::min(w / 1280.0f, h / 720.0f);
  const float bw = std::min(w, size.width * s);
  const float bh = std::min(h, size.height * s);
  // Bottom centre is the starting point, and the cases change just the coordinates that differ. A
  // 320x50 banner at 1280x720 becomes 480x75 at (400, 645).
  float x = (w - bw) / 2.0f;
  float y = h - bh;
  switch (position) {
    case AdPosition::Top:
      y = 0.0f;
      break;
    case AdPosition::TopLeft:
      x = 0.0f, y = 0.0f;
      break;
    case AdPosition::TopRight:
      x = w - bw, y = 0.0f;
      break;
    case AdPosition::Bottom:
      break;
    case AdPosition::BottomLeft:
      x = 0.0f;
      break;
    case AdPosition::BottomRight:
      x = w - bw;
      break;
    case AdPosition::Center:
      y = (h - bh) / 2.0f;
      break;
  }
  return {x, y, bw, bh};
}

AdOverlay::AdOverlay(Kind kind, std::uint64_t slot, AdNetwork network, Timing timing)
    : kind_(kind), slot_(slot), network_(network), timing_(timing) {}

bool AdOverlay::advance(double seconds) {
  if (phase_ != Phase::Playing || seconds <= 0.0) return false;
  elapsed_ += seconds;
  // The tiny tolerance absorbs rounding in the summed frame times, which could otherwise delay the
  // end by a frame.
  if (kind_ == Kind::RewardedVideo && elapsed_ + 1e-9 >= timing_.length) return finishCountdown();
  return false;
}

bool AdOverlay::finishCountdown() {
  if (kind_ != Kind::RewardedVideo || phase_ != Phase::Playing) return false;
  // When called early, this lifts the elapsed time to the full length, so elapsed() agrees with a
  // finished video.
  elapsed_ = std::max(elapsed_, timing_.length);
  phase_ = Phase::Rewarded;
  rewardEarned_ = true;
  return true;
}

bool AdOverlay::closable() const {
  if (phase_ == Phase::Closed) return false;
  if (kind_ == Kind::RewardedVideo) return true;
  return elapsed_ + 1e-9 >= timing_.closeDelay;
}

double AdOverlay::secondsLeft() const {
  const double total = kind_ == Kind::RewardedVideo ? timing_.length : timing_.closeDelay;
  if (rewardEarned_) return 0.0;
  return std::max(0.0, total - elapsed_);
}

// Does not consult closable(), so a caller that must respect an interstitial's delay has to ask
// that first.
bool AdOverlay::close() {
  if (phase_ == Phase::Closed) return false;
  phase_ = Phase::Closed;
  return true;
}

}  // namespace tw
