// The fourteen nations: each one's number, the code its model files are named by, and the name
// the screens show.
#pragma once

#include <array>
#include <cstdint>

namespace nations {

inline constexpr int32_t kCount = 14;
// The last nation owns the neutral ships and buildings.
inline constexpr int32_t kNeutral = 13;

struct Nation {
  const char* code;  // of the model files' names; empty for the neutral nation, which has none
  const char* name;
};

// Index = nation number.
inline constexpr std::array<Nation, kCount> kTable = {{
    {"ang", "Anglish"},
    {"drn", "Darn"},
    {"prn", "North Pirate"},
    {"prs", "South Pirate"},
    {"ion", "Ionacia"},
    {"van", "Vandal"},
    {"zuu", "Zu"},
    {"nat", "North Native"},
    {"pan", "Panton"},
    {"bos", "Bossian"},
    {"sat", "Satch"},
    {"ben", "Bengal"},
    {"yan", "Yank"},
    {"", "Neutral"},
}};

// Whether a number (it may come from a file or a peer) names a nation.
constexpr bool IsNation(int32_t nation) { return nation >= 0 && nation < kCount; }

}  // namespace nations
