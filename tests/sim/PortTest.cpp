// Ports: the stock and prices a port is founded with on known draws, its buying and selling
// prices, its description, its garrisons and their adjustment, shots striking its buildings,
// and the tick that turns the damage into losses and lets the men return.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "core/MissionPorts.h"
#include "sim/GunShot.h"
#include "sim/Port.h"
#include "sim/SpecialItems.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

using simtest::SimFixture;

// Moves the table's cursor so that the next word draw takes the entry nearest to u x 32767,
// and answers the u that draw gives.
float NextDrawNear(CRandomTable& table, double u) {
  int best = 0;
  for (int i = 1; i < CRandomTable::kSize; ++i)
    if (std::abs(table.Entry(i) - u * 32767.0) < std::abs(table.Entry(best) - u * 32767.0)) best = i;
  while ((table.Cursor() + 1) % CRandomTable::kSize != best) table.Word();
  return static_cast<float>(table.Entry(best)) * kRandomWordScale;
}

// The port's box of a kind, or null.
const CSupplyBox* BoxOf(const CPort& port, uint32_t kind) {
  for (int list = 0; list < CCargo::kLists; ++list)
    for (const CSupplyBox& box : port.GetCargo().GetList(list).GetBoxes())
      if (box.kind == kind) return &box;
  return nullptr;
}

// Goods profiles by letter.
constexpr int32_t kProfileA = 0, kProfileB = 1, kProfileD = 3, kProfileE = 4, kProfileG = 6, kProfileQ = 16,
                  kProfileV = 21;
constexpr int32_t kAnglish = 0, kDarn = 1, kZu = 6;
constexpr uint16_t kAnyShip = 5;

struct PortTest : ::testing::Test {
  // The container's effect groups are ready, so that effects sound.
  PortTest() { f.mobiles.Initialize(); }

  // A port of that profile whose one draw is the table's entry nearest to u.
  std::unique_ptr<CPort> MakePort(int32_t profile, double u, int32_t tech = 2, uint16_t buildings = 0,
                                  int32_t nation = kAnglish) {
    roll = NextDrawNear(f.random, u);
    return std::make_unique<CPort>("Kestrel Bay", profile, 0, tech, 640, 320, buildings, nation, -1);
  }

  SimFixture f;
  float roll = 0.0f;
};

// --- Stock and prices -----------------------------------------------------------------------------

TEST_F(PortTest, EachGoodIsPricedAndStockedByItsProfileLevelsAndThePortsOneDraw) {
  // The level values of the profile's two digits for the kind, the good's base price and stock
  // scale: price (level + u) x base x 0.9 (the factor at least 1), stock floor(|level - u| x
  // scale + 0.5) boxes of the good's crate.
  struct Case {
    int32_t profile;
    uint32_t kind;
    float priceLevel, basePrice, stockLevel, stockScale;
    uint16_t aux;
  } cases[] = {
      {kProfileA, 6, 1.0f, 200, 1.0f, 12, 200},      {kProfileA, 0, 0.5f, 1, 2.0f, 12, 100},
      {kProfileB, 18, 1.0f, 10, 0.5f, 3, 10},        {kProfileD, 14, 2.0f, 500, 2.0f, 4, 100},
      {kProfileD, 24, 0.5f, 500, 0.5f, 1.25f, 10},   {kProfileG, 26, 2.0f, 1500, 2.0f, 0.45f, 10},
      {kProfileG, 29, 1.0f, 0, 2.0f, 9.3333f, 25},   {kProfileV, 28, 1.0f, 25, 1.0f, 9.3333f, 10},
      {kProfileV, 3, 0.5f, 30, 2.0f, 1.5f, 100},     {kProfileE, 21, 2.0f, 75, 0.5f, 1.5f, 10},
      {kProfileQ, 25, 0.5f, 1000, 0.5f, 0.85f, 10},  {kProfileE, 13, 1.0f, 400, 0.5f, 6, 100},
  };
  for (double u : {0.0, 0.3, 0.5, 0.97}) {
    for (const Case& c : cases) {
      auto port = MakePort(c.profile, u);
      SCOPED_TRACE("profile " + std::to_string(c.profile) + ", kind " + std::to_string(c.kind) + ", u " +
                   std::to_string(roll));
      const float factor = std::max(1.0f, (c.priceLevel + roll) * c.basePrice);
      EXPECT_FLOAT_EQ(port->GetPrice(c.kind), factor * 0.9f);
      const auto stock = static_cast<uint16_t>(std::floor(std::fabs(c.stockLevel - roll) * c.stockScale + 0.5));
      const CSupplyBox* box = BoxOf(*port, c.kind);
      if (stock == 0) {
        EXPECT_EQ(box, nullptr);
        continue;
      }
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->count, stock);
      EXPECT_EQ(box->contents, c.aux);
      EXPECT_FLOAT_EQ(box->value, factor) << "a crate is worth the unreduced price";
    }
  }
}

TEST_F(PortTest, KnownDrawsGiveTheTablesPricesAndBoxes) {
  auto half = MakePort(kProfileA, 0.5);
  ASSERT_NEAR(roll, 0.5, 0.002) << "the table holds a draw near 0.5";
  EXPECT_NEAR(half->GetPrice(6), 270.0, 0.4) << "(1.0 + 0.5) x 200 x 0.9";
  EXPECT_EQ(half->GetBuyingPrice(6), 270);
  EXPECT_EQ(half->GetSellingPrice(6), 338) << "floor(1.25 x 270 + 0.5)";
  ASSERT_NE(BoxOf(*half, 6), nullptr);
  EXPECT_EQ(BoxOf(*half, 6)->count, 6) << "floor(0.5 x 12 + 0.5)";

  auto low = MakePort(kProfileE, 0.0);
  ASSERT_LT(roll, 0.002) << "the table holds a draw near 0";
  EXPECT_FLOAT_EQ(low->GetPrice(0), 0.9f) << "f = 0.5 becomes 1";
  EXPECT_EQ(low->GetBuyingPrice(0), 1);
  EXPECT_EQ(low->GetSellingPrice(0), 1) << "floor(1.125 + 0.5)";
  EXPECT_NEAR(low->GetPrice(27), 9.3333 * 500 * 0.9, 1.0) << "the good without a level";
  EXPECT_EQ(BoxOf(*low, 27), nullptr) << "is never stocked";

  for (const CPort* port : {half.get(), low.get()}) {
    EXPECT_EQ(port->GetCargo().GetGold(), CPort::kStartingGold);
    for (uint32_t kind : {4u, 5u, 9u, 10u, 11u, 15u, 16u, 17u, 22u, 23u}) {
      EXPECT_EQ(port->GetPrice(kind), 0.0f) << kind << " is not traded";
      EXPECT_EQ(port->GetBuyingPrice(kind), 0);
      EXPECT_EQ(BoxOf(*port, kind), nullptr);
    }
    // Any kind past the 30 priced ones is priced as kind 7.
    for (uint32_t kind : {30u, 33u, 99u, 0xFFFFFFFFu}) {
      EXPECT_EQ(port->GetBuyingPrice(kind), port->GetBuyingPrice(7));
      EXPECT_EQ(port->GetSellingPrice(kind), port->GetSellingPrice(7));
    }
  }
}

TEST_F(PortTest, EveryCreationTakesTheNextEntryOfTheTable) {
  const uint16_t before = f.random.Cursor();
  CPort first("One", kProfileA, 0, 1, 0, 0, 0, kAnglish, -1);
  CPort second("Two", kProfileA, 0, 1, 0, 0, 0, kAnglish, -1);
  EXPECT_EQ(f.random.Cursor(), before + 2);
  EXPECT_EQ(first.GetStockRoll(), f.random.Entry(before + 1) * kRandomWordScale);
  EXPECT_EQ(second.GetStockRoll(), f.random.Entry(before + 2) * kRandomWordScale);
  EXPECT_NE(first.GetStockRoll(), second.GetStockRoll());
  EXPECT_NE(first.GetPrice(6), second.GetPrice(6));
}

// --- What the windows and missions ask ----------------------------------------------------------

TEST_F(PortTest, TheDescriptionNamesNationRelationLettersAndGarrisonShare) {
  auto port = MakePort(kProfileD, 0.5, 4, 2);
  port->AddBuilding(2, 10);
  port->AddBattery(30, {100, 100}, 0);
  port->AddBuilding(1, 60);  // past the counted two: its men count, its room does not
  EXPECT_EQ(port->GetLevelLetters(), "A,D");
  EXPECT_EQ(port->GetGarrison(), 40u);
  EXPECT_EQ(port->Describe(2, "Anglish"),
            "The Anglish (Hostile) port of Kestrel Bay, Tech Level A, Goods Profile D, 250% Garrisoned");
  port->GetBuilding(2)->garrison = 0;
  port->GetBuilding(1)->garrison = 13;
  EXPECT_EQ(port->Describe(1, "Darn"),
            "The Darn (Friendly) port of Kestrel Bay, Tech Level A, Goods Profile D, 58% Garrisoned")
      << "floor(100 x 23 / 40 + 0.5)";
  for (uint32_t relation : {0u, 3u})
    EXPECT_NE(port->Describe(relation, "Zu").find("The Zu (Neutral) port"), std::string::npos);

  auto bare = MakePort(kProfileV, 0.1, 0, 0);
  EXPECT_EQ(bare->GetLevelLetters(), "E,V");
  EXPECT_EQ(bare->GetGarrison(), 0u);
  EXPECT_EQ(bare->Describe(0, "Zu"), "The Zu (Neutral) port of Kestrel Bay, Tech Level E, Goods Profile V, 0% Garrisoned")
      << "a port without a garrison shows 0%";
}

TEST_F(PortTest, MissionsAddGoodsAndSpecialItemsAndAskForThem) {
  auto port = MakePort(kProfileA, 0.5);
  EXPECT_FALSE(port->HasCargoItem(33));
  ASSERT_TRUE(port->AddSpecialItem(3));
  EXPECT_TRUE(port->HasCargoItem(GetMissionSpecialItem(3)->kind));
  const uint32_t boxes = port->GetCargo().GetBoxCount();
  for (int32_t none : {0, -4, 13, 99}) EXPECT_FALSE(port->AddSpecialItem(none)) << none;
  EXPECT_EQ(port->GetCargo().GetBoxCount(), boxes) << "a number without an item adds nothing";
  port->AddItem(9, 12.0f, 1, 3);
  EXPECT_TRUE(port->HasCargoItem(9));
  ASSERT_NE(BoxOf(*port, 9), nullptr);
  EXPECT_EQ(BoxOf(*port, 9)->count, 3);
  port->AddRumour("One");
  port->AddRumour("Two");
  port->SetText("Welcome");
  EXPECT_EQ(port->GetRumours(), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(port->GetText(), "Welcome");
  EXPECT_EQ(port->GetFlag(), 1);
}

TEST_F(PortTest, TheMissionsPortStepsReachTheLandsPorts) {
  CLand* land = f.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()));
  ASSERT_NE(land, nullptr);
  CPort& port = *land->GetPort(1);
  bool holds = true;
  ASSERT_TRUE(missionports::HoldsCargoItem(land, 1, 39, holds));
  EXPECT_FALSE(holds);
  ASSERT_TRUE(missionports::AddSpecialItem(land, 1, 9));
  ASSERT_TRUE(missionports::HoldsCargoItem(land, 1, 39, holds));
  EXPECT_TRUE(holds) << "item 9 is kind 39";
  ASSERT_TRUE(missionports::AddRumour(land, 1, "A rumour"));
  ASSERT_TRUE(missionports::SetText(land, 1, "A text"));
  EXPECT_EQ(port.GetRumours(), std::vector<std::string>{"A rumour"});
  EXPECT_EQ(port.GetText(), "A text");
  // A manned building is filled to its room, not emptied by a 16-bit sum.
  CPort::CPortBuilding& building = *port.GetBuilding(0);
  building.garrison = 1;
  ASSERT_TRUE(missionports::FillGarrison(land, 1, 0));
  EXPECT_EQ(building.garrison, static_cast<int16_t>(building.fullGarrison));
  EXPECT_FALSE(missionports::FillGarrison(land, 1, 9));
  EXPECT_FALSE(missionports::AddSpecialItem(land, 99, 9));
  EXPECT_FALSE(missionports::HoldsCargoItem(land, 99, 39, holds));
}

TEST_F(PortTest, HostilityIsTheWorldsRelationOfThePortsNation) {
  auto port = MakePort(kProfileA, 0.5, 2, 0, kZu);
  f.theWorld.SetRelation(kZu, kDarn, CWorld::kHostile);
  f.theWorld.SetRelation(kDarn, kZu, CWorld::kNeutral);
  f.theWorld.SetRelation(kZu, kAnglish, CWorld::kFriendly);
  EXPECT_TRUE(port->IsHostileTo(kDarn));
  EXPECT_FALSE(port->IsHostileTo(kAnglish));
  EXPECT_FALSE(port->IsHostileTo(99));
  port->SetNation(kDarn);
  EXPECT_FALSE(port->IsHostileTo(kZu)) << "the row is the port's own nation";
  f.sim.world = nullptr;
  port->SetNation(kZu);
  EXPECT_FALSE(port->IsHostileTo(kDarn)) << "no world, no hostility";
}

TEST_F(PortTest, AShipIsNearTheDockCloserWhenHumanThanWhenAi) {
  auto port = MakePort(kProfileA, 0.5);
  const IntPoint dock = port->GetDockPoint();
  struct Case {
    int32_t dx;
    bool ai;
    bool near;
  } cases[] = {{127, false, true}, {128, false, false}, {200, true, true}, {319, true, true}, {320, true, false}};
  for (const Case& c : cases) {
    CMobileObject* m = f.AddMobile(kClass10Gunner, {dock.x + c.dx, dock.y}, c.ai);
    EXPECT_EQ(port->IsMobileNear(*m), c.near) << c.dx << (c.ai ? " ai" : " human");
  }
  // Across the east-west seam: the dock is 640 units in, the ship 100 west of the edge.
  CMobileObject* far = f.AddMobile(kClass10Gunner, {SimFixture::kWidth - 100, dock.y}, true);
  EXPECT_FALSE(port->IsMobileNear(*far));
  CMobileObject* wrapped = f.AddMobile(kClass10Gunner, {SimFixture::kWidth - 100 + 640 - 300, dock.y}, true);
  EXPECT_FALSE(port->IsMobileNear(*wrapped));
}

// --- Garrisons ----------------------------------------------------------------------------------

TEST(PortBuilding, AdjustingAGarrisonKeepsItInItsRoomAndHandsBackWhatDidNotFit) {
  struct Case {
    int16_t garrison;
    uint16_t full;
    int16_t amount;
    int16_t garrisonAfter;
    int16_t amountAfter;
    bool empty;
  } cases[] = {
      {5, 10, 8, 10, 3, false},        // 3 men do not fit
      {5, 10, -8, 0, 3, true},         // 3 losses beyond the men there were
      {5, 10, 5, 10, 0, false},        // just full
      {5, 10, -5, 0, 0, true},         // just empty
      {5, 10, -4, 1, 0, false},
      {0, 10, 0, 0, 0, true},          // an empty building reports empty again
      {0, 10, 1, 1, 0, false},         // a man returns
      {5, 10, 32767, 10, 32762, false},  // a mission's fill: no 16-bit wrap into an empty building
      {3, 10, -32767, 0, 32764, true},
  };
  for (const Case& c : cases) {
    CPort::CPortBuilding b(c.full, 2);
    b.garrison = c.garrison;
    b.destroyed = 1;
    int16_t amount = c.amount;
    EXPECT_EQ(b.AdjustGarrison(amount), c.empty) << c.garrison << " + " << c.amount;
    EXPECT_EQ(b.garrison, c.garrisonAfter) << c.garrison << " + " << c.amount;
    EXPECT_EQ(amount, c.amountAfter) << c.garrison << " + " << c.amount;
    EXPECT_EQ(b.destroyed, c.empty ? 0 : 1) << "emptying clears the destroyed flag";
  }
  // Built with a garrison, full and now alike; beyond what 16 signed bits hold they stop at 32767.
  CPort::CPortBuilding big(40000, 1);
  EXPECT_EQ(big.garrison, 32767);
  EXPECT_EQ(big.fullGarrison, 32767);
  CPort::CPortBuilding plain;
  EXPECT_EQ(plain.kind, 0);
  EXPECT_EQ(plain.garrison, 0);
  EXPECT_EQ(plain.fullGarrison, 255);
}

TEST_F(PortTest, ABuildingsDamageIsTheShareOfItsRoomLeftEmpty) {
  auto port = MakePort(kProfileA, 0.5, 2, 1);
  port->AddBuilding(3, 20);
  struct Case {
    int16_t garrison;
    uint8_t damage;
  } cases[] = {{20, 0}, {10, 50}, {0, 100}, {1, 95}, {19, 5}, {7, 65}};
  for (const Case& c : cases) {
    port->GetBuilding(0)->garrison = c.garrison;
    EXPECT_EQ(port->GetBuildingDamage(0), c.damage) << c.garrison << " of 20";
  }
  port->GetBuilding(0)->garrison = 20;
  port->GetBuilding(0)->destroyed = 1;
  EXPECT_EQ(port->GetBuildingDamage(0), 100) << "a destroyed building";
  EXPECT_EQ(port->GetBuildingDamage(1), 100) << "an index the port does not have";
  EXPECT_EQ(port->GetBuildingDamage(0xFFFF), 100);
}

// --- Shots on buildings ---------------------------------------------------------------------------

TEST_F(PortTest, OnlyABatterysShotOfAFriendlyNationFliesOnOverAPortsBuildings) {
  auto port = MakePort(kProfileA, 0.5, 2, 1, kZu);
  port->AddBuilding(3, 20);
  f.theWorld.SetRelation(kZu, kDarn, CWorld::kHostile);
  f.theWorld.SetRelation(kZu, kAnglish, CWorld::kFriendly);
  f.theWorld.SetRelation(kZu, kZu, CWorld::kNeutral);
  struct Case {
    int32_t battery;  // the firing nation; -1 a ship's shot
    bool strikes;
  } cases[] = {{kDarn, true}, {kAnglish, false}, {kZu, false}, {-1, true}};
  for (const Case& c : cases) {
    std::unique_ptr<CGunShot> shot = c.battery < 0 ? std::make_unique<CGunShot>(kAnyShip)
                                                   : std::make_unique<CGunShot>(CGunShot::BatteryNation{c.battery});
    shot->SetDamage(4);
    const uint16_t before = port->GetDamageTaken(0);
    EXPECT_EQ(port->HitBuilding(0, shot.get()), c.strikes ? 1u : 0u) << c.battery;
    EXPECT_EQ(shot->IsHit(), c.strikes) << c.battery;
    EXPECT_EQ(port->GetDamageTaken(0), before + (c.strikes ? 4 : 0)) << c.battery;
  }
  EXPECT_TRUE(f.host.shotsHitSlots.empty()) << "no shot was the player's";
}

TEST_F(PortTest, AStrikeSoundsAtTheDockAndCountsThePlayersHits) {
  auto port = MakePort(kProfileA, 0.5, 2, 2, kZu);
  port->AddBuilding(3, 20);
  port->AddBuilding(2, 4);
  port->AddBuilding(1, 2);  // past the two counted ones
  CMobileShip* player = f.AddShip(kClass38Gunner, {3000, 3000}, 0.0, kDarn, false);
  CMobileShip* other = f.AddShip(kClass38Gunner, {3500, 3000}, 0.0, kDarn, true);
  f.MakePlayer(player);
  for (uint16_t owner : {player->GetId(), other->GetId(), player->GetId()}) {
    CGunShot shot(owner);
    shot.SetDamage(9);
    EXPECT_EQ(port->HitBuilding(0, &shot), 1u);
  }
  EXPECT_EQ(f.host.shotsHitSlots, (std::vector<uint32_t>{0, 0})) << "the player's slot, for the player's two";
  EXPECT_EQ(port->GetDamageTaken(0), 27);
  ASSERT_FALSE(f.host.sounds.empty());
  EXPECT_TRUE(f.host.sounds.back().placed);
  EXPECT_EQ(f.host.sounds.back().at, (DoublePoint{640.0, 320.0})) << "the dock point";

  // A building already 100% damaged, one past the counted ones, one the port lacks: untouched.
  port->GetBuilding(1)->garrison = 0;
  const size_t sounds = f.host.sounds.size();
  for (uint32_t index : {1u, 2u, 3u, 0xFFFFu}) {
    CGunShot shot(player->GetId());
    shot.SetDamage(9);
    EXPECT_EQ(port->HitBuilding(index, &shot), 0u) << index;
    EXPECT_FALSE(shot.IsHit()) << index;
  }
  EXPECT_EQ(port->HitBuilding(0, nullptr), 0u);
  EXPECT_EQ(f.host.sounds.size(), sounds);
  EXPECT_EQ(f.host.shotsHitSlots.size(), 2u);
  EXPECT_EQ(port->GetDamageTaken(1), 0);
  EXPECT_EQ(port->GetDamageTaken(2), 0) << "no accumulator past the counted buildings";
}

TEST_F(PortTest, InANetworkGameAHitIsCreditedToThePlayerSlotOfTheShipThatFired) {
  f.sim.rules.networkGame = true;
  auto port = MakePort(kProfileA, 0.5, 2, 1, kZu);
  port->AddBuilding(3, 200);
  for (uint16_t owner : {uint16_t{3}, uint16_t{0}, uint16_t{7}, uint16_t{8}, uint16_t{300}, CProjectile::kNoOwner}) {
    CGunShot shot(owner);
    shot.SetDamage(1);
    EXPECT_EQ(port->HitBuilding(0, &shot), 1u) << owner;
  }
  EXPECT_EQ(f.host.shotsHitSlots, (std::vector<uint32_t>{3, 0, 7})) << "ids 8 and up are no player's ship";
}

// --- The tick -------------------------------------------------------------------------------------

TEST_F(PortTest, TheTickTurnsTheDamageIntoLossesAndLetsAManReturnEvery3840Ticks) {
  // Tech level 2: every 5 points of damage cost a man.
  auto port = MakePort(kProfileA, 0.5, 2, 3, kZu);
  port->AddBuilding(3, 20);
  port->AddBuilding(2, 4);
  port->AddBuilding(1, 2);
  auto strike = [&](uint32_t index, uint16_t damage) {
    CGunShot shot(kAnyShip);
    shot.SetDamage(damage);
    port->HitBuilding(index, &shot);
  };
  f.host.missionTick = 1;
  strike(0, 12);
  strike(0, 11);  // 23 in all: 4 men
  strike(1, 4);   // below 5: no man lost, and the damage is gone after the tick
  port->Tick();
  EXPECT_EQ(port->GetBuilding(0)->garrison, 16);
  EXPECT_EQ(port->GetBuilding(1)->garrison, 4);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(port->GetDamageTaken(i), 0) << i;
  port->Tick();
  EXPECT_EQ(port->GetBuilding(0)->garrison, 16) << "nothing struck, nothing lost";

  strike(1, 100);  // 20 men of a building of 4
  strike(2, 5);
  port->Tick();
  EXPECT_EQ(port->GetBuilding(1)->garrison, 0);
  EXPECT_EQ(port->GetBuilding(2)->garrison, 1);

  // Every 3840th tick one man returns to every counted building (full ones stay full).
  port->GetBuilding(2)->garrison = 2;
  for (uint32_t t : {3839u, 3840u, 3841u, 7680u}) {
    f.host.missionTick = t;
    port->Tick();
  }
  EXPECT_EQ(port->GetBuilding(0)->garrison, 18);
  EXPECT_EQ(port->GetBuilding(1)->garrison, 2);
  EXPECT_EQ(port->GetBuilding(2)->garrison, 2);
  // The same tick's damage and return add up: 10 points cost 2 men, 1 comes back.
  strike(0, 10);
  f.host.missionTick = 11520;
  port->Tick();
  EXPECT_EQ(port->GetBuilding(0)->garrison, 17);
}

TEST_F(PortTest, AGarrisonFallingEmptyCountsOnlyForAPortHostileToThePlayer) {
  auto port = MakePort(kProfileA, 0.5, 0, 2, kZu);  // tech level 0: 3 points a man
  port->AddBuilding(3, 2);
  port->AddBuilding(2, 2);
  CMobileShip* player = f.AddShip(kClass38Gunner, {3000, 3000}, 0.0, kDarn, false);
  f.host.missionTick = 1;
  auto empty = [&](uint32_t index) {
    CGunShot shot(kAnyShip);
    shot.SetDamage(30);
    port->HitBuilding(index, &shot);
  };
  empty(0);
  port->Tick();
  EXPECT_EQ(f.host.garrisonsEmptied[0], 0u) << "without a player's ship";
  f.MakePlayer(player);
  f.theWorld.SetRelation(kZu, kDarn, CWorld::kNeutral);
  empty(1);
  port->Tick();
  EXPECT_EQ(f.host.garrisonsEmptied[0], 0u) << "a port not hostile to the player";
  port->GetBuilding(0)->garrison = 2;
  port->GetBuilding(1)->garrison = 2;
  f.theWorld.SetRelation(kZu, kDarn, CWorld::kHostile);
  empty(0);
  empty(1);
  port->Tick();
  EXPECT_EQ(f.host.garrisonsEmptied[0], 2u);
  port->Tick();
  port->Tick();
  EXPECT_EQ(f.host.garrisonsEmptied[0], 2u) << "an empty building does not count again each tick";
}

TEST(PortGame, TheGameTalliesThePlayersHitsOnBuildingsAndTheGarrisonsEmptied) {
  simtest::SimWorld w;
  CLand* land = w.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()));
  ASSERT_NE(land, nullptr);
  w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
  CPort& fennick = *land->GetPort(1);  // Darn, hostile to the Anglish
  ASSERT_TRUE(fennick.IsHostileTo(kAnglish));
  CMobileShip* player = w.AddShip(kClass38Gunner, {1600, 1200}, 0.0, kAnglish, false);
  w.MakePlayer(player);
  const PlayerSlot& slot = w.game.players.slots[0];
  const uint32_t men = static_cast<uint32_t>(fennick.GetBuilding(0)->garrison);
  for (uint32_t n = 0; n < men; ++n) {
    CGunShot shot(player->GetId());
    shot.SetDamage(static_cast<uint16_t>(fennick.GetTechLevel() + 3));  // a man a shot
    EXPECT_EQ(land->HitBuildingAt(&shot, {20 * 64 + 10, 20 * 64 + 10}), 1u);
  }
  EXPECT_EQ(slot.shotsHit, men);
  EXPECT_EQ(slot.garrisonsEmptied, 0);
  w.game.ProcessTick(0);
  EXPECT_EQ(fennick.GetBuilding(0)->garrison, 0);
  EXPECT_EQ(slot.garrisonsEmptied, 1);
  w.game.ProcessTick(0);
  EXPECT_EQ(slot.garrisonsEmptied, 1);
}

// Two peers of one network game whose local players differ play the same shots at Fennick's
// building: slot 0 a Darn ship (the port's own nation), slot 1 an Anglish one (hostile to it).
// The ship whose shot took the last man is credited, for its own slot, on both peers alike.
struct SlotTally {
  uint16_t garrisonsEmptied, shotsHit;
  bool operator==(const SlotTally&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const SlotTally& t) {
    return out << "{emptied " << t.garrisonsEmptied << ", hits " << t.shotsHit << "}";
  }
};

TEST(PortGame, InANetworkGameTheShipWhoseShotEmptiedABuildingIsCreditedOnEveryPeer) {
  using Records = std::array<SlotTally, 2>;
  const auto play = [](uint32_t local) {
    simtest::SimWorld w;
    w.game.Rules().networkGame = true;
    CLand* land = w.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()));
    if (land == nullptr) {
      ADD_FAILURE() << "the compact land";
      return Records{};
    }
    w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
    CPort& fennick = *land->GetPort(1);
    const std::array<CMobileShip*, 2> ships = {w.AddShip(kClass38Gunner, {1600, 1200}, 0.0, kDarn, false),
                                               w.AddShip(kClass38Gunner, {1700, 1200}, 0.0, kAnglish, false)};
    for (uint32_t slot = 0; slot < ships.size(); ++slot) {
      EXPECT_EQ(ships[slot]->GetId(), slot) << "a player's ship has its slot's id";
      w.game.players.slots[slot].inUse = 1;
      w.game.players.slots[slot].mobileId = ships[slot]->GetId();
    }
    w.MakePlayer(ships[local], local);
    CPort::CPortBuilding& building = *fennick.GetBuilding(0);
    // Each round: the first ship's shots take all the men but one, the second's the last.
    const std::array<std::array<uint32_t, 2>, 2> rounds = {{{1, 0}, {0, 1}}};
    for (const auto& round : rounds) {
      building.garrison = static_cast<int16_t>(building.fullGarrison);
      const auto men = static_cast<uint32_t>(building.garrison);
      for (uint32_t n = 0; n < men; ++n) {
        CGunShot shot(ships[round[n + 1 < men ? 0 : 1]]->GetId());
        shot.SetDamage(static_cast<uint16_t>(fennick.GetTechLevel() + 3));  // a man a shot
        EXPECT_EQ(land->HitBuildingAt(&shot, {20 * 64 + 10, 20 * 64 + 10}), 1u);
      }
      w.game.ProcessTick(w.mission->tickCounter + 1);  // the host's next tick
      EXPECT_EQ(building.garrison, 0);
    }
    Records records{};
    for (uint32_t slot = 0; slot < records.size(); ++slot)
      records[slot] = {w.game.players.slots[slot].garrisonsEmptied, w.game.players.slots[slot].shotsHit};
    return records;
  };
  const Records first = play(0);
  const Records second = play(1);
  EXPECT_EQ(first, second) << "the peers' records agree";
  EXPECT_EQ(second[1].garrisonsEmptied, 1) << "the Anglish ship's last shot, once";
  EXPECT_EQ(second[0].garrisonsEmptied, 0) << "a building of its own nation's port counts for nobody";
  EXPECT_GT(second[0].shotsHit, 0);
  EXPECT_GT(second[1].shotsHit, 0);
}

TEST(PortGame, AShipsShotFlyingOntoABuildingStrikesItAndTheNextTickTakesItsMen) {
  simtest::SimWorld w;
  CLand* land = w.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()));
  ASSERT_NE(land, nullptr);
  w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
  CPort& fennick = *land->GetPort(1);  // its first building stands on tile (20, 20), tech level 2
  CMobileShip* ship = w.AddShip(kClass38Gunner, {30 * 64, 20 * 64}, 0.0, kAnglish, true);
  // From the sea east of the harbour, due west over it onto the building's tile.
  auto shot = std::make_unique<CGunShot>(ship->GetId());
  shot->Fire(10, 0, {22 * 64 + 30, 20 * 64 + 32}, 270.0 * kDegreesToRadians, 1.0, false);
  w.game.Projectiles()->Append(std::move(shot));
  for (int t = 0; t < 20 && w.game.Projectiles()->GetCount() != 0; ++t) w.game.ProcessTick(0);
  EXPECT_EQ(w.game.Projectiles()->GetCount(), 0u);
  EXPECT_EQ(fennick.GetBuilding(0)->garrison, 0) << "10 points at tech level 2 cost its two men";
  EXPECT_EQ(fennick.GetBuilding(1)->garrison, static_cast<int16_t>(fennick.GetBuilding(1)->fullGarrison));
}

TEST_F(PortTest, APortWithoutBuildingsOrWithFewerThanItsCountTicksSafely) {
  auto bare = MakePort(kProfileA, 0.5, 2, 0);
  auto short_ = MakePort(kProfileA, 0.5, 2, 3);  // counts three, has one
  short_->AddBuilding(1, 2);
  f.host.missionTick = 3840;
  for (int i = 0; i < 3; ++i) {
    bare->Tick();
    short_->Tick();
  }
  EXPECT_EQ(short_->GetBuilding(0)->garrison, 2);
  EXPECT_EQ(short_->GetGarrison(), 2u);
  CGunShot shot(kAnyShip);
  EXPECT_EQ(bare->HitBuilding(0, &shot), 0u);
  EXPECT_EQ(short_->HitBuilding(1, &shot), 0u);
  EXPECT_FALSE(shot.IsHit());
  EXPECT_EQ(bare->GetBuildingDamage(0), 100);
}

}  // namespace
