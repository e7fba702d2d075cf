// The geometry the behaviour's manoeuvres and gunnery share: bearings, side tests and angles
// between a mobile's hull and other points, all taken across the east-west seam.
#pragma once

#include <cmath>

#include "base/Geometry.h"
#include "base/Trig.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace behaviour {

inline constexpr int kBow = 0;
inline constexpr int kStern = 5;
inline constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

inline DoublePoint ToDouble(const IntPoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The vector from one point to another. Mended: taken across the seam, as distances are, so that
// a ship near the east-west edge does not steer for a target the long way round the world.
inline C2dVector Delta(const DoublePoint& from, const DoublePoint& to) { return GetWrappedDelta(to.x - from.x, to.y - from.y); }

// The compass bearing of a vector: 0 north, growing clockwise (y grows southward), 0..360.
inline double BearingOf(const C2dVector& v) {
  double bearing = trig::Atan2(v.y, v.x) * kDegreesPerRadian + 90.0;
  if (bearing < 0.0) bearing += 360.0;
  return bearing;
}

inline double AngleDegrees(const C2dVector& u, const C2dVector& v) { return AngleBetweenVectors(u, v) * kDegreesPerRadian; }

// The bow vector: hull point 0 minus the precise position.
inline C2dVector BowVector(const CMobileObject& m) { return Delta(m.GetPrecisePosition(), m.GetHullPointExact(kBow)); }

// The cross product (bow - stern) x (p - stern) of a mobile's hull.
inline double SideCross(const CMobileObject& m, const DoublePoint& p) {
  const DoublePoint stern = m.GetHullPointExact(kStern);
  const C2dVector keel = Delta(stern, m.GetHullPointExact(kBow));
  const C2dVector to = Delta(stern, p);
  return keel.x * to.y - keel.y * to.x;
}

// Side test A: +1 when the point lies to starboard or on the centre line, else -1.
inline int SideA(const CMobileObject& m, const DoublePoint& p) { return SideCross(m, p) >= 0.0 ? 1 : -1; }
// Side test B: -1 when the point lies to port or on the centre line, else +1.
inline int SideB(const CMobileObject& m, const DoublePoint& p) { return SideCross(m, p) <= 0.0 ? -1 : 1; }

// The step-start heading of the attitude record; 0 without one.
inline double StepStartHeading(const CMobileObject& m) {
  const AttitudeRecord* a = m.GetAttitude();
  return a != nullptr ? a->stepStartHeading : 0.0;
}

}  // namespace behaviour
