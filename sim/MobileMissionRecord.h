// The campaign carry-over file: the land's discovered ports, then the player's ship record,
// which ends with the cargo record. Little-endian, no header, no version, no checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {
class ByteReader;
class ByteWriter;
}  // namespace plat

namespace missionrecord {

inline constexpr size_t kGunBytes = 10;
inline constexpr size_t kSettingBytes = 9;
// crew u16, ships sunk u16, the gun bytes, the setting bytes; the cargo record follows.
inline constexpr size_t kFixedBytes = 4 + kGunBytes + kSettingBytes;

// A level byte counts only from 1 to 4; 0 and 5 or more (kNoLevel included) are skipped.
inline constexpr uint8_t kNoLevel = 0xFF;
inline constexpr uint8_t kLowestLevel = 1;
inline constexpr uint8_t kHighestLevel = 4;
constexpr bool IsLevel(uint8_t byte) { return byte >= kLowestLevel && byte <= kHighestLevel; }

// Gun bytes 0..8: (range code, size) of the first gun of that kind; byte 9 the powder flag.
struct GunByte {
  int32_t rangeCode;
  int32_t size;
  uint32_t gold;  // per level, when converted
};
inline constexpr std::array<GunByte, kGunBytes - 1> kGunBytesLayout = {{
    {0, 3, 215}, {0, 2, 215}, {0, 1, 215}, {0, 0, 215},  // cannons
    {2, 2, 300}, {2, 1, 300}, {2, 0, 300},                // chasers
    {1, 3, 400}, {1, 2, 400},                             // carronades
}};
inline constexpr size_t kPowderByte = kGunBytes - 1;
inline constexpr uint32_t kPowderGold = 600;  // in all, not per level

// The nine setting bytes of a sailing ship, and the gold a level of each is worth.
enum Setting : size_t {
  kRigging,
  kLuxury,
  kDamageControl,
  kHull,
  kSailors,
  kMarines,
  kNavigation,
  kGunner,
  kSurgeon,
};
inline constexpr std::array<uint32_t, kSettingBytes> kSettingGold = {120, 120, 120, 500, 120, 250, 250, 250, 120};

inline constexpr uint32_t kGoldPerShipSunk = 1000;

// No carry-over file the game writes comes near this; a larger one is not read at all.
inline constexpr uint64_t kMostFileBytes = 1u << 20;

template <size_t N>
constexpr std::array<uint8_t, N> NoLevels() {
  std::array<uint8_t, N> bytes{};
  bytes.fill(kNoLevel);
  return bytes;
}

// The ship record as its bytes hold it.
struct ShipRecord {
  uint16_t crew = 0;
  uint16_t shipsSunk = 0;
  std::array<uint8_t, kGunBytes> guns = NoLevels<kGunBytes>();
  std::array<uint8_t, kSettingBytes> settings = NoLevels<kSettingBytes>();
  // The cargo record as stored; a decoded record's reads whole, both keeping and selling.
  std::vector<uint8_t> cargo;
  friend bool operator==(const ShipRecord&, const ShipRecord&) = default;
};

void Encode(const ShipRecord& record, plat::ByteWriter& out);
// A ship record running to the end of the reader's bytes. False, with the error, for a record
// cut short, a cargo record that is refused, or bytes after it; the record and the reader's
// position then stay as they were.
bool Decode(plat::ByteReader& in, ShipRecord& record, std::string& error);

// Steps over the discovered-ports block that opens the file (the land reads it, handed it).
bool SkipDiscoveryBlock(plat::ByteReader& in, std::string& error);
// The whole file as the next mission reads it: the discovered-ports block, then a ship record
// to the file's end.
bool DecodeFile(std::span<const uint8_t> bytes, ShipRecord& record, std::string& error);

// The gold a campaign adds at the start of a mission (counted from 0), by the ship's nation.
uint16_t MissionBonus(int32_t nation, uint32_t mission);

}  // namespace missionrecord
