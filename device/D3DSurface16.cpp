// The 3-D layer's small off-screen 16-bit surfaces: top-down pixels reached through a lock.
#include "device/D3DSurface16.h"

#include <algorithm>
#include <limits>
#include <new>

#include "device/PixelRows.h"

namespace {

// The render surfaces are a few hundred pixels square; anything past this is a bad request.
constexpr uint64_t kLargestSurfacePixels = 1u << 26;

}  // namespace

// Members change only after the allocation succeeds, so a refused call leaves the earlier surface
// intact. A width of 3, pitch of 4 and height of 2 allocate 8 pixels.
bool D3DSurface16::Create(uint32_t width, uint32_t height, uint32_t pitchPixels) {
  if (pitchPixels == 0) pitchPixels = width;
  if (width == 0 || height == 0 || pitchPixels < width) return false;
  // Widened first: 65536 by 65536 would wrap to 0 in 32 bits and pass the size limit.
  const uint64_t count = static_cast<uint64_t>(pitchPixels) * height;
  if (count > kLargestSurfacePixels || pitchPixels > static_cast<uint32_t>(std::numeric_limits<int32_t>::max() / 2))
    return false;
  std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[count]());
  if (!pixels) return false;
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  pitchPixels_ = pitchPixels;
  return true;
}

// Changes only what Lock reports; stored pixels are not converted. SoftDevice::Create refuses a
// target whose reported format is not 16-bit 0xF800, 0x07E0, 0x001F.
void D3DSurface16::SetPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  bitCount_ = bitCount;
  masks_[0] = redMask;
  masks_[1] = greenMask;
  masks_[2] = blueMask;
}

// Never waits, whatever the flags say: they are only recorded. A refused lock leaves the
// descriptor untouched.
bool D3DSurface16::Lock(uint32_t flags, D3DSurfaceDesc& out) {
  if (lost_ || locked_) return false;
  locked_ = true;
  lastLockFlags_ = flags;
  out.pixels = pixels_.get();
  out.pitchBytes = static_cast<int32_t>(pitchPixels_ * 2);
  out.width = width_;
  out.height = static_cast<int32_t>(height_);
  out.bitCount = bitCount_;
  out.redMask = masks_[0];
  out.greenMask = masks_[1];
  out.blueMask = masks_[2];
  return true;
}

// Does not look at the lost state, so a lock taken before the surface was lost can still be given
// back.
bool D3DSurface16::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  return true;
}

bool D3DSurface16::Fill(uint16_t colour) {
  return Fill(colour, {0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)});
}

bool D3DSurface16::Fill(uint16_t colour, const plat::Rect& area) {
  if (lost_ || locked_ || !pixels_) return false;
  // Right and bottom are exclusive: on a surface 8 wide, an area from -2 to 3 fills columns 0, 1
  // and 2.
  const int32_t left = std::max(area.left, 0), top = std::max(area.top, 0);
  const int32_t right = std::min(area.right, static_cast<int32_t>(width_));
  const int32_t bottom = std::min(area.bottom, static_cast<int32_t>(height_));
  if (left >= right || top >= bottom) return true;
  pixelrows::Fill(view(), left, top, right - left, bottom - top, colour);
  return true;
}

// The pitch here counts pixels, while Lock reports bytes.
plat::PixelView D3DSurface16::view() const {
  if (!pixels_) return {};
  return {pixels_.get(), static_cast<int32_t>(pitchPixels_), static_cast<int32_t>(width_),
          static_cast<int32_t>(height_)};
}
