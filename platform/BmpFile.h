// Writing pictures as BMP files, for tests and the sample-data generator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

namespace plat {

// A 24-bit bottom-up BMP of the picture, each RGB565 channel widened to 8 bits.
std::vector<uint8_t> encodeBmp24(const PixelView& picture);
bool writeBmp24(std::string_view path, const PixelView& picture);

}  // namespace plat
