// Mobile creation: every class made from the generated world files with its hull strength and crew, and each factory's class, id and set-up.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/WorldFile.h"
#include "sim/CrewWithGuns.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactory.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/Rudder.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// The class tables as the game has them: the hull's base strength, the nations that build
// stronger or weaker hulls (warships from the 38-gunner up, every other class), the crew capacity
// and each job's most men (port guns, starboard guns, sailors, repair, marines).
constexpr std::array<int32_t, 15> kBaseStrength = {120, 95, 80, 65, 35, 30, 25, 80, 25, 255, 255, 50, 35, 85, 40};
// What a nation adds to a hull's base strength: large for class codes up to the 38-gunner, other
// for the codes after it.
struct NationHull {
  int32_t nation, large, other;
};
constexpr NationHull kNationHulls[] = {{1, 10, 5}, {4, -10, -5}, {5, 15, 10}, {11, -10, -5}};
// A nation missing from the table leaves the base as it is. Examples: a 38-gunner of nation 4 has
// 65 - 10 = 55, a 10-gunner of nation 5 has 25 + 10 = 35, and a launch of nation 1 has 255 + 5 =
// 260.
int32_t ExpectedStrength(int32_t classCode, int32_t nation) {
  int32_t s = kBaseStrength[static_cast<size_t>(classCode)];
  for (const NationHull& n : kNationHulls)
    if (n.nation == nation) s += classCode <= kClass38Gunner ? n.large : n.other;
  return s;
}
// Classes 10 and above carry the base crew of 100 men; the table's rows still give their jobs.
constexpr std::array<uint32_t, 15> kCapacity = {999, 850, 600, 250, 150, 100, 70, 150, 70, 10, 100, 100, 100, 100, 100};
// Limits for each job taken alone, not a way to divide the crew: those of the first class add up
// to far more than its 999 men. They are numbers of men, so the check multiplies the crew's share
// by its capacity before comparing.
constexpr std::array<std::array<double, 5>, 15> kJobMen = {{
    {500, 500, 255, 500, 255}, {400, 400, 250, 400, 250}, {300, 300, 200, 300, 200}, {125, 125, 150, 125, 150},
    {75, 75, 100, 75, 100},    {50, 50, 75, 50, 75},      {35, 35, 35, 35, 35},      {0, 0, 75, 75, 100},
    {0, 0, 35, 35, 50},        {0, 0, 0, 0, 10},          {0, 0, 0, 0, 10},          {0, 0, 50, 0, 0},
    {0, 0, 50, 0, 0},          {0, 0, 50, 0, 0},          {0, 0, 50, 0, 0},
}};

// The strength a hull really has: the loss of a whole-enough section to a known blow,
// (1.3 - 0.15 x hull level) x damage / strength, read backwards.
double MeasuredStrength(CMobileObject& m) {
  HullRecord& hull = *m.GetHull();
  constexpr uint16_t kBlow = 5;
  const double before = hull.sections[0];
  m.DamageSection(0, kBlow, m.GetPrecisePosition());
  return (1.3 - 0.15 * hull.hullLevel) * kBlow / (before - hull.sections[0]);
}

// Wakes the mobile and checks its hull and crew against the class tables.
void CheckClassTables(CMobileObject& m) {
  const int32_t c = m.GetClassCode();
  SCOPED_TRACE("mobile " + std::to_string(m.GetId()) + " of class " + std::to_string(c) + ", nation " +
               std::to_string(m.GetNation()));
  // Checked first, because the class code is used below as an index into tables of 15 rows.
  ASSERT_TRUE(c >= 0 && c < 15);
  // A sleeping mobile has no hull or crew yet, so it has to be woken before either is looked at.
  ASSERT_TRUE(m.SetActiveByDistance(0));
  ASSERT_NE(m.GetHull(), nullptr);
  EXPECT_NEAR(MeasuredStrength(m), ExpectedStrength(c, m.GetNation()), 1e-6);
  const CCrewMobileObject* crew = m.GetCrew();
  ASSERT_NE(crew, nullptr);
  EXPECT_EQ(crew->GetCapacity(), kCapacity[static_cast<size_t>(c)]);
  for (int j = 0; j < 5; ++j)
    EXPECT_NEAR(crew->GetMaxShare(j) * crew->GetCapacity(), kJobMen[static_cast<size_t>(c)][static_cast<size_t>(j)], 1e-9)
        << "job " << j;
  // The crew's type is found by casting, as it decides which jobs exist. A warship's crew passes
  // both casts, a merchant's only the one for sails, and those of boats, whales and icebergs
  // neither.
  const bool guns = dynamic_cast<const CCrewWithGuns*>(crew) != nullptr;
  const bool sails = dynamic_cast<const CCrewWithSails*>(crew) != nullptr;
  EXPECT_EQ(guns, c <= kClass10Gunner) << "warships man guns";
  EXPECT_EQ(sails, c <= kClassMerchantSmall) << "sailing ships work sails";
}

TEST(MobileCreation, EveryClassOfTheGeneratedWorldFilesComesWithItsHullStrengthAndCrew) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  CGame& game = h.game();
  std::set<int32_t> classes;
  std::set<std::pair<int32_t, int32_t>> classesOfNations;
  // Set inside checkFrom and tested only after the last mission, since the ghost ship sails in
  // just one of them.
  bool ghostSeen = false;
  // Checks the mobiles from an id on.
  auto checkFrom = [&](uint16_t first) {
    CMobileContainer& mobiles = *game.Mobiles();
    for (uint16_t id = first; id < mobiles.GetIdCount(); ++id) {
      CMobileObject* m = mobiles.GetMobile(id);
      // An id below the count may have no mobile behind it, so gaps are skipped and not counted as
      // failures.
      if (m == nullptr) continue;
      CheckClassTables(*m);
      classes.insert(m->GetClassCode());
      classesOfNations.insert({m->GetClassCode(), m->GetNation()});
      const auto* ship = dynamic_cast<const CMobileWithSails*>(m);
      // The name alone is not enough: class, nation and AI control must match as well before the
      // ghost counts as seen.
      if (ship != nullptr && ship->GetShipName() == "Ghost Ship" && m->GetClassCode() == kClass120Gunner &&
          m->GetNation() == 0 && m->IsAiControlled())
        ghostSeen = true;
    }
  };
  for (uint32_t side = 0; side < 4; ++side) {
    for (uint32_t mission = 1; mission <= worldfile::kCampaignMissions[side]; ++mission) {
      SCOPED_TRACE("side " + std::to_string(side) + " mission " + std::to_string(mission));
      game.DestroyFrontEnd();
      game.Rules().networkGame = 0;
      // Each mission gets a new world and gives it up at the end of the pass, so ids start again
      // from 0 and checkFrom(0) covers this mission's mobiles alone.
      game.CreateWorld();
      game.CreateRouter(false);
      game.session.side = static_cast<int32_t>(side);
      game.session.missionNumber = mission;
      // A mission that fails to load ends the whole test, with the captured debug output as the
      // explanation, because the class counts at the end would be wrong without it.
      ASSERT_TRUE(game.LoadMission(true, false, side, mission, mission, side)) << h.system().capturedDebugOutput();
      checkFrom(0);
      if (side == 0 && mission == 1) {
        // A world file holds no whales or icebergs: they come by the player's ship while the
        // mission runs.
        const uint16_t spawned = game.Mobiles()->GetIdCount();
        // The id count was taken before this loop, so it is the first id the spawned mobiles can
        // get. Checking from there avoids striking the mission's other hulls a second time.
        for (int32_t c : {kClassWhaleLarge, kClassWhaleSmall, kClassIcebergLarge, kClassIcebergSmall})
          ASSERT_NE(game.Mobiles()->SpawnNearPlayer(c), nullptr) << c;
        checkFrom(spawned);
      }
      game.DestroyWorld();
    }
  }
  // Classes are collected over all the missions, so a single one need not contain every class.
  EXPECT_EQ(classes.size(), 15u) << "every class, from the 120-gunner to the small iceberg";
  EXPECT_TRUE(ghostSeen) << "the ghost ship of Northern Pirate mission 7";
  // Pairs whose nation changes the strength: +5 for the launch, +10 for the 120-gunner, +15 for
  // the 100-gunner and -5 for the 10-gunner. Without them the files could pass while hardly
  // testing the nation table.
  for (const auto& classOfNation : {std::pair{kClassLaunch, 1}, std::pair{kClass120Gunner, 1},
                                    std::pair{kClass100Gunner, 5}, std::pair{kClass10Gunner, 11}})
    EXPECT_EQ(classesOfNations.count(classOfNation), 1u)
        << "class " << classOfNation.first << " of nation " << classOfNation.second;
}

// Boats start from 255, so a nation's bonus takes them beyond what one byte holds. Cut to a byte,
// 260 would become 4 and each blow would do 65 times the damage.
TEST(MobileCreation, AHullsStrengthIsItsClasssAndItsNationsAndABoatsPasses255) {
  struct Case {
    int32_t classCode, nation, strength;
  } cases[] = {
      {kClass120Gunner, 5, 135},   {kClass10Gunner, 5, 35},      {kClassMerchantLarge, 11, 75},
      {kClass38Gunner, 4, 55},     {kClass18Gunner, 1, 40},      {kClass74Gunner, 13, 80},
      {kClass74Gunner, 12, 80},    {kClass74Gunner, 0, 80},      {kClassLaunch, 1, 260},
      {kClassCanoe, 5, 265},       {kClassLaunch, 11, 250},      {kClassIcebergLarge, 4, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.classCode) + ", nation " + std::to_string(c.nation));
    // The strength is checked twice: as the table function returns it and as a blow to a real hull
    // shows it. The second finds a value that was cut short between the table and the damage
    // formula.
    EXPECT_EQ(CMobileContainer::GetHullStrength(c.classCode, c.nation), c.strength);
    simtest::SimFixture f;
    CMobileObject* m = f.AddMobile(c.classCode, {1000, 1000});
    // Set before the mobile is woken and struck, so the hull is measured with this nation's
    // strength and not with the one AddMobile gave.
    m->SetNation(c.nation);
    ASSERT_TRUE(m->SetActiveByDistance(0));
    EXPECT_NEAR(MeasuredStrength(*m), c.strength, 1e-9) << "the damage divides by the whole strength";
  }
}

// --- The factories ---------------------------------------------------------------------------

TEST(MobileCreation, EachFactoryMakesOnlyItsClassesUnderTheNextIdAndLeavesThemAsleep) {
  simtest::SimFixture f;
  CMobileContainer& c = f.mobiles;
  const IntPoint at{2000, 3000};
  struct Case {
    const char* what;
    // Held as a function so that nothing is created while the table is built; each factory runs in
    // its turn in the loop and the ids can be predicted.
    std::function<CMobileObject*()> make;
    int32_t classCode;  // -1: refused
  };
  // The order matters. Refused calls use no id, so the six that succeed get 0 for the warship, 1
  // for the merchant, 2 for the ghost, 3 for the canoe, 4 for the whale and 5 for the iceberg, and
  // the checks after the loop look them up by these numbers.
  const Case cases[] = {
      {"a warship", [&] { return CreateShip(c, "Captain A", "A", kClass74Gunner, 1, 1, 2, true); }, kClass74Gunner},
      {"a merchant is no warship", [&] { return CreateShip(c, "Captain B", "B", kClassMerchantLarge, 1, 1, 2, true); }, -1},
      {"a merchant", [&] { return CreateSailingShip(c, "Captain C", "C", kClassMerchantSmall, 1, 1, 2, true); },
       kClassMerchantSmall},
      {"a warship is no merchant", [&] { return CreateSailingShip(c, "Captain D", "D", kClass10Gunner, 1, 1, 2, true); }, -1},
      {"a ghost ship", [&] { return CreateGhostShip(c, 2, "Roger the Red", "Ghost Ship", kClass120Gunner, 0, 4, 4, true); },
       kClass120Gunner},
      {"a fourth ghost kind", [&] { return CreateGhostShip(c, 3, "Roger", "Ghost", kClass120Gunner, 0, 4, 4, true); }, -1},
      {"a canoe", [&] { return CreateCanoe(c, 2, 3, 7); }, kClassCanoe},
      {"a whale", [&] { return CreateWhale(c, kClassWhaleSmall, at, 45.0); }, kClassWhaleSmall},
      {"an iceberg is no whale", [&] { return CreateWhale(c, kClassIcebergSmall, at, 45.0); }, -1},
      {"an iceberg", [&] { return CreateIceberg(c, kClassIcebergLarge, at, 45.0); }, kClassIcebergLarge},
      {"a whale is no iceberg", [&] { return CreateIceberg(c, kClassWhaleLarge, at, 45.0); }, -1},
  };
  uint16_t nextId = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CMobileObject* m = k.make();
    if (k.classCode < 0) {
      EXPECT_EQ(m, nullptr);
      // A refusal must leave the id count alone, or the mobiles made after it would be numbered
      // with a gap.
      EXPECT_EQ(c.GetIdCount(), nextId) << "no id used";
      continue;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetId(), nextId++) << "ids in creation order";
    EXPECT_EQ(c.GetMobile(m->GetId()), m) << "registered";
    EXPECT_EQ(m->GetClassCode(), k.classCode);
    EXPECT_FALSE(m->HasComponents()) << "not woken";
  }
  // The cast is itself a check: a ghost is made as a CMobileShip, not as a type of its own.
  const auto* ghost = dynamic_cast<const CMobileShip*>(c.GetMobile(2));
  ASSERT_NE(ghost, nullptr) << "the ghost sails as the warship it is built on";
  EXPECT_EQ(ghost->GetName(), "Roger the Red");
  EXPECT_EQ(ghost->GetLevel(), 4);
  // The reach is one less than the quality passed in: 4 gives 3 here, and the canoe's 2 gives 1
  // below.
  EXPECT_EQ(ghost->GetReach(), 3) << "quality 4";
  const CMobileObject* canoe = c.GetMobile(3);
  EXPECT_EQ(canoe->GetNation(), 7);
  EXPECT_TRUE(canoe->IsAiControlled()) << "a canoe is always AI-controlled";
  EXPECT_EQ((std::pair{canoe->GetReach(), canoe->GetLevel()}), (std::pair{1, 3}));
  // The whale and the iceberg. Their position is there at once, but the heading can be read only
  // after waking, when the attitude exists.
  for (uint16_t id : {4, 5}) {
    CMobileObject* drifter = c.GetMobile(id);
    EXPECT_EQ(drifter->GetPosition(), at);
    ASSERT_TRUE(drifter->SetActiveByDistance(0));
    EXPECT_EQ(drifter->GetAttitude()->heading, 45.0) << "the start heading, taken when it wakes";
  }
}

TEST(MobileCreation, ALaunchIsSentAsALifeboatTowardsItsPointAwake) {
  simtest::SimFixture f;
  // Takes id 0, so the launch must get 1. The 77 passed to CreateLaunch is therefore plainly not
  // its id.
  f.AddMobile(kClass38Gunner, {100, 100});
  CLaunch* launch = CreateLaunch(f.mobiles, "Captain Boat", 77, {2500, 1500}, 135.0, true, 4);
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->GetId(), 1);
  EXPECT_EQ(f.mobiles.GetMobile(1), launch);
  EXPECT_EQ(launch->GetLaunchState(), kLaunchLifeboat);
  EXPECT_TRUE(launch->IsLifeboat());
  EXPECT_EQ(launch->GetPosition(), (IntPoint{2500, 1500}));
  EXPECT_EQ(launch->GetRoute(), nullptr) << "a one-point route places it and keeps no route";
  // Unlike the other factories, this one wakes what it makes: the test has not called
  // SetActiveByDistance, yet heading and rudder can be read.
  ASSERT_TRUE(launch->HasComponents()) << "woken";
  EXPECT_EQ(launch->GetAttitude()->heading, 135.0);
  EXPECT_EQ(launch->GetRudder()->GetAngle(), 0.0);
  EXPECT_EQ(launch->GetNation(), 4);
}

// A row has records 0 to 4 for the jobs and one more for the capacity. A class or record outside
// the table gives zeros instead of reading past its end.
TEST(MobileCreation, TheCrewTableGivesEachClassItsMenAndBarsAndNothingOutsideIt) {
  EXPECT_EQ(GetCrewTableRecord(kClass120Gunner, 2).men, 255.0);
  EXPECT_EQ(GetCrewTableRecord(kClass120Gunner, 2).barWidth, 20);
  EXPECT_EQ(GetCrewTableRecord(kClassMerchantSmall, 4).barWidth, 39);
  // The capacity record is not always the real crew: it says 50 for the small iceberg, while
  // GetCrewCapacityOfClass gives 100 for that class.
  EXPECT_EQ(GetCrewTableRecord(kClassIcebergSmall, kCrewCapacityRecord).men, 50.0);
  EXPECT_EQ(GetCrewTableRecord(kClass38Gunner, kCrewCapacityRecord).barWidth, 66);
  // The nearest values outside the table on each side: classes -1 and 15, records -1 and 6.
  for (auto [c, r] : {std::pair{-1, 0}, std::pair{15, 0}, std::pair{0, -1}, std::pair{0, 6}}) {
    EXPECT_EQ(GetCrewTableRecord(c, r).men, 0.0) << c << ", " << r;
    EXPECT_EQ(GetCrewTableRecord(c, r).barWidth, 0) << c << ", " << r;
  }
  // The capacity record is the class's crew for classes 0..9; the others carry 100 men.
  for (int32_t c = 0; c < 15; ++c)
    EXPECT_EQ(GetCrewCapacityOfClass(c), kCapacity[static_cast<size_t>(c)]) << c;
  // A class code outside the table falls back to the base crew of 100 and not to the zero of an
  // empty record.
  EXPECT_EQ(GetCrewCapacityOfClass(-3), 100);
  EXPECT_EQ(StandByNames().size(), 6u);
}

}  // namespace
