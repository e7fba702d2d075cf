// The names of the fourteen nations, as the menus, trade screens, panels and tips show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kNationCount = 14;

// The game's name table, index = nation number.
inline constexpr std::array<std::string_view, kNationCount> kNationNames = {
    "Anglish",      "Darn",   "North Pirate", "South Pirate", "Ionacia", "Vandal", "Zu",
    "North Native", "Panton", "Bossian",      "Satch",        "Bengal",  "Yank",   "Neutral",
};

// The nation's name. A number outside 0..13 (it may come from a file or a peer) names no
// nation and gives an empty text.
std::string GetNationName(int32_t nation);
