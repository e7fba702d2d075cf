// The mission special items: the unique goods and passengers that campaign missions revolve around.
#pragma once

#include <cstdint>
#include <string_view>

// One entry of the table: the crate a mission hands out for an item number.
struct MissionSpecialItem {
  std::string_view name;
  uint32_t kind;  // 30 + item number; 0xFFFFFFFF for the entries without an item
  float value;    // worth of one crate in gold
  uint16_t contents;
  uint16_t count;
};

// Item numbers 1..16 give their entry, any number above 16 entry 16; null below 1, which names
// no entry.
const MissionSpecialItem* GetMissionSpecialItem(int32_t number);
