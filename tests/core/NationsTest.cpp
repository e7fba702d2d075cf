// The nation table: each nation but the neutral one has a model-file code of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "base/Nations.h"

namespace {

// Walks the nation table by index and puts every code but the neutral nation's into a set, where a
// repeated code shows as a failed insert; a second test then probes IsNation at the ends of its
// range.
TEST(Nations, EveryNationButTheNeutralHasAThreeLetterCodeOfItsOwn) {
  std::set<std::string> seen;
  for (int32_t n = 0; n < nations::kCount; ++n) {
    SCOPED_TRACE(n);
    const std::string code = nations::kTable[static_cast<size_t>(n)].code;
    if (n == nations::kNeutral) {
      EXPECT_EQ(code, "") << "the neutral nation has no models of its own";
      continue;
    }
    ASSERT_EQ(code.size(), 3u);
    for (char c : code) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << code;
    EXPECT_TRUE(seen.insert(code).second) << code << " is the code of two nations";
  }
}

TEST(Nations, OnlyTheTablesNumbersAreNations) {
  // 0 and 13 are the lowest and highest accepted numbers; -1 and 14 lie just outside.
  for (int32_t n : {0, 13}) EXPECT_TRUE(nations::IsNation(n)) << n;
  for (int32_t n : {-1, 14, INT32_MIN, INT32_MAX}) EXPECT_FALSE(nations::IsNation(n)) << n;
}

}  // namespace
