// The 3-D layer's small off-screen 16-bit surfaces: top-down pixels reached through a lock.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Surface.h"

// Lock flags, with the values the 3-D layer has always passed.
namespace ddlock {
constexpr uint32_t kWait = 0x00000001;
constexpr uint32_t kReadOnly = 0x00000010;
constexpr uint32_t kNoSysLock = 0x00000800;
}  // namespace ddlock

// What a lock hands out: the pixel memory (top row first) and its format.
struct D3DSurfaceDesc {
  uint16_t* pixels = nullptr;
  int32_t pitchBytes = 0;  // from one row to the row below it
  uint32_t width = 0;
  int32_t height = 0;
  uint32_t bitCount = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
};

// One surface with a reference count and a single lock at a time. The owner holds the first
// reference; every operation that borrows the surface adds one and gives it back before it
// returns, so the count shows a leak. Release never frees: the owner does.
class D3DSurface16 {
 public:
  D3DSurface16() = default;
  D3DSurface16(const D3DSurface16&) = delete;
  D3DSurface16& operator=(const D3DSurface16&) = delete;

  // Zeroed RGB565 pixels; pitchPixels (0: the width) lets a test model a wider row stride.
  // False for a zero or overlarge size or a pitch narrower than the width.
  bool Create(uint32_t width, uint32_t height, uint32_t pitchPixels = 0);
  // The format the lock reports; the 3-D layer's surfaces are 16-bit 0xF800, 0x07E0, 0x001F.
  void SetPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
  // A lost surface refuses every lock, fill and draw until it is restored.
  void SetLost(bool lost) { lost_ = lost; }
  bool IsLost() const { return lost_; }

  uint32_t AddRef() { return ++references_; }
  uint32_t Release() { return references_ > 0 ? --references_ : 0; }
  uint32_t RefCount() const { return references_; }

  // False while the surface is lost or already locked. A surface without memory locks but
  // hands out no pixels.
  bool Lock(uint32_t flags, D3DSurfaceDesc& out);
  // False when the surface is not locked.
  bool Unlock();
  bool IsLocked() const { return locked_; }
  // The colour-fill blit over the whole surface: false while lost or locked, or without memory.
  bool Fill(uint16_t colour);
  // The same over the part of a rectangle that lies on the surface (none for an empty one).
  bool Fill(uint16_t colour, const plat::Rect& area);
  uint32_t LastLockFlags() const { return lastLockFlags_; }

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // The owner's own access for drawing into the surface (the renderer, tests).
  plat::PixelView view() const;

 private:
  std::unique_ptr<uint16_t[]> pixels_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t pitchPixels_ = 0;
  uint32_t bitCount_ = 16;
  uint32_t masks_[3] = {0xF800, 0x07E0, 0x001F};
  uint32_t references_ = 1;
  uint32_t lastLockFlags_ = 0;
  bool locked_ = false;
  bool lost_ = false;
};
