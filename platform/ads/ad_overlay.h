// AdOverlay: the state of one full-screen ad while it shows, and AdLayout, where the parts of the
// ads sit on the screen.
//
// An interstitial shows its house ad; its close button appears once `closeDelay` seconds of real
// time have passed. A rewarded video counts `length` seconds down with its close button shown
// from the start: closing before the end quits early and earns nothing; reaching the end earns
// the reward once, and the video then waits for the player to close it.
//
//   interstitial:  Playing --(closeDelay)--> closable --close--> Closed
//   rewarded:      Playing --close--> Closed (quit early)
//                  Playing --(length)--> Rewarded --close--> Closed
//
// Time is real time (the game's time scale does not stop an ad). Nothing here draws or raises
// events: the local ad network drives it by frames and turns its transitions into events.
#pragma once

#include "platform/ads/ad_types.h"

#include <cstdint>

namespace tw {

// A rectangle in screen pixels, origin at the top-left corner.
struct ScreenRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct AdLayout {
  ScreenRect screen;       // the whole screen: the overlay takes every tap on it
  ScreenRect card;         // the house ad; a tap on it is a click on the ad
  ScreenRect closeButton;  // top-right corner
  ScreenRect countdown;    // top-left corner: the rewarded video's seconds left
  float scale = 1.0f;      // of the 1280x720 reference

  static AdLayout forScreen(int width, int height);
  // A banner's strip on a screen of that size.
  static ScreenRect banner(AdSize size, AdPosition position, int width, int height);
};

class AdOverlay {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  enum class Phase { Playing, Rewarded, Closed };

  struct Timing {
    double closeDelay = 2.0;  // interstitial: seconds before the close button appears
    double length = 5.0;      // rewarded video: seconds of countdown
  };

  AdOverlay(Kind kind, std::uint64_t slot, AdNetwork network, Timing timing);

  Kind kind() const { return kind_; }
  std::uint64_t slot() const { return slot_; }
  AdNetwork network() const { return network_; }
  Phase phase() const { return phase_; }

  // Moves time on by `seconds`. Returns true exactly once: in the call that ends a rewarded
  // video's countdown (the reward is earned then).
  bool advance(double seconds);
  // Ends the countdown now (the test control's "watched to the end"). Returns true when that
  // earned the reward, false when it was earned already or the overlay is no rewarded video.
  bool finishCountdown();

  // The close button is shown and answers taps.
  bool closable() const;
  bool rewardEarned() const { return rewardEarned_; }
  // Rewarded video: seconds of countdown left (0 once earned). Interstitial: seconds until the
  // close button appears (0 once it has).
  double secondsLeft() const;
  double elapsed() const { return elapsed_; }

  // Closes the overlay. Returns false when it was closed already.
  bool close();
  bool closed() const { return phase_ == Phase::Closed; }

 private:
  Kind kind_;
  std::uint64_t slot_;
  AdNetwork network_;
  Timing timing_;
  Phase phase_ = Phase::Playing;
  double elapsed_ = 0.0;
  bool rewardEarned_ = false;
};

}  // namespace tw
