// The container's spawns: ghost ships, whales, icebergs and cashcows by the player's ship, the network respawn and the developer's add-mobile command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "base/RandomTable.h"
#include "sim/AddMobileRequest.h"
#include "sim/Behavior.h"
#include "sim/CrewMobileObject.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/SimMath.h"
#include "sim/World.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

using simtest::SimFixture;

// A random word as a fraction of the full circle, in radians. The product is taken in float and
// widened afterwards; in double it could differ in its last digits and now and then round a point
// to the neighbouring unit.
double EntryBearing(uint16_t v) { return static_cast<double>(static_cast<float>(v) * kRandomWordScale) * kTwoPi; }
// The same fraction in degrees, which is the unit of a mobile's heading.
double EntryHeading(uint16_t v) { return static_cast<double>(static_cast<float>(v) * kRandomWordScale) * 360.0; }

// The point at a radius and bearing (radians) from a centre, each coordinate rounded half away.
IntPoint PointAt(IntPoint c, double radius, double bearing) {
  // Bearing 0 is north and y grows to the south, hence the sine for x and the minus before the
  // cosine. From (4000, 4000) a radius of 1256 at a quarter turn gives (5256, 4000), due east.
  return {RoundHalfAway(c.x + radius * std::sin(bearing)), RoundHalfAway(c.y - radius * std::cos(bearing))};
}

// The point a ghost ship takes: x brought back once into the world, y as it falls.
IntPoint GhostPointAt(IntPoint c, double bearing) {
  IntPoint p = PointAt(c, 1256.0, bearing);
  // One correction is enough for a centre inside the world, as the radius of 1256 is smaller than
  // the world's width. An x of -50 becomes the width less 50.
  if (p.x < 0) p.x += SimFixture::kWidth;
  else if (p.x >= SimFixture::kWidth) p.x -= SimFixture::kWidth;
  return p;
}

// The simulation alone, with the helpers of the spawn tests.
struct Spawns {
  SimFixture f{11};
  // Refers into the fixture above, so that member must stay declared first: members are
  // constructed in the order of their declaration.
  CMobileContainer& c = f.mobiles;

  CMobileShip* Player(IntPoint at) {
    CMobileShip* ship = f.AddShip(kClass38Gunner, at, 0.0, 0, false);
    f.MakePlayer(ship);
    return ship;
  }
  // The world's 128 x 128 tiles, land in every column below landColumns and sea east of them.
  void UseLand(uint32_t landColumns) {
    sample::SampleLand d = sample::SampleLand::Sea(128, 128);
    for (uint32_t col = 0; col < landColumns; ++col)
      for (uint32_t row = 0; row < 128; ++row) d.At(col, row) = sample::landcode::Land(5);
    // A fatal assertion needs a function that returns void, and it leaves only this helper. The
    // calling test goes on after a failure here.
    ASSERT_NE(f.ReadLand(sample::EncodeLandSection(d)), nullptr);
  }
  // Draws words until the next one gives a bearing that matches.
  void SkipToBearing(const std::function<bool(double)>& matches) {
    // Each step peeks at the next word through a copy of the table and draws from the real one
    // only if the bearing does not fit. The matching word is therefore still undrawn on return,
    // and the spawn that follows gets it. Two lengths of the table bound the search.
    for (int i = 0; i < 2 * CRandomTable::kSize; ++i) {
      CRandomTable next = f.random;
      if (matches(EntryBearing(next.Word()))) return;
      f.random.Word();
    }
    FAIL() << "no such bearing in the table";
  }
  // Reading also clears the captured text, so each call returns only what was written since the
  // one before.
  std::string DebugOutput() {
    std::string text = f.system.capturedDebugOutput();
    f.system.clearCapturedDebugOutput();
    return text;
  }
  // A mobile without a behaviour gives a made-up id instead of a null access, so a check against
  // the player's id fails with a readable value.
  uint16_t TargetOf(const CMobileObject& m) const {
    return m.GetBehavior() != nullptr ? m.GetBehavior()->GetTargetId() : uint16_t{0x1234};
  }
};

// The test framework builds a new object for each test, so every one starts with an empty
// container and the same seed. The helpers live in a plain struct so that a table test can also
// create a fresh set for each of its cases.
struct SpawnFixture : ::testing::Test, Spawns {};

// --- Ghost ships -------------------------------------------------------------------------------

TEST_F(SpawnFixture, EachGhostKindComes1256UnitsAwayHuntingThePlayersShipWithItsOwnSettings) {
  const CMobileShip* player = Player({4000, 4000});
  struct Case {
    uint32_t kind;
    int32_t level;
    uint32_t tactic;
  } cases[] = {{0, 6, Ram}, {1, 6, Circling}, {2, 4, SideOn}};  // kind 2 keeps a warship's own
  for (const Case& k : cases) {
    SCOPED_TRACE("kind " + std::to_string(k.kind));
    // A copy of the table taken just before the spawn yields the same words that the spawn is
    // about to draw, without disturbing them. Most expectations in these tests are worked out in
    // this way, so the order of draws is part of what they check.
    CRandomTable replay = f.random;
    const uint16_t id = c.GetIdCount();
    CMobileShip* ghost = c.SpawnGhostShip(k.kind);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetId(), id);
    EXPECT_EQ(c.GetMobile(id), ghost);
    EXPECT_EQ(ghost->GetPosition(), GhostPointAt({4000, 4000}, EntryBearing(replay.Word())))
        << "the bearing is the spawn's first draw";
    EXPECT_EQ(ghost->GetClassCode(), kClass120Gunner);
    EXPECT_EQ(ghost->GetNation(), 0);
    EXPECT_EQ(ghost->GetName(), "Roger the Red");
    EXPECT_EQ(ghost->GetShipName(), "Ghost Ship");
    EXPECT_TRUE(ghost->IsAiControlled());
    EXPECT_EQ(ghost->GetLevel(), k.level);
    EXPECT_EQ(ghost->GetWakeRange(), 4096) << "quality 4 of a 120-gunner: the widest range";
    ASSERT_TRUE(ghost->HasComponents()) << "woken";
    EXPECT_EQ(ghost->GetBehavior()->GetTargetId(), player->GetId());
    EXPECT_EQ(ghost->GetBehavior()->GetTactic(), k.tactic);
  }
}

TEST_F(SpawnFixture, AGhostWithoutAPlayersShipComesByTheOriginItsXWrappedOnceItsYAsItFalls) {
  // With the origin as the centre, a sine below -0.5 puts x under -628 and a positive cosine puts
  // y below 0, so the spawn needs the wrap in x and would show one in y.
  SkipToBearing([](double a) { return std::sin(a) < -0.5 && std::cos(a) > 0.0; });  // north-west
  CRandomTable replay = f.random;
  CMobileShip* ghost = c.SpawnGhostShip(0);
  ASSERT_NE(ghost, nullptr);
  const IntPoint raw = PointAt({0, 0}, 1256.0, EntryBearing(replay.Word()));
  // Makes sure that the chosen bearing really leaves the world on both axes; otherwise the
  // position check would prove nothing about the wrapping.
  ASSERT_LT(raw.x, 0);
  ASSERT_LT(raw.y, 0);
  EXPECT_EQ(ghost->GetPosition(), (IntPoint{raw.x + SimFixture::kWidth, raw.y})) << "y is not brought onto the world";
  EXPECT_EQ(ghost->GetBehavior()->GetTargetId(), kNoMobile) << "nobody to hunt";
  EXPECT_EQ(ghost->GetBehavior()->GetTactic(), Ram) << "the tactic all the same";
}

TEST_F(SpawnFixture, TheThirdGhostTurnsFiveDegreesAtATimeUntilItsPointIsSea) {
  UseLand(109);  // sea east of x 6976 only
  Player({7200, 4000});
  const CWorld& world = f.theWorld;
  std::set<int> turnsTaken;
  for (int trial = 0; trial < 6; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Starts from a bearing whose point, before any wrap, is not sea. The lookup works on copies,
    // so the spawn still draws this same bearing.
    SkipToBearing([&](double a) { return !world.IsSeaAt(PointAt({7200, 4000}, 1256.0, a), false); });
    CRandomTable replay = f.random;
    double bearing = EntryBearing(replay.Word());
    int turns = 0;
    IntPoint expected = GhostPointAt({7200, 4000}, bearing);
    // Repeats the spawn's search: the first bearing is tried as drawn, then 5 degrees are added at
    // a time, which turns clockwise from north. Each point is wrapped in x before the sea is
    // looked up, and no further words are drawn for the turns.
    while (!world.IsSeaAt(expected, false)) {
      bearing += 5.0 * kDegreesToRadians;
      expected = GhostPointAt({7200, 4000}, bearing);
      ++turns;
    }
    turnsTaken.insert(turns);
    CMobileShip* ghost = c.SpawnGhostShip(2);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetPosition(), expected);
  }
  // The trials must need at least three different numbers of turns, or a spawn that always turned
  // by one fixed angle could pass.
  EXPECT_GE(turnsTaken.size(), 3u) << "starts at several bearings short of the sea";
}

TEST_F(SpawnFixture, TheThirdGhostGivesUpAfterOneRoundWithoutSeaAndTheOthersNeverLook) {
  // Every column is land, so the search of the third kind runs through its whole circle without
  // success.
  UseLand(128);
  Player({4000, 4000});
  const uint16_t ids = c.GetIdCount();
  CRandomTable replay = f.random;
  EXPECT_EQ(c.SpawnGhostShip(2), nullptr);
  EXPECT_EQ(c.GetIdCount(), ids) << "nothing made";
  // One word is drawn from the copy to match the single bearing. A search that drew a new bearing
  // for each try would leave the cursors apart.
  replay.Word();
  EXPECT_EQ(f.random.Cursor(), replay.Cursor()) << "the bearing alone was drawn";
  EXPECT_NE(DebugOutput().find("No sea all round for the ghost ship"), std::string::npos);
  // The same world of land does not stop kind 1, which takes its first point without looking for
  // sea.
  CMobileShip* first = c.SpawnGhostShip(1);
  ASSERT_NE(first, nullptr) << "the first two kinds come on land or sea";
}

TEST_F(SpawnFixture, GhostsFollowTheMissionsIdsAndEachDrawsTheTableWhereTheLastLeftIt) {
  // These take the ids 0 to 18 and the player's ship 19, so the first ghost gets 20.
  for (int i = 0; i < 19; ++i) f.AddMobile(kClass38Gunner, {100 + 50 * i, 100});
  Player({4000, 4000});  // the twentieth mobile
  CMobileShip* first = c.SpawnGhostShip(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), 20);
  // Copied after the first ghost and not before it: the second ghost's bearing has to be the very
  // next word, with no restart of the table between the two.
  CRandomTable replay = f.random;
  CMobileShip* second = c.SpawnGhostShip(0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetId(), 21);
  EXPECT_EQ(second->GetPosition(), GhostPointAt({4000, 4000}, EntryBearing(replay.Word())));
}

TEST_F(SpawnFixture, NoGhostOfAnotherKindOrInANetworkGame) {
  Player({4000, 4000});
  // The cursor is compared at the end to show that the refusals come before any draw; a refused
  // ghost must not shift the random sequence for the rest of the game.
  const uint16_t cursor = f.random.Cursor();
  EXPECT_EQ(c.SpawnGhostShip(3), nullptr);
  f.sim.rules.networkGame = true;
  for (uint32_t kind : {0u, 1u, 2u}) EXPECT_EQ(c.SpawnGhostShip(kind), nullptr) << kind;
  EXPECT_EQ(f.random.Cursor(), cursor) << "nothing drawn";
  EXPECT_EQ(c.GetIdCount(), 1);
}

// The event waits until item 39 is aboard the player's ship and then fires once. The first call
// without the item makes nothing, and of the two calls with it only one makes a ghost.
TEST(GhostEvents, TheNorthernPiratesSeventhAndEighthMissionsSendTheFirstAndSecondGhost) {
  struct Case {
    uint32_t mission;
    uint32_t tactic;
  } cases[] = {{8, Ram}, {9, Circling}};  // mission numbers 8 and 9: indexes 7 and 8
  for (const Case& k : cases) {
    SCOPED_TRACE("mission " + std::to_string(k.mission));
    simtest::SimWorld w(5);
    CMission& m = w.game.NewMission();
    ASSERT_TRUE(m.StartCampaignMission(2, k.mission));
    CMobileShip* player = w.AddShip(kClass38Gunner, {4000, 4000}, 0.0, 2, false);
    w.MakePlayer(player);
    m.ProcessEvents(player);
    EXPECT_EQ(w.container->GetIdCount(), 1) << "not before the ghost's gold is aboard";
    player->AddCargoItem(39, 1.0f, 1, 1, false);
    m.ProcessEvents(player);
    m.ProcessEvents(player);
    ASSERT_EQ(w.container->GetIdCount(), 2) << "one ghost, once";
    // The player's ship was registered first and has id 0, so the ghost is id 1.
    const auto* ghost = dynamic_cast<const CMobileShip*>(w.container->GetMobile(1));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetShipName(), "Ghost Ship");
    EXPECT_EQ(ghost->GetBehavior()->GetTactic(), k.tactic);
    EXPECT_EQ(ghost->GetBehavior()->GetTargetId(), player->GetId());
  }
}

// --- Whales, icebergs and cashcows -------------------------------------------------------------

TEST_F(SpawnFixture, WhalesIcebergsAndCashcowsComeAtASeaPointAroundThePlayersShip) {
  Player({4000, 4000});
  // The distance depends on the kind: whales come closer than icebergs, and cashcows closest of
  // all. Each spawn takes its bearing as the first draw; the second is the heading of a whale or
  // iceberg, or the nation of a cashcow.
  struct Case {
    int32_t classCode;
    double radius;
    const char* captain;  // a cashcow's; null for a whale or an iceberg
  } cases[] = {
      {kClassWhaleLarge, 320.0, nullptr},       {kClassWhaleSmall, 320.0, nullptr},
      {kClassIcebergLarge, 960.0, nullptr},     {kClassIcebergSmall, 960.0, nullptr},
      {kClassMerchantLarge, 213.33312, "Cash Cow Lg"}, {kClassMerchantSmall, 213.33312, "Cash Cow Sm"},
  };
  uint8_t cashcows = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE("class " + std::to_string(k.classCode));
    CRandomTable replay = f.random;
    CMobileObject* m = c.SpawnNearPlayer(k.classCode);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetClassCode(), k.classCode);
    EXPECT_EQ(m->GetPosition(), PointAt({4000, 4000}, k.radius, EntryBearing(replay.Word())));
    EXPECT_TRUE(m->IsAiControlled());
    EXPECT_FALSE(m->HasComponents()) << "it wakes when the active set is filled";
    if (k.captain == nullptr) {
      const double heading = EntryHeading(replay.Word());
      EXPECT_EQ(f.random.Cursor(), replay.Cursor()) << "the place, then the heading";
      // The heading can be read only once the mobile has its components, so it is woken here by a
      // distance of 0. It must still have the heading drawn at the spawn.
      ASSERT_TRUE(m->SetActiveByDistance(0));
      EXPECT_DOUBLE_EQ(m->GetAttitude()->heading, heading);
      continue;
    }
    const auto* cashcow = dynamic_cast<const CMobileWithSails*>(m);
    ASSERT_NE(cashcow, nullptr);
    EXPECT_EQ(m->GetNation(), replay.Word() % 5) << "nation 0..4 from the game table";
    EXPECT_EQ(f.random.Cursor(), replay.Cursor()) << "the place, then the nation";
    EXPECT_EQ(cashcow->GetName(), k.captain);
    EXPECT_EQ(cashcow->GetShipName(), "Come and get it!");
    // Cashcows are numbered from 1 in the order they come. The four whales and icebergs before
    // them do not count, so the large one is 1 and the small one 2.
    EXPECT_EQ(cashcow->GetCashcowNumber(), ++cashcows);
    EXPECT_EQ((std::pair{m->GetReach(), m->GetLevel()}), (std::pair{0, 0}));
  }
}

// Each row lacks one thing the spawn needs, and the id count shows that nothing was registered on
// the way to the null result.
TEST(SpawnNearPlayer, NothingComesWithoutAShipOrSeaForAnotherClassOrInANetworkGame) {
  struct Case {
    const char* what;
    std::function<void(Spawns&)> arrange;
    int32_t classCode;
  };
  const Case cases[] = {
      {"no player's ship", [](Spawns&) {}, kClassWhaleLarge},
      {"a launch", [](Spawns& s) { s.Player({4000, 4000}); }, kClassLaunch},
      {"a warship", [](Spawns& s) { s.Player({4000, 4000}); }, kClass38Gunner},
      {"a network game",
       [](Spawns& s) {
         s.Player({4000, 4000});
         s.f.sim.rules.networkGame = true;
       },
       kClassMerchantSmall},
      {"land all round",
       [](Spawns& s) {
         s.UseLand(128);
         s.Player({4000, 4000});
       },
       kClassIcebergSmall},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new simulation for each case, as the network rule or the land set by one arrangement would
    // otherwise carry over into the next.
    Spawns s;
    k.arrange(s);
    const uint16_t ids = s.c.GetIdCount();
    EXPECT_EQ(s.c.SpawnNearPlayer(k.classCode), nullptr);
    EXPECT_EQ(s.c.GetIdCount(), ids);
  }
}

// --- The network respawn ---------------------------------------------------------------------

struct RespawnFixture : SpawnFixture {
  // Under the network rule RemoveMobile puts a ship back into play instead of deleting it, and all
  // the tests of this fixture rest on that.
  void SetUp() override { f.sim.rules.networkGame = true; }
  // Where the search finds its next sea point on a ring of the world height, drawn from replay.
  static IntPoint RingPoint(CRandomTable& replay, double fraction) {
    // The rings lie around the middle of the world and not around the wreck. Each call draws one
    // word, so calls have to follow the order in which the search tries its rings.
    return PointAt({SimFixture::kWidth / 2, SimFixture::kHeight / 2}, SimFixture::kHeight * fraction,
                   EntryBearing(replay.Word()));
  }
};

TEST_F(RespawnFixture, ASunkShipComesBackAtAFreeSeaPointNearTheCentreAsAnAwakeHumanShip) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {100, 100}, 0.0, 0, true);
  // A worn hull, so that a mean of 1 afterwards can only come from newly made components.
  ship->GetHull()->sections.fill(0.1);
  c.RebuildActiveSet();
  CRandomTable replay = f.random;
  const IntPoint expected = RingPoint(replay, 0.15);
  ASSERT_TRUE(c.RemoveMobile(ship->GetId()));
  EXPECT_EQ(c.GetMobile(ship->GetId()), ship) << "not removed";
  EXPECT_EQ(ship->GetPosition(), expected);
  // Both flags are masked together: the one for staying awake must be set and the one for computer
  // control cleared, although the ship was added under computer control.
  EXPECT_EQ(ship->GetFlags() & (mobileflag::kAlwaysAwake | mobileflag::kAiControlled), mobileflag::kAlwaysAwake);
  ASSERT_NE(ship->GetHull(), nullptr);
  EXPECT_DOUBLE_EQ(ship->GetHull()->MeanIntegrity(), 1.0) << "fresh components";
  ASSERT_EQ(f.host.sounds.size(), 1u);
  EXPECT_EQ(f.host.sounds[0].file, "Sounds\\Interface\\Icon_Command.wav");
  EXPECT_TRUE(f.host.sounds[0].placed);
  EXPECT_EQ(f.host.sounds[0].at.x, expected.x);
  EXPECT_TRUE(f.host.removed.empty()) << "no removal notice";
}

TEST_F(RespawnFixture, APointByACollidableMobileSendsTheSearchToTheNextRing) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {100, 100}, 0.0);
  CMobileShip* blocker = f.AddShip(kClass38Gunner, {200, 8000}, 0.0);
  c.RebuildActiveSet();
  CRandomTable replay = f.random;
  const IntPoint first = RingPoint(replay, 0.15);
  // The fraction is summed up as a running value instead of being written as 0.25, so that
  // rounding in the last digit cannot move the expected point.
  double next = 0.15;
  next += 0.1;
  const IntPoint second = RingPoint(replay, next);
  // The blocker can be placed only after the first point is known. At 127 units to the east it is
  // near enough to spoil that point, and the search then draws a new bearing for the next ring.
  simtest::MobilePlacing::Place(*blocker, {first.x + 127, first.y});
  ASSERT_TRUE(c.RemoveMobile(ship->GetId()));
  EXPECT_EQ(ship->GetPosition(), second);
}

TEST_F(RespawnFixture, WhenEveryRingIsBlockedTheShipRespawnsWhereItLies) {
  UseLand(128);
  CMobileShip* ship = f.AddShip(kClass38Gunner, {100, 100}, 0.0);
  c.RebuildActiveSet();
  // Discards what the setting up has written, so that the count below covers the search alone.
  DebugOutput();
  ASSERT_TRUE(c.RemoveMobile(ship->GetId()));
  EXPECT_EQ(ship->GetPosition(), (IntPoint{100, 100}));
  EXPECT_TRUE(ship->HasComponents());
  const std::string out = DebugOutput();
  size_t searches = 0;
  // Each ring without sea writes its message once. Going on from one character past the last match
  // finds them all, and steps of 0.1 from 0.15 to 0.95 make nine.
  for (size_t at = out.find("Land everywhere around"); at != std::string::npos; at = out.find("Land everywhere around", at + 1))
    ++searches;
  EXPECT_EQ(searches, 9u) << "the rings 0.15, 0.25, ... 0.95 of the world height";
  EXPECT_EQ(f.host.sounds.size(), 1u);
  // A null ship is accepted and does nothing, so the count of sounds stays at one.
  c.RespawnInNetworkGame(nullptr);  // nothing to respawn
  EXPECT_EQ(f.host.sounds.size(), 1u);
}

// --- The developer's add-mobile command ------------------------------------------------------

struct AddMobileFixture : SpawnFixture {
  static constexpr IntPoint kAt{3000, 3000};
  CMobileShip* player = nullptr;

  // The player's ship is registered first and gets id 0, so mobiles added by a test start at id 1.
  void SetUp() override { player = Player({3500, 3000}); }
  CMobileObject* Add(const AddMobileRequest& request, IntPoint at = kAt) { return c.AddRequestedMobile(request, at.x, at.y); }
  // The five jobs add up to 100, so they can be read directly as percentages: 20 for the port guns
  // becomes a share of 0.2. The total of 50 men is a percentage as well, of the crew's capacity.
  // Heading index 2 is two steps of 45 degrees, that is 90.
  static AddMobileRequest Request(int32_t type) {
    AddMobileRequest r;
    r.type = type;
    r.nation = 5;
    r.headingIndex = 2;  // east
    r.furling = 7;       // half sail
    r.totalMen = 50;
    r.portGuns = 20;
    r.starboardGuns = 30;
    r.sailors = 25;
    r.repair = 15;
    r.marines = 10;
    return r;
  }
};

// Types 0 to 6 are warships, of which the first and the last are tried. Only warships and ghosts
// take the requested sails and number of men; merchants keep their heading and whole crew but
// still take job shares, and icebergs ignore the requested nation.
TEST_F(AddMobileFixture, EachTypeMakesItsMobileAwakeAtThePoint) {
  struct Case {
    int32_t type;
    int32_t classCode;
    const char* captain;
    const char* shipName;  // null for a mobile without sails
    bool hunts;            // targets the player's ship
    int64_t tactic;        // -1: not looked at
    bool fitted;           // sails and men as asked
    double heading;        // a merchant keeps its own
    int32_t nation;        // an iceberg has none of its own
  };
  const Case cases[] = {
      {0, kClass120Gunner, "Death From Above", "Tevo is Great", false, Circling, true, 90.0, 5},
      {6, kClass10Gunner, "Death From Above", "Tevo is Great", false, Circling, true, 90.0, 5},
      {7, kClassMerchantLarge, "Tevo's Love Shack", "Death From Above", true, -1, false, 0.0, 5},
      {8, kClassMerchantSmall, "Tevo's Love Shack", "Death From Above", true, -1, false, 0.0, 5},
      {9, kClassLaunch, "Captain Debug Add", nullptr, false, -1, false, 90.0, 5},
      {10, kClassCanoe, nullptr, nullptr, true, -1, false, 90.0, 5},
      {13, kClassIcebergLarge, nullptr, nullptr, true, -1, false, 90.0, 13},
      {14, kClassIcebergSmall, nullptr, nullptr, true, -1, false, 90.0, 13},
      {15, kClass120Gunner, "Ghost Captain", "Ghost Ship - Phase 0", true, Ram, true, 90.0, 5},
      {16, kClass120Gunner, "Ghost Captain", "Ghost Ship - Phase 1", true, SideOn, true, 90.0, 5},
      {17, kClass120Gunner, "Ghost Captain", "Ghost Ship - Phase 2", true, SideOn, true, 90.0, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("type " + std::to_string(k.type));
    const uint16_t id = c.GetIdCount();
    CMobileObject* m = Add(Request(k.type));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetId(), id);
    EXPECT_EQ(m->GetClassCode(), k.classCode);
    EXPECT_EQ(m->GetNation(), k.nation);
    EXPECT_EQ(m->GetPosition(), kAt);
    ASSERT_TRUE(m->HasComponents()) << "woken";
    EXPECT_DOUBLE_EQ(m->GetAttitude()->heading, k.heading);
    if (k.captain != nullptr) {
      EXPECT_EQ(m->GetName(), k.captain);
    }
    if (k.shipName != nullptr) {
      EXPECT_EQ(dynamic_cast<const CMobileWithSails&>(*m).GetShipName(), k.shipName);
    }
    if (k.type != kClassLaunch) {
      EXPECT_EQ(TargetOf(*m), k.hunts ? player->GetId() : kNoMobile);
    }
    if (k.tactic >= 0) {
      EXPECT_EQ(m->GetBehavior()->GetTactic(), static_cast<uint32_t>(k.tactic));
    }
    const CCrewMobileObject& crew = *m->GetCrew();
    if (k.fitted) {
      EXPECT_DOUBLE_EQ(m->GetSailSetting(), 0.5);
      // Adding 1 before the integer division rounds a half upwards, so an odd capacity of 101
      // would give 51 men.
      EXPECT_EQ(crew.GetMen(), (crew.GetCapacity() + 1) / 2) << "half the men aboard, rounded";
      // In the order of the job indexes: port guns, starboard guns, sailors, repair, marines.
      // These are the shares aimed at; the men themselves are all still idle, which the idle share
      // below confirms.
      const double targets[5] = {0.2, 0.3, 0.25, 0.15, 0.1};
      for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(crew.GetTargetShare(j), targets[j]) << j;
      EXPECT_DOUBLE_EQ(crew.GetIdleShare(), static_cast<double>(crew.GetMen()) / crew.GetCapacity()) << "all idle yet";
    } else if (k.classCode == kClassMerchantLarge || k.classCode == kClassMerchantSmall) {
      EXPECT_DOUBLE_EQ(crew.GetTargetShare(kJobSailors), 0.25);
      EXPECT_DOUBLE_EQ(crew.GetTargetShare(kJobRepair), 0.15);
      EXPECT_DOUBLE_EQ(crew.GetTargetShare(kJobMarines), 0.1);
      EXPECT_EQ(crew.GetMen(), crew.GetCapacity()) << "a merchant keeps its whole crew";
    }
  }
  // The player's ship is id 0 and every row adds one mobile, so the fifth row, type 9, is id 5.
  // Rows put in before it would move this number.
  const auto* launch = dynamic_cast<const CLaunch*>(c.GetMobile(5));
  ASSERT_NE(launch, nullptr);
  EXPECT_TRUE(launch->IsLifeboat()) << "sent as a lifeboat";
}

TEST_F(AddMobileFixture, WhalesUnknownTypesAndANetworkGameMakeNothing) {
  const uint16_t ids = c.GetIdCount();
  // The values lie between, above and below the types that are made. Each has to return null
  // without using up an id.
  for (int32_t type : {11, 12, 18, 31, -1, 1000}) EXPECT_EQ(Add(Request(type)), nullptr) << type;
  f.sim.rules.networkGame = true;
  // A type in the range of the warships, so here the refusal comes from the network rule and not
  // from the type.
  EXPECT_EQ(Add(Request(3)), nullptr);
  EXPECT_EQ(c.GetIdCount(), ids);
}

TEST_F(AddMobileFixture, TheCommandsPointOffTheWorldTakesASeaPointNearThePlayerAndNoNationIsNeutral) {
  AddMobileRequest r = Request(4);
  r.nation = AddMobileRequest::kNoNation;
  r.headingIndex = 10;  // past the eight directions: as 2
  CRandomTable replay = f.random;
  // A point of (-1, -1) is off the world and makes the command choose a place itself: one bearing
  // is drawn, at the distance that cashcows also use. In the other tests the given point is taken
  // as it is.
  CMobileObject* m = Add(r, {-1, -1});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetPosition(), PointAt({3500, 3000}, 213.33312, EntryBearing(replay.Word())));
  EXPECT_EQ(m->GetNation(), 13);
  EXPECT_DOUBLE_EQ(m->GetAttitude()->heading, 90.0);
  // The same request is repeated with the sea gone. The command then makes nothing and does not
  // fall back on the point off the world.
  UseLand(128);
  EXPECT_EQ(Add(r, {-1, -1}), nullptr) << "no sea near the player's ship";
}

}  // namespace
