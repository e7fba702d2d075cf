// Shore and land collision: the outline's land test, the bounce off each facing of shore, the
// grounding damage and its sound, the probes ahead with their push and turn, and the land pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/OutlineMgr.h"
#include "sim/SimMath.h"
#include "tests/sim/LandTestSupport.h"
#include "tests/sim/SimTestWorld.h"

namespace {

namespace lc = sample::landcode;
using simtest::SimWorld;

// The shore of the band below: land north of y = 2624 in columns 20..40 (x 1280..2623).
constexpr int32_t kShoreY = 41 * 64;
// Tiles standing alone at sea, one per facing 0..7, then plain land and the two spits.
constexpr uint32_t kFacingRow = 60;
constexpr uint32_t FacingColumn(uint32_t k) { return 80 + 3 * k; }
// A coast shape of each facing 0..7.
constexpr uint32_t kShapeOfFacing[8] = {5, 15, 23, 16, 8, 3, 10, 2};
constexpr uint32_t kPlainColumn = FacingColumn(8);
constexpr uint32_t kSpitNwSeColumn = FacingColumn(9);  // shape 9: water north-west and south-east
constexpr uint32_t kSpitSwNeColumn = FacingColumn(10);  // shape 22: water south-west and north-east
// An island across the east-west seam, rows 100..102: row 100 land from column 126 to column 1;
// in row 101 its coast in column 127 faces east, in row 102 its coast in column 0 faces west.
constexpr uint32_t kSeamRow = 100;

// Unit vectors toward the water of each facing.
constexpr double kHalfRoot = 0.7071067811865476;
const C2dVector kWater[8] = {{0, -1}, {kHalfRoot, -kHalfRoot}, {1, 0}, {kHalfRoot, kHalfRoot},
                             {0, 1},  {-kHalfRoot, kHalfRoot}, {-1, 0}, {-kHalfRoot, -kHalfRoot}};

double Dot(const C2dVector& a, const C2dVector& b) { return a.x * b.x + a.y * b.y; }

struct ShoreCollisionTest : ::testing::Test {
  void SetUp() override {
    // The world of the simulation tests is 128 x 128 tiles; the land matches it.
    sample::SampleLand d = sample::SampleLand::Sea(128, 128);
    for (uint32_t c = 20; c <= 40; ++c) {
      for (uint32_t r = 30; r <= 39; ++r) d.At(c, r) = lc::Land(5);
      d.At(c, 40) = lc::Coast(5, 8, 1);  // facing south; without pictures the whole tile is land
    }
    for (uint32_t k = 0; k < 8; ++k) d.At(FacingColumn(k), kFacingRow) = lc::Coast(5, kShapeOfFacing[k], 1);
    d.At(kPlainColumn, kFacingRow) = lc::Land(5);
    d.At(kSpitNwSeColumn, kFacingRow) = lc::Coast(5, 9, 1);
    d.At(kSpitSwNeColumn, kFacingRow) = lc::Coast(5, 22, 1);
    for (uint32_t c : {126u, 127u, 0u, 1u}) d.At(c, kSeamRow) = lc::Land(5);
    d.At(126, kSeamRow + 1) = lc::Land(5);
    d.At(127, kSeamRow + 1) = lc::Coast(5, kShapeOfFacing[2], 1);
    d.At(0, kSeamRow + 2) = lc::Coast(5, kShapeOfFacing[6], 1);
    d.At(1, kSeamRow + 2) = lc::Land(5);
    land = w.ReadLand(sample::EncodeLandSection(d));
    ASSERT_NE(land, nullptr);
  }

  // A ship at rest heading north whose bow point lies at the given world point, its hull whole
  // (an AI ship may start battered).
  CMobileShip* ShipWithBowAt(DoublePoint bow, int32_t classCode = kClass38Gunner, bool ai = true) {
    CMobileShip* ship = w.AddShip(classCode, {0, 0}, 0.0, 0, ai);
    ship->GetHull()->sections.fill(1.0);
    const double reach = ship->GetPrecisePosition().y - ship->GetHullPointExact(0).y;
    const IntPoint at{static_cast<int32_t>(std::lround(bow.x)), static_cast<int32_t>(std::lround(bow.y + reach))};
    SimWorld::Place(*ship, at);
    return ship;
  }
  static IntPoint TileCentre(uint32_t column, uint32_t row) {
    return {static_cast<int32_t>(column) * 64 + 31, static_cast<int32_t>(row) * 64 + 31};
  }

  SimWorld w;
  CLand* land = nullptr;
};

TEST_F(ShoreCollisionTest, TheFirstOutlinePointOnLandIsNamedFromOne) {
  CMobileShip* atSea = w.AddShip(kClass38Gunner, {1900, 3500}, 0.0);
  EXPECT_EQ(atSea->FindOutlinePointOnLand(), 0);
  CMobileShip* bowIn = ShipWithBowAt({1900, kShoreY - 4});
  EXPECT_EQ(bowIn->FindOutlinePointOnLand(), 1);
  // Heading south with the stern against the shore: point 5 is the first on land.
  CMobileShip* sternIn = w.AddShip(kClass38Gunner, {1900, 0}, 180.0);
  const double reach = sternIn->GetHullPointExact(5).y - sternIn->GetPrecisePosition().y;
  SimWorld::Place(*sternIn, {1900, static_cast<int32_t>(std::lround(kShoreY - 1 - reach))});
  EXPECT_EQ(sternIn->FindOutlinePointOnLand(), 6);
  {
    // Without a world nothing is tested.
    NullSimHost host;
    CRandomTable random;
    SimContext bare(host, random);
    ScopedSimContext scope(bare);
    EXPECT_EQ(bowIn->FindOutlinePointOnLand(), 0);
  }
}

TEST_F(ShoreCollisionTest, ABounceThrowsTheShipTowardTheWaterOfEachFacing) {
  for (uint32_t k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const IntPoint c = TileCentre(FacingColumn(k), kFacingRow);
    CMobileShip* ship = ShipWithBowAt({c.x + 1.0, c.y + 1.0});
    KinematicsRecord& kin = *ship->GetKinematics();
    kin.step.SetZero();
    kin.velocity.SetZero();
    ship->BounceOffLand(0);
    const double length = Length(kin.step);
    EXPECT_GT(length, 0.0);
    EXPECT_LT(length, 0.5) << "at most half the way back";
    EXPECT_GT(Dot(kin.step, kWater[k]), 0.99 * length);
    EXPECT_NEAR(kin.velocity.x, 0.5 * kin.step.x, 1e-12);
    EXPECT_NEAR(kin.velocity.y, 0.5 * kin.step.y, 1e-12);
  }
}

TEST_F(ShoreCollisionTest, ASpitsWaterIsOnTheSideOfThePointAndPlainLandPushesFromItsCentre) {
  struct Case {
    uint32_t column;
    C2dVector offset;  // of the bow from the tile centre
    C2dVector water;
  } cases[] = {
      {kSpitNwSeColumn, {12, 12}, kWater[3]},    // south-east of the centre: water south-east
      {kSpitNwSeColumn, {-12, -12}, kWater[7]},  // north-west
      {kSpitSwNeColumn, {-12, 12}, kWater[5]},   // south-west
      {kSpitSwNeColumn, {12, -12}, kWater[1]},   // north-east
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.x);
    const IntPoint centre = TileCentre(c.column, kFacingRow);
    CMobileShip* ship = ShipWithBowAt({centre.x + c.offset.x, centre.y + c.offset.y});
    KinematicsRecord& kin = *ship->GetKinematics();
    kin.step.SetZero();
    ship->BounceOffLand(0);
    EXPECT_GT(Dot(kin.step, c.water), 0.95 * Length(kin.step));
  }
  // Plain land has no facing: the bounce runs straight from the tile centre, no shift.
  const IntPoint centre = TileCentre(kPlainColumn, kFacingRow);
  CMobileShip* ship = ShipWithBowAt({centre.x + 20.0, centre.y + 0.0});
  KinematicsRecord& kin = *ship->GetKinematics();
  kin.step.SetZero();
  ship->BounceOffLand(0);
  EXPECT_GT(kin.step.x, 0.0);
  EXPECT_NEAR(kin.step.y / kin.step.x, (ship->GetTrialOutlinePoint(0).y - centre.y) / 20.0, 0.1);
}

// A ship at sea beside the seam whose bow reaches across it onto the island: the bounce reads
// the tile the sea test found land on and throws the ship back toward its own water.
TEST_F(ShoreCollisionTest, ABounceAcrossTheSeamThrowsTheShipTowardTheWater) {
  struct Case {
    const char* what;
    uint32_t row;
    double heading;
    int32_t bowX;   // where the bow point lies, outside 0..width
    double waterX;  // the sign of the way to the water
  } cases[] = {
      {"sailing west from column 0 onto the east coast of column 127", kSeamRow + 1, 270.0, -10, 1.0},
      {"sailing east from column 127 onto the west coast of column 0", kSeamRow + 2, 90.0, SimWorld::kWidth + 10, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMobileShip* ship = w.AddShip(kClass38Gunner, {0, 0}, c.heading);
    const double reach = ship->GetHullPointExact(0).x - ship->GetPrecisePosition().x;
    const int32_t y = static_cast<int32_t>(c.row) * 64 + 32;
    SimWorld::Place(*ship, {c.bowX - static_cast<int32_t>(std::lround(reach)), y});
    ASSERT_GE(ship->GetPosition().x, 0);
    ASSERT_LT(ship->GetPosition().x, SimWorld::kWidth);
    ASSERT_TRUE(w.world->IsSeaAt(ship->GetPosition(), true)) << "the ship lies at sea";
    ASSERT_EQ(ship->FindOutlinePointOnLand(), 1) << "its bow, across the seam, on land";
    KinematicsRecord& kin = *ship->GetKinematics();
    kin.step.SetZero();
    kin.velocity.SetZero();
    ship->BounceOffLand(0);
    EXPECT_GT(kin.step.x * c.waterX, 0.9 * Length(kin.step)) << "step " << kin.step.x << ", " << kin.step.y;
  }
}

TEST_F(ShoreCollisionTest, GroundingFasterThanThreeQuartersDamagesTheBowOrTheStern) {
  struct Case {
    double speed;
    int point;
    bool damageFlag;
    int section;  // -1: none damaged
  } cases[] = {
      {0.75, 0, true, -1}, {0.76, 0, true, 0}, {0.9, 2, true, 0}, {0.9, 9, true, 0},
      {0.9, 3, true, 7},   {0.9, 7, true, 7},  {1.0, 5, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " point " << c.point);
    CMobileShip* ship = ShipWithBowAt({1900, 3000});
    CMobileShip* twin = ShipWithBowAt({1900, 3400});
    w.container->landCollisionDamage = c.damageFlag ? 1 : 0;
    ship->GetKinematics()->step = C2dVector(0.0, -c.speed);
    // Put the chosen point onto the shore's land.
    const IntPoint p = ship->GetTrialOutlinePoint(c.point);
    SimWorld::Place(*ship, {ship->GetPosition().x, ship->GetPosition().y - (p.y - (kShoreY - 10))});
    const DoublePoint onLand = ship->GetTrialOutline()->GetHullPolygon().GetPoint(static_cast<uint32_t>(c.point));
    ASSERT_FALSE(w.world->IsSeaAt({RoundHalfAway(onLand.x), RoundHalfAway(onLand.y)}, true));
    ship->BounceOffLand(c.point);
    if (c.section >= 0) twin->DamageSection(c.section, 1, onLand);
    EXPECT_EQ(ship->GetHull()->sections, twin->GetHull()->sections) << "one point of damage to the section, or none";
    if (c.section >= 0) {
      EXPECT_LT(ship->GetHull()->sections[static_cast<size_t>(c.section)], 1.0);
    }
  }
}

TEST_F(ShoreCollisionTest, OnlyHumanShipsScrapeAudiblyAndAtMostOncePer33Ticks) {
  CMobileShip* human = ShipWithBowAt({1900, kShoreY - 4}, kClass38Gunner, false);
  CMobileShip* ai = ShipWithBowAt({1700, kShoreY - 4}, kClass38Gunner, true);
  for (int i = 0; i < 100; ++i) {
    human->Move();
    ai->Move();
  }
  ASSERT_EQ(human->GetTickCount(), 100);
  auto bounceAt = [&](CMobileShip* ship) {
    SimWorld::Place(*ship, ship->GetPosition());
    ship->BounceOffLand(0);
    return ship->GetKinematics()->lastScrapeTick;
  };
  EXPECT_EQ(bounceAt(ai), 64) << "an AI ship bounces silently";
  EXPECT_EQ(bounceAt(human), 100);
  for (int i = 0; i < 32; ++i) human->Move();
  EXPECT_EQ(bounceAt(human), 100) << "32 ticks later: still quiet";
  human->Move();
  EXPECT_EQ(bounceAt(human), 133);
}

TEST_F(ShoreCollisionTest, APushTurnsAlongTheShoreByTheHeadingAndKeepsItsTurn) {
  struct Case {
    uint32_t facing;
    double heading;
    int32_t turn;
  } cases[] = {
      {0, 180.0, 1}, {0, 179.9, -1}, {1, 45.0, 1},   {1, 45.1, -1},  {1, 225.1, 1},  {2, 90.0, 1},
      {2, 270.0, -1}, {2, 270.1, 1}, {3, 135.0, 1},  {3, 136.0, -1}, {3, 315.5, 1},  {4, 179.0, 1},
      {4, 180.0, -1}, {5, 45.0, 1},  {5, 44.0, -1},  {5, 225.0, -1}, {6, 90.0, 1},   {6, 270.0, -1},
      {7, 135.0, 1},  {7, 315.0, -1}, {7, 134.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " heading " << c.heading);
    const IntPoint centre = TileCentre(FacingColumn(c.facing), kFacingRow);
    CMobileShip* ship = w.AddShip(kClass38Gunner, {centre.x + 40, centre.y + 150}, c.heading);
    KinematicsRecord& k = *ship->GetKinematics();
    const C2dVector drive = k.drive;
    EXPECT_TRUE(ship->PushOffLand(centre));
    EXPECT_EQ(k.pushTurn, c.turn);
    EXPECT_NEAR(ship->GetAttitude()->heading, std::fmod(c.heading + 0.75 * c.turn + 360.0, 360.0), 1e-9);
    // A straight shore pushes square off it.
    if (c.facing == 0 || c.facing == 4) {
      EXPECT_EQ(k.drive.x, drive.x);
    }
    if (c.facing == 2 || c.facing == 6) {
      EXPECT_EQ(k.drive.y, drive.y);
    }
    // The turn once set stays, whatever the heading of the next push.
    SimWorld::Turn(*ship, std::fmod(c.heading + 180.0, 360.0));
    ship->PushOffLand(centre);
    EXPECT_EQ(k.pushTurn, c.turn);
  }
}

TEST_F(ShoreCollisionTest, APushRunsFromTheTileTowardTheNewPositionAndPullsBackFromFarAway) {
  const IntPoint centre = TileCentre(kPlainColumn, kFacingRow);
  CMobileShip* ship = w.AddShip(kClass38Gunner, {centre.x + 60, centre.y}, 0.0);
  KinematicsRecord& k = *ship->GetKinematics();
  EXPECT_FALSE(ship->PushOffLand({centre.x + 64, centre.y})) << "a probe at sea pushes nothing";
  EXPECT_EQ(k.drive, C2dVector());
  EXPECT_TRUE(ship->PushOffLand(centre));
  EXPECT_EQ(k.pushTurn, 0) << "land without a facing turns nothing";
  EXPECT_GT(k.drive.x, 0.0);
  EXPECT_NEAR(k.drive.y, 0.0, 1e-12);
  EXPECT_LT(k.drive.x, 1.0);
  // A new position beyond the push's reach: the push turns into a pull toward the tile.
  CMobileShip* far = w.AddShip(kClass38Gunner, {centre.x + 600, centre.y}, 0.0);
  EXPECT_TRUE(far->PushOffLand(centre));
  EXPECT_LT(far->GetKinematics()->drive.x, 0.0);
}

TEST_F(ShoreCollisionTest, TheBowProbeReachesFurtherForSmallerClasses) {
  struct Case {
    int32_t classCode;
    double factor;
    double scale;  // of the bow point's distance from the centre
  } cases[] = {
      {kClassCanoe, 2.0, 3.15},
      {kClass120Gunner, 2.0, 3.15},
      {kClass10Gunner, 2.0, 4.35},
      {kClass38Gunner, 1.0, 2.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classCode);
    for (int side : {-1, 1}) {
      CMobileObject* m = w.AddMobile(c.classCode, {1900, 0}, true);
      m->SetActiveByDistance(0);
      SimWorld::Turn(*m, 0.0);
      const double reach = m->GetPrecisePosition().y - m->GetHullPointExact(0).y;
      ASSERT_GT(reach, 1.0);
      // The probe falls 3 units inside the land, or 3 units short of it.
      const int32_t y = static_cast<int32_t>(std::lround(kShoreY + 3.0 * side + reach * c.scale));
      SimWorld::Place(*m, {1900, y});
      const C2dVector drive = m->GetKinematics()->drive;
      EXPECT_EQ(m->IsLandAhead(c.factor), side < 0) << (side < 0 ? "inside" : "short");
      EXPECT_EQ(m->GetKinematics()->drive == drive, side > 0) << "only a probe on land pushes";
    }
  }
}

TEST_F(ShoreCollisionTest, ATinyProbeFactorProbesNothing) {
  CMobileShip* ship = ShipWithBowAt({1900, kShoreY - 20});
  EXPECT_FALSE(ship->IsLandAhead(1e-8));
  EXPECT_EQ(ship->GetKinematics()->drive, C2dVector());
  EXPECT_TRUE(ship->IsLandAhead(1.0));
}

TEST_F(ShoreCollisionTest, AShipSailingIntoTheShoreIsHeldOffItAndGroundsItsBow) {
  auto* ship = w.AddDrivenShip(kClass38Gunner, {1900, kShoreY + 400}, 0.0, 1.0, 0, false);
  w.container->RebuildActiveSet();
  int atShore = 0;
  bool grounded = false;
  for (int tick = 0; tick < 300; ++tick) {
    w.game.ProcessTick(0);
    ASSERT_TRUE(w.world->IsSeaAt(ship->GetPosition(), true)) << "tick " << tick;
    ASSERT_GT(ship->GetPosition().y, kShoreY) << "tick " << tick;
    if (ship->GetPosition().y < kShoreY + 120) ++atShore;
    if (!grounded && ship->GetHull()->sections[0] < 1.0) {
      grounded = true;
      EXPECT_EQ(ship->GetHull()->sections[7], 1.0) << "the bow took the first grounding, not the stern";
    }
  }
  EXPECT_GT(atShore, 100) << "it reached the shore and stayed at it";
  EXPECT_TRUE(grounded) << "the bow grounded at speed";
}

// The land pass keeps its answers only within one round of contact passes: land that comes
// under a ship at rest between two ticks is found on the next.
TEST_F(ShoreCollisionTest, LandThatComesUnderAShipAtRestIsFoundOnTheNextTick) {
  const IntPoint at{1900, 3500};
  CMobileShip* ship = w.AddShip(kClass38Gunner, at, 0.0);
  w.MakePlayer(ship);
  w.container->RebuildActiveSet();
  w.container->UpdateMobiles();
  ASSERT_EQ(ship->GetPosition(), at) << "at rest, its outline stays where it was";
  ASSERT_EQ(Length(ship->GetKinematics()->step), 0.0);

  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  d.At(static_cast<uint32_t>(at.x / 64), static_cast<uint32_t>(at.y / 64)) = lc::Land(5);
  ASSERT_NE(w.ReadLand(sample::EncodeLandSection(d)), nullptr);
  EXPECT_TRUE(w.container->CheckLandCollisions(false)) << "a land pass of its own tests afresh";
  w.container->UpdateMobiles();
  EXPECT_NE(ship->GetPosition(), at) << "the tick's land pass bounced it off";
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

}  // namespace
