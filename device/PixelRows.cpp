// Wide row routines over 16-bit pixels: the fills and keyed copies, eight pixels a step.
#include "device/PixelRows.h"

#include <cstring>

namespace pixelrows {

namespace {

// Eight pixels in one 16-byte register (the compiler's generic vectors: SSE2 on x86-64, plain
// words where a machine has none), moved through memcpy so that no alignment is assumed.
using Pixels8 = uint16_t __attribute__((vector_size(16)));
constexpr uint32_t kLanes = 8;

Pixels8 Load(const uint16_t* p) {
  Pixels8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(uint16_t* p, Pixels8 v) { std::memcpy(p, &v, sizeof v); }
Pixels8 Splat(uint16_t value) { return Pixels8{} + value; }

}  // namespace

void Fill(uint16_t* row, uint32_t w, uint32_t h, std::ptrdiff_t pitch, uint16_t colour) {
  const Pixels8 colours = Splat(colour);
  for (uint32_t y = 0; y < h; ++y, row += pitch) {
    uint32_t x = 0;
    for (; x + kLanes <= w; x += kLanes) Store(row + x, colours);
    for (; x < w; ++x) row[x] = colour;
  }
}

void Fill(const plat::PixelView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
  if (w <= 0 || h <= 0) return;
  Fill(view.row(y) + x, static_cast<uint32_t>(w), static_cast<uint32_t>(h), view.pitch, colour);
}

void CopyKeyed(uint16_t* dstRow, const uint16_t* srcRow, uint32_t w, uint32_t h, std::ptrdiff_t dstPitch,
               std::ptrdiff_t srcPitch, uint16_t key) {
  // A lane of the mask is all ones where the source equals the key, and keeps the destination
  // there.
  const Pixels8 keys = Splat(key);
  for (uint32_t row = 0; row < h; ++row, dstRow += dstPitch, srcRow += srcPitch) {
    uint32_t x = 0;
    for (; x + kLanes <= w; x += kLanes) {
      const Pixels8 s = Load(srcRow + x);
      const auto keep = reinterpret_cast<Pixels8>(s == keys);
      Store(dstRow + x, (Load(dstRow + x) & keep) | (s & ~keep));
    }
    for (; x < w; ++x)
      if (srcRow[x] != key) dstRow[x] = srcRow[x];
  }
}

}  // namespace pixelrows
