// Sailing physics: the drive from wind sector, wind tables, sails and performance; the turn by
// sail setting; heel, list and the sinking angles; the helm's answer to a push.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/VeyraMessage.h"
#include "sim/CrewMobileObject.h"
#include "sim/Rudder.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

constexpr int32_t kStrength = 7;

// A merchant whose sinking a test starts by hand (the hits and sinking start it in play).
class SinkableShip : public CMobileWithSails {
 public:
  using CMobileWithSails::CMobileWithSails;
  void Sink(int32_t mode) {
    isSinking_ = 1;
    sinkMode_ = mode;
  }
};

struct SailingPhysics : ::testing::Test {
  SailingPhysics() {
    f.theWorld.windStrength = kStrength;
    f.theWorld.windDirection = 0;
  }

  // An AI merchant of level 4 (which never starts battered), awake, at a heading.
  SinkableShip* Merchant(IntPoint at, double heading) {
    auto* m = new SinkableShip("Captain Test", "Test", f.container->NewId(), kClassMerchantLarge, 1, 4, true, 0);
    f.Register(m, at);
    m->SetActiveByDistance(0);
    SimFixture::Turn(*m, heading);
    return m;
  }
  // Sails of equal condition, the setting kept.
  void Sails(uint32_t count, double condition) {
    const double setting = ship->GetSails().GetSailSetting();
    const uint32_t groups[3] = {126, 128, 130};
    const uint32_t strengths[3] = {120, 160, 120};
    ship->GetSails().SetUp(count, groups, strengths);
    for (uint32_t i = 0; i < count; ++i) ship->GetSails().SetCondition(static_cast<int>(i), condition);
    ship->GetSails().SetSailSetting(setting);
  }
  // The drive of the rule: efficiency e (at most 1) and acceleration m from the wind's factors.
  double DriveLength(double s, double c, const WindMod& mod) const {
    const double e = std::min(1.0, 0.2 * s * mod.speed + 0.8 * (0.25 * ship->GetSpeedFactor() + 0.75 * c));
    const double m = 0.75 * ship->GetAccelFactor() + 0.25 * s * mod.acceleration;
    return e * s * m;
  }
  const C2dVector& Drive() const { return ship->GetKinematics()->drive; }

  SimFixture f;
  SinkableShip* ship = Merchant({2000, 2000}, 0.0);
};

TEST_F(SailingPhysics, AFreshShipsDriveAtAKnownWindAndSetting) {
  // Base factors 0.75 and a fresh crew: speed factor 0.7, acceleration factor 0.69.
  f.mobiles.windMods[kStrength] = {0.1, 0.3};
  ship->GetSails().SetSailSetting(0.8);
  ship->Integrate(1.0);
  // e = 0.2 x 0.08 + 0.8 x (0.175 + 0.75) = 0.756; m = 0.5175 + 0.06; 0.756 x 0.8 x 0.5775.
  EXPECT_EQ(Drive().x, 0.0) << "heading north";
  EXPECT_NEAR(Drive().y, -0.349272, 1e-7);
}

TEST_F(SailingPhysics, TheWindEntersByTheRelativeSectorOfTheHeading) {
  for (int32_t k = 0; k < sailing::kWindSectors; ++k)
    f.mobiles.windMods[static_cast<size_t>(k * sailing::kWindStrengths + kStrength)] = {0.1 + 0.1 * k, 0.2 + 0.15 * k};
  ship->GetSails().SetSailSetting(1.0);
  for (int32_t direction = 0; direction < CWorld::kCompassPoints; ++direction) {
    SCOPED_TRACE(direction);
    f.theWorld.windDirection = direction;
    ship->Integrate(1.0);
    const int32_t sector = direction <= 8 ? direction : 16 - direction;  // heading north: sector 0
    const WindMod& mod = f.mobiles.windMods[static_cast<size_t>(sector * sailing::kWindStrengths + kStrength)];
    EXPECT_NEAR(-Drive().y, DriveLength(1.0, 1.0, mod), 1e-12);
  }
  // Heading 135 lies in sector 7 (the kept offset of 12.25): a wind from 7 is 0 points off the
  // sector, from 15 it is 8.
  SimFixture::Turn(*ship, 135.0);
  for (int32_t direction : {7, 15}) {
    f.theWorld.windDirection = direction;
    ship->Integrate(1.0);
    const WindMod& mod =
        f.mobiles.windMods[static_cast<size_t>(std::abs(7 - direction) * sailing::kWindStrengths + kStrength)];
    const double length = DriveLength(1.0, 1.0, mod);
    EXPECT_NEAR(Drive().x, std::sin(135.0 * kDegreesToRadians) * length, 1e-12) << direction;
    EXPECT_NEAR(Drive().y, -std::cos(135.0 * kDegreesToRadians) * length, 1e-12) << direction;
  }
}

// The drive keeps the sine and cosine of its last heading: after any turn it must be, to the
// bit, the drive a ship that never sailed another heading makes.
TEST_F(SailingPhysics, TheDriveAfterATurnIsTheOneAShipFreshOnThatHeadingMakes) {
  ship->GetSails().SetSailSetting(1.0);
  ship->Integrate(1.0);
  auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
  for (double heading : {0.0, 0.0, -0.0, 90.0, 90.0, 89.99999999999999, 181.5, 359.75, 0.0}) {
    SCOPED_TRACE(heading);
    SimFixture::Turn(*ship, heading);
    ship->Integrate(1.0);
    SinkableShip* fresh = Merchant({2000, 2000}, heading);
    fresh->GetSails().SetSailSetting(1.0);
    fresh->Integrate(1.0);
    const C2dVector& expected = fresh->GetKinematics()->drive;
    EXPECT_TRUE(same(Drive().x, expected.x) && same(Drive().y, expected.y));
  }
}

TEST_F(SailingPhysics, SailsConditionSettingAndSinkingGateTheDrive) {
  struct Case {
    const char* what;
    uint32_t sails;
    double condition;
    double setting;
    bool sinking;
    double windSpeed;
    bool drives;
  } cases[] = {
      {"furled, whatever the wind", 3, 1.0, 0.0, false, 5.0, false},
      {"sails at 0.05 are rags", 2, 0.05, 1.0, false, 1.0, false},
      {"sails at 0.0501 still draw", 2, 0.0501, 1.0, false, 1.0, true},
      {"no sails count as sound ones", 0, 0.0, 0.5, false, 1.0, true},
      {"a strong wind caps the efficiency at 1", 3, 1.0, 1.0, false, 10.0, true},
      {"a sinking ship has no drive", 3, 1.0, 1.0, true, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SinkableShip* m = Merchant({3000, 3000}, 0.0);
    ship = m;
    ship->GetSails().SetSailSetting(c.setting);
    Sails(c.sails, c.condition);
    if (c.sinking) m->Sink(0);
    f.mobiles.windMods[kStrength] = {c.windSpeed, 1.0};
    ship->GetKinematics()->drive = C2dVector(0.3, 0.3);
    ship->Integrate(1.0);
    if (!c.drives) {
      EXPECT_EQ(Drive().x, 0.0);
      EXPECT_EQ(Drive().y, 0.0);
      continue;
    }
    const double meanCondition = c.sails == 0 ? 1.0 : c.condition;
    EXPECT_NEAR(-Drive().y, DriveLength(c.setting, meanCondition, f.mobiles.windMods[kStrength]), 1e-12);
    if (c.windSpeed > 5.0) {
      EXPECT_NEAR(-Drive().y, 0.75 * ship->GetAccelFactor() + 0.25, 1e-12) << "e = 1: the drive is s x m";
    }
  }
}

TEST_F(SailingPhysics, TheTurnDriveIsBestUnderNoSailOrFullSail) {
  ship->SetRudder(45);
  const double tangent = ship->GetRudder()->GetTangent();
  const double m = ship->GetManoeuvreFactor();
  struct Case {
    double setting;
    double factor;  // (6.0000001192092896 - (1 - (2 (s - 0.5))^2)) / 6
  } cases[] = {
      {0.0, 6.0000001192092896 / 6.0},
      {0.25, 5.2500001192092896 / 6.0},
      {0.5, 5.0000001192092896 / 6.0},
      {0.75, 5.2500001192092896 / 6.0},
      {1.0, 6.0000001192092896 / 6.0},
  };
  KinematicsRecord& k = *ship->GetKinematics();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ship->GetSails().SetSailSetting(c.setting);
    ship->ComputeTurnRate();
    EXPECT_NEAR(k.turnDrive, tangent * c.factor * m, 1e-15);
  }
}

TEST_F(SailingPhysics, RaggedSailsKeepTheLastTurnTermsAndSoundOnesRecomputeThem) {
  ship->SetRudder(45);
  ship->GetSails().SetSailSetting(1.0);
  KinematicsRecord& k = *ship->GetKinematics();
  for (double condition : {0.05, 0.0}) {
    Sails(2, condition);  // two sails: a mean of exactly 0.05
    k.turnDrive = 0.3;
    k.turnRate = 0.02;
    ship->ComputeTurnRate();
    EXPECT_EQ(k.turnDrive, 0.3) << condition;
    EXPECT_EQ(k.turnRate, 0.02) << condition;
  }
  Sails(2, 0.0501);
  ship->ComputeTurnRate();
  EXPECT_NE(k.turnDrive, 0.3);
  EXPECT_EQ(k.turnRate, 0.0) << "recomputed from the last step's terms, 0 so far";
}

TEST_F(SailingPhysics, HeelAndPitchShrinkWithTheSailSettingDownToFifteenPercent) {
  ship->GetRudder()->SetAngle(ship->GetRudder()->GetLimit() / 2.0);  // a target heel of 6.25
  for (double setting : {0.0, 0.1, 0.15, 0.5, 1.0}) {
    SCOPED_TRACE(setting);
    ship->GetAttitude()->meanHeel = 0.0f;
    ship->GetSails().SetSailSetting(setting);
    ship->UpdateHeel();
    EXPECT_FLOAT_EQ(ship->GetAttitude()->meanHeel, 0.125f) << "the mean heel itself is not scaled";
    EXPECT_DOUBLE_EQ(ship->GetHeel(), 0.125 * std::max(setting, 0.15));
    EXPECT_EQ(ship->GetPitch(), 0.0);
  }
}

TEST_F(SailingPhysics, AHullHoledOnOneSideListsTowardIt) {
  struct Case {
    std::array<double, 8> sections;
    double heel;
  } cases[] = {
      {{1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0, 1.0}, 10.0 * (3.0 - 1.5) / 4.0},  // odd sections: positive
      {{1.0, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0}, -3.75},
      {{1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 2.5},
      {{0.2, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.4}, 0.0},  // bow and stern count to both sides
      {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0.0},
  };
  for (const Case& c : cases) {
    ship->GetHull()->sections = c.sections;
    EXPECT_NEAR(ship->GetHeel(), c.heel, 1e-12);
  }
}

TEST_F(SailingPhysics, ASinkingShipTipsThreeQuartersOfADegreeATickToItsLastStepPastForty) {
  struct Case {
    int32_t mode;
    bool pitches;
    double last;  // the last step starts below 40 and ends past it
  } cases[] = {{0, true, 40.5}, {1, true, -40.5}, {2, false, 40.5}, {3, false, -40.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SinkableShip* m = Merchant({3000, 3000}, 0.0);
    m->GetHull()->sections = {1.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};  // lists 1.25 when not on its side
    ASSERT_FALSE(m->IsSteady());
    m->Sink(c.mode);
    EXPECT_TRUE(m->IsSteady()) << "a sinking ship answers true";
    m->UpdateHeel();
    EXPECT_DOUBLE_EQ(c.pitches ? m->GetPitch() : m->GetHeel(), c.last > 0 ? 0.75 : -0.75);
    for (int i = 0; i < 80; ++i) m->UpdateHeel();
    EXPECT_DOUBLE_EQ(c.pitches ? m->GetPitch() : m->GetHeel(), c.last);
    EXPECT_DOUBLE_EQ(c.pitches ? m->GetHeel() : m->GetPitch(), c.pitches ? 1.25 : 0.0) << "the other angle";
  }
}

TEST_F(SailingPhysics, APushAsksForTheOrderedHeadingAgainTheShorterWay) {
  struct Case {
    double ordered, current;
    uint16_t degrees;
    bool toPort;
  } cases[] = {
      {359.7, 10.0, 359, true},   // back across north: to port
      {360.0, 350.0, 0, false},   // 360 is sent as 0; onward to starboard
      {90.0, 100.0, 90, true},
      {200.0, 10.0, 200, true},   // 190 degrees to starboard, 170 to port
      {100.0, 10.0, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordered);
    ship->GetCrew()->SetHelmOrder(c.ordered, 0, false);
    ship->GetAttitude()->heading = c.current;
    ship->GetKinematics()->drive = C2dVector(0.25, 0.0);
    const size_t before = f.host.postedTypes.size();
    ship->ApplyDisplacement(C2dVector(0.5, -1.0));
    EXPECT_EQ(ship->GetKinematics()->drive.x, 0.75) << "the base step adds the push";
    EXPECT_EQ(ship->GetAttitude()->heading, c.current) << "no push turn";
    ASSERT_EQ(f.host.postedTypes.size(), before + 1);
    EXPECT_EQ(f.host.postedTypes.back(), REQ_NEW_HEADING);
    EXPECT_EQ(MobileIdOf(f.host.postedWords.back().first), ship->GetId());
    EXPECT_EQ(words::DecodeHeading(f.host.postedWords.back().second), (words::Heading{c.degrees, c.toPort, false}));
  }
}

TEST_F(SailingPhysics, UnderSteadySailAShipMovesNineTimesItsDriveATickAlongItsHeading) {
  // Heading 90 lies in sector 5, a wind from 1 is 4 points off it.
  SimFixture::Turn(*ship, 90.0);
  f.mobiles.windMods[4 * sailing::kWindStrengths + kStrength] = {1.0, 1.0};
  f.theWorld.windDirection = 1;
  ship->GetSails().SetSailSetting(1.0);
  ship->ClearFlags(mobileflag::kCollides);
  for (int i = 0; i < 3; ++i) {
    ship->Update(1);
    ship->Move();
  }
  const DoublePoint before = ship->GetPrecisePosition();
  ship->Update(1);
  ship->Move();
  // The velocity has reached the drive's length; a step is the last velocity and half the
  // last drive, and a tick moves six steps.
  const double length = std::hypot(Drive().x, Drive().y);
  ASSERT_GT(length, 0.5);
  EXPECT_NEAR(ship->GetPrecisePosition().x - before.x, 6.0 * 1.5 * length, 1e-9);
  EXPECT_NEAR(ship->GetPrecisePosition().y - before.y, 0.0, 1e-9);
  ship->GetSails().SetSailSetting(0.0);
  for (int i = 0; i < 3; ++i) {
    ship->Update(1);
    ship->Move();
  }
  const DoublePoint furled = ship->GetPrecisePosition();
  ship->Update(1);
  ship->Move();
  EXPECT_EQ(ship->GetPrecisePosition().x, furled.x) << "furled, the ship lies still";
}

}  // namespace
