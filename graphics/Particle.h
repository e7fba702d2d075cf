// One moving point with a lifetime in ticks: a puff of the sea view's smoke and spray, a cloud.
#pragma once

#include <cstdint>

#include "base/Geometry.h"

class CParticle {
 public:
  // The position and velocity a particle holds until it is started: half the largest float
  // value (the double whose bits are 0x47DFFFFFE0000000) in both coordinates.
  static constexpr double kNotStarted = 1.7014117331926443e38;
  // A lifetime of 0 asks for this many ticks (five minutes) plus a cosmetic 0..63.
  static constexpr uint32_t kDefaultLifetime = 4800;
  static constexpr uint32_t kDefaultLifetimeSpread = 64;

  CParticle() = default;
  virtual ~CParticle() = default;

  // Starts the particle; a lifetime of 0 takes the default with its cosmetic spread.
  void Init(const C2dVector& startPosition, const C2dVector& startVelocity, uint32_t ticks);
  void InitAtPoint(const IntPoint& point, const C2dVector& startVelocity, uint32_t ticks);
  // One tick: true (and nothing changes) once the lifetime has run out; otherwise the
  // lifetime drops by one, the particle moves by its velocity, and the result is false.
  bool Step();

  uint32_t lifetime = 0;  // ticks left
  C2dVector position{kNotStarted, kNotStarted};
  C2dVector velocity{kNotStarted, kNotStarted};
};
