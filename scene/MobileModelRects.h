// The part of a mobile's 144 x 144 render surface that its model can cover, by nation and
// model type: the image draws no more than this, and the sample models are fitted to it.
#pragma once

#include <array>
#include <cstdint>

#include "base/Nations.h"
#include "platform/Geometry.h"

namespace modelrects {

constexpr int32_t kNations = nations::kCount;
constexpr int32_t kModelTypes = 15;

// Left, top, right, bottom (right and bottom exclusive).
inline constexpr std::array<plat::Rect, 38> kRectangles = {{
    {2, 0, 128, 112},   {18, 6, 124, 110},  {20, 8, 122, 108},  {28, 18, 114, 106}, {32, 26, 112, 102},
    {38, 34, 104, 96},  {42, 38, 100, 92},  {8, 0, 132, 120},   {28, 20, 114, 106}, {20, 0, 124, 106},
    {18, 10, 124, 106}, {24, 18, 118, 108}, {28, 24, 114, 106}, {34, 28, 108, 102}, {38, 34, 104, 98},
    {36, 34, 106, 100}, {16, 12, 128, 112}, {30, 24, 114, 106}, {42, 30, 96, 92},   {42, 42, 102, 98},
    {52, 52, 90, 88},   {6, 0, 128, 122},   {38, 38, 104, 100}, {46, 46, 96, 94},   {52, 52, 92, 88},
    {48, 48, 96, 94},   {40, 44, 104, 100}, {50, 52, 92, 92},   {56, 58, 86, 84},   {44, 30, 98, 92},
    {50, 46, 92, 96},   {36, 30, 104, 96},  {44, 42, 100, 90},  {60, 60, 82, 82},   {0, 2, 144, 136},
    {28, 30, 114, 110}, {16, 12, 128, 122}, {40, 44, 102, 100},
}};

// The rectangle numbers of model types 0..14, one row per group of nations.
inline constexpr uint8_t kRows[6][kModelTypes] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 33, 33, 34, 35, 36, 37},       // nations 0, 2, 10, 12, 13
    {9, 10, 11, 12, 13, 14, 15, 16, 17, 33, 33, 34, 35, 36, 37},  // 1, 3, 9
    {9, 10, 11, 18, 19, 20, 15, 21, 17, 33, 33, 34, 35, 36, 37},  // 4, 11
    {0, 1, 2, 22, 23, 24, 6, 25, 8, 33, 33, 34, 35, 36, 37},      // 5
    {0, 1, 2, 26, 27, 24, 6, 28, 8, 33, 33, 34, 35, 36, 37},      // 6, 7
    {9, 10, 11, 29, 30, 20, 15, 31, 32, 33, 33, 34, 35, 36, 37},  // 8
};
inline constexpr uint8_t kRowOfNation[kNations] = {0, 1, 0, 1, 2, 3, 4, 4, 5, 1, 0, 2, 0, 0};

// Mended: a nation or model type outside the table takes the whole surface rather than
// reading past it.
constexpr plat::Rect Of(int32_t nation, int32_t modelType) {
  if (nation < 0 || nation >= kNations || modelType < 0 || modelType >= kModelTypes) return {0, 0, 144, 144};
  return kRectangles[kRows[kRowOfNation[nation]][modelType]];
}

}  // namespace modelrects
