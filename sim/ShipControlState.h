// The fire-control state of the ship panel: the gun selection that orders carry and expand.
#pragma once

#include <array>
#include <cstdint>

class CMobileObject;

// A selection of guns in the panel's cell codes: two corner codes of the band drawn over the
// gun columns, the arming of carronades and chasers, and a byte per cell. Cell codes: side
// column cells 0..125 (deck d's port column 42 d + 2 row, its starboard column one more; row 0
// is the column's header), then the centre column's 22 rows, 126 + 2 row on the left (port)
// half and one more on the right.
struct GunSelection {
  static constexpr int kCells = 170;

  uint8_t corner1 = 0;
  uint8_t corner2 = 0;
  uint8_t portCarronades = 0;
  uint8_t starboardCarronades = 0;
  uint8_t foreChasers = 0;
  uint8_t aftChasers = 0;
  std::array<uint8_t, kCells> selected{};
};

// One byte per gun slot; non-zero means the gun takes part in an order.
inline constexpr int kGunSlots = 144;
using GunSlotSelection = std::array<uint8_t, kGunSlots>;

// The decoded fields of a fire or shot-type order that say which guns it takes: the corners,
// the selection mode (1 port guns only, 2 starboard guns only, 0 and 3 every gun selected),
// the carronade sides (1 port, 2 starboard, 3 both) and the two chaser flags.
struct GunOrder {
  uint8_t corner1 = 0;
  uint8_t corner2 = 0;
  uint32_t selectionMode = 0;
  uint32_t carronadeSides = 0;
  uint8_t foreChasers = 0;
  uint8_t aftChasers = 0;
};

// A fire order carries only the selection's corners and flags; every peer expands them into the
// selected guns with the same rule when it executes the order, for any ship. The rule reads only
// the ship's class, nation and flooded decks, never a window or the local panel.
class CShipControlState {
 public:
  static constexpr int kSideCells = 126;
  static constexpr int kCentreRows = 22;
  static constexpr uint16_t kNoSlot = 0xFFFF;

  // Both selections zeroed and the slot bytes cleared.
  void ResetSelections();
  // The order selection from a decoded command: the two corner codes, the carronade sides and
  // the two chaser bytes, then the guns they select on the ship's deck layout.
  void SetGunSelection(uint8_t corner1, uint8_t corner2, uint32_t carronadeSides, uint8_t foreChasers,
                       uint8_t aftChasers, const CMobileObject* ship);
  // The slot bytes from the order selection: each selected cell's gun slot, keeping only the
  // port (mode 1) or the starboard guns (mode 2) when the mode asks.
  void BuildGunLists(uint32_t selectionMode, const CMobileObject* ship);

  const GunSelection& OrderSelection() const { return order_; }
  const GunSlotSelection& SlotBytes() const { return slots_; }

  // --- The rule ----------------------------------------------------------------------------
  // The side cells between the two corners, on the ship's gun positions, except on flooded
  // deck sides; nothing when both corners lie in the centre column. Without a ship every deck
  // counts as sound and no cell holds a gun.
  static void FillGunSelection(GunSelection& selection, const CMobileObject* ship);
  // The centre cells of a layout's carronade and chaser rows from the arming flags.
  static void SyncCentreSelection(GunSelection& selection, uint32_t layout);
  // The panel layout of a ship: by its nation and class, 22 (the plan without guns) for the
  // others.
  static uint32_t LayoutOf(const CMobileObject& ship);
  // The gun slot of a side cell (deck 0..2): 40 deck + 2 (row - 1) + side; kNoSlot for a
  // header row or a cell outside the side columns.
  static uint16_t SlotOfSideCell(uint8_t cell);
  // The gun slot of a centre cell of a layout: carronade rows count from 124, fore chasers
  // from 120 and aft chasers from 140, the second chaser row of the class taking the second
  // pair; kNoSlot for any other row.
  static uint16_t SlotOfCentreCell(uint32_t layout, int32_t classCode, uint8_t cell);

 private:
  GunSelection order_;
  GunSlotSelection slots_{};
};

// The slot bytes an order selects on a ship: the whole expansion, as a pure function of the
// order's fields and the ship.
GunSlotSelection ExpandGunOrder(const GunOrder& order, const CMobileObject& ship);
