// Angle constants, the 2-D vector and the wrapped-distance, range and line helpers of the world.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Geometry.h"

// Each constant is built the way the game always built it (degrees to radians as pi times the
// double nearest 1/180, not pi / 180), because peers must agree to the last bit.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kDegreesToRadians = kPi * 0.005555555555555556;
inline constexpr double kRadiansToDegrees = 180.0 / kPi;
inline constexpr double kRadians45Degrees = 45.0 * kDegreesToRadians;
inline constexpr double kRadians90Degrees = 90.0 * kDegreesToRadians;

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct DoublePoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const DoublePoint&, const DoublePoint&) = default;
};

struct C2dVector {
  double x = 0.0;
  double y = 0.0;

  C2dVector() = default;
  C2dVector(double xValue, double yValue) : x(xValue), y(yValue) {}

  void SetZero() {
    x = 0.0;
    y = 0.0;
  }
  // Divides by the length (unless it is 0, so a zero vector stays zero), then scales.
  void NormalizeAndScale(double factor);

  friend bool operator==(const C2dVector&, const C2dVector&) = default;
};

// Headings in degrees. True when the shorter turn from a to b is counter-clockwise; false when
// they are equal.
bool IsCounterClockwiseTurn(double a, double b);

// The size of a game's world in world units: x wraps at the width, y is clamped to the height.
struct WorldSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Everything below wraps x at the world width W it is given; y never wraps. The simulation
// has forms of these that take the running game's width (sim/SimContext.h).

// (dx, dy) with dx moved by W into [-W/2, W/2].
C2dVector GetWrappedDelta(double dx, double dy, int32_t worldWidth);
// The wrapped distance rounded to the nearest integer: floor(distance + 0.5).
int32_t GetWrappedDistanceRounded(const IntPoint& a, const IntPoint& b, int32_t worldWidth);
double GetWrappedDistance(const DoublePoint& a, const DoublePoint& b, int32_t worldWidth);
// True when the rounded wrapped distance is below r, so a distance of 9.6 is not within 10.
bool IsWithinRange(const IntPoint& a, const IntPoint& b, uint32_t r, int32_t worldWidth);
// True when the unrounded wrapped distance is below r.
bool IsWithinRangeOfPoint(const IntPoint& a, const DoublePoint& b, double r, int32_t worldWidth);

// Splits a rectangle in world units (r0) at the east-west wrap of a world: moved inside
// vertically; one that starts west of 0 or ends east of W becomes r0 (the part at the east
// end, or past W the wrapped part at the west end), r1 (the other part) and r2 (the whole moved
// inside the world). True when it was moved or split.
bool SplitAtWrap(plat::Rect& r0, plat::Rect& r1, plat::Rect& r2, const WorldSize& world);

// x moved by whole world widths to its copy nearest a reference x (the middle of a view that
// crosses the wrap); a width of 0 or less leaves x as it is.
int64_t NearestCopyX(int64_t x, int64_t reference, int32_t worldWidth);
// x brought into [0, W) by whole world widths; a width of 0 or less leaves it.
int32_t WrapIntoWorld(int64_t x, int32_t worldWidth);

// The length of a vector.
double Length(const C2dVector& v);

inline constexpr int kCompassPoints = 16;
// Unit vectors of the 16 compass points, 0 north and clockwise, with screen y pointing down:
// entry k = (sin(k x 22.5 degrees), -cos(k x 22.5 degrees)). North, east, south and west are
// stored exactly; the other twelve are computed once, on first use.
const std::array<C2dVector, kCompassPoints>& CompassTable();

// Where the line through p1 and p2 crosses the line through q1 and q2. Parallel or degenerate
// lines give infinities or not-a-number values; callers avoid them.
DoublePoint IntersectLines(const DoublePoint& p1, const DoublePoint& p2, const DoublePoint& q1, const DoublePoint& q2);
// +1 when (p.y - a.y)(b.x - a.x) >= (b.y - a.y)(p.x - a.x), else -1; a point on the line is +1.
int GetSideOfLine(const DoublePoint& a, const DoublePoint& b, const IntPoint& p);
// The angle between two vectors in radians, 0..pi; a zero vector gives not-a-number.
double AngleBetweenVectors(const C2dVector& u, const C2dVector& v);
