// The gun selection of fire and shot-type orders: the two corner codes, the arming flags and the
// selection mode expanded into the 144 slot bytes on the ship's decks, as every peer expands them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "base/VeyraMessage.h"
#include "sim/GunLayouts.h"
#include "sim/RigLayouts.h"
#include "sim/ShipControlState.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

std::set<int> SlotsOf(const GunSlotSelection& slots) {
  std::set<int> set;
  for (int s = 0; s < kGunSlots; ++s)
    if (slots[static_cast<size_t>(s)] != 0) set.insert(s);
  return set;
}

// The order of a REQ_GUNFIRE word as the game's executor decodes it.
GunOrder OrderOfWord(uint32_t word) {
  const words::GunFire f = words::DecodeGunFire(word);
  return {f.selectionA, f.selectionB, f.mode, f.chaser, static_cast<uint8_t>(f.extraGun1 ? 1 : 0),
          static_cast<uint8_t>(f.extraGun2 ? 1 : 0)};
}

// Slots from..to (inclusive) in steps.
std::set<int> Range(int from, int to, int step = 1) {
  std::set<int> set;
  for (int s = from; s <= to; s += step) set.insert(s);
  return set;
}

std::set<int> Union(std::initializer_list<std::set<int>> parts) {
  std::set<int> all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

TEST(GunSelection, AnOrderSelectsTheGunsOfItsBandAndItsArmedRows) {
  struct Case {
    const char* what;
    int32_t classCode;
    int32_t nation;
    uint32_t word;  // REQ_GUNFIRE's second word
    std::set<int> slots;
  };
  const std::set<int> rows5to9 = Range(8, 16, 2);  // the port slots of rows 5..9 on one deck
  auto onDeck = [](const std::set<int>& rows, int deck, int side) {
    std::set<int> s;
    for (int r : rows) s.insert(40 * deck + r + side);
    return s;
  };
  const Case cases[] = {
      // Port deck 2 row 5 (94) to starboard deck 0 row 9 (19): rows 5..9 of the port deck-2
      // column and of every starboard column; the port columns of decks 0 and 1 lie outside.
      {"a band across the decks", kClass120Gunner, 0, 94u << 8 | 19u | 3u << 16,
       Union({onDeck(rows5to9, 2, 0), onDeck(rows5to9, 0, 1), onDeck(rows5to9, 1, 1), onDeck(rows5to9, 2, 1)})},
      // The rows in reverse order (deck 2 row 9 port to row 5 starboard): only the start row.
      {"rows in reverse order", kClass120Gunner, 0, 102u << 8 | 95u | 3u << 16, {96, 97}},
      // The AI's side batteries: corners 2 and 41 take both sides, the mode keeps one of them.
      {"an AI's port battery", kClass120Gunner, 0, 0x229u | 1u << 16 | 1u << 22,
       Union({Range(0, 118, 2), Range(124, 132, 2)})},
      {"an AI's starboard ripple", kClass120Gunner, 0, 0x229u | 2u << 16 | 2u << 20 | 2u << 22,
       Union({Range(1, 119, 2), Range(125, 133, 2)})},
      // The fire keys: all port guns (corners 2, 124), all starboard guns (87, 41).
      {"the fire-port key", kClass74Gunner, 0, 0x027Cu | ((4u * 16) + 1) << 16,
       Union({Range(0, 36, 2), Range(82, 116, 2), Range(124, 134, 2)})},
      {"the fire-starboard key", kClass74Gunner, 0, 0x5729u | ((8u * 16) + 2) << 16,
       Union({Range(1, 37, 2), Range(83, 117, 2), Range(125, 135, 2)})},
      // The chasers: both corners in the centre column, the flags arm the rows.
      {"the bow chasers of a three-decker", kClass120Gunner, 0, 0x47EA9u, Range(120, 123)},
      {"the stern chasers of a three-decker", kClass120Gunner, 0, 0x87EA9u, Range(140, 141)},
      {"the stern chasers of an 18-gunner", kClass18Gunner, 0, 0x87EA9u, Range(140, 143)},
      {"the centre column alone, unarmed", kClass120Gunner, 0, 0x7EA9u | 3u << 16, {}},
      // Every side cell of both sides, but only where the 10-gunner has guns (deck 2, rows 8..12).
      {"the whole band of a 10-gunner", kClass10Gunner, 0, 0x0229u | 3u << 16, Range(94, 103)},
      // Mended: the ninth carronade row of a plan has no slot (not the aft chasers' 140).
      {"a plan of nine carronade rows", kClass38Gunner, 6, 0x7EA9u | 3u << 16 | 1u << 22, Range(124, 138, 2)},
  };
  SimFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMobileShip* ship = f.AddShip(c.classCode, {1000, 1000}, 0.0, c.nation);
    EXPECT_EQ(SlotsOf(ExpandGunOrder(OrderOfWord(c.word), *ship)), c.slots);
  }
}

TEST(GunSelection, TheExpansionDependsOnTheOrderAndTheShipAloneAndClearsWhatWentBefore) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CShipControlState state;
  state.SetGunSelection(2, 41, 3, 1, 1, ship);
  state.BuildGunLists(3, ship);
  ASSERT_FALSE(SlotsOf(state.SlotBytes()).empty());
  // A narrower order leaves nothing of the wider one behind.
  state.SetGunSelection(84 + 2, 84 + 3, 0, 0, 0, ship);
  state.BuildGunLists(3, ship);
  EXPECT_EQ(SlotsOf(state.SlotBytes()), (std::set<int>{80, 81}));
  EXPECT_EQ(SlotsOf(state.SlotBytes()), SlotsOf(ExpandGunOrder({86, 87, 3, 0, 0, 0}, *ship)));
  // Without a ship no cell holds a gun.
  state.SetGunSelection(2, 41, 3, 1, 1, nullptr);
  state.BuildGunLists(3, nullptr);
  EXPECT_TRUE(SlotsOf(state.SlotBytes()).empty());
}

TEST(GunSelection, AFloodedDeckSideIsNeverSelected) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass74Gunner, {1000, 1000}, 0.0);
  // The port sections shot away: the lower deck's port side floods (past 0.66 on a two-decker).
  for (int s : {1, 3, 5}) ship->GetHull()->sections[static_cast<size_t>(s)] = 0.0;
  bool port = false;
  bool starboard = false;
  EXPECT_EQ(ship->GetDeckDamageLevel(port, starboard), 0) << "not both sides";
  ASSERT_TRUE(port);
  ASSERT_FALSE(starboard);
  const std::set<int> slots = SlotsOf(ExpandGunOrder({2, 41, 3, 0, 0, 0}, *ship));
  EXPECT_EQ(slots, Union({Range(1, 37, 2), Range(82, 117)})) << "deck 0's port column is out";
}

TEST(GunSelection, SideCellsMapToTheSlotsOfTheirDeckRowAndSide) {
  struct Case {
    uint8_t cell;
    uint16_t slot;
  };
  const Case cases[] = {{0, CShipControlState::kNoSlot}, {1, CShipControlState::kNoSlot}, {2, 0}, {3, 1}, {41, 39},
                        {42, CShipControlState::kNoSlot}, {44, 40}, {86, 80}, {125, 119},
                        {126, CShipControlState::kNoSlot}};
  for (const Case& c : cases) EXPECT_EQ(CShipControlState::SlotOfSideCell(c.cell), c.slot) << int{c.cell};
}

// The class records' second chaser cells agree with every nation's plan: the k-th fore chaser,
// carronade and aft chaser row of a plan holds the k-th pair of its kind.
TEST(GunSelection, CentreRowsHoldTheSlotsOfThePanelsNumbering) {
  for (int32_t nation = 0; nation < kRigNations; ++nation) {
    for (int32_t classCode = 0; classCode <= kClassMerchantSmall; ++classCode) {
      SCOPED_TRACE(testing::Message() << "nation " << nation << ", class " << classCode);
      const int32_t layout = GetRigLayoutNumber(nation, classCode);
      ASSERT_GE(layout, 0);
      const RigLayout& rows = GetRigLayout(layout);
      std::array<int, 3> seen{};
      for (int r = 0; r < CShipControlState::kCentreRows; ++r) {
        const uint8_t kind = rows[static_cast<size_t>(r)].kind;
        if (kind > kRigAftChaser) continue;
        const int k = seen[kind]++;
        const int base = kind == kRigCarronade ? 124 : kind == kRigForeChaser ? 120 : 140;
        const int pairs = kind == kRigCarronade ? 8 : 2;
        for (int side = 0; side < 2; ++side) {
          const auto cell = static_cast<uint8_t>(126 + 2 * r + side);
          const uint16_t slot = CShipControlState::SlotOfCentreCell(static_cast<uint32_t>(layout), classCode, cell);
          EXPECT_EQ(slot, k < pairs ? base + 2 * k + side : CShipControlState::kNoSlot) << "row " << r;
        }
      }
      EXPECT_LE(seen[kRigForeChaser], 2);
      EXPECT_LE(seen[kRigAftChaser], 2);
    }
  }
  // Rows of other kinds hold no gun; the launch and the creatures have the plan without guns.
  EXPECT_EQ(CShipControlState::SlotOfCentreCell(0, kClass120Gunner, 126 + 2 * 5), CShipControlState::kNoSlot);
  SimFixture f;
  EXPECT_EQ(CShipControlState::LayoutOf(*f.AddMobile(kClassWhaleLarge, {100, 100})), 22u);
}

}  // namespace
