// The gun selections and firing patterns a gun crew fires: the panel keeps one set per game.
#pragma once

#include <array>
#include <cstdint>

// The panel's fire-control selection that the gun crew reads when a pattern starts: one byte
// per gun cell. The patterns themselves arrive with the gun crews.
class CFiringPatterns {
 public:
  static constexpr int kSelectionBytes = 144;
  std::array<uint8_t, kSelectionBytes> selection{};
};
