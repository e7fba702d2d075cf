// The tolerance of simulation comparisons and the two roundings the simulation uses.
#pragma once

#include <cmath>
#include <cstdint>

// Every comparison of simulation doubles with "about zero" uses this exact value (the single
// precision epsilon, widened), never a rounded decimal, so that all peers agree.
inline constexpr double kSimTolerance = 1.1920928955078125e-7;

// An integer position from a precise one: floor(v + 0.5), so 10.5 gives 11 and -0.5 gives 0.
inline int32_t RoundToPosition(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// Halves away from zero: 2.5 gives 3 and -2.5 gives -3 (outline points, probes).
inline int32_t RoundHalfAway(double v) { return static_cast<int32_t>(v < 0.0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
