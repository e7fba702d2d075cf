// The sample campaign's mission to take a port, played by the whole program: the player's ship
// comes off the port, puts men to the marines, sends them in the launch, and the marines take
// the port, which wins the mission.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/World.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// The Anglish campaign's fourth mission: take a port for the nation, and keep the merchant.
constexpr int32_t kSide = 0;
constexpr uint32_t kMission = 4;
constexpr uint32_t kMostTicks = 3000;
constexpr double kOffDock = 200.0;

struct AssaultMission : harness::CampaignFixture {
  void Tick() { h.Advance(CMainFrame::kTickDelayMs); }
};

TEST_F(AssaultMission, TheSampleMissionToTakeAPortIsWonByTheMarines) {
  Play(kSide, kMission);
  game.flow.loading = 0;
  game.ShowSeaView();
  CMission& mission = *game.Mission();
  const CMission::CMissionObjective* take = nullptr;
  for (const CMission::CMissionObjective& o : mission.winList)
    if (o.type == CMission::kPortOfNation) take = &o;
  ASSERT_NE(take, nullptr) << "the mission is won by taking a port";
  CPort* port = game.Land()->GetPort(take->subject);
  ASSERT_NE(port, nullptr);
  ASSERT_NE(port->GetNation(), static_cast<int32_t>(take->parameter));
  CMobileWithSails* ship = game.PlayerSailShip();
  ASSERT_NE(ship, nullptr);

  // Off the port's dock, hove to, with most of the men at the marines.
  const IntPoint sea = game.World()->FindSeaNear(port->GetDockPoint(), kOffDock);
  ASSERT_GE(sea.x, 0);
  simtest::MobilePlacing::Place(*ship, sea);
  const uint32_t first = static_cast<uint32_t>(ship->GetId()) << 16;
  h.Post(REQ_NEW_FURLING, first, 0);
  auto& crew = *static_cast<CCrewWithSails*>(ship->GetCrew());
  crew.SetMarinesLevel(4);
  crew.SetJobTargets({0.0, 0.0, 0.1, 0.0, 0.9});
  for (uint32_t t = 0; t < 600 && crew.GetMenOnJob(kJobMarines) < port->GetGarrisonNow() + 20; ++t) Tick();
  ASSERT_GT(crew.GetMenOnJob(kJobMarines), port->GetGarrisonNow()) << "enough marines for the garrison";

  h.Post(LAUNCH_MARINES, first, take->subject);
  h.Pump();
  ASSERT_TRUE(ship->GetLaunch()->IsAway()) << "the marines row for the port";
  int32_t result = -1;
  bool over = false;
  for (uint32_t t = 0; t < kMostTicks && !over; ++t) {
    Tick();
    over = game.Mission() == nullptr || game.Mission()->TestMissionEnd(result);
  }
  EXPECT_EQ(port->GetNation(), static_cast<int32_t>(take->parameter)) << "the marines took the port";
  EXPECT_TRUE(over);
  EXPECT_EQ(result, 1) << "and the mission is won";
}

}  // namespace
