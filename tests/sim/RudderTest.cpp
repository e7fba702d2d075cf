// The rudder: its limit from the limit factor, the clamped and unclamped setters, the rounded
// angle and the tangent the turn rate uses.
#include <gtest/gtest.h>

#include "sim/Rudder.h"

namespace {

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

TEST(Rudder, TheClampedSettersKeepWithinTheLimitAndTheOtherDoesNot) {
  CRudder rudder(1.0);
  rudder.SetAngle(45.0);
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
  EXPECT_NEAR(rudder.GetTangent(), 1.0, 1e-15);
  rudder.SetAngle(-45.0);
  EXPECT_NEAR(rudder.GetTangent(), -1.0, 1e-15);
}

}  // namespace
