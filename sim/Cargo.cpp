// The gold and goods of a ship, launch or port: five lists of crate types by category.
#include "sim/Cargo.h"

#include <cmath>

namespace {

constexpr uint16_t kCargoCapacity[10] = {24, 22, 20, 18, 16, 14, 12, 28, 26, 28};
constexpr const char* kListNames[CCargo::kLists] = {"Rations", "Ammunition", "Supplies", "Luxuries", "Special Items"};

}  // namespace

uint16_t GetCargoCapacity(uint32_t classCode) { return classCode < 10 ? kCargoCapacity[classCode] : 0; }

uint32_t CCargo::AddItem(const CSupplyBox& box) { return lists_[box.ListIndex()].Add(box, capacity_); }

void CCargo::AddGold(uint32_t amount, std::string* log) {
  gold_ += amount;
  if (log != nullptr) *log += std::to_string(amount) + " Gold";
}

void CCargo::AddToList(int listIndex, const CSupplyBoxList& boxes, std::string* log) {
  if (listIndex < 0 || listIndex >= kLists) return;
  uint32_t added = 0;
  for (const CSupplyBox& box : boxes.Boxes()) added += lists_[static_cast<size_t>(listIndex)].Add(box, capacity_);
  if (log == nullptr || added == 0) return;
  if (added == 1) *log += std::string(", A crate of ") + kListNames[listIndex];
  else *log += ", " + std::to_string(added) + " crates of " + kListNames[listIndex];
}

bool CCargo::HasKind(uint32_t kind) const {
  const uint32_t list = kind / 6 < 4 ? kind / 6 : 4;
  return lists_[list].HasKind(kind);
}

uint32_t CCargo::GetValue() const {
  float sum = 0.0f;
  for (const CSupplyBoxList& list : lists_)
    for (const CSupplyBox& box : list.Boxes()) sum += static_cast<float>(box.count) * box.value;
  return static_cast<uint32_t>(std::floor((static_cast<double>(sum) + 1.0) * 0.5));
}

void CCargo::Empty() {
  gold_ = 0;
  for (CSupplyBoxList& list : lists_) list.RemoveAll();
}
