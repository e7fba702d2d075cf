// The wide row routines against the plain per-pixel rule: every width round the eight-pixel
// step, rows running down and up, keys in every lane, and nothing written outside the block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/D3DSurface16.h"
#include "device/PixelRows.h"

namespace {

constexpr int32_t kPitch = 48;
constexpr int32_t kRows = 6;
constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kGuard = 0xBEEF;

struct Block {
  uint32_t w, h;
  int32_t x, y;
  bool bottomUp;  // addressed from the last row with a negative pitch
};

const Block kBlocks[] = {{0, 3, 0, 0, false},  {1, 1, 5, 2, false}, {7, 2, 1, 1, false},  {8, 3, 0, 0, false},
                         {9, 4, 3, 1, true},   {16, 2, 8, 0, false}, {17, 5, 2, 1, true}, {33, 6, 7, 0, false},
                         {kPitch, kRows, 0, 0, true}};

std::string What(const Block& b) {
  return std::to_string(b.w) + " x " + std::to_string(b.h) + " at " + std::to_string(b.x) + "," + std::to_string(b.y) +
         (b.bottomUp ? " bottom-up" : "");
}

// The first pixel of the block's top row and the pitch to the row below, in a memory picture
// whose rows run down or (bottom-up) up through memory.
uint16_t* TopLeft(std::vector<uint16_t>& pixels, const Block& b, std::ptrdiff_t& pitch) {
  pitch = b.bottomUp ? -kPitch : kPitch;
  const int32_t memoryRow = b.bottomUp ? kRows - 1 - b.y : b.y;
  return pixels.data() + static_cast<std::ptrdiff_t>(memoryRow) * kPitch + b.x;
}

// Where picture row y lies in memory.
size_t At(const Block& b, int32_t x, int32_t y) {
  return static_cast<size_t>((b.bottomUp ? kRows - 1 - y : y) * kPitch + x);
}

bool Inside(const Block& b, int32_t x, int32_t y) {
  return x >= b.x && x < b.x + static_cast<int32_t>(b.w) && y >= b.y && y < b.y + static_cast<int32_t>(b.h);
}

TEST(PixelRows, AFillWritesTheBlockAndNothingElse) {
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(What(b));
    std::vector<uint16_t> pixels(kPitch * kRows, kGuard);
    std::ptrdiff_t pitch = 0;
    uint16_t* topLeft = TopLeft(pixels, b, pitch);
    pixelrows::Fill(topLeft, b.w, b.h, pitch, 0x1234);
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kPitch; ++x) ASSERT_EQ(pixels[At(b, x, y)], Inside(b, x, y) ? 0x1234 : kGuard) << x << "," << y;
  }
}

TEST(PixelRows, AKeyedCopyTakesEverySourcePixelButTheKeyAndNothingOutsideTheBlock) {
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(What(b));
    std::vector<uint16_t> source(kPitch * kRows), destination(kPitch * kRows, kGuard);
    // Keys in every lane and run; values one bit off the key are no key.
    for (size_t i = 0; i < source.size(); ++i)
      source[i] = i % 3 == 0 || i % 11 == 4 ? kKey : static_cast<uint16_t>(kKey ^ (1u << (i % 16)));
    std::ptrdiff_t pitch = 0;
    std::vector<uint16_t> src = source;
    uint16_t* to = TopLeft(destination, b, pitch);
    const uint16_t* from = TopLeft(src, b, pitch);
    pixelrows::CopyKeyed(to, from, b.w, b.h, pitch, pitch, kKey);
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kPitch; ++x) {
        const uint16_t s = source[At(b, x, y)];
        const uint16_t want = Inside(b, x, y) && s != kKey ? s : kGuard;
        ASSERT_EQ(destination[At(b, x, y)], want) << x << "," << y;
      }
  }
}

TEST(PixelRows, ASurfaceFillsOnlyThePartOfARectangleOnIt) {
  D3DSurface16 surface;
  ASSERT_TRUE(surface.Create(20, 10, 24));
  struct Case {
    const char* what;
    plat::Rect area;
    plat::Rect filled;
  } cases[] = {
      {"inside", {3, 2, 15, 7}, {3, 2, 15, 7}},
      {"over the top-left corner", {-4, -3, 5, 4}, {0, 0, 5, 4}},
      {"over the bottom-right corner", {12, 6, 40, 30}, {12, 6, 20, 10}},
      {"empty", {5, 5, 5, 9}, {}},
      {"off the surface", {25, 0, 30, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(surface.Fill(kGuard));
    ASSERT_TRUE(surface.Fill(0x0001, c.area));
    const plat::PixelView v = surface.view();
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x) {
        const bool in = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
        ASSERT_EQ(v.at(x, y), in ? 0x0001 : kGuard) << x << "," << y;
      }
  }
  surface.SetLost(true);
  EXPECT_FALSE(surface.Fill(0, {0, 0, 1, 1})) << "a lost surface refuses";
}

}  // namespace
