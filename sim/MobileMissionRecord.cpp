// The player's ship record of the campaign carry-over file: what is written when a campaign
// mission is won and read back into the ship at the next mission's set-up.
#include "sim/MobileMissionRecord.h"

#include <algorithm>
#include <optional>

#include "platform/Files.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"

namespace missionrecord {
namespace {

// The campaign's gold at the start of each mission (counted from 0): row 0 for the nations 0
// and 1, row 1 for 2 and 3.
constexpr std::array<std::array<uint16_t, 25>, 2> kMissionBonus = {{
    {4000, 1000, 1000, 1500, 1000, 1000, 2000, 1500, 2000, 2000, 3000, 1200, 2000,
     1000, 1500, 2000, 2500, 3000, 3500, 3000, 2000, 3000, 2000, 5000, 10000},
    {2000, 2500, 2000, 3000, 3500, 4000, 3500, 4000, 3500, 4000, 4500, 5000, 10000,
     5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 0},
}};

std::string Bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

void Encode(const ShipRecord& record, plat::ByteWriter& out) {
  out.u16(record.crew);
  out.u16(record.shipsSunk);
  out.bytes(record.guns.data(), record.guns.size());
  out.bytes(record.settings.data(), record.settings.size());
  out.bytes(record.cargo.data(), record.cargo.size());
}

bool Decode(plat::ByteReader& in, ShipRecord& record, std::string& error) {
  const size_t start = in.position();
  auto refuse = [&](const std::string& why) {
    in.seek(start);
    error = "The ship record " + why;
    return false;
  };
  if (in.remaining() < kFixedBytes)
    return refuse("is cut short: its crew, ships sunk and levels need " + Bytes(kFixedBytes) + ", " +
                  Bytes(in.remaining()) + " remain.");
  ShipRecord read;
  read.crew = in.u16();
  read.shipsSunk = in.u16();
  in.bytes(read.guns.data(), read.guns.size());
  in.bytes(read.settings.data(), read.settings.size());
  // The cargo record runs to the end of the file. It must read whole either way the next
  // mission may take it, so that nothing of a half-read record is ever applied.
  const std::span<const uint8_t> rest = in.rest();
  std::string why;
  for (const uint8_t sellAll : {uint8_t{0}, uint8_t{1}}) {
    CCargo scratch(0);
    plat::ByteReader cargo(rest);
    if (!scratch.Read(cargo, sellAll, &why)) return refuse("ends in a bad cargo record. " + why);
    if (cargo.remaining() != 0) return refuse("is followed by " + Bytes(cargo.remaining()) + " that belong to nothing.");
  }
  read.cargo.assign(rest.begin(), rest.end());
  in.skip(rest.size());
  record = std::move(read);
  return true;
}

bool SkipDiscoveryBlock(plat::ByteReader& in, std::string& error) {
  if (in.remaining() < 4) {
    error = "The discovered-ports block is cut short: its count needs 4 bytes, " + Bytes(in.remaining()) + " remain.";
    return false;
  }
  const uint32_t n = in.u32();
  if (in.remaining() < n) {
    error = "The discovered-ports block counts " + Bytes(n) + ", " + Bytes(in.remaining()) + " follow.";
    return false;
  }
  in.skip(n);
  return true;
}

bool DecodeFile(std::span<const uint8_t> bytes, ShipRecord& record, std::string& error) {
  plat::ByteReader in(bytes);
  return SkipDiscoveryBlock(in, error) && Decode(in, record, error);
}

uint16_t MissionBonus(int32_t nation, uint32_t mission) {
  // Any nation past the pirates counts as the first row.
  const size_t row = nation == 2 || nation == 3 ? 1 : 0;
  // Mended: a mission past the table's row has no bonus, where the game read on past its end.
  return mission < kMissionBonus[row].size() ? kMissionBonus[row][mission] : 0;
}

}  // namespace missionrecord

namespace {

using missionrecord::IsLevel;
using missionrecord::kNoLevel;

// A level as its byte: one that no byte holds is written as none.
uint8_t LevelByte(int64_t level) { return level >= 0 && level < kNoLevel ? static_cast<uint8_t>(level) : kNoLevel; }

uint32_t GunGold(const std::array<uint8_t, missionrecord::kGunBytes>& guns) {
  uint32_t gold = 0;
  for (size_t i = 0; i < missionrecord::kGunBytesLayout.size(); ++i)
    if (IsLevel(guns[i])) gold += guns[i] * missionrecord::kGunBytesLayout[i].gold;
  if (IsLevel(guns[missionrecord::kPowderByte])) gold += missionrecord::kPowderGold;
  return gold;
}

uint32_t SettingGold(const std::array<uint8_t, missionrecord::kSettingBytes>& settings) {
  uint32_t gold = 0;
  for (size_t i = 0; i < settings.size(); ++i)
    if (IsLevel(settings[i])) gold += settings[i] * missionrecord::kSettingGold[i];
  return gold;
}

void ApplyGuns(CProjectileLaunchers& guns, const std::array<uint8_t, missionrecord::kGunBytes>& bytes) {
  for (size_t i = 0; i < missionrecord::kGunBytesLayout.size(); ++i) {
    const missionrecord::GunByte& gun = missionrecord::kGunBytesLayout[i];
    if (IsLevel(bytes[i])) guns.SetUpgradeLevel(bytes[i], gun.rangeCode, gun.size);
  }
  if (IsLevel(bytes[missionrecord::kPowderByte])) guns.SetPowderUpgrade(true);
}

void ApplySettings(CMobileWithSails& ship, const std::array<uint8_t, missionrecord::kSettingBytes>& bytes) {
  using namespace missionrecord;
  CCrewMobileObject* crew = ship.GetCrew();
  auto* sailCrew = dynamic_cast<CCrewWithSails*>(crew);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t level = bytes[i];
    if (!IsLevel(level)) continue;
    switch (static_cast<Setting>(i)) {
      case kRigging: ship.GetSails().SetRiggingLevel(level); break;
      case kLuxury: ship.SetLuxuryLevel(level); break;
      case kDamageControl:
        if (crew != nullptr) crew->SetDamageControlLevel(level);
        break;
      case kHull: ship.SetHullLevel(level); break;
      case kSailors:
        if (sailCrew != nullptr) sailCrew->SetSailorsLevel(level);
        break;
      case kMarines:
        if (crew != nullptr) crew->SetMarinesLevel(level);
        break;
      case kNavigation: ship.SetUpgradeLevel(CMobileWithSails::kNavigationUpgrade, level); break;
      case kGunner: ship.SetUpgradeLevel(CMobileWithSails::kGunnerUpgrade, level); break;
      case kSurgeon: ship.SetSurgeon(true); break;
    }
  }
}

// The hard tack every campaign mission starts with at least: two crates.
constexpr uint32_t kLeastRations = 2;
constexpr uint32_t kHardTack = 0;
constexpr float kHardTackValue = 1.0f;
constexpr uint16_t kHardTackContents = 100;

}  // namespace

bool CMobileObject::WriteMissionRecord(plat::ByteWriter& out, uint16_t shipsSunk, std::string* error) {
  missionrecord::ShipRecord record;
  const CCrewMobileObject* crew = GetCrew();
  record.crew = static_cast<uint16_t>(crew != nullptr ? std::min<uint32_t>(crew->GetMen(), 0xFFFF) : 0);
  record.shipsSunk = shipsSunk;
  if (const auto* gunned = dynamic_cast<const CMobileShip*>(this)) {
    const CProjectileLaunchers& guns = gunned->GetGuns();
    for (size_t i = 0; i < missionrecord::kGunBytesLayout.size(); ++i) {
      const missionrecord::GunByte& gun = missionrecord::kGunBytesLayout[i];
      record.guns[i] = LevelByte(guns.GetUpgradeLevel(gun.rangeCode, gun.size));
    }
    record.guns[missionrecord::kPowderByte] = guns.GetPowderUpgrade() ? 1 : 0;
  }
  if (const CMobileWithSails* ship = AsSailingShip()) {
    using namespace missionrecord;
    record.settings[kRigging] = LevelByte(ship->GetSails().GetRiggingLevel());
    record.settings[kLuxury] = LevelByte(ship->GetLuxuryLevel());
    record.settings[kDamageControl] = crew != nullptr ? LevelByte(crew->GetDamageControlLevel()) : 0;
    record.settings[kHull] = LevelByte(GetHullLevel());
    record.settings[kSailors] = crew != nullptr ? LevelByte(crew->GetSailorsLevel()) : 0;
    record.settings[kMarines] = crew != nullptr ? LevelByte(crew->GetMarinesLevel()) : 0;
    record.settings[kNavigation] = LevelByte(ship->GetUpgradeLevel(CMobileWithSails::kNavigationUpgrade));
    record.settings[kGunner] = LevelByte(ship->GetUpgradeLevel(CMobileWithSails::kGunnerUpgrade));
    record.settings[kSurgeon] = ship->HasSurgeon() ? 1 : 0;
  }
  plat::ByteWriter cargo;
  if (CCargo* hold = GetCargo()) {
    if (!hold->Write(cargo, error)) return false;
  } else {
    // Mended: an object without a hold (asleep) writes an empty cargo record, so that the
    // record stays whole.
    CCargo(0).Write(cargo, nullptr);
  }
  record.cargo = std::move(cargo.data());
  missionrecord::Encode(record, out);
  return true;
}

bool CMobileObject::ReadMissionRecord(plat::ByteReader& in, bool restock, uint32_t mission, std::string* error) {
  missionrecord::ShipRecord record;
  std::string why;
  if (!missionrecord::Decode(in, record, why)) {
    if (error != nullptr) *error = why;
    return false;
  }
  auto* gunned = dynamic_cast<CMobileShip*>(this);
  CMobileWithSails* ship = AsSailingShip();
  // What cannot be applied (a restock, or a ship without such guns or settings) is paid in gold.
  uint32_t gold = record.shipsSunk * missionrecord::kGoldPerShipSunk;
  const bool applyGuns = !restock && gunned != nullptr;
  const bool applySettings = !restock && ship != nullptr;
  if (!applyGuns) gold += GunGold(record.guns);
  if (!applySettings) gold += SettingGold(record.settings);

  // The hold is made on a copy and taken only when all of it read.
  std::optional<CCargo> hold;
  if (const CCargo* cargo = GetCargo()) {
    hold.emplace(*cargo);
    plat::ByteReader goods(record.cargo);
    // The goods stay within the hold's capacity: each box's add cuts what does not fit.
    if (!hold->Read(goods, restock ? 1 : 0, &why)) {
      if (error != nullptr) *error = why;
      return false;
    }
    hold->AddGold(gold, nullptr);
    hold->AddGold(missionrecord::MissionBonus(GetNation(), mission), nullptr);
    CSupplyBoxList& rations = hold->GetList(0);
    const uint32_t units = rations.GetTotalUnits();
    if (units < kLeastRations)
      rations.Add(CSupplyBox(kHardTack, kHardTackValue, kHardTackContents, static_cast<uint16_t>(kLeastRations - units)), 0);
    // Mended: the gold paid on top could pass what the record holds beside the goods, and the
    // next mission refused the record this ship wrote.
    hold->KeepWithinRecord();
  }

  // Mended: men beyond the ship's crew capacity stay ashore (SetMen keeps no more). Levels
  // outside 1..4 were skipped above, so no gun or setting takes a level its tables lack.
  if (!restock && GetCrew() != nullptr) GetCrew()->SetMen(record.crew);
  if (applyGuns) ApplyGuns(gunned->GetGuns(), record.guns);
  if (applySettings) ApplySettings(*ship, record.settings);
  if (hold) *GetCargo() = std::move(*hold);
  return true;
}
