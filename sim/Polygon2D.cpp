// The small plane polygon of the simulation: hull and section polygons and their point tests.
#include "sim/Polygon2D.h"

#include <cmath>

namespace {
// Longer than any hull or iceberg outline, so the ray always leaves the polygon.
constexpr double kRayLength = 150.0;
// Coordinates within this of zero are moderate: their differences neither overflow nor lose
// the ray's length (a unit in the last place is at most 1/8 here).
constexpr double kModerate = 1e15;

bool Moderate(const DoublePoint& p) { return std::fabs(p.x) <= kModerate && std::fabs(p.y) <= kModerate; }
}  // namespace

CPolygon2D::CPolygon2D(uint32_t count) : count_(count > kMaxPoints ? kMaxPoints : count) {}

bool CPolygon2D::BoundsContain(const DoublePoint& p, PolygonBounds& box) const {
  if (count_ == 0) {
    box = {};
    return false;
  }
  box = Box();
  return InBox(box, p);
}

void CPolygon2D::FindBox() const {
  box_ = {points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  moderate_ = Moderate(points_[0]);
  for (uint32_t i = 1; i < count_; ++i) {
    const DoublePoint& q = points_[i];
    moderate_ = moderate_ && Moderate(q);
    if (q.x < box_.minX) box_.minX = q.x;
    if (q.x > box_.maxX) box_.maxX = q.x;
    if (q.y < box_.minY) box_.minY = q.y;
    if (q.y > box_.maxY) box_.maxY = q.y;
  }
  boxValid_ = true;
}

bool CPolygon2D::RayCrossesOddly(const DoublePoint& p) const {
  const DoublePoint q{p.x + kRayLength, p.y};
  // An edge with both ends strictly above the ray, or both strictly below it, does not cross it:
  // with the ray's length above zero and its rise exactly zero, the orientation test gives both
  // ends the same sign, so the crossing test answers no. That holds exactly while no difference
  // overflows, which moderate points guarantee (p lies in their box); other edges take the test.
  const bool sidesDecide = moderate_;
  uint32_t crossings = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    const DoublePoint& a = points_[i];
    const DoublePoint& b = points_[i + 1 < count_ ? i + 1 : 0];
    if (sidesDecide && ((a.y > p.y && b.y > p.y) || (a.y < p.y && b.y < p.y))) continue;
    if (SegmentsIntersect(p, q, a, b)) ++crossings;
  }
  return (crossings & 1u) != 0;
}
