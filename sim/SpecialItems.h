// The mission special items: the unique goods and passengers that campaign missions revolve around.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/SupplyBox.h"

// The kind of the table's entries that name no item.
inline constexpr uint32_t kNoSpecialItemKind = 0xFFFFFFFFu;
inline constexpr int32_t kMissionSpecialItems = 16;

// One entry of the table: the crate a mission hands out for an item number.
struct MissionSpecialItem {
  std::string_view name;
  uint32_t kind;  // 30 + item number; kNoSpecialItemKind for the entries without an item
  float value;    // worth of one crate in gold
  uint16_t contents;
  uint16_t count;

  // The item's crate, as it enters a cargo (filed with the special items).
  CSupplyBox Box() const { return CSupplyBox(kind, value, contents, count); }
};

// Item numbers 1..16 give their entry, any number above 16 entry 16; null below 1, which names
// no entry.
const MissionSpecialItem* GetMissionSpecialItem(int32_t number);
