// A crate type of goods and the list of crate types of one cargo category.
#include "sim/SupplyBox.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "sim/SpecialItems.h"

namespace {

// A goods kind below the special items: its category and the name its crates show after their
// contents ("%d Hard Tack"), or alone for a crate that holds no number.
struct GoodsKind {
  uint32_t category;
  const char* name;
  bool numbered = true;
};

constexpr GoodsKind kUnknownKind{kOtherCategory, "Unknown Item"};
constexpr std::array<GoodsKind, kFirstSpecialItemKind> kGoodsKinds = {{
    {0, "Hard Tack"},        {0, "Meat"},             {0, "Vegetables"},        {0, "Fruit"},
    kUnknownKind,            kUnknownKind,            {1, "Grape shot"},        {1, "Ball shot"},
    {1, "Chain shot"},       kUnknownKind,            kUnknownKind,             kUnknownKind,
    {2, "Gun repair kits"},  {2, "Sail repair kits"}, {2, "Hull repair kits"},  kUnknownKind,
    kUnknownKind,            kUnknownKind,            {3, "Ale luxuries"},      {3, "Coffee luxuries"},
    {3, "Tobacco luxuries"}, {3, "Whiskey luxuries"}, kUnknownKind,             kUnknownKind,
    {4, "Spices"},           {4, "Silk"},             {4, "Treasure items"},    {4, "Officer", false},
    {4, "Sailors"},          {4, "Land Lubbers"},     kUnknownKind,
}};

// The special item of a kind above 30; the kinds past the table's end name its last entry.
const MissionSpecialItem& SpecialItemOfKind(uint32_t kind) {
  const uint32_t number = std::min<uint32_t>(kind - (kFirstSpecialItemKind - 1), kMissionSpecialItems);
  return *GetMissionSpecialItem(static_cast<int32_t>(number));
}

}  // namespace

uint32_t CategoryOfKind(uint32_t kind) { return kind < kGoodsKinds.size() ? kGoodsKinds[kind].category : kOtherCategory; }

uint32_t WholeGold(double worth) {
  if (!(worth >= 1.0)) return 0;
  if (worth >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(worth);
}

void CSupplyBox::Set(uint32_t newKind, float newValue, uint16_t newContents, uint16_t newCount) {
  kind = newKind;
  value = newValue;
  contents = newContents;
  count = newCount;
  category = CategoryOfKind(newKind);
}

std::string CSupplyBox::Describe() const {
  std::string text;
  if (kind >= kFirstSpecialItemKind) {
    text = std::to_string(contents) + " " + std::string(SpecialItemOfKind(kind).name);
  } else {
    const GoodsKind& goods = kGoodsKinds[kind];
    text = goods.numbered ? std::to_string(contents) + " " + goods.name : goods.name;
  }
  return text + ", Avg Value: " + std::to_string(WholeGold(value));
}

// --- The list ------------------------------------------------------------------------------------

void CSupplyBoxList::InsertByValue(const CSupplyBox& box) {
  Changed();
  auto worthMore = boxes_.end();
  for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
    if (it->value > box.value) worthMore = it;
  boxes_.insert(worthMore == boxes_.end() ? boxes_.begin() : std::next(worthMore), box);
}

uint32_t CSupplyBoxList::Add(const CSupplyBox& box, uint8_t capacity) {
  Changed();
  // Mended: a box of no crates adds nothing (it stayed behind as an empty box that a later
  // take counted down past zero), and neither does a kind that is no goods.
  if (box.count == 0 || !IsGoodsKind(box.kind)) return 0;
  uint32_t k = box.count;
  if (capacity != 0) {
    const uint32_t held = GetTotalUnits();
    if (held >= capacity) return 0;
    k = std::min(k, capacity - held);
  }
  CSupplyBox added = box;
  added.count = static_cast<uint16_t>(k);
  const auto same = FindKind(box.kind);
  if (same != boxes_.end()) {
    const uint32_t oldCount = same->count;
    // Mended: a box of an unlimited list stops at the most crates its count holds instead of
    // wrapping round to a few.
    k = std::min<uint32_t>(k, 0xFFFF - oldCount);
    if (k == 0) return 0;
    const double oldValue = same->value;
    boxes_.erase(same);
    // The mean in double on every peer (long double differs from platform to platform).
    const double sum = oldValue * oldCount + static_cast<double>(box.value) * k;
    added.count = static_cast<uint16_t>(oldCount + k);
    added.value = static_cast<float>(sum / static_cast<double>(oldCount + k));
  }
  InsertByValue(added);
  return k;
}

void CSupplyBoxList::AddAll(const CSupplyBoxList& other, uint8_t capacity) {
  Changed();
  const Boxes boxes = other.boxes_;  // a copy: the other list may be this one
  for (const CSupplyBox& box : boxes) Add(box, capacity);
}

bool CSupplyBoxList::TakeUnits(const CSupplyBox& box) {
  Changed();
  const auto found = FindKind(box.kind);
  if (found == boxes_.end()) return false;
  CSupplyBox held = *found;
  boxes_.erase(found);
  if (held.count < box.count) return false;
  if (held.count > box.count) {
    held.count = static_cast<uint16_t>(held.count - box.count);
    InsertByValue(held);
  }
  return true;
}

bool CSupplyBoxList::TakeUnitAt(uint32_t index, CSupplyBox& out) {
  Changed();
  if (boxes_.empty()) return false;
  auto box = boxes_.begin();
  uint64_t first = 0;  // the number of the box's first crate
  for (; std::next(box) != boxes_.end(); ++box) {
    if (index < first + box->count) break;
    first += box->count;
  }
  TakeOneFrom(box, out);
  return true;
}

bool CSupplyBoxList::TakeOneOfKind(uint32_t kind, CSupplyBox& out) {
  Changed();
  const auto found = FindKind(kind);
  if (found == boxes_.end()) return false;
  TakeOneFrom(found, out);
  return true;
}

bool CSupplyBoxList::TakeOneFromTail(CSupplyBox& out) {
  Changed();
  if (boxes_.empty()) return false;
  TakeOneFrom(std::prev(boxes_.end()), out);
  return true;
}

bool CSupplyBoxList::RemoveTail(CSupplyBox& out) {
  Changed();
  if (boxes_.empty()) return false;
  out = boxes_.back();
  boxes_.pop_back();
  return true;
}

void CSupplyBoxList::TakeOneFrom(Boxes::iterator box, CSupplyBox& out) {
  Changed();
  out = *box;
  out.count = 1;
  if (box->count <= 1) boxes_.erase(box);
  else --box->count;
}

uint32_t CSupplyBoxList::GetTotalUnits() const {
  uint32_t total = 0;
  for (const CSupplyBox& box : boxes_) total += box.count;
  return total;
}

uint32_t CSupplyBoxList::GetUnitsOfCategory(uint32_t category) const {
  uint32_t total = 0;
  for (const CSupplyBox& box : boxes_)
    if (box.category == category) total += box.count;
  return total;
}

bool CSupplyBoxList::HasKind(uint32_t kind) const {
  if (kind >= kNotedKinds)
    return std::any_of(boxes_.begin(), boxes_.end(), [kind](const CSupplyBox& box) { return box.kind == kind; });
  if (!kindsNoted_) {
    kinds_ = 0;
    for (const CSupplyBox& box : boxes_)
      if (box.kind < kNotedKinds) kinds_ |= uint64_t{1} << box.kind;
    kindsNoted_ = true;
  }
  return ((kinds_ >> kind) & 1u) != 0;
}

CSupplyBoxList::Boxes::iterator CSupplyBoxList::FindKind(uint32_t kind) {
  return std::find_if(boxes_.begin(), boxes_.end(), [kind](const CSupplyBox& box) { return box.kind == kind; });
}

bool CSupplyBoxList::DescribeUnit(uint32_t index, std::string& text) const {
  if (boxes_.empty()) return false;
  uint64_t sum = 0;
  const CSupplyBox* last = nullptr;
  for (auto it = boxes_.begin(); it != boxes_.end() && sum <= index; ++it) {
    last = &*it;
    sum += it->count;
  }
  if (sum < index) return false;
  text = last->Describe();
  return true;
}
