// The land's fixed tables: tile classes, regions, building sets, shore facings, pictures and frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace landtable {

// Bits 4-6 of a tile code's first byte.
enum TileClass : uint32_t {
  kCoast = 0,
  kBuilding = 1,
  kSea = 2,
  kBuildingCover = 3,
  kBattery = 4,
  kLand = 5,
  kSettlement = 6,
  kNoClass = 7,
};

// Sub-kinds of a land tile (bits 4-7 of the second byte).
constexpr uint32_t kPlainLand = 0;
constexpr uint32_t kLandWithDetail = 1;

constexpr int32_t kTileSize = 64;
constexpr uint32_t kRegionCount = 6;
constexpr uint32_t kBuildingSetCount = 16;

// Region codes name the picture folders.
constexpr std::array<const char*, kRegionCount> kRegionCodes = {"af", "ar", "na", "ne", "sa", "se"};

// The region code and set name of each building set.
struct BuildingSet {
  const char* regionCode;
  const char* name;
};
constexpr std::array<BuildingSet, kBuildingSetCount> kBuildingSets = {{
    {"af", "afbion"}, {"ar", "arbbos"}, {"ar", "arbprn"}, {"ar", "arbvan"},
    {"na", "nabnat"}, {"ne", "nebbos"}, {"ne", "nebsat"}, {"ne", "nebvan"},
    {"sa", "sabben"}, {"sa", "sabpan"}, {"sa", "sabprs"}, {"sa", "sabzuu"},
    {"se", "sebang"}, {"se", "sebdrn"}, {"se", "sebion"}, {"se", "sebsat"},
}};

// Picture size class of a building kind 0..6: 0 is 64 x 64, 1 is 128 x 128, 2 is 256 x 192.
constexpr std::array<int32_t, 7> kKindSizeClass = {-1, 0, 0, 0, 1, 1, 2};
constexpr uint32_t kHighestBuildingKind = 7;

// Facing codes: eighths of a circle clockwise from north toward the open water.
constexpr uint8_t kFacingNorth = 0;
constexpr uint8_t kFacingEast = 2;
constexpr uint8_t kFacingSouth = 4;
constexpr uint8_t kFacingWest = 6;
// The two diagonal spits whose water side depends on where a point lies in the tile.
constexpr uint8_t kFacingSpitSwNe = 8;
constexpr uint8_t kFacingSpitNwSe = 9;
constexpr uint8_t kNoFacing = 10;

// Entries 0..26 belong to coast shapes 0..26, 27..30 to the harbour sides north, south, east
// and west, 31 is 0. Mirrored shapes have mirrored facings.
constexpr std::array<uint8_t, 32> kShoreFacing = {
    10, 10, 7, 5, 7, 0, 5, 5, 4, 9, 6, 6, 7, 9, 10, 1,  //
    3,  1,  10, 3, 3, 10, 8, 2, 2, 1, 8, 0, 4, 2, 6, 0,
};
// A harbour's side 1..4 indexes the facing table from here.
constexpr uint32_t kHarbourFacingBase = 26;
// World files use coast shapes 0..26 only.
constexpr uint32_t kHighestCoastShape = 26;

// Region strip frames: 22 coast frames per level 1..4 (shapes 2..13 each followed by its
// mirror, except the symmetric 5 and 8), then 12 harbours (size 1..3, sides n, s, e, w), then
// plain land and eight details.
constexpr uint32_t kCoastFramesPerLevel = 22;
constexpr uint32_t kCoastLevels = 4;
constexpr uint32_t kFirstHarbourFrame = 88;
constexpr uint32_t kHarbourFrameBase = 83;  // frame = 83 + 4 x size + side
constexpr uint32_t kPlainLandFrame = 100;
constexpr uint32_t kRegionStripFrames = 109;
constexpr uint32_t kFirstCoastPictureShape = 2;
constexpr uint32_t kLastCoastPictureShape = 13;
constexpr uint32_t kHarbourSizes = 3;
constexpr uint32_t kHarbourSides = 4;
constexpr std::array<const char*, kHarbourSides> kHarbourSideLetters = {"n", "s", "e", "w"};

// The frame of each coast shape within a level; 255 = no picture.
constexpr uint8_t kNoCoastFrame = 255;
constexpr std::array<uint8_t, 32> kCoastFrame = {
    255, 255, 0,  2,  4,  6,  7, 9, 11, 12, 14, 16, 18, 20, 255, 1,  //
    3,   5,   255, 8, 10, 255, 13, 15, 17, 19, 21, 0, 0,  0,  0,   0,
};

// Whether a coast shape 2..13 has a mirror frame after its own.
constexpr bool HasMirrorFrame(uint32_t shape) { return shape != 5 && shape != 8; }

// Picture names below the data folder. Coast: "land\af\aflv1\aflv102.bmp" for region af,
// level 1, shape 2; harbour: "land\af\afp\afp2e.bmp" for size 2 facing east.
inline std::string CoastPictureName(uint32_t region, uint32_t level, uint32_t shape) {
  const std::string r = kRegionCodes[region % kRegionCount];
  const std::string l = std::to_string(level);
  const std::string s = (shape < 10 ? "0" : "") + std::to_string(shape);
  return "land\\" + r + "\\" + r + "lv" + l + "\\" + r + "lv" + l + s + ".bmp";
}
inline std::string HarbourPictureName(uint32_t region, uint32_t size, uint32_t side) {
  const std::string r = kRegionCodes[region % kRegionCount];
  const std::string letter = kHarbourSideLetters[(side - 1) % kHarbourSides];
  return "land\\" + r + "\\" + r + "p\\" + r + "p" + std::to_string(size) + letter + ".bmp";
}

// --- The drawing's pictures -------------------------------------------------------------------

constexpr uint32_t kDetailCount = 8;
constexpr uint32_t kFirstDetailFrame = 101;
// Plain land is the level-1 picture of shape 1: "land\se\selv1\selv101.bmp".
constexpr uint32_t kPlainLandShape = 1;
inline std::string PlainLandPictureName(uint32_t region) { return CoastPictureName(region, 1, kPlainLandShape); }
// "land\se\sed\sed3.bmp" for detail 3 of region se.
inline std::string DetailPictureName(uint32_t region, uint32_t detail) {
  const std::string r = kRegionCodes[region % kRegionCount];
  return "land\\" + r + "\\" + r + "d\\" + r + "d" + std::to_string(detail) + ".bmp";
}

// Building pictures come in three size classes: 64 x 64 (kinds 1..3), 128 x 128 (kinds 4 and 5)
// and 256 x 192 (kind 6), each kind with its variants, each variant with its destroyed twin.
constexpr uint32_t kSizeClasses = 3;
constexpr uint32_t kBuildingKinds = 6;
struct PictureSize {
  uint32_t width;
  uint32_t height;
};
constexpr std::array<PictureSize, kSizeClasses> kSizeClassPictures = {{{64, 64}, {128, 128}, {256, 192}}};
// The variants each building set has of kinds 1..6.
constexpr std::array<std::array<uint8_t, kBuildingKinds>, kBuildingSetCount> kBuildingPictureCounts = {{
    {1, 2, 4, 4, 2, 1}, {1, 1, 1, 1, 1, 0}, {0, 4, 2, 2, 2, 1}, {2, 3, 4, 0, 0, 0},
    {3, 5, 0, 4, 0, 1}, {2, 2, 3, 3, 1, 0}, {1, 1, 1, 1, 1, 0}, {1, 1, 1, 0, 0, 0},
    {3, 3, 4, 4, 2, 1}, {3, 3, 4, 4, 2, 0}, {0, 4, 2, 1, 2, 1}, {1, 2, 0, 2, 0, 1},
    {3, 5, 8, 8, 5, 1}, {3, 5, 8, 8, 5, 3}, {2, 3, 4, 4, 3, 1}, {2, 2, 3, 3, 1, 4},
}};
// "land\se\sebang\sebang4v2.bmp", or with destroyed "land\se\sebang\sebang4v2d.bmp".
inline std::string BuildingPictureName(uint32_t buildingSet, uint32_t kind, uint32_t variant, bool destroyed) {
  const BuildingSet& s = kBuildingSets[buildingSet % kBuildingSetCount];
  const std::string name = s.name;
  return "land\\" + std::string(s.regionCode) + "\\" + name + "\\" + name + std::to_string(kind) + "v" +
         std::to_string(variant) + (destroyed ? "d" : "") + ".bmp";
}

// Shore batteries: sizes 1..3, each facing 1..8, each with its destroyed twin, in one strip.
constexpr uint32_t kBatterySizes = 3;
constexpr uint32_t kBatteryFacings = 8;
inline std::string BatteryPictureName(uint32_t size, uint32_t facing, bool destroyed) {
  return "land\\zz\\zzb\\zzb" + std::to_string(size) + "v" + std::to_string(facing) + (destroyed ? "d" : "") +
         ".bmp";
}

// The effect strips, five frames side by side: 0 the shot's mark on land, 1..3 the fire over a
// damaged building of size class 0..2 (1 also over batteries).
constexpr uint32_t kEffectStrips = 4;
constexpr uint32_t kEffectFrames = 5;
constexpr uint32_t kHitMarkEffect = 0;
constexpr std::array<PictureSize, kEffectStrips> kEffectFrameSizes = {{{64, 64}, {64, 64}, {128, 128}, {256, 192}}};
inline std::string EffectPictureName(uint32_t strip) {
  return "land\\zz\\zzfx\\zzfx" + std::to_string(strip) + "v1.bmp";
}

}  // namespace landtable
