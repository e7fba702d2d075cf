// Crew conditions: the level table, the targets worked out from orders, men, upgrades and the
// hull, the creep towards them, the orders' ranges and the panel's orders mapped onto the record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/VeyraMessage.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileWithSails.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

struct ConditionsFixture : ::testing::Test {
  SimFixture f;

  // A merchant as fresh as its yard left it: an AI ship's starting condition may have battered
  // its hull and worn its sails on waking, which these tests set themselves.
  CMobileWithSails* Merchant(bool ai) {
    auto* ship = new CMobileWithSails("Captain Test", "Test", f.container->NewId(), kClassMerchantLarge, 1, 2, ai, 0);
    f.Register(ship, {1500, 1500});
    ship->SetActiveByDistance(0);
    for (double& s : ship->GetHull()->sections) s = 1.0;
    for (int i = 0; i < static_cast<int>(ship->GetSails().GetSailCount()); ++i) ship->GetSails().SetCondition(i, 1.0);
    return ship;
  }
  // Works the targets out: the mission tick is a multiple of eight.
  static void Recompute(SimFixture& f, CCrewConditions& conditions) {
    f.host.missionTick = 16;
    conditions.UpdateRatings();
  }
};

TEST_F(ConditionsFixture, TheLevelTableRatesTheShareOfTheCapacityAboardInEighths) {
  struct Case {
    double share;
    float rating;
  } cases[] = {
      {1.0, 0.9f},   {0.999, 0.9f}, {0.875, 0.85f},  // floor(0.875 x 7.9999998807907104) = 6
      {0.5, 0.5f},   {0.0, 0.2f},   {0.124, 0.2f},  {0.125, 0.2f}, {0.126, 0.3f},
      {-1.0, 0.2f},  {7.5, 0.9f},   {std::numeric_limits<double>::quiet_NaN(), 0.2f},  // cut to 0..1
  };
  for (const Case& c : cases) EXPECT_EQ(CCrewConditions::RatingFromCrewShare(c.share), c.rating) << c.share;
}

TEST_F(ConditionsFixture, TheTargetsFollowTheOrdersTheMenTheUpgradesAndTheHull) {
  struct Case {
    const char* name;
    CMobileObject* mobile;
    std::array<double, 3> targets;  // ratings 0..2, as worked out by hand
    double integrity;               // the hull (and sails) part of rating 3
    double extraDuty, men;          // the composite rating's own terms
  };
  // A player's merchant at full strength with the starting orders: B = 0.9; rating 1 is cut to 1.
  CMobileWithSails* full = Merchant(false);
  // At half strength (B = 0.5) and empty (B = 0.2).
  CMobileWithSails* half = Merchant(false);
  half->GetCrew()->SetMen(75);
  CMobileWithSails* empty = Merchant(false);
  empty->GetCrew()->KillAll();
  // A player's warship with damage control and hull upgrades, no rations or discipline, and a
  // hull at half: a sailing ship without sails counts them whole, so (0.5 + 1) / 2.
  CMobileShip* upgraded = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  upgraded->GetCrew()->SetDamageControlLevel(4);
  upgraded->SetHullLevel(4);
  CCrewConditions& orders = *upgraded->GetCrewConditions();
  orders.SetRations(0);
  orders.SetDiscipline(0);
  for (double& s : upgraded->GetHull()->sections) s = 0.5;
  // An AI merchant of level 2 (sailors and marines level 1, hull level 1), harsh and well fed,
  // its wages stopped.
  CMobileWithSails* harsh = Merchant(true);
  CCrewConditions& harshOrders = *harsh->GetCrewConditions();
  harshOrders.SetDiscipline(4);
  harshOrders.SetRations(4);
  harshOrders.SetLuxuries(4);
  harshOrders.SetWages(0);
  // A canoe: no sails, no upgrades of a sailing ship; its hull alone.
  CMobileObject* canoe = f.AddMobile(kClassCanoe, {2000, 2000});
  canoe->SetActiveByDistance(0);
  for (double& s : canoe->GetHull()->sections) s = 0.5;

  const std::vector<Case> cases = {
      {"full", full, {0.92, 1.0, 0.87}, 1.0, 2, 1.0},
      {"half", half, {0.52, 0.61, 0.47}, 1.0, 2, 0.5},
      {"empty", empty, {0.22, 0.31, 0.17}, 1.0, 2, 0.0},
      {"upgraded", upgraded, {0.92, 0.95, 0.96}, 0.75, 0, 1.0},
      {"harsh", harsh, {0.94, 1.0, 0.725}, 1.0, 4, 1.0},
      {"canoe", canoe, {0.92, 1.0, 0.87}, 0.5, 2, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCrewConditions& conditions = *c.mobile->GetCrewConditions();
    Recompute(f, conditions);
    const auto& t = c.targets;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(conditions.GetTarget(i), t[static_cast<size_t>(i)], 1e-6) << i;
    EXPECT_NEAR(conditions.GetTarget(3), 0.238095 * t[0] + 0.142857 * t[1] + 0.142857 * t[2] + 0.47619 * c.integrity, 1e-6);
    EXPECT_NEAR(conditions.GetCrewRating(),
                0.02 * c.extraDuty + 0.230769 * t[2] + 0.230769 * t[1] + 0.153846 * t[0] + 0.384615 * c.men, 1e-6);
    EXPECT_EQ(conditions.GetRating(0), 1.0f) << "the eighth tick changes only the targets";
    EXPECT_EQ(conditions.GetRating(1), 0.0f);
  }
}

TEST_F(ConditionsFixture, OnSevenTicksOfEightTheRatingsCreepTowardsTheirTargets) {
  CCrewConditions& conditions = *Merchant(false)->GetCrewConditions();
  conditions.SetRating(0, 0.5f, true);
  conditions.SetRating(1, 0.9f, true);
  conditions.SetRating(2, 0.999f, true);
  conditions.SetRating(3, 0.5f, false);
  conditions.SetRating(3, 0.5f, true);
  for (uint32_t t = 1; t <= 7; ++t) {
    f.host.missionTick = t;
    conditions.UpdateRatings();
    EXPECT_NEAR(conditions.GetRating(0), 1.0 - 0.0025 * t, 1e-6) << t;
    EXPECT_NEAR(conditions.GetRating(1), 0.0025 * t, 1e-6);
    EXPECT_EQ(conditions.GetRating(2), 0.999f) << "within a step: there at once";
    EXPECT_EQ(conditions.GetRating(3), 0.5f) << "at its target: still";
  }
  const float before = conditions.GetRating(0);
  f.host.missionTick = 8;
  conditions.UpdateRatings();
  EXPECT_EQ(conditions.GetRating(0), before);
  EXPECT_NEAR(conditions.GetTarget(0), 0.92f, 1e-6);
}

TEST_F(ConditionsFixture, EveryOrderStoresOnlyALevelOfItsRange) {
  CCrewConditions& c = *Merchant(false)->GetCrewConditions();
  struct Order {
    const char* name;
    void (CCrewConditions::*set)(uint32_t);
    uint8_t (CCrewConditions::*get)() const;
    uint32_t levels;
  } orders[] = {
      {"extra duty", &CCrewConditions::SetExtraDuty, &CCrewConditions::GetExtraDuty, 5},
      {"lashed", &CCrewConditions::SetLashedToTheMast, &CCrewConditions::GetLashedToTheMast, 5},
      {"whipping", &CCrewConditions::SetWhipping, &CCrewConditions::GetWhipping, 5},
      {"plank", &CCrewConditions::SetWalkThePlank, &CCrewConditions::GetWalkThePlank, 5},
      {"luxuries", &CCrewConditions::SetLuxuries, &CCrewConditions::GetLuxuries, 5},
      {"rations", &CCrewConditions::SetRations, &CCrewConditions::GetRations, 5},
      {"reserve", &CCrewConditions::SetReserveOrder, &CCrewConditions::GetReserveOrder, 5},
      {"discipline", &CCrewConditions::SetDiscipline, &CCrewConditions::GetDiscipline, 5},
      {"patrol", &CCrewConditions::SetPatrolFrequency, &CCrewConditions::GetPatrolFrequency, 5},
      {"duty hours", &CCrewConditions::SetDutyHours, &CCrewConditions::GetDutyHours, 5},
      {"wages", &CCrewConditions::SetWages, &CCrewConditions::GetWages, 5},
      {"starting", &CCrewConditions::SetStarting, &CCrewConditions::GetStarting, 5},
      {"prize money", &CCrewConditions::SetPrizeMoney, &CCrewConditions::GetPrizeMoney, 5},
      {"sail type", &CCrewConditions::SetSailType, &CCrewConditions::GetSailType, 3},
      {"repair priority", &CCrewConditions::SetRepairPriority, &CCrewConditions::GetRepairPriority, 4},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(o.name);
    for (uint32_t level = 0; level < o.levels; ++level) {
      (c.*o.set)(level);
      EXPECT_EQ((c.*o.get)(), level);
    }
    // 256 + 1 would be 1 in a byte; it is refused like any other level past the range.
    for (uint32_t bad : {o.levels, 257u, 0xFFFFFFFFu}) {
      (c.*o.set)(bad);
      EXPECT_EQ((c.*o.get)(), o.levels - 1) << bad;
    }
  }
  c.SetSpareOrder(2, 1);
  c.SetSpareOrder(-1, 1);
  EXPECT_EQ(c.GetStarting(), 4);
  EXPECT_EQ(c.GetPrizeMoney(), 4);
}

TEST_F(ConditionsFixture, ThePanelsOrdersLandOnTheRecordByMeaning) {
  CMobileWithSails* ship = Merchant(false);
  CCrewConditions& c = *ship->GetCrewConditions();
  Recompute(f, c);
  const std::array<float, 4> start = {c.GetTarget(0), c.GetTarget(1), c.GetTarget(2), c.GetTarget(3)};
  // Discipline: all four punishments at the chosen severity; read back as the harshest.
  c.SetDiscipline(3);
  EXPECT_EQ(c.GetExtraDuty(), 3);
  EXPECT_EQ(c.GetLashedToTheMast(), 3);
  EXPECT_EQ(c.GetWhipping(), 3);
  EXPECT_EQ(c.GetWalkThePlank(), 3);
  c.SetWhipping(4);
  EXPECT_EQ(c.GetDiscipline(), 4);
  c.SetDiscipline(2);
  // Wages count with the rations in the morale: 0.03 a level.
  c.SetWages(4);
  Recompute(f, c);
  EXPECT_NEAR(c.GetTarget(2), start[2] + 0.06, 1e-6);
  EXPECT_NEAR(c.GetTarget(0), start[0], 1e-6);
  c.SetWages(2);
  // Starting, prize money, patrol and duty hours are kept and shown; no rating reads them.
  c.SetStarting(0);
  c.SetPrizeMoney(4);
  c.SetPatrolFrequency(0);
  c.SetDutyHours(4);
  c.SetSailType(2);
  Recompute(f, c);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.GetTarget(i), start[static_cast<size_t>(i)], 1e-6) << i;
}

TEST_F(ConditionsFixture, TheRepairPrioritySendsTheEmphasisOfTheViewedPlayersShip) {
  CMobileWithSails* player = Merchant(false);
  CMobileWithSails* other = Merchant(false);
  f.MakePlayer(player);
  f.host.viewedId = player->GetId();
  player->GetCrewConditions()->SetRepairPriority(kRepairHull);
  ASSERT_EQ(f.host.postedTypes, std::vector<uint32_t>{REPAIR_CREW_EMPHASIS});
  EXPECT_EQ(player->GetCrewConditions()->GetRepairPriority(), kRepairHull);
  EXPECT_EQ(player->GetCrew()->GetRepairPriority(), kRepairAll) << "the crew follows when the message runs";
  player->GetCrewConditions()->SetRepairPriority(4);
  EXPECT_EQ(f.host.postedTypes.size(), 1u) << "a priority past the table sends nothing";
  f.host.viewedId = other->GetId();
  player->GetCrewConditions()->SetRepairPriority(kRepairSails);
  EXPECT_EQ(f.host.postedTypes.size(), 1u) << "the view follows another ship";
  EXPECT_EQ(player->GetCrewConditions()->GetRepairPriority(), kRepairSails) << "stored all the same";
}

TEST_F(ConditionsFixture, RatingsFallButNeverBelowNothingAndStayWithinTheirRange) {
  CCrewConditions& c = *Merchant(false)->GetCrewConditions();
  c.LowerRating(0, 0.25f);
  EXPECT_EQ(c.GetRating(0), 0.75f);
  c.LowerRating(0, 2.0f);
  EXPECT_EQ(c.GetRating(0), 0.0f);
  c.LowerRating(2, -3.0f);
  EXPECT_EQ(c.GetRating(2), 1.0f) << "a negative fall raises no rating past 1";
  c.SetRating(1, 7.0f, false);
  c.SetRating(1, -7.0f, true);
  EXPECT_EQ(c.GetRating(1), 1.0f);
  EXPECT_EQ(c.GetTarget(1), 0.0f);
  for (int i : {-1, 4, 100}) {
    c.LowerRating(i, 0.5f);
    c.SetRating(i, 0.5f, false);
    EXPECT_EQ(c.GetRating(i), 0.0f);
  }
}

}  // namespace
