// Wide row routines over 16-bit pixels: the fills and keyed copies every picture and surface
// of the game is drawn with, eight pixels a step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Surface.h"

namespace pixelrows {

// Fills h rows of w pixels from the top-left pixel; the pitch is in pixels (negative for
// bottom-up rows). The caller has checked the block.
void Fill(uint16_t* row, uint32_t w, uint32_t h, std::ptrdiff_t pitch, uint16_t colour);
// The block of a view at (x, y); the caller has checked it lies inside.
void Fill(const plat::PixelView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
// Copies h rows of w pixels, leaving the destination pixel wherever the source equals key.
// Pitches are in pixels (negative for bottom-up rows). The callers have checked both blocks.
void CopyKeyed(uint16_t* dstRow, const uint16_t* srcRow, uint32_t w, uint32_t h, std::ptrdiff_t dstPitch,
               std::ptrdiff_t srcPitch, uint16_t key);

}  // namespace pixelrows
