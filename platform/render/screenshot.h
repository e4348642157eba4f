// Writes Images as PNG files (stb_image_write).
#pragma once

#include "platform/render/image.h"

#include <string>

namespace tw {

// Throws std::runtime_error naming the path and the reason when the file cannot be written
// completely (a missing folder, a full disk); nothing is reported written that was not.
void writePng(const Image& image, const std::string& path);

}  // namespace tw
