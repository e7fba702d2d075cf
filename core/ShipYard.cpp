// The ship-yard's rows, their prices and the order that pays for new levels.
#include "core/ShipYard.h"

#include <cmath>
#include <limits>

#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"

namespace shipyard {
namespace {

// This is a marker, not a price. Read copies it into the unit costs, but the rows that carry it
// keep the level kNotOffered, so IsValidLevel turns them away before ChangeOf could multiply by
// it.
constexpr uint16_t kNever = 0xFFFF;
// The repairs' bases: a quarter of the damage at this many gold for the whole of it.
constexpr std::array<double, kRepairRows> kRepairBase = {500.0, 400.0, 300.0};

// A row's place here is its number, which Read and Apply also use in their own row cases, so
// entries cannot be moved or inserted alone. The last two columns are handed to the guns as group
// and size. The repairs' zero cost is replaced in Read.
const std::array<RowInfo, kRowSlots> kTable = {{
    {"Repair Hull", 0, -1, -1},
    {"Repair Sails", 0, -1, -1},
    {"Repair Guns", 0, -1, -1},
    {"", kNever, -1, -1},
    {"Cannons   32lb", 500, 0, 3},
    {"24lb", 475, 0, 2},
    {"18lb", 450, 0, 1},
    {"12lb", 425, 0, 0},
    {"Carronade 64lb", 900, 1, 3},
    {"32lb", 800, 1, 2},
    {"Chasers   24lb", 750, 2, 2},
    {"18lb", 700, 2, 1},
    {"12lb", 650, 2, 0},
    {"Powder", 1250, -1, -1},
    {"Sails&&Rigging", 250, -1, -1},
    {"Luxury Level", 250, -1, -1},
    {"Damage Control", 250, -1, -1},
    {"Hull", 1000, -1, -1},
    {"Sailors", 250, -1, -1},
    {"Marines", 500, -1, -1},
    {"Navigation", 500, -1, -1},
    {"Gunner", 500, -1, -1},
    {"Surgeon", 250, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
    {"", kNever, -1, -1},
}};

// A level read from the ship counts only within 0..4; anything else is not offered.
int32_t Offered(int64_t level) { return level >= 0 && level <= kTopLevel ? static_cast<int32_t>(level) : kNotOffered; }

// Not-a-number is tested first because both comparisons below are false for it, and it would come
// out unchanged.
double Clamped(double damage) {
  if (std::isnan(damage)) return 0.0;
  return damage < 0.0 ? 0.0 : damage > 1.0 ? 1.0 : damage;
}

}  // namespace

// A number outside the table gets row 3, a blank entry that is never offered, so the reference is
// valid for any input.
const RowInfo& Row(int32_t row) { return kTable[static_cast<size_t>(row >= 0 && row < kRowSlots ? row : 3)]; }

// Hull damage of 0.5 gives 500 x 0.25 x 0.5 + 0.5 = 63. The clamp keeps the result at 125 or less,
// well inside 16 bits.
uint16_t RepairUnitCost(int32_t row, double damage) {
  if (row < 0 || row >= kRepairRows) return 0;
  return static_cast<uint16_t>(std::floor(kRepairBase[static_cast<size_t>(row)] * 0.25 * Clamped(damage) + 0.5));
}

// At most one of the loops runs, and neither does when the levels are equal. At unit cost 250,
// going from 1 to 3 gives -(2 + 3) x 250 = -1250, and going back gives +1250.
int64_t ChangeOf(uint16_t unit, int32_t from, int32_t to) {
  int64_t change = 0;
  for (int32_t k = from + 1; k <= to; ++k) change -= static_cast<int64_t>(unit) * k;
  for (int32_t k = to + 1; k <= from; ++k) change += static_cast<int64_t>(unit) * k;
  return change;
}

Reading Read(const CMobileWithSails& ship) {
  Reading r;
  // Every row starts as not offered, so one that nothing below sets is refused by IsValidLevel.
  r.level.fill(kNotOffered);
  for (int32_t row = 0; row < kRowSlots; ++row) r.unitCost[static_cast<size_t>(row)] = Row(row).unitCost;
  const auto* gunned = dynamic_cast<const CMobileShip*>(&ship);
  r.damage[0] = Clamped(ship.GetDamage());
  // The sails report their condition, not their damage, hence the subtraction.
  r.damage[1] = Clamped(1.0 - ship.GetSails().GetMeanCondition());
  r.damage[2] = gunned != nullptr ? Clamped(gunned->GetGuns().GetAverageDamage()) : 0.0;
  for (int32_t row = 0; row < kRepairRows; ++row) {
    const double damage = r.damage[static_cast<size_t>(row)];
    r.unitCost[static_cast<size_t>(row)] = RepairUnitCost(row, damage);
    // A repair always starts from level 0, so its price counts up from there whatever was mended
    // before.
    if (damage > kLeastDamage && (row != 2 || gunned != nullptr)) r.level[static_cast<size_t>(row)] = 0;
  }
  if (gunned != nullptr) {
    for (int32_t row = 4; row <= 12; ++row)
      r.level[static_cast<size_t>(row)] = Offered(gunned->GetGuns().GetUpgradeLevel(Row(row).gunGroup, Row(row).gunSize));
    // A switch is priced like any level change: from kOff to kOn is the single step to 4, so
    // powder costs 4 x 1250 = 5000 and gives the same back.
    r.level[kPowderRow] = gunned->GetGuns().GetPowderUpgrade() ? kOn : kOff;
  }
  const CCrewMobileObject* crew = ship.GetCrew();
  r.level[14] = Offered(ship.GetSails().GetRiggingLevel());
  r.level[15] = Offered(ship.GetLuxuryLevel());
  r.level[16] = crew != nullptr ? Offered(crew->GetDamageControlLevel()) : kNotOffered;
  r.level[17] = Offered(ship.GetHullLevel());
  r.level[18] = crew != nullptr ? Offered(crew->GetSailorsLevel()) : kNotOffered;
  r.level[19] = crew != nullptr ? Offered(crew->GetMarinesLevel()) : kNotOffered;
  // The indexes 0 and 5 must match those Apply writes for rows 20 and 21.
  r.level[20] = Offered(ship.GetUpgradeLevel(0));
  r.level[21] = Offered(ship.GetUpgradeLevel(5));
  r.level[kSurgeonRow] = ship.HasSurgeon() ? kOn : kOff;
  return r;
}

bool IsValidLevel(const Reading& reading, int32_t row, int32_t level) {
  // The range test has to come before the lookup, since the row is used as an array index.
  if (row < 0 || row >= kRows || reading.level[static_cast<size_t>(row)] == kNotOffered) return false;
  if (IsSwitchRow(row)) return level == kOff || level == kOn;
  return level >= 0 && level <= kTopLevel;
}

// The sum in change is meaningful only on true; a refusal halfway leaves a partial one. An order
// that names no row succeeds with 0.
bool PriceOf(const CMobileWithSails& ship, const words::ShipYardOrder& order, int64_t& change) {
  if (order.page > 2) return false;
  const Reading reading = Read(ship);
  change = 0;
  for (uint32_t i = 0; i < words::kYardPageRows; ++i) {
    const uint8_t level = order.levels[i];
    if (level == words::kYardUnchanged) continue;
    const int32_t row = static_cast<int32_t>(order.page * words::kYardPageRows + i);
    if (!IsValidLevel(reading, row, level)) return false;
    change += ChangeOf(reading.unitCost[static_cast<size_t>(row)], reading.level[static_cast<size_t>(row)], level);
  }
  return true;
}

bool Apply(CMobileWithSails& ship, const words::ShipYardOrder& order) {
  CCargo* purse = ship.GetCargo();
  int64_t change = 0;
  // All refusals happen before the first write to the ship, because nothing below undoes a setter.
  if (purse == nullptr || !PriceOf(ship, order, change)) return false;
  // Refused whole when the gold does not cover it, and when a refund would pass what the gold
  // holds (it never wraps).
  const int64_t gold = static_cast<int64_t>(purse->GetGold()) + change;
  // With 1000 gold, rigging from 0 to 2 costs 250 x (1 + 2) = 750 and passes; from 0 to 3 it costs
  // 1500 and is refused.
  if (gold < 0 || gold > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return false;
  // Taken before any row is changed, so the comparisons and the repairs below work from the state
  // that was priced.
  const Reading reading = Read(ship);
  purse->SetGold(static_cast<uint32_t>(gold));
  auto* gunned = dynamic_cast<CMobileShip*>(&ship);
  CCrewMobileObject* crew = ship.GetCrew();
  for (uint32_t i = 0; i < words::kYardPageRows; ++i) {
    const int32_t level = order.levels[i];
    if (level == words::kYardUnchanged) continue;
    const int32_t row = static_cast<int32_t>(order.page * words::kYardPageRows + i);
    // A row named at its present level was priced at 0 and needs no setter call.
    if (level == reading.level[static_cast<size_t>(row)]) continue;
    const double damage = row < kRepairRows ? reading.damage[static_cast<size_t>(row)] : 0.0;
    switch (row) {
      case 0: ship.Repair(0, damage, level); break;
      case 1: ship.Repair(1, damage, level); break;
      case 2: if (gunned != nullptr) gunned->RepairGuns(damage, level); break;
      case kPowderRow: if (gunned != nullptr) gunned->GetGuns().SetPowderUpgrade(level == kOn); break;
      case 14: ship.GetSails().SetRiggingLevel(static_cast<uint32_t>(level)); break;
      case 15: ship.SetLuxuryLevel(static_cast<uint32_t>(level)); break;
      case 16: if (crew != nullptr) crew->SetDamageControlLevel(static_cast<uint32_t>(level)); break;
      case 17: ship.SetHullLevel(level); break;
      case 18:
        if (auto* sailors = dynamic_cast<CCrewWithSails*>(crew)) sailors->SetSailorsLevel(static_cast<uint32_t>(level));
        break;
      case 19: if (crew != nullptr) crew->SetMarinesLevel(static_cast<uint32_t>(level)); break;
      case 20: ship.SetUpgradeLevel(0, static_cast<uint8_t>(level)); break;
      case 21: ship.SetUpgradeLevel(5, static_cast<uint8_t>(level)); break;
      case kSurgeonRow: ship.SetSurgeon(level == kOn); break;
      // The gun rows 4 to 12 arrive here, told apart by their group in the table.
      default:
        if (gunned != nullptr && Row(row).gunGroup >= 0)
          gunned->GetGuns().SetUpgradeLevel(level, Row(row).gunGroup, Row(row).gunSize);
        break;
    }
  }
  return true;
}

}  // namespace shipyard
