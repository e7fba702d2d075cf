// The lock-step random table: 2048 values from one seed that every peer draws in the same order.
#pragma once

#include <array>
#include <cstdint>

#include "platform/CrtRandom.h"

// Every chance that steers the simulation comes from here, never from drawing, window or
// local-player code, or the peers drift apart. Cosmetic chance uses the C runtime generator.
class CRandomTable {
 public:
  static constexpr int kSize = 2048;

  // Seeds the generator, fills the entries in index order from it, rewinds the cursor to 0 and
  // clears the first-draw flag, so every game draws alike however many came before it.
  void Seed(uint32_t seed, plat::CrtRandom& generator);

  // The first byte draw after a seeding returns the low byte of the current entry without
  // advancing; every later one advances (wrapping at 2048) and returns the high byte, 0..127.
  uint8_t Byte();
  // Advances (wrapping at 2048) and returns the whole entry, 0..32767; ignores the flag.
  uint16_t Word();

  // The state reported in the per-tick checksum: (firstDrawFlag << 11) | cursor.
  uint16_t StateWord() const;
  uint16_t Cursor() const { return cursor_; }
  // 0 for an index outside the table.
  uint16_t Entry(int index) const;
  bool IsSeeded() const { return cursor_ < kSize; }

 private:
  std::array<uint16_t, kSize> entries_{};
  // Index of the last entry drawn; kSize until the first seeding.
  uint16_t cursor_ = kSize;
  bool firstDrawDone_ = false;
};

// The fraction entry x (1/32767) that callers of the word draw use, kept as this exact
// single-precision value.
constexpr float kRandomWordScale = 3.0518509447574615e-05f;
