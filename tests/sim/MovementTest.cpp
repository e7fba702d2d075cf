// Movement of every mobile: factors, turn rate, integration with the east-west wrap and the north and
// south edges, the commit of a step, heel from rudder and wind, pushes, collision turns, impulses and the trail.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/Rudder.h"
#include "sim/SimMath.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

// The members are initialised in the order of declaration, so the world must come before the ship
// and the ship before the two references. Both references point into the ship's components and
// hold only while those are not rebuilt, as a respawn would do.
struct MovementFixture : ::testing::Test {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  KinematicsRecord& k = *ship->GetKinematics();
  AttitudeRecord& a = *ship->GetAttitude();

  // These pin the movement alone: the captain holds the wheel, so the helmsman moves no rudder.
  MovementFixture() { ship->GetCrew()->SetManualHelm(true); }
};

TEST_F(MovementFixture, ATurnIsLimitedToTwoDegreesAStepAndWrapsTheHeading) {
  // Move turns by 32 times the turn rate and limits the result to 2 degrees either way. A rate of
  // 1/32 is therefore one degree: 359.5 + 1 = 360.5 wraps to 0.5, and 0.5 - 1 wraps to 359.5.
  struct Case {
    double heading, turnRate, after;
  } cases[] = {
      {10.0, 0.1, 12.0},          // 3.2 degrees asked, 2.0 given
      {10.0, -0.1, 8.0},
      {359.5, 1.0 / 32.0, 0.5},
      {0.5, -1.0 / 32.0, 359.5},
      {90.0, 0.0, 90.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    a.heading = c.heading;
    k.turnRate = c.turnRate;
    ship->Move();
    EXPECT_NEAR(a.heading, c.after, 1e-12);
    EXPECT_EQ(a.stepStartHeading, c.heading) << "the step starts from the heading before the turn";
    EXPECT_EQ(k.lastTurnRate, c.turnRate);
  }
}

TEST_F(MovementFixture, IntegrationWrapsEastWestAndKeepsInsideNorthAndSouth) {
  const double width = SimWorld::kWidth;
  const double height = SimWorld::kHeight;
  // A full step covers six units, so x = width - 6 lands exactly on the width and stays there,
  // while width - 5 passes it by one and becomes 1. North and south do not wrap: 10 - 12 = -2 is
  // held at 0.
  struct Case {
    IntPoint at;
    C2dVector step;
    double newX, newY;
  } cases[] = {
      {{SimWorld::kWidth - 6, 100}, {1.0, 0.0}, width, 100.0},  // exactly the width stays
      {{SimWorld::kWidth - 5, 100}, {1.0, 0.0}, 1.0, 100.0},
      {{3, 100}, {-1.0, 0.0}, width - 3.0, 100.0},
      {{500, 100}, {0.5, 0.5}, 503.0, 103.0},
      {{500, 10}, {0.0, -2.0}, 500.0, 0.0},  // past the north edge: held on it
      {{500, 6}, {0.0, -1.0}, 500.0, 0.0},   // exactly onto it
      {{500, SimWorld::kHeight - 3}, {0.0, 1.0}, 500.0, height},
      {{SimWorld::kWidth - 1, 2}, {1.0, -1.0}, 5.0, 0.0},  // the corner: wrapped and held at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    SimWorld::Place(*ship, c.at);
    // The step is the last velocity plus half the last drive.
    k.lastVelocity = C2dVector(c.step.x * 0.5, c.step.y);
    k.lastDrive = C2dVector(c.step.x, 0.0);
    // Velocity and drive get values that do not match the step, so the expected position can come
    // only from the pair left by the previous step.
    k.velocity = C2dVector(0.0, 0.0);
    k.drive = C2dVector(10.0, 0.0);
    ship->Integrate(1.0);
    EXPECT_DOUBLE_EQ(a.newX, c.newX);
    EXPECT_DOUBLE_EQ(a.newY, c.newY);
    // A step redone after a contact lands inside the world the same way.
    ship->RedoStep();
    EXPECT_DOUBLE_EQ(a.newY, c.newY) << "redone";
    ship->Move();
    EXPECT_GE(ship->GetPosition().y, 0);
    EXPECT_LE(ship->GetPosition().y, SimWorld::kHeight);
  }
}

TEST_F(MovementFixture, TheVelocityIsCappedByTheDriveAndTheCommitRoundsHalvesUp) {
  // A last drive of length 5 would carry the velocity past the current drive, whose length is 1.
  // The velocity is scaled down to that length, and 3 / 5 gives the 0.6.
  k.lastDrive = C2dVector(3.0, 4.0);
  k.drive = C2dVector(0.6, 0.8);
  ship->CMobileObject::Integrate(1.0);  // the base step, without the sailing ship's own drive
  EXPECT_DOUBLE_EQ(std::hypot(k.velocity.x, k.velocity.y), 1.0);
  EXPECT_DOUBLE_EQ(k.velocity.x, 0.6);
  // The position is floor(x + 0.5), so -0.5 becomes 0 and -0.51 becomes -1. Move commits a
  // negative x as it stands; wrapping is the work of Integrate, which has to run before it.
  struct Case {
    double x;
    int32_t rounded;
  } cases[] = {{10.5, 11}, {-0.5, 0}, {10.49, 10}, {-0.51, -1}};
  for (const Case& c : cases) {
    a.newX = c.x;
    a.newY = 0.0;
    ship->Move();
    EXPECT_EQ(ship->GetPosition().x, c.rounded) << c.x;
    EXPECT_EQ(ship->GetPrecisePosition().x, c.x);
  }
}

TEST_F(MovementFixture, TheFactorsWeighTheBaseAndTheCrewRatings) {
  // A fresh crew's ratings are 1, 0, 1, 0 and every base factor 0.75.
  EXPECT_NEAR(ship->GetManoeuvreFactor(), 0.9 * 0.75 + 0.1 * 0.3, 1e-7);
  EXPECT_NEAR(ship->GetSpeedFactor(), 0.9 * 0.75 + 0.1 * 0.25, 1e-7);
  EXPECT_NEAR(ship->GetAccelFactor(), 0.9 * 0.75 + 0.1 * 0.15, 1e-7);
  // Raising rating 1 from 0 to 1 lifts the crew part from 0.3 to 0.65, and the factor from 0.705
  // to 0.74.
  ship->GetCrewConditions()->SetRating(1, 1.0f, false);
  EXPECT_NEAR(ship->GetManoeuvreFactor(), 0.9 * 0.75 + 0.1 * 0.65, 1e-7);
  k.grappleCount = 2;
  EXPECT_NEAR(ship->GetManoeuvreFactor(), 0.9 * 0.55 + 0.1 * 0.65, 1e-7) << "each line lowers the base by 0.1";
  // Eight lines bring the base to 0.75 - 0.8 = -0.05. The weighted sum would still be 0.9 x -0.05
  // + 0.1 x 0.65 = 0.02, but the factor is kSimTolerance instead, so a ship held by many lines
  // keeps a tiny positive factor.
  k.grappleCount = 8;
  EXPECT_EQ(ship->GetManoeuvreFactor(), kSimTolerance);
  // The eight lines and the raised rating are still in place, so the plain 0.75 shows that a
  // network game leaves both out.
  w.game.Rules().networkGame = true;
  EXPECT_DOUBLE_EQ(ship->GetManoeuvreFactor(), 0.75) << "a network game takes nation 0's base alone";
}

TEST_F(MovementFixture, TheTurnRateOfAShipFollowsItsRudderAStepLate) {
  ship->SetRudder(45);  // tangent 1
  ship->GetSails().SetSailSetting(0.5);
  const double m = ship->GetManoeuvreFactor();
  ship->ComputeTurnRate();
  // The three parts are the rudder's tangent, the share from the sails and the manoeuvre factor;
  // together they come to about 5/6 of m.
  const double drive = 1.0 * ((6.0000001192092896 - 1.0) * 0.16666666666666666) * m;
  EXPECT_NEAR(k.turnDrive, drive, 1e-12);
  EXPECT_EQ(k.turnRate, 0.0) << "nothing yet from the last step";
  // The rate approaches its final value over many steps, and 200 are enough to come within 1e-12.
  // Move has to follow each computation, since it hands the current drive on as the last one.
  for (int i = 0; i < 200; ++i) {
    ship->ComputeTurnRate();
    ship->Move();
    a.heading = 0.0;  // keep the heading still; only the rates matter here
  }
  EXPECT_NEAR(k.turnRate, drive / 14.0, 1e-12) << "settles at 1/14 of the drive";
  // The last drive must be cleared along with the rate, because the next computation works from it
  // and would start the ship turning again.
  ship->SetRudder(0);
  EXPECT_EQ(k.turnRate, 0.0) << "a centred rudder stops the turn at once";
  EXPECT_EQ(k.lastTurnDrive, 0.0);
}

TEST_F(MovementFixture, BoatsTurnDirectlyByTheirRudder) {
  CMobileObject* canoe = w.AddMobile(kClassCanoe, {2000, 2000});
  ASSERT_TRUE(canoe->SetActiveByDistance(0));
  // The tangent of 45 degrees is 1, so the rate equals the manoeuvre factor. It is there after one
  // call, without the delay of a step that a ship has.
  canoe->GetRudder()->SetAngle(45.0);
  canoe->ComputeTurnRate();
  EXPECT_NEAR(canoe->GetKinematics()->turnRate, canoe->GetManoeuvreFactor(), 1e-12);
  EXPECT_EQ(canoe->GetKinematics()->turnDrive, canoe->GetKinematics()->turnRate);
}

TEST_F(MovementFixture, RudderHeelApproachesItsTargetByAnEighthOfADegree) {
  ship->GetRudder()->SetAngle(ship->GetRudder()->GetLimit() / 2.0);  // half the limit: 6.25 degrees
  ship->GetSails().SetSailSetting(1.0);  // under full sail a ship heels as every mobile does
  ship->Update(1);
  EXPECT_FLOAT_EQ(a.targetHeel, 6.25f);
  EXPECT_FLOAT_EQ(a.meanHeel, 0.125f);
  EXPECT_DOUBLE_EQ(ship->GetHeel(), 0.125);
  // From 0 to 6.25 in steps of 0.125 takes 50 updates, so 61 in all also prove that the heel stops
  // at its target and does not overshoot.
  for (int i = 0; i < 60; ++i) ship->Update(1);
  EXPECT_FLOAT_EQ(a.meanHeel, 6.25f);
  a.meanHeel = 6.2f;  // within an eighth: straight to the target
  ship->Update(1);
  EXPECT_FLOAT_EQ(a.meanHeel, 6.25f);
  EXPECT_EQ(ship->GetPitch(), 0.0);
}

TEST_F(MovementFixture, WindHeelIsTakenOnlyEveryThirtySecondTick) {
  w.world->windDirection = 4;  // from the east
  w.world->windStrength = 12;
  ship->Update(1);  // tick count 0: the wind is read
  EXPECT_NEAR(a.targetHeel, 12.5f, 1e-5);
  // The wind turns to the opposite side straight after it was read. The target must keep its old
  // sign until the next reading, which then turns 12.5 into -12.5.
  w.world->windDirection = 12;
  for (int i = 1; i < 32; ++i) {
    // Move advances the tick count, so the loop covers ticks 1 to 31 and the Move after it reaches
    // 32. The heading is put back to 0 because the heel also depends on the angle to the wind.
    ship->Move();
    a.heading = 0.0;
    ship->Update(1);
    ASSERT_NEAR(a.targetHeel, 12.5f, 1e-5) << "tick " << i;
  }
  ship->Move();
  ship->Update(1);  // tick count 32
  EXPECT_NEAR(a.targetHeel, -12.5f, 1e-5);
}

TEST_F(MovementFixture, WhalesAndIcebergsNeverHeelByRudder) {
  CMobileObject* whale = w.AddMobile(kClassWhaleLarge, {3000, 3000});
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  whale->GetRudder()->SetAngle(40.0);
  // With no wind, a target heel could come only from the rudder, which is well over at 40 degrees.
  w.world->windStrength = 0;
  whale->Update(1);
  EXPECT_EQ(whale->GetAttitude()->targetHeel, 0.0f);
}

TEST_F(MovementFixture, PushesScrapeAudiblyAtMostOnceInSixtyFiveTicks) {
  std::vector<uint16_t> scrapes;
  for (int tick = 0; tick < 300; ++tick) {
    // A scrape shows as a change of lastScrapeTick. The push is zero, so it is the call that
    // counts and not its size; a scrape needs more than 64 ticks since the last one, hence 64 + 65
    // = 129, then 194 and 259.
    const uint16_t before = k.lastScrapeTick;
    ship->ApplyDisplacement(C2dVector(0.0, 0.0));
    if (k.lastScrapeTick != before) scrapes.push_back(ship->GetTickCount());
    ship->Move();
  }
  // The count starts at 64 with the components, so the first scrape comes after tick 128.
  EXPECT_EQ(scrapes, (std::vector<uint16_t>{129, 194, 259}));
  CMobileObject* whale = w.AddMobile(kClassWhaleLarge, {3000, 3000});
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  for (int tick = 0; tick < 300; ++tick) {
    whale->ApplyDisplacement(C2dVector(0.0, 0.0));
    whale->Move();
  }
  EXPECT_EQ(whale->GetKinematics()->lastScrapeTick, 64) << "only sailing ships scrape";
}

TEST_F(MovementFixture, PushesAddToTheDriveAndTurnByThePushTurn) {
  k.drive = C2dVector(1.0, 0.0);
  // One unit of push turn is 0.75 degrees: 0.5 - 0.75 = -0.25, which wraps to 359.75.
  k.pushTurn = -1;
  a.heading = 0.5;
  ship->ApplyDisplacement(C2dVector(0.25, -0.5));
  EXPECT_DOUBLE_EQ(k.drive.x, 1.25);
  EXPECT_DOUBLE_EQ(k.drive.y, -0.5);
  EXPECT_DOUBLE_EQ(a.heading, 359.75);
}

TEST_F(MovementFixture, ACollisionTurnStaysWithinOneAndAHalfDegreesOfTheStepStart) {
  // The amount is multiplied by 1.5, and the limit is measured from the start of the step, not
  // from the current heading. In the third row 11 + 1.5 = 12.5 is cut to 10 + 1.5 = 11.5, so
  // repeated contacts within one step cannot add up to a larger turn.
  struct Case {
    double start, heading, amount, after;
    int32_t direction;
  } cases[] = {
      {10.0, 10.0, -2.0, 8.5, -1},   // 3 degrees asked, 1.5 given
      {10.0, 10.0, 0.5, 10.75, 1},
      {10.0, 11.0, 1.0, 11.5, 1},
      {0.5, 0.5, -1.0, 359.0, -1},   // across north, counter-clockwise
      {359.5, 359.5, 1.0, 1.0, 1},   // up to the limit of 361, reduced once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    a.stepStartHeading = c.start;
    a.heading = c.heading;
    ship->TurnWithinStep(c.amount);
    EXPECT_NEAR(a.heading, c.after, 1e-12);
    EXPECT_EQ(ship->GetCrew()->GetTurnDirection(), c.direction);
    // The ordered heading follows the forced turn, so the crew does not go on steering for the
    // course held before the collision.
    EXPECT_NEAR(ship->GetCrew()->GetOrderedHeading(), c.after, 1e-12);
  }
}

TEST_F(MovementFixture, ImpulsesAndTurretPullsAreCapped) {
  k.step = C2dVector(0.5, 0.0);
  k.velocity = C2dVector(0.0, 0.0);
  // The impulse goes into the step in full and into the velocity by half, and the cap applies to
  // the sum.
  ship->AddImpulse(C2dVector(1.0, 0.0));
  EXPECT_DOUBLE_EQ(k.step.x, 1.0) << "1.5 cut to length 1";
  EXPECT_DOUBLE_EQ(k.velocity.x, 0.5);
  k.turnDrive = 0.7;
  // The turn is added to the present drive and held within -1 and 1: 0.7 + 0.5 = 1.2 becomes 1,
  // and 1 - 3 = -2 becomes -1. The velocity is replaced, not added.
  ship->SetTurnAndVelocity(0.5, C2dVector(0.2, 0.1));
  EXPECT_EQ(k.turnDrive, 1.0);
  EXPECT_EQ(k.velocity, C2dVector(0.2, 0.1));
  EXPECT_EQ(k.step, C2dVector(0.2, 0.1));
  ship->SetTurnAndVelocity(-3.0, C2dVector(0.0, 0.0));
  EXPECT_EQ(k.turnDrive, -1.0);
}

TEST_F(MovementFixture, TheOutboardMotorIsASinglePlayerCheat) {
  w.MakePlayer(ship);
  w.game.Rules().cheatFlags = 0x10;
  k.lastVelocity = C2dVector(0.2, 0.0);
  k.drive = C2dVector(1.0, 0.0);
  ship->Integrate(1.0);
  EXPECT_DOUBLE_EQ(k.step.x, 1.0) << "ten times, then cut to length 1";
  w.game.Rules().networkGame = true;
  // No Move lies between the two calls, so the last velocity is still 0.2 and only the network
  // rule can make the difference.
  ship->Integrate(1.0);
  EXPECT_DOUBLE_EQ(k.step.x, 0.2) << "a local cheat must not move one peer's ship alone";
}

TEST(WindSector, DifferenceOfTheHeadingSectorAndTheWind) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  struct Case {
    double heading;
    uint32_t wind, difference;
  } cases[] = {{23.0, 1, 1}, {10.0, 8, 8}, {337.5, 0, 0}, {338.0, 8, 8}, {180.0, 0, 7}, {90.0, 15, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // The sector comes from the heading at the start of the step, so this is the field to set.
    // Headings 10 and 338 both give 8 against wind 8: one sector spans north.
    ship->GetAttitude()->stepStartHeading = c.heading;
    EXPECT_EQ(ship->GetWindSectorDifference(c.wind), c.difference);
  }
}

TEST(Trail, APointEverySixtyFourUnitsAndOneLostEveryFourStillUpdates) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  TrailRecord& t = *ship->GetTrail();
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(t.points[0], (IntPoint{1000, 1000}));
  EXPECT_EQ(t.points[1], (IntPoint{-1, -1}));
  // The trail is updated only on mission ticks that are multiples of 8. The trail's own
  // tickCounter is a separate count, of updates without enough movement.
  w.mission->tickCounter = 8;
  for (int i = 1; i <= 3; ++i) {
    SimWorld::Place(*ship, {1000, 1000 - 64 * i});
    ship->UpdateTrail();
  }
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.points[0], (IntPoint{1000, 808}));
  EXPECT_EQ(t.points[3], (IntPoint{1000, 1000}));
  SimWorld::Place(*ship, {1000, 760});  // 48 units: no new point
  w.mission->tickCounter = 9;
  ship->UpdateTrail();  // not a multiple of 8: nothing
  EXPECT_EQ(t.tickCounter, 0);
  w.mission->tickCounter = 16;
  // At tick 16 the ship still lies 48 units from the newest point, so these four updates count as
  // still and shorten the trail from 4 points to 3.
  for (int i = 0; i < 4; ++i) ship->UpdateTrail();
  EXPECT_EQ(t.count, 3) << "the fourth still update drops the oldest point";
  EXPECT_EQ(t.tickCounter, 0);
  // A hundred still updates would be enough to drop 25 points, but the trail keeps its last one.
  for (int i = 0; i < 100; ++i) ship->UpdateTrail();
  EXPECT_EQ(t.count, 1) << "never below one";
}

}  // namespace

namespace {

// The two roundings of the simulation against the library's floor and ceil, on halves, just
// either side of them, zeros and large values.
TEST(SimRounding, HalfAwayAndToPositionAgreeWithTheirDefinitions) {
  // 0.49999999999999994 is the largest double below one half, and adding 0.5 to it rounds to
  // exactly 1.0. The definitions therefore give 1 here, and a faster rounding has to match that.
  // The two largest values land exactly on the limits of int32_t.
  const double values[] = {0.0,  -0.0, 0.5,  -0.5, 1.5,   -1.5,  2.5,        -2.5,       0.49999999999999994,
                           -0.49999999999999994, 1e-300, -1e-300, 2147483646.5, -2147483647.5, 3.7, -3.7,
                           1048576.25, -1048576.75};
  for (double v : values) {
    EXPECT_EQ(RoundHalfAway(v), static_cast<int32_t>(v < 0.0 ? std::ceil(v - 0.5) : std::floor(v + 0.5))) << v;
    // The bound keeps v + 0.5 within int32_t after the floor; converting a double outside that
    // range is undefined.
    if (v < 2147483647.0) {
      EXPECT_EQ(RoundToPosition(v), static_cast<int32_t>(std::floor(v + 0.5))) << v;
    }
  }
  // The fixed results show where the two part: a negative half goes away from zero in one, and up
  // in the other.
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundToPosition(-0.5), 0);
  EXPECT_EQ(RoundToPosition(10.5), 11);
}

}  // namespace
