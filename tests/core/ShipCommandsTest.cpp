// The ship-command handlers of the main frame: each message's decoding, its range checks (a
// command out of range is dropped and leaves the ship as it was), and the missing mobile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/CrewWithGuns.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/Rudder.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"

namespace {

// A started program with a game of one human-captained 38-gunner, the player's, and the plain
// router, so that what a handler posts reaches the frame.
struct ShipCommands : ::testing::Test {
  harness::GameHarness h;
  // A reference into the harness, so h has to stay declared before it: members are initialised in
  // that order.
  CGame& game = h.game();
  CMobileShip* ship = nullptr;

  // A fatal failure here makes GoogleTest skip the test's body, so the tests can use ship without
  // checking it for null.
  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {1000, 1000}, false);
    ASSERT_NE(ship, nullptr);
  }
  // The boarding test installs an observer that holds a reference to a vector local to that test.
  // It is removed here, before the harness is destroyed, so that no later message can reach the
  // dead vector.
  void TearDown() override { h.system().setDispatchObserver(nullptr); }

  // The cast is unchecked. It relies on the harness having given the player's ship a crew of this
  // kind.
  CCrewWithSails& Crew() { return *static_cast<CCrewWithSails*>(ship->GetCrew()); }
  // The first word of a ship command carries the mobile's id in its upper 16 bits; an id of 3
  // gives 0x30000.
  uint32_t First() const { return static_cast<uint32_t>(ship->GetId()) << 16; }
  // Pumping straight after the post means the handler has run when this returns, so a test can
  // check the result on its next line.
  void Send(uint32_t type, uint32_t first, uint32_t second) {
    h.Post(type, first, second);
    h.Pump();
  }
};

// What a command leaves of the ship, to compare a dropped command with no command at all.
struct ShipState {
  double furlTarget;
  bool furling;
  double orderedHeading;
  int32_t turnDirection;
  bool manualHelm;
  double rudder;
  std::vector<double> targets;
  uint32_t repairPriority;
  uint16_t lineState;
  std::vector<int32_t> shotTypes;  // the next shot of each gun
  size_t patterns;
  // Compares the members one by one, the doubles exactly. That is fair here because no time passes
  // between two snapshots, and a member added later joins the comparison by itself.
  friend bool operator==(const ShipState&, const ShipState&) = default;
};

// The initialiser is positional and must follow the order of the members. The two empty braces
// stand for targets and shotTypes, which the loops below fill.
ShipState StateOf(CMobileShip& ship) {
  auto& crew = *static_cast<CCrewWithSails*>(ship.GetCrew());
  ShipState s{crew.GetFurlTarget(), crew.IsFurling(), crew.GetOrderedHeading(), crew.GetTurnDirection(),
              crew.IsManualHelm(), ship.GetRudder()->GetAngle(), {}, crew.GetRepairPriority(),
              ship.GetGrapplingLineState(), {}, static_cast<CCrewWithGuns&>(crew).GetPatterns().GetCount()};
  for (int job = 0; job < CCrewMobileObject::kJobs; ++job) s.targets.push_back(crew.GetTargetShare(job));
  // Slots without a gun are skipped, so an index into shotTypes is not a slot number.
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
    if (const CProjectileLauncher* g = ship.GetGuns().GetGun(slot)) s.shotTypes.push_back(g->GetSelectedShotType());
  return s;
}

// All cases run on one ship without a reset, so each starts from what the earlier ones left.
TEST_F(ShipCommands, EachCommandDecodesItsWordsAndDropsWhatIsOutOfRange) {
  using Check = std::function<void(ShipCommands&)>;
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t second;
    bool taken;
    // A taken case must supply this, since calling an empty std::function throws; dropped cases
    // leave it empty.
    Check check;  // for a command taken
  };
  const Case cases[] = {
      {"furling level 13", REQ_NEW_FURLING, 13, true, [](ShipCommands& t) { EXPECT_EQ(t.Crew().GetFurlTarget(), 1.0); }},
      {"furling level 0", REQ_NEW_FURLING, 0, true, [](ShipCommands& t) { EXPECT_EQ(t.Crew().GetFurlTarget(), 0.0); }},
      {"furling level 14", REQ_NEW_FURLING, 14, false, {}},
      {"heading 270 to port", REQ_NEW_HEADING, 270 | 0x200, true,
       [](ShipCommands& t) {
         // 270 | 0x200 is 0x30E: the degrees sit in the low nine bits and 0x200 asks for the turn
         // to port. Nine bits can also hold 360 to 511, which is why those two values are tried
         // below.
         EXPECT_EQ(t.Crew().GetOrderedHeading(), 270.0);
         EXPECT_EQ(t.Crew().GetTurnDirection(), -1);
       }},
      {"heading 90 to starboard", REQ_NEW_HEADING, 90, true,
       [](ShipCommands& t) { EXPECT_EQ(t.Crew().GetOrderedHeading(), 90.0); }},
      {"heading 360", REQ_NEW_HEADING, 360, false, {}},
      {"heading 511", REQ_NEW_HEADING, 511, false, {}},
      {"rudder 0 and manual helm on", SET_RUDDER, 0x180, true,
       [](ShipCommands& t) {
         // 0x180 is 0x100, which turns manual helm on, over a low byte of 0x80, which gives angle
         // 0. The 0xC8 case below lies above 0x80 and gives a positive angle.
         EXPECT_EQ(t.ship->GetRudder()->GetAngle(), 0.0);
         EXPECT_TRUE(t.Crew().IsManualHelm());
       }},
      {"rudder 0x300: the second test wins", SET_RUDDER, 0x300, true,
       [](ShipCommands& t) { EXPECT_FALSE(t.Crew().IsManualHelm()); }},
      {"rudder hard to starboard", SET_RUDDER, 0xC8, true,
       [](ShipCommands& t) { EXPECT_GT(t.ship->GetRudder()->GetAngle(), 0.0); }},
      {"half the men to the sails", CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(30, 60, kJobSailors), true,
       [](ShipCommands& t) {
         // 30 of 60 asks for a share of 0.5, but the crew caps it at the job's largest share, so
         // the smaller of the two is expected. The slider keeps the 30 that was sent.
         EXPECT_NEAR(t.Crew().GetTargetShare(kJobSailors), std::min(0.5, t.Crew().GetMaxShare(kJobSailors)), 1e-12);
         EXPECT_EQ(t.h.windows().SeaView()->crewSliders[kJobSailors], 30u) << "the player's slider follows";
       }},
      {"men on job 5", CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(10, 60, 5), false, {}},
      {"men on a slider of no length", CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(10, 0, kJobRepair), false, {}},
      {"men past the slider's end", CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(61, 60, kJobRepair), false, {}},
      {"repair the sails", REPAIR_CREW_EMPHASIS, 2, true,
       [](ShipCommands& t) { EXPECT_EQ(t.Crew().GetRepairPriority(), 2u); }},
      {"repair priority 4", REPAIR_CREW_EMPHASIS, 4, false, {}},
      {"reel the line in", GRAPPLING_LINE_REEL_STATE, 2, true,
       [](ShipCommands& t) { EXPECT_EQ(t.ship->GetGrapplingLineState(), 2u); }},
      {"line state 3", GRAPPLING_LINE_REEL_STATE, 3, false, {}},
      // Corners 2 and 41 take every side gun; the player's crew starts with nobody at the guns.
      {"a broadside with no men at the guns", REQ_GUNFIRE, words::EncodeGunFire({2, 41, 3, false, false, 0, 0, -1}),
       true, [](ShipCommands& t) { EXPECT_EQ(StateOf(*t.ship).patterns, 0u) << "refused by the crew"; }},
      {"chain shot for the broadside", CHANGE_SHOT_TYPE, words::EncodeShotType({2, 41, 3, 2}), true,
       [](ShipCommands& t) {
         // Slots 80 and 117 both take type 2 from the one order. Slot 124 keeps the 0 it started
         // with, which shows that the order picks guns by kind as well as by corner.
         EXPECT_EQ(t.ship->GetGuns().GetGun(80)->GetSelectedShotType(), 2);
         EXPECT_EQ(t.ship->GetGuns().GetGun(117)->GetSelectedShotType(), 2);
         EXPECT_EQ(t.ship->GetGuns().GetGun(124)->GetSelectedShotType(), 0) << "the carronades are not in it";
       }},
      {"shot type 3", CHANGE_SHOT_TYPE, words::EncodeShotType({2, 41, 3, 3}), false, {}},
  };
  h.process().ticking = 1;  // fire orders need a running game
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so the baseline includes earlier commands: heading 360 must leave
    // the ordered heading at the 90 set just before it.
    const ShipState before = StateOf(*ship);
    Send(c.type, First(), c.second);
    if (c.taken) c.check(*this);
    else EXPECT_EQ(StateOf(*ship), before) << "a command out of range leaves the ship as it was";
  }
  h.process().ticking = 0;
}

TEST_F(ShipCommands, CommandsForNoMobileOrTheWrongKindAreDropped) {
  // A mobile that exists and is active but is no ship. Its id can be looked up, so a command for
  // it has to be dropped for its kind and not for a missing object.
  CMobileObject* whale = new CMobileObject(game.Mobiles()->NewId(), kClassWhaleLarge, 1, 1, true);
  whale->SetPosition({1500, 1500});
  ASSERT_TRUE(game.Mobiles()->AddMobile(whale));
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  const ShipState before = StateOf(*ship);
  const uint32_t whaleWord = static_cast<uint32_t>(whale->GetId()) << 16;
  h.process().ticking = 1;
  for (uint32_t type : {REQ_NEW_FURLING, REQ_GUNFIRE, REQ_NEW_HEADING, SET_RUDDER, CHANGE_SHOT_TYPE, CHANGE_MEN_ON_JOB,
                        REPAIR_CREW_EMPHASIS, GRAPPLING_LINE_REEL_STATE, CUT_GRAPPLING_LINE, START_BOARDING,
                        LAUNCH_CARGO, LAUNCH_GOLD, LAUNCH_TO_PORT, LAUNCH_TO_SHIP, LAUNCH_MARINES, LAUNCH_RECALL}) {
    // The second word, 1, is a valid furling level and a valid heading, so for those commands the
    // range check cannot be what drops them.
    Send(type, whaleWord, 1);          // a whale has no sailing crew, no line
    Send(type, 0x7777u << 16, 1);      // an id that names no mobile
  }
  EXPECT_EQ(StateOf(*ship), before);
  // ShipState does not cover the launch, so it is checked separately.
  EXPECT_FALSE(ship->GetLaunch()->IsAway());
  // The player's own ship with a port that is not there, or another ship that is none.
  Send(LAUNCH_TO_PORT, First(), 0);
  Send(LAUNCH_MARINES, First(), words::kNoPortTarget);
  Send(LAUNCH_TO_SHIP, First(), whale->GetId());
  EXPECT_FALSE(ship->GetLaunch()->IsAway());
  h.process().ticking = 0;
  // The whale has to outlast the commands above, because the scuttle orders below name it.
  EXPECT_EQ(game.Mobiles()->GetMobile(whale->GetId()), whale);
  Send(SCUTTLE_ENEMY_SHIP, First(), 0x7777);
  Send(SCUTTLE_ENEMY_SHIP, First(), whale->GetId());
  // Scuttling marks the mobile for removal and does not delete it at once, so its flags can still
  // be read here.
  EXPECT_NE(whale->GetFlags() & mobileflag::kPendingRemoval, 0) << "the named mobile goes, not the first word's";
  EXPECT_EQ(ship->GetFlags() & mobileflag::kPendingRemoval, 0);
}

TEST_F(ShipCommands, AFireOrderFiresTheSelectedGunsOverTheFollowingTicks) {
  auto& crew = static_cast<CCrewWithGuns&>(Crew());
  // The crew refuses a fire order while nobody is at the guns. A fifth of the men is ordered to
  // each side, and the 25 ticks give them time to get there and load.
  crew.SetJobTarget(kJobPortGuns, 0.2);
  crew.SetJobTarget(kJobStarboardGuns, 0.2);
  for (int t = 0; t < 25; ++t) crew.Tick();
  h.process().ticking = 1;
  // The AI's starboard battery: both corners' sides, the mode keeps the starboard guns.
  Send(REQ_GUNFIRE, First(), words::EncodeGunFire({2, 41, 2, false, false, 0, 2, -1}));
  // The order is held as one pattern that fires over the crew's next ticks. Once it has run, the
  // count is back at 0.
  ASSERT_EQ(crew.GetPatterns().GetCount(), 1u);
  for (int t = 0; t < 10; ++t) crew.Tick();
  // A 38-gunner's broadside: 19 cannons and the six carronades of its plan on the starboard side.
  EXPECT_EQ(ship->GetGuns().shotsFired, 19u + 6u);
  // The port side was manned like the starboard one, so full readiness shows that the order's mode
  // held this gun back, not a lack of men.
  EXPECT_EQ(ship->GetGuns().GetGun(80)->GetReadiness(), 1.0) << "a port gun, loaded and not fired";
  EXPECT_EQ(crew.GetPatterns().GetCount(), 0u);
  EXPECT_EQ(game.players.slots[0].shotsFired, 25u) << "the player's shots are tallied";
  h.process().ticking = 0;
}

TEST_F(ShipCommands, BoardingWithoutMarinesAsksForThemAndEndsAReelIn) {
  std::vector<plat::Message> posted;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == GRAPPLING_LINE_REEL_STATE) posted.push_back(m);
  });
  Crew().SetJobTarget(kJobMarines, 0.0);
  // A new target does not move the men at once; the ticks let the marines drain away until none
  // are left.
  for (int t = 0; t < 200; ++t) Crew().Tick();
  ASSERT_EQ(Crew().GetMenOnJob(kJobMarines), 0u);
  // In a running mission whose view follows the player's ship, the sea view sends the player's
  // own reel state.
  game.flow.missionHalted = 0;
  game.MainViewport()->SetTrackedId(ship->GetId());
  h.windows().SetSeaViewReelState(2);
  h.Pump();
  // Setting the reel state may already have sent messages of the same kind. They are discarded so
  // that the count below covers the boarding order alone.
  posted.clear();
  // The target id names no mobile, yet the request for marines still appears: the lack of men is
  // reported whatever the target.
  Send(START_BOARDING, First(), 0x7777);
  EXPECT_EQ(h.windows().SeaView()->messageText, "Captain, we need men assigned to marines if we are to board.");
  EXPECT_EQ(h.windows().SeaViewReelState(), 1);
  ASSERT_EQ(posted.size(), 1u) << "the line goes slack for every peer";
  EXPECT_EQ(posted[0].w, First());
  EXPECT_EQ(posted[0].l, 1u);
}

TEST_F(ShipCommands, AbandoningShipInSinglePlayerReturnsToTheFrontEndWhateverItsWords) {
  Send(ABANDON_SHIP, 0x12345678, 0x9ABCDEF0);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  // The fixture's ship pointer is dangling from here on and must not be used.
  EXPECT_EQ(game.Mobiles(), nullptr) << "the game's objects are gone";
  EXPECT_NE(game.FrontEnd(), nullptr);
}

TEST_F(ShipCommands, InANetworkGameAnotherPlayersAbandonedShipLeavesAndTheGameGoesOn) {
  game.Rules().networkGame = true;
  game.SetPlayerSlot(0, 10, true, 0);
  game.session.waitingForStart = 0;
  // The numbers below rely on the player's ship having id 0 and the second ship getting id 1.
  CMobileObject* other = game.Mobiles()->GetMobile(0);
  ASSERT_NE(other, nullptr);
  auto* second = new CMobileShip("Captain Two", "Kite", game.Mobiles()->NewId(), kClass38Gunner, 1, 2, false, 1);
  second->SetPosition({1200, 1000});
  ASSERT_TRUE(game.Mobiles()->AddMobile(second));
  Send(ABANDON_SHIP, static_cast<uint32_t>(second->GetId()) << 16, 0);
  EXPECT_EQ(game.Mobiles()->GetMobile(1), nullptr) << "player 1's ship left";
  EXPECT_EQ(game.flow.state, kStateSeaView) << "the game goes on";
  // Set so that the final check proves the handler stopped the ticks; they would otherwise be at 0
  // already.
  h.process().ticking = 1;
  Send(ABANDON_SHIP, 0, 0);  // the local player, in slot 0, abandons
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  EXPECT_EQ(game.flow.missionWon, 1) << "the debriefing of a completed game";
  EXPECT_EQ(h.process().ticking.load(), 0) << "the ticks stop as a pause would stop them";
}

}  // namespace
