// The small plane polygon of the simulation: hull and section polygons and their point tests.
#pragma once

#include <array>
#include <cstdint>

#include "base/Geometry.h"

// The extreme coordinates of a polygon's points.
struct PolygonBounds {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

class CPolygon2D {
 public:
  static constexpr uint32_t kMaxPoints = 10;

  // A count above ten is taken as ten.
  explicit CPolygon2D(uint32_t count = kMaxPoints);

  uint32_t GetCount() const { return count_; }
  const DoublePoint& GetPoint(uint32_t i) const { return points_[i % kMaxPoints]; }
  void SetPoint(uint32_t i, const DoublePoint& p) {
    points_[i % kMaxPoints] = p;
    boxValid_ = false;
  }

  // Point in polygon by a 150-unit ray to the east. Kept quirk: both edges meeting at a vertex on
  // the ray count, so a point on the bottom edge, or level with a vertex, can read as outside.
  // Inline up to the bounds test, which most points of a contact test fail.
  bool ContainsPoint(const DoublePoint& p) const {
    return count_ != 0 && InBox(Box(), p) && RayCrossesOddly(p);
  }
  // Fills box with the extremes of the points in use and tells whether p lies in it, edges
  // included.
  bool BoundsContain(const DoublePoint& p, PolygonBounds& box) const;

  // -1, 0 or +1: +1 is a clockwise turn in mathematical orientation, which is counter-clockwise
  // on the screen where y runs down. Inline with the next: the ray test runs them for every edge
  // that reaches its line.
  static int Ccw(const DoublePoint& p0, const DoublePoint& p1, const DoublePoint& p2) {
    const double d1x = p1.x - p0.x, d1y = p1.y - p0.y;
    const double d2x = p2.x - p0.x, d2y = p2.y - p0.y;
    if (d1x * d2y < d1y * d2x) return 1;
    if (d1x * d2y > d1y * d2x) return -1;
    if (d1x * d2x < 0.0 || d1y * d2y < 0.0) return -1;  // p0 lies between p1 and p2
    if (d2x * d2x + d2y * d2y > d1x * d1x + d1y * d1y) return 1;  // p2 lies beyond p1
    return 0;
  }
  // Touching and collinear overlaps count as intersecting.
  static bool SegmentsIntersect(const DoublePoint& a1, const DoublePoint& a2, const DoublePoint& b1,
                                const DoublePoint& b2) {
    return Ccw(a1, a2, b2) * Ccw(a1, a2, b1) <= 0 && Ccw(b1, b2, a2) * Ccw(b1, b2, a1) <= 0;
  }

 private:
  static bool InBox(const PolygonBounds& box, const DoublePoint& p) {
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
  }
  // The extremes of the points in use, of a polygon with points.
  const PolygonBounds& Box() const {
    if (!boxValid_) FindBox();
    return box_;
  }
  void FindBox() const;
  // The ray rule's count of crossings is odd.
  bool RayCrossesOddly(const DoublePoint& p) const;

  uint32_t count_;
  std::array<DoublePoint, kMaxPoints> points_{};
  // The extremes of the points in use, found by the first bounds test after a point was set and
  // kept until the next is: a contact test asks a hull for them up to twenty times. Every set
  // clears them. (A polygon belongs to one game's mobile, so no two threads read one at once.)
  mutable PolygonBounds box_{};
  mutable bool boxValid_ = false;
  // Found with the extremes: every point lies within 1e15 of zero (so the ray test may pass
  // over the edges that lie wholly above or below it).
  mutable bool moderate_ = false;
};
