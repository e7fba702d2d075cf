// Masts and sails: the rig layouts against the ship panel's plans, the fit-out, wear, hits,
// repairs with canvas and in the ship yard, the trim's bounds, setting and the mean condition.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "sim/Cargo.h"
#include "sim/MastSail.h"
#include "sim/MobileWithSails.h"
#include "sim/RigLayouts.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// --- Sails ---------------------------------------------------------------------------------

CMastSail Sails(std::vector<double> conditions, uint32_t strength = 100) {
  // The two arrays have three entries, matching the three sails a rig can hold, so callers pass at
  // most three conditions. The sails get equal strength, which keeps the arithmetic in the hit
  // tests simple: at strength 100, damage 50 costs half a sail.
  CMastSail sails;
  const uint32_t groups[3] = {130, 132, 134};
  const uint32_t strengths[3] = {strength, strength, strength};
  // SetUp has to come before the conditions: it fixes the sail count, and SetCondition ignores an
  // index that has no sail.
  sails.SetUp(static_cast<uint32_t>(conditions.size()), groups, strengths);
  for (size_t i = 0; i < conditions.size(); ++i) sails.SetCondition(static_cast<int>(i), conditions[i]);
  return sails;
}

// Reads as many values as the rig reports sails, so a wrong sail count shows up as a length
// mismatch in ExpectConditions.
std::vector<double> Conditions(const CMastSail& sails) {
  std::vector<double> c;
  for (uint32_t i = 0; i < sails.GetSailCount(); ++i) c.push_back(sails.GetCondition(static_cast<int>(i)));
  return c;
}

// The tolerance absorbs binary rounding in sums such as 0.5 - 0.2. On a length mismatch the ASSERT
// leaves this helper before the loop can index past the shorter vector, but the calling test goes
// on.
void ExpectConditions(const CMastSail& sails, const std::vector<double>& expected) {
  const std::vector<double> got = Conditions(sails);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << "sail " << i;
}

TEST(MastSail, WearsOnceOnlyAndOnlyAfterItsSetUp) {
  // Wear before SetUp must not set the worn flag, or the wear due after the fit-out would be
  // refused as a second helping.
  CMastSail unset;
  unset.ApplyWear(0.3);
  EXPECT_FALSE(unset.IsWorn());

  CMastSail sails = Sails({1.0, 0.5, 0.2});
  sails.ApplyWear(0.2);
  EXPECT_TRUE(sails.IsWorn());
  ExpectConditions(sails, {0.8, 0.3, 0.0});  // 0.2 - 0.2 lies below the tolerance
  // The worn flag blocks this second call. Without it the sails would drop again, to 0.6, 0.1 and
  // 0.0.
  sails.ApplyWear(0.2);
  ExpectConditions(sails, {0.8, 0.3, 0.0});

  CMastSail mended = Sails({0.5});
  mended.ApplyWear(-0.3);  // wear never mends
  ExpectConditions(mended, {0.5});

  // A rig set up with zero sails still counts as worn afterwards: the flag depends on SetUp having
  // run, not on there being a sail to wear.
  CMastSail none = Sails({});
  none.ApplyWear(0.1);
  EXPECT_TRUE(none.IsWorn());
}

TEST(MastSail, TrimIsHeldWithinSixtyDegrees) {
  struct Case {
    double from;
    double delta;
    double to;
    bool held;
  };
  // The result tells whether the bound cut the movement short, not whether the sails ended on the
  // bound. 58 + 5 = 63 is cut to 60 and reports true, while 0 + 60 lands exactly on 60 and reports
  // false.
  const Case cases[] = {{58.0, 5.0, 60.0, true}, {-59.5, -1.0, -60.0, true}, {10.0, -0.5, 9.5, false}, {0.0, 60.0, 60.0, false}};
  for (const Case& c : cases) {
    CMastSail sails;
    // A new rig's trim is 0, so this first call simply moves it to the starting angle. The
    // starting angle must itself lie within the bounds, or it would be cut before the tested step.
    sails.AdjustTrim(c.from);
    EXPECT_EQ(sails.AdjustTrim(c.delta), c.held) << c.from << " + " << c.delta;
    EXPECT_EQ(sails.GetTrimAngle(), c.to);
  }
}

// Hits that need no draw (one and two sails, and the bow and stern sails of three) and those
// that find nothing to hit; none of them touches the random table.
TEST(MastSail, AHitFallsOnASailAndItsShortfallOnTheNext) {
  struct Case {
    const char* what;
    std::vector<double> before;
    int32_t location;
    uint16_t damage;  // strength 100 throughout
    bool hit;
    std::vector<double> after;
  };
  // A hit costs damage / strength, here damage / 100, and what the struck sail cannot cover goes
  // to one more sail. For the stern hit on {1.0, 1.0, 0.3}, damage 50 asks for 0.5: sail 2 gives
  // 0.3 and sail 0 the other 0.2, ending at 0.8. With {0.2, 0.0} the result is false although the
  // first sail has lost its 0.2, so false does not mean that nothing changed. A condition of 1e-8
  // counts as gone.
  const Case cases[] = {
      {"one sail", {1.0}, 5, 50, true, {0.5}},
      {"one sail, torn away", {0.2}, 5, 50, true, {0.0}},
      {"one sail, already gone", {0.0}, 5, 50, false, {0.0}},
      {"two sails, section 3 is the fore sail's", {1.0, 1.0}, 3, 30, true, {0.7, 1.0}},
      {"two sails, section 4 the main's", {1.0, 1.0}, 4, 30, true, {1.0, 0.7}},
      {"two sails, the shortfall goes over", {0.2, 1.0}, 0, 50, true, {0.0, 0.7}},
      {"two sails, none to take it", {0.2, 0.0}, 0, 50, false, {0.0, 0.0}},
      {"three sails, bow", {1.0, 1.0, 1.0}, 0, 40, true, {0.6, 1.0, 1.0}},
      {"three sails, stern", {1.0, 1.0, 0.3}, 7, 50, true, {0.8, 1.0, 0.0}},  // sail 2's next is sail 0
      {"three sails, only the main stands", {0.0, 0.6, 0.0}, 0, 50, true, {0.0, 0.1, 0.0}},
      {"three sails, none stands", {0.0, 0.0, 1e-8}, 3, 50, false, {0.0, 0.0, 1e-8}},
      {"no sails", {}, 0, 50, false, {}},
      {"a section past the stern", {1.0, 1.0, 1.0}, 8, 50, false, {1.0, 1.0, 1.0}},
      {"a section before the bow", {1.0, 1.0}, -1, 50, false, {1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    CMastSail sails = Sails(c.before);
    // The state word is taken before the hit and compared after it. Equality shows that no random
    // draw was made, which matters because an extra draw would shift the later results taken from
    // the same table.
    const uint16_t state = f.random.StateWord();
    EXPECT_EQ(sails.Hit(c.location, c.damage), c.hit);
    ExpectConditions(sails, c.after);
    EXPECT_EQ(f.random.StateWord(), state);
  }
}

TEST(MastSail, AShotAmidshipsPicksItsSailByOneDraw) {
  // One fixture serves all the rounds, so the table's cursor moves on and the 48 shots see
  // successive draws instead of repeating the first one. Hit receives no table as an argument; it
  // draws from the fixture's, so the fixture must outlive the calls.
  SimFixture f;
  for (int round = 0; round < 8; ++round) {
    for (int32_t location = 1; location <= 6; ++location) {
      CMastSail sails = Sails({1.0, 1.0, 1.0}, 200);
      // A copy of the table foretells the draw without advancing the real one. After the hit both
      // cursors must agree, which fails if Hit draws twice or not at all.
      CRandomTable peek = f.random;
      // The low bit of the byte chooses between two neighbouring sails. Sections 1 and 2 lie
      // between sails 0 and 1, sections 3 to 6 between sails 1 and 2: at location 4, an odd byte
      // gives 1 + 1 = sail 2.
      const int expected = (peek.Byte() & 1) + (location >= 3 ? 1 : 0);
      // Damage 100 against strength 200 takes half of a whole sail, so there is no shortfall and
      // the other two must stay at exactly 1.0.
      ASSERT_TRUE(sails.Hit(location, 100));
      EXPECT_EQ(f.random.Cursor(), peek.Cursor()) << "one draw";
      for (int i = 0; i < 3; ++i) EXPECT_EQ(sails.GetCondition(i), i == expected ? 0.5 : 1.0) << location << ", sail " << i;
    }
  }
}

TEST(MastSail, RepairClimbsOneCapAStep) {
  struct Case {
    std::vector<double> before;
    double amount;
    bool repaired;
    std::vector<double> after;
  };
  // The caps are 0.25, 0.75, 0.95 and 1.0, and one call takes a sail no further than the next cap
  // above it. 0.24 + 0.5 would be 0.74 but stops at 0.25, while a sail already on 0.25 may climb
  // to 0.75. 0.1 + 0.05 stays below its cap and gets the full amount. In a rig of several sails
  // the amount applies to each sail in full and is not shared out. Zero, negative and NaN amounts
  // are refused and change nothing.
  const Case cases[] = {
      {{0.24}, 0.5, true, {0.25}},
      {{0.25}, 0.5, true, {0.75}},
      {{0.6}, 0.5, true, {0.95}},
      {{0.9}, 0.5, true, {1.0}},
      {{0.1}, 0.05, true, {0.15}},
      {{0.24, 0.25, 1.0}, 0.5, true, {0.25, 0.75, 1.0}},
      {{1.0, 1.0, 1.0}, 0.5, false, {1.0, 1.0, 1.0}},
      {{0.5, 0.5}, 0.0, false, {0.5, 0.5}},
      {{0.5, 0.5}, -0.3, false, {0.5, 0.5}},
      {{0.5}, std::numeric_limits<double>::quiet_NaN(), false, {0.5}},
  };
  for (const Case& c : cases) {
    CMastSail sails = Sails(c.before);
    EXPECT_EQ(sails.Repair(c.amount), c.repaired) << c.amount;
    ExpectConditions(sails, c.after);
  }
  // An amount of 1.0 exceeds the gap to any cap, so four calls walk a sail from 0.1 through the
  // four caps. The exact comparison requires each call to land on the cap itself, without rounding
  // residue.
  CMastSail sails = Sails({0.1});
  for (double expected : {0.25, 0.75, 0.95, 1.0}) {
    sails.Repair(1.0);
    EXPECT_EQ(sails.GetCondition(0), expected);
  }
}

// The crew's repair passes over whole sails without asking for canvas: whole must mean exactly
// that a repair would mend nothing.
TEST(MastSail, WholeSailsAreThoseARepairLeavesAlone) {
  // The value just below 1.0 is the critical case: if IsWhole used a looser limit than Repair, or
  // the reverse, the two would disagree there.
  const std::vector<std::vector<double>> cases = {
      {1.0}, {1.0, 1.0, 1.0}, {1.0, 0.9999999999999999}, {0.95}, {0.25, 1.0}, {0.0, 1.0, 1.0}, {0.75, 0.75},
  };
  for (const std::vector<double>& conditions : cases) {
    CMastSail sails = Sails(conditions);
    // This must be read before the repair below, which changes the conditions it is judged on.
    const bool whole = sails.IsWhole();
    EXPECT_EQ(whole, !sails.Repair(1e-3)) << conditions.size() << " sails, the last " << conditions.back();
  }
  EXPECT_TRUE(CMastSail().IsWhole()) << "no sails, nothing to mend";
}

// --- Rig layouts ---------------------------------------------------------------------------

constexpr uint8_t E = 255;

// The ship panel's centre-column plans, row by row, in the panel's own row kinds (0 carronade,
// 1 fore chaser, 2 aft chaser, 3 grappling, 4 filler, 5 launch, 6 sail mast, 7 wheel, 8 shot
// type, 9 firing pattern, 10 captain's menu, 255 empty gun place).
constexpr std::array<std::array<uint8_t, kRigEntries>, kRigLayoutCount> kPanelPlans = {{
    {1, 1, 0, 4, 0, 5, 8, 9, 4, 3, 3, 6, 6, 6, 0, 0, 10, 10, 4, 7, 0, 2},
    {1, 1, 0, 4, 0, 5, 8, 9, 4, 3, 3, 6, 6, 6, 0, 0, 10, 10, 4, 7, 0, 2},
    {1, 0, 4, 0, 5, 8, 9, 4, 3, 3, 6, 6, 6, 0, 0, 10, 10, 4, 0, 7, 0, 2},
    {1, 0, 4, 0, 5, 8, 9, 4, 3, 3, 0, 6, 6, 6, 0, 10, 10, 4, 0, 7, 0, 2},
    {1, 0, 4, 0, 5, 8, 9, 0, 3, 3, 0, 6, 6, 6, 0, 10, 10, 4, 0, 7, 0, 2},
    {1, 0, 0, 0, 5, 8, 9, 0, 3, 3, 0, 6, 6, 6, 0, 10, 10, 0, 0, 7, 0, 2},
    {1, 0, 4, 5, 0, 0, 8, 9, 4, 3, 3, 6, 6, 6, 4, 0, 0, 10, 10, 7, 2, 2},
    {1, 0, 0, 5, 0, 4, 0, 8, 9, 3, 3, 6, 6, 6, 0, 0, 4, 10, 10, 7, 2, 2},
    {1, 0, 0, 5, 0, 0, 0, 8, 9, 3, 3, 6, 6, 6, 4, 0, 0, 10, 10, 7, 2, 2},
    {1, 0, 0, 5, 0, 0, 0, 8, 9, 3, 3, 6, 6, 6, 0, 0, 0, 10, 10, 7, 2, 2},
    {1, 0, 0, 8, 9, 4, 0, 0, 5, 3, 3, 0, 4, 6, 6, 6, 4, 10, 10, 7, 2, 2},
    {1, 0, 0, 8, 9, 0, 5, 3, 3, 0, 4, 0, 6, 6, 6, 0, 0, 10, 10, 7, 2, 2},
    {1, 0, 0, 8, 9, 0, 0, 0, 5, 3, 3, 0, 6, 6, 6, 0, 0, 10, 10, 7, 2, 2},
    {1, 0, 8, 9, 0, 4, 0, 5, 0, 6, 6, 6, 4, 3, 3, 0, 4, 10, 10, 7, 2, 2},
    {1, 0, 8, 9, 0, 4, 0, 5, 0, 6, 6, 6, 0, 3, 3, 0, 4, 10, 10, 7, 2, 2},
    {E, 0, 4, 0, 0, 5, E, 0, 4, 0, 6, 6, 6, 0, 4, 0, 10, 10, 4, 7, 0, E},
    {E, 0, 4, 0, 0, 5, E, 0, 0, E, 6, 6, 6, 0, 4, 0, 10, 10, 4, 7, 0, E},
    {E, 0, E, 0, 0, 5, E, 0, 4, 0, 6, 6, 6, 0, E, 0, 10, 10, 4, 7, 0, E},
    {E, 0, E, 0, 0, 4, E, 5, 0, 0, 4, 6, 6, 6, 0, 0, 4, 10, 10, 7, 0, E},
    {E, 0, E, 0, 0, 4, E, 5, 0, 0, E, 6, 6, 6, 0, 0, 4, 10, 10, 7, 0, E},
    {E, 0, E, 0, 0, 0, E, 5, 0, 0, 4, 6, 6, 6, E, 0, E, 10, 10, 7, 0, E},
    {E, 0, E, 0, 0, E, E, 5, 0, 0, E, 6, 6, 6, 0, 0, E, 10, 10, 7, 0, E},
    {E, E, E, E, E, E, E, E, E, 6, 6, 6, 10, 10, 7, E, E, E, E, E, E, E},
}};

// The panel's plan numbers by nation for class codes 0..8.
constexpr std::array<std::array<uint8_t, 9>, kRigNations> kPanelIndex = {{
    {0, 1, 2, 3, 6, 10, 13, 15, 18},
    {0, 1, 2, 3, 6, 10, 14, 16, 18},
    {0, 1, 2, 3, 6, 10, 13, 15, 18},
    {0, 1, 2, 3, 6, 10, 14, 16, 18},
    {0, 1, 2, 3, 8, 11, 13, 15, 18},
    {0, 1, 2, 4, 8, 11, 13, 15, 20},
    {0, 1, 2, 5, 9, 12, 13, 15, 21},
    {0, 1, 2, 5, 9, 12, 13, 15, 21},
    {0, 1, 2, 4, 7, 10, 13, 17, 19},
    {0, 1, 2, 3, 6, 10, 14, 16, 18},
    {0, 1, 2, 3, 6, 10, 13, 15, 18},
    {0, 1, 2, 3, 8, 11, 13, 15, 18},
    {0, 1, 2, 3, 6, 10, 13, 15, 18},
    {0, 1, 2, 3, 6, 10, 13, 15, 18},
}};

// Plans 15 to 22 have no chasers and no grappling places, and the carronade places they list carry
// no gun.
constexpr int kFirstMerchantLayout = 15;

// Checks the lookup by nation and class first, then the contents of the plans. The two steps
// depend on each other: a right plan number is worth little if the plan it names differs from the
// panel's.
TEST(RigLayouts, EveryNationAndClassHasThePlanOfItsShipPanel) {
  for (int32_t nation = 0; nation < kRigNations; ++nation) {
    for (int32_t classCode = 0; classCode < kRigClasses; ++classCode) {
      SCOPED_TRACE(testing::Message() << "nation " << nation << ", class " << classCode);
      // The launch's class has the plan of every class without guns.
      const int expected = classCode < 9 ? kPanelIndex[static_cast<size_t>(nation)][static_cast<size_t>(classCode)] : 22;
      EXPECT_EQ(GetRigLayoutNumber(nation, classCode), expected);
      // Compares addresses, not contents: FindRigLayout must return the shared table entry itself,
      // so two classes with the same plan get the same pointer.
      EXPECT_EQ(FindRigLayout(nation, classCode), &GetRigLayout(expected));
    }
  }
  // Pairs outside the tables on either side. Nations run from 0 to 13, so 14 is the first one past
  // the end, as 10 is for the class code. The number lookup answers -1 and the pointer lookup
  // null, and callers have to check for these before using the result.
  for (const auto& [nation, classCode] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {14, 0}, {0, -1}, {0, 10}, {3, 14}}) {
    EXPECT_EQ(GetRigLayoutNumber(nation, classCode), -1);
    EXPECT_EQ(FindRigLayout(nation, classCode), nullptr);
  }
  // The layouts have their own kind numbering, so each kind goes through PanelRowKindOf before it
  // is compared with the panel's row kinds.
  for (int n = 0; n < kRigLayoutCount; ++n) {
    const RigLayout& layout = GetRigLayout(n);
    for (int i = 0; i < kRigEntries; ++i)
      EXPECT_EQ(PanelRowKindOf(layout[static_cast<size_t>(i)].kind), kPanelPlans[static_cast<size_t>(n)][static_cast<size_t>(i)])
          << "layout " << n << ", place " << i;
  }
}

// What the guns rely on: each kind's fitted places fit its slot pairs, the types and hull
// groups of the gun slots, sizes that the damage table has, one grappling icon of two places.
TEST(RigLayouts, GunPlacesFitTheirSlotsAndEveryPlanHasThreeMasts) {
  for (int n = 0; n < kRigLayoutCount; ++n) {
    SCOPED_TRACE(testing::Message() << "layout " << n);
    const RigLayout& layout = GetRigLayout(n);
    const bool warship = n < kFirstMerchantLayout;
    // Counts the places that hold a gun, indexed by kind. The carronade, fore chaser and aft
    // chaser kinds must therefore stay 0, 1 and 2.
    std::array<int, 3> fitted{};
    std::vector<int> grappling;
    for (int i = 0; i < kRigEntries; ++i) {
      const RigEntry& e = layout[static_cast<size_t>(i)];
      // A grappling size below 4 is what AttachGrapplingTurret accepts; a plan with a larger one
      // would leave its warship without a turret.
      if (e.kind == kRigGrappling) {
        grappling.push_back(i);
        EXPECT_LT(e.size, 4u);
        EXPECT_EQ(e.gunType, 4u);
        EXPECT_EQ(e.group % 2, 1u);
      }
      // Must stay ahead of the lookups below: expectedType and fitted have three elements, and a
      // higher kind would index past their end.
      if (e.kind > kRigAftChaser) continue;
      const uint32_t expectedType[3] = {1, 2, 3};
      EXPECT_EQ(e.gunType, expectedType[e.kind]);
      EXPECT_EQ(e.shotType, 0u);
      // Carronades sit on a port section (their twins on the next); chasers at bow and stern.
      const bool groupFits = e.kind == kRigCarronade ? e.group == 1 || e.group == 3 || e.group == 5
                                                     : e.group == (e.kind == kRigForeChaser ? 0u : 7u);
      EXPECT_TRUE(groupFits) << "place " << i << ", group " << e.group;
      // Empty gun places leave here, after their type and hull group have been checked. Merchant
      // plans thus need consistent gun places too, but any place that gets past this line must
      // belong to a warship.
      if (e.size == RigEntry::kRigNoGun) continue;
      EXPECT_TRUE(warship);
      ++fitted[e.kind];
      // Carronades come in sizes 2 and 3, chasers in 0..2.
      const bool sizeFits = e.kind == kRigCarronade ? e.size == 2 || e.size == 3 : e.size <= 2;
      EXPECT_TRUE(sizeFits) << "place " << i << ", size " << e.size;
    }
    EXPECT_LE(fitted[kRigCarronade], 8);
    EXPECT_LE(fitted[kRigForeChaser], 2);
    EXPECT_LE(fitted[kRigAftChaser], 2);
    if (warship) {
      // The ASSERT protects the indexing that follows. The icon takes two neighbouring places, and
      // FindGrapplingEntry must return the first, the one the turret is built from.
      ASSERT_EQ(grappling.size(), 2u);
      EXPECT_EQ(grappling[1], grappling[0] + 1);
      EXPECT_EQ(FindGrapplingEntry(layout), &layout[static_cast<size_t>(grappling[0])]);
    } else {
      EXPECT_TRUE(grappling.empty());
      EXPECT_EQ(FindGrapplingEntry(layout), nullptr);
    }
    const RigMasts masts = CollectMasts(layout);
    ASSERT_EQ(masts.count, 3u);
    for (uint32_t m = 0; m < masts.count; ++m) {
      // Undoes the mast group formula (place + 63) x 2: group 148 gives 74 - 63 = place 11. The
      // arithmetic is unsigned, so a group below 126 wraps to a huge number and is caught by the
      // range check on the next line.
      const uint32_t place = masts.groups[m] / 2 - 63;
      ASSERT_LT(place, static_cast<uint32_t>(kRigEntries));
      EXPECT_EQ(layout[place].kind, kRigMast);
      // Groups must rise from one mast to the next, because the sail index follows this order:
      // sail 0 is the foremost and the last one stands nearest the stern.
      if (m > 0) {
        EXPECT_GT(masts.groups[m], masts.groups[m - 1]);
      }
    }
  }
}

// The limit of three is kept in two places, and both are tested: CollectMasts drops the mast at
// place 11, and SetUp keeps three sails even when it is handed four groups.
TEST(RigLayouts, FourMastPlacesGiveThreeSails) {
  RigLayout layout{};
  // Place 2 gives group (2 + 63) x 2 = 130, and places 5 and 8 give 136 and 142. The fourth, 148,
  // must not appear.
  for (int i : {2, 5, 8, 11}) layout[static_cast<size_t>(i)].kind = kRigMast;
  const RigMasts masts = CollectMasts(layout);
  ASSERT_EQ(masts.count, 3u);
  EXPECT_EQ(masts.groups, (std::array<uint32_t, 3>{130, 136, 142}));
  CMastSail sails;
  const uint32_t groups[4] = {130, 136, 142, 148};
  const uint32_t strengths[4] = {100, 140, 100, 90};
  sails.SetUp(4, groups, strengths);
  EXPECT_EQ(sails.GetSailCount(), 3u);
  EXPECT_EQ(sails.GetMastGroup(2), 142u);
}

// --- The fit-out ---------------------------------------------------------------------------

// A sailing ship of the fixture. Awake, its hold is emptied of the stock its wake brought, so
// that each test fills it as it needs; asleep, it is neither fitted out nor stocked.
CMobileWithSails* AddSailingShip(SimFixture& f, int32_t classCode, int32_t nation, bool ai, IntPoint at = {1000, 1000},
                                 bool awake = true) {
  // Gun classes up to kClass10Gunner become a CMobileShip, the others a plain CMobileWithSails,
  // which is why the helper returns the common base type.
  CMobileWithSails* ship = classCode <= kClass10Gunner
                               ? new CMobileShip("Captain Test", "Test", f.container->NewId(), classCode, 1, 2, ai, nation)
                               : new CMobileWithSails("Captain Test", "Test", f.container->NewId(), classCode, 1, 2, ai, nation);
  // Registration comes before waking, so the ship already has its place in the fixture's world
  // when SetActiveByDistance runs.
  f.Register(ship, at);
  if (!awake) return ship;
  ship->SetActiveByDistance(0);
  // GetCargo is tested for null before its stock is emptied.
  if (CCargo* cargo = ship->GetCargo()) cargo->Empty();
  return ship;
}

TEST(SailingShipFitOut, FitsTheSailsAndOneTurretFromItsLayout) {
  struct Case {
    int32_t classCode;
    int32_t nation;
    bool ai;
    std::array<uint32_t, 3> groups;  // (mast place + 63) x 2
    std::array<uint32_t, 3> strengths;
    bool turret;
    uint32_t turretSize;
  };
  const Case cases[] = {
      {kClass120Gunner, 5, true, {148, 150, 152}, {160, 240, 160}, true, 2},     // layout 0: masts 11..13
      {kClass38Gunner, 0, false, {148, 150, 152}, {100, 140, 100}, true, 1},     // layout 3: masts 11..13
      {kClass10Gunner, 1, true, {144, 146, 148}, {40, 60, 40}, true, 1},         // layout 14: masts 9..11
      {kClassMerchantLarge, 0, false, {146, 148, 150}, {120, 160, 120}, false, 0},  // layout 15: 10..12
      {kClassMerchantSmall, 6, true, {148, 150, 152}, {40, 60, 40}, false, 0},   // layout 21: 11..13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.classCode << ", nation " << c.nation);
    SimFixture f;
    // The ship is left asleep so that the state before the fit-out can be checked, and the FitOut
    // below is its first.
    CMobileWithSails* ship = AddSailingShip(f, c.classCode, c.nation, c.ai, {1000, 1000}, false);
    ASSERT_FALSE(ship->IsFittedOut());
    // 0xFFFF marks a ship that has no grappling turret. Attaching one changes the state to 0, and
    // a merchant keeps 0xFFFF through its fit-out.
    ASSERT_EQ(ship->GetGrapplingLineState(), 0xFFFF);
    std::unique_ptr<FitOutRecord> record;
    ASSERT_TRUE(ship->FitOut(0, record));
    EXPECT_TRUE(ship->IsFittedOut());
    const CMastSail& sails = ship->GetSails();
    ASSERT_EQ(sails.GetSailCount(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sails.GetMastGroup(i), c.groups[static_cast<size_t>(i)]);
      EXPECT_EQ(sails.GetStrength(i), c.strengths[static_cast<size_t>(i)]);
      EXPECT_EQ(sails.GetCondition(i), 1.0);
    }
    EXPECT_EQ(sails.GetSailSetting(), 0.0);
    EXPECT_EQ(sails.GetTrimAngle(), 0.0);
    if (c.turret) {
      ASSERT_NE(ship->GetGrapplingTurret(), nullptr);
      EXPECT_EQ(ship->GetGrapplingTurret()->GetSize(), c.turretSize);
      EXPECT_EQ(ship->GetGrapplingTurret()->GetGroup(), 3u);
      EXPECT_EQ(ship->GetGrapplingLineState(), 0);
    } else {
      EXPECT_EQ(ship->GetGrapplingTurret(), nullptr);
      EXPECT_EQ(ship->GetGrapplingLineState(), 0xFFFF);
    }
    // Only the AI takes a record: a warship's longest elevations of carronades, side guns and
    // chasers; a merchant's, without guns, are 0.
    if (c.ai) {
      // An ASSERT, since the next line dereferences the record.
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(*record, c.classCode <= kClass10Gunner ? (FitOutRecord{5.0, 5.0, 15.0}) : (FitOutRecord{0.0, 0.0, 0.0}));
    } else {
      EXPECT_EQ(record, nullptr);
    }
  }
}

TEST(SailingShipFitOut, FailsWithoutALayoutAndRefitsAnew) {
  SimFixture f;
  // Two ways to have no layout: a class that no plan covers, and a covered class with nation 14,
  // one past the last.
  for (const auto& [classCode, nation] : std::vector<std::pair<int32_t, int32_t>>{{kClassCanoe, 0}, {kClassMerchantLarge, 14}}) {
    auto* ship = f.Register(new CMobileWithSails("c", "s", f.container->NewId(), classCode, 1, 2, true, nation), IntPoint{500, 500});
    // The record starts out filled, so finding it null afterwards proves that a failed FitOut
    // clears what the caller passed in, even for an AI ship.
    std::unique_ptr<FitOutRecord> record = std::make_unique<FitOutRecord>();
    EXPECT_FALSE(ship->FitOut(0, record));
    // The flag is set although FitOut failed. It tells that a fit-out was carried out, not that
    // the ship has sails, so code that needs sails must look at the count.
    EXPECT_TRUE(ship->IsFittedOut());
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(ship->GetSails().GetSailCount(), 0u);
    EXPECT_EQ(ship->GetGrapplingTurret(), nullptr);
  }

  CMobileWithSails* ship = AddSailingShip(f, kClass18Gunner, 2, false);
  std::unique_ptr<FitOutRecord> record;
  ASSERT_TRUE(ship->FitOut(0, record));
  // Condition, sail setting and rigging level are moved off their starting values, so that the
  // second FitOut has something to reset in each.
  ship->GetSails().SetCondition(0, 0.25);
  ship->GetSails().SetSailSetting(0.5);
  ship->GetSails().SetRiggingLevel(3);
  ASSERT_TRUE(ship->FitOut(0, record));
  EXPECT_EQ(ship->GetSails().GetCondition(0), 1.0);
  EXPECT_EQ(ship->GetSails().GetSailSetting(), 0.0);
  EXPECT_EQ(ship->GetSails().GetRiggingLevel(), 0u);
  EXPECT_NE(ship->GetGrapplingTurret(), nullptr);
}

TEST(SailingShipFitOut, ATurretNeedsATurretSize) {
  SimFixture f;
  // A small merchant's plan has no grappling place, so the ship has no turret before the calls
  // below and the refused one can be told from the accepted one.
  CMobileWithSails* ship = AddSailingShip(f, kClassMerchantSmall, 0, true);
  RigEntry entry;
  entry.kind = kRigGrappling;
  // Size 4 is the first one refused, and the refusal must leave the line state at 0xFFFF. Size 0
  // is valid, so a size must not be tested for being nonzero.
  entry.size = 4;
  EXPECT_FALSE(ship->AttachGrapplingTurret(entry));
  EXPECT_EQ(ship->GetGrapplingTurret(), nullptr);
  EXPECT_EQ(ship->GetGrapplingLineState(), 0xFFFF);
  entry.size = 0;
  entry.group = 5;
  EXPECT_TRUE(ship->AttachGrapplingTurret(entry));
  EXPECT_EQ(ship->GetGrapplingTurret()->GetGroup(), 5u);
  EXPECT_EQ(ship->GetGrapplingLineState(), 0);
}

TEST(MastSail, SettingConditionsAndTheirMeanStayWithinZeroAndOne) {
  SimFixture f;
  CMobileWithSails* ship = AddSailingShip(f, kClassMerchantLarge, 0, false);
  CMastSail& sails = ship->GetSails();
  // A furling order of n thirteenths reads back as n sail steps.
  for (int steps = 0; steps <= 13; ++steps) {
    // Most thirteenths have no exact binary form, so GetSailSteps has to tolerate the rounding: a
    // step lost to truncation would show here.
    sails.SetSailSetting(steps / 13.0);
    EXPECT_EQ(ship->GetSailSteps(), steps);
  }
  // Values outside 0 to 1 are cut to the nearer bound, and NaN, which compares false with both
  // bounds, must end as 0.
  for (const auto& [set, read] : std::vector<std::pair<double, double>>{
           {1.5, 1.0}, {-0.2, 0.0}, {0.5, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
    sails.SetSailSetting(set);
    EXPECT_EQ(sails.GetSailSetting(), read) << set;
  }

  // With no sails there is nothing to divide by; the mean is defined as 1.0, not as 0 / 0.
  EXPECT_EQ(sails.GetMeanCondition(), 1.0);  // no sails yet
  std::unique_ptr<FitOutRecord> record;
  ship->FitOut(0, record);
  // 1.7 is cut to 1.0 and -0.5 to 0.0, so the mean is (0.5 + 1.0 + 0.0) / 3 = 0.5.
  sails.SetCondition(0, 0.5);
  sails.SetCondition(1, 1.7);
  sails.SetCondition(2, -0.5);
  sails.SetCondition(3, 0.1);  // no such sail
  ExpectConditions(sails, {0.5, 1.0, 0.0});
  EXPECT_DOUBLE_EQ(sails.GetMeanCondition(), 0.5);
  CMastSail two = Sails({1.0, 0.5});
  EXPECT_DOUBLE_EQ(two.GetMeanCondition(), 0.75);  // the third, absent sail does not count
}

// --- Repairs with canvas and in the ship yard ----------------------------------------------

TEST(SailRepairAtSea, AUnitOfCanvasServesFourAndTheLastOneIsReported) {
  struct Case {
    const char* what;
    bool ai;
    bool player;
    bool busy;
    uint16_t canvasLeft;
    size_t messages;
  };
  // Two units of canvas are loaded in each case. Ships that are not AI use both, whoever commands
  // them, but the message needs the player's ship and an idle status line.
  const Case cases[] = {
      {"the player's ship", false, true, false, 0, 1},
      {"a busy status line keeps its text", false, true, true, 0, 0},
      {"another captain's ship", false, false, false, 0, 0},
      {"an AI ship uses no canvas", true, false, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    CMobileWithSails* ship = AddSailingShip(f, kClassMerchantLarge, 0, c.ai);
    // The fit-out has to come first: the conditions set in the loop need sails to apply to.
    std::unique_ptr<FitOutRecord> record;
    ship->FitOut(0, record);
    ship->AddCargoItem(13, 400.0f, 100, 2, false);
    if (c.player) f.MakePlayer(ship);
    f.host.statusLineBusy = c.busy;
    // 2.5 a step: the use passes 4.0 on the second step and again on the fourth.
    for (int step = 0; step < 4; ++step) {
      // The sails are torn again before each step. Otherwise they would climb 0.75, 0.95, 1.0 and
      // be whole by the fourth step, which would then use no canvas. From 0.3, the large amount
      // stops at the cap of 0.75.
      for (int i = 0; i < 3; ++i) ship->GetSails().SetCondition(i, 0.3);
      EXPECT_TRUE(ship->RepairSailsAtSea(2.5));
      EXPECT_EQ(ship->GetSails().GetCondition(0), 0.75);
      if (step == 1 && !c.ai) {
        EXPECT_EQ(ship->GetCargo()->GetList(2).GetTotalUnits(), 1u);
      }
    }
    EXPECT_EQ(ship->GetCargo()->GetList(2).GetTotalUnits(), c.canvasLeft);
    if (!c.ai) {
      EXPECT_FLOAT_EQ(ship->GetSupplyUsage()->values[SupplyUsage::kCanvas], 2.0f);
    }
    // Asserted, so that messages[0] is not read from an empty list.
    ASSERT_EQ(f.host.messages.size(), c.messages);
    if (c.messages != 0) {
      EXPECT_EQ(f.host.messages[0].first, "Ran out of canvas for sail repair");
      EXPECT_EQ(f.host.messages[0].second, 32);
    }
  }
}

TEST(SailRepairAtSea, SoundSailsUseNoCanvas) {
  SimFixture f;
  CMobileWithSails* ship = AddSailingShip(f, kClassMerchantSmall, 0, false);
  std::unique_ptr<FitOutRecord> record;
  ship->FitOut(0, record);
  ship->AddCargoItem(13, 400.0f, 100, 1, false);
  // Whole sails still return true, so the result does not tell whether anything was mended. At 3.0
  // a step, the second step would pass 4.0 and take the only unit if use were counted.
  for (int step = 0; step < 3; ++step) EXPECT_TRUE(ship->RepairSailsAtSea(3.0));
  EXPECT_EQ(ship->GetSupplyUsage()->values[SupplyUsage::kCanvas], 0.0f);
  EXPECT_EQ(ship->GetCargo()->GetList(2).GetTotalUnits(), 1u);
}

// Through the game: the warning waits for the sea view's status line to be idle.
TEST(SailRepairAtSea, TheWarningWaitsForAnIdleStatusLine) {
  simtest::SimWorld w;
  CMobileShip* ship = w.AddShip(kClass18Gunner, {1000, 1000}, 0.0, 0, false);
  ship->GetCargo()->Empty();  // the canvas its stock brought
  std::unique_ptr<FitOutRecord> record;
  ship->FitOut(0, record);
  w.MakePlayer(ship);
  // A crate of canvas and a torn sail mended by 4.5: the crate goes on each call.
  const auto runOutOfCanvas = [&] {
    ship->AddCargoItem(13, 400.0f, 100, 1, false);
    ship->GetSails().SetCondition(0, 0.0);
    ship->RepairSailsAtSea(4.5);
    EXPECT_FALSE(ship->HasCargoItem(13));
  };
  w.game.ShowStatusMessage("Land ho!", 32);
  runOutOfCanvas();
  EXPECT_EQ(w.StatusText(), "Land ho!");
  // Ends the message directly instead of running the game until it expires. The second call then
  // runs out of canvas afresh, with the line idle.
  w.windows.SeaView()->messageTicksLeft = 0;  // its time is up
  runOutOfCanvas();
  EXPECT_EQ(w.StatusText(), "Ran out of canvas for sail repair");
}

TEST(ShipYardRepair, OffersItsBudgetAftToForeAndSternToBow) {
  SimFixture f;
  CMobileWithSails* ship = AddSailingShip(f, kClass12Gunner, 0, false);
  std::unique_ptr<FitOutRecord> record;
  ship->FitOut(0, record);
  CMastSail& sails = ship->GetSails();
  sails.SetCondition(0, 0.2);
  sails.SetCondition(1, 0.5);
  sails.SetCondition(2, 0.9);
  // 2 quarters of 0.4: 0.2 a sail, 0.6 offered; the mizzen takes 0.1, the main 0.5.
  EXPECT_TRUE(ship->Repair(1, 0.4, 2));
  ExpectConditions(sails, {0.2, 1.0, 1.0});

  // A reference into the ship's own hull, so the assignments below damage the ship and the checks
  // see what Repair did. Section 0 is the bow, section 7 the stern.
  auto& hull = ship->GetHull()->sections;
  hull = {0.0, 1.0, 1.0, 1.0, 1.0, 0.9, 1.0, 0.5};
  // 4 quarters of 0.1: 0.8 offered; the stern takes 0.5, section 5 0.1, the bow the rest.
  EXPECT_TRUE(ship->Repair(0, 0.1, 4));
  for (size_t s = 1; s < hull.size(); ++s) EXPECT_DOUBLE_EQ(hull[s], 1.0) << s;
  EXPECT_NEAR(hull[0], 0.2, 1e-12);

  // One hull section and one sail are damaged again, so that a refused order which repaired
  // something after all would be noticed.
  hull[3] = 0.5;
  sails.SetCondition(0, 0.5);
  // Refused are kinds other than 0 and 1 and quarters outside 1 to 4; the line after the loop adds
  // a negative amount. A refusal returns false and must leave the ship as it was.
  for (const auto& [kind, quarters] : std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {-1, 1}, {1, 0}, {0, 5}, {1, -2}})
    EXPECT_FALSE(ship->Repair(kind, 0.5, quarters)) << kind << ", " << quarters;
  EXPECT_FALSE(ship->Repair(1, -0.5, 2));
  EXPECT_EQ(hull[3], 0.5);
  EXPECT_EQ(sails.GetCondition(0), 0.5);
}

}  // namespace
