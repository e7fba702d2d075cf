// Sample land pictures of our own beyond the coasts: plain land and its details, the buildings
// of every sample building set with their destroyed twins, the batteries and the effect strips.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/Surface.h"
#include "sim/LandTables.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"

namespace sample {
namespace {

using namespace landtable;

constexpr int kTile = 64;
constexpr uint16_t kKey = 0x07E0;
constexpr double kPi = 3.14159265358979323846;

constexpr uint16_t kInk = plat::rgb565(56, 40, 24);
constexpr uint16_t kTree = plat::rgb565(40, 96, 40);
constexpr uint16_t kTreeDark = plat::rgb565(24, 64, 32);
constexpr uint16_t kRock = plat::rgb565(128, 124, 120);
constexpr uint16_t kPond = plat::rgb565(48, 96, 168);
constexpr uint16_t kField = plat::rgb565(184, 160, 72);
constexpr uint16_t kPath = plat::rgb565(150, 120, 80);
constexpr uint16_t kWall = plat::rgb565(200, 188, 160);
constexpr uint16_t kWallShade = plat::rgb565(150, 138, 116);
constexpr uint16_t kDoor = plat::rgb565(72, 48, 32);
constexpr uint16_t kRubble = plat::rgb565(96, 88, 80);
constexpr uint16_t kCharred = plat::rgb565(40, 36, 36);
constexpr uint16_t kEarth = plat::rgb565(120, 96, 64);
constexpr uint16_t kIron = plat::rgb565(48, 48, 56);
constexpr uint16_t kDust = plat::rgb565(168, 150, 120);
constexpr uint16_t kDustDark = plat::rgb565(110, 96, 80);
constexpr std::array<uint16_t, 3> kFlame = {plat::rgb565(200, 40, 16), plat::rgb565(248, 140, 24),
                                            plat::rgb565(255, 232, 96)};

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

void Disc(Canvas& c, int cx, int cy, int r, uint16_t colour) {
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) c.set(x, y, colour);
}

void Line(Canvas& c, double x0, double y0, double x1, double y1, int half, uint16_t colour) {
  const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    c.fillRect(x - half, y - half, 2 * half + 1, 2 * half + 1, colour);
  }
}

// Ground of a region: its land colour, lightly speckled so that tiles do not look flat.
void Ground(Canvas& c, uint32_t region, uint32_t seed) {
  const uint16_t land = SampleLandColour(region);
  const uint16_t speck = plat::rgb565(96, 88, 64);
  c.fillRect(0, 0, c.width(), c.height(), land);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (Hash(x, y, seed) % 29 == 0) c.set(x, y, speck);
}

Canvas PlainLand(uint32_t region) {
  Canvas c(kTile, kTile);
  Ground(c, region, 1);
  return c;
}

// Details 1..8: a copse, two trees, a tree, rocks, a hill, a field, a path and a pond.
Canvas Detail(uint32_t region, uint32_t detail) {
  Canvas c(kTile, kTile);
  Ground(c, region, 1);
  auto tree = [&](int x, int y, int r) {
    Disc(c, x + 2, y + 2, r, kTreeDark);
    Disc(c, x, y, r, kTree);
  };
  switch (detail) {
    case 1: tree(20, 22, 9), tree(40, 28, 10), tree(28, 44, 8); break;
    case 2: tree(22, 30, 9), tree(44, 36, 8); break;
    case 3: tree(32, 32, 11); break;
    case 4: Disc(c, 24, 30, 7, kRock), Disc(c, 38, 38, 5, kRock), Disc(c, 42, 22, 4, kRock); break;
    case 5: Disc(c, 32, 34, 18, kWallShade), Disc(c, 30, 31, 15, kField); break;
    case 6:
      for (int y = 12; y < 52; y += 6) c.fillRect(10, y, 44, 3, kField);
      break;
    case 7: Line(c, 0, 40, 63, 20, 2, kPath); break;
    default: Disc(c, 32, 32, 14, kPond); break;
  }
  return c;
}

uint32_t RegionOfSet(uint32_t buildingSet) {
  const std::string code = kBuildingSets[buildingSet].regionCode;
  for (uint32_t r = 0; r < kRegionCount; ++r)
    if (code == kRegionCodes[r]) return r;
  return 0;
}

uint16_t RoofColour(uint32_t buildingSet, uint32_t variant) {
  const uint32_t h = Hash(static_cast<int>(buildingSet), static_cast<int>(variant), 7);
  return plat::rgb565(static_cast<uint8_t>(120 + h % 100), static_cast<uint8_t>(40 + (h >> 8) % 50),
                      static_cast<uint8_t>(24 + (h >> 16) % 40));
}

// One house: a wall face below a roof, with a door.
void House(Canvas& c, int x, int y, int w, int h, uint16_t roof) {
  c.fillRect(x + 3, y + 3, w, h, kWallShade);  // its shadow
  c.fillRect(x, y, w, h, kWall);
  c.fillRect(x, y, w, h * 2 / 5, roof);
  c.frameRect(x, y, w, h, 1, kInk);
  c.fillRect(x + w / 2 - 2, y + h - 8, 5, 8, kDoor);
}

// A building of a kind and variant over the size class's whole picture: kinds 1..3 one house
// (a hut, a house, a warehouse), kinds 4 and 5 a walled yard and a tower, kind 6 a fortress.
Canvas Building(uint32_t buildingSet, uint32_t kind, uint32_t variant, bool destroyed) {
  const PictureSize size = kSizeClassPictures[static_cast<size_t>(kKindSizeClass[kind])];
  Canvas c(static_cast<int>(size.width), static_cast<int>(size.height));
  Ground(c, RegionOfSet(buildingSet), kind * 16 + variant);
  const uint16_t roof = RoofColour(buildingSet, kind * 16 + variant);
  const int w = c.width(), h = c.height();
  const int v = static_cast<int>(variant);
  switch (kind) {
    case 1: House(c, 16, 18, 28 + 2 * (v % 3), 24, roof); break;
    case 2: House(c, 10, 12, 40, 34 + v % 4, roof); break;
    case 3: House(c, 6, 14, 50, 30, roof), c.fillRect(12, 36, 38, 3, kInk); break;
    case 4:
    case 5:
      c.frameRect(8, 8, w - 16, h - 16, 4, kWallShade);
      House(c, 24, 26, 80 - 4 * (v % 3), 60, roof);
      if (kind == 5) Disc(c, 96, 32, 14, roof), Disc(c, 96, 32, 6, kWall);
      break;
    default:
      c.frameRect(10, 10, w - 20, h - 20, 6, kWallShade);
      for (int tower = 0; tower < 4; ++tower)
        Disc(c, tower % 2 == 0 ? 16 : w - 17, tower < 2 ? 16 : h - 17, 12, roof);
      House(c, 60, 50, 130 + 4 * (v % 4), 80, roof);
      break;
  }
  c.text(4, h - 10, std::to_string(kind) + "V" + std::to_string(variant), 1, kInk);
  if (!destroyed) return c;
  // The destroyed twin: the same ground and walls, burnt through and strewn with rubble.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint16_t p = c.pixel(x, y);
      if (p == kWall || p == roof || p == kDoor) c.set(x, y, Hash(x, y, 3) % 3 == 0 ? kRubble : kCharred);
    }
  }
  c.text(w - 10, 4, "X", 1, kInk);
  return c;
}

// A battery of a size aimed at a facing 1..8 ((facing - 1) x 45 degrees clockwise from north):
// an earthwork ring and its gun, on the key so the land shows round it.
Canvas Battery(uint32_t size, uint32_t facing, bool destroyed) {
  Canvas c(kTile, kTile, kKey);
  const int ring = 12 + 4 * static_cast<int>(size);
  Disc(c, 32, 32, ring, kEarth);
  Disc(c, 32, 32, ring - 5, destroyed ? kCharred : kRubble);
  const double angle = (static_cast<double>(facing) - 1.0) * 45.0 * kPi / 180.0;
  const double length = destroyed ? 8.0 : 14.0 + 4.0 * size;
  Line(c, 32, 32, 32 + std::sin(angle) * length, 32 - std::cos(angle) * length, static_cast<int>(size), kIron);
  Disc(c, 32, 32, 3 + static_cast<int>(size), kIron);
  return c;
}

// The shot's mark: a puff of dust round a crater that grows and fades over five frames.
Canvas HitMarkStrip() {
  Canvas c(kTile * static_cast<int>(kEffectFrames), kTile, kKey);
  for (int f = 0; f < static_cast<int>(kEffectFrames); ++f) {
    const int cx = f * kTile + 32;
    const int r = 6 + 4 * f;
    for (int y = 32 - r; y <= 32 + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        const int d = (x - cx) * (x - cx) + (y - 32) * (y - 32);
        if (d <= r * r && Hash(x, y, static_cast<uint32_t>(f)) % static_cast<uint32_t>(f + 2) == 0)
          c.set(x, y, d < r * r / 3 ? kDustDark : kDust);
      }
    Disc(c, cx, 32, 3, kCharred);
  }
  return c;
}

// Flames over a frame of a size: tongues along the bottom whose heights change from frame to frame.
Canvas FireStrip(uint32_t width, uint32_t height) {
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  Canvas c(w * static_cast<int>(kEffectFrames), h, kKey);
  const int tongues = std::max(2, w / 20);
  for (int f = 0; f < static_cast<int>(kEffectFrames); ++f) {
    for (int t = 0; t < tongues; ++t) {
      const int cx = f * w + (2 * t + 1) * w / (2 * tongues);
      const int tall = h / 4 + static_cast<int>(Hash(t, f, 11) % static_cast<uint32_t>(h / 3));
      const int base = h - 8 - static_cast<int>(Hash(t, 0, 5) % static_cast<uint32_t>(h / 3));
      const int half = std::max(3, w / (3 * tongues));
      for (int y = 0; y < tall; ++y) {
        const int span = half * (tall - y) / tall;
        const uint16_t colour = kFlame[static_cast<size_t>(std::min(2, 3 * y / tall))];
        c.fillRect(cx - span, base - y, 2 * span + 1, 1, colour);
      }
    }
  }
  return c;
}

}  // namespace

uint16_t SampleLandColour(uint32_t region) {
  switch (region) {
    case 2: return plat::rgb565(112, 144, 88);   // "na": green
    case 5: return plat::rgb565(200, 176, 120);  // "se": sand
    default: return plat::rgb565(160, 150, 140);
  }
}

void AddLandTileContent(BaggageContents& contents) {
  for (uint32_t region : SampleCoastRegions()) {
    contents.AddImage(PlainLandPictureName(region), PlainLand(region));
    for (uint32_t detail = 1; detail <= kDetailCount; ++detail)
      contents.AddImage(DetailPictureName(region, detail), Detail(region, detail));
  }
  for (uint32_t set : SampleBuildingSets()) {
    for (uint32_t kind = 1; kind <= kBuildingKinds; ++kind) {
      for (uint32_t v = 1; v <= kBuildingPictureCounts[set][kind - 1]; ++v) {
        contents.AddImage(BuildingPictureName(set, kind, v, false), Building(set, kind, v, false));
        contents.AddImage(BuildingPictureName(set, kind, v, true), Building(set, kind, v, true));
      }
    }
  }
  for (uint32_t size = 1; size <= kBatterySizes; ++size) {
    for (uint32_t facing = 1; facing <= kBatteryFacings; ++facing) {
      contents.AddImage(BatteryPictureName(size, facing, false), Battery(size, facing, false));
      contents.AddImage(BatteryPictureName(size, facing, true), Battery(size, facing, true));
    }
  }
  contents.AddImage(EffectPictureName(kHitMarkEffect), HitMarkStrip());
  for (uint32_t strip = 1; strip < kEffectStrips; ++strip)
    contents.AddImage(EffectPictureName(strip), FireStrip(kEffectFrameSizes[strip].width, kEffectFrameSizes[strip].height));
}

}  // namespace sample
