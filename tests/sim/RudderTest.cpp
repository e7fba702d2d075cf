// The rudder: its limit from the limit factor and the AI level, the clamped and unclamped
// setters, the rounded angle and the tangent the turn rate uses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "sim/Rudder.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// Checks CRudder mostly by direct construction and once through a ship woken in the test world.
// One stored angle is written by three calls and read three ways, plain, rounded and as a tangent.
// SetAngle stores a finite angle as given, while SetAngleClamped and AddAngle hold the result
// within the limit on both sides. The limit is 48 degrees times the constructor's factor, which an
// AI ship derives from its level.
TEST(Rudder, TheLimitIsTheFactorTimesFortyEightDegrees) {
  struct Case {
    double factor, limit;
  } cases[] = {{1.0, 48.0}, {0.95, 45.6}, {1.2, 57.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    CRudder rudder(c.factor);
    EXPECT_DOUBLE_EQ(rudder.GetLimit(), c.limit);
    EXPECT_EQ(rudder.GetAngle(), 0.0);
    rudder.SetAngleClamped(200);
    EXPECT_DOUBLE_EQ(rudder.GetAngle(), c.limit);
  }
}

TEST(Rudder, AnAiMobilesLimitFactorComesFromItsLevel) {
  struct Case {
    int32_t level;
    double factor;
  } cases[] = {{0, 0.95}, {1, 1.0}, {2, 1.05}, {3, 1.1}, {4, 1.15}, {5, 1.05}, {6, 1.2},
               {7, 1.2},  {15, 1.2}, {-1, 1.0}};  // above the table: its last entry
  for (const Case& c : cases) EXPECT_EQ(CRudder::LimitFactorOfLevel(c.level), c.factor) << c.level;

  simtest::SimFixture f;
  // Level 15 gives an AI ship 1.2 x 48 = 57.6, but a human ship of the same level keeps factor 1.0
  // and so 48.
  for (auto [level, ai, limit] : {std::tuple{15, true, 57.6}, std::tuple{0, true, 45.6}, std::tuple{15, false, 48.0}}) {
    SCOPED_TRACE(testing::Message() << "level " << level << (ai ? ", AI" : ", human"));
    auto* ship = f.Register(new CMobileObject(f.container->NewId(), kClass38Gunner, 1, static_cast<uint8_t>(level), ai),
                            {1000, 1000});
    ASSERT_TRUE(ship->SetActiveByDistance(0));
    EXPECT_NEAR(ship->GetRudder()->GetLimit(), limit, 1e-12);
  }
}

TEST(Rudder, AFactorOrAngleThatIsNoSoundNumberIsNotTaken) {
  // A factor that is zero, negative or not finite falls back to 1.0, which gives 48.
  for (double factor : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(CRudder(factor).GetLimit(), 48.0) << factor;
  CRudder rudder(1.0);
  rudder.SetAngle(20.0);
  rudder.SetAngle(std::nan(""));
  // The infinite steps must be dropped before clamping: clamped, they would leave 48 or -48
  // instead of 20.
  rudder.AddAngle(std::numeric_limits<double>::infinity());
  rudder.AddAngle(-std::numeric_limits<double>::infinity());
  rudder.AddAngle(std::nan(""));
  EXPECT_EQ(rudder.GetAngle(), 20.0);
  // 1e300 is finite, so it is stored. The rounding has to saturate, because converting a double
  // beyond the int32_t range is undefined in C++.
  rudder.SetAngle(1e300);
  EXPECT_EQ(rudder.GetRoundedAngle(), std::numeric_limits<int32_t>::max()) << "the whole degrees stay in range";
  rudder.SetAngle(-1e300);
  EXPECT_EQ(rudder.GetRoundedAngle(), std::numeric_limits<int32_t>::min());
}

TEST(Rudder, TheClampedSettersKeepWithinTheLimitAndTheOtherDoesNot) {
  CRudder rudder(1.0);
  rudder.SetAngle(45.0);
  // 45 + 10 = 55, cut to 48.
  rudder.AddAngle(10.0);
  EXPECT_EQ(rudder.GetAngle(), 48.0);
  rudder.SetAngleClamped(-200);
  EXPECT_EQ(rudder.GetAngle(), -48.0);
  rudder.SetAngleClamped(-47);
  EXPECT_EQ(rudder.GetAngle(), -47.0) << "inside the limit, unchanged";
  rudder.SetAngle(70.0);
  EXPECT_EQ(rudder.GetAngle(), 70.0) << "stored without the limit";
  rudder.AddAngle(0.0);
  EXPECT_EQ(rudder.GetAngle(), 48.0) << "the next step clamps it back";
}

TEST(Rudder, TheRoundedAngleGoesHalvesAwayFromZero) {
  struct Case {
    double angle;
    int32_t rounded;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {-0.4, 0}, {0.49, 0}, {-47.5, -48}};
  // Adding 0.5 and taking the floor would fail here: it turns -2.5 into -2 and -47.5 into -47.
  CRudder rudder(1.0);
  for (const Case& c : cases) {
    rudder.SetAngle(c.angle);
    EXPECT_EQ(rudder.GetRoundedAngle(), c.rounded) << c.angle;
  }
}

TEST(Rudder, TheTangentOfTheAngle) {
  CRudder rudder(1.0);
  EXPECT_EQ(rudder.GetTangent(), 0.0);
  rudder.SetAngle(45.0);
  // 45 degrees has no exact value in radians, hence a tolerance.
  EXPECT_NEAR(rudder.GetTangent(), 1.0, 1e-15);
  rudder.SetAngle(-45.0);
  EXPECT_NEAR(rudder.GetTangent(), -1.0, 1e-15);
}

}  // namespace
