// The coast masks: the sea test answers from bits built when the land is read, the same as the
// drawing's picture strip shows, whatever the view has loaded, the night or the archive later.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/ImagelistDib.h"
#include "sim/CoastMask.h"
#include "sim/Land.h"
#include "tests/sim/LandTestSupport.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/Canvas.h"

namespace {

using namespace landtable;

std::string ArchivePath(const std::string& name) { return "C:\\Game\\Baggage\\" + name; }

// A region strip as the land's drawing appends it: per level the shapes 2..13, each followed by
// its mirror image except 5 and 8; then the harbours by size and side.
bool BuildRegionStrip(uint32_t region, CImagelistDib& strip) {
  if (!strip.Create(64, 64, kRegionStripFrames)) return false;
  for (uint32_t level = 1; level <= 4; ++level) {
    for (uint32_t shape = 2; shape <= 13; ++shape) {
      CDib picture;
      if (!picture.LoadFromBaggage(ArchivePath(CoastPictureName(region, level, shape)), false)) return false;
      CDib mirror;
      if (shape != 5 && shape != 8 && !picture.CreateMirrored(mirror)) return false;
      if (!strip.AddFrame(picture, false)) return false;
      if (shape != 5 && shape != 8 && !strip.AddFrame(mirror, false)) return false;
    }
  }
  for (uint32_t size = 1; size <= 3; ++size)
    for (uint32_t side = 1; side <= 4; ++side)
      if (!strip.AddFrameFromFile(ArchivePath(HarbourPictureName(region, size, side)), false)) return false;
  return strip.GetFrameCount() == 100;
}

bool StripIsKey(const CImagelistDib& strip, uint32_t frame, uint32_t x, uint32_t y) {
  const uint16_t* p = strip.GetFramePixelAddress(frame, x, y);
  return p != nullptr && *p == kColourKey;
}

struct LandMaskTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(landtest::OpenLandPictures()); }
  simtest::SimWorld w;
};

TEST_F(LandMaskTest, EveryMaskBitIsTheKeyTestOfTheDrawingStripsPixel) {
  for (uint32_t region : sample::SampleCoastRegions()) {
    SCOPED_TRACE(region);
    CCoastMask mask;
    EXPECT_EQ(mask.Load(region), 60u);
    CImagelistDib strip;
    ASSERT_TRUE(BuildRegionStrip(region, strip));
    uint32_t sea = 0;
    for (uint32_t frame = 0; frame < CCoastMask::kFrames; ++frame)
      for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
          ASSERT_EQ(mask.IsSea(frame, x, y), StripIsKey(strip, frame, x, y)) << frame << ": " << x << ", " << y;
          sea += mask.IsSea(frame, x, y);
        }
    // Both sea and land in the pictures, as a coast needs.
    EXPECT_GT(sea, 100u * 64 * 64 / 5);
    EXPECT_LT(sea, 100u * 64 * 64 * 4 / 5);
    EXPECT_FALSE(mask.IsSea(CCoastMask::kFrames, 0, 0));
    EXPECT_FALSE(mask.IsSea(0, 64, 0));
  }
}

TEST_F(LandMaskTest, TheSeaTestIgnoresWhatTheViewLoadedTheNightAndTheArchiveAfterwards) {
  const sample::SampleLand d = sample::MakeCompactLand();
  CLand* land = w.ReadLand(sample::EncodeLandSection(d));
  ASSERT_NE(land, nullptr);
  std::map<uint32_t, CImagelistDib> strips;
  for (uint32_t region : sample::SampleCoastRegions()) ASSERT_TRUE(BuildRegionStrip(region, strips[region]));

  // Every pixel of every coast and harbour tile, as the strip frame the drawing shows there.
  auto answers = [&] {
    std::vector<bool> out;
    for (uint32_t c = 0; c < d.tilesAcross; ++c) {
      for (uint32_t r = 0; r < d.tilesDown; ++r) {
        const TileCode code = landtest::Code(d.At(c, r));
        if (code.Class() != kCoast && code.Class() != kSettlement) continue;
        for (uint32_t y = 0; y < 64; y += 3)
          for (uint32_t x = 0; x < 64; ++x) out.push_back(land->IsSeaAt({int32_t(c * 64 + x), int32_t(r * 64 + y)}, 1));
      }
    }
    return out;
  };
  const std::vector<bool> first = answers();
  size_t i = 0, coastTiles = 0;
  for (uint32_t c = 0; c < d.tilesAcross; ++c) {
    for (uint32_t r = 0; r < d.tilesDown; ++r) {
      const TileCode code = landtest::Code(d.At(c, r));
      uint32_t region = 0, a = 0, b = 0, frame = 0;
      if (CLand::DecodeCoastTile(code, region, a, b)) frame = kCoastFrame[a] + (b - 1) * 22;
      else if (CLand::DecodeSettlementTile(code, region, a, b)) frame = 83 + 4 * a + (b - 26);
      else continue;
      ++coastTiles;
      for (uint32_t y = 0; y < 64; y += 3)
        for (uint32_t x = 0; x < 64; ++x, ++i)
          ASSERT_EQ(first[i], StripIsKey(strips[region], frame, x, y)) << c << ", " << r << ": " << x << ", " << y;
    }
  }
  EXPECT_GT(coastTiles, 100u);
  // Without the pixel test, and on a coast where the picture shows the sea, the tile is land.
  EXPECT_FALSE(land->IsSeaAt({10 * 64 + 2, 5 * 64 + 2}, 0));
  EXPECT_TRUE(land->IsSeaAt({10 * 64 + 2, 5 * 64 + 2}, 1));

  // A night view, pictures freed by the view, and an image archive that no longer holds them:
  // the answers stay.
  w.game.flow.night = 1;
  strips.clear();
  ASSERT_TRUE(landtest::OpenPictureArchive({}));
  EXPECT_EQ(answers(), first);
}

TEST_F(LandMaskTest, AMissingOrMisSizedPictureMakesOnlyItsOwnFramesLand) {
  std::vector<sample::ArchiveMember> members = landtest::LandPictureMembers();
  const std::string missing = CoastPictureName(5, 1, 3);    // frames 2 and 3
  const std::string misSized = CoastPictureName(5, 2, 10);  // frames 36 and 37
  std::vector<sample::ArchiveMember> kept;
  for (sample::ArchiveMember& m : members) {
    if (m.name == missing) continue;
    if (m.name == misSized) {
      sample::BaggageContents small;
      small.AddImage(m.name, sample::Canvas(32, 32, kColourKey));
      kept.push_back(small.bag2[0]);
      continue;
    }
    kept.push_back(m);
  }
  ASSERT_TRUE(landtest::OpenPictureArchive(kept));
  w.system.clearCapturedDebugOutput();
  CCoastMask mask;
  EXPECT_EQ(mask.Load(5), 58u);
  const std::string log = w.system.capturedDebugOutput();
  EXPECT_NE(log.find("selv103.bmp file not found"), std::string::npos) << log;
  EXPECT_NE(log.find("selv210.bmp: a land picture must be 64 x 64 pixels, not 32 x 32"), std::string::npos) << log;

  ASSERT_TRUE(landtest::OpenLandPictures());
  CCoastMask whole;
  ASSERT_EQ(whole.Load(5), 60u);
  for (uint32_t frame = 0; frame < CCoastMask::kFrames; ++frame) {
    const bool lost = frame == 2 || frame == 3 || frame == 36 || frame == 37;
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x)
        ASSERT_EQ(mask.IsSea(frame, x, y), lost ? false : whole.IsSea(frame, x, y)) << frame;
  }
}

TEST_F(LandMaskTest, LandsReadWithoutAnImageArchiveHaveSolidCoasts) {
  ASSERT_TRUE(landtest::OpenPictureArchive({}));
  auto land = landtest::Read(sample::MakeCompactLand());
  ASSERT_NE(land, nullptr);
  EXPECT_FALSE(land->IsSeaAt({10 * 64 + 2, 5 * 64 + 2}, 1)) << "a harbour's sea needs its picture";
  EXPECT_TRUE(land->IsSeaAt({10 * 64 + 2, 3 * 64 + 2}, 1)) << "open sea needs none";
}

}  // namespace
