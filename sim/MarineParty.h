// The marines a ship sends ashore in its launch, and the parties a port has ashore against it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A party refers to the ship that sent it by id, resolved each time: the ship may leave the
// world while its marines fight on. Its nation is kept from the landing for that case.
class CMarineParty {
 public:
  static constexpr uint8_t kMostMen = 255;
  static constexpr int32_t kNoLevel = -1;

  CMarineParty(uint16_t ownerId, int32_t ownerNation, uint8_t count, int32_t level)
      : ownerId_(ownerId), ownerNation_(ownerNation), count_(count), level_(level) {}

  void Set(uint8_t count, int32_t level) {
    count_ = count;
    level_ = level;
  }
  // Men the party strikes each assault tick: (level + 2) / 2, truncating, in 8 bits.
  uint8_t Strikes() const { return static_cast<uint8_t>((level_ + 2) / 2); }
  // One more man, to at most 255; false when the party is full.
  bool Gain() {
    if (count_ == kMostMen) return false;
    ++count_;
    return true;
  }
  // One man less, while there are any; false when there were none.
  bool Lose() {
    if (count_ == 0) return false;
    --count_;
    return true;
  }

  uint16_t GetOwnerId() const { return ownerId_; }
  // The owner's nation: the ship's own while it is in the world, the landing's otherwise.
  int32_t GetOwnerNation() const;
  void SetOwner(uint16_t id, int32_t nation) {
    ownerId_ = id;
    ownerNation_ = nation;
  }
  uint8_t GetCount() const { return count_; }
  int32_t GetLevel() const { return level_; }

 private:
  uint16_t ownerId_;
  int32_t ownerNation_;
  uint8_t count_;
  int32_t level_;
};

// The parties ashore at a port, in the order they landed; owns them.
using CMarinePartiesList = std::vector<std::unique_ptr<CMarineParty>>;
