// Guns and gun slots: firing, the damage roll on known draws, reload, damage and repairs, the
// muzzle points, and the 144 slots with their groups, upgrades, powder and shot types.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/MobileShip.h"
#include "sim/ProjectileLauncher.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// Makes a gun already fitted to a slot. The arguments run type, size, level, while the constructor
// takes level, size, type. The fraction is the share of the full four quarters of condition, so
// 0.5 starts the gun at 2.0 and 0.0 as a wreck.
std::unique_ptr<CProjectileLauncher> Gun(int32_t type, int32_t size, int32_t level = 0, double fraction = 1.0,
                                         uint16_t slot = 0, int32_t group = 0, int32_t shotType = gun::kBall) {
  auto g = std::make_unique<CProjectileLauncher>(level, size, type, fraction);
  g->Init(shotType, slot, group);
  return g;
}

// The guns are handed no random source, yet their draws move the cursor of f.random. Each test
// gets a fresh f, so no cursor position or captured debug text carries over from another test.
struct GunFixture : ::testing::Test {
  // Moves the cursor so that the next word drawn has the given low byte.
  void AimLowByte(uint8_t want) {
    // One lap of the table is enough, since after kSize draws the cursor is back where it began
    // and every entry has been looked at.
    for (int n = 0; n < CRandomTable::kSize; ++n) {
      // A draw moves the cursor on by one and the new entry is the word drawn, so the entry to
      // check is the one after the cursor, wrapped at the table's end.
      if ((f.random.Entry((f.random.Cursor() + 1) % CRandomTable::kSize) & 0xFF) == want) return;
      f.random.Word();
    }
    ADD_FAILURE() << "no entry with the low byte " << int{want};
  }

  simtest::SimFixture f;
};

// --- One gun -------------------------------------------------------------------------------------

TEST_F(GunFixture, AGunFiresOnlyWhenLoadedAndNotDestroyedAndThenLoadsTheSelectedShot) {
  auto g = Gun(gun::kCannon, 2);
  EXPECT_EQ(g->GetReadiness(), 1.0) << "loaded at set-up";
  g->SetShotType(gun::kChain);
  EXPECT_EQ(g->GetCurrentShotType(), gun::kBall) << "the selection waits for the next firing";
  // The threshold is strict: 0.995 does not fire and 0.9951 does. A refused firing must leave both
  // the readiness and the loaded shot as they were.
  g->SetReadiness(0.995);
  EXPECT_FALSE(g->TryFire());
  EXPECT_EQ(g->GetReadiness(), 0.995);
  EXPECT_EQ(g->GetCurrentShotType(), gun::kBall);
  g->SetReadiness(0.9951);
  EXPECT_TRUE(g->TryFire());
  EXPECT_EQ(g->GetReadiness(), 0.0);
  // Firing empties the gun and makes the selected shot the loaded one, so the chain chosen above
  // takes effect only now.
  EXPECT_EQ(g->GetCurrentShotType(), gun::kChain);
  auto wreck = Gun(gun::kCannon, 2, 0, 0.0);
  EXPECT_FALSE(wreck->TryFire()) << "destroyed";
  // The wreck is still fully loaded, because its refused firing spent nothing. Raising the
  // condition just past the tolerance is therefore all it needs to fire.
  wreck->SetCondition(2.0 * gun::kTolerance);
  EXPECT_TRUE(wreck->TryFire()) << "anything above the tolerance fires";
}

// The damage is the low byte modulo a span, plus a base, less a loss for wear. Above 3 quarters
// nothing is lost, above 2 one point, above 1 two points, otherwise three. The heaviest cannon at
// 2.5 quarters with byte 13 gives 13 % 7 + 8 - 1 = 13.
TEST_F(GunFixture, TheDamageRollTakesTheLowByteOfOneWordDraw) {
  struct Case {
    const char* what;
    int32_t type, size, level;
    double quarters;
    uint8_t lowByte;
    int32_t damage;
  } cases[] = {
      {"a sound 32-pounder at level 4, highest", gun::kCannon, 3, 4, 4.0, 13, 14},   // 13 % 7 = 6, + 8
      {"lowest", gun::kCannon, 3, 4, 4.0, 14, 8},
      {"at 2.5 quarters, one less", gun::kCannon, 3, 4, 2.5, 13, 13},
      {"exactly 3 quarters counts as 2", gun::kCannon, 3, 4, 3.0, 14, 7},
      {"at 1.5 quarters, two less", gun::kCannon, 3, 4, 1.5, 14, 6},
      {"exactly 1 quarter counts as none: three less", gun::kCannon, 3, 4, 1.0, 14, 5},
      {"the lightest cannon", gun::kCannon, 0, 0, 4.0, 200, 6},                     // 200 % 3 = 2, + 4
      {"a destroyed one keeps the floor of 1", gun::kCannon, 0, 0, 0.0, 0, 1},      // mended: 4 - 3
      {"a carronade of size 2 at level 4", gun::kCarronade, 2, 4, 4.0, 255, 10},     // class 3: 255 % 6 = 3, + 7
      {"a stern chaser of size 1 at level 4", gun::kSternChaser, 1, 4, 4.0, 6, 7},   // class 3: 0 + 7
      {"a bow chaser of size 2 at level 1", gun::kBowChaser, 2, 1, 4.0, 9, 6},       // class 1: 9 % 4 = 1, + 5
  };
  for (const Case& c : cases) {
    auto g = Gun(c.type, c.size, c.level);
    // The condition is set in quarters from 0 to 4, not as the fraction Gun takes, which lets a
    // row sit exactly on a band's edge.
    g->SetCondition(c.quarters);
    AimLowByte(c.lowByte);
    // The cursor and the flag are read after the aiming, which makes draws of its own. Read
    // earlier, they would not show that the roll alone took one step.
    const uint16_t cursor = f.random.Cursor();
    const uint16_t flag = f.random.StateWord() & 0x800;
    EXPECT_EQ(g->RollDamage(), c.damage) << c.what;
    EXPECT_EQ(f.random.Cursor(), (cursor + 1) % CRandomTable::kSize) << c.what;
    // The 0x800 bit of the state must come through unchanged; this is how the test tells a word
    // draw from another kind of draw.
    EXPECT_EQ(f.random.StateWord() & 0x800, flag) << c.what << ": a word draw";
  }
}

// The three rows ask for combinations of type, size and level that have no damage entry. The roll
// then returns 1 and leaves the cursor alone, so such a gun does not shift the draws that follow
// it.
TEST_F(GunFixture, AGunThatIsNotMadeDealsOneAndSaysSoWithoutADraw) {
  struct Case {
    int32_t type, size, level;
    const char* text;
  } cases[] = {
      {gun::kCarronade, 0, 2, "***ERROR iDamage LookupIndex = -1 \t(Type 1, Size 0, UpLevel 2)\n"},
      {gun::kBowChaser, 3, 0, "***ERROR iDamage LookupIndex = -1 \t(Type 2, Size 3, UpLevel 0)\n"},
      {gun::kGrapplingTurret, 1, 2, "***ERROR iDamage LookupIndex = -1 \t(Type 4, Size 1, UpLevel 2)\n"},
  };
  for (const Case& c : cases) {
    // Clearing before the gun is made means the comparison below also fails if the constructor or
    // Init prints anything. The text must match to the character, tab and newline included.
    f.system.clearCapturedDebugOutput();
    auto g = Gun(c.type, c.size, c.level);
    const uint16_t cursor = f.random.Cursor();
    EXPECT_EQ(g->RollDamage(), 1);
    EXPECT_EQ(f.random.Cursor(), cursor);
    EXPECT_EQ(f.system.capturedDebugOutput(), c.text);
  }
}

// Readiness grows by rate × (0.5 + 0.5 × fraction) × factor. The half-sound gun gains 0.8 × 0.75 ×
// 0.1 = 0.06 and goes from 0.5 to 0.56. The expected rates carry an f suffix because 0.8f differs
// from 0.8 by enough to exceed the 1e-12 tolerance.
TEST_F(GunFixture, AGunReloadsByItsRateConditionAndFactorWithinItsBounds) {
  struct Case {
    const char* what;
    int32_t type, size;
    double fraction;
    double readiness, factor;
    bool supplied;
    double after;
  } cases[] = {
      {"a sound 12-pounder", gun::kCannon, 0, 1.0, 0.0, 0.01, true, 0.03},
      {"a destroyed one at half speed", gun::kCannon, 0, 0.0, 0.0, 0.01, true, 0.015},
      {"half sound, three quarters speed", gun::kCannon, 3, 0.5, 0.5, 0.1, true, 0.5 + 0.8f * 0.75 * 0.1},
      {"a carronade's own rate", gun::kCarronade, 3, 1.0, 0.0, 0.1, true, 0.9875f * 0.1},
      {"a stern chaser's", gun::kSternChaser, 0, 1.0, 0.0, 0.1, true, 1.33333f * 0.1},
      {"the turret's row", gun::kGrapplingTurret, 1, 1.0, 0.0, 0.1, true, 1.125 * 0.1},
      {"never past loaded", gun::kCannon, 0, 1.0, 0.9, 1.0, true, 1.0},
      {"no crew still leaves the least readiness", gun::kCannon, 0, 1.0, 0.0, 0.0, true, 0.000001},
      {"out of shot: no reload", gun::kCannon, 0, 1.0, 0.2, 1.0, false, 0.2},
  };
  for (const Case& c : cases) {
    auto g = Gun(c.type, c.size, 0, c.fraction);
    g->SetReadiness(c.readiness);
    g->SetSupplied(c.supplied);
    g->Reload(c.factor);
    EXPECT_NEAR(g->GetReadiness(), c.after, 1e-12) << c.what;
  }
  // Reloading a gun that is already loaded changes nothing, even with a full factor.
  auto loaded = Gun(gun::kCannon, 0);
  loaded->Reload(1.0);
  EXPECT_EQ(loaded->GetReadiness(), 1.0);
}

// A hit takes amount / (size + level + 1) quarters, so heavier and better guns lose less: 10 / 8 =
// 1.25 here. The result stops at 0, and a hit on a gun already at 0 returns false.
TEST_F(GunFixture, DamageAndTheRepairsKeepTheirBandsAndTheirLimits) {
  auto heavy = Gun(gun::kCannon, 3, 4);
  EXPECT_TRUE(heavy->DamageGun(10));
  EXPECT_DOUBLE_EQ(heavy->GetCondition(), 4.0 - 1.25) << "10 / (3 + 4 + 1)";
  EXPECT_TRUE(heavy->DamageGun(100));
  EXPECT_EQ(heavy->GetCondition(), 0.0) << "never below destroyed";
  EXPECT_FALSE(heavy->DamageGun(1));

  // One repair cannot pass the cap of the band it starts in. Below 1 the cap is 1, from 1 it is 3,
  // from 2 it is 3.8, and the last band reaches 4. From 0.5, an amount of 2 therefore stops at 1.
  // Whole and destroyed guns return false and stay as they are.
  struct Repair {
    double from, amount;
    bool result;
    double to;
  } repairs[] = {
      {0.5, 2.0, true, 1.0}, {0.99, 0.001, true, 0.991}, {1.0, 5.0, true, 3.0},  {1.5, 5.0, true, 3.0},
      {2.0, 5.0, true, 3.8}, {3.0, 0.5, true, 3.5},      {3.7, 1.0, true, 4.0},  {3.8, 0.1, true, 3.9},
      {4.0, 1.0, false, 4.0}, {0.0, 1.0, false, 0.0},
  };
  for (const Repair& r : repairs) {
    auto g = Gun(gun::kCannon, 1);
    g->SetCondition(r.from);
    EXPECT_EQ(g->RepairGun(r.amount), r.result) << r.from;
    EXPECT_DOUBLE_EQ(g->GetCondition(), r.to) << r.from;
  }
  // The same amount gives different results on either side of a band's edge: 3.0 + 1.0 is cut to
  // 3.8, and only a second repair, starting from 3.8, reaches 4.0.
  auto capped = Gun(gun::kCannon, 1);
  capped->SetCondition(3.0);
  ASSERT_TRUE(capped->RepairGun(1.0));
  EXPECT_EQ(capped->GetCondition(), 3.8);
  EXPECT_TRUE(capped->RepairGun(1.0)) << "at 3.8 the gun is in the last band";
  EXPECT_EQ(capped->GetCondition(), 4.0);
  EXPECT_FALSE(capped->RepairGun(1.0));

  // Unlike a repair, a refit works on a destroyed gun and knows no bands. It takes a fraction of
  // the whole gun: 0.5 adds 2 quarters. The next 0.75 would add 3 where only 2 are missing, so the
  // 1 quarter left over comes back as 0.25.
  auto yard = Gun(gun::kCannon, 1, 0, 0.0);
  EXPECT_DOUBLE_EQ(yard->RefitGun(0.5), 0.0) << "a destroyed gun is refitted";
  EXPECT_DOUBLE_EQ(yard->GetCondition(), 2.0);
  EXPECT_DOUBLE_EQ(yard->RefitGun(0.75), 0.25) << "the fraction it did not need";
  EXPECT_DOUBLE_EQ(yard->GetCondition(), 4.0);
}

// The argument 5 is the highest frame. The rows agree with the lost share of condition times 5,
// rounded down: 3.2 quarters have lost a fifth and give frame 1, while 2.0 have lost half, 2.5,
// and give frame 2.
TEST_F(GunFixture, TheDamageFrameRisesWithDamage) {
  struct Case {
    double quarters;
    int32_t frame;
  } cases[] = {{4.0, 0}, {3.3, 0}, {3.2, 1}, {3.0, 1}, {2.0, 2}, {0.5, 4}, {0.0, 5}};
  for (const Case& c : cases) {
    auto g = Gun(gun::kCannon, 1);
    g->SetCondition(c.quarters);
    EXPECT_EQ(g->GetDamageFrame(5), c.frame) << c.quarters;
  }
}

// Deck cannons take (slot % 40) / 2 + 2 in whole numbers, so every deck starts again at 2 and both
// sides of a row share a place: slot 119 gives 39 / 2 + 2 = 21. The carronades are unevenly
// spaced, as slots 131 and 133 at 9 and 12 show.
TEST_F(GunFixture, InitSetsTheElevationByTypeAndThePlaceAlongTheHullBySlot) {
  struct Case {
    uint16_t slot;
    int32_t type;
    int16_t position;
    double elevation;
  } cases[] = {
      {0, gun::kCannon, 2, 5.0},         {1, gun::kCannon, 2, 5.0},         {38, gun::kCannon, 21, 5.0},
      {41, gun::kCannon, 2, 5.0},        {119, gun::kCannon, 21, 5.0},      {120, gun::kBowChaser, 0, 15.0},
      {123, gun::kBowChaser, 1, 15.0},   {124, gun::kCarronade, 2, 5.0},    {126, gun::kCarronade, 4, 5.0},
      {131, gun::kCarronade, 9, 5.0},    {133, gun::kCarronade, 12, 5.0},   {134, gun::kCarronade, 15, 5.0},
      {136, gun::kCarronade, 17, 5.0},   {139, gun::kCarronade, 19, 5.0},   {140, gun::kSternChaser, 21, 15.0},
      {143, gun::kSternChaser, 22, 15.0},
  };
  for (const Case& c : cases) {
    // This gun is made without the Gun helper so that the result of Init can be checked. Init sets
    // both the selected and the loaded shot, so a new gun needs no firing before it uses the given
    // type.
    CProjectileLauncher g(1, 2, c.type, 1.0);
    EXPECT_TRUE(g.Init(gun::kGrape, c.slot, 3)) << c.slot;
    EXPECT_EQ(g.GetPosition(), c.position) << c.slot;
    EXPECT_EQ(g.GetElevation(), c.elevation) << c.slot;
    EXPECT_EQ(g.GetSelectedShotType(), gun::kGrape);
    EXPECT_EQ(g.GetCurrentShotType(), gun::kGrape);
    EXPECT_EQ(g.GetGroup(), 3);
  }
  // The constructor alone leaves the gun loaded, supplied, without powder and at place -1. Init
  // refuses slot 144, one past the last, and the place stays -1.
  CProjectileLauncher beyond(0, 0, gun::kCannon, 0.5);
  EXPECT_EQ(beyond.GetPosition(), -1);
  EXPECT_FALSE(beyond.Init(gun::kBall, 144, 0));
  EXPECT_EQ(beyond.GetPosition(), -1);
  EXPECT_EQ(beyond.GetReadiness(), 1.0);
  EXPECT_EQ(beyond.GetCondition(), 2.0);
  EXPECT_TRUE(beyond.IsSupplied());
  EXPECT_FALSE(beyond.HasPowder());
}

// Cannons and carronades lie on the line from hull point 1 to 4 to port and from 9 to 6 to
// starboard. Chasers sit halfway along a bow or stern edge. A cannon's share is its row / 20: slot
// 79 is row 19 of its deck, so 0.95.
TEST_F(GunFixture, TheMuzzleLiesAlongItsSideOfTheHullByType) {
  CMobileShip* ship = f.AddShip(kClass38Gunner, {2000, 2000}, 30.0);
  auto along = [&](int a, int b, double t) {
    const DoublePoint pa = ship->GetHullPointExact(a);
    const DoublePoint pb = ship->GetHullPointExact(b);
    return DoublePoint{pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
  };
  // If the hull points all coincided, every muzzle would match its expected point whatever share
  // was used, so the test stops here when the hull is not placed.
  ASSERT_NE(ship->GetHullPointExact(1), ship->GetHullPointExact(9)) << "the hull is placed";
  // A carronade's share is (slot / 2) % 12 in twelfths: slot 130 gives 65 % 12 = 5, and slot 139
  // gives 69 % 12 = 9, three quarters of the way along.
  struct Case {
    uint16_t slot;
    int32_t type;
    bool starboard;
    int a, b;
    double t;
  } cases[] = {
      {0, gun::kCannon, false, 1, 4, 0.0},       {21, gun::kCannon, true, 9, 6, 0.5},
      {79, gun::kCannon, true, 9, 6, 0.95},      {130, gun::kCarronade, false, 1, 4, 5.0 / 12.0},
      {139, gun::kCarronade, true, 9, 6, 69 % 12 * (1.0 / 12.0)},
      {121, gun::kBowChaser, true, 9, 0, 0.5},   {142, gun::kSternChaser, false, 4, 5, 0.5},
      {143, gun::kSternChaser, true, 6, 5, 0.5},
  };
  for (const Case& c : cases) {
    auto g = Gun(c.type, 1, 0, 1.0, c.slot);
    // The side is passed separately and is not taken from the slot here, so each row's flag has to
    // agree with its hull points.
    const DoublePoint muzzle = g->GetMuzzlePoint(*ship, c.starboard);
    const DoublePoint expected = along(c.a, c.b, c.t);
    EXPECT_DOUBLE_EQ(muzzle.x, expected.x) << c.slot;
    EXPECT_DOUBLE_EQ(muzzle.y, expected.y) << c.slot;
  }
}

// --- The slots -----------------------------------------------------------------------------------

TEST_F(GunFixture, SlotsCountTheirGunsAndListThemByGroupInTheOrderAdded) {
  CProjectileLaunchers guns;
  EXPECT_EQ(guns.GetAverageDamage(), 0.0) << "no gun, no division";
  EXPECT_FALSE(guns.GetPowderUpgrade());
  // Slot 7 goes in before slot 3 on purpose: the group list below must read 7, 3, the order of
  // adding and not of the slots.
  EXPECT_TRUE(guns.AddLauncher(7, Gun(gun::kCannon, 1, 0, 1.0, 7, 2)));
  EXPECT_TRUE(guns.AddLauncher(3, Gun(gun::kCannon, 1, 0, 0.5, 3, 2)));
  EXPECT_TRUE(guns.AddLauncher(4, nullptr)) << "an empty slot";
  EXPECT_TRUE(guns.AddLauncher(125, Gun(gun::kCarronade, 2, 0, 0.0, 125, 6)));
  // Valid slots run from 0 to 143. A refused gun is not counted, so the three guns added so far
  // remain the total.
  EXPECT_FALSE(guns.AddLauncher(144, Gun(gun::kCannon, 1)));
  EXPECT_FALSE(guns.AddLauncher(-1, Gun(gun::kCannon, 1)));
  EXPECT_EQ(guns.GetPresentCount(), 3);
  EXPECT_EQ(guns.GetGroupCount(2), 2);
  EXPECT_EQ(guns.GetGroupSlot(2, 0), 7);
  EXPECT_EQ(guns.GetGroupSlot(2, 1), 3);
  EXPECT_EQ(guns.GetGroupSlot(2, 2), CProjectileLaunchers::kNoSlot);
  EXPECT_EQ(guns.GetGroupCount(6), 1);
  // The mean is taken over the guns present, not over all slots, and each counts the share of
  // condition it has lost: 0, 0.5 and 1 average to 0.5.
  EXPECT_DOUBLE_EQ(guns.GetAverageDamage(), (0.0 + 0.5 + 1.0) / 3.0);

  // Mended: a gun put over another replaces it instead of being counted twice.
  EXPECT_TRUE(guns.AddLauncher(7, Gun(gun::kCannon, 1, 0, 1.0, 7, 5)));
  // The replaced gun must also leave its old group. Group 2 closes up, so slot 3 moves to the
  // front, and the new gun is listed in group 5.
  EXPECT_EQ(guns.GetPresentCount(), 3);
  EXPECT_EQ(guns.GetGroupCount(2), 1);
  EXPECT_EQ(guns.GetGroupSlot(2, 0), 3);
  EXPECT_EQ(guns.GetGroupCount(5), 1);
  // Putting null into a filled slot removes the gun from both the count and its group.
  EXPECT_TRUE(guns.AddLauncher(7, nullptr));
  EXPECT_EQ(guns.GetPresentCount(), 2);
  EXPECT_EQ(guns.GetGroupCount(5), 0);

  guns.shotsFired = 40;
  guns.Reset();
  EXPECT_EQ(guns.GetPresentCount(), 0);
  EXPECT_EQ(guns.GetGun(3), nullptr);
  EXPECT_EQ(guns.GetGroupCount(2), 0);
  EXPECT_EQ(guns.shotsFired, 40u) << "the shots fired stay";
}

TEST_F(GunFixture, AGroupHoldsAtMost21GunsAndAGroupOutsideTheEightNone) {
  CProjectileLaunchers guns;
  // Slots 0 to 21 offer group 1 one gun more than it can hold. The last is still put aboard but
  // goes unlisted, so index 20 holds slot 20 and slot 21 is in no list.
  for (int slot = 0; slot < 22; ++slot)
    guns.AddLauncher(slot, Gun(gun::kCannon, 1, 0, 1.0, static_cast<uint16_t>(slot), 1));
  // Group numbers run from 0 to 7, so 8 and -1 lie just outside. Both guns still take their slots,
  // which makes 22 + 2 = 24 aboard.
  guns.AddLauncher(30, Gun(gun::kCannon, 1, 0, 1.0, 30, 8));
  guns.AddLauncher(31, Gun(gun::kCannon, 1, 0, 1.0, 31, -1));
  EXPECT_EQ(guns.GetPresentCount(), 24) << "every gun is aboard";
  EXPECT_EQ(guns.GetGroupCount(1), CProjectileLaunchers::kGroupSize);
  EXPECT_EQ(guns.GetGroupSlot(1, 20), 20);
  EXPECT_EQ(guns.GetGroupCount(8), 0);
  EXPECT_EQ(guns.PickRandomInGroup(8), CProjectileLaunchers::kNoSlot);
  EXPECT_EQ(guns.PickRandomInGroup(-1), CProjectileLaunchers::kNoSlot);
}

TEST_F(GunFixture, PickingInAGroupTakesTheLowByteOfOneWordDrawModuloItsCount) {
  CProjectileLaunchers guns;
  // The slots are added out of numerical order because a pick is an index into the order of
  // adding: 0 is slot 40, 1 is slot 41 and 2 is slot 12.
  for (uint16_t slot : {40, 41, 12})
    guns.AddLauncher(slot, Gun(gun::kCannon, 1, 0, 1.0, slot, 4));
  const uint16_t cursor = f.random.Cursor();
  EXPECT_EQ(guns.PickRandomInGroup(3), CProjectileLaunchers::kNoSlot);
  EXPECT_EQ(f.random.Cursor(), cursor) << "an empty group draws nothing";
  // With three guns in the group, byte 4 gives 4 % 3 = 1 and slot 41, and byte 131 gives 131 % 3 =
  // 2 and slot 12.
  struct Case {
    uint8_t lowByte;
    uint16_t slot;
  } cases[] = {{0, 40}, {4, 41}, {8, 12}, {255, 40}, {131, 12}};
  for (const Case& c : cases) {
    AimLowByte(c.lowByte);
    const uint16_t before = f.random.Cursor();
    EXPECT_EQ(guns.PickRandomInGroup(4), c.slot) << int{c.lowByte};
    EXPECT_EQ(f.random.Cursor(), (before + 1) % CRandomTable::kSize);
  }
}

// Range 0 covers the deck cannons, 1 the carronades, 2 the chasers at both ends, and 3 or -1 all
// of them; size -1 matches every size. The setter takes the level first, then the range and size,
// while the getter takes only range and size.
TEST_F(GunFixture, UpgradeLevelsGoByRangeCodeAndSize) {
  CProjectileLaunchers guns;
  guns.AddLauncher(0, Gun(gun::kCannon, 3, 1, 1.0, 0));
  guns.AddLauncher(1, Gun(gun::kCannon, 3, 1, 1.0, 1));
  guns.AddLauncher(40, Gun(gun::kCannon, 2, 0, 1.0, 40));
  guns.AddLauncher(120, Gun(gun::kBowChaser, 2, 0, 1.0, 120));
  guns.AddLauncher(124, Gun(gun::kCarronade, 3, 0, 1.0, 124));
  guns.AddLauncher(141, Gun(gun::kSternChaser, 1, 0, 1.0, 141));
  EXPECT_EQ(guns.GetUpgradeLevel(0, 3), 1);
  EXPECT_EQ(guns.GetUpgradeLevel(0, 1), -1) << "no cannon of that size";
  EXPECT_EQ(guns.GetUpgradeLevel(4, 3), -1) << "no such range";
  guns.SetUpgradeLevel(3, 0, 3);
  EXPECT_EQ(guns.GetGun(1)->GetUpgradeLevel(), 3);
  EXPECT_EQ(guns.GetGun(40)->GetUpgradeLevel(), 0) << "another size";
  EXPECT_EQ(guns.GetGun(124)->GetUpgradeLevel(), 0) << "not a cannon slot";
  guns.SetUpgradeLevel(2, 1, -1);
  EXPECT_EQ(guns.GetGun(124)->GetUpgradeLevel(), 2) << "every size of the carronades";
  EXPECT_EQ(guns.GetGun(120)->GetUpgradeLevel(), 0);
  // Only the bow chaser has size 2, so the stern chaser of size 1 keeps its level.
  guns.SetUpgradeLevel(4, 2, 2);
  EXPECT_EQ(guns.GetGun(120)->GetUpgradeLevel(), 4);
  // The cannons of size 3 stand at level 3 by now and the carronade of that size at 2. The answer
  // is 2, so the matching gun in the later slot decides.
  EXPECT_EQ(guns.GetUpgradeLevel(3, 3), 2) << "code 3 reaches the carronades too";
  guns.SetUpgradeLevel(1, -1, -1);
  for (int slot : {0, 1, 40, 120, 124, 141}) EXPECT_EQ(guns.GetGun(slot)->GetUpgradeLevel(), 1) << slot;
  guns.SetUpgradeLevel(4, 5, -1);
  EXPECT_EQ(guns.GetGun(0)->GetUpgradeLevel(), 1) << "another code does nothing";
}

// The powder flag is kept on each gun, and the getter reads a single one. Changing the gun in slot
// 0 therefore cannot alter the answer while slot 90 is filled.
TEST_F(GunFixture, PowderGoesToEveryGunAndIsReadFromTheHighestSlot) {
  CProjectileLaunchers guns;
  guns.AddLauncher(0, Gun(gun::kCannon, 1, 0, 1.0, 0));
  guns.AddLauncher(90, Gun(gun::kCannon, 1, 0, 1.0, 90));
  guns.SetPowderUpgrade(true);
  EXPECT_TRUE(guns.GetGun(0)->HasPowder());
  EXPECT_TRUE(guns.GetPowderUpgrade());
  guns.GetGun(0)->SetPowder(false);
  EXPECT_TRUE(guns.GetPowderUpgrade());
  guns.GetGun(90)->SetPowder(false);
  guns.GetGun(0)->SetPowder(true);
  EXPECT_FALSE(guns.GetPowderUpgrade()) << "the gun in slot 90 answers";
}

TEST_F(GunFixture, ASidesShotTypeReachesOnlyTheDeckCannonsOfThatSide) {
  CProjectileLaunchers guns;
  // The slots are chosen at the edges: the first and last pairs of deck cannons, then pairs from
  // the range from 120 up, which must stay untouched in every case.
  for (uint16_t slot : {0, 1, 118, 119, 120, 121, 124, 125, 142, 143})
    guns.AddLauncher(slot, Gun(slot < 120 ? gun::kCannon : gun::kCarronade, 2, 0, 1.0, slot));
  // Writes one digit per gun in the order of the slot list, with 0 for ball, 1 for grape and 2 for
  // chain, so a single string shows both what changed and what did not.
  auto selected = [&] {
    std::string s;
    for (uint16_t slot : {0, 1, 118, 119, 120, 121, 124, 125, 142, 143})
      s += static_cast<char>('0' + guns.GetGun(slot)->GetSelectedShotType());
    return s;
  };
  EXPECT_TRUE(guns.SetSideShotType(1, gun::kGrape));
  EXPECT_EQ(selected(), "1010000000") << "port: the even slots";
  EXPECT_TRUE(guns.SetSideShotType(2, gun::kChain));
  EXPECT_EQ(selected(), "1212000000") << "starboard: the odd slots";
  EXPECT_TRUE(guns.SetSideShotType(3, gun::kBall));
  EXPECT_EQ(selected(), "0000000000");
  // The sides act as bits: 1 is port, 2 is starboard and 3 is both. Chain is set first so that a
  // refused call with side 0 or 4 would show up if it still wrote its grape.
  EXPECT_TRUE(guns.SetSideShotType(3, gun::kChain));
  EXPECT_FALSE(guns.SetSideShotType(0, gun::kGrape));
  EXPECT_FALSE(guns.SetSideShotType(4, gun::kGrape));
  EXPECT_EQ(selected(), "2222000000");
  EXPECT_EQ(guns.GetGun(0)->GetCurrentShotType(), gun::kBall) << "loaded at the next firing";
}

TEST_F(GunFixture, AmmunitionComingAboardSuppliesTheGunsOfItsShotTypeAgain) {
  CProjectileLaunchers guns;
  guns.AddLauncher(0, Gun(gun::kCannon, 1, 0, 1.0, 0, 0, gun::kGrape));
  guns.AddLauncher(1, Gun(gun::kCannon, 1, 0, 1.0, 1, 0, gun::kBall));
  guns.AddLauncher(2, Gun(gun::kCannon, 1, 0, 1.0, 2, 0, gun::kGrape));
  // All three guns start out of shot and empty, so any supply or readiness seen afterwards comes
  // from RestoreSupply, apart from the 0.5 given to slot 2.
  for (int slot : {0, 1, 2}) {
    guns.GetGun(slot)->SetSupplied(false);
    guns.GetGun(slot)->SetReadiness(0.0);
  }
  guns.GetGun(2)->SetReadiness(0.5);
  guns.GetGun(2)->SetShotType(gun::kBall);  // selected, not loaded: it still uses grape
  // The match goes by the loaded shot. Slot 2 still holds grape and is supplied, while the ball
  // gun in slot 1 stays without. An empty gun is raised to the least readiness of 0.000001.
  guns.RestoreSupply(gun::kGrape);
  EXPECT_TRUE(guns.GetGun(0)->IsSupplied());
  EXPECT_EQ(guns.GetGun(0)->GetReadiness(), 0.000001);
  EXPECT_FALSE(guns.GetGun(1)->IsSupplied());
  EXPECT_EQ(guns.GetGun(1)->GetReadiness(), 0.0);
  EXPECT_TRUE(guns.GetGun(2)->IsSupplied());
  EXPECT_EQ(guns.GetGun(2)->GetReadiness(), 0.5) << "only raised, never lowered";
}

// The slots keep the guns with work to do as the guns change: a tick's loading and the crew's
// repair visit only those, in slot order, and must do exactly what a walk of every slot did.
TEST_F(GunFixture, LoadingAndRepairVisitOnlyTheGunsWithWorkAndDoWhatAWalkOfAllSlotsDid) {
  CProjectileLaunchers guns;
  // The twins are loose guns outside any slots object. They get the same changes and are walked in
  // full, so they give the expected result without using the sets under test.
  std::vector<std::unique_ptr<CProjectileLauncher>> twins(CProjectileLaunchers::kSlots);
  // The step alternates between 1 and 2, filling slots 0, 1, 3, 4, 6, 7 and so on. Every third
  // slot stays empty, so the walks must also cope with gaps.
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; slot += 1 + slot % 3) {
    const int32_t type = slot >= gun::kCarronadeSlots ? gun::kCarronade : gun::kCannon;
    guns.AddLauncher(slot, Gun(type, 2 + slot % 2, 0, 1.0, static_cast<uint16_t>(slot), slot % 8));
    twins[static_cast<size_t>(slot)] = Gun(type, 2 + slot % 2, 0, 1.0, static_cast<uint16_t>(slot), slot % 8);
  }
  EXPECT_EQ(guns.GetReloadingCount(), 0) << "loaded at set-up";
  EXPECT_EQ(guns.GetRepairableCount(), 0) << "sound at set-up";
  // Every way a gun's readiness, supply or condition changes, on gun after gun.
  struct Change {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers, and one entry can
    // be applied to both a gun and its twin.
    void (*apply)(CProjectileLauncher&);
  } changes[] = {
      {"fired", [](CProjectileLauncher& g) { g.TryFire(); }},
      {"readied in part", [](CProjectileLauncher& g) { g.SetReadiness(0.5); }},
      {"out of shot", [](CProjectileLauncher& g) { g.SetSupplied(false); }},
      {"supplied again", [](CProjectileLauncher& g) { g.SetSupplied(true); }},
      {"damaged", [](CProjectileLauncher& g) { g.DamageGun(3); }},
      {"destroyed", [](CProjectileLauncher& g) { g.DamageGun(1000); }},
      {"refitted", [](CProjectileLauncher& g) { g.RefitGun(0.2); }},
      {"refitted whole", [](CProjectileLauncher& g) { g.RefitGun(1.0); }},
      {"set to a band's cap", [](CProjectileLauncher& g) { g.SetCondition(3.8); }},
      {"loaded", [](CProjectileLauncher& g) { g.SetReadiness(1.0); }},
      {"fitted again", [](CProjectileLauncher& g) { g.Init(gun::kGrape, g.GetSlot(), g.GetGroup()); }},
  };
  int step = 0;
  for (int round = 0; round < 60; ++round) {
    for (int n = 0; n < 7; ++n, ++step) {
      // 37 shares no factor with 144, so the slots come up scattered and all of them are visited
      // within 144 steps. Step also advances when an empty slot is skipped.
      const int slot = (step * 37) % CProjectileLaunchers::kSlots;
      const Change& c = changes[static_cast<size_t>(step * 5 + round) % std::size(changes)];
      if (guns.GetGun(slot) == nullptr) continue;
      // The gun is changed directly, not through its slots object, so the sets and the mean must
      // follow changes made behind a plain reference.
      c.apply(*guns.GetGun(slot));
      c.apply(*twins[static_cast<size_t>(slot)]);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const double port = 0.01 + 0.001 * round, starboard = 0.02;
    // Loading comes before repair here and in the twins' walk below. The order matters because a
    // gun's loading speed depends on its condition.
    guns.ReloadAll(port, starboard);
    std::vector<int> repaired;
    // Each repair happens during the walk and can make a gun whole, which ends its need for
    // repair. The walk must still reach the guns after it. A gun it offers can be neither whole
    // nor destroyed, since RepairGun would return false.
    guns.ForEachNeedingRepair([&](CProjectileLauncher& g) {
      repaired.push_back(g.GetSlot());
      EXPECT_TRUE(g.RepairGun(0.3));
    });
    std::vector<int> walked;
    double sum = 0.0;
    int present = 0;
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) {
      CProjectileLauncher* twin = twins[static_cast<size_t>(slot)].get();
      if (twin == nullptr) continue;
      // Odd slots are starboard and even ones port, and the two factors differ in every round but
      // one, so a mix-up of the sides would show.
      twin->Reload((slot & 1) != 0 ? starboard : port);
      if (twin->RepairGun(0.3)) walked.push_back(slot);
      const CProjectileLauncher& g = *guns.GetGun(slot);
      EXPECT_EQ(g.GetReadiness(), twin->GetReadiness()) << slot;
      EXPECT_EQ(g.GetCondition(), twin->GetCondition()) << slot;
      sum += 1.0 - twin->GetCondition() / 4.0;
      ++present;
    }
    EXPECT_EQ(repaired, walked) << "the same guns, in slot order";
    // The comparison is exact, with no tolerance. A mean kept up to date by adding and subtracting
    // differences could drift from this slot-order sum by rounding.
    EXPECT_EQ(guns.GetAverageDamage(), sum / present) << "the mean follows every condition change";
  }
  EXPECT_GT(step, 0);
  // A gun taken out of its slot leaves the sets.
  CProjectileLauncher* first = guns.GetGun(0);
  // Emptying and damaging the gun puts it in both sets, whatever the rounds left it as, so its
  // removal must lower both counts by exactly one.
  first->SetReadiness(0.0);
  first->SetCondition(2.0);
  const int reloading = guns.GetReloadingCount(), repairable = guns.GetRepairableCount();
  // The slots own their guns, so the pointer in first must not be used after this call.
  guns.AddLauncher(0, nullptr);
  EXPECT_EQ(guns.GetReloadingCount(), reloading - 1);
  EXPECT_EQ(guns.GetRepairableCount(), repairable - 1);
  guns.Reset();
  EXPECT_EQ(guns.GetReloadingCount() + guns.GetRepairableCount(), 0);
}

}  // namespace
