// The gold and goods of a ship, launch or port: five lists of crate types by category.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/SupplyBox.h"

// The crates each list of a mobile's cargo may hold, by class code; 0 (no limit) for classes
// without a hold of their own.
uint16_t GetCargoCapacity(uint32_t classCode);

class CCargo {
 public:
  static constexpr int kLists = 5;

  // A capacity of 0 means no limit.
  explicit CCargo(uint8_t capacity) : capacity_(capacity) {}

  // Into the list of the box's category; returns the crates added.
  uint32_t AddItem(const CSupplyBox& box);
  // Adds to the gold; with a log text appends "%lu Gold".
  void AddGold(uint32_t amount, std::string* log);
  // Every box of a list into cargo list i (0..4) whatever its category; with a log text appends
  // what was taken, as ", A crate of Rations" or ", %u crates of Rations".
  void AddToList(int listIndex, const CSupplyBoxList& boxes, std::string* log);
  void AddRations(const CSupplyBoxList& boxes, std::string* log) { AddToList(0, boxes, log); }
  void AddAmmunition(const CSupplyBoxList& boxes, std::string* log) { AddToList(1, boxes, log); }
  void AddSupplies(const CSupplyBoxList& boxes, std::string* log) { AddToList(2, boxes, log); }
  void AddLuxuries(const CSupplyBoxList& boxes, std::string* log) { AddToList(3, boxes, log); }
  void AddSpecialItems(const CSupplyBoxList& boxes, std::string* log) { AddToList(4, boxes, log); }
  bool HasKind(uint32_t kind) const;
  // floor((S + 1) x 0.5), S the single-precision sum of count x value over all boxes.
  uint32_t GetValue() const;
  void Empty();

  uint8_t GetCapacity() const { return capacity_; }
  uint32_t GetGold() const { return gold_; }
  void SetGold(uint32_t gold) { gold_ = gold; }
  const CSupplyBoxList& GetList(int i) const { return lists_[static_cast<std::size_t>(i) % kLists]; }

 private:
  uint8_t capacity_;
  std::array<CSupplyBoxList, kLists> lists_;
  uint32_t gold_ = 0;
};
