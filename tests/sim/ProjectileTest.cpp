// Projectiles in flight: the launch and its scatter from the game random table, the steps per
// axis, the trace of each tick's path and what it hits, the east-west seam, the end of a flight,
// the gun shot's streak, and the list that owns them all.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "scene/ShotDrawing.h"
#include "platform/Surface.h"
#include "sim/GunShot.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

constexpr double kNorth = 0.0;
constexpr double kEast = 90.0 * kDegreesToRadians;
constexpr double kSouth = 180.0 * kDegreesToRadians;
constexpr double kWest = 270.0 * kDegreesToRadians;

// A projectile of a kind the tests choose (the hooks come with their Part).
class CTestProjectile final : public CProjectile {
 public:
  // Sets the kind directly, so a test can put a hook or a shot into the list without launching it.
  CTestProjectile(uint16_t owner, uint32_t kind) : CProjectile(owner) { kind_ = kind; }
};

// Traces a stretch between two points as a tick's flight does.
class CTracer final : public CProjectile {
 public:
  // The tracer is never launched or put into a list; a test calls Trace on it with end points of
  // its own choice.
  CTracer() : CProjectile(1) {}
  using CProjectile::Trace;
};

// A mobile that notes every point it is asked about; it is hit at one chosen point, or at all.
class CPointRecorder final : public CMobileObject {
 public:
  explicit CPointRecorder(uint16_t id) : CMobileObject(id, kClass120Gunner, 1, 1, false) {}
  // The point is noted before the answer is given, so a point that misses shows up in the record
  // as well as the one that hits.
  bool HitTestPoint(CProjectile*, const IntPoint& p) override {
    asked.push_back(p);
    return hitEverywhere || (hitAt.has_value() && *hitAt == p);
  }
  std::vector<IntPoint> asked;
  std::optional<IntPoint> hitAt;
  bool hitEverywhere = false;
};

// A projectile that notes its steps in a shared log, and on its step may cut a ship's line out
// of the list or ask to be removed.
class CLoggedProjectile final : public CProjectile {
 public:
  CLoggedProjectile(uint16_t owner, uint32_t kind, int name, std::vector<int>& log) : CProjectile(owner), name_(name), log_(&log) {
    kind_ = kind;
  }
  // Returning true tells the list that this projectile is finished. The name is logged first, so
  // the log shows the order of steps even for a projectile that goes away during its own step.
  bool Step() override {
    log_->push_back(name_);
    // The cut may delete this very projectile: nothing of it is read after.
    const bool finished = remove;
    // Runs while the list is in the middle of StepAll, which is the case these tests are after:
    // the list must cope with losing an entry before, at or after the one being stepped.
    if (cut != nullptr) list->CutGrapplingLine(*cut);
    return finished;
  }
  int Name() const { return name_; }
  CProjectileList* list = nullptr;
  const CMobileObject* cut = nullptr;
  bool remove = false;

 private:
  int name_;
  std::vector<int>* log_;
};

struct ProjectileFixture : ::testing::Test {
  // Moves the cursor so that the next launch is scattered by (sx, sy), each -5..4.
  void AimScatter(int sx, int sy) {
    // A launch takes each scatter as entry % 10 - 5, so a scatter of -5 needs an entry ending in 0
    // and one of 0 an entry ending in 5. Two rounds of the table are enough to try each cursor
    // position.
    for (int n = 0; n < 2 * CRandomTable::kSize; ++n) {
      // Both looked-up indices are wrapped, because the pair a launch reads may run over the end
      // of the table.
      const int c = f.random.Cursor();
      if (f.random.Entry((c + 1) % CRandomTable::kSize) % 10 == sx + 5 &&
          f.random.Entry((c + 2) % CRandomTable::kSize) % 10 == sy + 5)
        return;
      f.random.Word();
    }
    // This failure does not stop the test; the launch that follows would go on with whatever
    // scatter comes next.
    ADD_FAILURE() << "no entries for a scatter of " << sx << ", " << sy;
  }
  // A recorder awake at a point, its hull placed there, in the active set.
  CPointRecorder* Recorder(IntPoint at, double heading = 90.0) {
    auto* r = f.Register(new CPointRecorder(f.container->NewId()), at);
    // EXPECT is used here because gtest's ASSERT macros return without a value and cannot stand in
    // a function that returns a pointer.
    EXPECT_TRUE(r->SetActiveByDistance(0));
    f.Turn(*r, heading);
    // The first recorder becomes the player if there is none yet. A test that wants another mobile
    // as the player must make it so before calling this.
    if (SimPlayerMobile() == nullptr) f.MakePlayer(r);  // the active set is built round a player
    EXPECT_TRUE(f.container->RebuildActiveSet());
    return r;
  }
  static const plat::Rect& Bounds(const CMobileObject& m) { return m.GetCommittedOutline()->GetBounds(); }
  // A gun shot fired without scatter and handed to the list.
  CGunShot* FireUnscattered(uint16_t owner, DoublePoint origin, double heading, double elevation = 0.0,
                            uint32_t shotType = 0) {
    // Must come directly before Fire: the next two table entries are the scatter, so a draw in
    // between would shift the shot.
    AimScatter(0, 0);
    auto shot = std::make_unique<CGunShot>(owner);
    shot->Fire(6, shotType, origin, heading, elevation, false);
    // Taken before the move, since the list owns the shot from then on. The pointer is good only
    // until the list removes the shot.
    CGunShot* p = shot.get();
    f.theProjectiles.Append(std::move(shot));
    return p;
  }
  // Steps the list until it is empty; the ticks it took.
  int FlyOut(int most = 100) {
    // The count includes the step in which the last projectile leaves. The limit keeps a
    // projectile that never ends from hanging the test; the result is then the limit itself, which
    // fails the callers' checks.
    int ticks = 0;
    while (f.theProjectiles.GetCount() != 0 && ticks < most) {
      f.theProjectiles.StepAll();
      ++ticks;
    }
    return ticks;
  }
  size_t Effects(SeaEffect kind) const {
    size_t n = 0;
    for (const auto& e : f.host.effects) n += e.first == kind ? 1 : 0;
    return n;
  }

  simtest::SimFixture f;
};

// --- Launch --------------------------------------------------------------------------------------

TEST_F(ProjectileFixture, TheLaunchScattersByTheNextTwoEntriesThemselvesAndWrapsTheCursor) {
  const uint16_t cursor = f.random.Cursor();
  const uint16_t state = f.random.StateWord();
  CGunShot shot(1);
  EXPECT_EQ(shot.Fire(6, 0, {1000.0, 2000.0}, kEast, 0.0, false), 1u);
  // The first entry scatters x and the second y. Each is a whole number from -5 to 4 added to the
  // origin.
  const DoublePoint start{f.random.Entry(cursor + 1) % 10 - 5 + 1000.0, f.random.Entry(cursor + 2) % 10 - 5 + 2000.0};
  EXPECT_EQ(shot.GetPosition(), start);
  EXPECT_EQ(shot.GetOrigin(), start) << "the trail starts where the scatter put the shot";
  EXPECT_EQ(f.random.Cursor(), cursor + 2);
  EXPECT_EQ(f.random.StateWord() & 0x800, state & 0x800) << "the scatter takes no part in the first-draw rule";

  while (f.random.Cursor() != CRandomTable::kSize - 1) f.random.Word();
  // The cursor now stands on the last entry, so the two draws are entries 0 and 1 and the cursor
  // ends on 1.
  CGunShot wrapped(1);
  wrapped.Fire(6, 0, {1000.0, 2000.0}, kEast, 0.0, false);
  EXPECT_EQ(wrapped.GetPosition(), (DoublePoint{f.random.Entry(0) % 10 - 5 + 1000.0, f.random.Entry(1) % 10 - 5 + 2000.0}));
  EXPECT_EQ(f.random.Cursor(), 1);
}

TEST_F(ProjectileFixture, AShotsRowStepsAndEdgeFollowFromItsTypeHeadingAndElevation) {
  // Steps are the distance to the target along the main axis divided by the full speed, rounded to
  // nearest. A ball flies 18.75 a tick: 100 / 18.75 = 5.33 gives 5, elevation 5 makes it 200 and
  // 10.67 gives 11, and at 45 degrees 70.7 / 18.75 = 3.77 gives 4.
  struct Case {
    const char* what;
    bool battery;
    bool carronade;
    uint32_t shotType;
    DoublePoint origin;
    double heading;
    double elevation;
    // The target is laid from the unscattered origin, so a scatter against the heading lengthens
    // the way: 105 / 18.75 = 5.6 gives 6 steps instead of 5.
    int scatterX;
    // The row of the type table, which can differ from the shot type asked for: grape (1) from a
    // carronade uses row 4, and a battery's ball (0) uses row 5. A battery ignores the carronade
    // flag, so its grape stays on row 1.
    int32_t type;
    uint16_t steps;
    bool crossesEdge;
  } cases[] = {
      {"due north from y 30: aimed at y 0", false, false, 0, {1000, 30}, kNorth, 0.0, 0, 0, 2, false},
      {"whatever its range", false, false, 0, {1000, 30}, kNorth, 5.0, 0, 0, 2, false},
      {"due south near the bottom: aimed at the height", false, false, 0, {1000, 8162}, kSouth, 5.0, 0, 0, 2, false},
      {"a ball at 45 degrees: 70.7 units an axis", false, false, 0, {1000, 1000}, 45.0 * kDegreesToRadians, 0.0, 0, 0, 4,
       false},
      {"a ball due east", false, false, 0, {1000, 1000}, kEast, 0.0, 0, 0, 5, false},
      {"a ball due east scattered 5 west", false, false, 0, {1000, 1000}, kEast, 0.0, -5, 0, 6, false},
      {"elevation 5 adds 100 units", false, false, 0, {1000, 1000}, kEast, 5.0, 0, 0, 11, false},
      {"grape", false, false, 1, {1000, 1000}, kEast, 0.0, 0, 1, 3, false},
      {"chain", false, false, 2, {1000, 1000}, kEast, 0.0, 0, 2, 4, false},
      {"a carronade's grape flies as a carronade's", false, true, 1, {1000, 1000}, kEast, 5.0, 0, 4, 16, false},
      {"a battery's ball, elevation 6", true, false, 0, {1000, 1000}, kEast, 6.0, 0, 5, 17, false},
      {"a battery has no carronade", true, true, 1, {1000, 1000}, kEast, 0.0, 0, 1, 3, false},
      {"aimed west of x 0", false, false, 0, {50, 1000}, kWest, 0.0, 0, 0, 5, true},
      {"aimed east of the width", false, false, 0, {8150, 1000}, kEast, 0.0, 0, 0, 5, true},
  };
  for (const Case& c : cases) {
    // Repeated for each case, because the previous launch moved the cursor on by two entries.
    AimScatter(c.scatterX, 0);
    CGunShot shot = c.battery ? CGunShot(CGunShot::BatteryNation{3}) : CGunShot(uint16_t{7});
    shot.Fire(9, c.shotType, c.origin, c.heading, c.elevation, c.carronade);
    EXPECT_EQ(shot.GetType(), c.type) << c.what;
    EXPECT_EQ(shot.GetStepsLeft(), c.steps) << c.what;
    // Whole-number halving: 11 steps give 5.
    EXPECT_EQ(shot.GetHalfSteps(), c.steps / 2) << c.what;
    EXPECT_EQ(shot.CrossesEdge(), c.crossesEdge) << c.what;
    // The kind stays the shot type that was asked for, even where the row of the type table is
    // another one.
    EXPECT_EQ(shot.GetKind(), c.shotType) << c.what;
    EXPECT_EQ(shot.GetDamage(), 9) << c.what;
    EXPECT_EQ(shot.GetOwnerId(), c.battery ? CProjectile::kNoOwner : 7) << c.what;
    EXPECT_EQ(shot.GetFiringNation(), c.battery ? 3 : -1) << c.what;
    const double speed = CProjectile::TypeRow(c.type).speed;
    // Headings run clockwise from north and y grows southward: east is +x, and north is -y, hence
    // the minus before the cosine.
    EXPECT_DOUBLE_EQ(shot.GetVelocity().x, std::sin(c.heading) * speed) << c.what;
    EXPECT_DOUBLE_EQ(shot.GetVelocity().y, -std::cos(c.heading) * speed) << c.what;
    EXPECT_TRUE(shot.IsGunShot());
  }
}

// --- Flight and its end ----------------------------------------------------------------------------

TEST_F(ProjectileFixture, AShotOverOpenSeaSplashesOnceWhereItsStepsRunOutAndIsRemovedThatTick) {
  CGunShot* shot = FireUnscattered(1, {1000.0, 1000.0}, kEast);
  ASSERT_EQ(shot->GetStepsLeft(), 5);
  for (int tick = 1; tick <= 4; ++tick) {
    f.theProjectiles.StepAll();
    ASSERT_EQ(f.theProjectiles.GetCount(), 1u) << tick;
    EXPECT_DOUBLE_EQ(shot->GetPosition().x, 1000.0 + tick * 18.75);
  }
  EXPECT_TRUE(f.host.effects.empty());
  // The fifth step ends the flight and the list deletes the shot, so from here on only the list's
  // count and the recorded effects may be read.
  f.theProjectiles.StepAll();
  EXPECT_EQ(f.theProjectiles.GetCount(), 0u);
  ASSERT_EQ(f.host.effects.size(), 1u);
  EXPECT_EQ(f.host.effects[0].first, SeaEffect::kSplash);
  EXPECT_EQ(f.host.effects[0].second, (IntPoint{1094, 1000})) << "1093.75 rounded";
}

TEST_F(ProjectileFixture, AShotWithNoStepsEndsInItsFirstTick) {
  // Mended: launched at y 3 due north, it is aimed at its own row and has 0 steps.
  CGunShot* shot = FireUnscattered(1, {1000.0, 3.0}, kNorth);
  // The way to y 0 is 3 units, and 3 / 18.75 = 0.16 rounds to 0 steps.
  ASSERT_EQ(shot->GetStepsLeft(), 0);
  EXPECT_EQ(FlyOut(), 1);
  EXPECT_EQ(Effects(SeaEffect::kSplash), 1u);
}

TEST_F(ProjectileFixture, AShotThatStrikesAMobileMakesNoSplashAndLeavesTheListAtItsNextStep) {
  CPointRecorder* target = Recorder({1060, 1000}, 0.0);
  target->hitEverywhere = true;
  FireUnscattered(1, {1000.0, 1000.0}, kEast);
  // The strike only marks the shot; the list drops it one step later, and that step is counted
  // here too.
  EXPECT_LT(FlyOut(), 5) << "before its steps ran out";
  ASSERT_FALSE(target->asked.empty());
  EXPECT_EQ(target->asked, (std::vector<IntPoint>{{Bounds(*target).left, 1000}})) << "struck at its first point in the hull";
  EXPECT_TRUE(f.host.effects.empty());
}

TEST_F(ProjectileFixture, AShotFallingOnLandMarksItAndAHookOverLandFliesOn) {
  sample::SampleLand d = sample::SampleLand::Sea(64, 64);
  for (uint32_t row = 0; row < 64; ++row) d.At(20, row) = sample::landcode::Land(0);  // x 1280..1343
  std::string error;
  ASSERT_NE(f.ReadLand(sample::EncodeLandSection(d), &error), nullptr) << error;
  // Matches the land just read, 64 tiles of 64 units each way. Wrapping and aiming go by the world
  // size, so it must fit the land before anything is fired.
  f.sim.worldSize = {4096, 4096};
  FireUnscattered(1, {1200.0, 1000.0}, kEast);  // ends at 1293.75
  auto hook = std::make_unique<CTestProjectile>(1, CProjectile::kHookKind);
  // The ball's launch used up its two aimed entries, so the hook needs the cursor set again.
  AimScatter(0, 0);
  hook->Launch(CProjectile::kHookKind, {1200.0, 1100.0}, kEast, 0.0);
  CTestProjectile* h = hook.get();
  f.theProjectiles.Append(std::move(hook));
  f.theProjectiles.StepAll();
  f.theProjectiles.StepAll();
  // The hook may be read here because two steps do not finish its flight; after FlyOut the pointer
  // is dead.
  EXPECT_FALSE(h->IsHit()) << "over land a hook is not considered";
  FlyOut();
  ASSERT_EQ(f.host.effects.size(), 1u) << "the hook's plain end makes nothing";
  EXPECT_EQ(f.host.effects[0].first, SeaEffect::kLandHitMarker);
  EXPECT_EQ(f.host.effects[0].second, (IntPoint{1294, 1000}));
}

TEST_F(ProjectileFixture, AShotJustOffTheMapNamesTheBuildingOfTheTileItWrapsTo) {
  std::string error;
  CLand* land = f.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()), &error);
  ASSERT_NE(land, nullptr) << error;
  CPort::CPortBuilding* battery = land->GetPort(3)->GetBuilding(1);
  ASSERT_NE(battery, nullptr);
  battery->garrison = 0;  // destroyed: the land answers its damage without asking the port
  // A point 20 units into tile (39, 36), where the battery stands; tiles are 64 units wide.
  const IntPoint onBattery{39 * 64 + 20, 36 * 64 + 20};
  CGunShot shot(1);
  // 100 is the damage share of an emptied building, not the 1 that a port answers for a counted
  // strike.
  EXPECT_EQ(land->HitBuildingAt(&shot, onBattery), 100u);
  EXPECT_EQ(land->HitBuildingAt(&shot, {onBattery.x - land->GetWorldWidth(), onBattery.y}), 100u)
      << "one width west is the same tile";
  EXPECT_EQ(land->HitBuildingAt(&shot, {onBattery.x + land->GetWorldWidth(), onBattery.y}), 100u) << "and east";
  EXPECT_EQ(land->HitBuildingAt(&shot, {100, 100}), 0u);
  // A traced stretch is walked point by point only where a building may stand.
  EXPECT_TRUE(land->MayHoldBuilding({onBattery.x - 200, onBattery.y, onBattery.x + 1, onBattery.y + 1}))
      << "ends on the battery's tile";
  // Rectangles exclude their right and bottom edges, so a stretch's box reaches one unit past its
  // last point. Both boxes here cover open tiles, and the walk can be skipped.
  EXPECT_FALSE(land->MayHoldBuilding({100, 100, 119, 119}));
  EXPECT_FALSE(land->MayHoldBuilding({100, 100, 101, 101}));
  EXPECT_TRUE(land->MayHoldBuilding({-5, 100, 14, 101})) << "outside the map: walked";
}

// --- The trace -----------------------------------------------------------------------------------

TEST_F(ProjectileFixture, ATraceWalksTheIntegerLineFromAfterItsStartToItsEnd) {
  CPointRecorder* r = Recorder({2000, 2000});
  const plat::Rect& b = Bounds(*r);
  // A mobile is asked only about points inside its bounds. If the hull were smaller than the
  // stretches, points would be absent from the record although the trace walked them.
  ASSERT_TRUE(b.contains({2000 - 6, 2000 - 6}) && b.contains({2000 + 6, 2000 + 6})) << "the stretches lie in the hull";
  struct Case {
    const char* what;
    // In the x major case y follows as the rounded share: x 1 to 5 times 2/5 is 0.4, 0.8, 1.2, 1.6
    // and 2, giving 0, 1, 1, 2, 2. The start is not asked about, as it was the end of the tick
    // before.
    DoublePoint from, to;  // from (2000, 2000)
    std::vector<IntPoint> points;
  } cases[] = {
      {"x major", {0, 0}, {5, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"x major backwards", {0, 0}, {-5, -2}, {{-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
      {"y major", {0, 0}, {2, 5}, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {"y major upwards", {0, 0}, {2, -5}, {{0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
      {"a tie goes to y", {0, 0}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}}},
      {"along x", {0, 0}, {-4, 0}, {{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}}},
      {"ends rounded half away from zero", {0.5, -0.5}, {2.5, -0.5}, {{2, 0}, {3, 0}}},  // from (2001, 2000)
      {"a point is no stretch", {1, 1}, {1.4, 0.6}, {}},
  };
  for (const Case& c : cases) {
    // One recorder serves all the cases, so the points of the last one must go first.
    r->asked.clear();
    CTracer tracer;
    tracer.Trace({2000 + c.from.x, 2000 + c.from.y}, {2000 + c.to.x, 2000 + c.to.y});
    std::vector<IntPoint> expected;
    for (const IntPoint& p : c.points) expected.push_back({2000 + p.x, 2000 + p.y});
    EXPECT_EQ(r->asked, expected) << c.what;
    EXPECT_FALSE(tracer.IsHit()) << c.what;
  }
  r->asked.clear();
  // The third point of the x major stretch, so two further points would follow if the walk did not
  // stop.
  r->hitAt = IntPoint{2003, 2001};
  CTracer hit;
  hit.Trace({2000, 2000}, {2005, 2002});
  EXPECT_TRUE(hit.IsHit());
  EXPECT_EQ(r->asked.size(), 3u) << "the walk stops at the hit";
}

TEST_F(ProjectileFixture, OnlyPointsWithinAMobilesBoundsAskIt) {
  CPointRecorder* r = Recorder({2000, 2000});
  const plat::Rect b = Bounds(*r);
  const int32_t y = (b.top + b.bottom) / 2;
  CTracer tracer;
  // Walks left - 2 to left + 2. The first two points lie outside, which leaves three to ask about
  // and shows that the left edge belongs to the bounds.
  tracer.Trace({b.left - 3.0, static_cast<double>(y)}, {b.left + 2.0, static_cast<double>(y)});
  EXPECT_EQ(r->asked, (std::vector<IntPoint>{{b.left, y}, {b.left + 1, y}, {b.left + 2, y}}));
  r->asked.clear();
  tracer.Trace({b.right + 0.0, static_cast<double>(y)}, {b.right + 9.0, static_cast<double>(y)});
  tracer.Trace({b.left - 9.0, b.top - 9.0}, {b.left - 1.0, b.bottom + 9.0});
  EXPECT_TRUE(r->asked.empty()) << "right of the bounds, and a stretch that passes them by";
  // Asked directly, because the trace above started on the right edge and a trace skips its own
  // start.
  f.container->HitTestMobiles(&tracer, {b.right, y});
  EXPECT_TRUE(r->asked.empty()) << "the right edge is outside";
  // The last point inside at the bottom right corner, one short of both excluded edges.
  f.container->HitTestMobiles(&tracer, {b.right - 1, b.bottom - 1});
  EXPECT_EQ(r->asked.size(), 1u);
}

TEST_F(ProjectileFixture, AShotStrikesTheFirstHittableMobileFromSlot47Down) {
  CPointRecorder* a = Recorder({2000, 2000});
  CPointRecorder* b = Recorder({2000, 2000});
  CPointRecorder* c = Recorder({2000, 2000});
  auto slotOf = [&](const CMobileObject* m) {
    for (int s = 0; s < CMobileContainer::kActiveSlots; ++s)
      if (f.container->GetActiveMobile(s) == m) return s;
    return -1;
  };
  std::vector<CPointRecorder*> bySlot = {a, b, c};
  // Sorted from the highest slot down, the order in which a point is offered to the mobiles.
  std::sort(bySlot.begin(), bySlot.end(), [&](auto* x, auto* y) { return slotOf(x) > slotOf(y); });
  // The last entry has the lowest slot, so if it is not -1 all three recorders are in the active
  // set.
  ASSERT_GE(slotOf(bySlot[2]), 0);
  for (CPointRecorder* r : bySlot) r->hitEverywhere = true;
  bySlot[0]->ClearFlags(mobileflag::kHittable);
  CTracer tracer;
  tracer.Trace({1998, 2000}, {2002, 2000});
  EXPECT_TRUE(tracer.IsHit());
  EXPECT_TRUE(bySlot[0]->asked.empty()) << "not hittable";
  EXPECT_EQ(bySlot[1]->asked, (std::vector<IntPoint>{{1999, 2000}})) << "the highest hittable slot";
  EXPECT_TRUE(bySlot[2]->asked.empty()) << "the scan ended at the first hit";
}

// --- The seam ------------------------------------------------------------------------------------

TEST_F(ProjectileFixture, AShotAcrossTheWestEdgeGoesOnHittingAtTheEastEdge) {
  CPointRecorder* r = Recorder({8179, 1000}, 0.0);
  r->hitEverywhere = true;
  const plat::Rect& b = Bounds(*r);
  // The shot wraps to 8184.5, which rounds to 8185. The hull's last column, right - 1, must lie
  // between there and the edge at 8192 to be the first point struck.
  ASSERT_GT(b.right, 8186);
  ASSERT_LE(b.right, 8192) << "the hull lies west of the edge, within the first stretch traced past it";
  CGunShot* shot = FireUnscattered(1, {30.0, 1000.0}, kWest);
  ASSERT_TRUE(shot->CrossesEdge());
  f.theProjectiles.StepAll();  // to 11.25
  EXPECT_TRUE(r->asked.empty());
  f.theProjectiles.StepAll();  // to -7.5: wraps to 8184.5
  EXPECT_TRUE(shot->IsHit());
  ASSERT_FALSE(r->asked.empty());
  EXPECT_EQ(r->asked.front(), (IntPoint{b.right - 1, 1000})) << "traced from the east edge westward";
  f.theProjectiles.StepAll();
  EXPECT_EQ(f.theProjectiles.GetCount(), 0u) << "a struck shot leaves the list at its next step";
  EXPECT_TRUE(f.host.effects.empty());
}

TEST_F(ProjectileFixture, AShotAcrossEitherEdgeFliesItsWholeFlight) {
  // Mended: a shot along the seam's normal changes y by less than a unit, and the original then
  // ended it at the edge; it flies on and splashes at the end of its steps.
  struct Case {
    const char* what;
    double x;
    double heading;
    // The wrapped end of five steps of 18.75, rounded: 30 - 93.75 + 8192 = 8128.25 gives 8128, and
    // 8116.5 gives 8117.
    int32_t endX;
  } cases[] = {
      {"west edge", 30.0, kWest, 8128},                                 // 30 - 93.75 + 8192
      {"west edge, a remainder under a unit", 18.25, kWest, 8117},      // 18.25 - 93.75 + 8192
      {"east edge", 8170.0, kEast, 72},                                 // 8170 + 93.75 - 8192
  };
  for (const Case& c : cases) {
    // Cleared so that entry 0 below is this case's own splash.
    f.host.effects.clear();
    FireUnscattered(1, {c.x, 1000.0}, c.heading);
    EXPECT_EQ(FlyOut(), 5) << c.what;
    ASSERT_EQ(f.host.effects.size(), 1u) << c.what;
    EXPECT_EQ(f.host.effects[0].second, (IntPoint{c.endX, 1000})) << c.what;
  }
}

// --- The streak ----------------------------------------------------------------------------------

TEST_F(ProjectileFixture, AShotsStreakShinesBrightestAtMidFlightAndOnlyInsideTheView) {
  CDib image;
  ASSERT_TRUE(image.Create(640, -480));
  const IntPoint viewTopLeft{1000, 1000};
  const plat::Rect clip{8, 16, 600, 400};
  CGunShot* shot = FireUnscattered(1, {1000.0, 1100.0}, kEast, 5.0);  // 11 steps, half 5
  ASSERT_EQ(shot->GetHalfSteps(), 5);
  // Finds the image pixel of the shot's position: world point less the view's corner plus the
  // clip's corner. After one step x is 1018.75, so 1019 - 1000 + 8 = 27, and y is 1100 - 1000 + 16
  // = 116.
  auto head = [&] {
    const IntPoint p{RoundHalfAway(shot->GetPosition().x) - viewTopLeft.x + clip.left,
                     RoundHalfAway(shot->GetPosition().y) - viewTopLeft.y + clip.top};
    return *image.GetPixelAddress(p.x, p.y);
  };
  struct Case {
    // The colour fades with the distance from half the steps, 5. Per step away red loses 10, green
    // 12 and blue 2: at 2 steps left, 3 away, 255 - 30 = 225, 195 - 36 = 159 and 52 - 6 = 46.
    uint16_t stepsLeft;
    uint8_t r, g, b;
  } cases[] = {{10, 205, 135, 42}, {5, 255, 195, 52}, {2, 225, 159, 46}};
  for (const Case& c : cases) {
    while (shot->GetStepsLeft() > c.stepsLeft) f.theProjectiles.StepAll();
    scene::DrawProjectiles(f.theProjectiles, image, viewTopLeft, clip);
    EXPECT_EQ(head(), plat::rgb565(c.r, c.g, c.b)) << c.stepsLeft << " steps left";
  }
  CDib outside;
  ASSERT_TRUE(outside.Create(640, -480));
  // With the view's corner at (0, 0) the shot at y 1100 lies far below the clip, so not one pixel
  // may change.
  scene::DrawProjectiles(f.theProjectiles, outside, {0, 0}, clip);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(*outside.GetPixelAddress(x, y), 0) << x << ", " << y;
  f.theProjectiles.StepAll();
  EXPECT_EQ(shot->GetStepsLeft(), 1) << "drawn or not, it flies";
}

// --- The list ------------------------------------------------------------------------------------

TEST_F(ProjectileFixture, TheListRemovesEachFinishedProjectileAtOnceAndStepsTheRest) {
  CProjectileList& list = f.theProjectiles;
  EXPECT_TRUE(list.StepAll()) << "an empty list steps";
  CDib image;
  ASSERT_TRUE(image.Create(8, 8));
  scene::DrawProjectiles(list, image, {0, 0}, {0, 0, 8, 8});
  CGunShot* longer = FireUnscattered(1, {1000.0, 1000.0}, kEast, 5.0);  // 11 steps
  // Turned slightly off north on purpose. A shot due north is aimed at y 0 whatever its range and
  // would fly about 107 steps from here; this one keeps the ball's 100 units and ends after 5.
  FireUnscattered(1, {1000.0, 2000.0}, kNorth + 0.01);                  // 5 steps
  FireUnscattered(1, {1000.0, 3000.0}, kEast);                          // 5 steps
  for (int tick = 0; tick < 5; ++tick) list.StepAll();
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetAt(0), longer);
  EXPECT_EQ(longer->GetStepsLeft(), 6) << "stepped with the others every tick";
  EXPECT_EQ(Effects(SeaEffect::kSplash), 2u);
}

TEST(ProjectileList, ALineCutWhileTheListStepsLeavesTheOthersSteppedOnceInTheirOrder) {
  simtest::SimFixture f;
  CMobileShip* a = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* b = f.AddShip(kClass38Gunner, {2000, 1000}, 0.0);
  CProjectileList& list = f.theProjectiles;
  std::vector<int> log;
  // Returns the raw pointer so that a call can set remove or cut on the entry after it has joined
  // the list.
  auto add = [&](const CMobileObject& owner, uint32_t kind, int name) {
    auto p = std::make_unique<CLoggedProjectile>(owner.GetId(), kind, name, log);
    CLoggedProjectile* raw = p.get();
    raw->list = &list;
    list.Append(std::move(p));
    return raw;
  };
  add(*a, CProjectile::kHookKind, 0);  // a's first hook: cut by 2, after it stepped
  add(*b, 0, 1)->remove = true;        // finished this tick
  add(*b, 0, 2)->cut = a;              // cuts a hook behind it
  add(*b, 0, 3)->cut = b;              // cuts b's hook ahead of it: that one never steps
  add(*a, 0, 4);
  add(*b, CProjectile::kHookKind, 5);
  // When this one steps, number 2 has already cut hook 0, so the first hook left for a is this
  // projectile itself.
  add(*a, CProjectile::kHookKind, 6)->cut = a;  // cuts itself
  add(*a, 0, 7);
  EXPECT_TRUE(list.StepAll());
  // Number 5 is absent because number 3 cut it before its turn. The others each step once, so no
  // removal made the list skip or repeat a neighbour.
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
  std::vector<int> left;
  // The cast holds because this test appends nothing but logged projectiles.
  for (size_t i = 0; i < list.GetCount(); ++i) left.push_back(static_cast<const CLoggedProjectile*>(list.GetAt(i))->Name());
  EXPECT_EQ(left, (std::vector<int>{2, 3, 4, 7})) << "the rest in their order, no empty place";
  log.clear();
  EXPECT_TRUE(list.StepAll());
  // Numbers 2 and 3 still ask for their cuts in this pass; finding no hook must change nothing.
  EXPECT_EQ(log, (std::vector<int>{2, 3, 4, 7})) << "no hook of a or b left to cut";
}

TEST_F(ProjectileFixture, AShotTracedAfterAHitMovedAMobileFindsItWhereItNowLies) {
  // The hittable mobiles' bounds are gathered once for the list's pass: a mobile's own answer
  // to a point (here a hit that moves another ship) must be seen by the shots traced after it.
  class CMover final : public CMobileObject {
   public:
    explicit CMover(uint16_t id) : CMobileObject(id, kClass120Gunner, 1, 1, false) {}
    bool HitTestPoint(CProjectile*, const IntPoint&) override {
      // Moves the other ship on the first hit alone, then clears the pointer so that a later hit
      // leaves it where it is.
      if (moved != nullptr) simtest::MobilePlacing::Place(*moved, to);
      moved = nullptr;
      return true;
    }
    CMobileObject* moved = nullptr;
    IntPoint to{};
  };
  auto* mover = f.Register(new CMover(f.container->NewId()), {1060, 1000});
  ASSERT_TRUE(mover->SetActiveByDistance(0));
  f.Turn(*mover, 0.0);
  // Must precede the call to Recorder, which would otherwise make the recorder the player. That
  // call also rebuilds the active set, which brings in this mobile.
  f.MakePlayer(mover);
  CPointRecorder* r = Recorder({3000, 3000});
  r->hitEverywhere = true;
  mover->moved = r;
  // Puts the recorder across the second shot's row, y 2000; it starts at (3000, 3000), out of the
  // way of both shots.
  mover->to = {1060, 2000};
  // Fired first so that it stands before the other in the list: its hit moves the recorder before
  // the second shot is traced in the same pass.
  FireUnscattered(1, {1000.0, 1000.0}, kEast);
  FireUnscattered(1, {1000.0, 2000.0}, kEast);
  EXPECT_LT(FlyOut(), 5);
  EXPECT_FALSE(r->asked.empty()) << "the second shot asked the ship moved into its path";
  EXPECT_TRUE(f.host.effects.empty()) << "both shots struck: no splash";
}

TEST(ProjectileList, CuttingALineTakesTheShipsFirstHookFromTheHead) {
  simtest::SimFixture f;
  CMobileShip* a = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* b = f.AddShip(kClass38Gunner, {2000, 1000}, 0.0);
  CMobileObject* whale = f.AddMobile(kClassWhaleLarge, {3000, 1000});
  CProjectileList& list = f.theProjectiles;
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), 0));                        // a shot of a
  list.Append(std::make_unique<CTestProjectile>(b->GetId(), CProjectile::kHookKind));   // b's hook
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), CProjectile::kHookKind));   // a's first hook
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), CProjectile::kHookKind));   // a's second
  list.Append(std::make_unique<CTestProjectile>(whale->GetId(), CProjectile::kHookKind));
  // Passes over a's shot and b's hook and takes the third entry. The count then falls from 5 to 4
  // here, to 3 with a's second hook and to 2 with b's.
  EXPECT_TRUE(list.CutGrapplingLine(*a));
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_TRUE(list.CutGrapplingLine(*a));
  EXPECT_FALSE(list.CutGrapplingLine(*a)) << "the shot is no hook";
  EXPECT_EQ(list.GetCount(), 3u);
  // The whale's hook stays in the list, which together with a's shot makes up the final count of
  // 2.
  EXPECT_FALSE(list.CutGrapplingLine(*whale)) << "an owner that is no ship names nobody";
  EXPECT_TRUE(list.CutGrapplingLine(*b));
  EXPECT_EQ(list.GetCount(), 2u);
}

}  // namespace
