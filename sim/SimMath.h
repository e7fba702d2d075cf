// The tolerance of simulation comparisons and the two roundings the simulation uses.
#pragma once

#include <cmath>
#include <cstdint>

// Every comparison of simulation doubles with "about zero" uses this exact value (the single
// precision epsilon, widened), never a rounded decimal, so that all peers agree.
inline constexpr double kSimTolerance = 1.1920928955078125e-7;

// An integer position from a precise one: floor(v + 0.5), so 10.5 gives 11 and -0.5 gives 0.
inline int32_t RoundToPosition(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// Halves away from zero: 2.5 gives 3 and -2.5 gives -3 (outline points, probes). This is
// ceil(v - 0.5) below zero and floor(v + 0.5) above, written as the conversion's truncation
// toward zero, which is the same on those two sides and needs no library call: the contact and
// land passes round every hull point they test.
inline int32_t RoundHalfAway(double v) {
  return static_cast<int32_t>(static_cast<int64_t>(v < 0.0 ? v - 0.5 : v + 0.5));
}
