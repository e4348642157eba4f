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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tw {
namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

[[noreturn]] void failWrite(const std::string& path, int error) {
  throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

void writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    throw std::runtime_error("cannot write " + path + ": the image is empty");
  }
  // No per-row filter search: rows of flat colour pack best unfiltered, and trying all five
  // filters on every row costs more than the compression.
  stbi_write_force_png_filter = 0;
  // The PNG is made in memory and written here, so that every step of the write is checked:
  // stb's own file writer ignores short writes and the result of closing the file, and a full
  // disk would pass for success.
  std::string png;
  if (stbi_write_png_to_func(&appendBytes, &png, image.width, image.height, 4,
                             image.pixels.data(), image.width * 4) == 0 ||
      png.empty()) {
    throw std::runtime_error("cannot write " + path + ": the image cannot be encoded");
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) failWrite(path, errno);
  auto failure = [] { return errno != 0 ? errno : EIO; };
  errno = 0;
  int error = std::fwrite(png.data(), 1, png.size(), file) == png.size() ? 0 : failure();
  if (std::fflush(file) != 0 && error == 0) error = failure();
  if (std::fclose(file) != 0 && error == 0) error = failure();
  if (error != 0) failWrite(path, error);
}

}  // namespace tw
