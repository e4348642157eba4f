// Screen: the size of the drawable area in pixels, as the game and the input module see it.
//
// One size for the whole process. The window sets it when it opens and on every resize; the
// headless runner and tests keep the default 1280x720 or set their own. Pointer and touch
// positions are pixels with the origin at the bottom-left corner, so (width, height) is the
// top-right corner; normalised screen units divide x by width and y by height.
#pragma once

namespace tw {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width() { return width_; }
  static int height() { return height_; }

  // Both sides must be at least 1 pixel: normalised units divide by them. A smaller size (a
  // minimised window reports 0) is logged and leaves the size as it was.
  static void setSize(int width, int height);
  // Back to 1280x720.
  static void reset();

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace tw
