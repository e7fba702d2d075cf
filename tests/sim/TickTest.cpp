// One tick by game state, and the network gate: only the next numbered tick runs, and it first
// reports the checksum of the last completed one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// Drives ProcessTick directly and judges each tick by three traces: the mission's tickCounter, the
// tickDone flag and the NET_TICK_PROCESSED messages caught by the dispatch observer. SetUp leaves
// a started mission in the sea view with loading off, so a test changes only the rule, state or
// flag it examines. The mission pointer is good only until DestroyWorld; a test that calls it
// early must not use the pointer again.
struct TickFixture : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileContainer* container = nullptr;
  CMission* mission = nullptr;
  std::vector<plat::Message> reports;

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // into the front end
    game.CreateRouter(false);  // messages go to the main frame, where the test sees them
    game.CreateWorld();
    game.Sim().worldSize = {4096, 4096};
    container = game.Mobiles();
    mission = &game.NewMission();
    mission->StartMultiplayerMission();
    game.flow.loading = 0;
    game.flow.state = kStateSeaView;
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == NET_TICK_PROCESSED) reports.push_back(m);
    });
  }

  void TearDown() override {
    // The observer writes to reports, which is destroyed before h because members go in reverse
    // order. Removing it first keeps late messages away from a dead vector.
    h.system().setDispatchObserver(nullptr);
    game.DestroyWorld();
  }

  // One tick handled, with whatever it posted delivered.
  void Tick(uint32_t number) {
    // Cleared before each tick, so a 1 afterwards was set by this tick and a 0 means it was
    // refused.
    game.flow.tickDone = 0;
    game.ProcessTick(number);
    h.Pump();
  }
};

TEST_F(TickFixture, ANetworkGameRunsOnlyTheNextNumberedTickAndReportsTheOneBefore) {
  game.Rules().networkGame = true;
  mission->tickCounter = 5;
  auto* ship = new simtest::CDrivenShip(container->NewId(), kClass38Gunner, 0, false, 1.0);
  ship->SetPosition({1000, 1000});
  container->AddMobile(ship);
  ship->SetActiveByDistance(0);
  game.players.slots[0].inUse = 1;
  game.players.slots[0].mobileId = ship->GetId();
  ASSERT_TRUE(container->RebuildActiveSet());
  ship->GetKinematics()->lastDrive = C2dVector(0.0, -1.0);  // under way already

  // Taken once the ship is fully set up: a change to its state between here and the tick could
  // make the reported checksum differ.
  const uint32_t before = game.ComputeStateChecksum();
  Tick(6);
  EXPECT_EQ(mission->tickCounter, 6u);
  EXPECT_EQ(game.flow.tickDone, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].w, before) << "the state after tick 5, before tick 6 ran";
  EXPECT_EQ(reports[0].l, 5u);
  EXPECT_NE(game.ComputeStateChecksum(), before) << "the ship moved";

  const IntPoint at = ship->GetPosition();
  // With the counter at 6 only 7 is due: 6 repeats, 8 skips one, and 0 and 5 lie behind.
  for (uint32_t refused : {6u, 8u, 0u, 5u}) {
    SCOPED_TRACE(refused);
    Tick(refused);
    EXPECT_EQ(mission->tickCounter, 6u);
    EXPECT_EQ(game.flow.tickDone, 0) << "a refused tick does not even mark the frame";
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(ship->GetPosition(), at);
  }
  // The refusals left the gate as it was, so 7 still runs and reports tick 6.
  Tick(7);
  EXPECT_EQ(mission->tickCounter, 7u);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].l, 6u);
}

TEST_F(TickFixture, ASinglePlayerGameRunsEveryTickWithoutAChecksum) {
  game.Rules().networkGame = false;
  // The same number three times takes the counter from 0 to 3, so the number is not checked here.
  for (int i = 0; i < 3; ++i) Tick(0);
  EXPECT_EQ(mission->tickCounter, 3u);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(game.flow.tickDone, 1);
}

TEST_F(TickFixture, StatesOutsideTheSeaOnlyMarkTheFrame) {
  struct Case {
    int32_t state;
    bool runs;
  } cases[] = {{kStateFrontEnd, false}, {kStateSeaView, true},    {kStatePanelView, true},
               {kStateChart, true},     {kStateTradeWithShip, true}, {kStateTradeWithPort, true},
               {kStateShipYard, true},  {kStateLoading, false},   {kStateMissionOver, false},
               {0, false},              {10, false}};
  for (bool network : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.state << (network ? " network" : " single"));
      game.Rules().networkGame = network ? 1 : 0;
      game.flow.state = c.state;
      const uint32_t count = mission->tickCounter;
      // The network pass gives the number that is due, so a counter standing still is down to the
      // state. Six states run in the single-player pass, so the network pass starts at 6 and
      // offers 7 until the sea view takes it.
      Tick(network ? count + 1 : 0);
      EXPECT_EQ(mission->tickCounter, count + (c.runs ? 1u : 0u));
      EXPECT_EQ(game.flow.tickDone, 1);
    }
  }
}

TEST_F(TickFixture, AHaltedMissionRunsNothingButMarksTheFrame) {
  game.Rules().networkGame = false;
  game.flow.missionHalted = 1;
  Tick(0);
  EXPECT_EQ(mission->tickCounter, 0u);
  EXPECT_EQ(game.flow.tickDone, 1);
  game.DestroyWorld();  // destroying a mission halts the game
  game.CreateRouter(false);
  // Cleared by hand so that the missing mission, not the halt, is what the next tick meets.
  game.flow.missionHalted = 0;
  Tick(0);
  EXPECT_EQ(game.flow.tickDone, 1) << "no mission: nothing to run";
  EXPECT_FALSE(game.IsMissionHalted());
  {
    // The inner scope ends this mission's life before the last check, which sees the flag its
    // destructor sets.
    CMission gone(game);
    gone.StartMultiplayerMission();
    EXPECT_FALSE(game.IsMissionHalted());
  }
  EXPECT_TRUE(game.IsMissionHalted());
}

TEST_F(TickFixture, WhileAMissionLoadsTheClockStandsStillButThePipelineRuns) {
  game.Rules().networkGame = false;
  game.flow.loading = 1;
  auto* ship = new simtest::CDrivenShip(container->NewId(), kClass38Gunner, 0, false, 1.0);
  ship->SetPosition({1000, 1000});
  container->AddMobile(ship);
  ship->SetActiveByDistance(0);
  game.SetPlayerShipPointers(ship, nullptr, nullptr);
  ASSERT_TRUE(container->RebuildActiveSet());
  Tick(0);
  Tick(0);
  EXPECT_EQ(mission->tickCounter, 0u);
  // The precise position shows a move of less than one unit, which whole coordinates could hide.
  EXPECT_NE(ship->GetPrecisePosition().y, 1000.0) << "the container still updated";
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

}  // namespace
