// The waypoint route: taking over a record, advancing round the closed list of points, arrival
// with and without a relocated point, bearings across the east-west seam, and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "scene/RouteDrawing.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "sim/SimMath.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;
// The current and next index.
using Step = std::pair<uint16_t, uint16_t>;

// Every point listed gets the same wait; entries beyond the count keep what the record starts
// with. The list has to fit the record's arrays, since nothing here checks its length.
WaypointRouteRecord Record(std::initializer_list<IntPoint> points, uint16_t wait = 0) {
  WaypointRouteRecord r;
  for (const IntPoint& p : points) {
    r.points[r.count] = p;
    r.waits[r.count] = wait;
    ++r.count;
  }
  return r;
}

// The answer of Assign is dropped on purpose: a single point makes it answer false and still
// leaves a route of one point, which the drawing test uses. The wait floor is off, so the waits
// stay 0.
CWaypointRoute RouteOf(std::initializer_list<IntPoint> points) {
  CWaypointRoute route;
  route.Assign(Record(points), false);
  return route;
}

Step Indices(const CWaypointRoute& route) { return {route.GetCurrentIndex(), route.GetNextIndex()}; }

// The sea point the world's search finds next on open sea: 640 units from the centre at the
// bearing of the table's next word.
IntPoint NextRelocation(const CRandomTable& random, const IntPoint& centre) {
  // Drawing from a copy leaves the game's own cursor where it was, so a test can work out the
  // expected point first and then let the route make the same draw.
  CRandomTable copy = random;
  const double bearing = static_cast<double>(static_cast<float>(copy.Word()) * kRandomWordScale) * kTwoPi;
  // Bearing 0 is north and y grows southwards, hence sine for x and minus cosine for y: a quarter
  // turn gives (x + 640, y). The result is not wrapped at the seam, so the centre must lie more
  // than 640 units from it.
  return {RoundHalfAway(centre.x + CWaypointRoute::kRelocationRadius * std::sin(bearing)),
          RoundHalfAway(centre.y - CWaypointRoute::kRelocationRadius * std::cos(bearing))};
}

TEST(Route, AssignTakesTheRecordOverAndRestartsAtTheFirstPoint) {
  CWaypointRoute route = RouteOf({{0, 0}, {100, 0}, {100, 100}});
  // Moves the indices off their start, so that a refused record that still reset them would show.
  route.Advance();
  WaypointRouteRecord tooMany = Record({{0, 0}, {1, 1}});
  tooMany.count = 11;
  EXPECT_FALSE(route.Assign(tooMany, true));
  EXPECT_EQ(route.GetCount(), 3) << "refused: nothing changed";
  EXPECT_EQ(Indices(route), Step(1, 2));

  WaypointRouteRecord waits = Record({{10, 10}, {20, 20}, {30, 30}});
  // With the floor of 32, the waits 0 and 31 are raised and 40 stays. The fives lie beyond the
  // three points in use.
  waits.waits = {0, 40, 31, 5, 5, 5, 5, 5, 5, 5};
  EXPECT_TRUE(route.Assign(waits, true));
  EXPECT_EQ(Indices(route), Step(0, 1));
  EXPECT_EQ(route.GetWait(0), 32);
  EXPECT_EQ(route.GetWait(1), 40);
  EXPECT_EQ(route.GetWait(2), 32);
  EXPECT_EQ(route.GetCurrentWait(), 32);
  EXPECT_EQ(*route.GetCurrentPoint(), (IntPoint{10, 10}));
  EXPECT_EQ(*route.GetNextPoint(), (IntPoint{20, 20}));
  // The same record goes in again. Reading 0 back also shows that the floor was applied to the
  // route's own waits and not to the caller's record.
  EXPECT_TRUE(route.Assign(waits, false));
  EXPECT_EQ(route.GetWait(0), 0) << "without the floor the waits stay";

  // A false answer has two meanings: a count of 11 leaves the old route as it was, while a single
  // point replaces it and leaves no next point.
  EXPECT_FALSE(route.Assign(Record({{5, 5}}), true)) << "one point is no route to follow";
  EXPECT_EQ(route.GetCount(), 1);
  EXPECT_EQ(route.GetNextPoint(), nullptr);
  route.Clear();
  EXPECT_EQ(route.GetCurrentPoint(), nullptr);
  EXPECT_EQ(route.GetCurrentWait(), 0);
}

// Both indices move together and each wraps by itself: with three points (1, 2) is followed by (2,
// 0) and then (0, 1). A new route stands at (0, 1), which the lists leave out because they begin
// after the first Advance.
TEST(Route, AdvancingGoesRoundThePointsAndWrapsToTheFirst) {
  struct Case {
    std::initializer_list<IntPoint> points;
    std::vector<Step> steps;
  } cases[] = {
      {{{0, 0}, {100, 0}, {100, 100}}, {{1, 2}, {2, 0}, {0, 1}, {1, 2}}},
      {{{0, 0}, {100, 0}}, {{1, 0}, {0, 1}, {1, 0}}},  // back and forth
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    CWaypointRoute route = RouteOf(c.points);
    SCOPED_TRACE(testing::Message() << int(route.GetCount()) << " points");
    for (const auto& step : c.steps) {
      route.Advance();
      EXPECT_EQ(Indices(route), step);
    }
  }
}

// Index -1 stands for the last point, here 2, and index 3 is refused as one past the end. The
// floor of Assign does not apply here: a wait of 7 stays 7.
TEST(Route, ASetWaitAddressesAPointOrTheLast) {
  CWaypointRoute route = RouteOf({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(route.SetWait(30000, -1));
  EXPECT_EQ(route.GetWait(2), 30000);
  EXPECT_TRUE(route.SetWait(7, 0));
  EXPECT_EQ(route.GetWait(0), 7);
  EXPECT_FALSE(route.SetWait(9, 3));
  CWaypointRoute empty;
  EXPECT_FALSE(empty.SetWait(9, -1)) << "no last point to address";
}

// From x 8100 to x 100 the direct way is 8000 units west, but across the seam it is 192 units
// east, so the bearing is 90. In the south-west case both distances come to 100.5, which gives
// exactly 225.
TEST(Route, TheBearingToTheNextPointTakesTheShorterWayRoundTheWorld) {
  SimFixture f;  // 8192 units wide
  struct Case {
    const char* what;
    DoublePoint from;
    IntPoint next;
    double bearing;
  } cases[] = {
      {"north", {1000, 1000}, {1000, 500}, 0.0},
      {"east", {1000, 1000}, {1500, 1000}, 90.0},
      {"south", {1000, 1000}, {1000, 1500}, 180.0},
      {"west", {1000, 1000}, {500, 1000}, 270.0},
      {"north-east", {1000, 1000}, {1100, 900}, 45.0},
      {"east across the seam", {8100, 1000}, {100, 1000}, 90.0},
      {"west across the seam", {100, 1000}, {8100, 1000}, 270.0},
      {"south-west across the seam", {50.5, 949.5}, {8142, 1050}, 225.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first point only fills the current place; the bearing is taken from the position passed
    // in, not from that point.
    const CWaypointRoute route = RouteOf({{0, 0}, c.next});
    EXPECT_NEAR(route.GetBearingToNext(c.from), c.bearing, 1e-9);
  }
  // A route without a next point answers 0.0, the same number as due north, so the value alone
  // does not tell the two apart.
  CWaypointRoute none;
  EXPECT_EQ(none.GetBearingToNext({1, 1}), 0.0);
}

// The limit itself does not count: 12.0 units is still under way and 11.99 has arrived. With true
// as the second argument an arrival advances the route and leaves its points alone.
TEST(Route, ArrivalIsWithinTwelveUnitsAndMovesTheRouteOn) {
  SimFixture f;
  struct Case {
    const char* what;
    DoublePoint at;
    bool arrived;
  } cases[] = {
      {"12 units away", {1012.0, 1000.0}, false},
      {"11.99 units away", {1011.99, 1000.0}, true},
      {"on the point", {1000.0, 1000.0}, true},
      {"far", {1500.0, 1500.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWaypointRoute route = RouteOf({{0, 0}, {1000, 1000}, {2000, 1000}});
    EXPECT_EQ(route.CheckArrival(c.at, true), c.arrived);
    EXPECT_EQ(Indices(route), c.arrived ? Step(1, 2) : Step(0, 1));
  }
  // Across the seam, and arriving at the last point goes on with the first.
  CWaypointRoute route = RouteOf({{4, 500}, {8190, 500}});
  EXPECT_TRUE(route.CheckArrival({5.0, 500.0}, true)) << "9 units away across the seam";
  EXPECT_EQ(Indices(route), Step(1, 0));
  // The next point is now the first one at x 4, which is 8192 - 8191 + 4 = 5 units away across the
  // seam.
  EXPECT_TRUE(route.CheckArrival({8191.0, 500.0}, true));
  EXPECT_EQ(Indices(route), Step(0, 1));
  EXPECT_FALSE(CWaypointRoute().CheckArrival({0.0, 0.0}, true)) << "no next point";
}

// With false as the second argument an arrival replaces the next point by one 640 units away and
// keeps the indices. Only when no such point can be found does the route advance as usual, and the
// arrival is reported either way.
TEST(Route, AWanderingMobilesReachedPointMovesToTheSeaFurtherOn) {
  SimFixture f;
  CWaypointRoute route = RouteOf({{0, 0}, {3000, 3000}, {5000, 3000}});
  // This has to come before CheckArrival, which uses up the table word the expected point is built
  // from.
  const IntPoint expected = NextRelocation(f.random, {3000, 3000});
  const uint16_t cursor = f.random.Cursor();
  EXPECT_TRUE(route.CheckArrival({3005.0, 3000.0}, false));
  EXPECT_EQ(Indices(route), Step(0, 1)) << "the indices stay";
  EXPECT_EQ(*route.GetNextPoint(), expected);
  // Rounding each coordinate can shift the point by up to about 0.71 units, so the distance is 640
  // only to within 1.
  EXPECT_NEAR(GetWrappedDistance({3000.0, 3000.0}, {double(expected.x), double(expected.y)}), 640.0, 1.0);
  EXPECT_EQ(f.random.Cursor(), (cursor + 1) % CRandomTable::kSize) << "the bearing is the game's draw";

  // Land all round: the search finds nothing, and the route moves on instead.
  std::string error;
  plat::ByteWriter land;
  for (uint32_t v : {64u, 64u, 1u, 0u}) land.u32(v);
  land.u16(5);
  for (uint8_t b : {0x00, 0x0F, 0xFF, 0x50, 0x00}) land.u8(b);  // every tile plain land
  plat::ByteReader in(land.data());
  ASSERT_TRUE(f.theLand.ReadTileList(in, error)) << error;
  f.sim.worldSize = {4096, 4096};
  // A copy is needed, because the point is compared again after the route has moved on. Standing
  // exactly on it makes the arrival certain.
  const IntPoint before = *route.GetNextPoint();
  EXPECT_TRUE(route.CheckArrival({double(before.x), double(before.y)}, false));
  EXPECT_EQ(Indices(route), Step(1, 2));
  EXPECT_EQ(*route.GetCurrentPoint(), before);

  // Without a world, too.
  f.sim.world = nullptr;
  const uint16_t still = f.random.Cursor();
  EXPECT_TRUE(route.CheckArrival({5000.0, 3000.0}, false));
  EXPECT_EQ(Indices(route), Step(2, 0));
  EXPECT_EQ(f.random.Cursor(), still) << "no world, no draw";
}

TEST(Route, TheNextPointCanBeMovedOrSet) {
  SimFixture f;
  CWaypointRoute route = RouteOf({{0, 0}, {3000, 3000}});
  // The centre is the one handed in, not the next point at (3000, 3000), so the two cannot be
  // mixed up unnoticed.
  const IntPoint expected = NextRelocation(f.random, {1000, 2000});
  EXPECT_TRUE(route.RelocateNext({1000, 2000}));
  EXPECT_EQ(*route.GetNextPoint(), expected);
  EXPECT_EQ(*route.GetCurrentPoint(), (IntPoint{0, 0}));
  EXPECT_TRUE(route.SetNextPoint({77, 88}));
  EXPECT_EQ(*route.GetNextPoint(), (IntPoint{77, 88}));

  f.sim.world = nullptr;
  EXPECT_FALSE(route.RelocateNext({1000, 2000}));
  EXPECT_EQ(*route.GetNextPoint(), (IntPoint{77, 88})) << "nothing changed";
  CWaypointRoute none;
  EXPECT_FALSE(none.SetNextPoint({1, 1}));
  EXPECT_FALSE(none.RelocateNext({1, 1}));
}

// The origin (1000, 2000) is taken off each point, so the corners fall on (10, 10), (50, 10) and
// (50, 50) in the picture. The line is probed halfway along each leg, clear of the marks.
TEST(Route, TheDrawingIsOneLineWithTheFirstAndLastPointsMarked) {
  std::vector<uint16_t> pixels(64 * 64, 0);
  const plat::PixelView picture{pixels.data(), 64, 64, 64};
  plat::DeviceContext dc = plat::DeviceContext::forPicture(picture);
  const plat::ColorRef pen = plat::rgb(0xF0, 0xF0, 0x90);
  dc.selectPen(plat::Pen::solid(pen));
  // An unusual colour, so that a drawing that left its own background colour behind would be
  // noticed.
  const plat::ColorRef background = plat::rgb(1, 2, 3);
  dc.setBkColor(background);

  const CWaypointRoute route = RouteOf({{1010, 2010}, {1050, 2010}, {1050, 2050}});
  ASSERT_TRUE(scene::DrawRoute(route, dc, {1000, 2000}));
  EXPECT_EQ(picture.at(30, 10), pen.pixel()) << "the line";
  EXPECT_EQ(picture.at(50, 30), pen.pixel());
  // The mark reaches two pixels each way from its point, 8 to 12 here, and covers the line at its
  // centre. Pixel 13 is the first one outside.
  for (auto [x, y] : {std::pair{8, 8}, std::pair{12, 12}, std::pair{10, 10}})
    EXPECT_EQ(picture.at(x, y), plat::rgb(141, 162, 245).pixel()) << x << ", " << y;
  for (auto [x, y] : {std::pair{48, 48}, std::pair{52, 52}, std::pair{50, 50}})
    EXPECT_EQ(picture.at(x, y), plat::rgb(249, 111, 91).pixel()) << x << ", " << y;
  EXPECT_NE(picture.at(13, 13), plat::rgb(141, 162, 245).pixel()) << "5 x 5";
  EXPECT_EQ(dc.bkColor(), background) << "the background colour is given back";

  std::vector<uint16_t> blank(64 * 64, 0);
  plat::DeviceContext other = plat::DeviceContext::forPicture({blank.data(), 64, 64, 64});
  // With the origin at (0, 0) the point lies inside the picture, so a mark drawn for it would
  // show. Having nothing to draw still counts as success.
  EXPECT_TRUE(scene::DrawRoute(RouteOf({{10, 10}}), other, {0, 0})) << "one point draws nothing";
  EXPECT_TRUE(scene::DrawRoute(CWaypointRoute(), other, {0, 0}));
  EXPECT_EQ(blank, std::vector<uint16_t>(64 * 64, 0));
}

}  // namespace
