// Angle constants, the 2-D vector and the wrapped-distance, range and line helpers of the world.
#include "base/Geometry.h"
#include "base/Trig.h"

#include <cmath>
#include <cstdlib>

namespace {

// The east-west gap between two integer x values, the short way round. The half width is an
// integer division, as the game has it.
int64_t WrappedGap(int32_t x1, int32_t x2, int32_t worldWidth) {
  const int64_t width = worldWidth;
  int64_t d = std::llabs(static_cast<int64_t>(x2) - x1);
  if (d > width / 2) d = width - d;
  return d;
}

double WrappedGap(double dx, int32_t worldWidth) {
  const double width = static_cast<double>(worldWidth);
  double d = std::fabs(dx);
  if (d > width / 2.0) d = width - d;
  return d;
}

// The squares are summed in 64 bits so that no world size can overflow them; every sum the
// game can meet is exact in a double, so the root is the same as from 32-bit sums.
double RootOfSquares(int64_t a, int64_t b) { return std::sqrt(static_cast<double>(a * a + b * b)); }

std::array<C2dVector, kCompassPoints> BuildCompassTable() {
  std::array<C2dVector, kCompassPoints> table;
  for (int k = 0; k < kCompassPoints; ++k) {
    const double angle = static_cast<double>(k) * 22.5 * kDegreesToRadians;
    table[k] = {trig::Sin(angle), -trig::Cos(angle)};
  }
  table[0] = {0.0, -1.0};
  table[4] = {1.0, 0.0};
  table[8] = {0.0, 1.0};
  table[12] = {-1.0, 0.0};
  return table;
}

// The line through a and b as n . x = c with a unit normal n.
struct NormalLine {
  C2dVector normal;
  double c;
};

NormalLine ToNormalForm(const DoublePoint& a, const DoublePoint& b) {
  C2dVector normal(-(b.y - a.y), b.x - a.x);
  normal.NormalizeAndScale(1.0);
  return {normal, normal.x * a.x + normal.y * a.y};
}

}  // namespace

double Length(const C2dVector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

const std::array<C2dVector, kCompassPoints>& CompassTable() {
  static const std::array<C2dVector, kCompassPoints> table = BuildCompassTable();
  return table;
}

void C2dVector::NormalizeAndScale(double factor) {
  const double length = Length(*this);
  if (length != 0.0) {
    x /= length;
    y /= length;
  }
  x *= factor;
  y *= factor;
}

bool IsCounterClockwiseTurn(double a, double b) { return (a > b) != (std::fabs(a - b) >= 180.0); }

C2dVector GetWrappedDelta(double dx, double dy, int32_t worldWidth) {
  const double width = static_cast<double>(worldWidth);
  const double half = width / 2.0;
  if (dx > half) return {dx - width, dy};
  if (dx < -half) return {dx + width, dy};
  return {dx, dy};
}

int32_t GetWrappedDistanceRounded(const IntPoint& a, const IntPoint& b, int32_t worldWidth) {
  const int64_t d = WrappedGap(a.x, b.x, worldWidth);
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  return static_cast<int32_t>(std::floor(RootOfSquares(d, dy) + 0.5));
}

double GetWrappedDistance(const DoublePoint& a, const DoublePoint& b, int32_t worldWidth) {
  const double d = WrappedGap(b.x - a.x, worldWidth);
  const double dy = b.y - a.y;
  return std::sqrt(d * d + dy * dy);
}

bool IsWithinRange(const IntPoint& a, const IntPoint& b, uint32_t r, int32_t worldWidth) {
  const int64_t range = r;
  if (std::llabs(static_cast<int64_t>(b.y) - a.y) > range) return false;
  if (WrappedGap(a.x, b.x, worldWidth) > range) return false;
  return GetWrappedDistanceRounded(a, b, worldWidth) < range;
}

bool IsWithinRangeOfPoint(const IntPoint& a, const DoublePoint& b, double r, int32_t worldWidth) {
  const double dy = b.y - static_cast<double>(a.y);
  if (std::fabs(dy) > r) return false;
  const double d = WrappedGap(b.x - static_cast<double>(a.x), worldWidth);
  if (d > r) return false;
  return std::sqrt(d * d + dy * dy) < r;
}

bool SplitAtWrap(plat::Rect& r0, plat::Rect& r1, plat::Rect& r2, const WorldSize& world) {
  const int32_t w = world.width;
  const int32_t h = world.height;
  bool changed = false;
  if (r0.top < 0) {
    r0.bottom -= r0.top;
    r0.top = 0;
    changed = true;
  }
  if (r0.bottom > h) {
    r0.top -= r0.bottom - h;
    r0.bottom = h;
    changed = true;
  }
  if (r0.left < 0) {
    r2 = {0, r0.top, r0.right - r0.left, r0.bottom};
    r1 = {0, r0.top, r0.right, r0.bottom};
    r0 = {r0.left + w, r0.top, w, r0.bottom};
    return true;
  }
  if (r0.right <= w) {
    r1 = {};
    r2 = r0;
    return changed;
  }
  r2 = {w - r0.right + r0.left, r0.top, w, r0.bottom};
  r1 = {r0.left, r0.top, w, r0.bottom};
  r0 = {0, r0.top, r0.right - w, r0.bottom};
  return true;
}

int64_t NearestCopyX(int64_t x, int64_t reference, int32_t worldWidth) {
  if (worldWidth <= 0) return x;
  const int64_t w = worldWidth;
  // The offset from the reference into [-W/2, W/2).
  const int64_t d = ((x - reference + w / 2) % w + w) % w - w / 2;
  return reference + d;
}

int32_t WrapIntoWorld(int64_t x, int32_t worldWidth) {
  if (worldWidth <= 0) return static_cast<int32_t>(x);
  const int64_t w = worldWidth;
  return static_cast<int32_t>((x % w + w) % w);
}

DoublePoint IntersectLines(const DoublePoint& p1, const DoublePoint& p2, const DoublePoint& q1, const DoublePoint& q2) {
  const NormalLine first = ToNormalForm(p1, p2);
  const NormalLine second = ToNormalForm(q1, q2);
  // Cramer's rule on  first.normal . x = first.c,  second.normal . x = second.c.
  const double determinant = first.normal.x * second.normal.y - first.normal.y * second.normal.x;
  return {(first.c * second.normal.y - first.normal.y * second.c) / determinant,
          (first.normal.x * second.c - first.c * second.normal.x) / determinant};
}

int GetSideOfLine(const DoublePoint& a, const DoublePoint& b, const IntPoint& p) {
  const double px = static_cast<double>(p.x);
  const double py = static_cast<double>(p.y);
  return (py - a.y) * (b.x - a.x) >= (b.y - a.y) * (px - a.x) ? 1 : -1;
}

double AngleBetweenVectors(const C2dVector& u, const C2dVector& v) {
  return trig::Acos((u.x * v.x + u.y * v.y) / (Length(u) * Length(v)));
}
