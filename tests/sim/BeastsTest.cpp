// The whale, the iceberg and the canoe: how they are made, rise and dive, drift, paddle, take
// hits and sink, keep off land, raid, leave the world's counts, and where the sample world has
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sim/AddMobileRequest.h"
#include "sim/Behavior.h"
#include "sim/Canoe.h"
#include "sim/CrewMobileObject.h"
#include "sim/Iceberg.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactory.h"
#include "sim/MobileFactoryShips.h"
#include "sim/Rudder.h"
#include "sim/Whale.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/DamageTestSupport.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleWorldFile.h"

namespace {

namespace lc = sample::landcode;
using damagetest::CTestShot;
using damagetest::SteerDraw20;
using simtest::SimFixture;
using simtest::SimWorld;

constexpr const char* kBreach = "Sounds\\Whale_Breech.wav";
constexpr const char* kHarpoonHit = "Sounds\\Harpoon_Whale_Hit.wav";
constexpr const char* kHullHit = "Sounds\\Cannon_Fire_Hitting_Ship2.wav";
constexpr const char* kSinking = "Sounds\\Ship_Sinking1.wav";

// Compares the whole file name and counts placed and unplaced sounds alike, over what the host has
// recorded since its list was last cleared.
int CountSounds(const simtest::RecordingSimHost& host, const std::string& file) {
  int n = 0;
  for (const auto& s : host.sounds) n += s.file == file ? 1 : 0;
  return n;
}

// One tick of a mobile on its own, as the container's update and movement passes run it.
void Step(CMobileObject& m) {
  // The order matters: Move commits the position the step has worked out, so calling it first
  // would commit the step before.
  m.Update(0);
  m.Move();
}

// A whale made by the factory and woken.
CWhale* WakeWhale(SimFixture& f, IntPoint at, double heading, int32_t classCode = kClassWhaleLarge) {
  // The cast gives null both when the factory makes nothing and when it makes another class, so
  // callers check the result before using it.
  auto* whale = dynamic_cast<CWhale*>(CreateWhale(*f.container, classCode, at, heading));
  // The factory makes a whale asleep and without components. Distance 0 wakes it, and only then
  // are there an attitude, a hull and a behaviour for the tests to read.
  if (whale != nullptr) whale->SetActiveByDistance(0);
  return whale;
}

// Steps a whale until it is at the surface; the number of steps it took.
int Surface(CWhale& whale) {
  int steps = 0;
  // The dive step is nonzero while the whale is still rising. A rise takes 121 steps, so the cap
  // of 1000 is reached only by a whale that fails to surface, and keeps such a test from hanging.
  while (whale.GetDiveStep() != 0 && steps < 1000) {
    Step(whale);
    ++steps;
  }
  return steps;
}

TEST(Beasts, TheFactoriesMakeTheirOwnClassesAsTheGameMakesThem) {
  SimFixture f;
  // The factories run while this table is being built, so all five mobiles are in the one
  // container together before the first is checked. The lookup by id further down therefore also
  // shows that none has taken another's place.
  struct Case {
    const char* what;
    CMobileObject* made;
    int32_t classCode, level, reach, nation;
  } cases[] = {
      {"a large whale", CreateWhale(*f.container, kClassWhaleLarge, {100, 100}, 10.0), kClassWhaleLarge, 3, 0, 13},
      {"a small whale", CreateWhale(*f.container, kClassWhaleSmall, {100, 100}, 10.0), kClassWhaleSmall, 3, 0, 13},
      {"a large iceberg", CreateIceberg(*f.container, kClassIcebergLarge, {100, 100}, 10.0), kClassIcebergLarge, 1, 0, 13},
      {"a small iceberg", CreateIceberg(*f.container, kClassIcebergSmall, {100, 100}, 10.0), kClassIcebergSmall, 1, 0, 13},
      {"a canoe", CreateCanoe(*f.container, 3, 2, 7), kClassCanoe, 2, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.made, nullptr);
    // The canoe is told by its own code and the whales by their class test; what remains in the
    // table must be an iceberg. The C++ type is checked apart from the class code, since one could
    // be right without the other.
    const bool ofItsClass = c.classCode == kClassCanoe              ? dynamic_cast<CCanoe*>(c.made) != nullptr
                            : CWhale::IsWhaleClass(c.classCode) ? dynamic_cast<CWhale*>(c.made) != nullptr
                                                                    : dynamic_cast<CIceberg*>(c.made) != nullptr;
    EXPECT_TRUE(ofItsClass);
    EXPECT_EQ(c.made->GetClassCode(), c.classCode);
    EXPECT_EQ(c.made->GetLevel(), c.level);
    EXPECT_EQ(c.made->GetReach(), c.reach);
    EXPECT_EQ(c.made->GetNation(), c.nation);
    EXPECT_TRUE(c.made->IsAiControlled());
    EXPECT_EQ(f.container->GetMobile(c.made->GetId()), c.made) << "registered";
    EXPECT_FALSE(c.made->HasComponents()) << "made asleep";
  }
}

TEST(Beasts, WakingTakesTheStartHeadingAndTheBehavioursOfWhaleAndCanoeNeverEngage) {
  SimFixture f;
  CWhale* whale = WakeWhale(f, {1000, 1000}, 123.5);
  CMobileObject* berg = CreateIceberg(*f.container, kClassIcebergSmall, {1200, 1000}, 45.0);
  CMobileObject* canoe = CreateCanoe(*f.container, 1, 1, 7);
  ASSERT_NE(whale, nullptr);
  ASSERT_NE(berg, nullptr);
  ASSERT_NE(canoe, nullptr);
  // Berg and canoe come straight from their factories, still asleep; the whale was woken by its
  // helper. The attitudes and behaviours read below need all three awake.
  berg->SetActiveByDistance(0);
  canoe->SetActiveByDistance(0);
  EXPECT_EQ(whale->GetAttitude()->heading, 123.5);
  EXPECT_EQ(whale->GetAttitude()->stepStartHeading, 123.5);
  EXPECT_EQ(berg->GetAttitude()->heading, 45.0);
  // Whale and iceberg are both made with reach 0, yet the iceberg's range is 640 and the whale's
  // is 1. The whale's range is therefore its own and does not follow from its reach.
  EXPECT_EQ(whale->GetBehavior()->GetEngageRange(), 1u);
  EXPECT_EQ(canoe->GetBehavior()->GetEngageRange(), 1u);
  EXPECT_EQ(canoe->GetBehavior()->GetTactic(), static_cast<uint32_t>(Ram));
  EXPECT_EQ(berg->GetBehavior()->GetEngageRange(), 640u) << "an iceberg keeps the range of its reach";
  EXPECT_EQ(whale->GetSailSteps(), 13);
  EXPECT_EQ(whale->GetSailSetting(), 1.0);
  EXPECT_EQ(whale->GetDamage(), 2.0) << "deep";
  std::unique_ptr<FitOutRecord> record;
  EXPECT_FALSE(whale->FitOut(0, record)) << "nothing to fit out";
}

// A whale left alone: 120 ticks rising, then 481 at the surface, then 120 sinking away.
TEST(Whale, RisesSwimsAtTheSurfaceForFourHundredAndEightyTicksAndDivesAway) {
  SimFixture f;
  CWhale* whale = WakeWhale(f, {3000, 3000}, 90.0);
  ASSERT_NE(whale, nullptr);
  int surfacedAt = 0, diveAt = 0, goneAt = 0, firstSeen = 0, lastSeen = 0;
  for (int step = 1; step <= 800 && goneAt == 0; ++step) {
    // The dive step is 1 while rising, 0 at the surface and -1 going down. Comparing it before and
    // after a step picks out the single step on which each change happens: 1 to 0 is the
    // surfacing, 0 to -1 the dive.
    const int32_t before = whale->GetDiveStep();
    Step(*whale);
    if (before == 1 && whale->GetDiveStep() == 0) surfacedAt = step;
    if (before == 0 && whale->GetDiveStep() == -1) diveAt = step;
    if (whale->IsSurfaced()) {
      if (firstSeen == 0) firstSeen = step;
      lastSeen = step;
    }
    // Step runs the whale without the container's passes, so here it is only marked for removal.
    // That is why the whale can still be read after the loop.
    if ((whale->GetFlags() & mobileflag::kPendingRemoval) != 0) goneAt = step;
    // The dive is noted above before this check, so the breach may sound on the diving step itself
    // but on no earlier one.
    if (diveAt == 0) {
      ASSERT_EQ(CountSounds(f.host, kBreach), 0) << "step " << step;
    }
  }
  // With the numbers put in, it surfaces on step 121, dives on step 121 + 481 = 602 and is gone on
  // step 602 + 119 = 721, inside the loop's limit of 800.
  EXPECT_EQ(surfacedAt, 121) << "the depth value falls below 1.005 at depth 120";
  EXPECT_EQ(diveAt, surfacedAt + 481) << "it dives once its age exceeds 480";
  EXPECT_EQ(goneAt, diveAt + 119) << "down from depth 120 to 0";
  EXPECT_EQ(firstSeen, surfacedAt);
  EXPECT_EQ(lastSeen, diveAt) << "seen at the surface until it has begun to sink";
  EXPECT_EQ(CountSounds(f.host, kBreach), 1) << "the breach sounds once";
  for (const auto& sound : f.host.sounds) {
    if (sound.file != kBreach) continue;
    EXPECT_FALSE(sound.placed) << "heard wherever the view is";
  }
  EXPECT_TRUE(f.host.messages.empty()) << "no text for a whale that was left alone";
  // Heading 90 points along growing x, so the whole swim must show in x while y stays where it
  // began.
  EXPECT_GT(whale->GetPrecisePosition().x, 3000.0 + 100.0) << "it swam east all the while";
  EXPECT_NEAR(whale->GetPrecisePosition().y, 3000.0, 1e-6);
}

TEST(Whale, WobblesWithItsTickCountAsTheImageReadsIt) {
  SimFixture f;
  CWhale* whale = WakeWhale(f, {3000, 3000}, 0.0);
  ASSERT_NE(whale, nullptr);
  // The swing is 11.125 degrees to either side, turned into radians for the sine below.
  const double amplitude = 11.125 * kPi / 180.0;
  // Forty ticks go past one full period of 32, so the wrap is covered too. At k = 8 the phase is 8
  // * 0.03125 = 0.25 of a turn, the peak of the swing; at k = 32 it is back to 0.
  for (uint16_t k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(whale->GetTickCount(), k);
    whale->Update(0);
    // Worked out in double and narrowed to float only at the end, so that it can be compared with
    // the whale's value exactly.
    const float expected = static_cast<float>(amplitude * std::sin((k % 32) * 0.03125 * kTwoPi));
    EXPECT_EQ(whale->GetWobble(), expected);
    whale->Move();
  }
}

// A whale brought below 0.05 mean integrity dives at once; only the player's ship's kill is told.
TEST(Whale, NearlyDeadItDivesAndOnlyThePlayersKillIsTold) {
  struct Case {
    const char* what;
    bool byPlayer;
    bool playerExists;
    bool told;
  } cases[] = {
      {"killed by the player's ship", true, true, true},
      {"killed by another ship", false, true, false},
      {"without a player's ship", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture f;
    // Both ships are present in each case and only the choice of a player varies, so the last
    // hitter is a real ship even when no player is set.
    CMobileShip* player = f.AddShip(kClass38Gunner, {500, 500}, 0.0, 0, false);
    CMobileShip* other = f.AddShip(kClass38Gunner, {800, 500}, 0.0, 0, true);
    if (c.playerExists) f.MakePlayer(player);
    CWhale* whale = WakeWhale(f, {3000, 3000}, 0.0);
    ASSERT_NE(whale, nullptr);
    Surface(*whale);
    ASSERT_EQ(whale->GetDiveStep(), 0);
    // A step with the hull whole comes first, so that the dive after the next step can only be put
    // down to the damage.
    Step(*whale);
    ASSERT_EQ(whale->GetDiveStep(), 0) << "whole, it stays up";
    // With every section at 0.049 the mean is 0.049 too, just under the limit of 0.05. The last
    // hitter is written by hand because no shot is fired here.
    whale->GetHull()->sections.fill(0.049);
    whale->GetHull()->lastHitter = c.byPlayer ? player->GetId() : other->GetId();
    Step(*whale);
    EXPECT_EQ(whale->GetDiveStep(), -1);
    EXPECT_EQ(CountSounds(f.host, kBreach), 1);
    // The way down takes 119 steps after the dive begins, so 50 more leave the whale still
    // sinking, with time for a repeated message to show.
    for (int i = 0; i < 50; ++i) Step(*whale);
    const std::vector<std::pair<std::string, uint16_t>> told = {{CWhale::kKilledText, 32}};
    // The whole list of messages is compared, so a second telling or any other text fails the case
    // as well as a missing one.
    EXPECT_EQ(f.host.messages, c.told ? told : decltype(told){}) << "told once, with base time 32";
  }
}

TEST(Whale, HitsRestartItsTimeAtTheSurfaceAndSoundByWhatStruck) {
  SimFixture f;
  f.mobiles.Initialize();
  CWhale* whale = WakeWhale(f, {3000, 3000}, 0.0);
  ASSERT_NE(whale, nullptr);
  Surface(*whale);
  struct Case {
    const char* what;
    uint16_t damage;
    double integrity;  // of every section before the hit
    bool holds;
    const char* sound;
  } cases[] = {
      {"a ball", 10, 1.0, true, kBreach},
      {"a harpoon, which does no damage", 0, 1.0, true, kHarpoonHit},
      {"a ball that breaks the hull", 60000, 0.0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The age counts from the surfacing or from the last hit that restarted it. Each round ends
    // with a crew hit that puts it back to 0, so ten steps give 10 at the start of every case.
    for (int i = 0; i < 10; ++i) Step(*whale);
    ASSERT_EQ(whale->GetAge(), 10);
    whale->GetHull()->sections.fill(c.integrity);
    f.host.sounds.clear();
    const DoublePoint at{3001.0, 2999.0};
    // The result says whether the hull held. When it breaks, the hit neither restarts the age nor
    // makes a sound, which is why the third case expects 10 and an empty list.
    EXPECT_EQ(whale->DamageSection(3, c.damage, at), c.holds);
    EXPECT_EQ(whale->GetAge(), c.holds ? 0 : 10);
    if (c.sound == nullptr) {
      EXPECT_TRUE(f.host.sounds.empty());
    } else {
      ASSERT_EQ(f.host.sounds.size(), 1u);
      EXPECT_EQ(f.host.sounds[0].file, c.sound);
      EXPECT_TRUE(f.host.sounds[0].placed);
      EXPECT_EQ(f.host.sounds[0].at, at);
    }
    // The hull must be whole again before more steps are run. After the third case its sections
    // stand at or below 0, and a mean under 0.05 would send the whale diving.
    whale->GetHull()->sections.fill(1.0);
    // The age restarts for a crew hit whatever the crew makes of it.
    for (int i = 0; i < 10; ++i) Step(*whale);
    CTestShot grape(kNoMobile, 1, 10);
    whale->HitCrew(2, &grape, at);
    EXPECT_EQ(whale->GetAge(), 0);
  }
}

TEST(Whale, AShotStrikesIt) {
  SimFixture f;
  CMobileShip* player = f.AddShip(kClass38Gunner, {500, 500}, 0.0, 0, false);
  f.MakePlayer(player);
  CWhale* whale = WakeWhale(f, {3000, 3000}, 0.0);
  ASSERT_NE(whale, nullptr);
  Surface(*whale);
  CTestShot ball(player->GetId(), 0, 20);
  // What a shot strikes is left to a draw, so the random table is first brought to a place that
  // gives a hull hit. Otherwise the hull checks below would depend on chance.
  ASSERT_TRUE(SteerDraw20(f.random, 5));  // a hull hit
  ASSERT_TRUE(whale->HitTestPoint(&ball, whale->GetPosition()));
  EXPECT_EQ(whale->GetHull()->hits, 1);
  EXPECT_EQ(whale->GetHull()->lastHitter, player->GetId());
  EXPECT_LT(whale->GetHull()->MeanIntegrity(), 1.0);
  EXPECT_EQ(whale->GetAge(), 0);
}

// Whales and icebergs that fall asleep leave the game, and every one that goes gives its place
// in the world's count back.
TEST(Beasts, WhalesAndIcebergsThatGoLowerTheWorldsCountsNeverBelowZero) {
  // The cases that start at 0 matter because the counts are unsigned bytes: taking one from 0
  // would wrap to 255.
  struct Case {
    int32_t classCode;
    uint8_t before, after;
  } cases[] = {
      {kClassWhaleLarge, 2, 1},
      {kClassWhaleSmall, 0, 0},
      {kClassIcebergLarge, 3, 2},
      {kClassIcebergSmall, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classCode);
    SimFixture f;
    const bool whale = CWhale::IsWhaleClass(c.classCode);
    CMobileObject* m = whale ? CreateWhale(*f.container, c.classCode, {1000, 1000}, 0.0)
                             : CreateIceberg(*f.container, c.classCode, {1000, 1000}, 0.0);
    ASSERT_NE(m, nullptr);
    // Taken now because the container removes the mobile when it falls asleep; after that only the
    // id may be used, not the pointer.
    const uint16_t id = m->GetId();
    // It has to be awake first, since the removal under test comes from the change from awake to
    // asleep.
    ASSERT_TRUE(m->SetActiveByDistance(0));
    (whale ? f.world->whaleCount : f.world->icebergCount) = c.before;
    // The largest 32-bit distance puts the mobile out of waking range. The result is false because
    // it is no longer awake.
    EXPECT_FALSE(m->SetActiveByDistance(0xFFFFFFFF));
    EXPECT_EQ(f.container->GetMobile(id), nullptr) << "removed when it fell asleep";
    EXPECT_EQ(whale ? f.world->whaleCount : f.world->icebergCount, c.after);
    EXPECT_EQ(whale ? f.world->icebergCount : f.world->whaleCount, 0) << "the other count is not touched";
  }
}

TEST(Iceberg, DriftsAlongItsHeadingAndNeverHeelsByRudder) {
  SimFixture f;
  CMobileObject* berg = CreateIceberg(*f.container, kClassIcebergLarge, {3000, 3000}, 90.0);
  ASSERT_NE(berg, nullptr);
  berg->SetActiveByDistance(0);
  // The rudder is laid well over, so that the target heel of 0 at the end shows the rudder is
  // ignored, not that it was amidships.
  berg->GetRudder()->SetAngle(40.0);
  // With no wind strength, the movement measured below is the iceberg's own drift along its
  // heading.
  f.world->windStrength = 0;
  for (int i = 0; i < 50; ++i) Step(*berg);
  EXPECT_GT(berg->GetPrecisePosition().x, 3050.0);
  EXPECT_NEAR(berg->GetPrecisePosition().y, 3000.0, 1e-6);
  EXPECT_EQ(berg->GetAttitude()->targetHeel, 0.0f);
}

TEST(Iceberg, BallGrapeAndChainAllStrikeTheIceAndDrawNothing) {
  for (uint32_t kind : {0u, 1u, 2u}) {
    SCOPED_TRACE(kind);
    SimFixture f;
    f.mobiles.Initialize();
    CMobileObject* berg = CreateIceberg(*f.container, kClassIcebergSmall, {3000, 3000}, 0.0);
    ASSERT_NE(berg, nullptr);
    berg->SetActiveByDistance(0);
    berg->GetHull()->sections.fill(1.0);
    CTestShot shot(kNoMobile, kind, 10);
    // Every draw moves the table's cursor, so an unchanged cursor shows that the strike used no
    // chance.
    const uint16_t cursor = f.random.Cursor();
    const DoublePoint at{3000.0, 3001.0};
    ASSERT_TRUE(berg->ShotToSection(3, &shot, at));
    EXPECT_EQ(f.random.Cursor(), cursor) << "no draw picks what the shot does";
    const double strength = CMobileContainer::GetHullStrength(kClassIcebergSmall, berg->GetNation());
    // The shot's damage of 10 is raised by 1.3 and divided by the hull strength of the class and
    // nation. With a strength of 1300, say, the section would lose 13 / 1300 = 0.01 and stand at
    // 0.99.
    EXPECT_DOUBLE_EQ(berg->GetHull()->sections[3], 1.0 - 1.3 * 10 / strength);
    ASSERT_EQ(f.host.sounds.size(), 1u);
    EXPECT_EQ(f.host.sounds[0].file, kHullHit);
    // And a shot at its middle strikes it through the hit test.
    EXPECT_TRUE(berg->HitTestPoint(&shot, berg->GetPosition()));
    // Two strikes were made but one is counted: the hit test adds to the count, while the direct
    // call to ShotToSection does not.
    EXPECT_EQ(berg->GetHull()->hits, 1);
    EXPECT_EQ(berg->GetCrew()->GetMen(), berg->GetCrew()->GetCapacity()) << "no crew hit";
  }
}

TEST(Iceberg, StandsStillWhileItsTargetShipIsWithinItsEngageRange) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {3300, 3000}, 0.0, 0, false);
  CMobileObject* berg = CreateIceberg(*f.container, kClassIcebergLarge, {3000, 3000}, 90.0);
  ASSERT_NE(berg, nullptr);
  berg->SetActiveByDistance(0);
  ASSERT_TRUE(berg->GetBehavior()->SetTarget(ship->GetId(), true, 0));
  for (int i = 0; i < 20; ++i) Step(*berg);
  EXPECT_EQ(berg->GetPrecisePosition().x, 3000.0) << "the target 300 away is within 640";
  // This puts the ship 2000 away, well past the range of 640. The target itself stays set, so only
  // the distance has changed.
  SimFixture::Place(*ship, {5000, 3000});
  for (int i = 0; i < 20; ++i) Step(*berg);
  EXPECT_GT(berg->GetPrecisePosition().x, 3000.0) << "out of range, it drifts again";
}

// The developer's add command makes an iceberg that targets the player's ship.
TEST(Iceberg, OneAddedByTheDeveloperStopsForThePlayersShipNearby) {
  SimFixture f;
  CMobileShip* player = f.AddShip(kClass38Gunner, {3300, 3000}, 0.0, 0, false);
  f.MakePlayer(player);
  AddMobileRequest request;
  request.type = kClassIcebergLarge;
  request.headingIndex = 2;  // east
  auto* berg = dynamic_cast<CIceberg*>(f.container->AddRequestedMobile(request, 3000, 3000));
  ASSERT_NE(berg, nullptr);
  // The test sets no target itself, so the one found here was given by the request. The player
  // lies 300 away, inside the range of 640, and the iceberg must hold its place exactly.
  EXPECT_EQ(berg->GetBehavior()->GetTargetId(), player->GetId());
  for (int i = 0; i < 20; ++i) Step(*berg);
  EXPECT_EQ(berg->GetPrecisePosition(), (DoublePoint{3000.0, 3000.0}));
}

TEST(Canoe, WithoutATargetItPaddlesAtFullSpeedAlongItsHeading) {
  SimFixture f;
  CMobileObject* canoe = CreateCanoe(*f.container, 1, 2, 7);
  ASSERT_NE(canoe, nullptr);
  // The canoe's factory takes no position, unlike those of whale and iceberg, so the test has to
  // place it.
  SimFixture::Place(*canoe, {3000, 3000});
  canoe->SetActiveByDistance(0);
  canoe->SetHeading(180.0);
  const double speed = canoe->GetSpeedFactor(), accel = canoe->GetAccelFactor();
  canoe->Update(0);
  const C2dVector& drive = canoe->GetKinematics()->drive;
  // Heading 180 gives a sine of about 0 and a negated cosine of 1, so the drive points along
  // growing y, which is south. The 1.0 is full paddling; the product keeps one order of factors
  // because the comparison is exact.
  EXPECT_EQ(drive.x, std::sin(180.0 * kDegreesToRadians) * speed * 1.0 * accel);
  EXPECT_EQ(drive.y, -std::cos(180.0 * kDegreesToRadians) * speed * 1.0 * accel);
  for (int i = 0; i < 30; ++i) Step(*canoe);
  EXPECT_GT(canoe->GetPrecisePosition().y, 3030.0) << "south";
}

// Moves an awake mobile to a precise point, as a step commits one.
void StandAt(CMobileObject& m, DoublePoint at) {
  // These fields hold fractions, where placing a mobile takes whole units. The target must stand
  // exactly on its bearing for the factors to match within 1e-6.
  m.GetAttitude()->newX = at.x;
  m.GetAttitude()->newY = at.y;
  m.Move();
}

TEST(Canoe, PaddlesHardestAtATargetAheadAndHardlyAtOneAstern) {
  SimFixture f;
  const int32_t width = SimFixture::kWidth;
  // The expected factors fall evenly with the angle off the bow, as 1 - angle / 180: ahead gives
  // 1, abeam 1 - 90 / 180 = 0.5, the quarter 1 - 135 / 180 = 0.25. Right astern this would reach
  // 0, and the least paddling takes its place.
  struct Case {
    const char* what;
    IntPoint canoeAt;
    double heading;
    double along, across;  // the target from the stern, in lengths of the stern-to-bow line
    double factor;
  } cases[] = {
      {"dead ahead", {3000, 3000}, 0.0, 30.0, 0.0, 1.0},
      {"abeam", {3000, 3000}, 0.0, 0.0, 30.0, 0.5},
      {"on the other beam, heading east", {3000, 3000}, 90.0, 0.0, -30.0, 0.5},
      {"on the quarter", {3000, 3000}, 200.0, -30.0, 30.0, 0.25},
      {"right astern", {3000, 3000}, 0.0, -30.0, 0.0, CCanoe::kLeastPaddling},
      {"on the stern point itself", {3000, 3000}, 0.0, 0.0, 0.0, CCanoe::kLeastPaddling},
      {"ahead across the east-west seam", {width - 20, 3000}, 90.0, 30.0, 0.0, 1.0},
  };
  CMobileObject* target = f.AddMobile(kClassWhaleLarge, {0, 0});
  target->SetActiveByDistance(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* canoe = dynamic_cast<CCanoe*>(CreateCanoe(*f.container, 1, 2, 7));
    ASSERT_NE(canoe, nullptr);
    SimFixture::Place(*canoe, c.canoeAt);
    canoe->SetActiveByDistance(0);
    SimFixture::Turn(*canoe, c.heading);
    const DoublePoint bow = canoe->GetHullPointExact(0);
    const DoublePoint stern = canoe->GetHullPointExact(5);
    const C2dVector b(bow.x - stern.x, bow.y - stern.y);
    // The second axis is the stern-to-bow line turned a quarter circle, (-b.y, b.x). Heading
    // north, b is (0, -L), so an across of 30 puts the target 30 L to the east, on the starboard
    // beam, and -30 puts it to port.
    DoublePoint at{stern.x + c.along * b.x - c.across * b.y, stern.y + c.along * b.y + c.across * b.x};
    // In the seam case the point falls past the eastern edge and is brought back to the western
    // side. The canoe must still see it ahead, though its x is now far smaller than the canoe's
    // own.
    if (at.x >= width) at.x -= width;
    StandAt(*target, at);
    const double factor = canoe->PaddlingFactorToward(*target);
    if (c.factor == CCanoe::kLeastPaddling) {
      EXPECT_EQ(factor, CCanoe::kLeastPaddling);
    } else {
      EXPECT_NEAR(factor, c.factor, 1e-6);
    }
  }
}

TEST(Canoe, AnyShotSinksIt) {
  for (uint32_t kind : {0u, 1u, 2u}) {
    SCOPED_TRACE(kind);
    SimFixture f;
    f.mobiles.Initialize();
    CMobileObject* canoe = CreateCanoe(*f.container, 1, 2, 7);
    ASSERT_NE(canoe, nullptr);
    SimFixture::Place(*canoe, {3000, 3000});
    canoe->SetActiveByDistance(0);
    SimFixture::Turn(*canoe, 0.0);
    // The least whole damage is used, so the sinking cannot be owed to the weight of the shot.
    CTestShot shot(kNoMobile, kind, 1);
    const uint16_t cursor = f.random.Cursor();
    EXPECT_TRUE(canoe->HitTestPoint(&shot, canoe->GetPosition()));
    EXPECT_EQ(f.random.Cursor(), cursor) << "no draw";
    EXPECT_NE(canoe->GetFlags() & mobileflag::kPendingRemoval, 0);
    ASSERT_EQ(CountSounds(f.host, kSinking), 1);
    EXPECT_EQ(f.host.sounds.back().at, canoe->GetPrecisePosition());
  }
}

// A canoe made as a mission makes one paddles into a ship and raids its crew.
TEST(Canoe, ItsTouchRaidsTheShipsCrewAndItLeaves) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  w.MakePlayer(ship);
  CMobileObject* canoe = CreateCanoe(*w.container, 1, 2, 7);
  ASSERT_NE(canoe, nullptr);
  // A route of one waypoint gives the canoe its place, 150 units east of the ship. Heading 270
  // then points it west, at the ship.
  WaypointRouteRecord place;
  place.count = 1;
  place.points[0] = {1150, 1000};
  canoe->SetRoute(place, true);
  canoe->SetActiveByDistance(0);
  canoe->SetHeading(270.0);
  // The canoe leaves the container when its raid is done, so the loop asks for it by id and does
  // not touch the pointer.
  const uint16_t canoeId = canoe->GetId();
  // The active set is rebuilt once both mobiles are placed and awake, so that the game's ticks run
  // them together.
  ASSERT_TRUE(w.container->RebuildActiveSet());
  const uint32_t men = ship->GetCrew()->GetMen();
  int ticks = 0;
  while (w.container->GetMobile(canoeId) != nullptr && ticks < 400) {
    w.game.ProcessTick(0);
    ++ticks;
  }
  EXPECT_EQ(w.container->GetMobile(canoeId), nullptr) << "it reached the ship and left";
  EXPECT_EQ(ship->GetCrew()->GetMen(), men - 3) << "no marines: three men lost";
  EXPECT_EQ(w.StatusText(), "Captain, the savages have boarded our ship and killed three men!");
}

// A band of coast with land north of y = 2624 in columns 20..40 (x 1280..2623), on the
// simulation tests' world of 128 x 128 tiles.
constexpr int32_t kShoreY = 41 * 64;

sample::SampleLand ShoreBand() {
  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  // The band's land fills rows 30 to 39 and its coast is row 40, y 2560 to 2623, so kShoreY is the
  // first line south of the coast tiles.
  for (uint32_t c = 20; c <= 40; ++c) {
    for (uint32_t r = 30; r <= 39; ++r) d.At(c, r) = lc::Land(5);
    d.At(c, 40) = lc::Coast(5, 8, 1);  // facing south, its pictures' water part of it sea
  }
  return d;
}

TEST(Beasts, EachMakesForTheShoreAndKeepsOffIt) {
  // (Turned along the shore, one may round the band's end.)
  for (int32_t classCode : {kClassWhaleLarge, kClassIcebergLarge, kClassCanoe}) {
    SCOPED_TRACE(classCode);
    SimWorld w;
    ASSERT_NE(w.ReadLand(sample::EncodeLandSection(ShoreBand())), nullptr);
    // The player's ship lies near, so that the beast stays awake.
    CMobileShip* player = w.AddShip(kClass38Gunner, {2300, 3100}, 0.0, 0, false);
    w.MakePlayer(player);
    // Tile column 29, near the middle of the band, and 250 units south of it: heading 0 leads
    // straight to the coast and not past an end.
    const IntPoint start{1900, kShoreY + 250};
    CMobileObject* m = nullptr;
    if (classCode == kClassCanoe) {
      m = CreateCanoe(*w.container, 1, 2, 7);
      ASSERT_NE(m, nullptr);
      SimWorld::Place(*m, start);
    } else if (CWhale::IsWhaleClass(classCode)) {
      m = CreateWhale(*w.container, classCode, start, 0.0);
    } else {
      m = CreateIceberg(*w.container, classCode, start, 0.0);
    }
    ASSERT_NE(m, nullptr);
    m->SetActiveByDistance(0);
    m->SetHeading(0.0);
    const uint16_t id = m->GetId();
    ASSERT_TRUE(w.container->RebuildActiveSet());
    int atShore = 0;
    for (int tick = 0; tick < 300 && w.container->GetMobile(id) == m; ++tick) {
      w.game.ProcessTick(0);
      // The tick may have removed the beast, so it is looked up again before its position is read.
      if (w.container->GetMobile(id) != m) break;
      ASSERT_TRUE(w.world->IsSeaAt(m->GetPosition(), true)) << "tick " << tick;
      if (m->GetPosition().y < kShoreY + 60) ++atShore;
    }
    EXPECT_GT(atShore, 0) << "it reached the shore";
    // The loop also ends when the beast is gone. This check must come before the pointer is used
    // again below.
    ASSERT_EQ(w.container->GetMobile(id), m);
    ASSERT_TRUE(m->HasComponents()) << "awake";
    EXPECT_NE(m->GetKinematics()->pushTurn, 0) << "its look ahead found the land and turned it along the shore";
  }
}

// --- The sample world -------------------------------------------------------------------------

// The world spawns icebergs only near the southern edge, and whales anywhere: so they do in the
// sample campaign's world.
TEST(Beasts, TheSampleWorldSpawnsIcebergsNearItsSouthernEdgeAndWhalesAnywhere) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  struct Case {
    const char* what;
    uint32_t row;
    bool iceberg;
  } cases[] = {
      {"by the southern coast", land.tilesDown - 30, true},
      {"in the campaign's theatre", land.theatre.row + land.theatre.down / 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimWorld w;
    ASSERT_NE(w.ReadLand(sample::EncodeLandSection(land)), nullptr);
    w.world->Init();
    const uint32_t column = land.theatre.column + land.theatre.across / 2;
    // Guards the setup: the player's ship is put at the centre of this tile, so it must be open
    // sea.
    ASSERT_EQ(land.At(column, c.row), lc::OpenSea());
    CMobileShip* player = w.AddShip(kClass38Gunner, {static_cast<int32_t>(column * 64 + 32), static_cast<int32_t>(c.row * 64 + 32)},
                                    0.0, 0, false);
    w.MakePlayer(player);
    // New mobiles take ids from the current count upwards, so those from here on came from the
    // world's tick and the player's ship is left out.
    const uint16_t firstNew = w.container->GetIdCount();
    // Both spawn times are set to 0 so that both are already due on tick 1, and a single tick
    // shows what the world makes at this place.
    w.world->nextIcebergTick = 0;
    w.world->nextWhaleTick = 0;
    w.world->Tick(1, true);
    int whales = 0, icebergs = 0;
    for (uint16_t id = firstNew; id < w.container->GetIdCount(); ++id) {
      const CMobileObject* m = w.container->GetMobile(id);
      if (m == nullptr) continue;
      EXPECT_LT(GetWrappedDistanceRounded(m->GetPosition(), player->GetPosition()), 1000) << "near the player's ship";
      whales += dynamic_cast<const CWhale*>(m) != nullptr ? 1 : 0;
      icebergs += dynamic_cast<const CIceberg*>(m) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(whales, 1);
    EXPECT_EQ(icebergs, c.iceberg ? 1 : 0);
    EXPECT_EQ(w.world->whaleCount, 1);
    EXPECT_EQ(w.world->icebergCount, c.iceberg ? 1 : 0);
  }
}

// A later mission of every campaign side has a band of native canoes lying off a coast, a short
// sail from the player's start.
TEST(Beasts, ALaterCampaignMissionHasNativeCanoesOffACoast) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  const auto sections = sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(land));
  constexpr uint8_t kNativeIndex = 6;  // the file's index of the North Natives
  constexpr int32_t kNear = 5;         // tiles
  // Looks over the square of 11 by 11 tiles around the point, where any tile that is not open sea
  // counts as land. Columns wrap: column 2 with an offset of -5 becomes the width less 3, the
  // width being added first to keep the remainder positive. Rows do not wrap, so those off the map
  // are passed over.
  const auto nearLand = [&](const worldfile::TilePoint& p) {
    for (int32_t dc = -kNear; dc <= kNear; ++dc)
      for (int32_t dr = -kNear; dr <= kNear; ++dr) {
        const int32_t r = p.row + dr;
        const auto c = static_cast<uint32_t>((p.column + dc + static_cast<int32_t>(land.tilesAcross)) % land.tilesAcross);
        if (r >= 0 && r < static_cast<int32_t>(land.tilesDown) && land.At(c, static_cast<uint32_t>(r)) != lc::OpenSea()) return true;
      }
    return false;
  };
  std::vector<int> sidesWithRaiders;
  // The sections of all sides lie in one list, side after side. This is the index of the current
  // side's first mission, moved on by that side's number of missions at the end of each round.
  size_t first = 0;
  for (uint32_t side = 0; side < worldfile::kCampaignMissions.size(); ++side) {
    bool found = false;
    for (uint32_t m = 0; m < worldfile::kCampaignMissions[side]; ++m) {
      const worldfile::Section& s = sections[first + m];
      int canoes = 0;
      for (const worldfile::ShipRecord& r : s.ships)
        if (r.nation == kNativeIndex && r.shipType == 1 && r.captainName.empty() && nearLand(r.waypoints.at(0))) ++canoes;
      // Two canoes or more make a band; a single one does not count for the side.
      if (canoes >= 2) {
        found = true;
        EXPECT_GT(m, 0u) << "a later mission";
        // Within two minutes' sail of the player's start (a ship's top speed makes about 120
        // tiles a minute).
        const worldfile::TilePoint start = s.ships.at(0).waypoints.at(0);
        for (const worldfile::ShipRecord& r : s.ships) {
          if (r.nation != kNativeIndex || !nearLand(r.waypoints.at(0))) continue;
          // The distance is the rows and columns added together, which is never less than the
          // straight line, so the limit of 240 tiles holds for that as well.
          EXPECT_LT(std::abs(r.waypoints[0].row - start.row) + std::abs(r.waypoints[0].column - start.column), 240)
              << "side " << side << ", mission " << m;
        }
      }
    }
    if (found) sidesWithRaiders.push_back(static_cast<int>(side));
    first += worldfile::kCampaignMissions[side];
  }
  // Each side is entered at most once, in order, however many of its missions have a band, so the
  // list must name all four exactly.
  EXPECT_EQ(sidesWithRaiders, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
