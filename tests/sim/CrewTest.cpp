// Crews: the starting split, men moving between jobs, the helm and its voices, losses by
// location and side with the player's tally, furling, the trim, repair by priority, and bad
// arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithGuns.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/Rudder.h"
#include "sim/SimMath.h"
#include "sim/World.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// Tests crews through whole ships: the fixture builds a ship in a simulated world, and a test
// gives its crew orders or sets the state of crew, rudder, sails or hull. The test then calls the
// tick, a repair or a loss by hand and compares the shares, the men, the ship's parts or what the
// host recorded. Shares are fractions of the class's capacity, so 0.01 of a 38-gunner is 2.5 men.
// A ship must be made the player's before the order or loss whose sound or tally is checked.
// Several tables run their rows on one crew, so state passes from row to row.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A projectile of a shot kind (0 ball, 1 grape, 2 chain), named only as the cause of losses.
class CTestShot : public CProjectile {
 public:
  // The base constructor takes only the owner, so the kind is set in the body. It decides how many
  // men one hit costs: a ball 1, grape 3, chain 2. The owner's id is what the player's tally is
  // later judged by.
  CTestShot(uint16_t ownerId, uint32_t kind) : CProjectile(ownerId) { kind_ = kind; }
};

// A new fixture is built for each test, so the world, the host's records and the random table
// start afresh. The helpers hand out raw pointers that no test deletes.
struct CrewFixture : ::testing::Test {
  SimFixture f;

  // A 38-gunner (crew capacity 250) heading north.
  // Each ship's hold starts empty here, whatever stock its wake brought, so that the tests
  // give it the supplies they need.
  CMobileShip* Warship(bool ai, int32_t nation = 0, int32_t classCode = kClass38Gunner) {
    CMobileShip* ship = f.AddShip(classCode, {1000, 1000}, 0.0, nation, ai);
    // This has to follow the wake, which happens before the ship is handed back here; a hold
    // emptied earlier would be stocked again, and the tests on wood would start from an unknown
    // supply.
    ship->GetCargo()->Empty();
    return ship;
  }
  // A large merchant (crew capacity 150) heading north.
  CMobileWithSails* Merchant(bool ai, int32_t nation = 0) {
    auto* ship = new CMobileWithSails("Captain Test", "Test", f.container->NewId(), kClassMerchantLarge, 1, 2, ai, nation);
    f.Register(ship, {1500, 1500});
    // Waking comes before the crew is used and before the hold is emptied, since the wake is what
    // brings the stock.
    ship->SetActiveByDistance(0);
    ship->GetCargo()->Empty();
    simtest::SimWorld::Turn(*ship, 0.0);
    return ship;
  }
  CMobileObject* Boat(int32_t classCode) {
    CMobileObject* boat = f.AddMobile(classCode, {2000, 2000});
    boat->SetActiveByDistance(0);
    return boat;
  }
  // The cast is unchecked, so pass only a warship; on another ship's crew the result would be
  // undefined.
  static CCrewWithGuns& GunCrew(CMobileShip* ship) { return *static_cast<CCrewWithGuns*>(ship->GetCrew()); }
  // The cast is checked but its result is dereferenced at once. A mobile whose crew does no sail
  // work, such as the canoe, would give a null pointer here.
  static CCrewWithSails& SailCrew(CMobileObject* ship) { return *dynamic_cast<CCrewWithSails*>(ship->GetCrew()); }
  static std::array<double, 5> Currents(const CCrewMobileObject& crew) {
    std::array<double, 5> shares{};
    for (int j = 0; j < 5; ++j) shares[static_cast<size_t>(j)] = crew.GetMenOnJob(j) / double(crew.GetCapacity());
    return shares;
  }
  // Adds the idle men and the jobs to show that moving men neither makes nor loses any. An empty
  // job reports kSimTolerance instead of 0, so a share at or below it counts as nothing; otherwise
  // five empty jobs would add five tolerances to the sum.
  static double Sum(const CCrewMobileObject& crew) {
    double sum = crew.GetIdleShare();
    for (int j = 0; j < 5; ++j) sum += crew.GetJobFraction(j) > kSimTolerance ? crew.GetJobFraction(j) : 0.0;
    return sum;
  }
};

// --- Starting split and skill ----------------------------------------------------------------

TEST_F(CrewFixture, EachCrewStartsWithEveryManAboardInItsClassesSplit) {
  struct Case {
    const char* name;
    CMobileObject* ship;
    uint32_t men;
    // Indexed by job: port guns, starboard guns, sailors, repair, marines. Together with the idle
    // share each row adds up to 1, as in 0.25 + 0.25 + 0.15 + 0.15 + 0.2 for the AI warship.
    std::array<double, 5> split;
    double idle;
  };
  const std::vector<Case> cases = {
      {"player's warship: all idle", Warship(false), 250, {0, 0, 0, 0, 0}, 1.0},
      {"AI warship", Warship(true), 250, {0.25, 0.25, 0.15, 0.15, 0.2}, 0.0},
      {"player's merchant", Merchant(false), 150, {0, 0, 0, 0, 0}, 1.0},
      {"AI merchant", Merchant(true), 150, {0, 0, 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}, 0.0},
      {"AI canoe", Boat(kClassCanoe), 100, {0, 0, 0, 0.5, 0.5}, 0.0},
      {"whale", Boat(kClassWhaleLarge), 100, {0, 0, 0, 0, 0}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CCrewMobileObject& crew = *c.ship->GetCrew();
    EXPECT_TRUE(crew.IsReady());
    EXPECT_EQ(crew.GetMen(), c.men);
    for (int j = 0; j < 5; ++j) {
      EXPECT_DOUBLE_EQ(crew.GetTargetShare(j), c.split[static_cast<size_t>(j)]) << "job " << j;
      // The target of an empty job is exactly 0, but its current share has a floor of
      // kSimTolerance, hence the maximum in the expected value.
      EXPECT_NEAR(crew.GetJobFraction(j), std::max(c.split[static_cast<size_t>(j)], kSimTolerance), 1e-15);
    }
    EXPECT_DOUBLE_EQ(crew.GetIdleShare(), c.idle);
  }
  // The class table's maxima, as shares of the capacity; a merchant mans no guns.
  const CCrewMobileObject& warship = *cases[0].ship->GetCrew();
  // The maxima are separate limits and not a split: port guns at 0.5 and sailors at 0.6 already
  // come to more than a whole crew. What is left of the idle share is the other limit on filling a
  // job.
  EXPECT_DOUBLE_EQ(warship.GetMaxShare(kJobPortGuns), 125.0 / 250.0);
  EXPECT_DOUBLE_EQ(warship.GetMaxShare(kJobSailors), 150.0 / 250.0);
  const double merchantMaxima[5] = {0.0, 0.0, 75.0 / 150.0, 75.0 / 150.0, 100.0 / 150.0};
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(cases[2].ship->GetCrew()->GetMaxShare(j), merchantMaxima[j]) << j;
}

// From skill 0 to 4 the factor is 0.1 + 0.2 x skill, so skill 2 gives 0.5 x 0.00416 = 0.00208 for
// the skill rate. The sail and gun rates take the same factor from their own full rates.
TEST_F(CrewFixture, TheSkillSetsTheRatesAndTheLevels) {
  struct Case {
    int32_t skill;
    double factor;  // of the full rates
    uint32_t level;  // marines and sailors
  } cases[] = {
      {0, 0.1, 0}, {1, 0.3, 0}, {2, 0.5, 1}, {3, 0.7, 3}, {4, 0.9, 4},
      {-3, 0.1, 0},  // below the table: as skill 0
      {5, 1.0, 0},   // 5 and more: full rates, the levels as they were
      {15, 1.0, 0},  // the most a world file's nibble holds
  };
  CCrewWithGuns& crew = GunCrew(Warship(true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    // One crew serves all the rows, so both levels are put back to 0 first. A skill of 5 or more
    // sets no level, and the 0 given here is what must still be there afterwards.
    crew.SetMarinesLevel(0);
    crew.SetSailorsLevel(0);
    crew.SetSkill(c.skill);
    EXPECT_TRUE(crew.IsReady());
    EXPECT_DOUBLE_EQ(crew.GetSkillRate(), c.factor * 0.00416);
    EXPECT_DOUBLE_EQ(crew.GetSailRate(), c.factor * 0.00434);
    EXPECT_DOUBLE_EQ(crew.GetGunRate(), c.factor * 0.020833);
    EXPECT_EQ(crew.GetMarinesLevel(), c.level);
    // The sailors' level is signed, unlike the marines', because -1 stands for a crew that has no
    // sail work.
    EXPECT_EQ(crew.GetSailorsLevel(), static_cast<int32_t>(c.level));
  }
  EXPECT_EQ(Boat(kClassCanoe)->GetCrew()->GetSailorsLevel(), -1) << "a crew without sail work";
}

TEST_F(CrewFixture, AShipOfAnAiLevelPastTheTablesWakesWithAWorkingCrew) {
  // Built by hand because the fixture's helpers offer no choice of level. The 15 goes in as the
  // ship's level and becomes the crew's skill on waking, where it must give the full rate.
  auto* ship = new CMobileShip("Captain Test", "Test", f.container->NewId(), kClass38Gunner, 1, 15, true, 0);
  f.Register(ship, {3000, 3000});
  ASSERT_TRUE(ship->SetActiveByDistance(0));
  ASSERT_NE(ship->GetCrew(), nullptr);
  EXPECT_TRUE(ship->GetCrew()->IsReady());
  EXPECT_DOUBLE_EQ(ship->GetCrew()->GetSkillRate(), 0.00416);
  ship->GetCrew()->Tick();
}

// --- Men moving between jobs -----------------------------------------------------------------

TEST_F(CrewFixture, RaisedTargetsDrawAStepOfIdleMenATickUpToTheJobsMaximum) {
  CCrewMobileObject& crew = *Warship(false)->GetCrew();
  // The tick answers whether anybody moved. With all targets at 0 and everyone idle there is
  // nothing to do, and later tests use this answer to wait until a crew has settled.
  EXPECT_FALSE(crew.Tick()) << "a player's new crew: nothing moves until targets are set";
  EXPECT_EQ(crew.GetIdleShare(), 1.0);
  crew.SetJobTarget(kJobSailors, 1.0);  // above the maximum of 0.6
  // A step is 0.01 of the capacity, so 59 ticks bring the sailors to 0.59 and the sixtieth to the
  // maximum of 0.6. The order for 1.0 is never reached.
  for (int t = 1; t <= 59; ++t) ASSERT_TRUE(crew.Tick()) << t;
  EXPECT_NEAR(crew.GetJobFraction(kJobSailors), 0.59, 1e-12);
  EXPECT_TRUE(crew.Tick());
  // Compared more strictly than the share before it: adding 0.01 sixty times drifts slightly, so
  // the last step has to land on the maximum itself instead of on the sum.
  EXPECT_DOUBLE_EQ(crew.GetJobFraction(kJobSailors), 0.6) << "the last step fills to the maximum exactly";
  EXPECT_FALSE(crew.Tick()) << "no further than the maximum";
  EXPECT_EQ(crew.GetMenOnJob(kJobSailors), 150u);
  EXPECT_NEAR(crew.GetIdleShare(), 0.4, 1e-12);
  EXPECT_EQ(crew.GetMenOnJob(kJobIdle), 100u) << "job 5 is the idle men";
  EXPECT_NEAR(Sum(crew), 1.0, 1e-12);
}

TEST_F(CrewFixture, MenLeavingAJobLowerRatingOneByTwoStepsATick) {
  CMobileShip* ship = Warship(true);  // sailors 0.15
  CCrewMobileObject& crew = *ship->GetCrew();
  CCrewConditions& conditions = *ship->GetCrewConditions();
  // The rating is put at a known 1.0 before any men move; the false picks the current rating and
  // not its target.
  conditions.SetRating(1, 1.0f, false);
  crew.SetJobTarget(kJobSailors, 0.12);
  // Three ticks take the sailors from 0.15 to 0.12 at 0.01 a tick. Each of them costs rating 1 two
  // steps, 0.02, so it ends at 1.0 - 3 x 0.02 = 0.94.
  for (int t = 0; t < 3; ++t) crew.Tick();
  EXPECT_NEAR(crew.GetJobFraction(kJobSailors), 0.12, 1e-12);
  EXPECT_NEAR(crew.GetIdleShare(), 0.03, 1e-12);
  EXPECT_NEAR(conditions.GetRating(1), 0.94f, 1e-6);
  crew.Tick();
  EXPECT_NEAR(conditions.GetRating(1), 0.94f, 1e-6) << "only while men leave";
  EXPECT_NEAR(Sum(crew), 1.0, 1e-12);
}

// A job is filled exactly to a target less than a step away, but it is not lowered so finely.
// Going from 0.008 to 0.005 first sends the whole job idle and then draws 0.005 back, which takes
// two ticks; a test that looks after the first tick finds the job empty.
TEST_F(CrewFixture, AJobOfAStepOrLessEmptiesWholeAndRefillsToItsTarget) {
  CCrewMobileObject& crew = *Warship(false)->GetCrew();
  crew.SetJobTarget(kJobPortGuns, 0.008);
  crew.Tick();
  EXPECT_NEAR(crew.GetJobFraction(kJobPortGuns), 0.008, 1e-15);
  crew.SetJobTarget(kJobPortGuns, 0.005);
  crew.Tick();
  EXPECT_EQ(crew.GetJobFraction(kJobPortGuns), kSimTolerance) << "all of it went idle";
  crew.Tick();
  EXPECT_NEAR(crew.GetJobFraction(kJobPortGuns), 0.005, 1e-15);
  EXPECT_NEAR(crew.GetIdleShare(), 0.995, 1e-15);
}

TEST_F(CrewFixture, TheLastFewIdleMenJoinAJobWhole) {
  CCrewMobileObject& crew = *Warship(false)->GetCrew();
  // Three men of 250 are a share of 0.012. The first tick moves 0.01, and the 0.002 that remains
  // is less than a step, so the second tick moves it whole instead of leaving it stranded.
  crew.SetMen(3);  // an idle share of 0.012
  crew.SetJobTarget(kJobPortGuns, 0.3);
  EXPECT_TRUE(crew.Tick());
  EXPECT_NEAR(crew.GetJobFraction(kJobPortGuns), 0.01, 1e-12);
  EXPECT_TRUE(crew.Tick()) << "less than a step left: all of it";
  EXPECT_NEAR(crew.GetJobFraction(kJobPortGuns), 0.012, 1e-12);
  // Not compared with 0, since the subtractions may leave a rounding remainder; below the
  // tolerance counts as nobody, and the next tick indeed finds no one to move.
  EXPECT_LT(crew.GetIdleShare(), kSimTolerance);
  EXPECT_FALSE(crew.Tick());
}

TEST_F(CrewFixture, AMerchantsCrewTakesItsJobsUpToItsClassMaximaAndNoGuns) {
  CCrewMobileObject& player = *Merchant(false)->GetCrew();
  player.SetJobTarget(kJobPortGuns, 0.5);
  EXPECT_FALSE(player.Tick()) << "a job without a maximum takes nobody";
  EXPECT_EQ(player.GetIdleShare(), 1.0);
  player.SetJobTarget(kJobSailors, 1.0);
  // Counts the ticks in which men moved. The bound of 1000 in the loop keeps a crew that never
  // settles from hanging the test; 0.5 at 0.01 a tick needs 50.
  int ticks = 0;
  while (player.Tick() && ticks < 1000) ++ticks;
  EXPECT_LE(ticks, 50) << "0.01 a tick up to the maximum of a half";
  EXPECT_DOUBLE_EQ(player.GetJobFraction(kJobSailors), 75.0 / 150.0);
  EXPECT_EQ(player.GetMenOnJob(kJobSailors), 75u) << "the 75 sailors of the class";
  EXPECT_EQ(player.GetMenOnJob(kJobPortGuns), 0u);
  EXPECT_NEAR(player.GetIdleShare(), 0.5, 1e-12);
}

TEST_F(CrewFixture, OnlyTheJobsACrewWorksAnswerTrue) {
  CCrewMobileObject& boat = *Boat(kClassCanoe)->GetCrew();
  const bool expected[5] = {false, false, false, true, true};
  // The answer says whether this crew works the job, not whether the target was stored. A canoe
  // has only repair and marines, yet it keeps the 0.5 given for its port guns.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(boat.SetJobTarget(j, 0.5), expected[j]) << j;
  EXPECT_DOUBLE_EQ(boat.GetTargetShare(kJobPortGuns), 0.5) << "stored all the same";
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(GunCrew(Warship(true)).SetJobTarget(j, 0.5)) << j;
}

// --- The helm --------------------------------------------------------------------------------

TEST_F(CrewFixture, TheHelmHoldsTheOrderedHeadingTheShorterWayWithinADeadBand) {
  CMobileShip* ship = Warship(false);  // a rudder limit of 48
  CCrewMobileObject& crew = *ship->GetCrew();
  // The helm takes the signed shorter difference and moves the rudder one degree towards it: 350
  // ordered from 10 is -20, so -1. At a difference of 2 it moves only a third of a degree. At 0.5
  // or 0.4 it centres the rudder at once, whatever its angle was.
  struct Case {
    double ordered, heading, rudderBefore, rudderAfter;
  } cases[] = {
      {10.0, 0.0, 0.0, 1.0},   {0.0, 10.0, 0.0, -1.0},      {350.0, 10.0, 0.0, -1.0},
      {10.0, 350.0, 0.0, 1.0}, {2.0, 0.0, 0.0, 0.333333},  // eased within 2.5 degrees
      {359.0, 1.0, 0.0, -0.333333},                          // also across north
      {10.0, 0.0, 47.5, 48.0},                               // the limit holds
      {0.5, 0.0, 5.0, 0.0},    {359.6, 0.0, -5.0, 0.0},     // within the dead band: centred
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ordered << " from " << c.heading);
    // An order that is not active only sets the heading to hold, and the answer is false although
    // the heading is used by the next tick.
    EXPECT_FALSE(crew.SetHelmOrder(c.ordered, 0, false));
    ship->GetAttitude()->heading = c.heading;
    // One ship serves all the rows, so the rudder of the row before has to be replaced before the
    // tick.
    ship->GetRudder()->SetAngle(c.rudderBefore);
    crew.Tick();
    EXPECT_NEAR(ship->GetRudder()->GetAngle(), c.rudderAfter, 1e-12);
  }
  crew.SetManualHelm(true);
  crew.SetHelmOrder(90.0, 0, false);
  // The order for 90 degrees would move the rudder on this tick, so an unchanged -7 shows that the
  // manual helm keeps the crew's hands off it.
  ship->GetRudder()->SetAngle(-7.0);
  crew.Tick();
  EXPECT_EQ(ship->GetRudder()->GetAngle(), -7.0) << "the player holds the wheel";
}

// Runs the turn and the step of a ship for some ticks (its sailing update joins with the ship),
// returning the headings.
std::vector<double> Sail(CMobileObject& ship, int ticks) {
  std::vector<double> headings;
  for (int t = 0; t < ticks; ++t) {
    // The turn rate is worked out first, then the step is made, and the heading is read after
    // both. Each entry is thus the state at the end of a tick, and the last one is where the ship
    // ended.
    ship.ComputeTurnRate();
    ship.Move();
    headings.push_back(ship.GetAttitude()->heading);
  }
  return headings;
}

TEST_F(CrewFixture, ATurnOrderTurnsTheOrderedWayAndEndsOnTheHeading) {
  struct Case {
    double ordered;
    int32_t direction;
    double firstTurn;  // the sign of the first heading change
  } cases[] = {
      {100.0, 1, 1.0},
      {260.0, -1, -1.0},
      {300.0, 1, 1.0},  // the long way round: the swing dies in the slow zone, the plain helm ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordered);
    CMobileShip* ship = Warship(true);
    CCrewMobileObject& crew = *ship->GetCrew();
    // An active order needs a direction and keeps to it: 300 with direction 1 turns through 300
    // degrees to starboard, although 60 to port would be shorter.
    ASSERT_TRUE(crew.SetHelmOrder(c.ordered, c.direction, true));
    EXPECT_GT(crew.GetSlowZone(), 0.0);
    const std::vector<double> headings = Sail(*ship, 600);
    // The ship starts at exactly 0, so the first heading that differs is the first change. A small
    // value means a turn to starboard, and one just below 360 a turn to port, which is why 180
    // divides them.
    const auto first = std::find_if(headings.begin(), headings.end(), [](double h) { return h != 0.0; });
    // Without this check a ship that never turned would have the end of the list dereferenced
    // below.
    ASSERT_NE(first, headings.end());
    EXPECT_EQ(*first < 180.0 ? 1.0 : -1.0, c.firstTurn);
    EXPECT_FALSE(crew.IsHelmOrderActive()) << "the order is done";
    // A plain difference is enough because none of the ordered headings lies near north, where it
    // would have to wrap.
    EXPECT_LT(std::fabs(headings.back() - c.ordered), 1.0) << "within the helm's dead band";
    EXPECT_EQ(ship->GetRudder()->GetAngle(), 0.0);
  }
}

TEST_F(CrewFixture, ThePlayersShipTurnsExactlyAsAnyOtherAndDrawsNothingFromTheGameTable) {
  CMobileShip* player = Warship(false);
  CMobileShip* other = Warship(false);
  f.MakePlayer(player);
  // Read after both ships exist, so that nothing drawn while they were built counts; only the
  // orders and the sailing lie between the two readings.
  const uint16_t cursor = f.random.Cursor();
  player->GetCrew()->SetHelmOrder(150.0, 1, true);
  other->GetCrew()->SetHelmOrder(150.0, 1, true);
  // The headings must be equal to the last bit, not merely close, so a different order of
  // calculation for the player's ship would already fail here.
  EXPECT_EQ(Sail(*player, 300), Sail(*other, 300));
  EXPECT_EQ(f.random.Cursor(), cursor);
  // Shows that a voice really was played, so the unchanged cursor also covers the voice; without a
  // sound that check would say nothing about it.
  EXPECT_FALSE(f.host.sounds.empty()) << "the player's ship heard its helmsman";
}

// The size of the turn at the moment of the order picks the call: 100 degrees is hard over, 150
// and 180 are hard around, and 80 gets neither. Nations 0 and 2 share one set of voices, nation 1
// has another.
TEST_F(CrewFixture, ThePlayersHelmsmanAnswersAHardTurnInTheVoiceOfTheNation) {
  struct Case {
    int32_t nation;
    double heading, ordered;
    int32_t direction;
    std::string voice;  // the first file of the group played; empty: none
  } cases[] = {
      {0, 0.0, 100.0, 1, "Sounds\\Anglish Dialog\\Hard_a_starboard1.wav"},
      {0, 0.0, 150.0, 1, "Sounds\\Anglish Dialog\\Hard_around1.wav"},
      {2, 200.0, 100.0, -1, "Sounds\\Anglish Dialog\\Hard_a_port1.wav"},
      {1, 200.0, 20.0, -1, "Sounds\\Darn Dialog\\Hard_around1.wav"},
      {1, 0.0, 80.0, 1, ""},  // not hard; no acknowledgement on a crew tick count of 0
      {0, 300.0, 40.0, 1, ""},  // kept quirk: 100 degrees across north is not hard over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ordered << " nation " << c.nation);
    CMobileShip* ship = Warship(false, c.nation);
    f.MakePlayer(ship);
    // The heading must be set before the order, because the turn is measured when the order is
    // given. The sounds are cleared after the ship becomes the player's, so only the order's own
    // voice is left.
    ship->GetAttitude()->heading = c.heading;
    f.host.sounds.clear();
    EXPECT_TRUE(ship->GetCrew()->SetHelmOrder(c.ordered, c.direction, true));
    EXPECT_EQ(f.host.SoundFiles(), c.voice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.voice});
  }
  // A small order is acknowledged on every fourth crew tick from the first.
  CMobileShip* ship = Warship(false, 1);
  f.MakePlayer(ship);
  // One tick takes the crew's count from 0 to 1, the first count that acknowledges a small order.
  // At 0 the order for 80 degrees above stayed silent.
  ship->GetCrew()->Tick();
  f.host.sounds.clear();
  ship->GetCrew()->SetHelmOrder(20.0, 1, true);
  EXPECT_EQ(f.host.SoundFiles(), std::vector<std::string>{"Sounds\\Darn Dialog\\Aye_sir1.wav"});
  // Another ship's helmsman is not heard.
  f.host.sounds.clear();
  Warship(false)->GetCrew()->SetHelmOrder(150.0, 1, true);
  EXPECT_TRUE(f.host.sounds.empty());
}

TEST_F(CrewFixture, TheJobOrdersOfThePlayersShipSoundOnce) {
  CMobileShip* warship = Warship(false);
  CMobileWithSails* merchant = Merchant(false);
  struct Case {
    CMobileObject* ship;
    int32_t job;
    double share;
    const char* sound;
  } cases[] = {
      {warship, kJobPortGuns, 0.3, "Sounds\\Interface\\Icon_Cannon.wav"},
      {warship, kJobSailors, 0.3, "Sounds\\Interface\\Icon_Sailors.wav"},
      {warship, kJobRepair, 0.3, "Sounds\\Interface\\Icon_Damage_Repair.wav"},
      {warship, kJobMarines, 0.0, "Sounds\\Interface\\Icon_Marines.wav"},  // at the current share
      {merchant, kJobStarboardGuns, 0.3, "Sounds\\Crew_Moving.wav"},
  };
  for (const Case& c : cases) {
    // The player changes from the warship to the merchant within the table, so each order is given
    // by the ship that is the player's at that moment.
    f.MakePlayer(c.ship);
    f.host.sounds.clear();
    c.ship->GetCrew()->SetJobTarget(c.job, c.share);
    EXPECT_EQ(f.host.SoundFiles(), std::vector<std::string>{c.sound}) << c.job;
  }
  f.MakePlayer(warship);
  warship->GetCrew()->SetJobTarget(kJobRepair, 0.3);
  // Five ticks put about 0.05 of the crew on repair, so the following 0.01 is a real lowering. On
  // an empty job no share could be lower, and the job's own icon would sound instead.
  for (int t = 0; t < 5; ++t) warship->GetCrew()->Tick();
  f.host.sounds.clear();
  warship->GetCrew()->SetJobTarget(kJobRepair, 0.01);
  EXPECT_EQ(f.host.SoundFiles(), std::vector<std::string>{"Sounds\\Crew_Moving.wav"}) << "a lowered job";
  f.host.sounds.clear();
  Warship(false)->GetCrew()->SetJobTarget(kJobRepair, 0.3);
  EXPECT_TRUE(f.host.sounds.empty()) << "another ship's orders are silent";
}

// --- Losses ----------------------------------------------------------------------------------

TEST_F(CrewFixture, MenAreTakenFromTheirLocationAndSide) {
  // Men are taken whole or not at all. A side of 0 is port and any other value tried here is
  // starboard. An AI warship has 0.25 x 250 = 62.5 men at its port guns, so 63 are refused and
  // nobody is lost, although the ship has plenty elsewhere.
  struct Case {
    int32_t location, side;
    uint32_t n;
    bool taken;
    int32_t job;  // whose share falls by n / 250
  } cases[] = {
      {kAtGuns, 0, 5, true, kJobPortGuns},       {kAtGuns, 1, 5, true, kJobStarboardGuns},
      {kAtGuns, 7, 5, true, kJobStarboardGuns},  {kAtSails, 0, 5, true, kJobSailors},
      {kAtRepair, 0, 5, true, kJobRepair},       {kAtMarines, 0, 5, true, kJobMarines},
      {kAtGuns, 0, 63, false, kJobPortGuns},     // only 62.5 men's worth there
      {kIdle, 0, 1, false, kJobIdle},            // an AI crew has nobody idle
      {-1, 0, 1, false, kJobIdle},               {5, 0, 1, false, kJobIdle},
      {kAtRepair, 0, 251, false, kJobRepair},    // more than are aboard
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "location " << c.location << " side " << c.side << " men " << c.n);
    CCrewMobileObject& crew = *Warship(true)->GetCrew();
    const double before = crew.GetJobFraction(c.job);
    EXPECT_EQ(crew.TakeMen(c.location, c.n, c.side, kNoMobile), c.taken);
    EXPECT_EQ(crew.GetMen(), c.taken ? 250 - c.n : 250u);
    // Five men are 5 / 250 = 0.02 of the share, measured against the capacity and not against the
    // men still aboard. A refused loss must leave the share as it was.
    EXPECT_NEAR(crew.GetJobFraction(c.job), c.taken ? before - c.n / 250.0 : before, 1e-12);
  }
  // A merchant has no gun crews, a boat no gun crews and no sailors.
  EXPECT_FALSE(Merchant(true)->GetCrew()->TakeMen(kAtGuns, 1, 0, kNoMobile));
  EXPECT_TRUE(Merchant(true)->GetCrew()->TakeMen(kAtSails, 1, 0, kNoMobile));
  EXPECT_FALSE(Boat(kClassCanoe)->GetCrew()->TakeMen(kAtSails, 1, 0, kNoMobile));
  EXPECT_TRUE(Boat(kClassCanoe)->GetCrew()->TakeMen(kAtMarines, 1, 0, kNoMobile));
}

TEST_F(CrewFixture, ACasualtyFallsThroughToTheNextLocationThatHasTheMen) {
  // Unlike a direct taking of men, a casualty looks further when the place hit has too few.
  // Locations outside the table, -9 and 1000, are treated the same way and still cost the shot's
  // full number of men.
  struct Case {
    uint32_t shot;
    int32_t location;
    uint32_t men;
  } cases[] = {{0, kAtGuns, 1}, {1, kAtGuns, 3}, {2, kAtMarines, 2}, {1, -9, 3}, {0, 1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shot " << c.shot << " at " << c.location);
    CCrewMobileObject& crew = *Warship(false)->GetCrew();  // all idle: the gun decks are empty
    // The shot belongs to no ship, so these hits concern the shares alone and not the tally.
    const CTestShot shot(kNoMobile, c.shot);
    EXPECT_TRUE(crew.CasualtyHit(0, c.location, &shot));
    EXPECT_EQ(crew.GetMen(), 250 - c.men);
    EXPECT_NEAR(crew.GetIdleShare(), 1.0 - c.men / 250.0, 1e-12) << "taken from the idle men";
  }
  CCrewMobileObject& empty = *Warship(false)->GetCrew();
  empty.KillAll();
  const CTestShot grape(kNoMobile, 1);
  EXPECT_FALSE(empty.CasualtyHit(1, kAtGuns, &grape)) << "nobody anywhere";
  EXPECT_TRUE(Warship(true)->GetCrew()->CasualtyHit(1, kAtGuns, nullptr)) << "no projectile: one man";
}

TEST_F(CrewFixture, ThePlayersLossesAndKillsAreTalliedInASinglePlayerGame) {
  CMobileShip* player = Warship(false, 0);
  CMobileShip* enemy = Warship(true, 1);
  CMobileShip* friendly = Warship(true, 2);
  // The relation is given from the victim's nation towards the player's. It decides which losses
  // count as kills, so it must be set before the first shot.
  f.theWorld.SetRelation(1, 0, CWorld::kHostile);
  f.theWorld.SetRelation(2, 0, CWorld::kFriendly);
  f.MakePlayer(player);
  const CTestShot fromPlayer(player->GetId(), 1);
  const CTestShot fromEnemy(enemy->GetId(), 0);
  ASSERT_TRUE(player->GetCrew()->CasualtyHit(0, kIdle, &fromEnemy));
  EXPECT_EQ(f.host.crewLost, 1u);
  ASSERT_TRUE(enemy->GetCrew()->CasualtyHit(0, kAtGuns, &fromPlayer));
  EXPECT_EQ(f.host.crewKilled, 3u);
  ASSERT_TRUE(friendly->GetCrew()->CasualtyHit(0, kAtGuns, &fromPlayer));
  EXPECT_EQ(f.host.crewKilled, 3u) << "not hostile: no kill";
  ASSERT_TRUE(enemy->GetCrew()->CasualtyHit(0, kAtGuns, &fromEnemy));
  EXPECT_EQ(f.host.crewKilled, 3u) << "not the player's shot";
  // The enemy has lost 3 men to the player's grape and 1 to a ball of its own, and the answer is
  // the number that were still aboard.
  EXPECT_EQ(enemy->GetCrew()->KillAll(), 250u - 4u);
  EXPECT_EQ(f.host.crewKilled, 3u) << "a whole crew lost is never a kill";
  EXPECT_EQ(player->GetCrew()->KillAll(), 249u);
  // One man from the enemy's ball and the remaining 249 make 250. The player's whole crew
  // therefore counts as lost, while an enemy's whole crew adds nothing to the kills.
  EXPECT_EQ(f.host.crewLost, 250u);
  EXPECT_EQ(player->GetCrew()->GetMen(), 0u);
  EXPECT_EQ(player->GetCrew()->GetIdleShare(), 0.0);
  f.sim.rules.networkGame = true;
  ASSERT_TRUE(friendly->GetCrew()->CasualtyHit(0, kAtGuns, &fromPlayer));
  EXPECT_EQ(f.host.crewKilled, 3u) << "a network game keeps no tally";
}

TEST_F(CrewFixture, BoardingKillsAShareOfTheMarinesAndAtLeastOne) {
  struct Case {
    double share;
    uint32_t marinesBefore;  // of 250
    uint32_t lost, unmet;
  } cases[] = {
      {0.5, 50, 25, 0}, {0.1, 1, 1, 0},  // at least one, and the job ends empty
      {0.0, 50, 1, 0},  {2.0, 50, 50, 0},  // a share is cut to 0..1
      {kNaN, 50, 1, 0}, {0.5, 0, 0, 1},   // nobody on the job: all of it unmet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.share << " of " << c.marinesBefore);
    CCrewMobileObject& crew = *Warship(false)->GetCrew();
    crew.SetJobTarget(kJobMarines, c.marinesBefore / 250.0);
    // Fifty marines are a share of 0.2 and need 20 ticks at 0.01, so 30 leave some room. The
    // assertion after it makes sure the row really starts from its number.
    for (int t = 0; t < 30; ++t) crew.Tick();
    ASSERT_EQ(crew.GetMenOnJob(kJobMarines), c.marinesBefore);
    EXPECT_EQ(crew.KillMarines(c.share, kNoMobile), c.unmet);
    EXPECT_EQ(crew.GetMen(), 250 - c.lost);
    EXPECT_EQ(crew.GetMenOnJob(kJobMarines), c.marinesBefore - c.lost);
  }
}

TEST_F(CrewFixture, MarinesSentInTheLaunchLeaveTheShip) {
  CCrewWithGuns& crew = GunCrew(Warship(true));  // AI level 2: marines level 1, share 0.2
  // The party is 0.2 x 250 = 50 men. They come off the crew's total and do not go idle, so the
  // ship is left with 200, and their level travels with them.
  const MarineParty party = crew.TakeMarinesForLaunch();
  EXPECT_EQ(party.men, 50u);
  EXPECT_EQ(party.level, 1u);
  EXPECT_EQ(crew.GetMen(), 200u);
  EXPECT_EQ(crew.GetMenOnJob(kJobMarines), 0u);
}

// --- Furling ---------------------------------------------------------------------------------

TEST_F(CrewFixture, TheSailorsSetTheSailsAtTheirPace) {
  struct Case {
    const char* name;
    CMobileWithSails* ship;
    double sailors;  // the sailors' share to put on first (0: leave as started)
    int ticks;       // to full sail
  };
  CMobileShip* full = Warship(false);
  // The pace is 0.04 times the sailors' share of their maximum: 0.15 / 0.6 is a quarter, so 0.01 a
  // tick and 100 ticks to full sail.
  CMobileShip* ai = Warship(true);  // sailors 0.15 of a maximum 0.6
  // Only a warship's sailors pace the furl; a merchant's sails reach the target in one tick,
  // whoever is on them.
  const std::vector<Case> cases = {
      {"a full complement: 0.04 a tick", full, 0.6, 25},
      {"a quarter of it", ai, 0.0, 100},
      {"an AI merchant, a third of its crew on the sails", Merchant(true), 0.0, 1},
      {"a player's merchant, every man idle", Merchant(false), 0.0, 1},
      {"a player's merchant with its most sailors", Merchant(false), 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCrewWithSails& crew = SailCrew(c.ship);
    // The sailors have to be in place before the furl is ordered, or the ticks counted below would
    // include those in which they were still arriving. The inner loop has no bound and relies on
    // the tick answering false once they have settled.
    if (c.sailors > 0.0) {
      crew.SetJobTarget(kJobSailors, c.sailors);
      while (crew.Tick()) {
      }
    }
    ASSERT_TRUE(crew.SetFurlingLevel(13));
    EXPECT_EQ(crew.GetFurlDirection(), 1);
    int ticks = 0;
    // The bound turns a furl that never ends into a failed count instead of a hang.
    while (crew.IsFurling() && ticks < 1000) {
      crew.Tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(c.ship->GetSails().GetSailSetting(), 1.0);
    EXPECT_EQ(c.ship->GetSailSteps(), 13);
  }
  // Nobody on the sails: the order stands and nothing moves.
  CMobileShip* idle = Warship(false);
  CCrewWithSails& crew = SailCrew(idle);
  ASSERT_TRUE(crew.SetFurlTarget(0.5));
  for (int t = 0; t < 10; ++t) crew.Tick();
  // With no sailors the pace is 0, but the order is not dropped, so it can still be carried out
  // once men arrive.
  EXPECT_TRUE(crew.IsFurling());
  EXPECT_EQ(idle->GetSails().GetSailSetting(), 0.0);
}

TEST_F(CrewFixture, FurlOrdersAreCutToTheirRangeAndAnOrderForTheSettingStopsTheFurl) {
  CMobileShip* ship = Warship(true);
  CCrewWithSails& crew = SailCrew(ship);
  struct Case {
    int32_t level;
    bool accepted;
    double target;
  } levels[] = {{0, false, 0.0}, {13, true, 1.0}, {99, true, 1.0}, {-5, true, 0.0}, {7, true, 7.0 / 13.0}};
  for (const Case& c : levels) {
    // An order for the present setting is refused, so the row of -5, which is cut to 0, needs
    // sails at 0.5 to be accepted. Level 0 is tried on furled sails and is refused for that
    // reason.
    ship->GetSails().SetSailSetting(c.level == -5 ? 0.5 : 0.0);
    EXPECT_EQ(crew.SetFurlingLevel(c.level), c.accepted) << c.level;
    EXPECT_DOUBLE_EQ(crew.GetFurlTarget(), c.target) << c.level;
  }
  ship->GetSails().SetSailSetting(0.0);
  EXPECT_FALSE(crew.SetFurlTarget(kNaN));
  EXPECT_TRUE(crew.SetFurlTarget(2.0));
  EXPECT_EQ(crew.GetFurlTarget(), 1.0);
  crew.Tick();
  crew.Tick();
  // Two ticks of this crew leave the sails at about 0.02. The actual value is read back, because
  // only an order for exactly that setting counts as already done.
  const double setting = ship->GetSails().GetSailSetting();
  ASSERT_GT(setting, 0.0);
  EXPECT_FALSE(crew.SetFurlTarget(setting)) << "already set so";
  EXPECT_FALSE(crew.IsFurling()) << "and the furl under way stops there";
  crew.Tick();
  EXPECT_EQ(ship->GetSails().GetSailSetting(), setting);
  // A setting changed meanwhile is never carried past the target.
  ASSERT_TRUE(crew.SetFurlTarget(0.5));
  // The furl was ordered upwards from about 0.02, and the sails are now put beyond its target.
  // Sixty ticks are more than the 40 needed for 0.4 at 0.01 a tick, and the setting must end at
  // 0.5, not run on to full sail.
  ship->GetSails().SetSailSetting(0.9);
  for (int t = 0; t < 60; ++t) crew.Tick();
  EXPECT_DOUBLE_EQ(ship->GetSails().GetSailSetting(), 0.5);
}

// --- Trim ------------------------------------------------------------------------------------

TEST_F(CrewFixture, TheCrewSwingsTheYardsADegreeATickTowardTheWind) {
  // The yards aim at the wind's bearing less the heading, taken the shorter way and cut to 60
  // degrees either side. Point 1 is 22.5; from 350 that is -327.5, which wraps to 32.5 to
  // starboard. Point 12 is 270; from 350 that is -80, cut to -60.
  struct Case {
    int32_t windStrength;
    int32_t windDirection;  // compass point, 22.5 degrees each
    double heading;
    double speed;
    double from;
    double after;    // one tick
    double settles;  // after many ticks
  };
  const Case cases[] = {
      {5, 4, 0.0, 1.0, 0.0, 1.0, 60.0},       // the wind 90 degrees to starboard: the yards go to 60
      {5, 0, 90.0, 1.0, 0.0, -1.0, -60.0},    // the shorter turn to the wind is to port: negative
      {5, 2, 0.0, 1.0, 44.5, 45.0, 45.0},     // within a degree it is reached exactly
      {0, 8, 170.0, 2.0, 0.0, 1.0, 10.0},     // a calm but moving ship still trims to 10 degrees
      {0, 4, 0.0, 0.0, 12.0, 11.0, 0.0},      // calm and still: the yards square
      {7, 12, 350.0, 0.0, 0.0, -1.0, -60.0},  // 80 degrees to port of the heading
      {3, 1, 350.0, 0.5, 0.0, 1.0, 32.5},     // across north the shorter way: 32.5 to starboard
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wind " << c.windDirection << ", heading " << c.heading);
    f.theWorld.windStrength = c.windStrength;
    f.theWorld.windDirection = c.windDirection;
    CMobileWithSails* ship = Merchant(false);
    simtest::SimWorld::Turn(*ship, c.heading);
    // Only the speed matters here, so the velocity is not turned with the heading. It separates a
    // calm ship under way, which still trims, from one lying still, whose yards go back to 0.
    ship->GetKinematics()->velocity = {0.0, -c.speed};
    CCrewWithSails& crew = SailCrew(ship);
    ship->GetSails().AdjustTrim(c.from);
    // This is a player's merchant with every man idle, so trimming needs no sailors on the job.
    crew.Tick();
    EXPECT_DOUBLE_EQ(ship->GetSails().GetTrimAngle(), c.after);
    // At a degree a tick the longest swing takes 60 ticks. The rest show that the yards stay at
    // their angle once there.
    for (int tick = 0; tick < 200; ++tick) crew.Tick();
    EXPECT_DOUBLE_EQ(ship->GetSails().GetTrimAngle(), c.settles);
  }
}

// --- Repair ----------------------------------------------------------------------------------

TEST_F(CrewFixture, RepairersMendHullSailsAndGunsByThePriority) {
  struct Case {
    bool warship;
    uint32_t priority;
    double hull, sails;  // shares of the repair
  } cases[] = {
      {true, kRepairAll, 1.0 / 3.0, 1.0 / 3.0},  // and the guns a third
      {true, kRepairGuns, 0.0, 0.0},             {true, kRepairSails, 0.0, 1.0},
      {true, kRepairHull, 1.0, 0.0},             {false, kRepairAll, 0.5, 0.5},
      {false, kRepairGuns, 0.0, 0.0},  // a merchant has no guns: nothing
      {false, kRepairSails, 0.0, 1.0},           {false, kRepairHull, 1.0, 0.0},
  };
  const uint32_t groups[3] = {126, 128, 130};
  const uint32_t strengths[3] = {100, 140, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.warship ? "warship" : "merchant") << " priority " << c.priority);
    CMobileWithSails* ship = c.warship ? static_cast<CMobileWithSails*>(Warship(true)) : Merchant(true);
    CCrewWithSails& crew = SailCrew(ship);
    // Gives both kinds of ship the same three sails, whatever their class brought, so one set of
    // checks fits every row.
    ship->GetSails().SetUp(3, groups, strengths);
    for (double& s : ship->GetHull()->sections) s = 0.9;
    for (int i = 0; i < 3; ++i) ship->GetSails().SetCondition(i, 0.9);
    crew.SetRepairPriority(c.priority);
    // A priority past the table must not disturb the one just chosen, and the repair below then
    // shows which of them is in force.
    crew.SetRepairPriority(9);  // ignored
    EXPECT_EQ(crew.GetRepairPriority(), c.priority);
    // Nine tenths of the effort come from the men on repair and a tenth from the crew's rating;
    // the AI warship's 0.15 on repair gives 0.135. It is read before the repair, as the ratings
    // and shares of that moment are what count.
    const double effort = crew.GetJobFraction(kJobRepair) * 0.9 + ship->GetCrewConditions()->GetCrewRating() * 0.1;
    // True even when the priority leaves nothing to mend, as on a merchant told to mend its guns,
    // so the answer is no proof that anything changed.
    EXPECT_TRUE(crew.Repair());
    for (double s : ship->GetHull()->sections) EXPECT_NEAR(s, 0.9 + crew.GetSkillRate() * effort * c.hull, 1e-15);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(ship->GetSails().GetCondition(i), 0.9 + crew.GetSailRate() * effort * c.sails, 1e-15);
  }
}

TEST_F(CrewFixture, APlayersShipMendsItsHullOnlyWithWoodAndTheDamageControlHelps) {
  CMobileShip* ship = Warship(false);
  CCrewMobileObject& crew = *ship->GetCrew();
  crew.SetRepairPriority(kRepairHull);
  ship->GetHull()->sections[3] = 0.5;
  // The same call is made twice, once with an empty hold and once with item 14, the wood, aboard.
  // Only the second may change the section.
  crew.Repair();
  EXPECT_EQ(ship->GetHull()->sections[3], 0.5) << "no wood aboard";
  ship->AddCargoItem(14, 500.0f, 100, 1, false);
  crew.SetDamageControlLevel(4);
  crew.Repair();
  // Nobody repairs yet: the damage control and the crew rating alone.
  const double effort = 4 * 0.01 + ship->GetCrewConditions()->GetCrewRating() * 0.1;
  EXPECT_NEAR(ship->GetHull()->sections[3], 0.5 + crew.GetSkillRate() * effort, 1e-15);
}

// The crew's repair passes over a whole hull without asking for wood: whole must mean exactly
// that a repair would mend nothing.
TEST_F(CrewFixture, AWholeHullIsOneTheRepairLeavesAlone) {
  CMobileShip* ship = Warship(false);
  // The value just below 1 is the closest a number can come without being whole, so a test for
  // wholeness with a tolerance would fail here. A section of 1.5 counts as whole and is left
  // alone.
  const double cases[] = {1.0, 1.5, 0.9999999999999999, 0.95, 0.9, 0.5, 0.25, 0.0};
  for (double section : cases) {
    HullRecord& hull = *ship->GetHull();
    hull.sections.fill(1.0);
    hull.sections[6] = section;
    const bool whole = hull.IsWhole();
    // A copy taken before the repair. The sections are compared exactly, since the smallest
    // mending would mean that the hull was not whole.
    const auto before = hull.sections;
    ship->RepairHullWithWood(1e-3);
    EXPECT_EQ(whole, hull.sections == before) << section;
  }
}

TEST_F(CrewFixture, TheHullMendsBandByBandAndUsesAUnitOfWoodForEveryEight) {
  CMobileShip* ship = Warship(false);
  // A single repair stops at a ceiling that depends on where the section starts: 0.2 goes no
  // further than 0.25, 0.25 stops at 0.75, 0.6 at 0.95, and from 0.95 it can become whole. An
  // amount beyond the ceiling is not carried over.
  struct Case {
    double before, amount, after;
  } cases[] = {{0.2, 0.1, 0.25}, {0.25, 0.6, 0.75}, {0.6, 0.5, 0.95}, {0.95, 0.1, 1.0}, {0.0, 0.1, 0.1}};
  for (const Case& c : cases) {
    ship->GetHull()->sections[0] = c.before;
    // The hold is still empty, yet the section mends. The need for wood aboard is checked by the
    // crew's repair, not by this call, which only counts what was used.
    EXPECT_TRUE(ship->RepairHullWithWood(c.amount));
    EXPECT_NEAR(ship->GetHull()->sections[0], c.after, 1e-15) << c.before;
  }
  // Of wood, 0.05 was used at 0.2 and so on: the five repairs used 0.05 + 0.5 + 0.35 + 0.05 + 0.1.
  EXPECT_NEAR(ship->GetSupplyUsage()->values[SupplyUsage::kWood], 1.05f, 1e-6);
  ship->AddCargoItem(14, 500.0f, 100, 2, false);
  for (double& s : ship->GetHull()->sections) s = 0.25;
  // The count stands at 1.05 from the table. This brings it to 5.05 and the next repair to 6.65,
  // still short of 8, so no unit is due yet.
  ship->RepairHullWithWood(0.5);  // eight sections, 0.5 each: 4.0 more
  ship->RepairHullWithWood(0.2);  // 1.6 more
  ASSERT_TRUE(ship->HasCargoItem(14));
  for (double& s : ship->GetHull()->sections) s = 0.5;
  ship->RepairHullWithWood(0.4);  // 3.2 more: past 8.0 once
  // 6.65 + 3.2 = 9.85 passes 8 once, so one of the two units is gone, and the remaining 1.85 stays
  // in the count towards the next.
  EXPECT_EQ(ship->GetCargo()->GetList(2).GetTotalUnits(), 1u);
  EXPECT_NEAR(ship->GetSupplyUsage()->values[SupplyUsage::kWood], 9.85f - 8.0f, 1e-5);
  // An AI ship uses none.
  CMobileShip* ai = Warship(true);
  ai->GetHull()->sections[1] = 0.3;
  ai->RepairHullWithWood(0.1);
  EXPECT_NEAR(ai->GetHull()->sections[1], 0.4, 1e-15);
  // An AI ship has no record of supplies at all, so code that reads the usage must allow for a
  // null pointer.
  EXPECT_EQ(ai->GetSupplyUsage(), nullptr);
}

// --- Bad arguments ---------------------------------------------------------------------------

TEST_F(CrewFixture, AnyArgumentIsSafeAndWhatMakesNoSenseIsIgnored) {
  CMobileShip* ship = Warship(false);
  CCrewWithGuns& crew = GunCrew(ship);
  // Jobs outside 0..4 and shares outside 0..1.
  EXPECT_FALSE(crew.SetJobTarget(-1, 0.5));
  EXPECT_FALSE(crew.SetJobTarget(5, 0.5));
  EXPECT_FALSE(crew.SetJobTarget(kJobRepair, kNaN));
  // A share out of range is cut and accepted, while a NaN, which has no nearest limit, is refused.
  EXPECT_TRUE(crew.SetJobTarget(kJobRepair, -3.0));
  EXPECT_EQ(crew.GetTargetShare(kJobRepair), 0.0);
  EXPECT_TRUE(crew.SetJobTarget(kJobRepair, 7.0));
  EXPECT_EQ(crew.GetTargetShare(kJobRepair), 1.0);
  // Given in job order, and each entry is treated as if set alone: -1 becomes 0, 2.0 becomes 1,
  // and the NaN leaves the sailors' target at its earlier 0 without stopping the entries after it.
  crew.SetJobTargets({-1.0, 0.2, kNaN, 2.0, 0.1});
  EXPECT_EQ(crew.GetTargetShare(kJobPortGuns), 0.0);
  EXPECT_EQ(crew.GetTargetShare(kJobSailors), 0.0) << "a NaN leaves the target";
  EXPECT_EQ(crew.GetTargetShare(kJobRepair), 1.0);
  // Job 5 is left out because it names the idle men and has an answer of its own.
  for (int32_t job : {-1, 6, 1000}) {
    EXPECT_EQ(crew.GetJobFraction(job), kSimTolerance);
    EXPECT_EQ(crew.GetMenOnJob(job), 0u);
    EXPECT_EQ(crew.GetTargetShare(job), 0.0);
  }
  // Men: never more than the capacity, never below none.
  crew.SetMen(std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(crew.GetMen(), 250u);
  EXPECT_EQ(crew.GetIdleShare(), 1.0);
  crew.SetMen(200);
  // In 32 bits 200 plus this number would wrap round to 199, so the room left has to be compared
  // first. The answer is false because not all of them fit, yet the crew is still filled up to its
  // capacity.
  EXPECT_FALSE(crew.AddMen(std::numeric_limits<uint32_t>::max()));
  EXPECT_EQ(crew.GetMen(), 250u);
  EXPECT_DOUBLE_EQ(crew.GetIdleShare(), 1.0);
  EXPECT_TRUE(crew.AddMen(0));
  EXPECT_FALSE(crew.TakeMen(kIdle, std::numeric_limits<uint32_t>::max(), 0, kNoMobile));
  EXPECT_EQ(crew.GetMen(), 250u);
  // Headings: wrapped; NaN and infinity refused; a direction is its sign; an active order needs one.
  struct Heading {
    // The rows build on each other. An active order for 60 without a direction is refused but
    // leaves its heading and a direction of 0; the NaN and the infinity after it change neither,
    // so both still expect 60 and 0.
    double given;
    int32_t direction;
    bool active, accepted;
    double ordered;
    int32_t turn;
  } headings[] = {
      {730.0, 1, true, true, 10.0, 1},     {-90.0, -1, true, true, 270.0, -1}, {511.0, 9, true, true, 151.0, 1},
      {45.0, -9, true, true, 45.0, -1},    {60.0, 0, true, false, 60.0, 0},   {kNaN, 1, true, false, 60.0, 0},
      {std::numeric_limits<double>::infinity(), 1, false, false, 60.0, 0},
  };
  for (const Heading& h : headings) {
    SCOPED_TRACE(h.given);
    EXPECT_EQ(crew.SetHelmOrder(h.given, h.direction, h.active), h.accepted);
    EXPECT_DOUBLE_EQ(crew.GetOrderedHeading(), h.ordered);
    EXPECT_EQ(crew.GetTurnDirection(), h.turn);
    // A refused order also ends the one before it, so no earlier turn goes on after a bad order.
    EXPECT_EQ(crew.IsHelmOrderActive(), h.accepted);
  }
  // Priorities, casualties, levels past their tables.
  crew.SetRepairPriority(kRepairGuns);
  crew.SetRepairPriority(4);
  crew.SetRepairPriority(0xFFFFFFFFu);
  EXPECT_EQ(crew.GetRepairPriority(), kRepairGuns);
  // The setters take any level; what is checked is that the largest ones cannot carry a rating's
  // target outside 0 to 1.
  crew.SetDamageControlLevel(0xFFFFFFFFu);
  crew.SetMarinesLevel(0xFFFFFFFFu);
  crew.SetSailorsLevel(0xFFFFFFFFu);
  crew.Tick();
  ship->GetCrewConditions()->UpdateRatings();
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(ship->GetCrewConditions()->GetTarget(i), 0.0f);
    EXPECT_LE(ship->GetCrewConditions()->GetTarget(i), 1.0f);
  }
  // The location is as far out as the type allows, so any arithmetic on it before the range check
  // would overflow. Without a projectile the hit costs one man, found among the idle.
  EXPECT_TRUE(crew.CasualtyHit(-5, std::numeric_limits<int32_t>::min(), nullptr));
  EXPECT_TRUE(crew.CasualtyHit(99, std::numeric_limits<int32_t>::max(), nullptr));
}

TEST_F(CrewFixture, ACrewWithNobodyAboardDoesNoWork) {
  CMobileShip* ship = Warship(true);
  CCrewMobileObject& crew = *ship->GetCrew();
  crew.KillAll();
  // The order is given after the crew is gone, and the hull is damaged as well, so there is work
  // for both the helm and the repair; the rudder and the section stay as they were only because
  // nobody is there to do it.
  crew.SetHelmOrder(90.0, 1, true);
  ship->GetRudder()->SetAngle(0.0);
  ship->GetHull()->sections[2] = 0.5;
  EXPECT_FALSE(crew.Tick());
  EXPECT_EQ(ship->GetRudder()->GetAngle(), 0.0) << "nobody at the wheel";
  EXPECT_EQ(ship->GetHull()->sections[2], 0.5) << "nobody mends";
}

}  // namespace
