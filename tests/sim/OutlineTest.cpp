// Hull outlines: the built-in table, turning to a heading, placing in the world, the section
// and hull polygons and the bounds, against points computed by hand.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>

#include "sim/OutlineMgr.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

// The expected points are written to two decimals, so 1e-4 leaves room for float rounding in the
// turned points but not for a wrong digit.
void ExpectPoint(const DoublePoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-4);
  EXPECT_NEAR(p.y, y, 1e-4);
}

struct OutlineFixture : ::testing::Test {
  SimWorld w;
  // Each call adds another ship to the same world and returns a reference into that ship's trial
  // outline. Nothing here calls Update, so the tests rely on AddShip leaving the outline turned
  // and placed.
  const CPolygon2D& HullAt(double heading, int32_t nation = 0, int32_t classCode = kClass120Gunner) {
    CMobileShip* ship = w.AddShip(classCode, {1000, 1000}, heading, nation);
    return ship->GetTrialOutline()->GetHullPolygon();
  }
};

TEST_F(OutlineFixture, A120GunnerHeadingNorthLiesAlongTheYAxis) {
  const CPolygon2D& hull = HullAt(0.0);
  // World y runs down, so a point ahead of the centre has the smaller y: the bow lies 30.78 ahead,
  // 1000 - 30.78 = 969.22. Points run from the bow (0) down the port side (1 to 4) to the stern
  // (5) and back up the starboard side (6 to 9), so 9 faces 1.
  ExpectPoint(hull.GetPoint(0), 1000.0, 969.22);   // bow, north of the centre
  ExpectPoint(hull.GetPoint(5), 1000.0, 1037.63);  // stern
  ExpectPoint(hull.GetPoint(1), 992.21, 974.58);   // port shoulder, to the west
  ExpectPoint(hull.GetPoint(9), 1007.79, 974.58);  // starboard shoulder, mirrored
  // Mobile 0 is the ship HullAt has just added, the first in this world.
  const plat::Rect& bounds = w.container->GetMobile(0)->GetTrialOutline()->GetBounds();
  EXPECT_EQ(bounds.left, 988);
  EXPECT_EQ(bounds.right, 1011);
  EXPECT_EQ(bounds.top, 969);
  EXPECT_EQ(bounds.bottom, 1037);
}

TEST_F(OutlineFixture, TurningToAHeadingRotatesClockwiseFromNorth) {
  // An outline point (x, y), with y ahead and x to starboard, lands at X + x cos h + y sin h and Y
  // - y cos h + x sin h. The port shoulder (-7.79, 25.42) at heading 90 gives 1000 + 25.42 =
  // 1025.42 and 1000 - 7.79 = 992.21.
  struct Case {
    double heading;
    double bowX, bowY, portX, portY;
  } cases[] = {
      {90.0, 1030.78, 1000.0, 1025.42, 992.21},   // east: port side to the north
      {180.0, 1000.0, 1030.78, 1007.79, 1025.42},  // south: port side to the east
      {270.0, 969.22, 1000.0, 974.58, 1007.79},    // west: port side to the south
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const CPolygon2D& hull = HullAt(c.heading);
    ExpectPoint(hull.GetPoint(0), c.bowX, c.bowY);
    ExpectPoint(hull.GetPoint(1), c.portX, c.portY);
  }
}

TEST_F(OutlineFixture, BoundsTruncateTowardsZero) {
  CMobileShip* ship = w.AddShip(kClass120Gunner, {1000, 1000}, 90.0);
  const plat::Rect& b = ship->GetTrialOutline()->GetBounds();
  EXPECT_EQ(b.left, 962);   // 962.37 from the stern
  EXPECT_EQ(b.right, 1030);  // 1030.78 at the bow
  EXPECT_EQ(b.top, 988);
  EXPECT_EQ(b.bottom, 1011);
  // The size is the difference of the truncated bounds, not the true length: 1030 - 962 = 68,
  // though bow to stern measures 68.41. Width runs along world x, so it is the ship's length only
  // while she heads east or west.
  OutlineSize size = ship->GetOutlineSize();
  EXPECT_EQ(size.width, 68);
  EXPECT_EQ(size.height, 23);
}

TEST_F(OutlineFixture, NationsWithoutAnOutlineOfTheirOwnSailNationZeros) {
  // The three ships share position, heading and class, so only the table entry can make their bows
  // differ. Equal entries go through the same arithmetic, which is why an exact comparison holds.
  const DoublePoint own = HullAt(0.0, 0).GetPoint(0);
  const DoublePoint pirate = HullAt(0.0, 2).GetPoint(0);
  const DoublePoint darn = HullAt(0.0, 1).GetPoint(0);
  EXPECT_EQ(own, pirate) << "nation 2 has no 120-gunner outline";
  EXPECT_NE(own, darn) << "nation 1 has its own";
  // Any pair without an entry must still get a usable hull. At heading 0 a bow ahead of the centre
  // has y below 1000.
  for (int32_t nation = 0; nation < 14; ++nation) {
    for (int32_t cls = 0; cls <= kClassLaunch; ++cls) {
      SCOPED_TRACE(testing::Message() << nation << "/" << cls);
      EXPECT_LT(HullAt(0.0, nation, cls).GetPoint(0).y, 1000.0) << "every hull has its bow ahead";
    }
  }
}

TEST(OutlineTable, SixPointOutlinesMirrorThePortSideAndRunTheCentreline) {
  const COutlineMgr::COutline* o = COutlineMgr::FindOutline(COutlineMgr::GetNationBase(0) + kClass10Gunner);
  ASSERT_NE(o, nullptr);
  // For i = 1, point 9 mirrors point 1 and point 10 lies between them on the centreline; for i = 4
  // these are points 6 and 13. Ten hull points and four centreline points make the count of 14.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o->points[10 - i].x, -o->points[i].x);
    EXPECT_EQ(o->points[10 - i].y, o->points[i].y);
    EXPECT_EQ(o->points[9 + i].x, 0.0f) << "bow and stern on the centreline: the centreline is x0";
    EXPECT_EQ(o->points[9 + i].y, o->points[i].y);
  }
  EXPECT_FLOAT_EQ(o->points[0].y, 13.87f);
  EXPECT_EQ(o->count, 14);
}

TEST(OutlineTable, TenPointOutlinesKeepBothSidesAndMidpointsWhenOffCentre) {
  // Icebergs and canoes belong to no nation: their class code is the key itself, with no nation
  // base added.
  const COutlineMgr::COutline* berg = COutlineMgr::FindOutline(kClassIcebergLarge);
  ASSERT_NE(berg, nullptr);
  EXPECT_FLOAT_EQ(berg->points[6].x, 13.23f) << "not mirrored";
  // x0 differs from x5: point 10 is the midpoint of points 1 and 9.
  EXPECT_FLOAT_EQ(berg->points[10].x, (-17.31f + 23.28f) * 0.5f);
  EXPECT_FLOAT_EQ(berg->points[10].y, 41.7f);
  // The canoe's bow and stern share an x of 0.03, not 0, so this tells a centreline taken from x0
  // apart from one assumed to be zero.
  const COutlineMgr::COutline* canoe = COutlineMgr::FindOutline(kClassCanoe);
  ASSERT_NE(canoe, nullptr);
  EXPECT_FLOAT_EQ(canoe->points[11].x, 0.03f) << "x0 equals x5: the centreline is x0";
  EXPECT_FLOAT_EQ(canoe->points[11].y, 3.49f);
}

TEST(OutlineTable, EveryListedOutlineExistsUnderItsKey) {
  struct Listed {
    int32_t nation;
    std::initializer_list<int32_t> classes;
  } listed[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {4, {3, 4, 5, 7, 9}},
      {5, {3, 4, 5, 7, 9}},                {8, {3, 4, 7, 8, 9}},                {7, {3, 4, 7}},
  };
  // The rows hold 10 + 10 + 5 + 5 + 5 + 3 = 38 outlines, and the five classes without a nation
  // bring the total to 43.
  int count = 0;
  for (const Listed& l : listed) {
    for (int32_t c : l.classes) {
      EXPECT_NE(COutlineMgr::FindOutline(COutlineMgr::GetNationBase(l.nation) + c), nullptr) << l.nation << "/" << c;
      ++count;
    }
  }
  for (int32_t c = kClassCanoe; c <= kClassIcebergSmall; ++c, ++count) EXPECT_NE(COutlineMgr::FindOutline(c), nullptr);
  EXPECT_EQ(count, 43);
  // The lookup itself does not fall back: a missing key gives null, although a ship of nation 2
  // sails with nation 0's outline.
  EXPECT_EQ(COutlineMgr::FindOutline(COutlineMgr::GetNationBase(2) + 0), nullptr);
  // Keys of nations and classes never collide with each other or with the codes 10..14.
  for (int32_t a = 0; a < 14; ++a)
    for (int32_t b = a + 1; b < 14; ++b) EXPECT_GE(std::abs(COutlineMgr::GetNationBase(a) - COutlineMgr::GetNationBase(b)), 10);
  // Bases ten apart leave room for class codes 0 to 9. Nation 0's base must also clear the codes
  // used without a base, or its class 0 could share a key with one of them.
  EXPECT_GT(COutlineMgr::GetNationBase(0), kClassIcebergSmall);
  // The table has already answered lookups by now, so this is a repeated build, and it must still
  // report success.
  EXPECT_TRUE(COutlineMgr::BuildOutlines());
  COutlineMgr::FreeOutlines();
  EXPECT_NE(COutlineMgr::FindOutline(kClassWhaleLarge), nullptr) << "other games in the process keep their tables";
}

TEST_F(OutlineFixture, SectionsTellWhichPartOfTheHullAPointIsIn) {
  CMobileShip* ship = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0);
  const COutlineMgr& o = *ship->GetTrialOutline();
  // Between the bow section 0 and the stern section 7, odd numbers lie to port and even ones to
  // starboard. The end points sit just inside the hull: 972.0 is between the bow at 969.22 and the
  // shoulders at 974.58, and 1037.2 is just short of the stern at 1037.63.
  struct Case {
    DoublePoint p;
    int section;
  } cases[] = {
      {{1000.5, 972.0}, 0},  // just aft of the bow
      {{995.0, 983.0}, 1},   // port, fore
      {{1005.0, 983.0}, 2},  // starboard, fore
      {{991.0, 1000.0}, 3},  // port, middle
      {{1009.0, 1000.0}, 4},
      {{994.0, 1025.0}, 5},
      {{1006.0, 1025.0}, 6},
      {{1000.5, 1037.2}, 7},  // the stern
      {{1020.0, 1000.0}, -1},  // off the hull
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(o.FindSectionContaining(c.p), c.section);
  }
  EXPECT_EQ(o.GetOutlineKey(), COutlineMgr::GetNationBase(0) + kClass120Gunner);
}

TEST_F(OutlineFixture, HeelShiftMovesTheHullAsternAndCopiesKeepEverything) {
  CMobileShip* ship = w.AddShip(kClass38Gunner, {500, 500}, 0.0);
  COutlineMgr& o = *ship->GetTrialOutline();
  const double before = o.GetTurnedPoint(0).y;
  // A heel this close to zero must leave the points untouched to the last bit, hence the exact
  // comparison below.
  o.ShiftForHeel(1e-8);
  EXPECT_EQ(o.GetTurnedPoint(0).y, before) << "no heel, no shift";
  o.ShiftForHeel(0.5);
  // Turned points keep y pointing north, so at heading 0 a smaller y is a move astern.
  EXPECT_NEAR(o.GetTurnedPoint(0).y, before - 11.75, 1e-4);
  // The shift changes only the turned points; placing carries it into the hull polygon and the
  // bounds before they are copied.
  o.PlaceInWorld();
  COutlineMgr copy;
  EXPECT_FALSE(copy.Update()) << "no owner, no update";
  EXPECT_EQ(copy.GetOutlineKey(), 0);
  copy.CopyFrom(o);
  EXPECT_EQ(copy.GetBounds(), o.GetBounds());
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(copy.GetHullPolygon().GetPoint(i), o.GetHullPolygon().GetPoint(i));
  // Point 1 of section 7 is hull point 5, the stern, so this ties the copied sections to the
  // copied hull.
  EXPECT_EQ(copy.GetSectionPolygon(7).GetPoint(1), o.GetHullPolygon().GetPoint(5));
}

// Every bit of two outlines: turned points, polygons and bounds.
void ExpectSameBits(const COutlineMgr& a, const COutlineMgr& b) {
  // Comparing bits tells 0.0 from -0.0, which == would call equal.
  auto same = [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); };
  for (int i = 0; i < COutlineMgr::kPointCount; ++i) {
    const C3dVector& p = a.GetTurnedPoint(i);
    const C3dVector& q = b.GetTurnedPoint(i);
    EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y) && same(p.z, q.z)) << "turned point " << i;
  }
  for (uint32_t i = 0; i < COutlineMgr::kHullPointCount; ++i) {
    const DoublePoint& p = a.GetHullPolygon().GetPoint(i);
    const DoublePoint& q = b.GetHullPolygon().GetPoint(i);
    EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y)) << "hull point " << i;
  }
  for (int s = 0; s < COutlineMgr::kSectionCount; ++s)
    for (uint32_t j = 0; j < 4; ++j) {
      const DoublePoint& p = a.GetSectionPolygon(s).GetPoint(j);
      const DoublePoint& q = b.GetSectionPolygon(s).GetPoint(j);
      EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y)) << "section " << s << " point " << j;
    }
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
}

// An outline that keeps its last points when its inputs have not changed must hold, after any
// change, exactly what an outline made afresh holds.
TEST_F(OutlineFixture, AnUpdateHoldsWhatAFreshOutlineMakesAfterAnyChange) {
  CMobileShip* ship = w.AddShip(kClass120Gunner, {1000, 1000}, 30.0);
  // The other ship differs in class, nation, position and heading, so a copy of her outline shares
  // none of the inputs of the ship under test.
  CMobileShip* other = w.AddShip(kClass38Gunner, {1400, 1200}, 200.0, 1);
  AttitudeRecord& a = *ship->GetAttitude();
  COutlineMgr& o = *ship->GetTrialOutline();
  // The steps build on one another and their order matters. Heading -0 follows heading 0 because
  // the two compare equal yet can turn points to different bits. In the last step the ship stands
  // where the copied outline was placed, so a matching position alone must not keep the copied
  // points.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"heading", [&] { a.heading = 33.25; }},
      {"position", [&] { a.newX += 0.5; }},
      {"heading and position", [&] { a.heading = 181.0; a.newY -= 7.0; }},
      {"a heading of 0", [&] { a.heading = 0.0; }},
      {"a heading of -0", [&] { a.heading = -0.0; }},
      {"the heel shift", [&] { o.ShiftForHeel(0.5); }},
      {"the heel shift, placed", [&] { o.ShiftForHeel(0.5); o.PlaceInWorld(); }},
      {"the nation's outline", [&] { ship->SetNation(1); }},
      {"a copy of another ship's outline", [&] { o.CopyFrom(*other->GetTrialOutline()); }},
      {"back where the copy was placed", [&] { a.newX = 1400.0; a.newY = 1200.0; o.CopyFrom(*other->GetTrialOutline()); }},
  };
  // The hull and bounds, whose placing number the ship pass trusts to change with them.
  auto placed = [&o] {
    std::string bits;
    for (uint32_t i = 0; i < COutlineMgr::kHullPointCount; ++i)
      bits += std::to_string(std::bit_cast<uint64_t>(o.GetHullPolygon().GetPoint(i).x)) + "," +
              std::to_string(std::bit_cast<uint64_t>(o.GetHullPolygon().GetPoint(i).y)) + " ";
    const plat::Rect& b = o.GetBounds();
    return bits + std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.right) + " " +
           std::to_string(b.bottom);
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Taken before the change, so the comparison spans both the change and the Update after it.
    const std::string before = placed();
    const uint64_t placing = o.GetPlacing();
    step.change();
    o.Update();
    COutlineMgr fresh;
    // The owner must be set first: without one, Update returns false and makes no outline.
    fresh.SetOwner(ship);
    fresh.Update();
    ExpectSameBits(o, fresh);
    // The rule runs one way: a moved hull needs a new number, but a new number does not prove a
    // move. A heel shift that is placed and then undone by Update can end on the same hull.
    if (placed() != before) {
      EXPECT_NE(o.GetPlacing(), placing) << "the hull moved, the number stayed";
    }
    EXPECT_NE(fresh.GetPlacing(), o.GetPlacing()) << "every outline's numbers are its own";
  }
  const uint64_t placing = o.GetPlacing();
  o.Update();
  EXPECT_EQ(o.GetPlacing(), placing) << "nothing changed, the number stays";
}

// The section polygons are placed only when asked for, and must then be those of the last
// placing: made from the points turned then, at the position placed then, whatever wrote the
// points or copied the outline since.
TEST_F(OutlineFixture, SectionsAskedForLateAreThoseOfTheLastPlacing) {
  CMobileShip* ship = w.AddShip(kClass74Gunner, {2000, 2000}, 40.0);
  AttitudeRecord& a = *ship->GetAttitude();
  auto same = [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); };
  // The sections an outline placed now has, from its turned points and the owner's position.
  auto placed = [&](const COutlineMgr& o) {
    std::array<std::array<DoublePoint, 4>, COutlineMgr::kSectionCount> points{};
    for (int s = 0; s < COutlineMgr::kSectionCount; ++s)
      for (int j = 0; j < 4; ++j) {
        // Each section is four indices into the turned points, centreline points included.
        const C3dVector& p = o.GetTurnedPoint(COutlineMgr::SectionPointIndices()[s][j]);
        // The coordinates are widened to double before the sum, and y is subtracted because world
        // y runs down. The results are compared bit for bit, so the arithmetic has to match that
        // of the placing.
        points[s][j] = {a.newX + static_cast<double>(p.x), a.newY - static_cast<double>(p.y)};
      }
    return points;
  };
  struct Case {
    const char* what;
    std::function<void(COutlineMgr&)> after;  // what happens between the placing and the question
  } cases[] = {
      {"nothing", [](COutlineMgr&) {}},
      {"a turn, not placed", [](COutlineMgr& o) { o.SetHeading(95.5); }},
      {"a heel shift, not placed", [](COutlineMgr& o) { o.ShiftForHeel(0.5); }},
      {"a turn and a heel shift", [](COutlineMgr& o) { o.SetHeading(300.0); o.ShiftForHeel(0.25); }},
      {"a placing at the same position", [](COutlineMgr& o) { o.PlaceInWorld(); }},
      {"one section asked for, then a turn", [](COutlineMgr& o) {
         // Asking for one section must not leave the other seven to be made from the points of the
         // later turn.
         o.GetSectionPolygon(3);
         o.SetHeading(12.0);
       }},
      {"a contact classified, then a heel shift", [](COutlineMgr& o) {
         o.FindSectionContaining({2000.25, 2000.0});
         o.ShiftForHeel(0.5);
       }},
      {"a copy of another outline, then copied back", [&](COutlineMgr& o) {
         o.GetSectionPolygon(6);
         // The placing has to survive the trip through another outline, while the original is
         // overwritten by a ship at a different position and heading.
         COutlineMgr keep;
         keep.CopyFrom(o);
         o.CopyFrom(*w.AddShip(kClass38Gunner, {3000, 3000}, 10.0)->GetTrialOutline());
         o.CopyFrom(keep);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COutlineMgr o;
    o.SetOwner(ship);
    // Update reads heading and position from the owner, so both are set again before each case
    // places its outline.
    a.heading = 40.0;
    a.newX = 2000.25;
    o.Update();
    // Worked out before the case runs, since it reads the live turned points, which a later turn
    // or heel shift overwrites.
    const auto expected = placed(o);
    COutlineMgr copy;
    // Copied before any section has been asked for, so the copy must carry what it needs to place
    // them later by itself.
    copy.CopyFrom(o);
    c.after(o);
    // The copy taken before asks only after the original changed: it keeps the placing too.
    for (const COutlineMgr* outline : {&o, &copy})
      for (int s = 0; s < COutlineMgr::kSectionCount; ++s)
        for (uint32_t j = 0; j < 4; ++j) {
          const DoublePoint& p = outline->GetSectionPolygon(s).GetPoint(j);
          EXPECT_TRUE(same(p.x, expected[s][j].x) && same(p.y, expected[s][j].y)) << "section " << s << " point " << j;
        }
    // The point is the ship's centre; original and copy must agree on its section even after a
    // change that reached only the original.
    EXPECT_EQ(o.FindSectionContaining({2000.25, 2000.0}), copy.FindSectionContaining({2000.25, 2000.0}));
  }
}

}  // namespace
