// Heading turns, wrapped deltas and distances, range tests and line helpers on a 4096-wide world.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/Geometry.h"
#include "sim/SimContext.h"

namespace {

// Half of this width, 2048, is where the direct way and the way across the seam are equally long,
// so many cases below sit on it or just beside it.
constexpr int32_t kWidth = 4096;

// These compare with exact equality, so a constant that is merely close, such as a literal with
// fewer digits, fails.
TEST(GeometryConstantsTest, MatchTheUsualDoubles) {
  EXPECT_EQ(kTwoPi, 2.0 * std::numbers::pi);
  EXPECT_EQ(kDegreesToRadians, std::numbers::pi / 180.0);
  EXPECT_EQ(kRadiansToDegrees, 180.0 / std::numbers::pi);
  EXPECT_EQ(kRadians90Degrees, std::acos(0.0));
  EXPECT_EQ(kRadians45Degrees, std::numbers::pi / 4.0);
}

// Headings are in degrees and grow clockwise: from 10 to 350 is 20 degrees counter-clockwise
// against 340 the other way. A half turn is a tie settled by the sign of to - from: 0 to 180
// counts as counter-clockwise, while 180 to 0 and 270.5 to 90.5 do not. Equal headings give false.
TEST(GeometryTurnTest, ShorterTurnDirection) {
  struct Case {
    double from, to;
    bool counterClockwise;
  };
  const Case cases[] = {
      {10, 350, true}, {350, 10, false}, {0, 180, true}, {180, 0, false},
      {0, 179, false}, {179, 0, true},   {90, 90, false}, {270.5, 90.5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCounterClockwiseTurn(c.from, c.to), c.counterClockwise) << c.from << " -> " << c.to;
  }
}

// Only a dx beyond half the width is folded, by adding or subtracting one width: 4000 - 4096 = -96
// and 2048.5 - 4096 = -2047.5. Exactly 2048 or -2048 keeps its sign, and dy passes through
// unchanged.
TEST(GeometryTest, WrappedDeltaTakesTheShortWayRound) {
  struct Case {
    double dx, dy, wantDx;
  };
  const Case cases[] = {
      {4000, 5, -96}, {-4000, 5, 96},   {2048, 1, 2048},  {2048.5, 1, -2047.5},
      {-2048, 1, -2048}, {-2049, 1, 2047}, {0, 0, 0},       {-3.25, 7, -3.25},
  };
  for (const Case& c : cases) {
    const C2dVector v = GetWrappedDelta(c.dx, c.dy, kWidth);
    EXPECT_EQ(v.x, c.wantDx) << "dx " << c.dx;
    EXPECT_EQ(v.y, c.dy) << "dx " << c.dx;
  }
}

// The nearest copy may lie outside the world, while the wrapped value lies from 0 to width - 1:
// -246 stays -246 beside reference 200 but wraps to 3850. The tie differs from GetWrappedDelta:
// 2048 seen from 0 becomes -2048 here, where a delta of 2048 is kept.
TEST(GeometryTest, AnXIsTakenAtItsCopyNearestAReferenceAndWrappedIntoTheWorld) {
  struct Case {
    int64_t x, reference, nearest;
    int32_t inside;
  };
  const Case cases[] = {
      {5, kWidth - 100, kWidth + 5, 5},          // just east of the seam, seen from its west
      {kWidth - 5, 100, -5, kWidth - 5},         // and the other way
      {1000, 1200, 1000, 1000},                  // the same copy
      {-246, 200, -246, kWidth - 246},           // a view's corner west of 0
      {kWidth + 30, kWidth + 10, kWidth + 30, 30},
      {kWidth / 2, 0, -kWidth / 2, kWidth / 2},  // half way round goes west
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(NearestCopyX(c.x, c.reference, kWidth), c.nearest);
    EXPECT_EQ(WrapIntoWorld(c.x, kWidth), c.inside);
  }
  EXPECT_EQ(NearestCopyX(-7, 5000, 0), -7) << "no width, no wrap";
  EXPECT_EQ(WrapIntoWorld(-7, 0), -7);
}

// Whole-numbered points never lie exactly half a unit off, since the square of k + 0.5 is not
// whole, so the cases fall on either side: sqrt(2) = 1.41 gives 1 and sqrt(58) gives 8.
TEST(GeometryTest, RoundedDistanceWrapsAndRoundsHalfUp) {
  struct Case {
    IntPoint a, b;
    int32_t distance;
  };
  const Case cases[] = {
      {{10, 0}, {4090, 0}, 16},
      {{4094, 0}, {5, 3}, 8},   // gap 7 across the seam, sqrt(58) = 7.6
      {{0, 0}, {2048, 0}, 2048},  // exactly half the world is not wrapped
      {{0, 0}, {2049, 0}, 2047},
      {{0, 0}, {1, 1}, 1},
      {{0, 0}, {1, 2}, 2},      // sqrt(5) = 2.24
      {{0, 0}, {3, 4}, 5},
      {{0, 100}, {0, -100}, 200},  // y never wraps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetWrappedDistanceRounded(c.a, c.b, kWidth), c.distance) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    EXPECT_EQ(GetWrappedDistanceRounded(c.b, c.a, kWidth), c.distance) << "reversed";
  }
}

// From 10.5 to 4090.25 is 4079.75 directly, and 4096 - 4079.75 = 16.25 across the seam.
TEST(GeometryTest, DoubleDistanceWrapsWithoutRounding) {
  EXPECT_DOUBLE_EQ(GetWrappedDistance({10.5, 0}, {4090.25, 0}, kWidth), 16.25);
  EXPECT_DOUBLE_EQ(GetWrappedDistance({4094, 0}, {5, 3}, kWidth), std::sqrt(58.0));
  EXPECT_DOUBLE_EQ(GetWrappedDistance({0, 0}, {3, 4}, kWidth), 5.0);
}

// The rounded distance must be strictly below the range, so range 10 really ends at 9.5, and range
// 0 excludes even a point from itself.
TEST(GeometryTest, IntegerRangeComparesTheRoundedDistance) {
  struct Case {
    IntPoint a, b;
    uint32_t range;
    bool within;
  };
  const Case cases[] = {
      {{0, 0}, {9, 3}, 10, true},       // 9.49 rounds to 9
      {{0, 0}, {9, 4}, 10, false},      // 9.85 rounds to 10
      {{4094, 0}, {5, 6}, 10, true},    // across the seam: 9.22
      {{4094, 0}, {5, 7}, 10, false},   // across the seam: 9.90
      {{0, 0}, {0, 10}, 10, false},
      {{0, 0}, {0, 11}, 10, false},
      {{0, 0}, {11, 0}, 10, false},
      {{5, 5}, {5, 5}, 0, false},
      {{5, 5}, {5, 5}, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWithinRange(c.a, c.b, c.range, kWidth), c.within)
        << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y << " within " << c.range;
  }
}

// Nothing is rounded here: (6.0, 7.9) is 9.92 away and within 10, though the integer form would
// round it to 10 and refuse it.
TEST(GeometryTest, PointRangeComparesTheExactDistance) {
  struct Case {
    IntPoint a;
    DoublePoint b;
    double range;
    bool within;
  };
  const Case cases[] = {
      {{4094, 0}, {5.5, 3.0}, 10, true},   // gap 7.5 across the seam: 8.08
      {{4094, 0}, {5.5, 3.0}, 8, false},
      {{0, 0}, {6.0, 8.0}, 10, false},     // exactly 10 is not below 10
      {{0, 0}, {6.0, 7.9}, 10, true},
      {{0, 0}, {0.0, -10.5}, 10, false},
      {{0, 0}, {10.5, 0.0}, 10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWithinRangeOfPoint(c.a, c.b, c.range, kWidth), c.within)
        << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y << " within " << c.range;
  }
}

TEST(GeometryTest, TheSimulationsFormsWrapAtTheRunningWorldsWidth) {
  NullSimHost host;
  CRandomTable random;
  SimContext narrow(host, random);
  narrow.worldSize = {1000, 1000};
  // The forms called without a width read it from the current context, so this must stand before
  // the first of them. In a world 1000 wide, 10 to 990 is 1000 - 980 = 20.
  ScopedSimContext current(narrow);
  EXPECT_EQ(GetWrappedDistanceRounded({10, 0}, {990, 0}), 20);
  EXPECT_EQ(GetWrappedDelta(600, 0).x, -400);
  EXPECT_TRUE(IsWithinRange({995, 0}, {3, 0}, 9));
  {
    SimContext wide(host, random);
    wide.worldSize = {kWidth, kWidth};
    // Declared after its context, so it is destroyed first at the closing brace and makes the
    // narrow world current again while both contexts still exist.
    ScopedSimContext inner(wide);
    EXPECT_EQ(GetWrappedDistanceRounded({10, 0}, {990, 0}), 980) << "the innermost world holds";
  }
  EXPECT_EQ(GetWrappedDistanceRounded({10, 0}, {990, 0}), 20) << "and the outer one again after it";
}

// Entry k points 22.5 * k degrees clockwise from north, with y growing downwards, so north is (0,
// -1) and entry 4 is east.
TEST(GeometryTest, TheCompassHasExactCardinalsAndComputedPointsBetween) {
  const auto& table = CompassTable();
  EXPECT_EQ(table[0], (C2dVector{0.0, -1.0}));
  EXPECT_EQ(table[4], (C2dVector{1.0, 0.0})) << "stored, not sin(90 degrees)";
  EXPECT_EQ(table[8], (C2dVector{0.0, 1.0}));
  EXPECT_EQ(table[12], (C2dVector{-1.0, 0.0}));
  for (int k = 0; k < kCompassPoints; ++k) {
    // In doubles the cosine of 90 degrees comes to about 6e-17 rather than 0, so the formula below
    // would not equal the stored cardinals.
    if (k % 4 == 0) continue;
    const double angle = static_cast<double>(k) * 22.5 * kDegreesToRadians;
    EXPECT_EQ(table[k].x, std::sin(angle)) << k;
    EXPECT_EQ(table[k].y, -std::cos(angle)) << k;
  }
  EXPECT_GT(table[2].x, 0.7);
  EXPECT_LT(table[2].y, -0.7) << "north-east points right and up";
  EXPECT_EQ(&CompassTable(), &table) << "built once";
}

// The lines run on past their defining points: the last case crosses at (10, 6), outside both
// pairs. Vertical lines are included, so a method based on slopes would fail.
TEST(GeometryLineTest, IntersectionOfTwoLines) {
  struct Case {
    DoublePoint p1, p2, q1, q2, crossing;
  };
  const Case cases[] = {
      {{-5, 0}, {5, 0}, {0, -5}, {0, 5}, {0, 0}},
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},
      {{3, -5}, {3, 7}, {-1, 2}, {9, 2}, {3, 2}},
      {{0, 1}, {4, 3}, {10, 0}, {10, 1}, {10, 6}},
  };
  for (const Case& c : cases) {
    const DoublePoint at = IntersectLines(c.p1, c.p2, c.q1, c.q2);
    EXPECT_NEAR(at.x, c.crossing.x, 1e-12);
    EXPECT_NEAR(at.y, c.crossing.y, 1e-12);
  }
  // Parallel lines report no error; at least one coordinate comes back infinite or NaN, which a
  // caller has to test for.
  const DoublePoint parallel = IntersectLines({0, 0}, {1, 0}, {0, 1}, {1, 1});
  EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.y));
}

TEST(GeometryLineTest, SideOfLineCountsPointsOnTheLineAsPositive) {
  const DoublePoint a{0, 0};
  const DoublePoint b{10, 0};
  EXPECT_EQ(GetSideOfLine(a, b, {5, 5}), 1);
  EXPECT_EQ(GetSideOfLine(a, b, {5, -5}), -1);
  // This point lies beyond b on the line's extension, so the test is against the whole line, not
  // the stretch from a to b.
  EXPECT_EQ(GetSideOfLine(a, b, {20, 0}), 1);
  EXPECT_EQ(GetSideOfLine(b, a, {5, 5}), -1);  // the other direction swaps the sides
}

TEST(GeometryVectorTest, AngleBetweenVectors) {
  EXPECT_DOUBLE_EQ(AngleBetweenVectors({1, 0}, {0, 3}), kRadians90Degrees);
  EXPECT_DOUBLE_EQ(AngleBetweenVectors({2, 0}, {-1, 0}), kPi);
  EXPECT_DOUBLE_EQ(AngleBetweenVectors({1, 1}, {0, 1}), kRadians45Degrees);
  EXPECT_DOUBLE_EQ(AngleBetweenVectors({0, 2}, {0, 5}), 0.0);
  // A zero vector has no direction, and the resulting NaN makes any later less-than or
  // greater-than test false.
  EXPECT_TRUE(std::isnan(AngleBetweenVectors({0, 0}, {1, 0})));
}

// The argument is the new length, not a factor: (3, 4) has length 5, so asking for 10 doubles it
// to (6, 8).
TEST(GeometryVectorTest, NormalizeAndScaleKeepsTheDirection) {
  C2dVector v(3, 4);
  v.NormalizeAndScale(10);
  EXPECT_DOUBLE_EQ(v.x, 6);
  EXPECT_DOUBLE_EQ(v.y, 8);

  // A zero vector stays zero instead of turning into NaN through a division by its length.
  C2dVector zero(0, 0);
  zero.NormalizeAndScale(5);
  EXPECT_EQ(zero, C2dVector(0, 0));

  v.SetZero();
  EXPECT_EQ(v, C2dVector());
}

}  // namespace
