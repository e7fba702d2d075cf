// A crate type of goods and the list of crate types of one cargo category.
#pragma once

#include <cstdint>
#include <vector>

// Categories: 0 rations, 1 ammunition, 2 supplies, 3 luxuries, 4 special items, 5 other (filed
// with the special items).
class CSupplyBox {
 public:
  CSupplyBox() = default;
  CSupplyBox(uint32_t kind, float value, uint16_t contents, uint16_t count) { Set(kind, value, contents, count); }

  // Stores the four and the category of the kind.
  void Set(uint32_t kind, float value, uint16_t contents, uint16_t count);
  // The cargo list a box of this category is filed in.
  uint32_t ListIndex() const { return category < 5 ? category : 4; }

  uint32_t category = 5;
  uint32_t kind = 0;
  uint16_t contents = 0;
  uint16_t count = 1;
  float value = 0.0f;  // worth of one crate
};

class CSupplyBoxList {
 public:
  // Adds a box, merging crates of a kind already present, within a crate capacity per list (0:
  // none); returns the crates added.
  uint32_t Add(const CSupplyBox& box, uint8_t capacity);
  void AddAll(const CSupplyBoxList& other, uint8_t capacity);
  void RemoveAll() { boxes_.clear(); }
  uint32_t GetCount() const { return static_cast<uint32_t>(boxes_.size()); }
  uint32_t GetTotalUnits() const;
  bool HasKind(uint32_t kind) const;
  const std::vector<CSupplyBox>& Boxes() const { return boxes_; }

 private:
  std::vector<CSupplyBox> boxes_;
};
