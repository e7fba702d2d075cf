// Game messages: the packing of their two words.
#include "base/VeyraMessage.h"

#include <algorithm>

namespace words {
namespace {
// Shifts the field down to bit 0 and masks off what lies above it. The count must stay below 32,
// because a 32-bit shift of 1u is undefined in C++; a field reaching the top of the word can be
// read with a plain shift, as DecodeMenOnJob does.
constexpr uint32_t Bits(uint32_t word, int shift, int count) { return (word >> shift) & ((1u << count) - 1); }
// Masks before shifting, so an oversized value loses its high bits and cannot spill into the
// neighbouring field: Place(300, 0, 8) gives 44.
constexpr uint32_t Place(uint32_t value, int shift, int count) { return (value & ((1u << count) - 1)) << shift; }
}  // namespace

GunFire DecodeGunFire(uint32_t word) {
  GunFire f;
  f.selectionB = static_cast<uint8_t>(Bits(word, 0, 8));
  f.selectionA = static_cast<uint8_t>(Bits(word, 8, 8));
  f.mode = static_cast<uint8_t>(Bits(word, 16, 2));
  f.extraGun1 = Bits(word, 18, 1) != 0;
  f.extraGun2 = Bits(word, 19, 1) != 0;
  f.pattern = static_cast<uint8_t>(Bits(word, 20, 2));
  f.chaser = static_cast<uint8_t>(Bits(word, 22, 2));
  // Bit 26 tells whether a side is present at all, since 0 is itself a valid side. When it is
  // clear the result is -1, whatever bits 24 and 25 hold.
  f.grappleSide = Bits(word, 26, 1) != 0 ? static_cast<int8_t>(Bits(word, 24, 2)) : int8_t{-1};
  return f;
}

uint32_t EncodeGunFire(const GunFire& f) {
  uint32_t word = Place(f.selectionB, 0, 8) | Place(f.selectionA, 8, 8) | Place(f.mode, 16, 2) |
                  Place(f.extraGun1 ? 1 : 0, 18, 1) | Place(f.extraGun2 ? 1 : 0, 19, 1) | Place(f.pattern, 20, 2) |
                  Place(f.chaser, 22, 2);
  // A negative side leaves bits 24 to 26 clear and so decodes as -1 again; side 2 becomes
  // 0x06000000.
  if (f.grappleSide >= 0) word |= Place(static_cast<uint32_t>(f.grappleSide), 24, 2) | (1u << 26);
  return word;
}

Heading DecodeHeading(uint32_t word) {
  // Nine bits hold 0..511, so a decoded heading may exceed 359; no range is checked here.
  return {static_cast<uint16_t>(Bits(word, 0, 9)), Bits(word, 9, 1) != 0, Bits(word, 10, 1) != 0};
}

uint32_t EncodeHeading(const Heading& f) {
  return Place(f.degrees, 0, 9) | Place(f.toPort ? 1 : 0, 9, 1) | Place(f.extra ? 1 : 0, 10, 1);
}

Rudder DecodeRudder(uint32_t word) {
  // The angle is stored with 128 added, so the low byte covers -128..127: 98 decodes to -30. The
  // last value is true when any bit from 9 up is set, not bit 9 alone.
  return {static_cast<int16_t>(static_cast<int>(Bits(word, 0, 8)) - 128), Bits(word, 8, 1) != 0, word >= 0x200};
}

// helmFlag is merged as it stands, neither shifted nor masked, so the caller passes it already in
// position with its low eight bits clear; otherwise it would alter the angle.
uint32_t EncodeRudder(int angle, uint32_t helmFlag) { return (static_cast<uint32_t>(angle + 128) & 0xFF) | helmFlag; }

ShotType DecodeShotType(uint32_t word) {
  // These initialisers go by position, not by name, so their order must follow the struct and not
  // the bits: the first value comes from the higher byte.
  return {static_cast<uint8_t>(Bits(word, 8, 8)), static_cast<uint8_t>(Bits(word, 0, 8)),
          static_cast<uint8_t>(Bits(word, 16, 2)), static_cast<uint8_t>(Bits(word, 18, 2))};
}

uint32_t EncodeShotType(const ShotType& f) {
  return Place(f.selectionB, 0, 8) | Place(f.selectionA, 8, 8) | Place(f.mode, 16, 2) | Place(f.shotType, 18, 2);
}

MenOnJob DecodeMenOnJob(uint32_t word) {
  // The job takes all 19 bits left above bit 13, so it needs no mask.
  return {static_cast<uint8_t>(Bits(word, 0, 6)), static_cast<uint8_t>(Bits(word, 6, 7)), word >> 13};
}

uint32_t EncodeMenOnJob(uint32_t position, uint32_t length, uint32_t job) {
  // Mended: a position of 64 or more was masked to 6 bits (64 became 0); it is clamped to 63.
  constexpr uint32_t kMostPosition = 63;
  // Position 70, length 5 and job 2 give 63 + 320 + 16384 = 16767. Only the position is clamped;
  // the length has room for 0..127.
  return Place(position < kMostPosition ? position : kMostPosition, 0, 6) | Place(length, 6, 7) | (job << 13);
}

LaunchCargo DecodeLaunchCargo(uint32_t word) {
  return {static_cast<uint8_t>(Bits(word, 0, 8)), static_cast<uint8_t>(Bits(word, 8, 8)), Bits(word, 16, 1) != 0};
}

uint32_t EncodeLaunchCargo(const LaunchCargo& fields) {
  return Place(fields.kind, 0, 8) | Place(fields.crates, 8, 8) | Place(fields.toReceive ? 1 : 0, 16, 1);
}

CrewOrder DecodeCrewOrder(uint32_t word) {
  return {static_cast<uint8_t>(Bits(word, 0, 8)), static_cast<uint8_t>(Bits(word, 8, 8))};
}

uint32_t EncodeCrewOrder(const CrewOrder& fields) { return Place(fields.order, 0, 8) | Place(fields.level, 8, 8); }

ConnOpened DecodeConnOpened(uint32_t word) {
  return {static_cast<uint8_t>(Bits(word, 0, 8)), static_cast<uint8_t>(Bits(word, 8, 8)), Bits(word, 16, 1) != 0};
}

uint32_t EncodeConnOpened(const ConnOpened& f) {
  return Place(f.playerInfo, 0, 8) | Place(f.slot, 8, 8) | Place(f.local ? 1 : 0, 16, 1);
}

PlayerInfo DecodePlayerInfo(uint32_t word) {
  // Four bits can also hold 14 and 15, which name no nation, so test with nations::IsNation before
  // indexing the nation table.
  return {static_cast<uint8_t>(Bits(word, 0, 4)), static_cast<uint8_t>(Bits(word, 4, 4)),
          static_cast<uint8_t>(Bits(word, 8, 8))};
}

uint32_t EncodePlayerInfo(const PlayerInfo& f) {
  return Place(f.nation, 0, 4) | Place(f.ship, 4, 4) | Place(f.slot, 8, 8);
}

ConnectStatus DecodeConnectStatus(uint32_t word) {
  // The slot starts at bit 4 here, not at bit 8 as in the other connection words: status 2 with
  // slot 3 is 0x32.
  return {static_cast<uint8_t>(Bits(word, 0, 4)), static_cast<uint8_t>(Bits(word, 4, 8))};
}

uint32_t EncodeConnectStatus(const ConnectStatus& f) { return Place(f.status, 0, 4) | Place(f.slot, 4, 8); }

// Bits 0 to 6 are ignored here and left zero by the encoder; a set flag with slot 3 is 0x380.
ConnClosed DecodeConnClosed(uint32_t word) { return {Bits(word, 7, 1) != 0, static_cast<uint8_t>(Bits(word, 8, 8))}; }

uint32_t EncodeConnClosed(const ConnClosed& f) { return Place(f.flag ? 1 : 0, 7, 1) | Place(f.slot, 8, 8); }

MultiSetup DecodeMultiSetup(uint32_t word) {
  return {static_cast<uint8_t>(Bits(word, 0, 8)), static_cast<uint8_t>(Bits(word, 8, 2)),
          static_cast<uint8_t>(Bits(word, 10, 2)), static_cast<uint8_t>(Bits(word, 12, 3))};
}

uint32_t EncodeMultiSetup(const MultiSetup& f) {
  return Place(f.map, 0, 8) | Place(f.rules, 8, 2) | Place(f.timeLimit, 10, 2) | Place(f.ships, 12, 3);
}

InitMission DecodeInitMission(uint32_t word) {
  // The nation straddles the first byte boundary, in bits 5 to 8: mission 3 with nation 13 is
  // 0x1A3.
  return {static_cast<uint8_t>(Bits(word, 0, 5)), static_cast<uint8_t>(Bits(word, 5, 4)), Bits(word, 9, 1) != 0,
          Bits(word, 10, 1) != 0};
}

uint32_t EncodeInitMission(const InitMission& f) {
  return Place(f.mission, 0, 5) | Place(f.nation, 5, 4) | Place(f.network ? 1 : 0, 9, 1) |
         Place(f.missionStart ? 1 : 0, 10, 1);
}

CargoThrow DecodeCargoThrow(uint32_t word) {
  // kCargoCells is the field's width in bits, so it can be at most 29 above the three category
  // bits.
  return {static_cast<uint8_t>(Bits(word, 0, 3)), Bits(word, 3, kCargoCells)};
}

uint32_t EncodeCargoThrow(const CargoThrow& f) { return Place(f.category, 0, 3) | Place(f.cells, 3, kCargoCells); }

LootCrates DecodeLootCrates(uint32_t word) {
  return {static_cast<uint8_t>(Bits(word, 0, 8)), static_cast<uint8_t>(Bits(word, 8, 8)), Bits(word, 16, 1) != 0};
}

uint32_t EncodeLootCrates(const LootCrates& f) {
  return Place(f.kind, 0, 8) | Place(f.crates, 8, 8) | Place(f.toLooted ? 1 : 0, 16, 1);
}

ShipYardOrder DecodeShipYardOrder(uint32_t word) {
  ShipYardOrder f;
  f.page = static_cast<uint8_t>(Bits(word, 0, 2));
  // Row i sits at bit 2 + 3i and holds 0..7, so one word has room for ten rows at most.
  for (uint32_t i = 0; i < kYardPageRows; ++i) f.levels[i] = static_cast<uint8_t>(Bits(word, 2 + 3 * static_cast<int>(i), 3));
  return f;
}

uint32_t EncodeShipYardOrder(const ShipYardOrder& f) {
  uint32_t word = Place(f.page, 0, 2);
  for (uint32_t i = 0; i < kYardPageRows; ++i) word |= Place(f.levels[i], 2 + 3 * static_cast<int>(i), 3);
  return word;
}

Spawn DecodeSpawn(uint32_t word) { return {Bits(word, 8, 1) != 0, static_cast<uint8_t>(Bits(word, 0, 8))}; }

uint32_t EncodeSpawn(const Spawn& f) { return Place(f.which, 0, 8) | Place(f.ghost ? 1 : 0, 8, 1); }

namespace {
// A value as the largest its field holds when it does not fit.
uint32_t Clamped(uint32_t value, int width) { return std::min(value, (1u << width) - 1u); }
}  // namespace

// One record is spread over two messages: four crew values fill the crew message's second word,
// and the last two travel with the mobile message.
AddMobileWords EncodeAddMobile(const AddMobile& f) {
  AddMobileWords w;
  w.crew.first = static_cast<uint32_t>(kNoMobile) << 16;
  w.crew.second = 0;
  for (int i = 0; i < 4; ++i) w.crew.second |= Place(f.crew[static_cast<size_t>(i)], 8 * i, 8);
  // Clamping keeps an oversized value from turning into another valid one: nation 20 is sent as
  // 15, which is no nation, where masking alone would make it 4.
  w.mobile.first = Place(Clamped(f.nation, 4), 16, 4) | Place(Clamped(f.type, 5), 20, 5) |
                   Place(Clamped(f.heading, 3), 25, 3) | Place(Clamped(f.furling, 4), 28, 4);
  w.mobile.second = Place(f.crew[4], 0, 8) | Place(f.crew[5], 8, 8);
  return w;
}

// Both arguments must stem from the same EncodeAddMobile result, as nothing checked here ties them
// together. The crew message's first word and the low half of mobile.first are not read.
AddMobile DecodeAddMobile(uint32_t crewSecond, const MessageWords& mobile) {
  AddMobile f;
  f.nation = static_cast<uint8_t>(Bits(mobile.first, 16, 4));
  f.type = static_cast<uint8_t>(Bits(mobile.first, 20, 5));
  f.heading = static_cast<uint8_t>(Bits(mobile.first, 25, 3));
  f.furling = static_cast<uint8_t>(Bits(mobile.first, 28, 4));
  for (int i = 0; i < 4; ++i) f.crew[static_cast<size_t>(i)] = static_cast<uint8_t>(Bits(crewSecond, 8 * i, 8));
  f.crew[4] = static_cast<uint8_t>(Bits(mobile.second, 0, 8));
  f.crew[5] = static_cast<uint8_t>(Bits(mobile.second, 8, 8));
  return f;
}

}  // namespace words
