// The classic C runtime generator, the same sequence on every machine.
#pragma once

#include <cstdint>

namespace plat {

// state = state x 214013 + 2531011; result = (state >> 16) & 0x7FFF. Peers fill the game's
// random table from this exact sequence, so it must never be replaced by the host's rand().
class CrtRandom {
 public:
  static constexpr int kMax = 0x7FFF;

  void seed(uint32_t seed) { state_ = seed; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  uint32_t state() const { return state_; }

 private:
  uint32_t state_ = 1;  // the runtime's state before any seeding
};

}  // namespace plat
