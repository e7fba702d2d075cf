// The 32-bit cyclic redundancy check (IEEE 802.3) behind the per-tick state checksum.
#include "base/CyclicRedundancyCheck.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;  // IEEE 802.3, bit-reflected

// Built at compile time, so there is no first-use flag to race on.
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1u) != 0 ? (value >> 1) ^ kPolynomial : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

void CCyclicRedundancyCheck::AddByte(uint8_t byte) {
  register_ = kTable[(register_ ^ byte) & 0xFFu] ^ (register_ >> 8);
}

void CCyclicRedundancyCheck::AddBytes(const void* bytes, int count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (int i = 0; i < count; ++i) AddByte(p[i]);
}

void CCyclicRedundancyCheck::AddWord(uint16_t value) {
  AddByte(static_cast<uint8_t>(value));
  AddByte(static_cast<uint8_t>(value >> 8));
}

void CCyclicRedundancyCheck::AddDword(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) AddByte(static_cast<uint8_t>(value >> shift));
}
