// The behaviour's rules one by one: target choice, the tactic cycle by level and tick, the
// firing windows and reload rule, the words it sends, the shot kinds it loads, the shoal check,
// the heading order, and the reactions to attack.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/VeyraMessage.h"
#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/ProjectileLauncher.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

using simtest::SimFixture;
namespace lc = sample::landcode;

// The cases below need kDarn to be hostile to kAnglish and kNorthNative not to be: a North Native
// ship serves as the friend that an Anglish captain must pass over although it is another nation.
constexpr int32_t kAnglish = 0, kDarn = 1, kNorthNative = 7;

// An AI warship of a level, awake, heading north.
CMobileShip* AiShip(SimFixture& f, IntPoint at, int32_t nation, uint8_t level = 2, int32_t classCode = kClass38Gunner) {
  // Heading 0 is north and y grows southward, so for a ship made here a larger x is to starboard
  // and a smaller y is ahead. The bow angles passed by hand in the gunnery tests rest on this;
  // turning the ship elsewhere would part them from the positions.
  auto* ship = new CMobileShip("Captain Test", "Test", f.container->NewId(), classCode, 1, level, true, nation);
  f.Register(ship, at);
  ship->SetActiveByDistance(0);
  SimFixture::Turn(*ship, 0.0);
  return ship;
}

// The first deck gun of a side: port guns on even slots, starboard on odd.
const CProjectileLauncher* FirstDeckGun(const CMobileShip& ship, int side) {
  // Starting at the side's number and stepping by two keeps the slot's parity, so side 0 visits 0,
  // 2, 4 and side 1 visits 1, 3, 5. Empty slots are passed over, because a class need not fill
  // them all.
  for (int slot = side; slot < gun::kDeckSlots; slot += 2)
    if (const CProjectileLauncher* g = ship.GetGuns().GetGun(slot)) return g;
  // A side without guns gives null, so callers check the pointer before they read the gun's shot
  // type.
  return nullptr;
}

// The orders the behaviour sent, by type.
std::vector<uint32_t> SentOfType(const SimFixture& f, uint32_t type) {
  // The host records each order in two lists that run in step: index i of the types belongs to
  // index i of the words. The second word of a pair holds the order's content; the first names the
  // ship. Words come back in the order sent, and an empty result means no such order was recorded.
  std::vector<uint32_t> words;
  for (size_t i = 0; i < f.host.postedTypes.size(); ++i)
    if (f.host.postedTypes[i] == type) words.push_back(f.host.postedWords[i].second);
  return words;
}

// Each case builds its own sea with the searcher at (1000, 1000), so distances can be read off the
// x values: an enemy at 1499 is 499 away and inside a radius of 500, one at 1500 is exactly 500
// away and outside.
TEST(BehaviorTargets, TheNearestEnemyStrictlyInsideTheRadiusLowerSlotOnATie) {
  struct Case {
    const char* what;
    std::vector<std::pair<IntPoint, int32_t>> others;  // position and nation
    uint32_t radius;
    int expected;  // index into others, -1 none
  };
  const std::vector<Case> cases = {
      {"no one about", {}, 868, -1},
      {"the nearer of two enemies", {{{1300, 1000}, kDarn}, {{1200, 1000}, kDarn}}, 868, 1},
      {"a friend is passed over", {{{1100, 1000}, kNorthNative}, {{1400, 1000}, kDarn}}, 868, 1},
      {"at exactly the radius is outside", {{{1500, 1000}, kDarn}}, 500, -1},
      {"just inside it is taken", {{{1499, 1000}, kDarn}}, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    CMobileShip* self = AiShip(f, {1000, 1000}, kAnglish);
    f.MakePlayer(self);
    std::vector<CMobileObject*> others;
    // The ships are made in table order, which is what lets the expected index pick the right one
    // out of this list.
    for (const auto& [at, nation] : c.others) others.push_back(AiShip(f, at, nation));
    f.container->RebuildActiveSet();
    CBehavior& b = *self->GetBehavior();
    b.ChooseTarget(self, c.radius);
    EXPECT_EQ(b.GetTargetId(), c.expected < 0 ? kNoMobile : others[static_cast<size_t>(c.expected)]->GetId());
    EXPECT_EQ(b.GetRetargetCountdown(), b.GetRetargetPeriod()) << "the countdown reloads either way";
  }
}

// Both enemies lie 300 away, one on either hand, so distance cannot decide and the slot must.
TEST(BehaviorTargets, OfTwoAtTheSameDistanceTheLowerActiveSlotWinsAndAFlaggedOneIsSkipped) {
  SimFixture f;
  CMobileShip* self = AiShip(f, {1000, 1000}, kAnglish);
  f.MakePlayer(self);
  CMobileShip* east = AiShip(f, {1300, 1000}, kDarn);
  CMobileShip* west = AiShip(f, {700, 1000}, kDarn);
  f.container->RebuildActiveSet();
  int eastSlot = -1, westSlot = -1;
  // The slots are looked up rather than assumed from the order of creation, so the test holds
  // whichever ship the active set places first.
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    if (f.container->GetActiveMobile(slot) == east) eastSlot = slot;
    if (f.container->GetActiveMobile(slot) == west) westSlot = slot;
  }
  ASSERT_GE(eastSlot, 0);
  ASSERT_GE(westSlot, 0);
  CBehavior& b = *self->GetBehavior();
  b.ChooseTarget(self, 868);
  EXPECT_EQ(b.GetTargetId(), (eastSlot < westSlot ? east : west)->GetId());
  // A mobile that goes when it falls asleep is no target.
  (eastSlot < westSlot ? east : west)->SetFlags(mobileflag::kRemoveWhenAsleep);
  // The active set is not rebuilt after the flag is set. Both ships keep their slots and
  // distances, so the other ship can win here only because of the flag.
  b.ChooseTarget(self, 868);
  EXPECT_EQ(b.GetTargetId(), (eastSlot < westSlot ? west : east)->GetId());
}

TEST(BehaviorTactics, TheTacticCyclesByLevelEvery480MissionTicks) {
  struct Case {
    uint8_t level;
    std::vector<uint32_t> tactics;  // after the updates at ticks 480, 960, ...
  };
  const std::vector<Case> cases = {
      {0, {SideOn, SideOn, SideOn, SideOn, SideOn, SideOn}},
      {1, {SideOn, Circling, SideOn, Circling, SideOn, SideOn}},
      {2, {SideOn, Circling, SideOn, SideOn, Rake, SideOn}},
      {3, {Circling, SideOn, Rake, LineOfBattle, SideOn, Circling}},
      {4, {Circling, Rake, SideOn, LineOfBattle, SideOn, Circling}},
      {5, {SideOn, SideOn, SideOn, SideOn, SideOn, SideOn}},  // never cycles
      {6, {SideOn, SideOn, SideOn, SideOn, SideOn, SideOn}},
      {9, {SideOn, SideOn, SideOn, SideOn, SideOn, SideOn}},  // above 6 reads as 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int{c.level});
    SimFixture f;
    CMobileShip* ship = AiShip(f, {1000, 1000}, kAnglish, c.level);
    // The tactic is read from this separate behaviour, not from the ship's own, so it starts at
    // SideOn in each case and the ship serves to supply the level.
    CBehavior b(0, SideOn, false);
    std::vector<uint32_t> seen;
    for (uint32_t k = 1; k <= c.tactics.size(); ++k) {
      // Each round updates twice, one tick before the multiple of 480 and then on it: 479 and 480,
      // 959 and 960. A cycle driven by the number of calls instead of the mission tick would run
      // ahead of the expected list.
      f.host.missionTick = 480 * k - 1;  // between the updates nothing changes
      b.UpdateAction(ship);
      f.host.missionTick = 480 * k;
      b.UpdateAction(ship);
      seen.push_back(b.GetTactic());
    }
    EXPECT_EQ(seen, c.tactics);
  }
}

// A level that is accepted sets its period and a countdown of 1, so the next look for a target
// comes soon however long the period is. Level 7 is refused and leaves the fresh 32 in both. Level
// 2 has a period of 32 as well, so there it is the countdown, 1 against 32, that shows the level
// was applied.
TEST(BehaviorTactics, TheAiLevelScalesTheRetargetPeriodAndAnEscortWithoutItsShipTurnsToStatus) {
  const struct {
    int32_t level;
    uint16_t period;
    bool applied;
  } cases[] = {{0, 8, true}, {1, 16, true}, {2, 32, true}, {3, 256, true}, {4, 3200, true}, {6, 32000, true}, {7, 32, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    CBehavior b(0, SideOn, false);
    EXPECT_EQ(b.ApplyAiLevel(nullptr, c.level), c.applied);
    EXPECT_EQ(b.GetRetargetPeriod(), c.period);
    EXPECT_EQ(b.GetRetargetCountdown(), c.applied ? 1 : 32);
  }
  CBehavior five(0, SideOn, false);
  // A null ship is accepted here as in the table above; the level alone decides the tactic and the
  // period.
  five.ApplyAiLevel(nullptr, 5);
  EXPECT_EQ(five.GetTactic(), LineOfBattle);

  SimFixture f;
  CMobileShip* ship = AiShip(f, {1000, 1000}, kAnglish);
  CBehavior escort(0, SideOn, false);
  // The call reports failure for the missing ship, yet the mode and action still change to Follow
  // and Defend. The fall back to Status waits for the action update on tick 480.
  EXPECT_FALSE(escort.SetFollow(kNoMobile));
  EXPECT_EQ(escort.GetMode(), Follow);
  EXPECT_EQ(escort.GetAction(), Defend);
  f.host.missionTick = 480;
  escort.UpdateAction(ship);
  EXPECT_EQ(escort.GetAction(), Status);
  // Clearing the target also reports false, and the countdown becomes the full period although 0
  // was passed for it.
  EXPECT_FALSE(escort.SetTarget(kNoMobile, true, 0));
  EXPECT_EQ(escort.GetTargetId(), kNoMobile);
  EXPECT_EQ(escort.GetRetargetCountdown(), escort.GetRetargetPeriod());
}

// A fresh behaviour (age 32) may fire after its first tick. The mode-driven tick fires nothing;
// what it steered is forgotten.
void AgeOneTick(CMobileShip& ship, simtest::RecordingSimHost& host) {
  // The tick has to come before the clearing, since it may send steering orders that the tests
  // would otherwise count. Both lists are emptied together because they are read by a common
  // index.
  ship.GetBehavior()->Tick(&ship);
  host.postedTypes.clear();
  host.postedWords.clear();
}

// Two ships side by side: the target lies abeam to starboard of the shooter, at rest.
struct Broadside : SimFixture {
  // The target lies 150 to the east of a ship heading north, which gives the range of 150 and the
  // bow angle of 90 used by the tests. The active set is built before the first tick so that the
  // tick already runs with both ships in it.
  Broadside() {
    shooter = AiShip(*this, {1000, 1000}, kAnglish, 3);
    target = AiShip(*this, {1150, 1000}, kDarn);
    container->RebuildActiveSet();
    AgeOneTick(*shooter, host);
  }
  CBehavior& b() { return *shooter->GetBehavior(); }
  CMobileShip* shooter;
  CMobileShip* target;
};

TEST(BehaviorGunnery, TheSideBatteryFiresOnlyInsideItsWindow) {
  // At rest the window is 90 degrees give or take 5. A positive motion moves the upper bound out
  // by 7.5 degrees a unit and leaves the lower at 85, so 2.0 gives 95 + 15 = 110; a negative one
  // moves the lower bound in the same way, so -1.0 gives 77.5. The last row pins the behaviour
  // next to zero, where both bounds shift by the tiny amount.
  const struct {
    double motion;  // the larger component of the relative velocity, x 10
    double lower, upper;
  } windows[] = {{0.0, 85.0, 95.0}, {1.0, 85.0, 102.5}, {-1.0, 77.5, 95.0}, {2.0, 85.0, 110.0}, {1e-8, 85.0 + 7.5e-8, 95.0 + 7.5e-8}};
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << "motion " << w.motion);
    const CBehavior::FiringWindow window = CBehavior::SideWindow(w.motion);
    EXPECT_DOUBLE_EQ(window.lower, w.lower);
    EXPECT_DOUBLE_EQ(window.upper, w.upper);
  }
  // Both bounds are exclusive, so 85.0 and 95.0 hold fire. A velocity of 0.1 counts as a motion of
  // 1.0 and opens the window to 102.5, which lets 100 degrees fire; -0.1 lowers it to 77.5 and
  // lets 80 fire, while +0.1 keeps the lower bound at 85 and 80 stays out.
  const struct {
    double bowAngle;
    double shooterVelocityX;  // the target lies still
    bool fires;
  } cases[] = {{85.0, 0.0, false}, {85.01, 0.0, true}, {90.0, 0.0, true}, {94.99, 0.0, true}, {95.0, 0.0, false},
               {100.0, 0.0, false}, {100.0, 0.1, true}, {80.0, -0.1, true}, {80.0, 0.1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bow angle " << c.bowAngle << ", velocity " << c.shooterVelocityX);
    // A new pair of ships for each case keeps the reload after one volley from silencing the next.
    Broadside f;
    // With the target at rest, the shooter's own velocity is the whole relative velocity. The
    // ships are not moved; the bow angle is handed in, so it may differ from their true bearing.
    f.shooter->GetKinematics()->lastVelocity = C2dVector(c.shooterVelocityX, 0.0);
    EXPECT_EQ(f.b().FireSideBattery(f.shooter, f.target, 150.0, c.bowAngle, 0), c.fires);
    EXPECT_EQ(SentOfType(f, REQ_GUNFIRE).size(), c.fires ? 1u : 0u);
  }
}

TEST(BehaviorGunnery, VolleysOfOneKindWaitForTheReloadAndTheChasersForTheirArc) {
  Broadside f;
  CBehavior& b = f.b();
  // A fresh behaviour is ready at once; the same battery waits 33 ticks, the chasers none.
  ASSERT_TRUE(b.FireSideBattery(f.shooter, f.target, 150.0, 90.0, 0));
  EXPECT_EQ(b.GetFireState(), kStarboardBattery);
  // The loop stops one tick short of the reload, so each call in it must be refused. That a volley
  // does go off after 33 ticks is shown by the shot kind test, which waits that long between
  // volleys.
  for (int tick = 1; tick <= 32; ++tick) {
    b.Tick(f.shooter);  // ages the behaviour; its own volleys cannot come before 33
    ASSERT_FALSE(b.FireSideBattery(f.shooter, f.target, 150.0, 90.0, 0)) << "tick " << tick;
  }
  // The chasers' arcs are exclusive too: the angle must be below 3.5 for the bow and above 176.5
  // for the stern. Between them no chaser fires.
  const struct {
    double bowAngle;
    uint32_t word;  // 0: none
  } arcs[] = {{3.5, 0}, {3.49, CBehavior::kBowChaserWord}, {176.5, 0}, {176.51, CBehavior::kSternChaserWord}};
  for (const auto& a : arcs) {
    SCOPED_TRACE(testing::Message() << "bow angle " << a.bowAngle);
    // Each arc gets a fresh pair of ships, because the volley fired above would otherwise leave
    // its reload behind.
    Broadside g;
    const size_t before = SentOfType(g, REQ_GUNFIRE).size();
    EXPECT_EQ(g.b().FireChasers(g.shooter, 150.0, a.bowAngle), a.word != 0);
    const std::vector<uint32_t> fired = SentOfType(g, REQ_GUNFIRE);
    ASSERT_EQ(fired.size(), before + (a.word != 0 ? 1 : 0));
    if (a.word != 0) {
      EXPECT_EQ(fired.back(), a.word);
      EXPECT_FALSE(g.b().FireChasers(g.shooter, 150.0, a.bowAngle)) << "the chasers reload";
      // The reload is kept by kind of battery: the chasers that just fired are refused again,
      // while the side guns are still free.
      EXPECT_TRUE(g.b().FireSideBattery(g.shooter, g.target, 150.0, 90.0, 0)) << "a broadside may follow at once";
    }
  }
}

TEST(BehaviorGunnery, TheWordsAreThoseOfTheShipPanelsGunGrid) {
  const words::GunFire bow = words::DecodeGunFire(CBehavior::kBowChaserWord);
  EXPECT_EQ(bow, (words::GunFire{126, 169, 0, true, false, 0, 0, -1}));
  const words::GunFire stern = words::DecodeGunFire(CBehavior::kSternChaserWord);
  EXPECT_EQ(stern, (words::GunFire{126, 169, 0, false, true, 0, 0, -1}));
  // The low part is 2 * 256 + 41 = 0x229, the two selections. The side is written twice, from bit
  // 16 and from bit 22, so side 1 adds 0x410000 and side 2 adds 0x820000. The pattern starts at
  // bit 20, so pattern 2 adds 0x200000 and turns 0x410229 into 0x610229.
  const struct {
    int32_t side;
    uint32_t pattern;
    uint32_t word;
  } sides[] = {{1, 0, 0x410229}, {2, 0, 0x820229}, {1, 2, 0x610229}, {2, 2, 0xA20229}};
  for (const auto& s : sides) {
    SCOPED_TRACE(testing::Message() << "side " << s.side << " pattern " << s.pattern);
    EXPECT_EQ(CBehavior::SideBatteryWord(s.side, s.pattern), s.word);
    const words::GunFire f = words::DecodeGunFire(s.word);
    EXPECT_EQ(f.selectionA, 2);
    EXPECT_EQ(f.selectionB, 41);
    EXPECT_EQ(f.mode, s.side);
    EXPECT_EQ(f.chaser, s.side);
    EXPECT_EQ(f.pattern, s.pattern);
  }
}

TEST(BehaviorGunnery, EachSideVolleyLoadsTheLevelsNextShotKind) {
  // The kinds are listed in firing order, starboard first and then port by turns. If each side
  // kept its own index, level 3 would give 2, 2, 2, 2, 0, 0, 0, 0, 2 instead of the row here.
  const struct {
    uint8_t level;
    std::vector<int32_t> kinds;
  } cases[] = {{3, {2, 2, 0, 0, 2, 0, 2, 0, 2}}, {6, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {4, {0, 2, 2, 0, 1, 1, 0, 2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int{c.level});
    SimFixture f;
    CMobileShip* shooter = AiShip(f, {1000, 1000}, kAnglish, c.level);
    CMobileShip* starboard = AiShip(f, {1150, 1000}, kDarn);
    CMobileShip* port = AiShip(f, {850, 1000}, kDarn);
    f.container->RebuildActiveSet();
    CBehavior& b = *shooter->GetBehavior();
    std::vector<int32_t> kinds;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      // Port and starboard in turn share one index.
      CMobileShip* target = i % 2 == 0 ? starboard : port;
      // The full reload of 33 ticks passes before each volley, so none is refused for that reason.
      for (int t = 0; t < 33; ++t) AgeOneTick(*shooter, f.host);
      // The bow angle is 90 for both targets, since it does not tell port from starboard. Which
      // battery fires follows from where the target lies.
      ASSERT_TRUE(b.FireSideBattery(shooter, target, 150.0, 90.0, 0)) << "volley " << i;
      // The gun is read after the volley on the side that fired; the other side's guns may still
      // show an earlier kind.
      const CProjectileLauncher* gun = FirstDeckGun(*shooter, i % 2 == 0 ? 1 : 0);  // odd slots starboard
      ASSERT_NE(gun, nullptr);
      kinds.push_back(gun->GetSelectedShotType());
    }
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST(BehaviorGunnery, AFriendNearerThanTheTargetHoldsTheGunsOnItsSide) {
  struct Case {
    const char* what;
    IntPoint friendAt;
    int32_t battery;
    bool blocked;
  };
  // The target is taken to be 150 away, so a friend at x 1140 is 140 away and nearer, while one at
  // x 1150 is equally far and does not count. No target ship is placed: range, angle and battery
  // are given as arguments.
  const std::vector<Case> cases = {
      {"a friend on the starboard beam, nearer", {1140, 1000}, kStarboardBattery, true},
      {"the same friend does not hold the port guns", {1140, 1000}, kPortBattery, false},
      {"a friend as far as the target never blocks", {1150, 1000}, kStarboardBattery, false},
      {"a friend dead ahead holds the bow chasers", {1000, 900}, kBowChasers, true},
      {"a friend astern does not hold the bow chasers", {1000, 1100}, kBowChasers, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    CMobileShip* shooter = AiShip(f, {1000, 1000}, kAnglish);
    f.MakePlayer(shooter);
    AiShip(f, c.friendAt, kAnglish);
    f.container->RebuildActiveSet();
    const double bowAngle = c.battery == kBowChasers ? 0.0 : 90.0;
    EXPECT_EQ(shooter->GetBehavior()->IsFriendInLineOfFire(shooter, bowAngle, 150.0, c.battery), c.blocked);
  }
}

TEST(BehaviorSteering, TheHeadingOrderIsTheWholeDegreeWithItsTurnAndTheActiveBit) {
  // The heading is cut to a whole degree, not rounded: 359.7 is sent as 359. A full 360.0 wraps to
  // 0. The second field of the order is true for a turn of -1.
  const struct {
    double heading;
    int direction;
    words::Heading sent;
  } cases[] = {{359.7, 1, {359, false, true}}, {360.0, 1, {0, false, true}}, {12.2, -1, {12, true, true}},
               {0.0, -1, {0, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " turning " << c.direction);
    SimFixture f;
    CMobileShip* ship = AiShip(f, {1000, 1000}, kAnglish);
    ship->GetBehavior()->Steer(true, ship, c.heading, c.direction);
    const std::vector<uint32_t> sent = SentOfType(f, REQ_NEW_HEADING);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(words::DecodeHeading(sent[0]), c.sent);
    // The order's first word carries the ship's id in its upper 16 bits and zero below.
    EXPECT_EQ(f.host.postedWords.back().first, static_cast<uint32_t>(ship->GetId()) << 16);
  }
}

TEST(BehaviorSteering, OrdersGoOnlyThroughTheSenderForAiOrders) {
  // Every order a hunting ship sends is an AI order; nothing else leaves.
  SimFixture f;
  CMobileShip* hunter = AiShip(f, {1000, 1000}, kAnglish);
  AiShip(f, {1000, 700}, kDarn);
  f.MakePlayer(hunter);
  f.container->RebuildActiveSet();
  // The mission tick is set by hand before each update. The 64 ticks cover the 32-tick retarget
  // period of level 2 twice, so the enemy 300 to the north is found within the loop.
  for (int t = 0; t < 64; ++t) {
    f.host.missionTick = static_cast<uint32_t>(t);
    hunter->Update(1);
  }
  EXPECT_EQ(hunter->GetBehavior()->GetMode(), Hunt);
  // Without this check the equality below would also pass if no order had been sent at all.
  EXPECT_GT(f.host.computedOrders, 0u);
  EXPECT_EQ(f.host.computedOrders, f.host.postedTypes.size());
}

// The search for ships close aboard runs on the odd ticks of the ship's own count, which Move
// advances; that is why the steps below move the ship once to reach tick 1 and then twice at a
// time. The other ship starts 30 to starboard.
TEST(BehaviorSteering, AShipCloseAboardGetsFullRudderAwayThenTheHelmBackOnceUnlessItIsRammed) {
  struct Case {
    const char* what;
    int32_t otherNation;
    uint32_t tactic;
    bool avoids;
  };
  const std::vector<Case> cases = {
      {"a friend close to starboard", kAnglish, SideOn, true},
      {"an enemy close aboard a rammer", kDarn, Ram, false},
      {"an enemy close aboard a ship of another tactic", kDarn, SideOn, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    CMobileShip* ship = AiShip(f, {1000, 1000}, kAnglish);
    f.MakePlayer(ship);
    CMobileShip* other = AiShip(f, {1030, 1000}, c.otherNation);
    f.container->RebuildActiveSet();
    ship->GetSails().SetSailSetting(1.0);
    CBehavior& b = *ship->GetBehavior();
    b.SetTactic(ship, c.tactic);
    b.Steer(false, ship, 0.0, 1);
    EXPECT_TRUE(SentOfType(f, SET_RUDDER).empty()) << "an even tick looks for no one";
    ship->Move();  // tick 1
    b.Steer(false, ship, 0.0, 1);
    const std::vector<uint32_t> first = SentOfType(f, SET_RUDDER);
    // The rammer is done here, since the steps that follow build on a rudder order it never sends.
    if (!c.avoids) {
      EXPECT_TRUE(first.empty());
      continue;
    }
    // Full rudder of 48 degrees to port, away from the ship to starboard, held by hand.
    ASSERT_EQ(first, std::vector<uint32_t>{words::EncodeRudder(-48, words::kRudderManualOn)});
    // The recording host keeps orders but does not carry them out, so the helm flag is set and
    // later cleared by hand. The hand-back depends on it: with the helm already returned, tick 5
    // sends nothing more.
    ship->GetCrew()->SetManualHelm(true);  // as the rudder order's handler does
    SimFixture::Place(*other, {3000, 1000});
    ship->Move();
    ship->Move();  // tick 3
    b.Steer(false, ship, 0.0, 1);
    const std::vector<uint32_t> second = SentOfType(f, SET_RUDDER);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], 0x280u) << "rudder centred and handed back to the helm";
    ship->GetCrew()->SetManualHelm(false);
    ship->Move();
    ship->Move();
    b.Steer(false, ship, 0.0, 1);
    EXPECT_EQ(SentOfType(f, SET_RUDDER).size(), 2u) << "once only";
  }
}

TEST(BehaviorGoal, AHunterOfAHumanShipSteersForItsWakeAndGivesUpAtItsEndWithoutPursuit) {
  for (bool pursue : {false, true}) {
    SCOPED_TRACE(pursue ? "pursuing" : "not pursuing");
    SimFixture f;
    // This ship must be one that leaves a trail, which the next check confirms before the trail is
    // overwritten with known points.
    CMobileShip* human = f.AddShip(kClass38Gunner, {2000, 1000}, 0.0, kDarn, false);
    ASSERT_NE(human->GetTrail(), nullptr);
    TrailRecord& trail = *human->GetTrail();
    // The first point is the newest. It lies 300 from the hunter, the older one only 5, so the
    // choice of the first shows that the newest reachable point is preferred over the nearest.
    trail.count = 2;
    trail.points[0] = {1500, 1000};
    trail.points[1] = {1205, 1000};
    CMobileShip* hunter = AiShip(f, {1200, 1000}, kAnglish);
    CBehavior& b = *hunter->GetBehavior();
    b.SetTarget(human->GetId(), pursue, 100);
    b.SetModeAndAction(Hunt, Target);
    f.host.missionTick = 2;
    b.UpdateGoal(hunter->GetPosition(), false);
    EXPECT_EQ(b.GetGoalPoint(), (IntPoint{0, 0})) << "only odd mission ticks refresh the goal";
    f.host.missionTick = 3;
    b.UpdateGoal(hunter->GetPosition(), true);
    EXPECT_EQ(b.GetGoalPoint(), human->GetPosition()) << "direct: the ship itself";
    b.UpdateGoal(hunter->GetPosition(), false);
    EXPECT_EQ(b.GetGoalPoint(), (IntPoint{1500, 1000})) << "the newest point of its wake a clear line reaches";
    EXPECT_EQ(b.GetMode(), Hunt);
    // At 1204 the newest point is 4 from the hunter, so the wake is used up. The goal is still set
    // to it, but the hunt is kept up only with pursuit; otherwise the mode drops to Ambient.
    trail.points[0] = {1204, 1000};  // the newest point lies within 8 of the hunter
    b.UpdateGoal(hunter->GetPosition(), false);
    EXPECT_EQ(b.GetGoalPoint(), (IntPoint{1204, 1000}));
    EXPECT_EQ(b.GetMode(), pursue ? Hunt : Ambient);
  }
}

TEST(BehaviorModes, AWarshipGivenAnEscortIdFollowsItOnceItsComponentsAreMade) {
  SimFixture f;
  CMobileShip* leader = AiShip(f, {1000, 1000}, kAnglish);
  // The escort is built by hand because AiShip would wake it at once. Here the id to follow is
  // given in the same call that wakes it, so the new behaviour has to start out with it.
  auto* escort = new CMobileShip("Captain Test", "Test", f.container->NewId(), kClass38Gunner, 1, 2, true, kAnglish);
  f.Register(escort, {1100, 1000});
  escort->SetFollowTarget(leader->GetId(), true);  // kept awake and woken
  ASSERT_NE(escort->GetBehavior(), nullptr);
  EXPECT_EQ(escort->GetBehavior()->GetFollowedId(), leader->GetId());
  EXPECT_EQ(escort->GetBehavior()->GetMode(), Follow);
  EXPECT_EQ(escort->GetBehavior()->GetAction(), Defend);
}

TEST(BehaviorModes, ARouteIsSailedPointByPointWithAStopAtEach) {
  SimFixture f;
  CMobileShip* ship = AiShip(f, {1000, 1000}, kAnglish);
  WaypointRouteRecord record;
  record.count = 2;
  record.points[0] = {1000, 1000};
  // The ship is never moved in this test. The second point is 5 away, inside the arrival distance
  // of 12, so the second call to FollowRoute finds the ship already there.
  record.points[1] = {1000, 1005};  // arrived at once: nearer than 12
  record.waits = {40, 50};
  ship->SetRoute(record, true);
  CBehavior& b = *ship->GetBehavior();
  ASSERT_EQ(b.GetMode(), Route);
  ASSERT_EQ(b.GetWaypointWait(), 40);
  // The wait runs out with all but two of the sail set again.
  b.SetWaypointWait(1);
  double heading = 0.0;
  int direction = 1;
  bool furled = false;
  EXPECT_TRUE(b.FollowRoute(ship, heading, direction, furled));
  EXPECT_TRUE(furled);
  EXPECT_EQ(SentOfType(f, REQ_NEW_FURLING), std::vector<uint32_t>{10});
  EXPECT_DOUBLE_EQ(heading, 180.0) << "the next point lies due south";
  // At the next point: its wait, and the sails taken in.
  furled = false;
  EXPECT_TRUE(b.FollowRoute(ship, heading, direction, furled));
  EXPECT_TRUE(furled);
  EXPECT_EQ(b.GetWaypointWait(), 50);
  EXPECT_EQ(SentOfType(f, REQ_NEW_FURLING), (std::vector<uint32_t>{10, 0}));
  EXPECT_EQ(ship->GetRoute()->GetCurrentIndex(), 1);
}

// A sea with a wall of land tiles from column 20 east (x 1280 on).
sample::SampleLand WallEast() {
  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  // The wall is 20 tiles thick and runs through all 128 rows. A tile is 64 units wide, 20 * 64 =
  // 1280, so a ship at any y meets land to the east.
  for (uint32_t c = 20; c < 40; ++c)
    for (uint32_t r = 0; r < 128; ++r) d.At(c, r) = lc::Land(5);
  return d;
}

TEST(BehaviorShoals, LandAheadShortensSailAndOpenSeaOrAStoppedShipOrdersNothing) {
  // From x 1200 the bow is at 1220, and one tile of 64 further is 1284, inside the wall: the sails
  // come in to level 0. From x 1180 the bow is at 1200; the first probe at 1264 is still sea, the
  // second at 1328 is land, and the order is level 2.
  const struct {
    const char* what;
    IntPoint at;
    double heading;
    bool ordered;
    uint32_t level;
  } cases[] = {
      // The ship's bow lies 20 units ahead of its centre; the wall begins at x 1280.
      {"land one tile beyond the bow", {1200, 1000}, 90.0, true, 0},
      {"land found by the second probe", {1180, 1000}, 90.0, true, 2},
      {"open sea two probes ahead", {600, 1000}, 90.0, false, 0},
      {"land astern is not looked for", {1180, 1000}, 270.0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    std::string error;
    ASSERT_NE(f.ReadLand(sample::EncodeLandSection(WallEast()), &error), nullptr) << error;
    CMobileShip* ship = AiShip(f, c.at, kAnglish);
    SimFixture::Turn(*ship, c.heading);
    ship->GetSails().SetSailSetting(1.0);
    // A ship with no sail set gets no order, so the cases that expect one need sail up, and those
    // that expect none must not pass for want of it.
    ASSERT_GT(ship->GetSailSteps(), 1);
    EXPECT_EQ(ship->GetBehavior()->CheckShoals(ship), c.ordered);
    const std::vector<uint32_t> furls = SentOfType(f, REQ_NEW_FURLING);
    ASSERT_EQ(furls.size(), c.ordered ? 1u : 0u);
    if (c.ordered) {
      EXPECT_EQ(furls[0], c.level);
    }
  }
}

TEST(BehaviorReactions, AnAttackedShipsNationRalliesButAMerchantOnItsRouteSailsOn) {
  SimFixture f;
  CMobileShip* attacker = AiShip(f, {1000, 1000}, kAnglish);
  attacker->ClearFlags(mobileflag::kAiControlled);
  f.MakePlayer(attacker);
  CMobileShip* victim = AiShip(f, {1300, 1000}, kDarn);
  CMobileShip* ally = AiShip(f, {1500, 1000}, kDarn);
  CMobileObject* routed = f.AddSailingMerchant(kClassMerchantLarge, {1400, 1200}, 0.0, kDarn, true);
  CMobileObject* ambient = f.AddSailingMerchant(kClassMerchantSmall, {1400, 800}, 0.0, kDarn, true);
  CMobileShip* far = AiShip(f, {3000, 1000}, kDarn);
  // Kept awake, the distant ship stays out of the rally because of its distance of 1700 from the
  // victim and not because it sleeps.
  far->SetFlags(mobileflag::kAlwaysAwake);
  // The two merchants differ in what matters here: this one is put on its route and must be left
  // alone, the other stays ambient and joins the rally like a warship.
  routed->GetBehavior()->StartRoute(40, true);
  f.container->RebuildActiveSet();
  CBehavior& b = *victim->GetBehavior();
  // A light hit only hastens the next look for a target.
  b.SetTarget(kNoMobile, false, 100);
  const uint16_t before = b.GetRetargetCountdown();
  // The hit of 1 takes one tick off the countdown and leaves the ally Ambient.
  b.OnAttacked(attacker->GetId(), 1, kDarn);
  EXPECT_EQ(ally->GetBehavior()->GetMode(), Ambient);
  EXPECT_EQ(b.GetRetargetCountdown(), before - 1);
  // The Anglish nation's number reads the 120 of class 0: a hit above 30 rallies.
  b.OnAttacked(attacker->GetId(), 30, kDarn);
  for (CMobileObject* m : std::vector<CMobileObject*>{victim, ally, ambient}) {
    SCOPED_TRACE(m->GetId());
    EXPECT_EQ(m->GetBehavior()->GetMode(), Hunt);
    EXPECT_EQ(m->GetBehavior()->GetAction(), Target);
    EXPECT_EQ(m->GetBehavior()->GetTargetId(), attacker->GetId());
    EXPECT_EQ(m->GetBehavior()->GetRetargetCountdown(), CBehavior::kRallyCountdown);
  }
  EXPECT_EQ(routed->GetBehavior()->GetMode(), Route) << "a merchant on its route is never rallied";
  EXPECT_EQ(far->GetBehavior()->GetMode(), Ambient) << "too far to hear";
  // Anger is kept by the attacker's nation. It is back at zero after the rally, so the next one
  // has to build up from the start.
  EXPECT_DOUBLE_EQ(b.GetAnger(kAnglish), 0.0) << "the anger that rallied is spent";
}

}  // namespace
