// The 32-bit cyclic redundancy check (IEEE 802.3) behind the per-tick state checksum.
#pragma once

#include <cstdint>

// Fed with state fields in a fixed order; the caller complements Register() when it has fed
// everything, there is no finishing step. Multi-byte values go in lowest byte first.
class CCyclicRedundancyCheck {
 public:
  CCyclicRedundancyCheck() = default;
  virtual ~CCyclicRedundancyCheck() = default;

  // A count of 0 or less feeds nothing.
  void AddBytes(const void* bytes, int count);
  // The signed and unsigned overloads feed the same bytes. Passing a plain int to AddWord is
  // ambiguous on purpose: the caller must say that the field is 16 bits wide.
  void AddWord(uint16_t value);
  void AddWord(int16_t value) { AddWord(static_cast<uint16_t>(value)); }
  void AddDword(uint32_t value);
  void AddDword(int32_t value) { AddDword(static_cast<uint32_t>(value)); }

  uint32_t Register() const { return register_; }

 private:
  void AddByte(uint8_t byte);

  uint32_t register_ = 0xFFFFFFFFu;
};
