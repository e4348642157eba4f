#include "platform/system/screen.h"

#include "platform/system/log.h"

namespace tw {

void Screen::setSize(int width, int height) {
  if (width < 1 || height < 1) {
    log::warn("screen size {}x{} ignored; keeping {}x{}", width, height, width_, height_);
    return;
  }
  width_ = width;
  height_ = height;
}

void Screen::reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
}

}  // namespace tw
