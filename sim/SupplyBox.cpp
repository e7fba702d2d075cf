// A crate type of goods and the list of crate types of one cargo category.
#include "sim/SupplyBox.h"

void CSupplyBox::Set(uint32_t newKind, float newValue, uint16_t newContents, uint16_t newCount) {
  kind = newKind;
  value = newValue;
  contents = newContents;
  count = newCount;
  // Kinds 4, 5, 9..11, 15..17, 22, 23 and 30 up are "other".
  static constexpr uint8_t kCategoryOfKind[30] = {0, 0, 0, 0, 5, 5, 1, 1, 1, 5, 5, 5, 2, 2, 2,
                                                  5, 5, 5, 3, 3, 3, 3, 5, 5, 4, 4, 4, 4, 4, 4};
  category = newKind < 30 ? kCategoryOfKind[newKind] : 5;
}

uint32_t CSupplyBoxList::Add(const CSupplyBox& box, uint8_t capacity) {
  uint32_t room = box.count;
  if (capacity != 0) {
    const uint32_t held = GetTotalUnits();
    room = held >= capacity ? 0 : capacity - held;
    if (room > box.count) room = box.count;
  }
  if (room == 0) return 0;
  for (CSupplyBox& held : boxes_) {
    if (held.kind != box.kind) continue;
    // Crates of one kind merge into one box worth the count-weighted mean.
    const float total = held.value * held.count + box.value * static_cast<float>(room);
    held.count = static_cast<uint16_t>(held.count + room);
    held.value = total / static_cast<float>(held.count);
    return room;
  }
  CSupplyBox added = box;
  added.count = static_cast<uint16_t>(room);
  boxes_.push_back(added);
  return room;
}

void CSupplyBoxList::AddAll(const CSupplyBoxList& other, uint8_t capacity) {
  for (const CSupplyBox& box : other.boxes_) Add(box, capacity);
}

uint32_t CSupplyBoxList::GetTotalUnits() const {
  uint32_t total = 0;
  for (const CSupplyBox& box : boxes_) total += box.count;
  return total;
}

bool CSupplyBoxList::HasKind(uint32_t kind) const {
  for (const CSupplyBox& box : boxes_)
    if (box.kind == kind) return true;
  return false;
}
