// The 16-bit RGB565 picture that every window, panel, dialog and effect draws with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

// Pure green is the transparent key of every keyed copy.
constexpr uint16_t kColourKey = 0x07E0;

// A bottom-up section of 16-bit pixels: rows hold the width rounded up to an even count, the
// bottom row lies first in memory, and the top row is reached with a negative pitch.
class CDib {
 public:
  CDib() = default;
  ~CDib();
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  bool Create(uint32_t width, int32_t height);
  bool Destroy();
  // Loads the image record stored in the image archive under the part of path after
  // "\Baggage\"; with dim set the picture is darkened for night and its key colour restored.
  bool LoadFromBaggage(const std::string& path, bool dim);
  bool SelectIntoMemoryDC() { return bits_ != nullptr; }

  // Opaque copy of w x h pixels to another image; false unless the block fits both.
  bool CopyTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const;
  // Copies a block to a device context.
  bool BltToDC(plat::DeviceContext& dc, int32_t w, int32_t h, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY) const;
  bool BltRectToDC(plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX, int32_t dstY) const;

  // Colour operations over every pixel, padding included.
  bool ReplaceColor(const uint8_t fromBgr[3], const uint8_t toBgr[3]);
  bool ScaleColors(float red, float green, float blue);

  // The pixel at (x, y) counted from the top, or null outside the image.
  uint16_t* GetPixelAddress(int32_t x, int32_t y) const;

  uint32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint16_t* bits() const { return bits_; }
  uint16_t* topRow() const { return topRow_; }
  // Pixels from one row to the row below it (negative for a bottom-up section).
  int32_t pitchPixels() const { return pitch_ / 2; }
  uint32_t rowPixels() const { return (width_ + 1) & ~1u; }
  uint32_t imageBytes() const { return rowPixels() * static_cast<uint32_t>(height_ < 0 ? -height_ : height_) * 2; }
  plat::PixelView view() const;

 private:
  uint32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint16_t> memory_;
  uint16_t* bits_ = nullptr;
  uint16_t* topRow_ = nullptr;
  int32_t pitch_ = 0;  // bytes
};
