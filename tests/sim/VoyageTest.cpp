// A voyage of the whole program, headless: the player's ship sails a waypoint route under the
// world's wind; its crew moves between jobs, furls and sets sail and takes the rudder on the
// game's own commands; its sails are hit and mended with canvas; the rations and luxuries run
// out and the men starve while the ratings follow; and its cargo is stocked, merged, taken,
// written as the cargo record and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "platform/Files.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Rudder.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr uint32_t kCanvas = 13;

// The program started, a single-player game made and a mission running on 8192 units of open
// sea, with the player's 38-gunner; the commands go through the game's router to the frame.
struct Voyage : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* ship = nullptr;

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {2000, 4000}, true);
    ASSERT_NE(ship, nullptr);
    game.World()->windStrength = 8;
    game.World()->windDirection = 12;  // from the west
  }

  CCrewWithSails& Crew() { return *static_cast<CCrewWithSails*>(ship->GetCrew()); }
  uint32_t Id() const { return static_cast<uint32_t>(ship->GetId()) << 16; }
  void Command(uint32_t type, uint32_t second) {
    h.Post(type, Id(), second);
    h.Pump();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game.ProcessTick(0);
  }
  uint32_t Crates(uint32_t kind) const {
    uint32_t n = 0;
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : ship->GetCargo()->GetList(list).GetBoxes()) n += box.kind == kind ? box.count : 0;
    return n;
  }
};

TEST_F(Voyage, TheShipSailsItsRouteUnderTheWindOnTheCrewsOrders) {
  // Men to the sails, all sail set, through the commands the panel will send.
  Command(CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(60, 60, kJobSailors));
  Command(REQ_NEW_FURLING, 13);
  Ticks(200);
  EXPECT_GT(Crew().GetMenOnJob(kJobSailors), 0u) << "the men moved to the sails";
  EXPECT_GT(ship->GetSailSetting(), 0.99) << "the sails are set";
  const double speed = std::hypot(ship->GetKinematics()->velocity.x, ship->GetKinematics()->velocity.y);
  EXPECT_GT(speed, 0.1) << "the wind drives the ship";

  // The route: three points round the ship; the captain steers for the next and the route
  // advances as the ship arrives.
  WaypointRouteRecord record;
  record.count = 3;
  record.points = {IntPoint{2000, 4000}, IntPoint{3200, 4000}, IntPoint{3200, 3000}};
  record.waits.fill(CWaypointRoute::kWaitFloor);
  CWaypointRoute route;
  ASSERT_TRUE(route.Assign(record, true));
  const IntPoint* first = route.GetNextPoint();
  ASSERT_NE(first, nullptr);
  const IntPoint target = *first;
  int arrivals = 0;
  for (int tick = 0; tick < 4000 && arrivals < 2; ++tick) {
    if (tick % 16 == 0) {
      const double bearing = route.GetBearingToNext(ship->GetPrecisePosition());
      Command(REQ_NEW_HEADING, static_cast<uint32_t>(std::lround(bearing)) % 360);
    }
    Ticks(1);
    if (route.CheckArrival(ship->GetPrecisePosition(), true)) {
      route.Advance();
      ++arrivals;
    }
  }
  EXPECT_EQ(arrivals, 2) << "the ship reached two points of its route";
  EXPECT_NE(*route.GetNextPoint(), target) << "and the route moved on";

  // Rudder hard over: the ship turns.
  const double heading = ship->GetAttitude()->heading;
  Command(SET_RUDDER, words::EncodeRudder(60, words::kRudderManualOn));
  Ticks(40);
  EXPECT_TRUE(Crew().IsManualHelm());
  EXPECT_GT(std::fabs(ship->GetAttitude()->heading - heading), 10.0);
  // And the sails come in.
  Command(REQ_NEW_FURLING, 0);
  Ticks(200);
  EXPECT_LT(ship->GetSailSetting(), 0.01);
}

TEST_F(Voyage, TornSailsAreMendedWithCanvasAndTheStoresRunOutUntilTheMenStarve) {
  CCargo& cargo = *ship->GetCargo();
  cargo.Empty();
  ship->AddCargoItem(kCanvas, 300.0f, 100, 2, false);
  cargo.AddItem(CSupplyBox(0, 1.0f, 100, 1));   // one crate of hard tack
  cargo.AddItem(CSupplyBox(18, 10.0f, 10, 1));  // one of ale
  Command(REPAIR_CREW_EMPHASIS, 2);               // the sails first
  Command(CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(60, 60, kJobRepair));
  for (int i = 0; i < 3; ++i) ship->GetSails().Hit(i * 3, 200);
  const double torn = ship->GetSails().GetMeanCondition();
  // A bolt of canvas goes every four of repair; this repair has nearly used one up.
  ship->GetSupplyUsage()->values[SupplyUsage::kCanvas] = 3.9f;
  ASSERT_LT(torn, 0.9);
  const uint32_t men = Crew().GetMen();
  const float rating = ship->GetCrewConditions()->GetCrewRating();
  Ticks(3000);
  EXPECT_GT(ship->GetSails().GetMeanCondition(), torn) << "the sails were mended";
  EXPECT_LT(Crates(kCanvas), 2u) << "with canvas";
  EXPECT_EQ(Crates(0), 0u) << "the hard tack was eaten";
  EXPECT_EQ(Crates(18), 0u) << "and the ale drunk";
  EXPECT_LT(Crew().GetMen(), men) << "then the men starved";
  EXPECT_NE(ship->GetCrewConditions()->GetCrewRating(), rating) << "and the ratings followed";
}

TEST_F(Voyage, TheHoldIsStockedMergedTakenAndItsRecordReadsBack) {
  CCargo& cargo = *ship->GetCargo();
  EXPECT_GT(cargo.GetBoxCount(), 0u) << "the hold was stocked when the ship woke";
  const uint32_t ammunition = Crates(6);
  cargo.AddItem(CSupplyBox(6, 200.0f, 200, 2));
  EXPECT_EQ(Crates(6), ammunition + 2) << "crates of a kind merge";
  CCargo prize(20);
  prize.SetGold(120);
  prize.AddItem(CSupplyBox(12, 300.0f, 100, 3));
  std::string report;
  ship->TakeCargo(prize, &report);
  EXPECT_EQ(prize.GetGold(), 0u);
  EXPECT_NE(report.find("120 Gold"), std::string::npos) << report;

  const uint32_t gold = cargo.GetGold();
  const uint32_t value = cargo.GetValue();
  plat::ByteWriter out;
  std::string error;
  ASSERT_TRUE(cargo.Write(out, &error)) << error;
  CCargo back(cargo.GetCapacity());
  plat::ByteReader in(out.data());
  ASSERT_TRUE(back.Read(in, 0, &error)) << error;
  EXPECT_EQ(back.GetGold(), gold);
  EXPECT_EQ(back.GetValue(), value) << "every crate came back";
  const std::vector<uint8_t> cut(out.data().begin(), out.data().end() - 1);
  plat::ByteReader short_(cut);
  CCargo refused(cargo.GetCapacity());
  EXPECT_FALSE(refused.Read(short_, 0, &error)) << "a record cut short is refused";
  EXPECT_FALSE(error.empty());
}

}  // namespace
