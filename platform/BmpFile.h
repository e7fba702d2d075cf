// BMP files: reading any depth into RGB565 pictures, and writing 24- and 16-bit ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

namespace plat {

struct BmpColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const BmpColour&, const BmpColour&) = default;
};

// A decoded bitmap: its pixels in RGB565, top row first, whatever the file's row order.
struct BmpImage {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  uint16_t bitsPerPixel = 0;
  bool storedTopDown = false;  // the file's rows ran top-down (a negative height)
  std::vector<uint16_t> pixels;  // width x height
  // Files of 1, 4 and 8 bits: the colour table (as many entries as the file holds) and every
  // pixel's index into it, top row first. Empty for deeper files.
  std::vector<BmpColour> palette;
  std::vector<uint8_t> indices;

  PixelView view() { return {pixels.data(), width, width, height}; }
  uint16_t pixel(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The largest width or height read; larger ones are refused as damaged.
constexpr int32_t kBmpMaxDimension = 32768;
// The most pixels a picture read may hold: 4096 x 4096, some fifty full screens of 640 x 480,
// far more than any picture the game draws. A larger one is refused before anything is kept
// for it, however few bits a pixel its file spends.
constexpr int64_t kBmpMostPixels = int64_t{4096} * 4096;

// Reads a BMP held in memory: the file header, an information header of 12 (OS/2 core), 40,
// 52, 56, 108 or 124 bytes, 1, 4 or 8 bits with a colour table, 16 bits (5-5-5 plain, or any
// channel masks, 5-6-5 among them), 24 bits, 32 bits plain or with masks, rows bottom-up or
// top-down. Every size, offset and count in the headers is checked against the bytes there
// are before anything is read; a damaged or unsupported file (run-length and embedded
// JPEG/PNG compressions among them) yields false and, when error is given, what is wrong with
// it. A pixel index past the colour table reads as black.
bool decodeBmp(std::span<const uint8_t> bytes, BmpImage& out, std::string* error = nullptr);
// The same from a file (backslash paths and any case, as resolvePath finds them); the error
// names the file.
bool readBmp(std::string_view path, BmpImage& out, std::string* error = nullptr);

// A 24-bit bottom-up BMP of the picture, each RGB565 channel widened to 8 bits.
std::vector<uint8_t> encodeBmp24(const PixelView& picture);
bool writeBmp24(std::string_view path, const PixelView& picture);
// A 16-bit bottom-up BMP with the 5-6-5 channel masks: the picture's pixels exactly.
std::vector<uint8_t> encodeBmp16(const PixelView& picture);
bool writeBmp16(std::string_view path, const PixelView& picture);

}  // namespace plat
