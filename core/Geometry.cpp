// Angle constants, the 2-D vector and the wrapped-distance, range and line helpers of the world.
#include "core/Geometry.h"

#include <cmath>
#include <cstdlib>

#include "core/ProcessState.h"

namespace {

int64_t WorldWidth() { return Proc().world.width; }

// The east-west gap between two integer x values, the short way round. The half width is an
// integer division, as the game has it.
int64_t WrappedGap(int32_t x1, int32_t x2) {
  const int64_t width = WorldWidth();
  int64_t d = std::llabs(static_cast<int64_t>(x2) - x1);
  if (d > width / 2) d = width - d;
  return d;
}

double WrappedGap(double dx) {
  const double width = static_cast<double>(WorldWidth());
  double d = std::fabs(dx);
  if (d > width / 2.0) d = width - d;
  return d;
}

// The squares are summed in 64 bits so that no world size can overflow them; every sum the
// game can meet is exact in a double, so the root is the same as from 32-bit sums.
double RootOfSquares(int64_t a, int64_t b) { return std::sqrt(static_cast<double>(a * a + b * b)); }

double Length(const C2dVector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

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

C2dVector GetWrappedDelta(double dx, double dy) {
  const double width = static_cast<double>(WorldWidth());
  const double half = width / 2.0;
  if (dx > half) return {dx - width, dy};
  if (dx < -half) return {dx + width, dy};
  return {dx, dy};
}

int32_t GetWrappedDistanceRounded(const IntPoint& a, const IntPoint& b) {
  const int64_t d = WrappedGap(a.x, b.x);
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  return static_cast<int32_t>(std::floor(RootOfSquares(d, dy) + 0.5));
}

double GetWrappedDistance(const DoublePoint& a, const DoublePoint& b) {
  const double d = WrappedGap(b.x - a.x);
  const double dy = b.y - a.y;
  return std::sqrt(d * d + dy * dy);
}

bool IsWithinRange(const IntPoint& a, const IntPoint& b, uint32_t r) {
  const int64_t range = r;
  if (std::llabs(static_cast<int64_t>(b.y) - a.y) > range) return false;
  if (WrappedGap(a.x, b.x) > range) return false;
  return GetWrappedDistanceRounded(a, b) < range;
}

bool IsWithinRangeOfPoint(const IntPoint& a, const DoublePoint& b, double r) {
  const double dy = b.y - static_cast<double>(a.y);
  if (std::fabs(dy) > r) return false;
  const double d = WrappedGap(b.x - static_cast<double>(a.x));
  if (d > r) return false;
  return std::sqrt(d * d + dy * dy) < r;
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
  return std::acos((u.x * v.x + u.y * v.y) / (Length(u) * Length(v)));
}
