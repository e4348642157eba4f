// Image: RGBA pixels in memory (8 bits per channel, straight alpha, rows top to bottom).
//
// Rasterised text labels are Images; a drawing device turns each one into a texture the first
// time it is drawn and keeps that texture while the Image lives. `serial` tells Images apart for
// that cache: every Image made with `make` gets a new one, so a re-rendered label is a new
// texture and an unchanged one is never uploaded again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a
  std::uint64_t serial = 0;

  static std::shared_ptr<Image> make(int width, int height);

  std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

}  // namespace tw
