// The gunned ship: its guns fitted from the class decks and the rig layout, firing with its
// ammunition and tally, loading by crew share, shot changes, repairs at sea and in the yard, its
// worth and checksum items, hits on its guns and the warship's AI step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithGuns.h"
#include "sim/GunLayouts.h"
#include "sim/GunShot.h"
#include "sim/MobileShip.h"
#include "sim/RigLayouts.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// These are cargo kinds, a numbering separate from the gun::kBall, kGrape and kChain shot types.
// The ammunition test has to name both, the kind to fill the hold and the type to load the gun.
constexpr uint32_t kBallKind = 7;
constexpr uint32_t kGrapeKind = 6;
constexpr uint32_t kChainKind = 8;
constexpr uint32_t kIronKind = 12;

// gtest builds the fixture anew for each test, so projectile counts, messages, sounds and the
// random cursor carry nothing over. Ships made by the same helper within a test all stand at the
// same point.
struct GunnedShip : ::testing::Test {
  SimFixture f;

  // A ship of the player's kind (not AI-controlled) with an empty hold.
  CMobileShip* Human(int32_t classCode = kClass38Gunner) {
    // The last argument, false, takes the ship out of AI control, which makes it use up ammunition
    // and iron. The hold is emptied so that a test knows exactly what is aboard: whatever it adds
    // itself.
    CMobileShip* ship = f.AddShip(classCode, {2000, 2000}, 0.0, 0, false);
    ship->GetCargo()->Empty();
    return ship;
  }
  CMobileShip* Ai(int32_t classCode = kClass38Gunner, int32_t nation = 0) {
    return f.AddShip(classCode, {3000, 3000}, 0.0, nation, true);
  }
  // Readiness is forced to 1.0 first because a gun that is not loaded ignores FireGun, so a loop
  // can fire one gun hundreds of times without ticking the crew. It is static so that the
  // ammunition test, which has no fixture object, can call it too.
  static void Fire(CMobileShip& ship, int slot, uint32_t mode = 0) {
    ship.GetGuns().GetGun(slot)->SetReadiness(1.0);
    ship.FireGun(slot, mode);
  }
  // New shots join the end of the list, so the last entry is the newest. The result is null for an
  // empty list; callers first assert that the count rose.
  const CProjectile* LastShot() const {
    return f.theProjectiles.GetCount() != 0 ? f.theProjectiles.GetAt(f.theProjectiles.GetCount() - 1) : nullptr;
  }
};

// Both ends are inclusive: 0 and 119 cover the 120 broadside slots.
int CountGuns(const CProjectileLaunchers& guns, int first, int last) {
  int n = 0;
  for (int slot = first; slot <= last; ++slot) n += guns.GetGun(slot) != nullptr ? 1 : 0;
  return n;
}

// --- Fit-out -------------------------------------------------------------------------------------

TEST_F(GunnedShip, EachClassCarriesTheBroadsideOfItsNameOnItsDecks) {
  // Forty slots belong to a deck, so sizeOfDeck is indexed by slot / 40: 0..39, 40..79 and
  // 80..119. A ship with one deck has its guns on the last of the three, which is why so many
  // tests here use slots 80 and 81.
  struct Case {
    int32_t classCode;
    int sideGuns;
    uint8_t decks;
    std::array<int32_t, 3> sizeOfDeck;  // -1: no such deck
  };
  const Case cases[] = {
      {kClass120Gunner, 120, 3, {3, 2, 1}}, {kClass100Gunner, 100, 3, {3, 2, 1}}, {kClass74Gunner, 74, 2, {3, -1, 2}},
      {kClass38Gunner, 38, 1, {-1, -1, 1}}, {kClass18Gunner, 18, 1, {-1, -1, 0}},  {kClass12Gunner, 12, 1, {-1, -1, 0}},
      {kClass10Gunner, 10, 1, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.classCode);
    const CMobileShip* ship = Ai(c.classCode);
    const CProjectileLaunchers& guns = ship->GetGuns();
    EXPECT_EQ(CountGuns(guns, 0, 119), c.sideGuns);
    EXPECT_EQ(GetShipClassRecord(c.classCode).deckCount, c.decks);
    // Even slots are port and odd ones starboard, so a step of two visits each pair once.
    for (int slot = 0; slot < 120; slot += 2) {
      const CProjectileLauncher* port = guns.GetGun(slot);
      const CProjectileLauncher* starboard = guns.GetGun(slot + 1);
      // This has to be an ASSERT: it stops the test before a lone port gun could lead to a null
      // starboard pointer being read below.
      ASSERT_EQ(port == nullptr, starboard == nullptr) << "guns come in pairs: slot " << slot;
      if (port == nullptr) continue;
      // A gun on a deck the class does not have fails here as well, since the expected size is
      // then -1.
      EXPECT_EQ(port->GetSize(), c.sizeOfDeck[static_cast<size_t>(slot / 40)]) << "slot " << slot;
      EXPECT_EQ(port->GetType(), gun::kCannon);
      EXPECT_EQ(port->GetSlot(), slot);
      // The row's hull section; the starboard twin takes the next when the port one is 1..6.
      const auto group = static_cast<int32_t>(PortGroupOfRow((slot % 40) / 2 + 1));
      // For example, slot 94 is row (94 % 40) / 2 + 1 = 8. The 10-gunner's rows 8..12 lie in group
      // 3 on the port side, and their starboard twins in group 4.
      EXPECT_EQ(port->GetGroup(), group);
      EXPECT_EQ(starboard->GetGroup(), group >= 1 && group <= 6 ? group + 1 : group);
      EXPECT_EQ(starboard->GetSize(), port->GetSize());
    }
  }
}

TEST_F(GunnedShip, TheRigLayoutGivesCarronadesChasersAndOneTurretInEveryPlanWithinTheGroupLimit) {
  for (int32_t nation = 0; nation < kRigNations; ++nation) {
    for (int32_t classCode = 0; classCode <= kClassMerchantSmall; ++classCode) {
      SCOPED_TRACE(testing::Message() << "nation " << nation << ", class " << classCode);
      CMobileShip* ship = Ai(classCode, nation);
      const CProjectileLaunchers& guns = ship->GetGuns();
      const RigLayout& layout = *FindRigLayout(nation, classCode);
      // This counts the entries met so far of each gun kind, which gives an entry its place
      // number. An entry without a gun still uses up its number, so the guns after it do not move
      // into its slots.
      std::array<int, 3> places{};
      for (const RigEntry& e : layout) {
        // Entries of the later kinds are not gun places. They must be skipped before the next
        // line, which uses the kind as an index into an array of three.
        if (e.kind > kRigAftChaser) continue;
        const int k = places[e.kind]++;
        // The ranges follow from two slots a place: fore chasers 120..123, carronades 124..139 and
        // aft chasers 140..143. The second carronade place (k = 1) is thus 124 + 2 = 126 to port
        // and 127 to starboard.
        const int base = e.kind == kRigCarronade ? 124 : e.kind == kRigForeChaser ? 120 : 140;
        // Eight carronade places and two of either chaser kind have slots; entries beyond that
        // number are not looked up at all.
        const bool fitted = e.size != RigEntry::kRigNoGun && k < (e.kind == kRigCarronade ? 8 : 2);
        for (int side = 0; side < 2 && k < (e.kind == kRigCarronade ? 8 : 2); ++side) {
          const CProjectileLauncher* g = guns.GetGun(base + 2 * k + side);
          ASSERT_EQ(g != nullptr, fitted) << "place of kind " << int{e.kind} << " number " << k;
          if (g == nullptr) continue;
          EXPECT_EQ(g->GetSize(), static_cast<int32_t>(e.size));
          EXPECT_EQ(g->GetType(), static_cast<int32_t>(e.gunType));
          // A carronade's starboard twin takes the next group; the chasers share theirs.
          const int32_t group = static_cast<int32_t>(e.group) + (side == 1 && e.kind == kRigCarronade ? 1 : 0);
          EXPECT_EQ(g->GetGroup(), group);
        }
      }
      // A merchant's plan has no gun sizes: its slots stay empty, and it has no turret.
      const bool warship = classCode <= kClass10Gunner;
      if (!warship) {
        EXPECT_EQ(guns.GetPresentCount(), 0);
      }
      EXPECT_EQ(ship->GetGrapplingTurret() != nullptr, warship);
      for (int32_t group = 0; group < CProjectileLaunchers::kGroups; ++group)
        EXPECT_LE(guns.GetGroupCount(group), CProjectileLaunchers::kGroupSize) << "group " << group;
      // The counts of the groups must add up to the guns fitted. A gun turned away by a full group
      // would leave the sum short, and it could not be found by a hit, which picks its gun from
      // the group list.
      int listed = 0;
      for (int32_t group = 0; group < CProjectileLaunchers::kGroups; ++group) listed += guns.GetGroupCount(group);
      EXPECT_EQ(listed, guns.GetPresentCount()) << "every gun is listed in its group";
    }
  }
}

TEST_F(GunnedShip, AFittingAgainStartsFromEmptySlots) {
  CMobileShip* ship = Ai(kClass120Gunner);
  const int present = ship->GetGuns().GetPresentCount();
  const int inGroup1 = ship->GetGuns().GetGroupCount(1);
  // The worn gun is the marker: if the second fit-out kept the old gun, its condition would still
  // be 1.0 and not the 4.0 of a new one. The count of group 1 likewise shows whether old entries
  // stayed in the list.
  ship->GetGuns().GetGun(80)->SetCondition(1.0);
  std::unique_ptr<FitOutRecord> record;
  ship->FitOut(0, record);
  EXPECT_EQ(ship->GetGuns().GetPresentCount(), present);
  EXPECT_EQ(ship->GetGuns().GetGroupCount(1), inGroup1);
  EXPECT_EQ(ship->GetGuns().GetGun(80)->GetCondition(), 4.0);
}

// --- Firing ----------------------------------------------------------------------------------

TEST_F(GunnedShip, AGunFiresAbeamAheadOrAsternByItsType) {
  CMobileShip* ship = Ai(kClass120Gunner);
  // With the ship heading 30 degrees, port is 30 - 90 + 360 = 300, starboard 120, ahead 30 and
  // astern 210. A heading of 0 would not show whether the ship's own heading enters the sum.
  simtest::MobilePlacing::Turn(*ship, 30.0);
  struct Case {
    int slot;
    double bearing;
    int32_t projectileType;
  };
  const Case cases[] = {{80, 300.0, 0}, {81, 120.0, 0}, {120, 30.0, 0}, {141, 210.0, 0}, {124, 300.0, 4}, {125, 120.0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    const size_t before = f.theProjectiles.GetCount();
    const uint32_t fired = ship->GetGuns().shotsFired;
    Fire(*ship, c.slot);
    ASSERT_EQ(f.theProjectiles.GetCount(), before + 1);
    const CProjectile& shot = *LastShot();
    EXPECT_EQ(shot.GetOwnerId(), ship->GetId());
    EXPECT_EQ(shot.GetType(), c.projectileType) << "a carronade's shot flies with its own type";
    EXPECT_GE(shot.GetDamage(), 1);
    // y grows southward, so it is negated to give a bearing clockwise from north. atan2 returns
    // -180..180 degrees, so a shot to 300 comes out as -60 and needs the full turn added below.
    double bearing = std::atan2(shot.GetVelocity().x, -shot.GetVelocity().y) / kDegreesToRadians;
    if (bearing < 0.0) bearing += 360.0;
    EXPECT_NEAR(bearing, c.bearing, 1e-9);
    EXPECT_EQ(ship->GetGuns().shotsFired, fired + 1);
  }
  // A gun that is not loaded does not fire.
  ship->GetGuns().GetGun(82)->SetReadiness(0.5);
  // FireGun is called directly here, because Fire would load the gun first. The slot of -1 below
  // must be ignored rather than used as an index.
  ship->FireGun(82, 0);
  ship->FireGun(-1, 0);
  // Six is the number of cases above, so neither of the two refused orders added a shot, and the
  // ship's own count agrees.
  EXPECT_EQ(f.theProjectiles.GetCount(), 6u);
  EXPECT_EQ(ship->GetShotCount(), 6u);
}

TEST_F(GunnedShip, EveryFifthShotAndEveryChaserShotSmokes) {
  CMobileShip* ship = Ai(kClass120Gunner);
  // Ten shots of a broadside gun give two puffs, for the fifth and the tenth. The chasers then
  // fire the eleventh and twelfth, neither a multiple of five, so their two puffs can come from
  // the chaser rule alone.
  for (int i = 0; i < 10; ++i) Fire(*ship, 80);
  EXPECT_EQ(f.host.muzzleSmoke.size(), 2u);
  Fire(*ship, 120);
  Fire(*ship, 140);
  EXPECT_EQ(f.host.muzzleSmoke.size(), 4u);
}

// gtest does not allow TEST and TEST_F in one suite, hence the separate suite name. Each case
// builds its own SimFixture, so messages and shots used by one kind cannot count towards the next.
TEST(GunnedShipAmmunition, TheTwoHundredthShotUsesAUnitOfItsShotAndTheLastOneIsAnnouncedOnce) {
  struct Case {
    int32_t shotType;
    uint32_t kind;
    const char* message;
  };
  const Case cases[] = {{gun::kBall, kBallKind, "No more cannon balls!"},
                        {gun::kGrape, kGrapeKind, "No more grape shot!"},
                        {gun::kChain, kChainKind, "No more chain shot!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SimFixture g;
    CMobileShip* ship = g.AddShip(kClass38Gunner, {2000, 2000}, 0.0, 0, false);
    g.MakePlayer(ship);
    ship->GetCargo()->Empty();
    // A single unit goes aboard, so the shot that uses it up also empties the hold of that kind
    // and sets off the message.
    ship->AddCargoItem(c.kind, 10.0f, 0, 1, false);
    CProjectileLauncher& gun = *ship->GetGuns().GetGun(80);
    gun.SetShotType(c.shotType);
    // These are shots 1 to 199, which must leave the unit whole and say nothing.
    for (int shot = 1; shot < 200; ++shot) GunnedShip::Fire(*ship, 80);
    EXPECT_TRUE(ship->HasShotOfType(c.shotType));
    EXPECT_TRUE(g.host.messages.empty());
    GunnedShip::Fire(*ship, 80);
    EXPECT_FALSE(ship->HasShotOfType(c.shotType)) << "the 200th shot took the unit";
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(g.host.messages[0].first, c.message);
    EXPECT_EQ(g.host.messages[0].second, 32);
    // The stock and the gun's mark change one shot apart: shot 200 takes the last unit, while the
    // gun learns of the shortage at shot 201. One unit therefore gives 201 shots before the gun is
    // out.
    EXPECT_TRUE(gun.IsSupplied());
    // The next shot still flies, and marks the gun out of shot.
    const size_t flying = g.theProjectiles.GetCount();
    GunnedShip::Fire(*ship, 80);
    EXPECT_EQ(g.theProjectiles.GetCount(), flying + 1);
    EXPECT_FALSE(gun.IsSupplied());
    EXPECT_EQ(gun.GetReadiness(), 0.000001);
    EXPECT_EQ(g.host.messages.size(), 1u) << "announced once";
  }
}

TEST_F(GunnedShip, AnAiShipUsesNoAmmunition) {
  CMobileShip* ship = Ai();
  ship->GetCargo()->Empty();
  // 250 shots are past the 200 that cost a unit, and the hold is empty, so any use of ammunition
  // would show.
  for (int shot = 0; shot < 250; ++shot) Fire(*ship, 80);
  EXPECT_TRUE(ship->GetGuns().GetGun(80)->IsSupplied());
  EXPECT_EQ(ship->GetGuns().shotsFired, 250u);
  // An AI ship has no usage record at all, so code that reads GetSupplyUsage must allow for null.
  EXPECT_EQ(ship->GetSupplyUsage(), nullptr);
}

TEST_F(GunnedShip, OnlyAPlayersShipsShotsAreTallied) {
  CMobileShip* player = Human();
  CMobileShip* other = Human();
  f.MakePlayer(player);
  Fire(*player, 80);
  Fire(*other, 80);
  EXPECT_EQ(f.host.shotsCounted, (std::vector<uint32_t>{0})) << "single player: the player's slot 0";
  // A network game credits the slot of a player's ship (ids 0..7), and nobody for another.
  f.sim.rules.networkGame = true;
  f.host.shotsCounted.clear();
  // Ids are handed out as ships are made, so the loop adds ships until one has an id of 8 or more,
  // the first beyond the player slots 0..7.
  CMobileShip* ninth = nullptr;
  while (ninth == nullptr || ninth->GetId() < 8) ninth = Human();
  Fire(*other, 80);
  Fire(*ninth, 80);
  // In a network game the id alone decides: the ship named other is credited although MakePlayer
  // was not called for it.
  EXPECT_EQ(f.host.shotsCounted, (std::vector<uint32_t>{other->GetId()}));
}

// --- Loading and shot changes ------------------------------------------------------------------

TEST_F(GunnedShip, GunsLoadByTheMenOnTheirSideAndTheCrewsRating) {
  CMobileShip* ship = Human();
  auto& crew = *static_cast<CCrewWithGuns*>(ship->GetCrew());
  // The men move to their job over several ticks, so the crew is ticked until the share has
  // settled at 0.3. The starboard side is left without men to isolate the part the rating gives.
  crew.SetJobTarget(kJobPortGuns, 0.3);
  for (int t = 0; t < 40; ++t) crew.Tick();
  const double port = crew.GetJobFraction(kJobPortGuns);
  ASSERT_NEAR(port, 0.3, 1e-9);
  ASSERT_EQ(crew.GetMenOnJob(kJobStarboardGuns), 0u);
  CProjectileLaunchers& guns = ship->GetGuns();
  // Starting from zero makes the readiness after one tick equal to that tick's gain.
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
    if (CProjectileLauncher* g = guns.GetGun(slot)) g->SetReadiness(0.0);
  ship->GetGrapplingTurret()->SetReadiness(0.0);
  // The rating is read before the tick so that the expected values use the same figure as the
  // crew.
  const double r = ship->GetCrewConditions()->GetCrewRating() * 0.1;
  crew.Tick();
  // The men count for nine tenths and the rating for one tenth, over 64. With 0.3 of the crew and
  // a rating of 1.0, the port rate would be (0.27 + 0.1) / 64 = 0.00578, and a gun of rate 1.25
  // would gain 0.00723.
  const double portRate = (port * 0.9 + r) * 0.015625;
  const double starboardRate = r * 0.015625;
  struct Case {
    int slot;
    // This must stay a float: 1.3f and 1.3 differ once widened to double, by far more than
    // EXPECT_DOUBLE_EQ allows.
    float reloadRate;  // of the gun's type and size
    double factor;
  };
  // A 38-gunner: 18-pounder cannons, carronades of size 2, chasers of size 1.
  const Case cases[] = {{80, 1.25f, portRate}, {81, 1.25f, starboardRate}, {124, 0.975f, portRate},
                        {121, 1.3f, starboardRate}, {140, 1.3f, portRate}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(guns.GetGun(c.slot)->GetReadiness(), c.reloadRate * c.factor) << "slot " << c.slot;
  // Neither the men nor the rating enters here: the turret gains its own rate over 64 a tick.
  EXPECT_DOUBLE_EQ(ship->GetGrapplingTurret()->GetReadiness(), 1.125f * 0.015625) << "the turret of size 1";
}

TEST_F(GunnedShip, AShotChangeKeepsAnEighthOfTheReadinessOfTheGunsItChanges) {
  CMobileShip* ship = Ai();
  auto& crew = *static_cast<CCrewWithGuns*>(ship->GetCrew());
  CProjectileLaunchers& guns = ship->GetGuns();
  for (int slot : {80, 81, 82}) guns.GetGun(slot)->SetReadiness(0.8);
  // The braces set all entries to 0, so a slot is changed only if it is marked here. Gun 82 is
  // left out as the control.
  GunSlotSelection selection{};
  selection[80] = selection[81] = 1;
  EXPECT_TRUE(crew.ChangeShotType(selection, gun::kGrape, false));
  for (int slot : {80, 81}) {
    EXPECT_EQ(guns.GetGun(slot)->GetSelectedShotType(), gun::kGrape);
    EXPECT_EQ(guns.GetGun(slot)->GetCurrentShotType(), gun::kBall) << "until it fires";
    // 0.8 / 8 = 0.1.
    EXPECT_DOUBLE_EQ(guns.GetGun(slot)->GetReadiness(), 0.1);
    EXPECT_FALSE(guns.GetGun(slot)->IsSupplied());
  }
  EXPECT_EQ(guns.GetGun(82)->GetReadiness(), 0.8) << "not selected";
  // The shot a gun already loads next leaves it as it is.
  EXPECT_TRUE(crew.ChangeShotType(selection, gun::kGrape, true));
  // Had the repeated order been carried out, the readiness would have been cut again, to 0.1 / 8 =
  // 0.0125.
  EXPECT_DOUBLE_EQ(guns.GetGun(80)->GetReadiness(), 0.1);
  EXPECT_FALSE(guns.GetGun(80)->IsSupplied());
  // Mended: a shot type of 3 is no shot.
  EXPECT_FALSE(crew.ChangeShotType(selection, 3, true));
  EXPECT_EQ(guns.GetGun(80)->GetSelectedShotType(), gun::kGrape);
}

TEST_F(GunnedShip, ThePlayersCrewAnswersAShotChange) {
  CMobileShip* ship = Human();
  f.MakePlayer(ship);
  GunSlotSelection selection{};
  selection[80] = 1;
  // The sounds are counted from here because making the ship and the player may already have
  // played some.
  const size_t before = f.host.sounds.size();
  static_cast<CCrewWithGuns*>(ship->GetCrew())->ChangeShotType(selection, gun::kChain, true);
  ASSERT_EQ(f.host.sounds.size(), before + 1);
  EXPECT_NE(f.host.sounds.back().file.find("Aye_sir"), std::string::npos);
}

TEST_F(GunnedShip, AmmunitionComingAboardLetsTheGunsOfItsShotLoadAgain) {
  CMobileShip* ship = Human();
  CProjectileLaunchers& guns = ship->GetGuns();
  // Both guns start out of shot and wholly unloaded; they will differ in the shot they fired last.
  for (int slot : {80, 81}) {
    guns.GetGun(slot)->SetSupplied(false);
    guns.GetGun(slot)->SetReadiness(0.0);
  }
  // Gun 81 fired grape last: ball coming aboard leaves it out of shot.
  guns.GetGun(81)->SetShotType(gun::kGrape);
  guns.GetGun(81)->SetReadiness(1.0);
  // Choosing grape is not enough, since the current shot type changes when the gun fires. The mark
  // of being out of shot does not stop a gun that is already loaded.
  ASSERT_TRUE(guns.GetGun(81)->TryFire());
  CCargo other(0);
  other.AddItem(CSupplyBox(kBallKind, 10.0f, 0, 2));
  ship->TakeCargo(other, nullptr);
  EXPECT_TRUE(guns.GetGun(80)->IsSupplied());
  // The readiness is lifted just off zero, the same value a gun gets when it runs out.
  EXPECT_EQ(guns.GetGun(80)->GetReadiness(), 0.000001);
  EXPECT_FALSE(guns.GetGun(81)->IsSupplied());
  EXPECT_TRUE(ship->HasShotOfType(gun::kBall)) << "the boxes came aboard too";
}

// --- Repairs ---------------------------------------------------------------------------------------

TEST_F(GunnedShip, RepairAtSeaUsesAUnitOfIronForEveryFourOfItSharedOverTheGuns) {
  CMobileShip* ship = Human();
  f.MakePlayer(ship);
  ship->AddCargoItem(kIronKind, 10.0f, 0, 1, false);
  CProjectileLaunchers& guns = ship->GetGuns();
  guns.GetGun(80)->SetCondition(2.5);
  guns.GetGun(81)->SetCondition(0.5);
  // Iron is charged by the gun: the amount divided by the number of guns fitted, for each one that
  // was mended. The cast matters, as the sum is kept in float and compared exactly.
  const float share = static_cast<float>(0.1 / guns.GetPresentCount());
  // This is a reference into the ship's own record, so assigning to it below sets the iron the
  // ship has used so far.
  float& iron = ship->GetSupplyUsage()->values[SupplyUsage::kIron];
  EXPECT_TRUE(ship->RepairGunsAtSea(0.1));
  EXPECT_DOUBLE_EQ(guns.GetGun(80)->GetCondition(), 2.6);
  EXPECT_DOUBLE_EQ(guns.GetGun(81)->GetCondition(), 0.6);
  EXPECT_EQ(iron, 0.0f + share + share) << "the two repaired guns, the sound ones and turret not";
  // Just under four, so the next repair crosses the limit, takes the single unit aboard and leaves
  // the hold without iron.
  iron = 3.99f;
  EXPECT_TRUE(ship->RepairGunsAtSea(0.5));
  // Gun 81 stood at 0.6, and 0.5 more would make 1.1; repair at sea stops it at 1.0.
  EXPECT_EQ(guns.GetGun(81)->GetCondition(), 1.0) << "the band's cap";
  EXPECT_FALSE(ship->HasCargoItem(kIronKind));
  // What was used beyond four is carried over to the next unit, not dropped.
  EXPECT_NEAR(iron, 3.99f + 2 * static_cast<float>(0.5 / guns.GetPresentCount()) - 4.0f, 1e-6);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].first, "Ran out of iron for gun repair");
  // An AI ship repairs without iron; a warship without guns shares none out.
  CMobileShip* ai = Ai();
  ai->GetGuns().GetGun(80)->SetCondition(2.5);
  EXPECT_TRUE(ai->RepairGunsAtSea(0.1));
  EXPECT_DOUBLE_EQ(ai->GetGuns().GetGun(80)->GetCondition(), 2.6);
  // With no guns the share would be a division by zero. The repair must still succeed and leave
  // the iron at 0.
  ship->GetGuns().Reset();
  iron = 0.0f;
  EXPECT_TRUE(ship->RepairGunsAtSea(0.1));
  EXPECT_EQ(iron, 0.0f);
}

TEST_F(GunnedShip, TheYardsRefitIsOfferedToTheGunsInSlotOrder) {
  CMobileShip* ship = Ai();
  CProjectileLaunchers& guns = ship->GetGuns();
  const int n = guns.GetPresentCount();
  guns.GetGun(80)->SetCondition(2.0);  // needs half of full condition
  guns.GetGun(81)->SetCondition(0.0);  // destroyed: the yard restores it too
  guns.GetGun(82)->SetCondition(3.0);
  // Two quarters of 1.2 / n a gun: a budget of 0.6 of full condition.
  ASSERT_TRUE(ship->RepairGuns(1.2 / n, 2));
  // Gun 80 goes from 2.0 to 4.0 and takes 0.5 of the budget of 0.6. The 0.1 left is worth 0.1 x 4
  // = 0.4 of condition to gun 81, and gun 82 gets nothing.
  EXPECT_DOUBLE_EQ(guns.GetGun(80)->GetCondition(), 4.0);
  EXPECT_NEAR(guns.GetGun(81)->GetCondition(), 0.4, 1e-9);
  EXPECT_EQ(guns.GetGun(82)->GetCondition(), 3.0) << "nothing left for it";
  // Refused orders return false and change no gun, which the last line checks on gun 81.
  for (int quarters : {0, 5}) EXPECT_FALSE(ship->RepairGuns(0.5, quarters));
  EXPECT_FALSE(ship->RepairGuns(-0.5, 2));
  EXPECT_NEAR(guns.GetGun(81)->GetCondition(), 0.4, 1e-9);
}

TEST_F(GunnedShip, ReadyingAllGunsLoadsNinetyFivePercentAtOnce) {
  CMobileShip* ship = Ai();
  ship->GetGuns().GetGun(80)->SetReadiness(0.0);
  ship->GetGuns().GetGun(81)->SetReadiness(0.5);
  ship->GetGrapplingTurret()->SetReadiness(0.0);
  ship->ReadyAllGuns();
  EXPECT_EQ(ship->GetGuns().GetGun(80)->GetReadiness(), 0.95);
  // 0.5 + 0.95 would be 1.45; readiness stops at 1.0.
  EXPECT_EQ(ship->GetGuns().GetGun(81)->GetReadiness(), 1.0);
  EXPECT_EQ(ship->GetGrapplingTurret()->GetReadiness(), 0.95);
}

// --- Worth, checksum and damage steps ------------------------------------------------------------

TEST_F(GunnedShip, TheGunsUpgradesAddToTheShipsWorth) {
  CMobileShip* ship = Human();
  CProjectileLaunchers& guns = ship->GetGuns();
  // All upgrades are cleared first, so that base holds none of their worth.
  guns.SetUpgradeLevel(0, -1, -1);
  const uint32_t base = ship->GetValue();
  guns.SetUpgradeLevel(2, 0, -1);  // the 18-pounders of the deck
  // A level is charged once for the whole set of guns, not by the gun: two levels at 215 add 430.
  EXPECT_EQ(ship->GetValue(), base + 2 * 215);
  guns.SetUpgradeLevel(1, 2, 1);  // the chasers (size 1)
  EXPECT_EQ(ship->GetValue(), base + 2 * 215 + 300);
  // Kept quirk: the chaser slots' range holds the carronades too, so a carronade of size 2
  // counts there as well as among the carronades.
  guns.SetUpgradeLevel(3, 1, 2);
  EXPECT_EQ(ship->GetValue(), base + 2 * 215 + 300 + 3 * 300 + 3 * 400);
  guns.SetPowderUpgrade(true);
  // The powder adds a flat 600, whatever the levels.
  EXPECT_EQ(ship->GetValue(), base + 2 * 215 + 300 + 3 * 300 + 3 * 400 + 600);
}

TEST_F(GunnedShip, GunDamageStepsTakeTheMeanDamageAndAreZeroWithoutGuns) {
  CMobileShip* ship = Ai();
  CProjectileLaunchers& guns = ship->GetGuns();
  EXPECT_EQ(ship->GunDamageSteps(100), 0);
  // Condition 2.0 of 4.0 on all guns makes the mean damage exactly 0.5.
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
    if (CProjectileLauncher* g = guns.GetGun(slot)) g->SetCondition(2.0);
  // The tolerance is taken off before the floor, so a product that would be whole falls to the
  // number below: 50 becomes 49 here, and 6 becomes 5 on the next line.
  EXPECT_EQ(ship->GunDamageSteps(100), 49) << "floor((100 - tolerance) x 0.5)";
  EXPECT_EQ(ship->GunDamageSteps(12), 5);
  // Without guns there is no mean to take, and both results must be 0 rather than a division by
  // zero.
  guns.Reset();
  EXPECT_EQ(ship->GunDamageSteps(100), 0);
  EXPECT_EQ(guns.GetAverageDamage(), 0.0);
}

// --- Hits on the guns ------------------------------------------------------------------------------

TEST_F(GunnedShip, AHitOnTheGunsDamagesAGunOfTheSectionsGroupByOneDraw) {
  CMobileShip* ship = Ai(kClass10Gunner);  // deck rows 8..12: groups 3 and 4 only
  const CProjectileLaunchers& guns = ship->GetGuns();
  CGunShot shot(0);
  shot.SetDamage(2);
  // The cursor shows how many random numbers were drawn. The simulation's later draws depend on
  // it, so a miss must leave it where it was.
  const uint16_t cursor = f.random.Cursor();
  EXPECT_FALSE(ship->HitGun(5, shot, {1.0, 2.0})) << "no gun at that section";
  EXPECT_FALSE(ship->HitGun(9, shot, {1.0, 2.0})) << "no such section";
  EXPECT_EQ(f.random.Cursor(), cursor) << "an empty group draws nothing";
  // Group 0 holds the bow chasers, in the order they were added.
  ASSERT_EQ(guns.GetGroupCount(0), 2);
  const uint16_t next = f.random.Entry((cursor + 1) % CRandomTable::kSize);
  // The low byte of the next table entry, modulo the two guns of the group, foretells which one is
  // hit.
  const int slot = guns.GetGroupSlot(0, (next & 0xFF) % 2);
  const CProjectileLauncher& g = *guns.GetGun(slot);
  const double before = g.GetCondition();
  EXPECT_TRUE(ship->HitGun(0, shot, {1.0, 2.0}));
  // Bigger and upgraded guns lose less: damage 2 costs a gun of size 1 without upgrades 2 / (1 + 0
  // + 1) = 1.0 of its condition.
  EXPECT_DOUBLE_EQ(g.GetCondition(), before - 2.0 / (g.GetSize() + g.GetUpgradeLevel() + 1));
  EXPECT_EQ(f.random.Cursor(), (cursor + 1) % CRandomTable::kSize);
}

TEST_F(GunnedShip, ShotsStrikingTheGunsDamageOnlyTheGunsOfTheirSection) {
  CMobileShip* ship = Ai(kClass10Gunner);
  const CProjectileLaunchers& guns = ship->GetGuns();
  CGunShot shot(0);
  shot.SetDamage(1);
  for (int i = 0; i < 40; ++i) ship->ShotToSection(3, &shot, ship->GetPrecisePosition());
  std::set<int> damaged;
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
    if (const CProjectileLauncher* g = guns.GetGun(slot); g != nullptr && g->GetCondition() < 4.0) damaged.insert(slot);
  // Without this the loop below would pass with nothing to check.
  ASSERT_FALSE(damaged.empty());
  for (int slot : damaged) EXPECT_EQ(guns.GetGun(slot)->GetGroup(), 3) << "slot " << slot;
}

// --- Respawn and the warship's AI step --------------------------------------------------------------

TEST_F(GunnedShip, ARespawnedShipKeepsNoneOfItsOldGuns) {
  CMobileShip* ship = Human();
  ship->GetGuns().GetGun(80)->SetCondition(1.0);
  ship->Respawn({2500, 2500});
  const CProjectileLauncher* g = ship->GetGuns().GetGun(80);
  // The slot may be empty or newly fitted after a respawn; what must not remain is the gun worn
  // down to 1.0.
  EXPECT_TRUE(g == nullptr || g->GetCondition() == 4.0);
  EXPECT_LE(ship->GetGuns().GetGroupCount(1), CProjectileLaunchers::kGroupSize);
}

TEST_F(GunnedShip, AnAiWarshipStoppedForATradeKeepsItsSailsFurled) {
  CMobileShip* ship = Ai();
  ship->SetTradeStopped(true);
  auto& crew = *static_cast<CCrewWithGuns*>(ship->GetCrew());
  // A half-furled target gives the AI step something to correct.
  ASSERT_TRUE(crew.SetFurlTarget(0.5));
  ship->Update(0);
  EXPECT_TRUE(f.host.postedTypes.empty()) << "the AI step runs only with the flag";
  ship->Update(1);
  ASSERT_EQ(f.host.postedTypes.size(), 1u);
  EXPECT_EQ(f.host.postedTypes[0], static_cast<uint32_t>(REQ_NEW_FURLING));
  // The ship's id sits in the upper 16 bits and the lower ones are 0, so id 3 gives 196608. The
  // second word, 0, is the furling asked for.
  EXPECT_EQ(f.host.postedWords[0].first, static_cast<uint32_t>(ship->GetId()) << 16);
  EXPECT_EQ(f.host.postedWords[0].second, 0u);
}

}  // namespace

namespace {

TEST(GrapplingReel, ReelingInLoopsTheReelSoundAndLeavingItStopsIt) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  ASSERT_NE(ship->GetGrapplingTurret(), nullptr);
  constexpr const char* kReel = "Sounds\\Harpoon_reel_in.wav";
  ASSERT_TRUE(ship->SetGrapplingLineState(1));
  EXPECT_TRUE(f.host.sounds.empty()) << "a line that holds is silent";
  ASSERT_TRUE(ship->SetGrapplingLineState(2));
  ASSERT_EQ(f.host.sounds.size(), 1u);
  EXPECT_EQ(f.host.sounds[0].file, kReel);
  EXPECT_TRUE(f.host.sounds[0].loop);
  EXPECT_EQ(f.host.sounds[0].volume, -500);
  EXPECT_FALSE(f.host.sounds[0].placed);
  // Mended: a second order to reel in stopped the sound and started none, so the line reeled
  // in silence; the loop now plays on.
  ASSERT_TRUE(ship->SetGrapplingLineState(2));
  EXPECT_EQ(f.host.sounds.size(), 1u) << "started once";
  EXPECT_TRUE(f.host.stopped.empty()) << "and still playing";
  // The sound belongs to state 2: entering it starts the loop, staying in it changes nothing and
  // leaving it stops the loop.
  ASSERT_TRUE(ship->SetGrapplingLineState(0));
  EXPECT_EQ(f.host.stopped, std::vector<std::string>{kReel}) << "a state of 2 left stops the reel";
  EXPECT_FALSE(ship->SetGrapplingLineState(3));
}

}  // namespace
