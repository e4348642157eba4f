// Reading what a frame drew: lit pixels, their count and their box.
#pragma once

#include "platform/render/image.h"

#include <algorithm>
#include <cstdint>

namespace tw::test {

struct LitArea {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // target pixels, origin top-left
  bool empty() const { return count == 0; }
  int width() const { return empty() ? 0 : maxX - minX + 1; }
  int height() const { return empty() ? 0 : maxY - minY + 1; }
};

// Pixels whose red, green or blue (the one asked) is above half, in the box [x0, x1) x [y0, y1).
inline LitArea litPixels(const Image& img, int channel, int x0 = 0, int y0 = 0, int x1 = -1,
                         int y1 = -1) {
  if (x1 < 0) x1 = img.width;
  if (y1 < 0) y1 = img.height;
  LitArea a;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      if (img.at(x, y)[channel] <= 128) continue;
      ++a.count;
      a.minX = std::min(a.minX, x);
      a.maxX = std::max(a.maxX, x);
      a.minY = std::min(a.minY, y);
      a.maxY = std::max(a.maxY, y);
    }
  }
  return a;
}

inline bool lit(const Image& img, int x, int y, int channel = 0) {
  return img.at(x, y)[channel] > 128;
}

}  // namespace tw::test
