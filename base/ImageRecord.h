// A picture of the image archive as it is stored, read without drawing anything: the simulation
// reads its coast pictures' key pixels from these, the drawing's pictures are made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pure green is the transparent key of every keyed copy, and the sea of a coast picture.
constexpr uint16_t kColourKey = 0x07E0;

// u16 width, u16 height, then the rows of 16-bit pixels, the bottom row first, each padded to an
// even number of pixels.
struct ImageRecord {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint16_t> pixels;

  uint32_t RowPixels() const { return (width + 1u) & ~1u; }
  // Row y counted from the top; y below the height.
  const uint16_t* Row(uint32_t y) const {
    return pixels.data() + static_cast<size_t>(height - 1u - y) * RowPixels();
  }
};

// Reads the image member a path names (after the image archive's folder, else after its
// "\Baggage\" marker). False, naming the path and why on the debugger output, when the member
// is missing or its record is too short for its size; out is then left as it was.
bool ReadImageRecord(const std::string& path, ImageRecord& out);
