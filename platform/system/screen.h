// Screen: the size of the drawable area in pixels, as the game and the input module see it, and
// its safe area.
//
// One size for the whole process. The window sets it when it opens and on every resize; the
// headless runner and tests keep the default 1280x720 or set their own. Pointer and touch
// positions are pixels with the origin at the bottom-left corner, so (width, height) is the
// top-right corner; normalised screen units divide x by width and y by height.
//
// The safe area is the part of the screen that no notch, rounded corner or system bar covers:
// the screen less an inset in pixels on each side. Interface elements that must stay readable
// and reachable (corner buttons, readouts) keep inside it; scenery still fills the whole screen.
// A desktop window has no insets (its safe area is the whole window); a device layer that knows
// its cutouts, the runner's --safe-insets and tests set them. The insets stay in pixels when the
// size changes (a notch does not grow with the window).
#pragma once

#include <cstdint>

namespace tw {

// Pixels covered on each side of the screen.
struct ScreenInsets {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  bool operator==(const ScreenInsets&) const = default;
};

// A rectangle of screen pixels, origin bottom-left.
struct ScreenArea {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const ScreenArea&) const = default;
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width() { return width_; }
  static int height() { return height_; }

  // Both sides must be at least 1 pixel: normalised units divide by them. A smaller size (a
  // minimised window reports 0) is logged and leaves the size as it was.
  static void setSize(int width, int height);

  static ScreenInsets safeAreaInsets() { return insets_; }
  // Negative insets count as 0.
  static void setSafeAreaInsets(ScreenInsets insets);
  // The screen less the insets. Insets that leave nothing (a notch wider than a tiny window)
  // are cut so that at least one pixel in each direction remains, inside the screen.
  static ScreenArea safeArea();

  // Grows whenever the size or the insets change: components that follow the screen compare it
  // with the value they last saw.
  static std::uint64_t revision() { return revision_; }

  // Back to 1280x720 with no insets.
  static void reset();

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline ScreenInsets insets_{};
  static inline std::uint64_t revision_ = 1;
};

}  // namespace tw
