// The saturating additive blend (pair arithmetic, clipping at every edge of both pictures),
// the blend into the sea view, and the keyed copy and blend from the 3-D layer's surfaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/D3DSurface16.h"
#include "graphics/Dib.h"
#include "tests/graphics/DibTestSupport.h"

namespace {

using dibtest::At;
using dibtest::Pattern;

// One source pair blended onto one frame pair: left pixel, right pixel.
TEST(BlendAdd565, PairsAddWithSaturationAndCarryIntoTheNextChannel) {
  struct Case {
    const char* what;
    uint16_t s0, s1, d0, d1;
    uint16_t r0, r1;
  } cases[] = {
      {"white onto black loses every channel's lowest bit", 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0xF7DE, 0xF7DE},
      {"white onto white: the left red carry lands in the right blue", 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE, 0xFFFF},
      {"black leaves the frame as it was", 0x0000, 0x0000, 0x1234, 0x5678, 0x1234, 0x5678},
      {"one black pixel still blends the pair and masks both", 0x0000, 0x0842, 0x1234, 0x0842, 0x1214, 0x0084},
      {"blue 2 and blue 3 make 4", 0x0002, 0x0000, 0x0003, 0x0000, 0x0004, 0x0000},
      {"red 16 and red 16 saturate and carry", 0x8000, 0x0000, 0x8000, 0x0000, 0xF000, 0x0001},
      {"green 32 and green 32 saturate into red's lowest bit", 0x0400, 0x0000, 0x0400, 0x0000, 0x0FC0, 0x0000},
      {"blue 16 and blue 16 saturate into green's lowest bit", 0x0010, 0x0000, 0x0010, 0x0000, 0x003E, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib frame, src;
    ASSERT_TRUE(frame.Create(2, 3));  // the frame's last row is never blended
    ASSERT_TRUE(src.Create(2, 2));
    *frame.GetPixelAddress(0, 0) = c.d0;
    *frame.GetPixelAddress(1, 0) = c.d1;
    *src.GetPixelAddress(0, 0) = c.s0;
    *src.GetPixelAddress(1, 0) = c.s1;
    // Two rows, because the last row of a block is never blended.
    ASSERT_TRUE(BlendAdd565(frame.view(), 0, 0, src.view(), 0, 0, 2, 2));
    EXPECT_EQ(At(frame, 0, 0), c.r0);
    EXPECT_EQ(At(frame, 1, 0), c.r1);
  }
}

// A 640 x 480 black frame and a source whose every pixel is a small, distinct, blendable
// value, so that a blended frame pixel names the source pixel it came from.
struct BlendFixture : ::testing::Test {
  CDib frame, src;
  // Column in green, row in red, and blue 30: no channel's lowest bit is set, so adding it
  // onto black gives the pixel itself.
  static uint16_t Source(int32_t x, int32_t y) {
    return static_cast<uint16_t>(((y & 0xF) << 12) | ((x & 0x1F) << 6) | 0x1E);
  }
  void MakeSource(uint32_t w, int32_t h) {
    ASSERT_TRUE(src.Create(w, h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < static_cast<int32_t>(w); ++x) *src.GetPixelAddress(x, y) = Source(x, y);
  }
  void SetUp() override { dibtest::Make(frame, 640, 480, 0); }
  // Every frame pixel: the source pixel (sx0 + x - x0, sy0 + y - y0) inside the block of
  // columns [x0, x1) and rows [y0, y1), black outside.
  void ExpectBlended(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t sx0, int32_t sy0) {
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        const uint16_t expected = inside ? Source(sx0 + x - x0, sy0 + y - y0) : 0;
        ASSERT_EQ(At(frame, x, y), expected) << x << "," << y;
      }
  }
};

using BlendEdges = BlendFixture;

TEST_F(BlendEdges, BlocksAreClippedToEveryEdgeOfBothPictures) {
  MakeSource(16, 8);
  struct Case {
    const char* what;
    int32_t x, y, srcX, srcY, w, h;
    bool result;
    int32_t x0, x1, y0, y1, sx0, sy0;  // the blended block and its source corner
  } cases[] = {
      {"inside: the block's last row stays out", 100, 50, 0, 0, 16, 8, true, 100, 116, 50, 57, 0, 0},
      {"an odd column loses the first column", 101, 50, 0, 0, 8, 4, true, 102, 108, 50, 53, 1, 0},
      {"an odd end loses the last column", 100, 50, 0, 0, 7, 4, true, 100, 106, 50, 53, 0, 0},
      {"the right edge clips", 632, 10, 0, 0, 16, 4, true, 632, 640, 10, 13, 0, 0},
      {"the bottom leaves rows 478 and 479 alone", 10, 474, 0, 0, 16, 8, true, 10, 26, 474, 478, 0, 0},
      {"above the top starts at row 0 and srcY - y", 10, -3, 0, 1, 16, 7, true, 10, 26, 0, 3, 0, 4},
      {"left of the frame clips on the left", -5, 20, 0, 0, 16, 4, true, 0, 10, 20, 23, 5, 0},
      {"a block wider than the source stops at its edge", 200, 20, 10, 0, 16, 4, true, 200, 206, 20, 23, 10, 0},
      {"a block lower than the source stops at its edge", 200, 20, 0, 5, 4, 16, true, 200, 204, 20, 22, 0, 5},
      {"a negative source column clips", 200, 20, -3, 0, 8, 4, true, 204, 208, 20, 23, 1, 0},
      {"a one-row block blends nothing and succeeds", 100, 50, 0, 0, 16, 1, true, 0, 0, 0, 0, 0, 0},
      {"one column wide: nothing left of a pair", 100, 50, 0, 0, 1, 4, false, 0, 0, 0, 0, 0, 0},
      {"right of the frame", 640, 50, 0, 0, 16, 4, false, 0, 0, 0, 0, 0, 0},
      {"below the frame", 100, 479, 0, 0, 16, 4, false, 0, 0, 0, 0, 0, 0},
      {"wholly left of the frame", -16, 50, 0, 0, 16, 4, false, 0, 0, 0, 0, 0, 0},
      {"no height", 100, 50, 0, 0, 16, 0, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dibtest::Fill(frame, 0);
    EXPECT_EQ(BlendAdd565(frame.view(), c.x, c.y, src.view(), c.srcX, c.srcY, c.w, c.h), c.result);
    ExpectBlended(c.x0, c.x1, c.y0, c.y1, c.sx0, c.sy0);
  }
}

TEST_F(BlendEdges, IntoTheSeaViewStartsAtColumn128) {
  MakeSource(64, 4);
  ASSERT_TRUE(src.BlendAddToView(frame, 100, 10, 0, 0));
  ExpectBlended(128, 164, 10, 13, 28, 0);

  dibtest::Fill(frame, 0);
  EXPECT_FALSE(src.BlendAddToView(frame, 100, 10, 4, 20)) << "20 columns, all 28 left of the view";
  ExpectBlended(0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(src.BlendAddToView(frame, 120, 10, 4, 20)) << "a part of the picture";
  ExpectBlended(128, 140, 10, 13, 12, 0);  // mended: from srcX + 8, not from column 8

  dibtest::Fill(frame, 0);
  ASSERT_TRUE(src.BlendAddToView(frame, 300, 476, 0, 0));
  ExpectBlended(300, 364, 476, 478, 0, 0);
  EXPECT_FALSE(src.BlendAddToView(frame, 0, 0, 0, 0)) << "wholly left of the sea view";
  CDib empty;
  EXPECT_FALSE(empty.BlendAddToView(frame, 200, 0, 0, 0));
  EXPECT_FALSE(src.BlendAddToView(empty, 200, 0, 0, 0));
}

// --- Surfaces of the 3-D layer ---------------------------------------------------------------

// A 6 x 5 surface with a row stride of 8 pixels, patterned, with a key-green border column.
struct SurfaceFixture : ::testing::Test {
  D3DSurface16 surface;
  CDib frame;
  static constexpr uint16_t kFrameColour = 0x0842;
  void SetUp() override {
    ASSERT_TRUE(surface.Create(6, 5, 8));
    const plat::PixelView v = surface.view();
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 6; ++x) v.at(x, y) = x == 0 ? kColourKey : Pattern(x, y);
    dibtest::Make(frame, 10, 8, kFrameColour);
  }
  void ExpectBalanced() {
    EXPECT_EQ(surface.RefCount(), 1u) << "the borrowed reference was given back";
    EXPECT_FALSE(surface.IsLocked()) << "the surface was unlocked";
  }
};

using SurfaceCopies = SurfaceFixture;

TEST_F(SurfaceCopies, KeyedCopyTakesEveryPixelButTheKey) {
  ASSERT_TRUE(frame.CopySurfaceKeyed(surface, 0, 0xFF, 0, 6, 5, 0, 0, 4, 3));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool copied = x >= 5 && x < 10 && y >= 3 && y < 8;  // column 4 was the key
      EXPECT_EQ(At(frame, x, y), copied ? Pattern(x - 4, y - 3) : kFrameColour) << x << "," << y;
    }
  EXPECT_EQ(surface.LastLockFlags(), ddlock::kReadOnly | ddlock::kNoSysLock);
  ExpectBalanced();
}

TEST_F(SurfaceCopies, RefusalsUnlockAndReleaseOnEveryPath) {
  struct Case {
    const char* what;
    uint32_t w, h, srcX, srcY, dstX, dstY;
  } cases[] = {{"past the surface's right", 3, 1, 4, 0, 0, 0},
               {"past the surface's bottom", 1, 2, 0, 4, 0, 0},
               {"past the frame's right", 2, 1, 0, 0, 9, 0},
               {"past the frame's bottom", 1, 2, 0, 0, 0, 7},
               {"no width", 0, 1, 0, 0, 0, 0},
               {"wrapping", 2, 1, 0xFFFFFFFF, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(frame.CopySurfaceKeyed(surface, 0, 0xFF, 0, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY));
    ExpectBalanced();
  }
  for (uint16_t p : dibtest::Memory(frame)) ASSERT_EQ(p, kFrameColour);
}

TEST_F(SurfaceCopies, SurfacesOfAnotherFormatOrThatCannotLockAreRefused) {
  struct Case {
    const char* what;
    uint32_t bits, red, green, blue;
  } formats[] = {{"5-5-5 masks", 16, 0x7C00, 0x03E0, 0x001F}, {"32-bit pixels", 32, 0xF800, 0x07E0, 0x001F}};
  for (const Case& c : formats) {
    SCOPED_TRACE(c.what);
    surface.SetPixelFormat(c.bits, c.red, c.green, c.blue);
    EXPECT_FALSE(frame.CopySurfaceKeyed(surface, 0, 0xFF, 0, 2, 2, 0, 0, 0, 0));
    EXPECT_FALSE(frame.AddSurface(surface, 0, 0, 0, 0, 4, 4));
    ExpectBalanced();
  }
  surface.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);

  surface.SetLost(true);
  EXPECT_FALSE(frame.CopySurfaceKeyed(surface, 0, 0xFF, 0, 2, 2, 0, 0, 0, 0));
  EXPECT_FALSE(frame.AddSurface(surface, 0, 0, 0, 0, 4, 4));
  ExpectBalanced();
  surface.SetLost(false);

  // Someone else holds the lock: refused, and their lock is left alone.
  D3DSurfaceDesc held;
  ASSERT_TRUE(surface.Lock(ddlock::kWait, held));
  EXPECT_FALSE(frame.CopySurfaceKeyed(surface, 0, 0xFF, 0, 2, 2, 0, 0, 0, 0));
  EXPECT_TRUE(surface.IsLocked());
  EXPECT_TRUE(surface.Unlock());

  D3DSurface16 noMemory;
  EXPECT_FALSE(frame.CopySurfaceKeyed(noMemory, 0, 0xFF, 0, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(noMemory.IsLocked()) << "locked without pixels, then unlocked";
  CDib empty;
  EXPECT_FALSE(empty.CopySurfaceKeyed(surface, 0, 0xFF, 0, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(empty.AddSurface(surface, 0, 0, 0, 0, 1, 1));
  ExpectBalanced();
  for (uint16_t p : dibtest::Memory(frame)) ASSERT_EQ(p, kFrameColour);
}

TEST_F(SurfaceCopies, AddingASurfaceBlendsItsBlockOntoTheFrame) {
  dibtest::Fill(frame, 0);
  // Columns 2..5 and rows 1..4 of the surface at (-2, 5): the left clip drops two columns; the
  // bottom clip ends the block at the frame's last row (7), whose row above is the block's
  // last and stays out too, which leaves row 5.
  ASSERT_TRUE(frame.AddSurface(surface, -2, 5, 2, 1, 4, 4));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool blended = x < 2 && y == 5;
      const uint16_t expected = blended ? static_cast<uint16_t>(Pattern(x + 4, y - 4) & 0xF7DE) : 0;
      EXPECT_EQ(At(frame, x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(surface.LastLockFlags(), ddlock::kReadOnly);
  ExpectBalanced();
  EXPECT_FALSE(frame.AddSurface(surface, 20, 0, 0, 0, 4, 4)) << "off the frame";
  ExpectBalanced();
}

TEST(D3DSurface16Lock, OneLockAtATime) {
  D3DSurface16 surface;
  EXPECT_FALSE(surface.Create(0, 4));
  EXPECT_FALSE(surface.Create(4, 4, 3)) << "a pitch narrower than a row";
  ASSERT_TRUE(surface.Create(4, 4));
  D3DSurfaceDesc desc;
  ASSERT_TRUE(surface.Lock(ddlock::kReadOnly, desc));
  EXPECT_EQ(desc.pitchBytes, 8);
  EXPECT_EQ(desc.width, 4u);
  EXPECT_EQ(desc.height, 4);
  EXPECT_EQ(desc.bitCount, 16u);
  EXPECT_NE(desc.pixels, nullptr);
  EXPECT_FALSE(surface.Lock(ddlock::kReadOnly, desc)) << "busy";
  EXPECT_TRUE(surface.Unlock());
  EXPECT_FALSE(surface.Unlock()) << "not locked";
  EXPECT_EQ(surface.AddRef(), 2u);
  EXPECT_EQ(surface.Release(), 1u);
}

}  // namespace
