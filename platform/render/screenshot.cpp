#include "platform/render/screenshot.h"

#include <zlib.h>

#include <cstdlib>

namespace {

// stb's own deflate searches hard for matches; zlib at its fastest level packs frames of flat
// vector art nearly as small in a fraction of the time. Returns memory stb frees with free().
unsigned char* deflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateFast
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace tw {

void writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    throw std::runtime_error("cannot write " + path + ": the image is empty");
  }
  // No per-row filter search: rows of flat colour pack best unfiltered, and trying all five
  // filters on every row costs more than the compression.
  stbi_write_force_png_filter = 0;
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                     image.width * 4) == 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace tw
