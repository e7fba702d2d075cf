// The lock-step random table: CRT fill, first-draw rule, cursor wrap and the state word.
#include <gtest/gtest.h>

#include <string>

#include "base/RandomTable.h"
#include "platform/CrtRandom.h"
#include "sim/SimContext.h"

namespace {

TEST(CrtRandomTest, SeedOneGivesTheRuntimeSequence) {
  plat::CrtRandom generator;
  generator.seed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(generator.next(), value);
}

class RandomTableTest : public testing::Test {
 protected:
  void SeedWith(uint32_t seed) { table.Seed(seed, generator); }

  plat::CrtRandom generator;
  CRandomTable table;
};

TEST_F(RandomTableTest, SeedFillsTheEntriesInOrderFromTheGenerator) {
  SeedWith(1);
  EXPECT_EQ(table.Entry(0), 41);
  EXPECT_EQ(table.Entry(1), 18467);
  EXPECT_EQ(table.Entry(4), 19169);
  EXPECT_EQ(table.Cursor(), 0);
  EXPECT_EQ(table.StateWord(), 0);

  plat::CrtRandom reference;
  reference.seed(1);
  for (int i = 0; i < CRandomTable::kSize; ++i) ASSERT_EQ(table.Entry(i), reference.next()) << "entry " << i;
  EXPECT_EQ(table.Entry(-1), 0);
  EXPECT_EQ(table.Entry(CRandomTable::kSize), 0);
}

TEST_F(RandomTableTest, FirstByteAfterASeedingTakesTheLowByteWithoutAdvancing) {
  SeedWith(1);  // entry 0 = 41 = 0x0029, entry 1 = 18467 = 0x4823
  EXPECT_EQ(table.Byte(), 0x29);
  EXPECT_EQ(table.Cursor(), 0);
  EXPECT_EQ(table.StateWord(), 0x0800);

  EXPECT_EQ(table.Byte(), 0x48);
  EXPECT_EQ(table.Cursor(), 1);
  EXPECT_EQ(table.StateWord(), 0x0801);
}

// A second game of one process must draw as a peer in its first game does, or the two drift
// apart from the first chance of the mission.
TEST_F(RandomTableTest, ReseedingStartsTheDrawsAsInAFreshTable) {
  SeedWith(1);
  table.Byte();
  table.Byte();
  table.Word();

  SeedWith(12345);
  CRandomTable fresh;
  fresh.Seed(12345, generator);
  EXPECT_EQ(table.StateWord(), 0);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("draw " + std::to_string(i));
    if (i % 3 == 2) EXPECT_EQ(table.Word(), fresh.Word());
    else EXPECT_EQ(table.Byte(), fresh.Byte());
    EXPECT_EQ(table.StateWord(), fresh.StateWord());
  }
  SeedWith(12345);
  EXPECT_EQ(table.Byte(), table.Entry(0) & 0xFF) << "the low byte of entry 0 again";
  EXPECT_EQ(table.StateWord(), 0x0800);
}

TEST_F(RandomTableTest, WordAlwaysAdvancesAndLeavesTheFirstDrawRuleAlone) {
  SeedWith(1);
  EXPECT_EQ(table.Word(), 18467);
  EXPECT_EQ(table.StateWord(), 0x0001);
  // The first byte draw still takes the low byte of the entry under the cursor.
  EXPECT_EQ(table.Byte(), 18467 & 0xFF);
  EXPECT_EQ(table.StateWord(), 0x0801);
}

TEST_F(RandomTableTest, CursorWrapsFrom2047ToZero) {
  SeedWith(7);
  for (int i = 1; i < CRandomTable::kSize; ++i) ASSERT_EQ(table.Word(), table.Entry(i));
  EXPECT_EQ(table.Cursor(), 2047);
  EXPECT_EQ(table.Word(), table.Entry(0));
  EXPECT_EQ(table.Cursor(), 0);

  table.Byte();  // spends the first-draw rule on entry 0
  for (int i = 1; i < CRandomTable::kSize; ++i) ASSERT_LE(table.Byte(), 127);
  EXPECT_EQ(table.Cursor(), 2047);
  EXPECT_EQ(table.Byte(), table.Entry(0) >> 8);
  EXPECT_EQ(table.StateWord(), 0x0800);
}

TEST_F(RandomTableTest, DrawsBeforeTheFirstSeedingAreHarmless) {
  EXPECT_EQ(table.Cursor(), CRandomTable::kSize);
  EXPECT_EQ(table.Byte(), 0);
  EXPECT_EQ(table.Word(), 0);
  EXPECT_EQ(table.Byte(), 0);
  EXPECT_EQ(table.Cursor(), CRandomTable::kSize);

  // They spend nothing: the first real draw is still the low byte of entry 0.
  SeedWith(1);
  EXPECT_EQ(table.Byte(), 0x29);
  EXPECT_EQ(table.Cursor(), 0);
}

TEST(GameRandomTest, EachGameKeepsItsOwnTableAndFirstDrawRule) {
  NullSimHost host;
  CRandomTable firstTable;
  CRandomTable secondTable;
  plat::CrtRandom generator;
  firstTable.Seed(1, generator);
  secondTable.Seed(1, generator);
  SimContext first(host, firstTable);
  SimContext second(host, secondTable);
  {
    ScopedSimContext current(first);
    EXPECT_EQ(GameRandomByte(), 0x29);
    EXPECT_EQ(GameRandomByte(), 0x48);
    EXPECT_EQ(GameRandomWord(), 6334);
  }
  ScopedSimContext current(second);
  EXPECT_EQ(GameRandomByte(), 0x29);
  EXPECT_EQ(GameRandomWord(), 18467);
  EXPECT_EQ(firstTable.StateWord(), 0x0802);
  EXPECT_EQ(secondTable.StateWord(), 0x0801);
}

TEST(GameRandomTest, WordScaleIsTheSinglePrecisionReciprocalOf32767) {
  EXPECT_EQ(kRandomWordScale, 1.0f / 32767.0f);
  EXPECT_FLOAT_EQ(32767 * kRandomWordScale, 1.0f);
}

}  // namespace
