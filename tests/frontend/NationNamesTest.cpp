// Nation names: the table, and numbers that name no nation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "frontend/NationNames.h"

namespace {

TEST(NationNames, EveryNationHasItsName) {
  const char* expected[] = {"Anglish",      "Darn",   "North Pirate", "South Pirate", "Ionacia", "Vandal", "Zu",
                            "North Native", "Panton", "Bossian",      "Satch",        "Bengal",  "Yank",   "Neutral"};
  for (int32_t n = 0; n < kNationCount; ++n) EXPECT_EQ(GetNationName(n), expected[n]) << n;
}

TEST(NationNames, NumbersOutsideTheTableNameNoNation) {
  for (int32_t n : {-1, 14, 255, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(GetNationName(n), "") << n;
}

}  // namespace
