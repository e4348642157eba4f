/*
 * Keeps the process-wide screen size and insets, works out the safe area from them on request, and
 * raises the revision when a setter changes a stored value.
 */
#include "platform/system/screen.h"

#include "platform/system/log.h"

#include <algorithm>

namespace tw {
namespace {

// One side's safe span [from, to) of `size` pixels less `low` and `high`, at least one pixel.
void safeSpan(int size, int low, int high, float& from, float& length) {
  const int start = std::clamp(low, 0, size - 1);
  // The lower bound keeps one pixel: size 10, low 15, high 5 gives start 9, end 10. setSize keeps
  // `size` at 1 or more, which both clamps need.
  const int end = std::clamp(size - high, start + 1, size);
  from = static_cast<float>(start);
  length = static_cast<float>(end - start);
}

}  // namespace

void Screen::setSize(int width, int height) {
  if (width < 1 || height < 1) {
    log::warn("screen size {}x{} ignored; keeping {}x{}", width, height, width_, height_);
    return;
  }
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ++revision_;
}

void Screen::setSafeAreaInsets(ScreenInsets insets) {
  insets.left = std::max(insets.left, 0);
  insets.bottom = std::max(insets.bottom, 0);
  insets.right = std::max(insets.right, 0);
  insets.top = std::max(insets.top, 0);
  // Compared after clamping, so -5 over a stored 0 is no change.
  if (insets == insets_) return;
  insets_ = insets;
  ++revision_;
}

ScreenArea Screen::safeArea() {
  ScreenArea r;
  safeSpan(width_, insets_.left, insets_.right, r.x, r.width);
  safeSpan(height_, insets_.bottom, insets_.top, r.y, r.height);
  return r;
}

void Screen::reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  insets_ = {};
  // Raised even when the values were already the defaults.
  ++revision_;
}

}  // namespace tw
