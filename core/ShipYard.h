// The ship-yard's rows, their prices and the order that pays for new levels: what the yard
// reads of a ship, and what a ship-yard order changes on every peer.
#pragma once

#include <array>
#include <cstdint>

#include "base/VeyraMessage.h"

class CMobileWithSails;

namespace shipyard {

// 30 row slots, 23 offered; rows 0..2 are the repairs, 3 and 23.. are never offered.
constexpr int32_t kRowSlots = 30;
constexpr int32_t kRows = 23;
constexpr int32_t kRepairRows = 3;
constexpr int32_t kTopLevel = 4;
constexpr int32_t kNotOffered = -1;
// Powder and Surgeon switch between these two.
constexpr int32_t kOff = 3;
constexpr int32_t kOn = 4;
constexpr int32_t kPowderRow = 13;
constexpr int32_t kSurgeonRow = 22;
// A repair row is offered only above this damage.
constexpr double kLeastDamage = 1.1920928955078125e-7;

struct RowInfo {
  const char* name;
  uint16_t unitCost;  // 0xFFFF for a row never offered; the repairs' come from the damage
  int32_t gunGroup;   // -1 for no gun row
  int32_t gunSize;
};
// The yard's table, by row.
const RowInfo& Row(int32_t row);
// Whether the row only switches between kOff and kOn.
constexpr bool IsSwitchRow(int32_t row) { return row == kPowderRow || row == kSurgeonRow; }

// What the yard reads of a ship: each row's level (kNotOffered when it does not apply), each
// row's unit cost, and the three damages the repairs mend.
struct Reading {
  std::array<int32_t, kRowSlots> level{};
  std::array<uint16_t, kRowSlots> unitCost{};
  std::array<double, kRepairRows> damage{};
};
Reading Read(const CMobileWithSails& ship);

// The repair's unit cost, floor(base x 0.25 x damage + 0.5); a damage outside 0..1 (or not a
// number) counts as the nearest of them, 0 for not a number.
uint16_t RepairUnitCost(int32_t row, double damage);
// The signed gold change of a row going from level a to level b at unit cost u: the refund
// u x (b+1) + ... + u x a going down, minus the cost u x (a+1) + ... + u x b going up.
int64_t ChangeOf(uint16_t unit, int32_t from, int32_t to);
// Whether the row may be set to the level from its reading (offered, 0..4, or kOff/kOn).
bool IsValidLevel(const Reading& reading, int32_t row, int32_t level);

// Carries out one page of an order on the ship, whole or not at all: every named row must be
// offered and valid, and the gold (the ship's cargo) must cover the cost and hold the refund.
// The price is the yard's own from the ship as it is now, never the dialog's. True when done.
bool Apply(CMobileWithSails& ship, const words::ShipYardOrder& order);
// The gold change an order would make now, or nothing when it cannot be carried out whole.
bool PriceOf(const CMobileWithSails& ship, const words::ShipYardOrder& order, int64_t& change);

}  // namespace shipyard
