// The lock-step random table: 2048 values from one seed that every peer draws in the same order.
#include "base/RandomTable.h"

#include <cstddef>


void CRandomTable::Seed(uint32_t seed, plat::CrtRandom& generator) {
  generator.seed(seed);
  for (uint16_t& entry : entries_) entry = static_cast<uint16_t>(generator.next());
  cursor_ = 0;
  // Mended: the flag was set once per process, so a peer in its second game drew one entry
  // ahead of a peer in its first; every seeding now clears it.
  firstDrawDone_ = false;
}

uint8_t CRandomTable::Byte() {
  // Mended: a draw before the first seeding read past the table; it now returns 0 and leaves
  // the cursor and the first-draw flag untouched.
  if (!IsSeeded()) return 0;
  if (!firstDrawDone_) {
    firstDrawDone_ = true;
    return static_cast<uint8_t>(entries_[cursor_] & 0xFF);
  }
  if (++cursor_ == kSize) cursor_ = 0;
  return static_cast<uint8_t>(entries_[cursor_] >> 8);
}

uint16_t CRandomTable::Word() {
  if (!IsSeeded()) return 0;  // mended as in Byte()
  if (++cursor_ == kSize) cursor_ = 0;
  return entries_[cursor_];
}

uint16_t CRandomTable::StateWord() const {
  // Kept quirk: before the first seeding this reads 0x0800 (cursor 2048), the same as
  // "flag set, cursor 0". Peers only compare it after seeding, where it is unambiguous.
  return static_cast<uint16_t>(((firstDrawDone_ ? 1u : 0u) << 11) | cursor_);
}

uint16_t CRandomTable::Entry(int index) const {
  if (index < 0 || index >= kSize) return 0;
  return entries_[static_cast<size_t>(index)];
}
