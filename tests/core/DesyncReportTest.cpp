// The desync report's pieces: the ring of the last ticks' per-mobile checksums, and comparing
// two reports field by field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DesyncReport.h"
#include "sim/MobileFields.h"
#include "tests/sim/SimTestWorld.h"

namespace {

TEST(DesyncRing, KeepsTheLastTicksOldestFirstAndBeginsAgainForANewMission) {
  simtest::SimFixture f;
  CMobileObject* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 90);
  desync::CChecksumRing ring;
  for (uint32_t t = 0; t < desync::kRingTicks + 5; ++t) {
    f.Place(*ship, {1000 + static_cast<int32_t>(t), 1000});
    ring.Record(t, f.mobiles);
  }
  std::vector<const desync::TickChecksums*> ticks = ring.Ticks();
  ASSERT_EQ(ticks.size(), desync::kRingTicks);
  EXPECT_EQ(ticks.front()->tick, 5u);
  EXPECT_EQ(ticks.back()->tick, desync::kRingTicks + 4);
  ASSERT_EQ(ticks.back()->mobiles.size(), 1u);
  EXPECT_EQ(ticks.back()->mobiles[0].second, MobileFieldChecksum(*ship));
  EXPECT_NE(ticks.front()->mobiles[0].second, ticks.back()->mobiles[0].second) << "the ship moved";
  ring.Record(3, f.mobiles);
  ticks = ring.Ticks();
  ASSERT_EQ(ticks.size(), 1u) << "an earlier tick is a new mission's";
  EXPECT_EQ(ticks[0]->tick, 3u);
}

TEST(DesyncCompare, NamesTheFirstTickMobileAndFieldApart) {
  desync::Report a;
  a.ring = {{7, {{0, 1}, {1, 2}, {2, 3}}}, {8, {{0, 1}, {1, 2}, {2, 4}}}};
  a.mobiles = {{0, "First", {{"x", "1"}, {"y", "2"}}}, {2, "Third", {{"x", "5"}, {"hits", "3"}}}};
  desync::Report b = a;
  EXPECT_EQ(desync::Compare(a, b), desync::kAgree);
  struct Case {
    const char* name;
    std::function<void(desync::Report&)> change;
    const char* said;
  };
  const Case cases[] = {
      {"a field of a mobile the rings hold apart", [](desync::Report& r) {
         r.ring[1].mobiles[2].second = 9;
         r.mobiles[1].fields[1].second = "4";
       },
       "first difference at tick 8: mobile 2 (Third)\nfield hits: 3 in A, 4 in B\n"},
      {"a mobile only one ring holds", [](desync::Report& r) { r.ring[0].mobiles.pop_back(); },
       "first difference at tick 7: mobile 2 (Third)\nits fields agree now\n"},
      {"rings that agree and fields that do not", [](desync::Report& r) { r.mobiles[0].fields[0].second = "0"; },
       "the rings agree; now: mobile 0 (First)\nfield x: 1 in A, 0 in B\n"},
      {"a mobile gone", [](desync::Report& r) { r.mobiles.pop_back(); },
       "the rings agree; now: mobile 2 (Third)\nthe mobile is only in report A\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desync::Report changed = a;
    c.change(changed);
    EXPECT_EQ(desync::Compare(a, changed), c.said);
  }
  EXPECT_EQ(desync::PathBeside("/d/OutOfSync-20000101-000000.txt"), "/d/OutOfSync-20000101-000000-mobiles.txt");
}

}  // namespace
