// The ship-yard's order: its prices as the yard's table gives them, the order through the event
// queue raising a level and taking the gold, and from fixed seeds every order carried out whole
// at its price or refused whole, the gold never wrapping.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/ShipYard.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"

namespace {

TEST(ShipYardPrices, ChangesAndRepairUnitsAsTheTableGives) {
  struct Case {
    uint16_t unit;
    int32_t from, to;
    int64_t change;
  } cases[] = {
      {500, 1, 2, -1000}, {500, 1, 4, -4500}, {500, 4, 1, 4500}, {500, 2, 2, 0}, {50, 0, 2, -150}, {0xFFFF, 0, 4, -655350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.from << "->" << c.to);
    EXPECT_EQ(shipyard::ChangeOf(c.unit, c.from, c.to), c.change);
  }
  EXPECT_EQ(shipyard::RepairUnitCost(0, 0.4), 50u);
  EXPECT_EQ(shipyard::RepairUnitCost(1, 0.4), 40u);
  EXPECT_EQ(shipyard::RepairUnitCost(2, 1.0), 75u);
  EXPECT_EQ(shipyard::RepairUnitCost(0, 7.0), 125u) << "a damage past the whole counts as the whole";
  EXPECT_EQ(shipyard::RepairUnitCost(0, std::numeric_limits<double>::quiet_NaN()), 0u);
  EXPECT_STREQ(shipyard::Row(14).name, "Sails&&Rigging");
  EXPECT_EQ(shipyard::Row(8).unitCost, 900u);
}

TEST(ShipYardWords, FieldsRoundTripBitByBit) {
  words::ShipYardOrder order;
  order.page = 2;
  order.levels[0] = 4;
  order.levels[9] = 1;
  const uint32_t word = words::EncodeShipYardOrder(order);
  EXPECT_EQ(word & 3u, 2u);
  EXPECT_EQ(word >> 2 & 7u, 4u);
  EXPECT_EQ(word >> 29 & 7u, 1u);
  EXPECT_EQ(word >> 5 & 7u, words::kYardUnchanged);
  EXPECT_EQ(words::DecodeShipYardOrder(word), order);
}

struct Yard : ::testing::Test {
  harness::GameHarness h;
  CMobileShip* ship = nullptr;
  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->GetCargo(), nullptr);
    ASSERT_NE(ship->GetCrew(), nullptr);
  }
  void TearDown() override { h.game().DestroyWorld(); }
};

TEST_F(Yard, AnOrderThroughTheQueueRaisesALevelAndTakesTheGold) {
  ship->SetLuxuryLevel(1);
  ship->GetCargo()->SetGold(2000);
  words::ShipYardOrder order;
  order.page = 1;
  order.levels[5] = 3;  // row 15, luxury: 250 x 2 + 250 x 3
  ASSERT_TRUE(h.game().PostGameMessage(CVM_ShipYardOrder(ship->GetId(), words::EncodeShipYardOrder(order))));
  h.Pump();
  EXPECT_EQ(ship->GetLuxuryLevel(), 3u);
  EXPECT_EQ(ship->GetCargo()->GetGold(), 2000u - 1250u);
  // The same again from level 3 to 4 costs 1000, more than is left: refused whole.
  order.levels[5] = 4;
  order.levels[7] = 4;  // and the hull with it
  const int32_t hull = ship->GetHullLevel();
  ASSERT_TRUE(h.game().PostGameMessage(CVM_ShipYardOrder(ship->GetId(), words::EncodeShipYardOrder(order))));
  h.Pump();
  EXPECT_EQ(ship->GetLuxuryLevel(), 3u);
  EXPECT_EQ(ship->GetHullLevel(), hull);
  EXPECT_EQ(ship->GetCargo()->GetGold(), 750u) << "unchanged";
}

// From fixed seeds: ships at random levels with random purses (empty ones and full ones among
// them), random orders; each is carried out whole at the yard's price or changes nothing.
TEST_F(Yard, PropertyEveryOrderWholeAtItsPriceOrNotAtAll) {
  int applied = 0;
  int refused = 0;
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const uint32_t purses[] = {0, 1, 999, 0xFFFFFFFFu, 0xFFFFFFFFu - 100, static_cast<uint32_t>(random())};
    ship->GetCargo()->SetGold(purses[below(6)]);
    ship->SetLuxuryLevel(below(5));
    ship->SetHullLevel(static_cast<int32_t>(below(5)));
    ship->GetCrew()->SetMarinesLevel(below(5));
    ship->SetUpgradeLevel(0, static_cast<uint8_t>(below(5)));
    ship->SetSurgeon(below(2) == 0);
    words::ShipYardOrder order;
    order.page = static_cast<uint8_t>(below(4));  // page 3 is no page
    for (uint8_t& level : order.levels) level = below(3) == 0 ? static_cast<uint8_t>(below(8)) : words::kYardUnchanged;
    const shipyard::Reading before = shipyard::Read(*ship);
    const uint32_t gold = ship->GetCargo()->GetGold();
    // The expected price, row by row from the reading.
    bool valid = order.page <= 2;
    int64_t change = 0;
    for (uint32_t i = 0; valid && i < words::kYardPageRows; ++i) {
      if (order.levels[i] == words::kYardUnchanged) continue;
      const int32_t row = static_cast<int32_t>(order.page * 10 + i);
      valid = shipyard::IsValidLevel(before, row, order.levels[i]);
      if (valid) change += shipyard::ChangeOf(before.unitCost[static_cast<size_t>(row)], before.level[static_cast<size_t>(row)], order.levels[i]);
    }
    const int64_t after = static_cast<int64_t>(gold) + change;
    const bool whole = valid && after >= 0 && after <= 0xFFFFFFFFll;
    EXPECT_EQ(shipyard::Apply(*ship, order), whole);
    const shipyard::Reading now = shipyard::Read(*ship);
    if (whole) {
      ++applied;
      EXPECT_EQ(static_cast<int64_t>(ship->GetCargo()->GetGold()), after);
      for (uint32_t i = 0; i < words::kYardPageRows && order.page <= 2; ++i) {
        const size_t row = order.page * 10 + i;
        // Repairs read as level 0 again; every other named row holds its new level.
        if (row < shipyard::kRepairRows) continue;
        const int32_t expected = order.levels[i] == words::kYardUnchanged ? before.level[row] : order.levels[i];
        EXPECT_EQ(now.level[row], expected) << row;
      }
    } else {
      ++refused;
      EXPECT_EQ(ship->GetCargo()->GetGold(), gold);
      EXPECT_EQ(now.level, before.level);
    }
  }
  EXPECT_GT(applied, 100) << "the seeds reach orders carried out";
  EXPECT_GT(refused, 200) << "and orders refused";
}

}  // namespace
