// The launch's way home: its recall by state, the return point beside its moving ship, the
// meeting partner recalled with it, and its coming aboard with what it carries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/Cargo.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

struct LaunchFixture : ::testing::Test {
  SimFixture f;
  std::vector<CLaunch*> putOut;

  // A launch belongs to its ship, which deletes it: none is left for the container to delete.
  void TearDown() override {
    for (CLaunch* launch : putOut)
      if (f.container->GetMobile(launch->GetId()) == launch) f.container->UnregisterMobile(launch->GetId());
  }

  // A ship's own launch, away at a point on a two-point route toward it, in a state.
  CLaunch* PutOut(CMobileShip* ship, IntPoint at, uint32_t state) {
    // As a launch is given an id when it is first sent.
    ship->SetLaunch(std::make_unique<CLaunch>("Captain Test", f.container->NewId(), true, ship->GetNation()));
    CLaunch* launch = ship->GetLaunch();
    f.Register(launch, at);
    launch->SetActiveByDistance(0);
    WaypointRouteRecord route;
    route.count = 2;
    route.points[0] = at;
    route.points[1] = {at.x + 400, at.y};
    launch->SetRoute(route, false);
    launch->SetLaunchState(state);
    putOut.push_back(launch);
    return launch;
  }

  std::vector<std::string> Sounds() const {
    std::vector<std::string> files;
    for (const auto& s : f.host.sounds) files.push_back(s.file);
    return files;
  }

  static IntPoint NextPoint(const CLaunch& launch) {
    const IntPoint* next = launch.GetRoute() != nullptr ? launch.GetRoute()->GetNextPoint() : nullptr;
    return next != nullptr ? *next : IntPoint{-1, -1};
  }
};

constexpr const char* kAnglishVoice = "Sounds\\Anglish Dialog\\Launch_Returning1.wav";
constexpr const char* kDarnVoice = "Sounds\\Darn Dialog\\Launch_Returning2.wav";

TEST_F(LaunchFixture, ARecallSendsTheLaunchHomeByItsState) {
  struct Case {
    uint32_t state;
    uint32_t after;
    bool heard;  // the returning voice, for a ship that is not the player's
  };
  const Case cases[] = {
      {kLaunchToPort, kLaunchReturning, true},
      {kLaunchDocked, kLaunchReturning, true},
      {kLaunchReturning, kLaunchReturning, true},
      {kLaunchToMeeting, kLaunchReturningFromMeeting, false},
      {kLaunchWaiting, kLaunchReturningFromMeeting, false},
      {kLaunchExchanged, kLaunchReturningFromMeeting, false},
      {kLaunchReturningFromMeeting, kLaunchReturningFromMeeting, false},
      {kLaunchLifeboat, kLaunchLifeboat, false},
      {kLaunchSurvivors, kLaunchSurvivors, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    f.host.sounds.clear();
    CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
    CLaunch* launch = PutOut(ship, {1000, 1200}, c.state);
    ASSERT_NE(launch, nullptr);
    const IntPoint outward = NextPoint(*launch);
    launch->Recall();
    EXPECT_EQ(launch->GetLaunchState(), c.after);
    const bool homeward = c.after == kLaunchReturning || c.after == kLaunchReturningFromMeeting;
    EXPECT_EQ(NextPoint(*launch), homeward ? (IntPoint{1000, 1012}) : outward) << "12 units from the ship toward it";
    EXPECT_EQ(Sounds(), c.heard ? std::vector<std::string>{kAnglishVoice} : std::vector<std::string>{});
  }
  // Aboard, the launch is no mobile of the container: nothing happens.
  CMobileShip* ship = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0);
  ship->GetLaunch()->Recall();
  EXPECT_EQ(ship->GetLaunch()->GetLaunchState(), kLaunchAboard);
}

TEST_F(LaunchFixture, TheReturnPointLiesBesideTheShipAcrossTheSeamBothWays) {
  const int32_t w = SimFixture::kWidth;
  struct Case {
    IntPoint ship;
    IntPoint launch;
    IntPoint expected;
  };
  const Case cases[] = {
      {{1000, 1000}, {1300, 1000}, {1012, 1000}},
      {{1000, 1000}, {1000, 700}, {1000, 988}},
      {{1000, 1000}, {1300, 1400}, {1007, 1010}},  // 12 x (0.6, 0.8), rounded
      {{10, 1000}, {w - 30, 1000}, {-2, 1000}},    // the launch lies west, over the seam
      {{w - 10, 1000}, {30, 1000}, {w + 2, 1000}},  // and east
  };
  for (const Case& c : cases) {
    CMobileShip* ship = f.AddShip(kClass38Gunner, c.ship, 0.0);
    CLaunch* launch = PutOut(ship, c.launch, kLaunchToPort);
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->ReturnPoint(), c.expected) << c.launch.x << "," << c.launch.y;
  }
}

TEST_F(LaunchFixture, RecallingOneOfTwoMeetingLaunchesBringsBothHomeEachHeardOnce) {
  CMobileShip* own = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 1, false);
  CMobileShip* other = f.AddShip(kClass38Gunner, {1400, 1000}, 0.0, 0);
  f.MakePlayer(own);
  f.host.missionTick = 1;  // the second voice
  CLaunch* a = PutOut(own, {1100, 1000}, kLaunchToMeeting);
  CLaunch* b = PutOut(other, {1300, 1000}, kLaunchWaiting);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->SetPartnerLaunch(b->GetId()));
  EXPECT_TRUE(b->SetPartnerLaunch(a->GetId()));
  EXPECT_FALSE(a->SetPartnerLaunch(own->GetId())) << "a ship is no launch";
  a->SetPartnerLaunch(b->GetId());
  a->Recall();
  EXPECT_EQ(a->GetLaunchState(), kLaunchReturningFromMeeting);
  EXPECT_EQ(b->GetLaunchState(), kLaunchReturningFromMeeting);
  EXPECT_EQ(NextPoint(*a), (IntPoint{1012, 1000}));
  EXPECT_EQ(NextPoint(*b), (IntPoint{1388, 1000}));
  EXPECT_EQ(a->GetPartnerLaunchId(), kNoMobile);
  EXPECT_EQ(b->GetPartnerLaunchId(), kNoMobile);
  // Only the player's own launch is heard coming back from a meeting, in its nation's voice.
  EXPECT_EQ(Sounds(), std::vector<std::string>{kDarnVoice});
}

TEST_F(LaunchFixture, ADockedLaunchWhoseMarinesWentAshoreComesAboardWithItsGoldAndGoods) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  ship->SetTradeStopped(true);
  CLaunch* launch = PutOut(ship, {1000, 1200}, kLaunchDocked);
  ASSERT_NE(launch, nullptr);
  ASSERT_NE(launch->GetCargo(), nullptr);
  ASSERT_NE(ship->GetCargo(), nullptr);
  const uint32_t gold = ship->GetCargo()->GetGold();
  launch->GetCargo()->AddGold(200, nullptr);
  launch->tradeGold = 50;
  launch->marines = 1;
  const uint16_t id = launch->GetId();
  launch->Recall();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);
  EXPECT_EQ(launch->marines, 0);
  EXPECT_EQ(f.container->GetMobile(id), nullptr) << "out of the container";
  EXPECT_EQ(ship->GetLaunch(), launch) << "still its ship's";
  EXPECT_EQ(ship->GetCargo()->GetGold(), gold + 250);
  EXPECT_EQ(launch->GetCargo()->GetGold(), 0u);
  EXPECT_EQ(launch->tradeGold, 0u);
  EXPECT_FALSE(ship->IsTradeStopped());
  EXPECT_EQ(launch->GetFlags() & mobileflag::kAwake, 0);
  EXPECT_EQ(f.host.released, std::vector<uint16_t>{id}) << "its picture goes";
  EXPECT_TRUE(Sounds().empty()) << "no voice: the launch is back at once";
}

}  // namespace
