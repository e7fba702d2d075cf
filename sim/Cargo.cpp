// The gold and goods of a ship, launch or port: five lists of crate types by category, and the
// cargo record that carries a ship's hold from one campaign mission to the next.
#include "sim/Cargo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Files.h"

namespace {

// By class code: the three-deckers down to the 10-gunner, the two merchants, the launch.
constexpr uint16_t kCargoCapacity[10] = {24, 22, 20, 18, 16, 14, 12, 28, 26, 28};
constexpr const char* kListNames[CCargo::kLists] = {"Rations", "Ammunition", "Supplies", "Luxuries", "Special Items"};
constexpr uint32_t kMostGold = std::numeric_limits<uint32_t>::max();
// A crate is worth less than all the gold a cargo can hold.
constexpr float kWorthBound = 4294967296.0f;

// Why a box cannot stand in a cargo record; empty when it can. The writer and the reader ask
// the same, so that whatever is written reads back.
std::string RecordFault(uint32_t kind, float value, uint32_t count, uint32_t contents) {
  if (!IsGoodsKind(kind)) return "kind " + std::to_string(kind) + " names no goods";
  if (count == 0) return "a box of kind " + std::to_string(kind) + " holds no crates";
  if (count > cargorecord::kMostCrates)
    return "a box of kind " + std::to_string(kind) + " holds " + std::to_string(count) + " crates, more than 255";
  if (contents > cargorecord::kMostCrates)
    return "a crate of kind " + std::to_string(kind) + " holds " + std::to_string(contents) + ", more than 255";
  if (!(value >= 0.0f && value < kWorthBound))
    return "a crate of kind " + std::to_string(kind) + " is worth " + std::to_string(value) + ", which is no sum of gold";
  return {};
}

// What a box sells for when a record is read with its goods sold.
uint64_t SaleOf(const CSupplyBox& box) {
  return static_cast<uint64_t>(std::floor(static_cast<double>(box.value) * 0.5 + 0.5)) * box.count;
}

}  // namespace

uint16_t GetCargoCapacity(uint32_t classCode) { return classCode < 10 ? kCargoCapacity[classCode] : 0; }

uint32_t CCargo::AddItem(const CSupplyBox& box) { return lists_[box.ListIndex()].Add(box, capacity_); }

bool CCargo::AddAll(const CSupplyBoxList& boxes) {
  const CSupplyBoxList::Boxes copy = boxes.GetBoxes();  // the list may be one of ours
  for (const CSupplyBox& box : copy) AddItem(box);
  return true;
}

void CCargo::AddGold(uint32_t amount, std::string* log) {
  // Mended: the gold stops at the most it can hold instead of wrapping round to a few coins.
  gold_ = amount > kMostGold - gold_ ? kMostGold : gold_ + amount;
  if (log != nullptr) *log += std::to_string(amount) + " Gold";
}

void CCargo::AddToList(int listIndex, const CSupplyBoxList& boxes, std::string* log) {
  if (listIndex < 0 || listIndex >= kLists) return;
  const CSupplyBoxList::Boxes copy = boxes.GetBoxes();
  uint32_t added = 0;
  for (const CSupplyBox& box : copy) added += lists_[static_cast<size_t>(listIndex)].Add(box, capacity_);
  if (log == nullptr || added == 0) return;
  if (added == 1) *log += std::string(", A crate of ") + kListNames[listIndex];
  else *log += ", " + std::to_string(added) + " crates of " + kListNames[listIndex];
}

bool CCargo::TakeAll(const CSupplyBoxList& boxes) {
  const CSupplyBoxList::Boxes copy = boxes.GetBoxes();
  bool all = true;
  for (const CSupplyBox& box : copy)
    if (!lists_[box.ListIndex()].TakeUnits(box)) all = false;
  return all;
}

bool CCargo::UseOne(int listIndex, uint32_t kind) {
  if (listIndex < 0 || listIndex >= kLists) return false;
  CSupplyBox used;
  return lists_[static_cast<size_t>(listIndex)].TakeOneOfKind(kind, used);
}

// Mended: the list the kind is filed in, which is list kind / 6 (at most 4) for every kind but
// the unknown ones between the categories; those were looked for in the wrong list.
bool CCargo::HasKind(uint32_t kind) const { return lists_[ListOfCategory(CategoryOfKind(kind))].HasKind(kind); }

void CCargo::TakeShareOf(CCargo& other, uint32_t divisor) {
  if (&other == this) return;
  // Mended: a divisor of 0 takes everything instead of dividing by zero.
  const uint32_t d = std::max<uint32_t>(divisor, 1);
  AddGold(other.gold_ / d, nullptr);
  other.gold_ = 0;
  for (CSupplyBoxList& list : other.lists_) {
    CSupplyBox box;
    while (list.RemoveTail(box)) {
      box.count = static_cast<uint16_t>(box.count > d ? box.count / d : 1);
      AddItem(box);
    }
  }
}

void CCargo::Empty() {
  gold_ = 0;
  for (CSupplyBoxList& list : lists_) list.RemoveAll();
}

uint32_t CCargo::GetValue() const {
  float sum = 0.0f;
  for (const CSupplyBoxList& list : lists_)
    for (const CSupplyBox& box : list.GetBoxes()) sum += static_cast<float>(box.count) * box.value;
  return WholeGold(std::floor((static_cast<double>(sum) + 1.0) * 0.5));
}

uint32_t CCargo::GetBoxCount() const {
  uint32_t boxes = 0;
  for (const CSupplyBoxList& list : lists_) boxes += list.GetCount();
  return boxes;
}

// --- The cargo record ----------------------------------------------------------------------------

bool CCargo::Write(plat::ByteWriter& out, std::string* error) {
  const uint32_t boxes = GetBoxCount();
  std::string fault;
  if (boxes > cargorecord::kMostBoxes) fault = std::to_string(boxes) + " boxes, more than 255";
  for (const CSupplyBoxList& list : lists_)
    for (const CSupplyBox& box : list.GetBoxes())
      if (fault.empty()) fault = RecordFault(box.kind, box.value, box.count, box.contents);
  if (!fault.empty()) {
    if (error != nullptr) *error = "The cargo does not fit a cargo record: " + fault + ".";
    return false;
  }
  out.u32(gold_);
  out.u8(static_cast<uint8_t>(boxes));
  for (CSupplyBoxList& list : lists_) {
    CSupplyBox box;
    while (list.RemoveTail(box)) {
      out.u8(static_cast<uint8_t>(box.kind));
      out.f32(box.value);
      out.u8(static_cast<uint8_t>(box.count));
      out.u8(static_cast<uint8_t>(box.contents));
    }
  }
  return true;
}

bool CCargo::Read(plat::ByteReader& in, uint8_t sellAll, std::string* error) {
  const size_t start = in.position();
  auto refuse = [&](const std::string& why) {
    in.seek(start);
    if (error != nullptr) *error = "The cargo record is refused: " + why + ".";
    return false;
  };
  if (in.remaining() < cargorecord::kHeaderBytes)
    return refuse("it is cut short: its gold and box count need 5 bytes, " + std::to_string(in.remaining()) + " remain");
  const uint32_t gold = in.u32();
  const uint32_t n = in.u8();
  if (in.remaining() < n * cargorecord::kBoxBytes)
    return refuse("it is cut short: " + std::to_string(n) + " boxes need " + std::to_string(n * cargorecord::kBoxBytes) +
                  " bytes, " + std::to_string(in.remaining()) + " remain");

  // Everything is checked before the cargo changes.
  std::vector<CSupplyBox> boxes;
  uint64_t sale = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t kind = in.u8();
    const float value = in.f32();
    const uint8_t count = in.u8();
    const uint8_t contents = in.u8();
    const std::string fault = RecordFault(kind, value, count, contents);
    if (!fault.empty()) return refuse("box " + std::to_string(i + 1) + " of " + std::to_string(n) + ": " + fault);
    boxes.emplace_back(kind, value, contents, count);
    sale += SaleOf(boxes.back());
  }
  if (sellAll != 0) {
    if (gold + sale > kMostGold) return refuse("its gold and goods come to more gold than a cargo holds");
    gold_ = static_cast<uint32_t>(gold + sale);
  } else {
    gold_ = gold;
    for (const CSupplyBox& box : boxes)
      if (box.kind < cargorecord::kFirstDroppedKind) AddItem(box);
  }
  // Mended: the record's gold stands beside the goods the hold already held (and the record's,
  // merged with them), and a hold read whole could be written as a record that the next
  // mission refuses.
  KeepWithinRecord();
  return true;
}

void CCargo::KeepWithinRecord() {
  uint64_t sale = 0;
  for (const CSupplyBoxList& list : lists_)
    for (const CSupplyBox& box : list.GetBoxes()) sale += SaleOf(box);
  for (CSupplyBoxList& list : lists_) {
    CSupplyBox crate;
    while (sale > kMostGold && list.TakeUnitAt(0, crate)) sale -= SaleOf(crate);
  }
  gold_ = static_cast<uint32_t>(std::min<uint64_t>(gold_, kMostGold - sale));
}
