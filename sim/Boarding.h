// Boarding and capture of ships: the odds by the ratio of boarders to defenders, and their rows.
#pragma once

#include <cstdint>

namespace boarding {

// One row of odds: the chance that the boarders carry the ship, and the shares of the boarders
// lost and of the defenders lost when the boarders are repelled.
struct Odds {
  float carry;
  float attackerLoss;
  float defenderLoss;
};

// A ratio above this counts the boarders as at least as strong as the defenders.
constexpr double kStrongerRatio = 0.9999998807907104;

// The ratio of boarders to defenders, one more of each: (a + 1) / (d + 1 + tolerance).
double StrengthRatio(uint32_t attackers, uint32_t defenders);
// The row of odds a ratio falls in: of the stronger table for a ratio above kStrongerRatio
// (ratios 1 to 10 over 18 rows), else of the weaker (ratios 0.2 to 1 over 20 rows, the weakest
// last). `stronger` and `row` say which.
const Odds& OddsOf(double ratio, bool* stronger = nullptr, int* row = nullptr);

constexpr const char* kCarriedText = "Captain, we've carried the ship!";
constexpr const char* kRepelledText = "Captain, they've repelled our boarders!";
constexpr const char* kNoMarinesText = "Captain, we need men assigned to marines if we are to board.";

}  // namespace boarding
