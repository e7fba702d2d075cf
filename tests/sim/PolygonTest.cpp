// The plane polygon: orientation, segment crossing and the point-in-polygon ray rules.
#include <gtest/gtest.h>

#include "sim/Polygon2D.h"

namespace {

CPolygon2D Square() {
  CPolygon2D square(4);
  square.SetPoint(0, {0, 0});
  square.SetPoint(1, {10, 0});
  square.SetPoint(2, {10, 10});
  square.SetPoint(3, {0, 10});
  return square;
}

TEST(Polygon, OrientationOfThreePoints) {
  struct Case {
    DoublePoint p0, p1, p2;
    int expected;
  } cases[] = {
      {{0, 0}, {1, 0}, {2, 0}, 1},   // collinear, p2 beyond p1
      {{0, 0}, {2, 0}, {1, 0}, 0},   // collinear, p2 between p0 and p1
      {{0, 0}, {1, 0}, {-1, 0}, -1},  // collinear, p0 between
      {{0, 0}, {1, 0}, {1, 0}, 0},   // p2 on p1
      {{0, 0}, {1, 0}, {1, 1}, -1},  // y runs down: a turn towards +y
      {{0, 0}, {1, 0}, {1, -1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
    EXPECT_EQ(CPolygon2D::Ccw(c.p0, c.p1, c.p2), c.expected);
  }
}

TEST(Polygon, SegmentsThatTouchOrOverlapIntersect) {
  EXPECT_TRUE(CPolygon2D::SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
  EXPECT_TRUE(CPolygon2D::SegmentsIntersect({0, 0}, {10, 0}, {10, 0}, {10, 5})) << "touching at an end";
  EXPECT_TRUE(CPolygon2D::SegmentsIntersect({0, 0}, {10, 0}, {5, 0}, {15, 0})) << "collinear overlap";
  EXPECT_FALSE(CPolygon2D::SegmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}));
  EXPECT_FALSE(CPolygon2D::SegmentsIntersect({0, 0}, {4, 0}, {5, -1}, {5, 1}));
}

TEST(Polygon, PointsOfTheSquareAndItsEdges) {
  const CPolygon2D square = Square();
  struct Case {
    DoublePoint p;
    bool inside;
    const char* why;
  } cases[] = {
      {{5, 5}, true, "the middle"},
      {{15, 5}, false, "outside the bounding box"},
      {{10, 5}, true, "the right edge counts one crossing"},
      {{5, 0}, false, "the ray along the bottom edge crosses twice"},
      {{0, 5}, false, "the left edge and the right edge both count"},
      {{0, 0}, true, "the corner counts three crossings"},
      {{5, 10}, false, "the ray along the top edge"},
      {{-0.001, 5}, false, "just outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(square.ContainsPoint(c.p), c.inside);
  }
}

TEST(Polygon, BoundsIncludeTheirEdges) {
  const CPolygon2D square = Square();
  PolygonBounds box;
  EXPECT_TRUE(square.BoundsContain({10, 10}, box));
  EXPECT_EQ(box.minX, 0.0);
  EXPECT_EQ(box.maxY, 10.0);
  EXPECT_FALSE(square.BoundsContain({10.5, 3}, box));
  CPolygon2D empty(0);
  EXPECT_FALSE(empty.ContainsPoint({0, 0}));
}

TEST(Polygon, BoundsFollowEveryPointSet) {
  CPolygon2D square = Square();
  PolygonBounds box;
  EXPECT_FALSE(square.ContainsPoint({15, 5}));
  square.SetPoint(1, {20, 0});
  square.SetPoint(2, {20, 10});
  EXPECT_TRUE(square.ContainsPoint({15, 5})) << "the box grew with the points";
  EXPECT_TRUE(square.BoundsContain({20, 10}, box));
  EXPECT_EQ(box.maxX, 20.0);
  square.SetPoint(1, {5, 0});
  square.SetPoint(2, {5, 10});
  EXPECT_FALSE(square.BoundsContain({15, 5}, box)) << "and shrank with them";
  EXPECT_EQ(box.maxX, 5.0);
  const CPolygon2D copy = square;
  EXPECT_FALSE(copy.ContainsPoint({15, 5}));
  EXPECT_TRUE(copy.ContainsPoint({3, 5}));
}

// The rule itself: a point in the box is inside when the 150-unit ray to the east crosses an
// odd number of edges, by the segment test, vertices level with the point included.
bool InsideByTheRule(const CPolygon2D& polygon, const DoublePoint& p) {
  PolygonBounds box;
  if (!polygon.BoundsContain(p, box)) return false;
  uint32_t crossings = 0;
  for (uint32_t i = 0; i < polygon.GetCount(); ++i)
    crossings += CPolygon2D::SegmentsIntersect(p, {p.x + 150.0, p.y}, polygon.GetPoint(i),
                                               polygon.GetPoint((i + 1) % polygon.GetCount()))
                     ? 1
                     : 0;
  return (crossings & 1u) != 0;
}

TEST(Polygon, ThePointTestKeepsTheRayRuleAtEveryVertexAndEdge) {
  // Hulls on a coarse grid, so that points often lie level with vertices and on edges; one of
  // them far beyond any world, where no edge may be passed over unseen.
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  int inside = 0;
  for (int shape = 0; shape < 200; ++shape) {
    const double scale = shape == 0 ? 1e300 : 1.0;
    CPolygon2D polygon(4 + static_cast<uint32_t>(shape % 7));
    for (uint32_t i = 0; i < polygon.GetCount(); ++i) polygon.SetPoint(i, {next(9) * scale, next(9) * scale});
    for (int x = -1; x <= 9; ++x)
      for (int y = -1; y <= 9; ++y) {
        const DoublePoint p{x * scale, y * scale};
        const bool expected = InsideByTheRule(polygon, p);
        ASSERT_EQ(polygon.ContainsPoint(p), expected) << "shape " << shape << " at " << x << ", " << y;
        inside += expected ? 1 : 0;
      }
  }
  EXPECT_GT(inside, 1000) << "the shapes hold points";
}

TEST(Polygon, AConcaveOutlineExcludesItsNotch) {
  CPolygon2D notch(6);
  const DoublePoint points[] = {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}, {0, 0.5}};
  for (uint32_t i = 0; i < 6; ++i) notch.SetPoint(i, points[i]);
  EXPECT_TRUE(notch.ContainsPoint({2, 2}));
  EXPECT_FALSE(notch.ContainsPoint({5, 8})) << "inside the box, in the notch";
  EXPECT_TRUE(notch.ContainsPoint({8, 5}));
  EXPECT_FALSE(notch.ContainsPoint({8, 8})) << "below the notch's slope";
}

}  // namespace
