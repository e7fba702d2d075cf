// Nation names: every nation has its own, and numbers that name no nation give none.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "base/Nations.h"
#include "frontend/NationNames.h"

namespace {

TEST(NationNames, EveryNationHasANameOfItsOwn) {
  std::set<std::string> seen;
  for (int32_t n = 0; n < nations::kCount; ++n) {
    SCOPED_TRACE(n);
    const std::string name = GetNationName(n);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << name << " names two nations";
  }
  EXPECT_EQ(GetNationName(nations::kNeutral), "Neutral");
}

TEST(NationNames, NumbersOutsideTheTableNameNoNation) {
  for (int32_t n : {-1, 14, 255, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(GetNationName(n), "") << n;
}

}  // namespace
