// 16-bit RGB565 pixel memory: the screen, and the view onto any picture's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A window onto rows of 16-bit pixels. The pitch is in pixels and may be negative, so that a
// bottom-up picture (whose top row lies last in memory) is addressed like a top-down one.
struct PixelView {
  uint16_t* top = nullptr;  // first pixel of the top row
  int32_t pitch = 0;        // pixels from one row to the row below it
  int32_t width = 0;
  int32_t height = 0;

  bool valid() const { return top != nullptr && width > 0 && height > 0; }
  uint16_t* row(int32_t y) const { return top + static_cast<std::ptrdiff_t>(y) * pitch; }
  uint16_t& at(int32_t x, int32_t y) const { return row(y)[x]; }
};

// Owned top-down pixel memory, used for the presented screen.
class Surface {
 public:
  Surface() = default;
  Surface(int32_t width, int32_t height) { resize(width, height); }

  void resize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  PixelView view() { return {pixels_.data(), width_, width_, height_}; }
  const uint16_t* data() const { return pixels_.data(); }
  uint16_t pixel(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void fill(uint16_t colour) { pixels_.assign(pixels_.size(), colour); }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint16_t> pixels_;
};

// Packs a colour given as three bytes the way every picture of the game does.
constexpr uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Which byte of a 32-bit pixel holds red: the third (0xAARRGGBB) or the lowest (0xAABBGGRR).
enum class RedByte { High, Low };

// A 565 pixel widened to eight bits a channel by repeating each channel's top bits (so 0 stays
// 0 and full becomes 255), opaque.
constexpr uint32_t widen565(uint16_t pixel, RedByte red) {
  const uint32_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
  const uint32_t r8 = (r << 3) | (r >> 2), g8 = (g << 2) | (g >> 4), b8 = (b << 3) | (b >> 2);
  return 0xFF000000u | (red == RedByte::High ? (r8 << 16) | b8 : (b8 << 16) | r8) | (g8 << 8);
}

inline void widen565Row(const uint16_t* from, uint32_t* to, int32_t count, RedByte red) {
  if (red == RedByte::High) {
    for (int32_t x = 0; x < count; ++x) to[x] = widen565(from[x], RedByte::High);
  } else {
    for (int32_t x = 0; x < count; ++x) to[x] = widen565(from[x], RedByte::Low);
  }
}

}  // namespace plat
