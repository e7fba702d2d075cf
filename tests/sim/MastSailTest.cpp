// Masts and sails: the rig layouts against the ship panel's plans, the fit-out, wear, hits,
// repairs with canvas and in the ship yard, trim, setting and the mean condition.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "sim/MastSail.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// --- Sails ---------------------------------------------------------------------------------

CMastSail Sails(std::vector<double> conditions, uint32_t strength = 100) {
  CMastSail sails;
  const uint32_t groups[3] = {130, 132, 134};
  const uint32_t strengths[3] = {strength, strength, strength};
  sails.SetUp(static_cast<uint32_t>(conditions.size()), groups, strengths);
  for (size_t i = 0; i < conditions.size(); ++i) sails.SetCondition(static_cast<int>(i), conditions[i]);
  return sails;
}

std::vector<double> Conditions(const CMastSail& sails) {
  std::vector<double> c;
  for (uint32_t i = 0; i < sails.GetSailCount(); ++i) c.push_back(sails.GetCondition(static_cast<int>(i)));
  return c;
}

void ExpectConditions(const CMastSail& sails, const std::vector<double>& expected) {
  const std::vector<double> got = Conditions(sails);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << "sail " << i;
}

TEST(MastSail, WearsOnceOnlyAndOnlyAfterItsSetUp) {
  CMastSail unset;
  unset.ApplyWear(0.3);
  EXPECT_FALSE(unset.IsWorn());

  CMastSail sails = Sails({1.0, 0.5, 0.2});
  sails.ApplyWear(0.2);
  EXPECT_TRUE(sails.IsWorn());
  ExpectConditions(sails, {0.8, 0.3, 0.0});  // 0.2 - 0.2 lies below the tolerance
  sails.ApplyWear(0.2);
  ExpectConditions(sails, {0.8, 0.3, 0.0});

  CMastSail mended = Sails({0.5});
  mended.ApplyWear(-0.3);  // wear never mends
  ExpectConditions(mended, {0.5});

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
  const Case cases[] = {{58.0, 5.0, 60.0, true}, {-59.5, -1.0, -60.0, true}, {10.0, -0.5, 9.5, false}, {0.0, 60.0, 60.0, false}};
  for (const Case& c : cases) {
    CMastSail sails;
    sails.AdjustTrim(c.from);
    EXPECT_EQ(sails.AdjustTrim(c.delta), c.held) << c.from << " + " << c.delta;
    EXPECT_EQ(sails.GetTrimAngle(), c.to);
  }
}

TEST(MastSail, YardsSwingADegreeATickTowardTheWind) {
  struct Case {
    int32_t windStrength;
    int32_t windDirection;  // compass point, 22.5 degrees each
    double heading;
    double speed;
    double from;
    double after;  // one step
    double settles;  // after many steps
  };
  const Case cases[] = {
      {5, 4, 0.0, 1.0, 0.0, 1.0, 60.0},       // the wind 90 degrees to starboard: the yards go to 60
      {5, 0, 90.0, 1.0, 0.0, -1.0, -60.0},    // the shorter turn to the wind is to port: negative
      {5, 2, 0.0, 1.0, 44.5, 45.0, 45.0},     // within a degree it is reached exactly
      {0, 8, 170.0, 2.0, 0.0, 1.0, 10.0},     // a calm but moving ship still trims to 10 degrees
      {0, 4, 0.0, 0.0, 12.0, 11.0, 0.0},      // calm and still: the yards square
      {7, 12, 350.0, 0.0, 0.0, -1.0, -60.0},  // 80 degrees to port of the heading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wind " << c.windDirection << ", heading " << c.heading);
    CMastSail sails;
    sails.AdjustTrim(c.from);
    EXPECT_TRUE(sails.TrimToWind(c.windStrength, c.windDirection, c.heading, c.speed));
    EXPECT_DOUBLE_EQ(sails.GetTrimAngle(), c.after);
    for (int tick = 0; tick < 200; ++tick) sails.TrimToWind(c.windStrength, c.windDirection, c.heading, c.speed);
    EXPECT_DOUBLE_EQ(sails.GetTrimAngle(), c.settles);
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
    const uint16_t state = f.random.StateWord();
    EXPECT_EQ(sails.Hit(c.location, c.damage), c.hit);
    ExpectConditions(sails, c.after);
    EXPECT_EQ(f.random.StateWord(), state);
  }
}

TEST(MastSail, AShotAmidshipsPicksItsSailByOneDraw) {
  SimFixture f;
  for (int round = 0; round < 8; ++round) {
    for (int32_t location = 1; location <= 6; ++location) {
      CMastSail sails = Sails({1.0, 1.0, 1.0}, 200);
      CRandomTable peek = f.random;
      const int expected = (peek.Byte() & 1) + (location >= 3 ? 1 : 0);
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
  CMastSail sails = Sails({0.1});
  for (double expected : {0.25, 0.75, 0.95, 1.0}) {
    sails.Repair(1.0);
    EXPECT_EQ(sails.GetCondition(0), expected);
  }
}

}  // namespace
