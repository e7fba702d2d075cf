// A contact sheet of the generated effect and task-bar pictures: every strip loaded through the
// archive, composed into one 640 x 480 frame with keyed copies, blends, fills and lines, saved
// as a BMP for a person to look at, and checked at a few hand-computed pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "graphics/ImagelistDib.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "tests/graphics/DibTestSupport.h"

namespace {

using dibtest::At;
using dibtest::BaggagePath;

// Colours of the sheet, and those the sample generator drew with.
constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
constexpr uint16_t kPanel = plat::rgb565(40, 32, 24);
constexpr uint16_t kRadar = plat::rgb565(8, 24, 16);
constexpr uint16_t kFlameCore = plat::rgb565(255, 232, 96);
constexpr uint16_t kBrass = plat::rgb565(224, 184, 64);
constexpr uint16_t kDamaged = plat::rgb565(224, 40, 32);
constexpr uint16_t kGreyPuff = plat::rgb565(110, 110, 110);

std::string Numbered(const char* format, int n) {
  char text[96];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

struct ContactSheet : dibtest::ArchiveFixture {
  CDib frame;

  void KeyedFrame(const CImagelistDib& strip, uint32_t i, uint32_t x, uint32_t y) {
    const auto size = strip.GetFrameSize();
    ASSERT_TRUE(strip.CopyFrameKeyedTo(i, frame, 0, 0xFF, 0, size.width, size.height, 0, 0, x, y)) << i;
  }
  void LoadFrames(CImagelistDib& strip, uint32_t size, uint32_t count, const char* format, int first, int step = 1) {
    ASSERT_TRUE(strip.Create(size, size, count));
    for (uint32_t i = 0; i < count; ++i)
      ASSERT_TRUE(strip.AddFrameFromFile(BaggagePath(Numbered(format, first + step * static_cast<int>(i))), false));
  }
};

TEST_F(ContactSheet, EveryGeneratedStripComposesIntoOneFrame) {
  ASSERT_TRUE(frame.Create(640, 480));
  ASSERT_TRUE(frame.FillRect(0, 0, 640, 480, 24, 72, 120));
  ASSERT_TRUE(frame.FillRect(0, 0, 128, 480, 40, 32, 24));
  ASSERT_TRUE(frame.FillRect(0, 0, 128, 128, 8, 24, 16));
  ASSERT_TRUE(frame.FillRectStippled(128, 0, 512, 80, 0, 0, 0));

  // The sea view: 29 explosions, 11 small explosions, 30 puffs of ship smoke, the fire strip,
  // four kinds of cannon smoke, and the bubbles added onto the water.
  CImagelistDib explosions, small, smoke, fire;
  LoadFrames(explosions, 64, 29, "Ship\\Explosions\\explosion1_%.2d.bmp", 2);
  LoadFrames(small, 24, 11, "Ship\\Explosions_Small\\Smk100%.2d.bmp", 0);
  LoadFrames(smoke, 24, 30, "Ship\\FireAndSmoke\\shipsmoke1.%02d.bmp", 1);
  ASSERT_TRUE(fire.Create(16, 16, 3));
  ASSERT_TRUE(fire.AddStripFromFile(BaggagePath("Ship\\FireAndSmoke\\FireEffect.bmp"), 3, false));
  for (uint32_t i = 0; i < 29; ++i) KeyedFrame(explosions, i, 128 + 64 * (i % 8), 64 * (i / 8));
  for (uint32_t i = 0; i < 11; ++i) KeyedFrame(small, i, 128 + 24 * i, 260);
  for (uint32_t i = 0; i < 30; ++i) KeyedFrame(smoke, i, 128 + 24 * (i % 15), 288 + 24 * (i / 15));
  for (uint32_t i = 0; i < 3; ++i) KeyedFrame(fire, i, 400 + 20 * i, 260);
  for (int kind = 0; kind < 4; ++kind) {
    CImagelistDib puffs;
    LoadFrames(puffs, 8, 14, ("Ship\\CannonSmoke\\cannonrender" + std::to_string(kind) + ".1%02d.BMP").c_str(), 1, 2);
    for (uint32_t i = 0; i < 14; ++i) KeyedFrame(puffs, i, 500 + 10 * i, 340 + 10 * kind);
  }
  CDib bubbles;
  ASSERT_TRUE(bubbles.LoadFromBaggage(BaggagePath("Sea\\Bubbles.BMP"), false));
  ASSERT_TRUE(bubbles.ScaleColors(0, 0, 1));  // the sea view keeps only their blue
  for (uint32_t i = 0; i < 4; ++i)
    ASSERT_TRUE(bubbles.BlendAddToView(frame, 128 + 70 * static_cast<int32_t>(i), 400, 64 * i, 64));

  // The left column: the five officers' icon strips and the twelve damage indicators.
  const char* officers[] = {"Gunnery", "Sailors", "Repairers", "Marines", "Reserves"};
  for (int k = 0; k < 5; ++k) {
    CImagelistDib icons;
    ASSERT_TRUE(icons.Create(24, 24, 4));
    ASSERT_TRUE(icons.AddStripFromFile(BaggagePath(std::string("TaskBar\\Icon") + officers[k] + ".bmp"), 4, false));
    for (uint32_t i = 0; i < 4; ++i)
      ASSERT_TRUE(icons.CopyFrameTo(i, frame, 24, 24, 0, 0, 4 + 30 * i, 136 + 28 * static_cast<uint32_t>(k)));
  }
  CImagelistDib damage;
  ASSERT_TRUE(damage.Create(24, 8, 12));
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(damage.AddFrameFromFile(BaggagePath(Numbered("TaskBar\\DamageForIcon_%d.bmp", i)), false));
  for (uint32_t i = 0; i < 12; ++i)
    ASSERT_TRUE(damage.CopyFrameTo(i, frame, 24, 8, 0, 0, 8 + 40 * (i % 3), 284 + 12 * (i / 3)));

  // A grappling line and a shot's trail across the water.
  ASSERT_TRUE(frame.DrawLine(200, 470, 600, 380, 0xF8, 0xF8, 0xF8));
  ASSERT_TRUE(frame.DrawShotTrail(620, 300, 560, 330, 0xF8, 0xFC, 0x00));

  const std::string path = harness::MakeTempFolder("contact-sheet") + "/contact.bmp";
  ASSERT_TRUE(plat::writeBmp24(path, frame.view()));
  const auto bytes = plat::readWholeFile(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 54u + 640u * 480u * 3u);

  // The first explosion's flame, and its keyed corner showing the stippled band beneath.
  EXPECT_EQ(At(frame, 128 + 32, 32), kFlameCore);
  EXPECT_EQ(At(frame, 128 + 63, 63), (63 + 63) % 2 == 0 ? 0x0000 : kSea) << "odd rows stipple odd columns";
  EXPECT_EQ(At(frame, 128 + 62, 62), 0x0000);
  // Below the band a keyed corner shows the sea.
  EXPECT_EQ(At(frame, 128 + 64 + 63, 64 + 63), kSea);
  // The bubble's foam (blue 31) added to the sea (red 3, green 18, blue 15): red and blue lose
  // their lowest bit, blue saturates at 30 and its carry sets green's lowest bit.
  EXPECT_EQ(At(frame, 128 + 32, 400 + 32), 0x127E);
  EXPECT_EQ(At(frame, 128 + 2, 400 + 2), kSea) << "black source pixels leave the sea";
  // Icons are copied whole, their frames in brass; a damage bar of step 11 is mostly red.
  EXPECT_EQ(At(frame, 4, 136), kBrass);
  EXPECT_EQ(At(frame, 8 + 80 + 20, 284 + 36 + 3), kDamaged);
  EXPECT_EQ(At(frame, 100, 470), kPanel);
  EXPECT_EQ(At(frame, 100, 100), kRadar);
  // The last kind's last puff, a grey disc on the sea.
  EXPECT_EQ(At(frame, 500 + 130 + 4, 340 + 30 + 4), kGreyPuff);
  EXPECT_EQ(At(frame, 500 + 130 + 0, 340 + 30 + 0), kSea);
  // The start of the line and the head of the trail.
  EXPECT_EQ(At(frame, 200, 470), 0xFFDF);
  EXPECT_EQ(At(frame, 620, 300), 0xFFE0);
}

}  // namespace
