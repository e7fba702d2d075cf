// A crate type of goods and the list of crate types of one cargo category.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>

// Goods kinds 0..30 (rations, ammunition, supplies, luxuries, special goods and the unknown
// kinds between them) and the mission special items 31..42. No other kind is goods.
inline constexpr uint32_t kLastGoodsKind = 42;
inline constexpr uint32_t kFirstSpecialItemKind = 31;

// Categories: 0 rations, 1 ammunition, 2 supplies, 3 luxuries, 4 special items, 5 other (filed
// with the special items).
inline constexpr uint32_t kOtherCategory = 5;

// The category a kind's boxes take: 0..4, or 5 for the unknown kinds and the special items.
uint32_t CategoryOfKind(uint32_t kind);
// The cargo list the boxes of a category are filed in.
inline uint32_t ListOfCategory(uint32_t category) { return category < kOtherCategory ? category : 4; }

// Whether a kind is one of the goods kinds.
inline bool IsGoodsKind(uint32_t kind) { return kind <= kLastGoodsKind; }

// A worth as whole gold: truncated; 0 for not-a-number and below 1, the most a u32 holds above
// that, so that no worth converts out of range.
uint32_t WholeGold(double worth);

class CSupplyBox {
 public:
  CSupplyBox() = default;
  CSupplyBox(uint32_t kind, float value, uint16_t contents, uint16_t count) { Set(kind, value, contents, count); }

  // Stores the four and the category of the kind.
  void Set(uint32_t kind, float value, uint16_t contents, uint16_t count);
  // The cargo list a box of this category is filed in.
  uint32_t ListIndex() const { return ListOfCategory(category); }
  // The crate's tool tip: the kind's text with the contents, then ", Avg Value: " and the value
  // truncated to a whole number.
  std::string Describe() const;

  uint32_t category = kOtherCategory;
  uint32_t kind = 0;
  uint16_t contents = 0;
  uint16_t count = 1;
  float value = 0.0f;  // worth of one crate
};

// Boxes in descending order of value, head first; crates of one kind merge into one box.
class CSupplyBoxList {
 public:
  using Boxes = std::list<CSupplyBox>;
  using Position = Boxes::const_iterator;

  CSupplyBoxList() = default;
  CSupplyBoxList(const CSupplyBoxList&) = default;
  CSupplyBoxList& operator=(const CSupplyBoxList&) = default;
  // A moved-from list may keep boxes or not: neither list trusts the kinds it had noted.
  CSupplyBoxList(CSupplyBoxList&& other) noexcept : boxes_(std::move(other.boxes_)) { other.Changed(); }
  CSupplyBoxList& operator=(CSupplyBoxList&& other) noexcept {
    boxes_ = std::move(other.boxes_);
    Changed();
    other.Changed();
    return *this;
  }

  // Without merging: behind the last box worth strictly more, so before every box of equal
  // or lower value.
  void InsertByValue(const CSupplyBox& box);
  // Adds a box, merging it with a box of its kind already held, within a crate capacity for
  // the whole list (0: none); returns the crates added.
  uint32_t Add(const CSupplyBox& box, uint8_t capacity);
  // Add of every box of the other list, head first; the other list is unchanged.
  void AddAll(const CSupplyBoxList& other, uint8_t capacity);
  // Takes the box's count of crates of its kind from the first box of that kind. Kept quirk:
  // a box holding fewer is removed all the same, and the answer is false.
  bool TakeUnits(const CSupplyBox& box);
  // One crate of the box that holds crate number index, counting from the head (an index past
  // the last crate takes from the tail box); out is that box with a count of 1. False for an
  // empty list.
  bool TakeUnitAt(uint32_t index, CSupplyBox& out);
  // One crate of the first box of a kind, in its place; false when there is none.
  bool TakeOneOfKind(uint32_t kind, CSupplyBox& out);
  // One crate of the lowest-valued box; false for an empty list.
  bool TakeOneFromTail(CSupplyBox& out);
  // The whole lowest-valued box; false for an empty list.
  bool RemoveTail(CSupplyBox& out);
  void RemoveAll() {
    Changed();
    boxes_.clear();
  }
  void RemoveAt(Position position) {
    Changed();
    boxes_.erase(position);
  }

  // Head-to-tail iteration: GetNext answers the box at the position and advances it; the
  // position is at the end once IsEnd says so.
  Position GetHeadPosition() const { return boxes_.begin(); }
  bool IsEnd(Position position) const { return position == boxes_.end(); }
  const CSupplyBox& GetNext(Position& position) const { return *position++; }

  uint32_t GetCount() const { return static_cast<uint32_t>(boxes_.size()); }
  uint32_t GetTotalUnits() const;
  uint32_t GetUnitsOfCategory(uint32_t category) const;
  bool HasMoreThan(uint32_t n) const { return GetTotalUnits() > n; }
  // From the kinds noted at the first question after a change (the supplies ask every tick).
  bool HasKind(uint32_t kind) const;
  // The tool tip of crate number index (counted from the head); false for an empty list or an
  // index past the last crate. Kept quirk: the index one past the last crate describes the
  // tail box.
  bool DescribeUnit(uint32_t index, std::string& text) const;
  const Boxes& GetBoxes() const { return boxes_; }

 private:
  // Kinds below this are noted as bits; the others are looked for box by box.
  static constexpr uint32_t kNotedKinds = 64;

  // Every change of the boxes calls this first: the kinds aboard are noted again when next
  // asked for.
  void Changed() { kindsNoted_ = false; }
  Boxes::iterator FindKind(uint32_t kind);
  // Removes one crate of a box; the box goes when it had one.
  void TakeOneFrom(Boxes::iterator box, CSupplyBox& out);

  Boxes boxes_;
  // Bit k: a box of kind k is in the list; valid while kindsNoted_. (A list belongs to one
  // game's cargo, so no two threads read one at once.)
  mutable uint64_t kinds_ = 0;
  mutable bool kindsNoted_ = false;
};
