// The launch's way home: its recall by state, the return point beside its moving ship, the
// meeting partner recalled with it, and its coming aboard with what it carries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/GunShot.h"
#include "sim/MarineParty.h"
#include "sim/Port.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// A world plus the launches a test has put to sea. putOut borrows its pointers, and TearDown reads
// each launch's id through them, so a launch belongs in the list only if it is still alive at the
// end of the test. One that the container deletes or takes over must stay out of it.
struct LaunchFixture : ::testing::Test {
  SimFixture f;
  std::vector<CLaunch*> putOut;

  // A launch belongs to its ship, which deletes it: none is left for the container to delete.
  void TearDown() override {
    // A launch that came back aboard has already left the container, so an id is unregistered only
    // while the container still maps it to this very launch.
    for (CLaunch* launch : putOut)
      if (f.container->GetMobile(launch->GetId()) == launch) f.container->UnregisterMobile(launch->GetId());
  }

  // A ship's own launch, away at a point on a two-point route toward it, in a state.
  CLaunch* PutOut(CMobileShip* ship, IntPoint at, uint32_t state) {
    // As a launch is given an id when it is first sent.
    ship->SetLaunch(std::make_unique<CLaunch>("Captain Test", f.container->NewId(), true, ship->GetNation()));
    // The ship owns the launch now, in place of the one it came with; the pointer is borrowed and
    // lasts as long as the ship keeps that launch.
    CLaunch* launch = ship->GetLaunch();
    f.Register(launch, at);
    launch->SetActiveByDistance(0);
    // The route starts at the launch and runs 400 units along x. Neither point is a return point
    // the tests expect, so a changed next point shows that a recall laid a new route.
    WaypointRouteRecord route;
    route.count = 2;
    route.points[0] = at;
    route.points[1] = {at.x + 400, at.y};
    launch->SetRoute(route, false);
    launch->SetLaunchState(state);
    putOut.push_back(launch);
    return launch;
  }

  // Only the file names, in the order played. Comparing the whole list checks the number of sounds
  // as well as which ones they were.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> files;
    for (const auto& s : f.host.sounds) files.push_back(s.file);
    return files;
  }

  // A launch without a route, or with no point left on it, gives (-1, -1), so a comparison fails
  // with a readable value instead of following a null pointer.
  static IntPoint NextPoint(const CLaunch& launch) {
    const IntPoint* next = launch.GetRoute() != nullptr ? launch.GetRoute()->GetNextPoint() : nullptr;
    return next != nullptr ? *next : IntPoint{-1, -1};
  }
};

// The folder goes by the nation of the launch's ship and the final digit by the host's
// missionTick: 1 when a test leaves the tick alone, 2 when it is set to 1.
constexpr const char* kAnglishVoice = "Sounds\\Anglish Dialog\\Launch_Returning1.wav";
constexpr const char* kDarnVoice = "Sounds\\Darn Dialog\\Launch_Returning2.wav";

TEST_F(LaunchFixture, ARecallSendsTheLaunchHomeByItsState) {
  struct Case {
    uint32_t state;
    uint32_t after;
    bool heard;  // the returning voice, for a ship that is not the player's
  };
  // A launch already returning is sent home afresh and heard again. The meeting states share one
  // homeward state and stay silent here. A lifeboat and a survivors' boat have no ship to go to,
  // so state and route must both stay as they were.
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
    // The host is shared by all the cases; without this the voice of an earlier case would be
    // counted in the next.
    f.host.sounds.clear();
    CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
    CLaunch* launch = PutOut(ship, {1000, 1200}, c.state);
    ASSERT_NE(launch, nullptr);
    // Read before the recall, because the two boats that ignore it are checked against this point.
    const IntPoint outward = NextPoint(*launch);
    launch->Recall();
    EXPECT_EQ(launch->GetLaunchState(), c.after);
    const bool homeward = c.after == kLaunchReturning || c.after == kLaunchReturningFromMeeting;
    // The ship is at (1000, 1000) and the launch 200 units away along y, so the point is y 1000 +
    // 12 = 1012 with x unchanged.
    EXPECT_EQ(NextPoint(*launch), homeward ? (IntPoint{1000, 1012}) : outward) << "12 units from the ship toward it";
    EXPECT_EQ(Sounds(), c.heard ? std::vector<std::string>{kAnglishVoice} : std::vector<std::string>{});
  }
  // Aboard, the launch is no mobile of the container: nothing happens.
  CMobileShip* ship = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0);
  // A ship from AddShip already carries a launch, so this one has never been through PutOut.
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
  // The direction is taken the short way round the world, and the result is not wrapped. With the
  // ship at x 10 and the launch at w - 30, the launch is 40 units west, so the point is 10 - 12 =
  // -2, not w - 2. In the diagonal case the offset (300, 400) has length 500, giving (7.2, 9.6),
  // rounded to (7, 10).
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
  // The partner is held by id, and the id is accepted only if it belongs to a launch. The link is
  // set on each side separately.
  EXPECT_TRUE(a->SetPartnerLaunch(b->GetId()));
  EXPECT_TRUE(b->SetPartnerLaunch(a->GetId()));
  EXPECT_FALSE(a->SetPartnerLaunch(own->GetId())) << "a ship is no launch";
  // Set again so that the recall does not depend on what the refused call left as the partner.
  a->SetPartnerLaunch(b->GetId());
  a->Recall();
  EXPECT_EQ(a->GetLaunchState(), kLaunchReturningFromMeeting);
  EXPECT_EQ(b->GetLaunchState(), kLaunchReturningFromMeeting);
  EXPECT_EQ(NextPoint(*a), (IntPoint{1012, 1000}));
  // b heads for its own ship, not a's: 1400 - 12 = 1388, since it lies west of that ship.
  EXPECT_EQ(NextPoint(*b), (IntPoint{1388, 1000}));
  // The recall reached b through a's partner id, and it must undo the link on both sides.
  EXPECT_EQ(a->GetPartnerLaunchId(), kNoMobile);
  EXPECT_EQ(b->GetPartnerLaunchId(), kNoMobile);
  // Only the player's own launch is heard coming back from a meeting, in its nation's voice.
  EXPECT_EQ(Sounds(), std::vector<std::string>{kDarnVoice});
}

// With marines ashore a docked launch skips the trip: the recall puts it aboard at once, where the
// docked case without marines is sent along a route.
TEST_F(LaunchFixture, ADockedLaunchWhoseMarinesWentAshoreComesAboardWithItsGoldAndGoods) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  // Set beforehand, so that finding it false at the end shows that coming aboard lifted it.
  ship->SetTradeStopped(true);
  CLaunch* launch = PutOut(ship, {1000, 1200}, kLaunchDocked);
  ASSERT_NE(launch, nullptr);
  ASSERT_NE(launch->GetCargo(), nullptr);
  ASSERT_NE(ship->GetCargo(), nullptr);
  const uint32_t gold = ship->GetCargo()->GetGold();
  launch->GetCargo()->AddGold(200, nullptr);
  launch->tradeGold = 50;
  launch->marines = 1;
  // Taken before the recall, so the later checks use the id the container and the host knew the
  // launch by.
  const uint16_t id = launch->GetId();
  launch->Recall();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);
  EXPECT_EQ(launch->marines, 0);
  EXPECT_EQ(f.container->GetMobile(id), nullptr) << "out of the container";
  EXPECT_EQ(ship->GetLaunch(), launch) << "still its ship's";
  // Both purses come across: 200 from the launch's cargo and 50 of tradeGold.
  EXPECT_EQ(ship->GetCargo()->GetGold(), gold + 250);
  EXPECT_EQ(launch->GetCargo()->GetGold(), 0u);
  EXPECT_EQ(launch->tradeGold, 0u);
  EXPECT_FALSE(ship->IsTradeStopped());
  EXPECT_EQ(launch->GetFlags() & mobileflag::kAwake, 0);
  EXPECT_EQ(f.host.released, std::vector<uint16_t>{id}) << "its picture goes";
  EXPECT_TRUE(Sounds().empty()) << "no voice: the launch is back at once";
}

// The crates of a kind in a cargo.
uint32_t Crates(const CCargo& cargo, uint32_t kind) {
  // Sums the crates in each box, not the boxes, over every list of the cargo, so a kind split
  // among several boxes is counted in full. A kind that is not there gives 0.
  uint32_t n = 0;
  for (int list = 0; list < CCargo::kLists; ++list)
    for (const CSupplyBox& box : cargo.GetList(list).GetBoxes()) n += box.kind == kind ? box.count : 0;
  return n;
}

TEST_F(LaunchFixture, ALaunchSentToAPortStartsBesideItsShipHeadingStraightAtTheDockAndSlowsCloseIn) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  // The port lies 200 units due north of the ship, y growing southward, so the launch starts at y
  // 1000 - 12 = 988.
  CPort port("Gull Rock", 0, 0, 2, 1000, 800, 0, 1, -1);
  CLaunch* launch = ship->GetLaunch();
  putOut.push_back(launch);
  ASSERT_TRUE(launch->SendToPort(&port, 0, {}));
  EXPECT_EQ(launch->GetPosition(), (IntPoint{1000, 988})) << "12 units toward the port";
  EXPECT_DOUBLE_EQ(launch->GetAttitude()->heading, 0.0) << "due north, at the port";
  EXPECT_EQ(launch->GetNextWaypoint(), port.GetDockPoint());
  EXPECT_NE(launch->GetId(), kNoMobile);
  EXPECT_EQ(f.container->GetMobile(launch->GetId()), launch);
  EXPECT_TRUE(launch->IsOutboundFrom(ship));
  // The way by the distance to the dock: full from 96 units, distance / 96 closer in, 0.1 at
  // the least.
  const struct {
    // At 48 units the share is 48 / 96 = 0.5. At 9 units it would be about 0.094 and at 2 about
    // 0.02, so both are raised to 0.1.
    int32_t distance;
    double share;
  } cases[] = {{188, 1.0}, {96, 1.0}, {48, 0.5}, {24, 0.25}, {9, 0.1}, {2, 0.1}};
  double full = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    SimFixture::Place(*launch, {1000, 800 + c.distance});
    launch->Integrate(1.0);
    const double way = Length(launch->GetKinematics()->drive);
    // The first row sets the full way that all the others are measured against, so the table has
    // to begin with a share of 1.0.
    if (c.share == 1.0 && full == 0.0) full = way;
    EXPECT_NEAR(way, full * c.share, full * 1e-9);
  }
  // Off the bearing by 90 degrees the launch slows by half.
  SimFixture::Place(*launch, {1000, 800 + 188});
  // The dock still bears due north, so a heading of 90 is 90 degrees off. At 188 units the
  // distance no longer slows the launch, which leaves the angle as the only cause.
  launch->SetHeading(90.0);
  SimFixture::Turn(*launch, 90.0);
  launch->Integrate(1.0);
  EXPECT_NEAR(Length(launch->GetKinematics()->drive), full * 0.5, full * 0.02);
}

TEST_F(LaunchFixture, ALaunchShotOnItsWayIsBackAboardWithItsLoadAndAShotLifeboatGoes) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* enemy = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0, 1);
  CPort port("Gull Rock", 0, 0, 2, 1000, 600, 0, 1, -1);
  CLaunch* launch = ship->GetLaunch();
  putOut.push_back(launch);
  CSupplyBoxList goods;
  goods.Add(CSupplyBox(12, 300.0f, 100, 3), 0);
  const uint32_t gold = ship->GetCargo()->GetGold();
  const uint32_t crates = Crates(*ship->GetCargo(), 12);
  ASSERT_TRUE(launch->SendToPort(&port, 40, goods));
  // Goods the launch was still to receive, as opposed to its load: the list must be empty once it
  // is aboard.
  launch->goodsToReceive.Add(CSupplyBox(0, 0.0f, 0, 2), 0);
  CGunShot shot(enemy->GetId());
  EXPECT_TRUE(launch->OnProjectileHit(&shot, launch->GetPosition()));
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);
  EXPECT_EQ(f.container->GetMobile(launch->GetId()), nullptr);
  // SendToPort loads the gold and goods it is handed without taking them from the ship's cargo, so
  // the ship ends 40 gold and 3 crates above where it began.
  EXPECT_EQ(ship->GetCargo()->GetGold(), gold + 40) << "nothing it carried is lost";
  EXPECT_EQ(Crates(*ship->GetCargo(), 12), crates + 3);
  EXPECT_TRUE(launch->goodsToReceive.GetBoxes().empty());
  // It can be sent again.
  EXPECT_TRUE(launch->SendToPort(&port, 0, {}));
  // The second trip was sent without goods, so crates found here would mean the first load had
  // been copied to the ship rather than moved.
  EXPECT_EQ(Crates(*launch->GetCargo(), 12), 0u);

  // A lifeboat hit is marked for the container's next pass, which deletes it.
  CLaunch* boat = CreateLaunch(*f.container, "Captain Boat", 0, {1200, 1200}, 0.0, true, 0);
  ASSERT_NE(boat, nullptr);
  const uint16_t id = boat->GetId();
  EXPECT_TRUE(boat->OnProjectileHit(&shot, boat->GetPosition()));
  EXPECT_NE(boat->GetFlags() & mobileflag::kPendingRemoval, 0);
  f.MakePlayer(ship);
  f.container->RebuildActiveSet();
  f.container->UpdateMobiles();  // sorted by distance, awake in its slot
  f.container->UpdateMobiles();
  EXPECT_EQ(f.container->GetMobile(id), nullptr);
  f.MakePlayer(nullptr);
}

TEST_F(LaunchFixture, ALaunchPickedUpByAnotherShipGivesItsLoadOnceAndItsOwnShipTakesItsMarinesBack) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* other = f.AddShip(kClass38Gunner, {1000, 700}, 0.0);
  CPort port("Gull Rock", 0, 0, 2, 1000, 400, 0, 1, -1);
  CLaunch* launch = ship->GetLaunch();
  putOut.push_back(launch);
  CSupplyBoxList goods;
  goods.Add(CSupplyBox(12, 300.0f, 100, 3), 0);
  const uint32_t ours = Crates(*ship->GetCargo(), 12);
  const uint32_t theirs = Crates(*other->GetCargo(), 12);
  ASSERT_TRUE(launch->SendToPort(&port, 0, goods));
  EXPECT_TRUE(f.container->HandleBoatContact(launch, other, 0));
  // The load is handed over before the launch goes back to its own ship, so the 3 crates turn up
  // once: with the taker, and not at home.
  EXPECT_EQ(Crates(*other->GetCargo(), 12), theirs + 3) << "the taker has the goods";
  EXPECT_EQ(Crates(*ship->GetCargo(), 12), ours) << "and the launch brings no copy home";
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);

  // Marines picked up by their own ship are back in its crew.
  auto& crew = *static_cast<CCrewWithSails*>(ship->GetCrew());
  const uint32_t men = crew.GetMen();
  // All the weight goes to one job target, and the crew ticks until 20 men are on the marines job.
  // The limit of 400 ticks ends the loop even if that number is never reached.
  crew.SetJobTargets({0.0, 0.0, 0.0, 0.0, 1.0});
  for (int i = 0; i < 400 && crew.GetMenOnJob(kJobMarines) < 20; ++i) crew.Tick();
  ship->LaunchMarineAssault(&port);
  ASSERT_EQ(launch->GetLaunchState(), kLaunchToPort);
  EXPECT_GT(launch->GetMarinesAboard(), 0u);
  EXPECT_EQ(crew.GetMen(), men) << "counted while away";
  // The launch has only just been sent off and is still outbound. Setting the state by hand makes
  // this contact a homecoming without sailing the route.
  launch->SetLaunchState(kLaunchReturning);
  EXPECT_TRUE(f.container->HandleBoatContact(launch, ship, 0));
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);
  EXPECT_EQ(launch->GetMarinesAboard(), 0u);
  EXPECT_EQ(crew.GetMen(), men) << "and back aboard";
}

TEST_F(LaunchFixture, ALaunchAwayWhenItsShipLeavesTheWorldKeepsItsLoadAsTheSurvivorsBoat) {
  f.host.missionInPlay = true;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CPort port("Gull Rock", 0, 0, 2, 1000, 400, 0, 1, -1);
  CLaunch* launch = ship->GetLaunch();
  // The launch is not added to putOut, because losing its ship hands it over to the container,
  // which must then still have it to delete.
  CSupplyBoxList goods;
  goods.Add(CSupplyBox(12, 300.0f, 100, 3), 0);
  ASSERT_TRUE(launch->SendToPort(&port, 70, goods));
  const uint16_t id = launch->GetId();
  f.container->RemoveMobile(ship->GetId());
  ASSERT_EQ(f.container->GetMobile(id), launch) << "the container has the boat now";
  EXPECT_EQ(launch->GetLaunchState(), kLaunchSurvivors);
  EXPECT_EQ(launch->GetMotherShip(), nullptr);
  EXPECT_EQ(Crates(*launch->GetCargo(), 12), 3u);
  EXPECT_EQ(launch->GetCargo()->GetGold(), 70u);
  // The port's countdown, were it docked, sends a survivors' boat nowhere.
  launch->ReturnToShip();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchSurvivors);
}

TEST_F(LaunchFixture, ShipOrdersAreRefusedWhileTheLaunchIsAwayOrWithoutMarines) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* other = f.AddShip(kClass38Gunner, {1400, 1000}, 0.0, 0);
  f.MakePlayer(ship);
  CPort port("Gull Rock", 0, 0, 2, 1000, 400, 0, 1, -1);
  // Gives the latest message only, or an empty string. Each text expected below differs from the
  // one before, so an order that said nothing would fail on the stale message.
  auto said = [&] { return f.host.messages.empty() ? std::string() : f.host.messages.back().first; };
  auto& crew = *static_cast<CCrewWithSails*>(ship->GetCrew());
  // The target goes to 0 and the men on the job are taken off it, so the assault is refused for
  // want of marines and not because the launch is away.
  crew.SetJobTarget(kJobMarines, 0.0);
  crew.TakeMarinesForLaunch();  // nobody left on the marines job
  ASSERT_EQ(crew.GetMenOnJob(kJobMarines), 0u);
  ship->LaunchMarineAssault(&port);
  EXPECT_EQ(said(), "Sir, we need to put men in marines to launch an assault.");
  ship->LaunchMarineAssault(nullptr);
  EXPECT_EQ(f.host.SoundFiles().back(), "Sounds\\Anglish Dialog\\Sorry_captain1.wav");
  EXPECT_FALSE(ship->GetLaunch()->IsAway());
  ship->SendLaunchToShip(other, false, true);
  EXPECT_EQ(said(), "Sorry Captain, they don't seem to want to trade with us.") << "no mission";
  putOut.push_back(other->GetLaunch());
  // Their launch goes away first while ours is still aboard, so the next refusal can only be about
  // theirs.
  ASSERT_TRUE(other->GetLaunch()->SendToPort(&port, 0, {}));
  ship->SendLaunchToShip(other, true, true);
  EXPECT_EQ(said(), "Sorry Captain, we have to wait for their launch to return.");
  putOut.push_back(ship->GetLaunch());
  ship->SendLaunchToPort(&port);
  ASSERT_TRUE(ship->GetLaunch()->IsAway());
  // Both launches are away by now, and the message is about ours: the ship's own launch is checked
  // before the other's.
  ship->SendLaunchToShip(other, true, true);
  EXPECT_EQ(said(), "Sorry Captain, we have to wait for our launch to return.");
  const IntPoint next = ship->GetLaunch()->GetNextWaypoint();
  ship->SendLaunchToPort(&port);
  EXPECT_EQ(said(), "Sorry Captain, we have to wait for the launch to return.");
  EXPECT_EQ(ship->GetLaunch()->GetNextWaypoint(), next) << "only the message";
  f.MakePlayer(nullptr);
}

// A plain test without the fixture, so no TearDown unregisters the launch: f is destroyed with it
// still in the container, and freeing it twice there would be the failure.
TEST(LaunchAtTheEnd, AContainerDeletedWithALaunchAwayNearerThanItsShipFreesEachOnce) {
  // The launch lies nearer the player's ship than its own ship does, so the entries sorted by
  // distance put it first; its ship deletes it with the container.
  SimFixture f;
  CPort port("Gull Rock", 0, 0, 2, 1000, 1000, 0, 1, -1);
  CMobileShip* player = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  // The launch starts 12 units from its ship toward the port, at x 1588. That is 588 units from
  // the player against the ship's 600.
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1600, 1000}, 0.0);
  f.MakePlayer(player);
  ASSERT_TRUE(ship->GetLaunch()->SendToPort(&port, 0, {}));
  f.container->RebuildActiveSet();
  f.container->UpdateMobiles();
  f.MakePlayer(nullptr);
  // Confirms that the launch is still registered just before f goes out of scope, without which
  // the test would prove nothing.
  EXPECT_EQ(f.container->GetMobile(ship->GetLaunch()->GetId()), ship->GetLaunch());
}

}  // namespace
