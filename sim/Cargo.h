// The gold and goods of a ship, launch or port: five lists of crate types by category, and the
// cargo record that carries a ship's hold from one campaign mission to the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/SupplyBox.h"

namespace plat {
class ByteReader;
class ByteWriter;
}  // namespace plat

// The crates each list of a mobile's cargo may hold, by class code; 0 (no limit) for classes
// without a hold of their own.
uint16_t GetCargoCapacity(uint32_t classCode);

// The cargo record: u32 gold, u8 box count n, then n boxes of 7 bytes (u8 kind, f32 value, u8
// count, u8 contents), list by list and each list from its tail; little-endian.
namespace cargorecord {
inline constexpr size_t kHeaderBytes = 5;
inline constexpr size_t kBoxBytes = 7;
inline constexpr uint32_t kMostBoxes = 255;
inline constexpr uint32_t kMostCrates = 255;  // in one box, and the most contents of a crate
// Kinds from here on (the unknown kind 30 and the special items) are not read back into a hold.
inline constexpr uint32_t kFirstDroppedKind = 30;
}  // namespace cargorecord

class CCargo {
 public:
  static constexpr int kLists = 5;

  // A capacity of 0 means no limit.
  explicit CCargo(uint8_t capacity) : capacity_(capacity) {}

  // Into the list of the box's category; returns the crates added.
  uint32_t AddItem(const CSupplyBox& box);
  // AddItem of every box of a list, head first.
  bool AddAll(const CSupplyBoxList& boxes);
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
  // TakeUnits of every box of a list from the list of its category; true when every take did.
  bool TakeAll(const CSupplyBoxList& boxes);
  // One crate of the first box of a kind in list i (0..4); false when there is none.
  bool UseOne(int listIndex, uint32_t kind);
  // Whether the list the kind is filed in holds a box of it.
  bool HasKind(uint32_t kind) const;
  // Takes the other cargo's gold / divisor and every box of it (list by list, each from its
  // tail) with count / divisor crates (1 when the count is not above the divisor); the other
  // cargo ends empty.
  void TakeShareOf(CCargo& other, uint32_t divisor);
  void Empty();
  // floor((S + 1) x 0.5), S the single-precision sum of count x value over all boxes.
  uint32_t GetValue() const;

  // Writes the cargo record, taking each box off its list as it goes: the lists end empty, the
  // gold stays. A cargo the record cannot hold (more than 255 boxes; a box of more than 255
  // crates, contents above 255, no goods kind or a worth that is no gold) is refused: nothing
  // is written, the cargo stays as it was, and the error says why.
  bool Write(plat::ByteWriter& out, std::string* error);
  // Reads a cargo record: the gold becomes the stored gold; with sellAll every box is sold for
  // floor(value x 0.5 + 0.5) gold a crate, otherwise kinds below 30 are added (within the
  // capacity, merging with what is held) and the others dropped. Then KeepWithinRecord. A
  // record cut short or holding a box no writer makes is refused: the cargo and the reader's
  // position stay as they were, and the error says why.
  bool Read(plat::ByteReader& in, uint8_t sellAll, std::string* error);

  // Keeps the hold within what its record reads back either way the next mission may take it:
  // the goods sold and the gold together at most the gold a cargo holds. The gold gives way
  // first; goods whose sale alone passes it go crate by crate, from the head of each list.
  void KeepWithinRecord();

  uint8_t GetCapacity() const { return capacity_; }
  uint32_t GetGold() const { return gold_; }
  void SetGold(uint32_t gold) { gold_ = gold; }
  const CSupplyBoxList& GetList(int i) const { return lists_[static_cast<std::size_t>(i) % kLists]; }
  CSupplyBoxList& GetList(int i) { return lists_[static_cast<std::size_t>(i) % kLists]; }
  // The boxes of all five lists.
  uint32_t GetBoxCount() const;

 private:
  uint8_t capacity_;
  std::array<CSupplyBoxList, kLists> lists_;
  uint32_t gold_ = 0;
};
