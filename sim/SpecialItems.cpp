// The mission special items: the unique goods and passengers that campaign missions revolve around.
#include "sim/SpecialItems.h"

#include <array>

namespace {

// Finds a mission item's crate data by number in a fixed table, whose unused last four entries
// have no name.
constexpr uint32_t kNoItem = kNoSpecialItemKind;

// Order matters: the entry at index i is item i + 1 with kind 31 + i, and crate tool tips find the
// name from kind - 30.
constexpr std::array<MissionSpecialItem, kMissionSpecialItems> kItems = {{
    {"Crucial Anglish Supplies", 31, 1000.0f, 1, 1},
    {"Darn Gold Horde", 32, 10000.0f, 1, 1},
    {"The Anglish Traitor", 33, 2000.0f, 1, 1},
    {"The Poisoned Grain", 34, 1.0f, 1, 1},
    {"Satch Mayor", 35, 2000.0f, 1, 1},
    {"Privateer Treasure Map", 36, 5000.0f, 1, 1},
    {"Commodore Zeno", 37, 1.0f, 1, 1},
    {"The Anglish Grain", 38, 10000.0f, 1, 1},
    {"Ghost Ship Gold", 39, 1.0f, 1, 1},
    {"Stone Slab", 40, 2000.0f, 1, 1},
    {"Guide Mwambi", 41, 20000.0f, 1, 1},
    {"Anglish Gold Horde", 42, 10000.0f, 1, 1},
    {"", kNoItem, 1.0f, 1, 1},
    {"", kNoItem, 1.0f, 1, 1},
    {"", kNoItem, 1.0f, 1, 1},
    {"", kNoItem, 1.0f, 1, 1},
}};

}  // namespace

const MissionSpecialItem* GetMissionSpecialItem(int32_t number) {
  if (number < 1) return nullptr;
  // Number 1 gives index 0; 17 and above give index 15, a nameless entry.
  const size_t index = number > kMissionSpecialItems ? kItems.size() - 1 : static_cast<size_t>(number - 1);
  return &kItems[index];
}
