// The fire-control state of the ship panel: the gun selection that orders carry and expand.
#include "sim/ShipControlState.h"

#include <cstddef>

#include "sim/GunLayouts.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/RigLayouts.h"

namespace {

// Gun places per deck times two sides. Three such decks fill the 126 side cells, which leaves the
// centre column to start at kCentreCell.
constexpr int kCellsPerDeck = 2 * kGunPlacesPerDeck;  // 42
constexpr int kCentreCell = CShipControlState::kSideCells;
constexpr uint32_t kNoGunsLayout = kRigLayoutCount - 1;

// Slots 0..119 belong to the side columns, 40 to a deck. After them come two fore chaser pairs
// (120..123), eight carronade pairs (124..139) and two aft chaser pairs (140..143), which ends
// exactly at kGunSlots.
constexpr uint16_t kForeChaserSlot = 120;
constexpr uint16_t kCarronadeSlot = 124;
constexpr uint16_t kAftChaserSlot = 140;
// The carronade slots hold eight pairs.
constexpr int kCarronadePairs = 8;

enum SelectionMode : uint32_t { kModePortOnly = 1, kModeStarboardOnly = 2 };

// Works for side cells of either side: 46 and 47 both give deck 1. A centre cell gives 3 or more,
// which is past the per-deck arrays.
constexpr int DeckOf(int cell) { return cell / kCellsPerDeck; }
constexpr bool IsOdd(int cell) { return (cell & 1) != 0; }

// The sailing ships' flooded decks: n, the decks below it out on both sides, and deck n out on
// each side whose flag is set. A ship without sails has sound decks.
int FloodedDecks(const CMobileObject& ship, bool& port, bool& starboard) {
  // Cleared first, because the early returns and a one-deck ship would otherwise leave the
  // caller's old values.
  port = starboard = false;
  if (!ship.IsShip()) return 0;
  const CMobileWithSails* sailing = ship.AsSailingShip();
  if (sailing == nullptr) return 0;
  // The flags stay as they are for a ship of one deck.
  const int32_t n = sailing->GetDeckDamageLevel(port, starboard);
  return n < 0 ? 0 : n;
}

}  // namespace

void CShipControlState::ResetSelections() {
  order_ = GunSelection{};
  slots_.fill(0);
}

// Starts from a blank selection, because both helpers write only the cells of matching rows and
// would leave an earlier order's cells set. The flags must be stored before SyncCentreSelection
// reads them. The slot bytes stay as they were until BuildGunLists runs.
void CShipControlState::SetGunSelection(uint8_t corner1, uint8_t corner2, uint32_t carronadeSides, uint8_t fore,
                                        uint8_t aft, const CMobileObject* ship) {
  order_ = GunSelection{};
  order_.corner1 = corner1;
  order_.corner2 = corner2;
  order_.portCarronades = carronadeSides == 1 || carronadeSides == 3 ? 1 : 0;
  order_.starboardCarronades = carronadeSides == 2 || carronadeSides == 3 ? 1 : 0;
  order_.foreChasers = fore;
  order_.aftChasers = aft;
  SyncCentreSelection(order_, ship != nullptr ? LayoutOf(*ship) : kNoGunsLayout);
  FillGunSelection(order_, ship);
}

// Turns the cells chosen by SetGunSelection into slots. Pass the same ship to both, since a centre
// cell's meaning depends on the ship's layout and class.
void CShipControlState::BuildGunLists(uint32_t selectionMode, const CMobileObject* ship) {
  slots_.fill(0);
  const uint32_t layout = ship != nullptr ? LayoutOf(*ship) : kNoGunsLayout;
  const int32_t classCode = ship != nullptr ? ship->GetClassCode() : -1;
  for (int c = 0; c < GunSelection::kCells; ++c) {
    if (order_.selected[static_cast<size_t>(c)] == 0) continue;
    const auto cell = static_cast<uint8_t>(c);
    const uint16_t slot = c < kSideCells ? SlotOfSideCell(cell) : SlotOfCentreCell(layout, classCode, cell);
    if (slot == kNoSlot) continue;
    // Every slot base is even, so a slot keeps its cell's parity: even is port, odd is starboard.
    if (selectionMode == kModePortOnly && IsOdd(slot)) continue;
    if (selectionMode == kModeStarboardOnly && !IsOdd(slot)) continue;
    slots_[slot] = 1;
  }
}

// Chooses columns first, then walks the rows. Corners 4 (deck 0, row 2, port) and 93 (deck 2, row
// 4, starboard) take all three port columns and starboard deck 2, rows 2 to 4.
void CShipControlState::FillGunSelection(GunSelection& selection, const CMobileObject* ship) {
  int c1 = selection.corner1;
  const int c2 = selection.corner2;
  if (c1 >= kSideCells && c2 >= kSideCells) return;

  // The columns between the corners: port columns from the first corner's, starboard columns
  // up to the second corner's.
  std::array<bool, kGunDecks> port{};
  std::array<bool, kGunDecks> starboard{};
  // The port columns run inward from deck 0 to deck 2. An odd second corner lies beyond them, so
  // the band then crosses every port column from the first corner's inward.
  if (!IsOdd(c1)) {
    port[0] = c1 < kCellsPerDeck;
    port[1] = c1 < 2 * kCellsPerDeck && (c2 > kCellsPerDeck || IsOdd(c2));
    port[2] = c1 < kSideCells && (c2 > 2 * kCellsPerDeck || IsOdd(c2));
  }
  // Mirrored: starboard columns run outward from deck 2 to deck 0, so a second corner on deck 1
  // leaves out starboard deck 0.
  if (IsOdd(c2)) {
    starboard[0] = c2 < kCellsPerDeck + 1;
    starboard[1] = (c1 > kCellsPerDeck + 1 || !IsOdd(c1)) && c2 < 2 * kCellsPerDeck + 1;
    starboard[2] = (c1 > 2 * kCellsPerDeck + 1 || !IsOdd(c1)) && c2 < kSideCells;
  }

  const ShipClassRecord& record = GetShipClassRecord(ship != nullptr ? ship->GetClassCode() : -1);
  if (ship != nullptr) {
    bool portFlooded = false;
    bool starboardFlooded = false;
    const int n = FloodedDecks(*ship, portFlooded, starboardFlooded);
    for (int d = 0; d < kGunDecks && d < n; ++d) port[static_cast<size_t>(d)] = starboard[static_cast<size_t>(d)] = false;
    // The level may equal or exceed the number of decks; then there is no deck n to index.
    if (n < kGunDecks) {
      if (portFlooded) port[static_cast<size_t>(n)] = false;
      if (starboardFlooded) starboard[static_cast<size_t>(n)] = false;
    }
  }

  // The rows between the corners, walked on each deck from the first corner's row (at least
  // that row, also when the corners' rows lie in reverse order).
  if (DeckOf(c1) > DeckOf(c2)) c1 -= kCellsPerDeck * (DeckOf(c1) - DeckOf(c2));
  // The walk handles port and starboard cells in pairs, so it must start on the even one.
  if (IsOdd(c1)) c1 -= 1;
  // Brings the second corner back by whole decks to give the last row on the starting deck: 93
  // with 4 gives 93 - 84 = 9, so codes 4, 6 and 8 are walked.
  int end = c2 - kCellsPerDeck * ((c2 - c1) / kCellsPerDeck);
  int first = c1;
  int deck = DeckOf(c1);
  for (int code = c1; code < kSideCells;) {
    if (record.places[static_cast<size_t>(code / 2)].kind == kGunPlaceGun) {
      selection.selected[static_cast<size_t>(code)] = port[static_cast<size_t>(deck)] ? 1 : 0;
      selection.selected[static_cast<size_t>(code + 1)] = starboard[static_cast<size_t>(deck)] ? 1 : 0;
    }
    code += 2;
    // Past the last row, the walk jumps to the same first row one deck on: 4 becomes 46, and the
    // end 9 becomes 51.
    if (code > end) {
      first += kCellsPerDeck;
      code = first;
      end += kCellsPerDeck;
      ++deck;
    }
  }
}

// Both halves of a chaser row share one flag, while carronades are armed by side. Rows of other
// kinds keep their cells unchanged.
void CShipControlState::SyncCentreSelection(GunSelection& selection, uint32_t layout) {
  const RigLayout& rows = GetRigLayout(static_cast<int32_t>(layout));
  for (int r = 0; r < kCentreRows; ++r) {
    const auto c = static_cast<size_t>(kCentreCell + 2 * r);
    switch (rows[static_cast<size_t>(r)].kind) {
      case kRigCarronade:
        selection.selected[c] = selection.portCarronades;
        selection.selected[c + 1] = selection.starboardCarronades;
        break;
      case kRigForeChaser: selection.selected[c] = selection.selected[c + 1] = selection.foreChasers; break;
      case kRigAftChaser: selection.selected[c] = selection.selected[c + 1] = selection.aftChasers; break;
      default: break;
    }
  }
}

uint32_t CShipControlState::LayoutOf(const CMobileObject& ship) {
  const int32_t number = GetRigLayoutNumber(ship.GetNation(), ship.GetClassCode());
  return number < 0 ? kNoGunsLayout : static_cast<uint32_t>(number);
}

// Dropping each deck's two header cells closes the gaps: cell 93 gives 93 - 4 - 2 = 87, and the
// last cell, 125, gives 119.
uint16_t CShipControlState::SlotOfSideCell(uint8_t cell) {
  if (cell >= kSideCells || cell % kCellsPerDeck < 2) return kNoSlot;
  const int deck = DeckOf(cell);
  return static_cast<uint16_t>(cell - 2 * deck - 2);
}

uint16_t CShipControlState::SlotOfCentreCell(uint32_t layout, int32_t classCode, uint8_t cell) {
  if (cell < kSideCells || cell >= GunSelection::kCells) return kNoSlot;
  const RigLayout& rows = GetRigLayout(static_cast<int32_t>(layout));
  const int row = (cell - kCentreCell) / 2;
  const auto side = static_cast<uint16_t>(cell & 1);
  const ShipClassRecord& record = GetShipClassRecord(classCode);
  switch (rows[static_cast<size_t>(row)].kind) {
    case kRigCarronade: {
      int above = 0;
      // The slot follows the row's rank among carronade rows, not its place in the column: the
      // third one's starboard gun gets 124 + 1 + 4 = 129.
      for (int r = 0; r < row; ++r) above += rows[static_cast<size_t>(r)].kind == kRigCarronade ? 1 : 0;
      // Mended: a carronade row past the eighth (one plan has nine) has no slot, where it would
      // have taken the aft chasers' first pair.
      if (above >= kCarronadePairs) return kNoSlot;
      return static_cast<uint16_t>(kCarronadeSlot + side + 2 * above);
    }
    case kRigForeChaser: {
      // A class without a second chaser row puts all its fore chaser cells in the first pair.
      const bool second = record.secondForeChaserCell != kNoChaserCell && cell >= record.secondForeChaserCell;
      return static_cast<uint16_t>(kForeChaserSlot + side + (second ? 2 : 0));
    }
    case kRigAftChaser: {
      const bool second = record.secondAftChaserCell != kNoChaserCell && cell >= record.secondAftChaserCell;
      return static_cast<uint16_t>(kAftChaserSlot + side + (second ? 2 : 0));
    }
    default: return kNoSlot;
  }
}

// Works on a local state, so no panel's selection is touched. The selection must be set before the
// slot lists are built from it.
GunSlotSelection ExpandGunOrder(const GunOrder& order, const CMobileObject& ship) {
  CShipControlState state;
  state.SetGunSelection(order.corner1, order.corner2, order.carronadeSides, order.foreChasers, order.aftChasers, &ship);
  state.BuildGunLists(order.selectionMode, &ship);
  return state.SlotBytes();
}
