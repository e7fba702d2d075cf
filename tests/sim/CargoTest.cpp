// Cargo: crate types merging and splitting in their value-ordered lists, the category and
// capacity rules, gold and worth, the special items and each class's hold, and the cargo
// record's exact bytes, its round trip and the records it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "sim/Cargo.h"
#include "sim/MobileObject.h"
#include "sim/SpecialItems.h"
#include "sim/SupplyBox.h"

namespace {

// A list's boxes head first, as (kind, count) pairs.
struct KindCount {
  uint32_t kind;
  uint16_t count;
  // Compares both members, which lets whole vectors from Contents be checked against an expected
  // list with a single EXPECT_EQ.
  friend bool operator==(const KindCount&, const KindCount&) = default;
  // GoogleTest finds PrintTo by argument-dependent lookup, so a failed comparison prints "3 x kind
  // 7" in place of raw bytes.
  friend void PrintTo(const KindCount& k, std::ostream* os) { *os << k.count << " x kind " << k.kind; }
};
// Flattens a list for comparison. Value and contents are left out, so a test that cares about them
// has to look at the box itself; order, kinds and counts are what this checks.
std::vector<KindCount> Contents(const CSupplyBoxList& list) {
  std::vector<KindCount> out;
  // GetNext returns the box at pos and also moves pos on, which is why the loop header has no step
  // of its own.
  for (auto pos = list.GetHeadPosition(); !list.IsEnd(pos);) {
    const CSupplyBox& box = list.GetNext(pos);
    out.push_back({box.kind, box.count});
  }
  return out;
}

// Builds a list through Add with capacity 0, which sets no limit. The result stands in value order
// and not in argument order: kinds 0, 1 and 2 at 5, 9 and 1 come out as 1, 0, 2.
CSupplyBoxList ListOf(std::initializer_list<CSupplyBox> boxes) {
  CSupplyBoxList list;
  for (const CSupplyBox& box : boxes) list.Add(box, 0);
  return list;
}

// Folds the success flag and the text into one string, so that an index without a crate can be
// compared like any other answer.
std::string Describe(const CSupplyBoxList& list, uint32_t index) {
  std::string text;
  return list.DescribeUnit(index, text) ? text : "(none)";
}

// --- Boxes and lists -----------------------------------------------------------------------------

TEST(SupplyBox, EachKindIsFiledUnderItsCategory) {
  struct Case {
    // The category and the list index are separate numbers. They agree for categories 0 to 4, but
    // category 5 shares list 4 with category 4: kind 24 has category 4, kind 30 has category 5,
    // and both are filed in list 4.
    uint32_t kind, category, list;
  } cases[] = {{0, 0, 0},  {3, 0, 0},  {4, 5, 4},  {5, 5, 4},  {6, 1, 1},  {8, 1, 1},  {9, 5, 4},  {12, 2, 2},
               {14, 2, 2}, {17, 5, 4}, {18, 3, 3}, {21, 3, 3}, {23, 5, 4}, {24, 4, 4}, {29, 4, 4}, {30, 5, 4},
               {31, 5, 4}, {42, 5, 4}, {kNoSpecialItemKind, 5, 4}};
  for (const Case& c : cases) {
    const CSupplyBox box(c.kind, 1.0f, 1, 1);
    EXPECT_EQ(box.category, c.category) << c.kind;
    EXPECT_EQ(box.ListIndex(), c.list) << c.kind;
  }
}

TEST(SupplyBoxList, CratesOfAKindMergeIntoOneBoxAtTheCountWeightedMean) {
  CSupplyBoxList list;
  // Add returns how many crates it took, not how many the box holds afterwards. The second Add of
  // kind 7 below therefore answers 5, although the merged box has 8.
  EXPECT_EQ(list.Add(CSupplyBox(7, 20.0f, 100, 3), 0), 3u);
  list.Add(CSupplyBox(6, 15.0f, 100, 1), 0);
  ASSERT_EQ(Contents(list), (std::vector<KindCount>{{7, 3}, {6, 1}}));
  // The merged value is (3 x 20 + 5 x 10) / 8 = 13.75. That falls below the 15 of kind 6, so the
  // box has to move from the head to the tail; changing its value in place would break the
  // descending order.
  EXPECT_EQ(list.Add(CSupplyBox(7, 10.0f, 150, 5), 0), 5u);
  ASSERT_EQ(Contents(list), (std::vector<KindCount>{{6, 1}, {7, 8}})) << "merged, then placed by its new value";
  // After the merge kind 7 is the tail box, hence back(). The value 13.75 is exact in binary, so
  // it can be compared without a tolerance.
  const CSupplyBox& merged = list.GetBoxes().back();
  EXPECT_EQ(merged.value, 13.75f);
  EXPECT_EQ(merged.contents, 150) << "the merged box carries the new box's contents";
}

TEST(SupplyBoxList, TheCapacityLimitsTheCratesOfTheWholeList) {
  struct Case {
    uint16_t held, adding;
    uint8_t capacity;
    // The room left is the capacity less the crates of all kinds in the list: 24 - 20 leaves 4 of
    // the 10 offered. A list already over its capacity, 30 against 24, takes nothing and loses
    // nothing, and capacity 0 lets all 500 in.
    uint32_t added, total;
  } cases[] = {{20, 10, 24, 4, 24}, {24, 10, 24, 0, 24}, {0, 30, 24, 24, 24}, {30, 5, 24, 0, 30}, {200, 500, 0, 500, 700}};
  for (const Case& c : cases) {
    // The capacity is a uint8_t, which a stream would print as a character, so it is widened to
    // int first.
    SCOPED_TRACE(testing::Message() << c.held << " held, " << c.adding << " more, capacity " << int(c.capacity));
    CSupplyBoxList list;
    // Filled with capacity 0, so that a list can start out above the capacity under test. The held
    // crates are kind 0 and the added ones kind 1, so they cannot merge and the box count shows
    // whether a box was added.
    if (c.held > 0) list.Add(CSupplyBox(0, 1.0f, 100, c.held), 0);
    EXPECT_EQ(list.Add(CSupplyBox(1, 1.0f, 100, c.adding), c.capacity), c.added);
    EXPECT_EQ(list.GetTotalUnits(), c.total);
    EXPECT_EQ(list.GetCount(), (c.held > 0 ? 1u : 0u) + (c.added > 0 ? 1u : 0u)) << "nothing added leaves no box";
  }
}

TEST(SupplyBoxList, BoxesStandInDescendingValueAndOfEqualValueTheLaterFirst) {
  CSupplyBoxList list;
  list.InsertByValue(CSupplyBox(0, 5.0f, 1, 1));
  list.InsertByValue(CSupplyBox(1, 9.0f, 1, 1));
  list.InsertByValue(CSupplyBox(2, 1.0f, 1, 1));
  // Kind 3 equals the value of kind 0, which is already there, and goes in front of it. Kind 8
  // does the same to kind 1 at value 9, which gives 8, 1, 7, 3, 0, 2 from head to tail.
  list.InsertByValue(CSupplyBox(3, 5.0f, 1, 1));
  list.InsertByValue(CSupplyBox(7, 7.0f, 1, 1));
  list.InsertByValue(CSupplyBox(8, 9.0f, 1, 1));
  EXPECT_EQ(Contents(list), (std::vector<KindCount>{{8, 1}, {1, 1}, {7, 1}, {3, 1}, {0, 1}, {2, 1}}));
  // A second box of kind 0 stays a box of its own. Merging is the work of Add, so code that calls
  // InsertByValue directly can leave several boxes of one kind in a list.
  list.InsertByValue(CSupplyBox(0, 5.0f, 1, 1));
  EXPECT_EQ(list.GetCount(), 7u) << "inserting does not merge";
}

TEST(SupplyBoxList, TakingCratesSplitsBoxesAndRemovesEmptyOnes) {
  // Head first: 2 x kind 1 at 9, 3 x kind 0 at 5, 1 x kind 2 at 1.
  const CSupplyBoxList full = ListOf({CSupplyBox(0, 5.0f, 100, 3), CSupplyBox(1, 9.0f, 100, 2), CSupplyBox(2, 1.0f, 100, 1)});
  struct Case {
    const char* what;
    // The index counts crates from the head, not boxes. With boxes of 2, 3 and 1 crates, indexes 0
    // and 1 fall in the head box, 2 to 4 in the second and 5 in the tail.
    uint32_t index;
    uint32_t takenKind;
    std::vector<KindCount> left;
  } cases[] = {
      {"crate 0 is the head box's", 0, 1, {{1, 1}, {0, 3}, {2, 1}}},
      {"crate 2 is the second box's first", 2, 0, {{1, 2}, {0, 2}, {2, 1}}},
      {"crate 5 is the tail's only one", 5, 2, {{1, 2}, {0, 3}}},
      {"an index past the last crate takes from the tail", 40, 2, {{1, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taking a crate changes the list, so each case works on its own copy of the full one.
    CSupplyBoxList list = full;
    CSupplyBox taken;
    ASSERT_TRUE(list.TakeUnitAt(c.index, taken));
    EXPECT_EQ(taken.kind, c.takenKind);
    EXPECT_EQ(taken.count, 1);
    EXPECT_EQ(Contents(list), c.left);
  }

  CSupplyBoxList list = full;
  CSupplyBox out;
  // The tail box has a single crate, so taking it removes the box as well. That makes the kind 0
  // box the new tail, and RemoveTail then hands it over whole with its 3 crates.
  ASSERT_TRUE(list.TakeOneFromTail(out));
  EXPECT_EQ(out.kind, 2u);
  ASSERT_TRUE(list.RemoveTail(out));
  EXPECT_EQ(out.kind, 0u);
  EXPECT_EQ(out.count, 3);
  EXPECT_EQ(Contents(list), (std::vector<KindCount>{{1, 2}}));
  // With nothing to take, the three calls report false, so a caller must look at the result before
  // using the box it passed in.
  CSupplyBoxList empty;
  EXPECT_FALSE(empty.TakeUnitAt(0, out));
  EXPECT_FALSE(empty.TakeOneFromTail(out));
  EXPECT_FALSE(empty.RemoveTail(out));
}

// A list notes the kinds it holds at the first question after a change: after every kind of
// change its answers must be those of a look at its boxes.
TEST(SupplyBoxList, TheKindsAboardAreThoseOfTheBoxesAfterEveryChange) {
  // Receives whatever the taking calls hand out. Its content is not checked here, since only the
  // list's answers matter in this test.
  CSupplyBox out;
  struct Case {
    const char* what;
    std::function<void(CSupplyBoxList&)> change;
  } cases[] = {
      {"a new kind", [](CSupplyBoxList& l) { l.Add(CSupplyBox(13, 400.0f, 100, 1), 0); }},
      {"a merge", [](CSupplyBoxList& l) { l.Add(CSupplyBox(0, 2.0f, 100, 2), 0); }},
      {"an insert, also of a kind past the noted ones", [](CSupplyBoxList& l) {
         l.InsertByValue(CSupplyBox(20, 50.0f, 10, 1));
         l.InsertByValue(CSupplyBox(70, 1.0f, 1, 1));
       }},
      {"all units of a kind taken", [](CSupplyBoxList& l) { l.TakeUnits(CSupplyBox(14, 500.0f, 100, 3)); }},
      {"some units of a kind taken", [](CSupplyBoxList& l) { l.TakeUnits(CSupplyBox(0, 1.0f, 100, 1)); }},
      {"the last crate of a kind", [&out](CSupplyBoxList& l) { l.TakeOneOfKind(3, out); }},
      {"a crate by its number", [&out](CSupplyBoxList& l) { l.TakeUnitAt(0, out); }},
      {"a crate from the tail", [&out](CSupplyBoxList& l) { l.TakeOneFromTail(out); }},
      {"the tail box", [&out](CSupplyBoxList& l) { l.RemoveTail(out); }},
      {"the head box", [](CSupplyBoxList& l) { l.RemoveAt(l.GetHeadPosition()); }},
      {"everything of itself again", [](CSupplyBoxList& l) { l.AddAll(l, 0); }},
      {"a copy of another", [](CSupplyBoxList& l) { l = ListOf({CSupplyBox(6, 200.0f, 200, 1)}); }},
      {"a move from another", [](CSupplyBoxList& l) {
         CSupplyBoxList other = ListOf({CSupplyBox(7, 200.0f, 200, 1), CSupplyBox(26, 1500.0f, 10, 1)});
         // Makes the source note its kinds before the move. A note left behind by the move would
         // then give itself away in the check below.
         other.HasKind(7);
         l = std::move(other);
         // Whatever the moved-from list still holds, it answers for it.
         for (uint32_t kind : {7u, 26u}) {
           bool held = false;
           // The expected answer comes from the boxes themselves, because the test does not
           // presume that a moved-from list is empty.
           for (const CSupplyBox& box : other.GetBoxes()) held = held || box.kind == kind;
           EXPECT_EQ(other.HasKind(kind), held) << "the moved-from list, kind " << kind;
         }
       }},
      {"everything removed", [](CSupplyBoxList& l) { l.RemoveAll(); }},
  };
  // One list runs through the cases in order, so their sequence matters. By the time the head box
  // has been removed only the inserted kind 20 is left, which the next case doubles by adding the
  // list to itself.
  CSupplyBoxList list = ListOf({CSupplyBox(0, 1.0f, 100, 3), CSupplyBox(3, 30.0f, 100, 1), CSupplyBox(14, 500.0f, 100, 3),
                                CSupplyBox(21, 75.0f, 10, 2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t kind = 0; kind < 80; ++kind) list.HasKind(kind);  // noted before the change
    c.change(list);
    // The range reaches past kind 70, which an earlier case inserts, so kinds with high numbers
    // are asked about as well as those that were never aboard.
    for (uint32_t kind = 0; kind < 80; ++kind) {
      bool held = false;
      for (const CSupplyBox& box : list.GetBoxes()) held = held || box.kind == kind;
      EXPECT_EQ(list.HasKind(kind), held) << "kind " << kind;
    }
  }
}

TEST(SupplyBoxList, TakingUnitsOfAKind) {
  const CSupplyBoxList full = ListOf({CSupplyBox(0, 5.0f, 100, 3), CSupplyBox(1, 9.0f, 100, 2)});
  struct Case {
    uint32_t kind;
    uint16_t count;
    bool taken;
    std::vector<KindCount> left;
  } cases[] = {
      {0, 2, true, {{1, 2}, {0, 1}}},
      {0, 3, true, {{1, 2}}},
      {0, 4, false, {{1, 2}}},  // kept quirk: the box that held too few is gone all the same
      {7, 1, false, {{1, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " of kind " << c.kind);
    CSupplyBoxList list = full;
    // Only the kind and the count of the request select what is taken. Its value and contents are
    // 0 here and differ from the held boxes, yet the crates are found.
    EXPECT_EQ(list.TakeUnits(CSupplyBox(c.kind, 0.0f, 0, c.count)), c.taken);
    EXPECT_EQ(Contents(list), c.left);
  }
}

TEST(SupplyBoxList, CountsOfCratesByCategoryAndInAll) {
  // Kind 24 is of category 4, while kinds 4 and 33 are both of category 5. That makes 2 crates in
  // the one category and 3 + 1 = 4 in the other.
  CSupplyBoxList list = ListOf({CSupplyBox(24, 50.0f, 1, 2), CSupplyBox(4, 1.0f, 1, 3), CSupplyBox(33, 2000.0f, 1, 1)});
  EXPECT_EQ(list.GetTotalUnits(), 6u);
  EXPECT_EQ(list.GetUnitsOfCategory(4), 2u);
  EXPECT_EQ(list.GetUnitsOfCategory(5), 4u);
  EXPECT_EQ(list.GetUnitsOfCategory(0), 0u);
  // The comparison is strict: six crates are more than 5 but not more than 6.
  EXPECT_TRUE(list.HasMoreThan(5));
  EXPECT_FALSE(list.HasMoreThan(6));
  CSupplyBoxList other;
  // AddAll stops at the capacity handed in, so 4 of the 6 crates go over. It copies and does not
  // move, and the source keeps its crates.
  other.AddAll(list, 4);
  EXPECT_EQ(other.GetTotalUnits(), 4u) << "within the capacity";
  EXPECT_EQ(list.GetTotalUnits(), 6u) << "the other list is unchanged";
  // Source and target are the same list here, so the boxes change while they are being added. The
  // result must still be exactly twice the crates, merged into the same 3 boxes and not appended
  // as new ones.
  list.AddAll(list, 0);
  EXPECT_EQ(list.GetTotalUnits(), 12u) << "a list added to itself doubles";
  EXPECT_EQ(list.GetCount(), 3u);
}

TEST(SupplyBoxList, ACratesToolTipNamesItsGoodsAndAverageValue) {
  // The values set the order from head to tail: 2000, 500, 1.75, 0.5. Crate indexes are counted
  // along that order, so the two crates of kind 0 have indexes 2 and 3.
  const CSupplyBoxList list = ListOf({CSupplyBox(33, 2000.0f, 1, 1), CSupplyBox(27, 500.0f, 1, 1),
                                      CSupplyBox(0, 1.75f, 100, 2), CSupplyBox(9, 0.5f, 3, 1)});
  // Head first: the traitor, the officer, hard tack (crates 2 and 3), the unknown item.
  EXPECT_EQ(Describe(list, 0), "1 The Anglish Traitor, Avg Value: 2000");
  // The officer's text has no number in front, unlike the other goods tested here.
  EXPECT_EQ(Describe(list, 1), "Officer, Avg Value: 500");
  // The leading number is the contents of one crate, 100, and not the number of crates, 2. The
  // value is cut down to a whole number and not rounded: 1.75 shows as 1, and 12.9 further down as
  // 12.
  EXPECT_EQ(Describe(list, 2), "100 Hard Tack, Avg Value: 1");
  EXPECT_EQ(Describe(list, 3), "100 Hard Tack, Avg Value: 1");
  EXPECT_EQ(Describe(list, 4), "3 Unknown Item, Avg Value: 0");
  EXPECT_EQ(Describe(list, 5), "3 Unknown Item, Avg Value: 0") << "kept quirk: one past the last crate";
  EXPECT_EQ(Describe(list, 6), "(none)");
  EXPECT_EQ(Describe(CSupplyBoxList(), 0), "(none)");
  EXPECT_EQ(CSupplyBox(42, 10000.0f, 1, 1).Describe(), "1 Anglish Gold Horde, Avg Value: 10000");
  EXPECT_EQ(CSupplyBox(13, 12.9f, 50, 1).Describe(), "50 Sail repair kits, Avg Value: 12");
  EXPECT_EQ(CSupplyBox(kNoSpecialItemKind, 1.0f, 1, 1).Describe(), "1 , Avg Value: 1") << "an entry without an item";
  // Converting a float that does not fit to an integer is undefined in C++, so such values have to
  // be caught before the conversion: not-a-number shows as 0, and 1e30 is held at the greatest
  // 32-bit number.
  EXPECT_EQ(CSupplyBox(1, std::nanf(""), 1, 1).Describe(), "1 Meat, Avg Value: 0");
  EXPECT_EQ(CSupplyBox(1, 1e30f, 1, 1).Describe(), "1 Meat, Avg Value: 4294967295");
}

// Mended: boxes of no crates or of no goods kind are not taken, and an unlimited box stops at
// the most crates its count holds.
TEST(SupplyBoxList, NoCratesNoGoodsAndTooManyCratesAddNothing) {
  CSupplyBoxList list;
  EXPECT_EQ(list.Add(CSupplyBox(0, 1.0f, 100, 0), 0), 0u);
  EXPECT_EQ(list.Add(CSupplyBox(43, 1.0f, 1, 1), 0), 0u);
  EXPECT_EQ(list.Add(CSupplyBox(kNoSpecialItemKind, 1.0f, 1, 1), 0), 0u);
  EXPECT_EQ(list.GetCount(), 0u);
  // A box counts its crates in 16 bits, so even without a capacity it ends at 65535. After 65000
  // there is room for 535 of the next 1000, and after that for none. Without the stop the count
  // would wrap round to a small number.
  EXPECT_EQ(list.Add(CSupplyBox(0, 1.0f, 100, 65000), 0), 65000u);
  EXPECT_EQ(list.Add(CSupplyBox(0, 3.0f, 100, 1000), 0), 535u);
  EXPECT_EQ(list.GetTotalUnits(), 65535u);
  EXPECT_EQ(list.Add(CSupplyBox(0, 3.0f, 100, 1), 0), 0u);
  EXPECT_EQ(list.GetCount(), 1u);
}

// --- The cargo -----------------------------------------------------------------------------------

TEST(Cargo, ItemsGoToTheListOfTheirCategoryWithinTheHold) {
  // The capacity applies to each of the lists and not to the hold as a whole. The 5 crates of
  // ammunition therefore take no room from the supplies, of which 12 out of 20 fit.
  CCargo cargo(GetCargoCapacity(kClass10Gunner));
  EXPECT_EQ(cargo.AddItem(CSupplyBox(7, 10.0f, 100, 5)), 5u);
  EXPECT_EQ(cargo.AddItem(CSupplyBox(14, 10.0f, 1, 20)), 12u) << "a 10-gunner's lists hold 12 crates each";
  EXPECT_EQ(cargo.AddItem(CSupplyBox(5, 10.0f, 1, 1)), 1u);
  EXPECT_EQ(Contents(cargo.GetList(1)), (std::vector<KindCount>{{7, 5}}));
  EXPECT_EQ(Contents(cargo.GetList(2)), (std::vector<KindCount>{{14, 12}}));
  EXPECT_EQ(Contents(cargo.GetList(4)), (std::vector<KindCount>{{5, 1}})) << "other kinds go with the special items";
  EXPECT_TRUE(cargo.HasKind(7));
  EXPECT_TRUE(cargo.HasKind(5)) << "mended: found in the list it is filed in";
  EXPECT_FALSE(cargo.HasKind(6));
  // AddAll on a cargo sorts the boxes by category: kind 0 goes to list 0, and the two crates of
  // kind 24 join the crate of kind 5 in list 4, which makes 3 there.
  EXPECT_TRUE(cargo.AddAll(ListOf({CSupplyBox(0, 1.0f, 100, 2), CSupplyBox(24, 1.0f, 1, 2)})));
  EXPECT_EQ(cargo.GetList(0).GetTotalUnits(), 2u);
  EXPECT_EQ(cargo.GetList(4).GetTotalUnits(), 3u);
  // Gives Empty some gold to clear, so that it is seen to drop the gold along with the boxes.
  cargo.AddGold(40, nullptr);
  cargo.Empty();
  EXPECT_EQ(cargo.GetGold(), 0u);
  EXPECT_EQ(cargo.GetBoxCount(), 0u);
}

TEST(Cargo, WhatIsTakenAboardIsToldInTheReport) {
  struct Case {
    int list;
    std::vector<CSupplyBox> boxes;
    uint8_t capacity;
    // The text tells the crates taken aboard, not those offered: 9 crates against a capacity of 4
    // read as 4. One crate is written "A crate", more are written as a number, and boxes of
    // several kinds are summed into one phrase.
    const char* report;
  } cases[] = {
      {0, {CSupplyBox(0, 1.0f, 100, 1)}, 0, ", A crate of Rations"},
      {1, {CSupplyBox(7, 1.0f, 100, 2), CSupplyBox(6, 1.0f, 100, 1)}, 0, ", 3 crates of Ammunition"},
      {2, {CSupplyBox(12, 1.0f, 1, 9)}, 4, ", 4 crates of Supplies"},
      {3, {CSupplyBox(18, 1.0f, 1, 1)}, 0, ", A crate of Luxuries"},
      {4, {CSupplyBox(33, 2000.0f, 1, 1), CSupplyBox(25, 1.0f, 1, 1)}, 0, ", 2 crates of Special Items"},
      {0, {CSupplyBox(7, 1.0f, 100, 2)}, 0, ", 2 crates of Rations"},  // filed by the list, not the kind
      {1, {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    CCargo cargo(c.capacity);
    CSupplyBoxList boxes;
    // Gathered without a limit, so that the cargo's own capacity is the one that cuts the load
    // down.
    for (const CSupplyBox& box : c.boxes) boxes.Add(box, 0);
    std::string report;
    switch (c.list) {
      case 0: cargo.AddRations(boxes, &report); break;
      case 1: cargo.AddAmmunition(boxes, &report); break;
      case 2: cargo.AddSupplies(boxes, &report); break;
      case 3: cargo.AddLuxuries(boxes, &report); break;
      default: cargo.AddSpecialItems(boxes, &report); break;
    }
    EXPECT_EQ(report, c.report);
    // Shows that no box ended up in another list. This matters for the case that hands ammunition
    // to AddRations: the method called decides the list.
    EXPECT_EQ(cargo.GetBoxCount(), cargo.GetList(c.list).GetCount());
  }
  CCargo cargo(0);
  // The adders append to the text they are given. Gold puts no comma in front of itself while the
  // goods begin with one, so gold has to be added first for the sentence to read well.
  std::string report = "Sir, we picked up ";
  cargo.AddGold(150, &report);
  cargo.AddAmmunition(ListOf({CSupplyBox(7, 200.0f, 200, 2)}), &report);
  EXPECT_EQ(report, "Sir, we picked up 150 Gold, 2 crates of Ammunition");
  // An empty list must not leave a phrase such as "0 crates" behind. The null report in the next
  // call means that the goods are added without being told.
  cargo.AddRations(CSupplyBoxList(), &report);
  cargo.AddRations(ListOf({CSupplyBox(0, 1.0f, 100, 1)}), nullptr);
  EXPECT_EQ(report, "Sir, we picked up 150 Gold, 2 crates of Ammunition") << "nothing added, or no report";
}

TEST(Cargo, GoldAndWorth) {
  CCargo cargo(0);
  // The formula in the messages below also covers the empty cargo: floor((0 + 1) x 0.5) = 0.
  EXPECT_EQ(cargo.GetValue(), 0u);
  cargo.AddItem(CSupplyBox(7, 5.0f, 100, 3));
  EXPECT_EQ(cargo.GetValue(), 8u) << "floor((15 + 1) x 0.5)";
  cargo.AddItem(CSupplyBox(0, 0.5f, 100, 1));
  EXPECT_EQ(cargo.GetValue(), 8u) << "floor((15.5 + 1) x 0.5)";
  // The worth here is 3e38 x 200, far beyond what 32 bits hold. It is held at the greatest number,
  // because converting it directly would be undefined.
  cargo.AddItem(CSupplyBox(24, 3e38f, 1, 200));
  EXPECT_EQ(cargo.GetValue(), 0xFFFFFFFFu) << "a worth past all gold is all gold";
  // In 32 bits 0xFFFFFFF0 + 0x100 would wrap to 0xF0 and turn a fortune into small change.
  cargo.AddGold(0xFFFFFFF0u, nullptr);
  cargo.AddGold(0x100, nullptr);
  EXPECT_EQ(cargo.GetGold(), 0xFFFFFFFFu) << "mended: gold stops at the most it holds";
}

TEST(Cargo, TakingAShareOfAnotherCargoEmptiesIt) {
  struct Case {
    uint32_t divisor;
    uint16_t crates;
    // The share is the crates divided by the divisor, rounded down, but at least one crate of a
    // box that is held: 3 / 4 still gives 1, 9 / 4 gives 2.
    uint16_t share;
    uint32_t gold;
  } cases[] = {{4, 3, 1, 26}, {4, 9, 2, 26}, {4, 4, 1, 26}, {1, 9, 9, 101}, {0, 9, 9, 101}};  // 0: mended, as 1
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.crates << " crates over " << c.divisor);
    CCargo own(0), other(0);
    // The taker starts with one gold piece to show that the share is added to what it has: 1 + 100
    // / 4 = 26, or 1 + 100 = 101 for the whole.
    own.SetGold(1);
    other.SetGold(100);
    other.AddItem(CSupplyBox(7, 10.0f, 100, c.crates));
    // A single crate survives the division because of the least share of one, so the traitor comes
    // over even at a divisor of 4.
    other.AddItem(CSupplyBox(33, 2000.0f, 1, 1));
    own.TakeShareOf(other, c.divisor);
    EXPECT_EQ(own.GetGold(), c.gold);
    EXPECT_EQ(Contents(own.GetList(1)), (std::vector<KindCount>{{7, c.share}}));
    EXPECT_TRUE(own.HasKind(33));
    // The other cargo loses what was not shared too. At 9 crates over 4, two crates change hands
    // and the remaining 7 are gone, as are 75 of its 100 gold.
    EXPECT_EQ(other.GetGold(), 0u);
    EXPECT_EQ(other.GetBoxCount(), 0u);
  }
  // Taking a share ends with emptying the other cargo. If both are the same object, that would
  // wipe out the taker's own goods, so the call has to leave everything as it is.
  CCargo self(0);
  self.SetGold(8);
  self.AddItem(CSupplyBox(7, 10.0f, 100, 8));
  self.TakeShareOf(self, 4);
  EXPECT_EQ(self.GetGold(), 8u) << "a cargo takes no share of itself";
  EXPECT_EQ(self.GetList(1).GetTotalUnits(), 8u);
}

TEST(Cargo, UsingOneCrateAndTakingAListOfGoods) {
  CCargo cargo(0);
  cargo.AddItem(CSupplyBox(12, 1.0f, 1, 2));
  cargo.AddItem(CSupplyBox(14, 1.0f, 1, 1));
  // The first argument is the list and the second the kind, and both must match. List numbers
  // outside 0 to 4, such as the 5 and -1 below, are answered with false and not used as an index.
  EXPECT_TRUE(cargo.UseOne(2, 14));
  EXPECT_FALSE(cargo.UseOne(2, 14)) << "its only crate is used";
  EXPECT_FALSE(cargo.UseOne(1, 12)) << "another list";
  EXPECT_FALSE(cargo.UseOne(5, 12));
  EXPECT_FALSE(cargo.UseOne(-1, 12));
  EXPECT_TRUE(cargo.UseOne(2, 12));
  EXPECT_EQ(Contents(cargo.GetList(2)), (std::vector<KindCount>{{12, 1}}));

  cargo.AddItem(CSupplyBox(0, 1.0f, 100, 5));
  // The request is itself a list of boxes, of which kind and count matter. It leaves 5 - 2 = 3
  // crates of hard tack and uses up the last crate of kind 12, whose box goes with it.
  EXPECT_TRUE(cargo.TakeAll(ListOf({CSupplyBox(0, 0.0f, 0, 2), CSupplyBox(12, 0.0f, 0, 1)})));
  EXPECT_EQ(Contents(cargo.GetList(0)), (std::vector<KindCount>{{0, 3}}));
  EXPECT_EQ(cargo.GetList(2).GetCount(), 0u);
  // A false result does not undo anything. Kind 7 is not aboard, yet the crate of kind 0 is taken
  // and 3 become 2, so a caller that needs all or nothing has to check the goods beforehand.
  EXPECT_FALSE(cargo.TakeAll(ListOf({CSupplyBox(7, 0.0f, 0, 1), CSupplyBox(0, 0.0f, 0, 1)})));
  EXPECT_EQ(Contents(cargo.GetList(0)), (std::vector<KindCount>{{0, 2}})) << "the takes that can go on do";
}

// --- Special items and capacity ------------------------------------------------------------------

TEST(SpecialItems, TheTableByItemNumber) {
  struct Case {
    int32_t number;
    // The kind of a real item is its number plus 30: item 1 is kind 31 and item 12 is kind 42. The
    // higher numbers tried here, even 200, get an entry with kNoSpecialItemKind and not a null
    // pointer.
    uint32_t kind;
    const char* name;
    float value;
  } cases[] = {{1, 31, "Crucial Anglish Supplies", 1000.0f}, {3, 33, "The Anglish Traitor", 2000.0f},
               {9, 39, "Ghost Ship Gold", 1.0f},          {12, 42, "Anglish Gold Horde", 10000.0f},
               {13, kNoSpecialItemKind, "", 1.0f},        {16, kNoSpecialItemKind, "", 1.0f},
               {17, kNoSpecialItemKind, "", 1.0f},        {200, kNoSpecialItemKind, "", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const MissionSpecialItem* item = GetMissionSpecialItem(c.number);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, c.kind);
    EXPECT_EQ(item->name, c.name);
    EXPECT_EQ(item->value, c.value);
    EXPECT_EQ(item->contents, 1);
    EXPECT_EQ(item->count, 1);
  }
  // Zero and negative numbers have no entry at all, so callers must check for null before they use
  // the item.
  EXPECT_EQ(GetMissionSpecialItem(0), nullptr);
  EXPECT_EQ(GetMissionSpecialItem(-5), nullptr);
}

TEST(SpecialItems, AnItemIsOneCrateOfTheSpecialItemsListWithinItsCapacity) {
  CCargo hold(static_cast<uint8_t>(GetCargoCapacity(kClass10Gunner)));
  // Kind 24 is of category 4 and the mission item of category 5, but both are filed in list 4.
  // Twelve ordinary crates are therefore enough to leave no room for the item.
  for (int i = 0; i < 12; ++i) ASSERT_EQ(hold.AddItem(CSupplyBox(24, 50.0f, 1, 1)), 1u);
  EXPECT_EQ(hold.AddItem(GetMissionSpecialItem(3)->Box()), 0u) << "a full special-items list takes no item";
  EXPECT_FALSE(hold.HasKind(33));

  CCargo roomy(0);
  EXPECT_EQ(roomy.AddItem(GetMissionSpecialItem(3)->Box()), 1u);
  EXPECT_TRUE(roomy.HasKind(33));
  EXPECT_EQ(Contents(roomy.GetList(4)), (std::vector<KindCount>{{33, 1}}));
  // The entry is there, so Box can be called on it, but its kind names no goods and the list turns
  // it away even though there is no limit.
  EXPECT_EQ(roomy.AddItem(GetMissionSpecialItem(14)->Box()), 0u) << "an entry without an item gives no crate";
  EXPECT_TRUE(roomy.UseOne(4, 33));
}

TEST(CargoCapacity, EachClassHoldsItsCratesPerList) {
  // Indexed by class code. Codes 10 to 14 hold 0, and so does a code far past the table, which a
  // cargo then reads as having no limit.
  const uint16_t expected[] = {24, 22, 20, 18, 16, 14, 12, 28, 26, 28, 0, 0, 0, 0, 0};
  for (uint32_t classCode = 0; classCode < 15; ++classCode)
    EXPECT_EQ(GetCargoCapacity(classCode), expected[classCode]) << classCode;
  EXPECT_EQ(GetCargoCapacity(0xFFFFFFFFu), 0);
  // The capacity is handed over as a byte. The greatest number in the table above is 28, so the
  // cast loses nothing.
  CCargo canoe(static_cast<uint8_t>(GetCargoCapacity(kClassCanoe)));
  EXPECT_EQ(canoe.AddItem(CSupplyBox(0, 1.0f, 100, 300)), 300u) << "capacity 0 is no limit";
}

// --- The cargo record ----------------------------------------------------------------------------

// A box as the record holds it, value given by its bits.
struct RawBox {
  uint8_t kind;
  // Kept as bits so that a test can put a NaN, an infinity or a negative worth into a record
  // exactly as it stands.
  uint32_t valueBits;
  uint8_t count, contents;
};
// Copies the bit pattern without converting the number: 1.0f gives 0x3F800000. Reading the float
// through an integer pointer instead would break the aliasing rules.
uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}
// Lays out a record by hand, apart from the code under test: four bytes of gold, one byte for the
// number of boxes, then 7 bytes a box. A declared count of 0 or more replaces the true one, to
// make a header that does not match its boxes.
std::vector<uint8_t> Record(uint32_t gold, std::initializer_list<RawBox> boxes, int declared = -1) {
  plat::ByteWriter out;
  out.u32(gold);
  out.u8(static_cast<uint8_t>(declared >= 0 ? declared : static_cast<int>(boxes.size())));
  for (const RawBox& b : boxes) {
    out.u8(b.kind);
    out.u32(b.valueBits);
    out.u8(b.count);
    out.u8(b.contents);
  }
  return out.data();
}

// Gold 1234; hard tack and meat, shot, and the traitor.
CCargo SampleCargo() {
  CCargo cargo(0);
  cargo.SetGold(1234);
  cargo.AddItem(CSupplyBox(0, 1.0f, 100, 2));
  cargo.AddItem(CSupplyBox(1, 3.5f, 50, 4));
  cargo.AddItem(CSupplyBox(7, 200.0f, 200, 2));
  cargo.AddItem(GetMissionSpecialItem(3)->Box());
  return cargo;
}

TEST(CargoRecord, TheWriterWritesTheRecordsBytesAndEmptiesTheLists) {
  CCargo cargo = SampleCargo();
  plat::ByteWriter out;
  // The writer has to append. A byte that was in the buffer before must still be in front of the
  // record afterwards.
  out.u8(0xEE);  // the ship record's bytes before it
  std::string error;
  ASSERT_TRUE(cargo.Write(out, &error)) << error;
  // The lists follow each other by index, and within a list the boxes go from tail to head, so the
  // cheapest comes first. Numbers have their low byte first: 1234 is 0x04D2 and is written D2 04
  // 00 00, and 200.0f is 0x43480000, written 00 00 48 43.
  const std::vector<uint8_t> expected = {
      0xEE, 0xD2, 0x04, 0x00, 0x00, 0x04,                           // gold 1234, four boxes
      0x00, 0x00, 0x00, 0x80, 0x3F, 0x02, 0x64,                     // rations from the tail: hard tack
      0x01, 0x00, 0x00, 0x60, 0x40, 0x04, 0x32,                     // then meat, 3.5
      0x07, 0x00, 0x00, 0x48, 0x43, 0x02, 0xC8,                     // ball shot, 200
      0x21, 0x00, 0x00, 0xFA, 0x44, 0x01, 0x01,                     // the traitor, 2000
  };
  EXPECT_EQ(out.data(), expected);
  // Writing takes the boxes out of the cargo. Code that still needs the goods afterwards has to
  // copy the cargo first or read the record back.
  EXPECT_EQ(cargo.GetBoxCount(), 0u);
  EXPECT_EQ(cargo.GetGold(), 1234u) << "the gold stays";

  CCargo empty(0);
  plat::ByteWriter nothing;
  ASSERT_TRUE(empty.Write(nothing, &error));
  EXPECT_EQ(nothing.data(), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

TEST(CargoRecord, ReadBackTheGoodsStayAndTheSpecialItemsAreLost) {
  CCargo cargo = SampleCargo();
  cargo.AddItem(CSupplyBox(30, 4.0f, 1, 1));
  cargo.AddItem(CSupplyBox(7, 100.0f, 200, 2));  // merged: 4 crates at 150
  plat::ByteWriter out;
  std::string error;
  ASSERT_TRUE(cargo.Write(out, &error)) << error;
  out.u8(0x99);  // whatever follows the record stays for its reader

  CCargo read(0);
  // Reading adds to the goods already aboard: this crate and the record's 2 make the 3 crates of
  // hard tack checked below.
  read.AddItem(CSupplyBox(0, 1.0f, 100, 1));
  plat::ByteReader in(out.data());
  ASSERT_TRUE(read.Read(in, 0, &error)) << error;
  EXPECT_EQ(in.remaining(), 1u);
  EXPECT_EQ(read.GetGold(), 1234u);
  EXPECT_EQ(Contents(read.GetList(0)), (std::vector<KindCount>{{1, 4}, {0, 3}})) << "merged with what was held";
  EXPECT_EQ(Contents(read.GetList(1)), (std::vector<KindCount>{{7, 4}}));
  // The two lots of shot were merged before the writing, (2 x 200 + 2 x 100) / 4 = 150, and the
  // record brings that mean back unchanged.
  EXPECT_EQ(read.GetList(1).GetBoxes().front().value, 150.0f);
  EXPECT_EQ(read.GetList(1).GetBoxes().front().contents, 200);
  EXPECT_EQ(read.GetList(4).GetCount(), 0u) << "the traitor and the kind-30 box are dropped";

  // Within a capacity, in the order written.
  CCargo small(3);
  // The hard tack comes first in the record, so its 2 crates go in and leave room for 1 of the 4
  // crates of meat. The list itself still stands by value, with the meat at its head.
  plat::ByteReader again(out.data());
  ASSERT_TRUE(small.Read(again, 0, &error));
  EXPECT_EQ(Contents(small.GetList(0)), (std::vector<KindCount>{{1, 1}, {0, 2}}));
}

TEST(CargoRecord, SellingAllTurnsEveryBoxIntoGold) {
  CCargo cargo(0);
  cargo.AddItem(CSupplyBox(12, 5.0f, 1, 1));
  // Half the value is rounded for a single crate and then multiplied by the count, so a worth of
  // 0.9 brings nothing however many crates there are. Kinds 33 and 30, which a plain reading
  // drops, are paid for here.
  const std::vector<uint8_t> bytes =
      Record(100, {{0, Bits(9.0f), 3, 100}, {33, Bits(2000.0f), 1, 1}, {30, Bits(1.0f), 2, 1}, {7, Bits(0.9f), 5, 1}});
  plat::ByteReader in(bytes);
  std::string error;
  ASSERT_TRUE(cargo.Read(in, 1, &error)) << error;
  EXPECT_EQ(cargo.GetGold(), 100u + 15u + 1000u + 2u) << "floor(4.5 + 0.5) x 3, then 1000, 1 x 2 and 0 x 5";
  EXPECT_EQ(Contents(cargo.GetList(2)), (std::vector<KindCount>{{12, 1}})) << "what was held stays";
  EXPECT_EQ(cargo.GetList(0).GetCount() + cargo.GetList(1).GetCount() + cargo.GetList(4).GetCount(), 0u);
}

// Whatever a reading leaves writes a record that reads back either way: the record's gold
// stands beside the goods the hold held and the goods it brought, and gives way to them.
TEST(CargoRecord, AHoldReadWholeWritesARecordThatReadsBothWays) {
  constexpr uint32_t kMostGold = std::numeric_limits<uint32_t>::max();
  struct Case {
    const char* what;
    uint8_t sellAll;
    std::vector<uint8_t> record;
    // With M for the most gold, the first case needs room for 80 + 10 and ends at M - 90. In the
    // second the shot is already sold, so M - 10 + 10 = M gives way by 80 alone. A sum with room
    // to spare, such as 1234, is left as it is.
    uint32_t expected;
  };
  // The hold's own goods sell for 2 x floor(40.5) = 80; the record's crate of shot for 10.
  const Case cases[] = {
      {"kept beside the hold's goods", 0, Record(kMostGold - 10, {{7, Bits(20.0f), 1, 200}}), kMostGold - 90},
      {"sold beside the hold's goods", 1, Record(kMostGold - 10, {{7, Bits(20.0f), 1, 200}}), kMostGold - 80},
      {"a record of all the gold and no goods", 0, Record(kMostGold, {}), kMostGold - 80},
      {"gold that fits stays", 0, Record(1234, {{7, Bits(20.0f), 1, 200}}), 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCargo hold(18);
    hold.AddItem(CSupplyBox(14, 80.0f, 1, 2));
    plat::ByteReader in(c.record);
    std::string error;
    ASSERT_TRUE(hold.Read(in, c.sellAll, &error)) << error;
    EXPECT_EQ(hold.GetGold(), c.expected);
    EXPECT_TRUE(hold.HasKind(14)) << "the goods stay";
    plat::ByteWriter out;
    ASSERT_TRUE(hold.Write(out, &error)) << error;
    // Reading with sellAll set is the harder test: the goods turn into gold on top of the record's
    // own, and a sum past 32 bits would have the record refused.
    for (const uint8_t sellAll : {uint8_t{0}, uint8_t{1}}) {
      CCargo next(18);
      // A reader moves on as it reads, so both passes get a fresh one at the start of the same
      // bytes.
      plat::ByteReader back(out.data());
      EXPECT_TRUE(next.Read(back, sellAll, &error)) << int{sellAll} << ": " << error;
    }
  }
}

TEST(CargoRecord, BadRecordsAreRefusedAndLeaveTheCargoAsItWas) {
  const uint32_t nan = Bits(std::numeric_limits<float>::quiet_NaN());
  const uint32_t inf = Bits(std::numeric_limits<float>::infinity());
  // Two boxes need 14 bytes. Dropping the last byte leaves 13, so the header is still whole and
  // the fault shows only when the boxes are measured against what remains.
  std::vector<uint8_t> cutShort = Record(7, {{0, Bits(1.0f), 2, 100}, {1, Bits(2.0f), 1, 100}});
  cutShort.pop_back();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Records are refused whether the goods are kept or sold. The case of too much gold needs
    // selling, though: 0xFFFFFF00 leaves room for 255, and the crate worth 1000 would bring 500.
    uint8_t sellAll;
    const char* says;
  } cases[] = {
      {"no bytes", {}, 0, "need 5 bytes, 0 remain"},
      {"half the gold", {1, 2}, 0, "need 5 bytes, 2 remain"},
      {"no box count", {1, 2, 3, 4}, 0, "need 5 bytes, 4 remain"},
      {"the last byte missing", cutShort, 0, "2 boxes need 14 bytes, 13 remain"},
      {"more boxes than bytes", Record(7, {{0, Bits(1.0f), 2, 100}}, 255), 0, "255 boxes need 1785 bytes, 7 remain"},
      {"a kind past the special items", Record(7, {{0, Bits(1.0f), 2, 100}, {43, Bits(1.0f), 1, 1}}), 0,
       "box 2 of 2: kind 43 names no goods"},
      {"kind 255", Record(7, {{255, Bits(1.0f), 1, 1}}), 1, "kind 255 names no goods"},
      {"a box of no crates", Record(7, {{7, Bits(1.0f), 0, 1}}), 0, "holds no crates"},
      {"a worth that is no number", Record(7, {{7, nan, 1, 1}}), 0, "which is no sum of gold"},
      {"an infinite worth", Record(7, {{7, inf, 1, 1}}), 1, "which is no sum of gold"},
      {"a negative worth", Record(7, {{7, Bits(-1.0f), 1, 1}}), 1, "which is no sum of gold"},
      {"a worth past all gold", Record(7, {{24, Bits(4294967296.0f), 1, 1}}), 0, "which is no sum of gold"},
      {"goods sold for more than all gold", Record(0xFFFFFF00u, {{24, Bits(1000.0f), 1, 1}}), 1,
       "more gold than a cargo holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCargo cargo = SampleCargo();
    // Makes the gold 1235, which no record below carries, so gold taken over from a refused record
    // would show.
    cargo.AddGold(1, nullptr);
    plat::ByteReader in(c.bytes);
    std::string error;
    EXPECT_FALSE(cargo.Read(in, c.sellAll, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with these words.
    EXPECT_EQ(error.rfind("The cargo record is refused: ", 0), 0u) << error;
    EXPECT_EQ(in.position(), 0u) << "the reader stays where the record began";
    EXPECT_EQ(cargo.GetGold(), 1235u);
    // Some records have a good first box ahead of the bad one. Its crates must not be aboard
    // either, so the whole record has to be checked before the cargo is touched.
    EXPECT_EQ(Contents(cargo.GetList(0)), (std::vector<KindCount>{{1, 4}, {0, 2}}));
    EXPECT_EQ(cargo.GetBoxCount(), 4u);
  }
  // The edges that are still good: the greatest worth below all gold, kinds 30 to 42.
  CCargo cargo(0);
  // Floats just below 2^32 are 256 apart, which makes 4294967040 the last one that still fits into
  // 32 bits. A worth of 0, a count of 255 and contents of 0 are allowed as well.
  const std::vector<uint8_t> edge = Record(0, {{29, Bits(4294967040.0f), 1, 255}, {42, Bits(0.0f), 255, 0}});
  plat::ByteReader in(edge);
  std::string error;
  EXPECT_TRUE(cargo.Read(in, 0, &error)) << error;
  // Both boxes pass the checks, but kind 42 is a special item and is dropped when the goods are
  // kept, so only the kind 29 box remains.
  EXPECT_EQ(cargo.GetBoxCount(), 1u);
}

TEST(CargoRecord, ACargoTheRecordCannotHoldIsNotWritten) {
  struct Case {
    const char* what;
    std::vector<CSupplyBox> boxes;
    const char* says;
  } cases[] = {
      {"a box of 256 crates", {CSupplyBox(0, 1.0f, 100, 256)}, "holds 256 crates, more than 255"},
      {"contents of 300", {CSupplyBox(0, 1.0f, 300, 1)}, "holds 300, more than 255"},
      {"a worth that is no number", {CSupplyBox(0, std::nanf(""), 1, 1)}, "which is no sum of gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCargo cargo(0);
    cargo.SetGold(5);
    // The cargo itself takes these boxes, since it has no limit and its counts and contents are
    // wider than the record's single bytes. The limits of the record come into play at the
    // writing.
    for (const CSupplyBox& box : c.boxes) cargo.AddItem(box);
    plat::ByteWriter out;
    std::string error;
    EXPECT_FALSE(cargo.Write(out, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The checks come before the first byte and before the first box is removed. A refusal
    // therefore leaves neither half a record in the buffer nor a cargo with goods missing.
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(cargo.GetBoxCount(), c.boxes.size()) << "the cargo keeps its goods";
  }
  // 256 boxes: more than the record's count can say. A hold of many boxes can only be built by
  // inserting them, since a list merges crates of one kind.
  CCargo crowded(0);
  for (int i = 0; i < 256; ++i) crowded.GetList(0).InsertByValue(CSupplyBox(0, static_cast<float>(i), 1, 1));
  plat::ByteWriter out;
  std::string error;
  EXPECT_FALSE(crowded.Write(out, &error));
  EXPECT_NE(error.find("256 boxes, more than 255"), std::string::npos) << error;
  EXPECT_EQ(crowded.GetBoxCount(), 256u);
  CSupplyBox dropped;
  // One box fewer brings the number to 255, the most a byte can say. The refused attempt wrote
  // nothing, so the same buffer is used again and ends up with 5 + 255 x 7 = 1790 bytes.
  crowded.GetList(0).RemoveTail(dropped);
  EXPECT_TRUE(crowded.Write(out, &error)) << "255 boxes fit";
  EXPECT_EQ(out.size(), 5u + 255u * 7u);
}

}  // namespace
