// Image strips: creation, adding frames (one by one, from the archive, a whole strip), night
// dimming, keyed and opaque frame copies, device-context blits and the refusals of each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImagelistDib.h"
#include "platform/Surface.h"
#include "tests/graphics/DibTestSupport.h"

namespace {

using dibtest::At;
using dibtest::Pattern;

// Checks a strip that holds equally sized frames side by side in one wide picture. The tests
// create a strip once, append frames from pictures or from the archive, and then read them back
// through GetFramePixelAddress or copy them to a picture or device context. The count of added
// frames, not the capacity, decides which frames may be read or copied. Position-coded pixels from
// MakeFrame show which frame and column a result came from. The background has its top bit clear
// while Pattern sets it, so an untouched pixel can't pass for a copied one.
constexpr uint16_t kBackground = 0x1234;

// A picture of the frame size whose pixels all name frame f.
void MakeFrame(CDib& image, uint32_t w, int32_t h, uint32_t f) {
  // A failed ASSERT leaves only this helper, so the calling test would carry on with an unfilled
  // picture.
  ASSERT_TRUE(image.Create(w, h));
  // h is signed: a top-down picture with h = -3 skips the loop and stays unfilled, which suffices
  // because AddFrame has to refuse it.
  for (int32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      *image.GetPixelAddress(static_cast<int32_t>(x), y) = Pattern(x + 8 * f, static_cast<uint32_t>(y));
}

TEST(ImagelistCreate, IsMadeOnceFromNonZeroSizes) {
  CImagelistDib strip;
  EXPECT_FALSE(strip.Create(0, 8, 3));
  EXPECT_FALSE(strip.Create(8, 0, 3));
  EXPECT_FALSE(strip.Create(8, 8, 0));
  // 0x10000 frames of 0x10000 pixels make 2^32 columns, which wraps to 0 in 32 bits, so the
  // product can't be checked after a plain multiplication.
  EXPECT_FALSE(strip.Create(0x10000, 8, 0x10000)) << "a strip wider than 32 bits can say";
  ASSERT_TRUE(strip.Create(8, 6, 3));
  EXPECT_EQ(strip.strip().width(), 24u);
  EXPECT_EQ(strip.strip().height(), 6);
  EXPECT_EQ(strip.GetFrameCount(), 0u);
  EXPECT_EQ(strip.GetCapacity(), 3u);
  EXPECT_FALSE(strip.Create(8, 6, 3)) << "a second time";
  EXPECT_FALSE(strip.Create(4, 4, 9)) << "a second time with other sizes";
  // The refused calls must leave the first sizes in force; otherwise frame offsets would no longer
  // match the 24-pixel strip.
  EXPECT_EQ(strip.GetFrameSize().width, 8u);
  EXPECT_EQ(strip.GetFrameSize().height, 6u);
}

TEST(ImagelistFrames, FramesOfExactlyTheFrameSizeFillTheStripInOrder) {
  CImagelistDib strip;
  CDib picture;
  EXPECT_FALSE(strip.AddFrame(picture, false)) << "not created";
  ASSERT_TRUE(strip.Create(4, 3, 2));
  struct Case {
    const char* what;
    uint32_t w;
    int32_t h;
    bool added;
  } sizes[] = {{"one pixel wider", 5, 3, false}, {"one row lower", 4, 4, false},
               {"top-down", 4, -3, false},       {"exact", 4, 3, true},
               {"exact again", 4, 3, true},      {"the strip is full", 4, 3, false}};
  // Counts accepted frames only, so each accepted picture carries the pattern of the slot it lands
  // in.
  uint32_t frame = 0;
  for (const Case& c : sizes) {
    SCOPED_TRACE(c.what);
    MakeFrame(picture, c.w, c.h, frame);
    EXPECT_EQ(strip.AddFrame(picture, false), c.added);
    if (c.added) ++frame;
    EXPECT_EQ(strip.GetFrameCount(), frame);
  }
  // Runs after the refused sixth picture, so it also proves that a full strip keeps its pixels.
  // Frame 1 starts at Pattern(8, 0) = 0x8009, frame 0 at 0x8001.
  for (uint32_t f = 0; f < 2; ++f)
    for (uint32_t y = 0; y < 3; ++y)
      for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(*strip.GetFramePixelAddress(f, x, y), Pattern(x + 8 * f, y));
  EXPECT_EQ(strip.GetFramePixelAddress(2, 0, 0), nullptr);
  // Column 4 of frame 0 would be column 0 of frame 1 in the strip's memory, so x has to be checked
  // against the frame and not the strip.
  EXPECT_EQ(strip.GetFramePixelAddress(0, 4, 0), nullptr);
  EXPECT_EQ(strip.GetFramePixelAddress(0, 0, 3), nullptr);
}

TEST(ImagelistFrames, DimmingAFrameDimsTheCallersPictureToo) {
  CImagelistDib strip;
  ASSERT_TRUE(strip.Create(2, 1, 1));
  CDib picture;
  ASSERT_TRUE(picture.Create(2, 1));
  *picture.GetPixelAddress(0, 0) = 0xFFFF;
  *picture.GetPixelAddress(1, 0) = kColourKey;
  // Dimming works in place on the picture passed in, so adding the same picture again with true
  // would dim it twice.
  ASSERT_TRUE(strip.AddFrame(picture, true));
  EXPECT_EQ(At(picture, 0, 0), 0x52AA);
  // The key must pass through dimming unchanged, or keyed copies would no longer recognise it and
  // would draw it.
  EXPECT_EQ(At(picture, 1, 0), kColourKey);
  EXPECT_EQ(*strip.GetFramePixelAddress(0, 0, 0), 0x52AA);
}

// --- From the archive ------------------------------------------------------------------------

using ImagelistLoading = dibtest::ArchiveFixture;

TEST_F(ImagelistLoading, FramesAndStripsComeFromTheGeneratedArchive) {
  CImagelistDib explosions;
  EXPECT_FALSE(explosions.AddFrameFromFile(dibtest::BaggagePath("Ship\\Explosions\\explosion1_02.bmp"), false))
      << "not created";
  // Files 02 to 30 are 30 - 2 + 1 = 29 frames, which fills the strip exactly.
  ASSERT_TRUE(explosions.Create(64, 64, 29));
  for (int f = 2; f <= 30; ++f) {
    const std::string name =
        "Ship\\Explosions\\explosion1_" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".bmp";
    ASSERT_TRUE(explosions.AddFrameFromFile(dibtest::BaggagePath(name), false)) << name;
  }
  EXPECT_EQ(explosions.GetFrameCount(), 29u);

  CImagelistDib bubbles;
  ASSERT_TRUE(bubbles.Create(64, 64, 4));
  ASSERT_TRUE(bubbles.AddStripFromFile(dibtest::BaggagePath("Sea\\Bubbles.BMP"), 4, false));
  EXPECT_EQ(bubbles.GetFrameCount(), 4u);
  CDib whole;
  ASSERT_TRUE(whole.LoadFromBaggage(dibtest::BaggagePath("Sea\\Bubbles.BMP"), false));
  // Compares the centre of each frame with the whole picture: frame 3 has its centre at column 64
  // x 3 + 32 = 224.
  for (uint32_t f = 0; f < 4; ++f)
    EXPECT_EQ(*bubbles.GetFramePixelAddress(f, 32, 32), At(whole, static_cast<int32_t>(64 * f + 32), 32));
}

TEST_F(ImagelistLoading, FailedLoadsAndWrongSizesAddNothing) {
  CImagelistDib strip;
  // Five slots leave room for every count tried in the table, so a refusal there comes from the
  // count or the picture and not from a full strip.
  ASSERT_TRUE(strip.Create(64, 64, 5));
  const std::string bubbles = dibtest::BaggagePath("Sea\\Bubbles.BMP");  // four frames of 64 x 64
  struct Case {
    const char* what;
    std::string path;
    uint32_t n;
  } cases[] = {{"no frames", bubbles, 0},
               {"a strip that is not three frames wide", bubbles, 3},
               {"a missing picture", dibtest::BaggagePath("Sea\\Nothing.bmp"), 4},
               {"a picture of another size", dibtest::BaggagePath("Ship\\FireAndSmoke\\FireEffect.bmp"), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(strip.AddStripFromFile(c.path, c.n, false));
    EXPECT_EQ(strip.GetFrameCount(), 0u);
  }
  ASSERT_TRUE(strip.AddFrameFromFile(dibtest::BaggagePath("Ship\\Explosions\\explosion1_02.bmp"), false));
  ASSERT_TRUE(strip.AddFrameFromFile(dibtest::BaggagePath("Ship\\Explosions\\explosion1_03.bmp"), false));
  // A strip is added whole or not at all: the count stays at 2 instead of rising to 5 with the
  // frames that would fit.
  EXPECT_FALSE(strip.AddStripFromFile(bubbles, 4, false)) << "four frames but three free";
  EXPECT_EQ(strip.GetFrameCount(), 2u);
  EXPECT_FALSE(strip.AddFrameFromFile(bubbles, false)) << "a strip is no single frame";
  EXPECT_FALSE(strip.AddFrameFromFile(dibtest::BaggagePath("Sea\\Nothing.bmp"), false));
  EXPECT_EQ(strip.GetFrameCount(), 2u);
}

TEST_F(ImagelistLoading, TheBufferKeepsTheDimmedPictureAndTheKeyStaysGreen) {
  CImagelistDib strip;
  ASSERT_TRUE(strip.Create(24, 24, 1));
  CDib buffer;
  const std::string path = dibtest::BaggagePath("Ship\\FireAndSmoke\\shipsmoke1.01.bmp");
  ASSERT_TRUE(strip.AddFrameFromFileWithBuffer(path, buffer, true));
  CDib day;
  ASSERT_TRUE(day.LoadFromBaggage(path, false));
  CDib night;
  ASSERT_TRUE(night.LoadFromBaggage(path, true));
  EXPECT_EQ(dibtest::Memory(buffer), dibtest::Memory(night));
  // Guards the comparison above: if dimming changed nothing, day and night would be equal and that
  // check would prove nothing.
  EXPECT_NE(dibtest::Memory(buffer), dibtest::Memory(day));
  EXPECT_EQ(*strip.GetFramePixelAddress(0, 23, 23), kColourKey);
  EXPECT_EQ(*strip.GetFramePixelAddress(0, 12, 14), At(night, 12, 14));
}

// --- Copies of frames ------------------------------------------------------------------------

// Three 4 x 3 frames, of which two are added; the first frame's pixel (1, 1) is the key.
struct FrameCopyFixture : ::testing::Test {
  CImagelistDib strip;
  CDib dst;
  void SetUp() override {
    // The third slot stays empty on purpose, so frame 2 lies within the capacity but is not yet
    // added.
    ASSERT_TRUE(strip.Create(4, 3, 3));
    CDib picture;
    for (uint32_t f = 0; f < 2; ++f) {
      MakeFrame(picture, 4, 3, f);
      // The key goes in after MakeFrame, which writes every pixel, and before AddFrame, which
      // takes the pixels into the strip.
      if (f == 0) *picture.GetPixelAddress(1, 1) = kColourKey;
      ASSERT_TRUE(strip.AddFrame(picture, false));
    }
    dibtest::Make(dst, 6, 5, kBackground);
  }
  // Reads through the address unchecked, so f, x and y must name a pixel of an added frame;
  // anything else gives null.
  uint16_t FramePixel(uint32_t f, uint32_t x, uint32_t y) { return *strip.GetFramePixelAddress(f, x, y); }
};

using ImagelistCopies = FrameCopyFixture;

TEST_F(ImagelistCopies, FramesCopyFromTheirOwnColumns) {
  ASSERT_TRUE(strip.CopyFrameTo(1, dst, 3, 2, 1, 1, 2, 3));
  for (uint32_t y = 0; y < 5; ++y)
    for (uint32_t x = 0; x < 6; ++x) {
      // The 3 x 2 block goes from (1, 1) to (2, 3), so a target pixel (x, y) comes from (x - 1, y
      // - 2). FramePixel runs only inside the block; outside it the unsigned subtraction could
      // wrap and yield a null address.
      const bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
      EXPECT_EQ(At(dst, static_cast<int32_t>(x), static_cast<int32_t>(y)),
                inside ? FramePixel(1, x - 1, y - 2) : kBackground);
    }
}

TEST_F(ImagelistCopies, KeyedCopiesSkipTheKeyAndOpaqueOnesDoNot) {
  ASSERT_TRUE(strip.CopyFrameKeyedTo(0, dst, 0, 0xFF, 0, 4, 3, 0, 0, 0, 0));
  EXPECT_EQ(At(dst, 1, 1), kBackground);
  EXPECT_EQ(At(dst, 2, 1), FramePixel(0, 2, 1));
  const uint8_t green[3] = {0, 0xFF, 0};
  // Wipes the earlier copy so that its pixels can't satisfy the checks that follow.
  dibtest::Fill(dst, kBackground);
  // Right and bottom are exclusive: {1, 1, 3, 2} is two pixels wide and one high, landing on (4,
  // 4) and (5, 4), the last corner of the 6 x 5 target.
  ASSERT_TRUE(strip.CopyFrameRectKeyedToRgb(0, dst, green, {1, 1, 3, 2}, 4, 4));
  EXPECT_EQ(At(dst, 4, 4), kBackground) << "the key";
  EXPECT_EQ(At(dst, 5, 4), FramePixel(0, 2, 1));
  ASSERT_TRUE(strip.CopyFrameTo(0, dst, 4, 3, 0, 0, 0, 0));
  EXPECT_EQ(At(dst, 1, 1), kColourKey) << "an opaque copy takes the key along";
  dibtest::Fill(dst, kBackground);
  ASSERT_TRUE(strip.CopyFrameRectTo(1, dst, {0, 0, 4, 3}, 2, 2));
  EXPECT_EQ(At(dst, 5, 4), FramePixel(1, 3, 2));
  EXPECT_TRUE(strip.CopyFrameKeyedToRgb(1, dst, green, 1, 1, 3, 2, 0, 0));
  EXPECT_EQ(At(dst, 0, 0), FramePixel(1, 3, 2));
}

TEST_F(ImagelistCopies, CopiesOfFramesAreRefusedWhenTheyDoNotFit) {
  struct Case {
    const char* what;
    uint32_t frame, w, h, srcX, srcY, dstX, dstY;
  } cases[] = {
      {"a frame not yet added, though below the capacity", 2, 1, 1, 0, 0, 0, 0},
      {"a frame past the capacity", 7, 1, 1, 0, 0, 0, 0},
      {"running into the next frame", 0, 2, 1, 3, 0, 0, 0},
      {"below the frame", 0, 1, 2, 0, 2, 0, 0},
      {"past the destination's right", 0, 4, 1, 0, 0, 3, 0},
      {"past the destination's bottom", 0, 1, 3, 0, 0, 0, 3},
      {"a wrapping column", 1, 2, 1, 0xFFFFFFFF, 0, 0, 0},
  };
  // Each case breaks one limit. The wrapping column is the subtle one: 0xFFFFFFFF + 2 wraps to 1,
  // which would pass a plain comparison with the frame width of 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(strip.CopyFrameTo(c.frame, dst, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY));
    EXPECT_FALSE(strip.CopyFrameKeyedTo(c.frame, dst, 0, 0xFF, 0, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY));
  }
  // Rectangles carry signed edges, so negative ones must be refused before they turn into large
  // unsigned columns or rows.
  for (plat::Rect bad : {plat::Rect{-1, 0, 2, 2}, plat::Rect{2, 0, 5, 2}, plat::Rect{0, -1, 2, 2}}) {
    EXPECT_FALSE(strip.CopyFrameRectTo(0, dst, bad, 0, 0));
    EXPECT_FALSE(strip.CopyFrameRectKeyedTo(0, dst, 0, 0xFF, 0, bad, 0, 0));
  }
  // Covers all refusals above at once: none may write even part of its block before failing.
  for (uint16_t p : dibtest::Memory(dst)) ASSERT_EQ(p, kBackground);
  CImagelistDib empty;
  EXPECT_FALSE(empty.CopyFrameTo(0, dst, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(empty.SelectIntoMemoryDC());
}

TEST_F(ImagelistCopies, FramesBlitToADeviceContext) {
  plat::Surface screen(8, 4);
  screen.fill(kBackground);
  plat::DeviceContext dc(screen.view(), {0, 0}, {0, 0, 8, 4});
  // The strip is selected before the first blit; a strip that was never created can't be selected,
  // as the previous test checks.
  ASSERT_TRUE(strip.SelectIntoMemoryDC());
  // Copies a 2 x 2 block from (2, 1) to (5, 2), so it ends at (6, 3) and column 7 keeps the
  // background.
  ASSERT_TRUE(strip.BltFrameToDC(1, dc, 2, 2, 2, 1, 5, 2));
  EXPECT_EQ(screen.pixel(5, 2), FramePixel(1, 2, 1));
  EXPECT_EQ(screen.pixel(6, 3), FramePixel(1, 3, 2));
  EXPECT_EQ(screen.pixel(7, 3), kBackground);
  ASSERT_TRUE(strip.BltFrameRectToDC(0, dc, {0, 0, 1, 1}, 0, 0));
  EXPECT_EQ(screen.pixel(0, 0), FramePixel(0, 0, 0));
  EXPECT_FALSE(strip.BltFrameToDC(1, dc, 3, 1, 2, 0, 0, 0)) << "into the next frame";
  EXPECT_FALSE(strip.BltFrameToDC(1, dc, 0, 1, 0, 0, 0, 0)) << "no width";
  // Column -1 of frame 1 is the last column of frame 0 in the strip, so the limit has to be the
  // frame's own edge.
  EXPECT_FALSE(strip.BltFrameToDC(1, dc, 1, 1, -1, 0, 0, 0)) << "left of the frame";
  EXPECT_FALSE(strip.BltFrameToDC(2, dc, 1, 1, 0, 0, 0, 0)) << "not added";
  EXPECT_FALSE(strip.BltFrameRectToDC(0, dc, {-1, 0, 1, 1}, 0, 0));
}

}  // namespace
