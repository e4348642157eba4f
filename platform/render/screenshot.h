// Writes Images as PNG files (stb_image_write).
#pragma once

#include "platform/render/image.h"

#include <string>

namespace tw {

// Throws std::runtime_error naming the path when the file cannot be written.
void writePng(const Image& image, const std::string& path);

}  // namespace tw
