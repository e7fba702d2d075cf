// The world file: its container of land and mission sections, the records of a mission section, and their checks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Files.h"

// The layout of a world file: u32 version 7, the land section, u32 section count 74, then 74
// sections, each a u32 body length followed by that many bytes. Integers are little-endian; a
// text is a u16 character count followed by the characters.
namespace worldfile {

constexpr uint32_t kVersion = 7;
constexpr uint32_t kSectionCount = 74;
constexpr uint32_t kMultiplayerSection = 72;
constexpr uint32_t kSharedSection = 73;

// The kind byte that opens each section's body.
enum SectionKind : uint8_t {
  kKindShared = 1,  // the non-mission ships and port texts of every campaign mission
  kKindAnglish = 2,
  kKindDarn = 3,
  kKindNorthPirate = 4,
  kKindSouthPirate = 5,
  kKindMultiplayer = 6,
};

// The first section and the number of missions of each campaign side.
constexpr std::array<uint32_t, 4> kCampaignFirstSection = {0, 24, 48, 60};
constexpr std::array<uint32_t, 4> kCampaignMissions = {24, 24, 12, 12};

// The file's nation index (0..12) to the game's nation code.
constexpr std::array<int32_t, 13> kNationCodes = {13, 0, 11, 9, 1, 4, 7, 8, 2, 3, 10, 5, 6};

// The bounds every record is checked against.
struct Limits {
  static constexpr uint8_t kMinObjectiveType = 1;
  static constexpr uint8_t kMaxObjectiveType = 7;
  static constexpr uint32_t kMaxShips = 2000;
  static constexpr uint8_t kShipMarker = 1;
  static constexpr uint8_t kMinShipNation = 1;  // index 0 (neutral) cannot own a ship
  static constexpr uint8_t kMaxNationIndex = 12;
  static constexpr uint8_t kMinShipType = 1;
  static constexpr uint8_t kMaxShipType = 10;
  static constexpr size_t kMaxNameLength = 30;
  static constexpr uint32_t kMinWaypoints = 1;
  static constexpr uint32_t kMaxWaypoints = 20;
  static constexpr uint8_t kMaxReach = 5;
  static constexpr uint8_t kMaxSkill = 7;
  static constexpr uint32_t kItemLimit = 100;  // item counts and numbers stay below it
  static constexpr size_t kMaxItemNameLength = 50;
  static constexpr uint8_t kMaxItemPlace = 1;
  static constexpr uint32_t kMaxPortTexts = 300;
  static constexpr uint32_t kMaxPortNumber = 300;
  static constexpr size_t kMaxPortTextLength = 1536;
};

// The objective types 5 and 7 name a nation in their parameter.
constexpr bool ObjectiveNamesNation(uint8_t type) { return type == 5 || type == 7; }
// Nations whose ships may go without names (the two native nations).
constexpr bool MayBeNameless(int32_t nationCode) { return nationCode == 6 || nationCode == 7; }

// A waypoint in tile coordinates; the world point is the centre of that 64-unit tile.
struct TilePoint {
  uint16_t column = 0;
  uint16_t row = 0;
  friend bool operator==(const TilePoint&, const TilePoint&) = default;
};
constexpr int32_t kTileSize = 64;
constexpr int32_t TileCentre(uint16_t tile) { return tile * kTileSize + kTileSize / 2; }

struct Objective {
  uint8_t type = 1;
  uint32_t subject = 0;    // a ship's mobile id or a port number, by type
  uint32_t parameter = 0;  // a nation index for types 5 and 7
};

struct ShipRecord {
  uint8_t marker = Limits::kShipMarker;
  uint8_t nation = 1;  // nation index into kNationCodes
  uint8_t shipType = 1;
  uint8_t playerFlag = 0;
  std::string shipName;
  std::string captainName;
  std::string note;
  std::vector<TilePoint> waypoints;
  uint8_t reach = 0;
  uint8_t skill = 0;
};

struct ItemRecord {
  static constexpr uint8_t kOnShip = 0;
  static constexpr uint8_t kInPort = 1;

  uint32_t number = 1;
  std::string name;
  uint8_t place = kOnShip;
  uint32_t target = 0;  // a mobile id (on a ship) or a port number (in a port)
};

struct PortText {
  uint32_t port = 0;
  std::string text;
};

// One section's body as the file holds it.
struct Section {
  uint8_t kind = kKindShared;
  std::string text1;
  uint32_t timeLimit = 0;
  std::string text2;
  std::string text3;
  std::vector<Objective> objectives;
  std::vector<ShipRecord> ships;
  std::vector<ItemRecord> items;
  std::vector<PortText> portTexts;
};

// Reads a text: a u16 count and that many single-byte characters. False on a short read.
bool ReadArchiveShortString(plat::ByteReader& in, std::string& text);
// Reads and drops n bytes; false when fewer remain.
bool SkipArchiveBytes(plat::ByteReader& in, uint32_t n);
// Two u16 values into two 32-bit outputs; false on a short read.
bool ReadArchiveWordPair(plat::ByteReader& in, uint32_t& first, uint32_t& second);

// Reads one section body and checks every field against the section kind's rules and the
// bounds above. Nothing is read past the body: a record that runs over its end is refused.
// On failure the error names the record and the field.
bool ReadSection(plat::ByteReader& body, uint8_t expectedKind, Section& section, std::string& error);

// Walks the section list from the reader's position (just after the section count): skips
// sections by their lengths until section `index` and gives its body. `next` is the index of
// the section at the reader's position and moves past the one returned.
bool FindSection(plat::ByteReader& in, uint32_t& next, uint32_t index, std::span<const uint8_t>& body, std::string& error);

}  // namespace worldfile
