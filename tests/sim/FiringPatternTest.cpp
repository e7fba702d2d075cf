// Firing patterns: which guns each pattern fires on which tick as the gun crews' readiness
// grows, the second volley, the ripples' every third tick and their six-gun step, the
// replacement of a running pattern and the refused orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "sim/CrewWithGuns.h"
#include "sim/FiringPatterns.h"
#include "sim/MobileShip.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;
using Volleys = std::map<int, std::set<int>>;  // tick -> the slots that fired in it

GunSlotSelection Selecting(std::initializer_list<int> slots) {
  GunSlotSelection s{};
  for (int slot : slots) s[static_cast<size_t>(slot)] = 1;
  return s;
}

void LoadAll(CMobileShip& ship) {
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
    if (CProjectileLauncher* g = ship.GetGuns().GetGun(slot)) g->SetReadiness(1.0);
}

// Runs the patterns tick by tick (the crew's tick counter = the tick), every gun loaded again
// before each; returns the guns each tick fired. ended is the tick after which none runs, -1
// while one still does.
Volleys FireTicks(CMobileShip& ship, CFiringPatterns& patterns, int ticks, double port, double starboard, int& ended) {
  Volleys fired;
  ended = -1;
  for (int t = 0; t < ticks && ended < 0; ++t) {
    LoadAll(ship);
    patterns.Tick(port, starboard, static_cast<uint16_t>(t));
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) {
      const CProjectileLauncher* g = ship.GetGuns().GetGun(slot);
      if (g != nullptr && g->GetReadiness() == 0.0) fired[t].insert(slot);
    }
    if (patterns.GetCount() == 0) ended = t;
  }
  return fired;
}

struct PatternFixture : ::testing::Test {
  SimFixture f;
  // An AI 120-gunner: every slot holds a gun, and an AI ship uses no ammunition.
  CMobileShip* ship = f.AddShip(kClass120Gunner, {2000, 2000}, 0.0);
  CFiringPatterns patterns;

  bool Start(const GunSlotSelection& selection, uint32_t type, uint32_t sides) {
    return patterns.Start(*ship, ship->GetGuns(), selection, type, sides);
  }
};

// A few guns of each kind, at hull positions 0 (slots 120, 121), 2 (0, 1, 40, 41, 124, 125), 3
// (2, 3) and 21 (140, 141).
const GunSlotSelection kFew = Selecting({0, 1, 2, 3, 40, 41, 120, 121, 124, 125, 140, 141});

TEST_F(PatternFixture, EachPatternFiresItsGunsAsTheCrewsGetReady) {
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t sides;
    double port;
    double starboard;
    Volleys volleys;
    int ended;
  };
  const std::set<int> all = {0, 1, 2, 3, 40, 41, 120, 121, 124, 125, 140, 141};
  const Case cases[] = {
      // Readiness 0.0625 after the first tick: both sides fire on the second.
      {"one volley, full crews", kOneVolley, kFireBoth, 1.0, 1.0, {{1, all}}, 1},
      // Half a crew gets there a tick later.
      {"one volley, half the starboard crew", kOneVolley, kFireBoth, 1.0, 0.5,
       {{1, {0, 2, 40, 120, 124, 140}}, {2, {1, 3, 41, 121, 125, 141}}}, 2},
      {"one volley to port", kOneVolley, kFirePort, 0.5, 0.0, {{2, {0, 2, 40, 120, 124, 140}}}, 2},
      // The first of two volleys: the even hull positions, the chasers of even slots; then it
      // waits for the second order.
      {"the first of two volleys", kTwoVolleys, kFireBoth, 1.0, 1.0, {{1, {0, 1, 40, 41, 124, 125, 120, 140}}}, -1},
      // A ripple steps on every third tick from the bow's position to the stern's, both sides
      // each step: position 0 on tick 2, 2 on tick 8, 3 on tick 11, 21 on tick 65.
      {"ripple up", kRippleUp, kFireBoth, 1.0, 1.0,
       {{2, {120, 121}}, {8, {0, 1, 40, 41, 124, 125}}, {11, {2, 3}}, {65, {140, 141}}}, 65},
      {"ripple down", kRippleDown, kFireBoth, 1.0, 1.0,
       {{2, {140, 141}}, {56, {2, 3}}, {59, {0, 1, 40, 41, 124, 125}}, {65, {120, 121}}}, 65},
      // A ripple of the port side ends with the port side's last step.
      {"ripple up to port", kRippleUp, kFirePort, 1.0, 0.0,
       {{2, {120}}, {8, {0, 40, 124}}, {11, {2}}, {65, {140}}}, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    patterns = CFiringPatterns{};
    ASSERT_TRUE(Start(kFew, c.type, c.sides));
    int ended = -1;
    EXPECT_EQ(FireTicks(*ship, patterns, 80, c.port, c.starboard, ended), c.volleys);
    EXPECT_EQ(ended, c.ended);
  }
}

TEST_F(PatternFixture, AnIdenticalTwoVolleyOrderFiresTheSecondVolley) {
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  int ended = -1;
  FireTicks(*ship, patterns, 4, 1.0, 1.0, ended);
  ASSERT_EQ(ended, -1) << "the first volley fired; the pattern waits";
  // Another selection would replace it; the same one fires the odd positions, from readiness 0.
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  ASSERT_EQ(patterns.GetCount(), 1u);
  EXPECT_FALSE(patterns.GetAt(0)->IsEvenVolley());
  EXPECT_EQ(patterns.GetAt(0)->GetPortReadiness(), 0.0);
  EXPECT_EQ(FireTicks(*ship, patterns, 4, 1.0, 1.0, ended), (Volleys{{1, {2, 3, 121, 141}}}));
  EXPECT_EQ(ended, 1);
}

TEST_F(PatternFixture, ASecondOrderOfATypeReplacesTheRunningOneAndOtherTypesRunOn) {
  ASSERT_TRUE(Start(kFew, kOneVolley, kFireBoth));
  ASSERT_TRUE(Start(kFew, kRippleUp, kFireBoth));
  const GunSlotSelection other = Selecting({80, 81});
  ASSERT_TRUE(Start(other, kOneVolley, kFireBoth));
  ASSERT_EQ(patterns.GetCount(), 2u);
  EXPECT_EQ(patterns.GetAt(0)->GetType(), static_cast<uint32_t>(kRippleUp));
  EXPECT_EQ(patterns.GetAt(1)->GetSelection(), other);
  // Before its first volley a repeated two-volley order changes nothing.
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  ASSERT_EQ(patterns.GetCount(), 3u);
  EXPECT_TRUE(patterns.GetAt(2)->IsEvenVolley());
  // Orders that are no pattern are refused.
  EXPECT_FALSE(Start(kFew, 4, kFireBoth));
  EXPECT_FALSE(Start(kFew, kOneVolley, 0));
  EXPECT_EQ(patterns.GetCount(), 3u);
}

TEST_F(PatternFixture, ARippleStepFiresAtMostSixGunsAndSkipsAGunNotReadyForGood) {
  // Position 2 of a three-decker: three deck guns and a carronade on each side; position 3 a
  // pair of deck guns.
  const std::set<int> selected = {0, 1, 40, 41, 80, 81, 124, 125, 2, 3};
  ASSERT_TRUE(Start(Selecting({0, 1, 40, 41, 80, 81, 124, 125, 2, 3}), kRippleUp, kFireBoth));
  const CFiringPattern& ripple = *patterns.GetAt(0);
  EXPECT_EQ(ripple.GetFirstPosition(), 2);
  EXPECT_EQ(ripple.GetLastPosition(), 3);
  EXPECT_EQ(ripple.GetSteps(), 2);
  Volleys fired;
  for (int t = 0; t < 10 && patterns.GetCount() != 0; ++t) {
    LoadAll(*ship);
    if (t == 5) ship->GetGuns().GetGun(3)->SetReadiness(0.5);  // not loaded when position 3 comes
    patterns.Tick(1.0, 1.0, static_cast<uint16_t>(t));
    for (int slot : selected)
      if (ship->GetGuns().GetGun(slot)->GetReadiness() == 0.0) fired[t].insert(slot);
  }
  // The four port guns of position 2, then the starboard walk stops at the sixth gun.
  EXPECT_EQ(fired, (Volleys{{2, {0, 40, 80, 124, 1, 41}}, {5, {2}}}));
  EXPECT_EQ(patterns.GetCount(), 0u) << "the ripple has passed gun 3 and ended";
}

TEST_F(PatternFixture, ARippleOverNoGunEndsAtItsFirstStep) {
  ASSERT_TRUE(Start(GunSlotSelection{}, kRippleDown, kFireBoth));
  EXPECT_EQ(patterns.GetAt(0)->GetSteps(), 0);
  int ended = -1;
  EXPECT_TRUE(FireTicks(*ship, patterns, 10, 1.0, 1.0, ended).empty());
  EXPECT_EQ(ended, 2);
}

// An order over both sides' guns names both sides whatever guns it selects; a side with no men
// on its guns never gets ready. The pattern ends with the other side's last step all the same,
// and a two-volley order fires its second volley on the order given again.
TEST_F(PatternFixture, ASideWithoutMenOnItsGunsHoldsNoPattern) {
  struct Case {
    const char* what;
    uint32_t type;
    double port;
    double starboard;
    Volleys volleys;
    int ended;
  };
  const Case cases[] = {
      {"one volley, no starboard crew", kOneVolley, 1.0, 0.0, {{1, {0, 2, 40, 120, 124, 140}}}, 1},
      {"one volley, no port crew", kOneVolley, 0.0, 1.0, {{1, {1, 3, 41, 121, 125, 141}}}, 1},
      {"ripple down, no starboard crew", kRippleDown, 1.0, 0.0,
       {{2, {140}}, {56, {2}}, {59, {0, 40, 124}}, {65, {120}}}, 65},
      {"ripple up, no port crew", kRippleUp, 0.0, 1.0, {{2, {121}}, {8, {1, 41, 125}}, {11, {3}}, {65, {141}}}, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    patterns = CFiringPatterns{};
    ASSERT_TRUE(Start(kFew, c.type, kFireBoth));
    int ended = -1;
    EXPECT_EQ(FireTicks(*ship, patterns, 80, c.port, c.starboard, ended), c.volleys);
    EXPECT_EQ(ended, c.ended);
  }
  patterns = CFiringPatterns{};
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  int ended = -1;
  EXPECT_EQ(FireTicks(*ship, patterns, 4, 1.0, 0.0, ended), (Volleys{{1, {0, 40, 124, 120, 140}}}));
  ASSERT_EQ(ended, -1) << "the first volley fired; the pattern waits for the second order";
  ASSERT_TRUE(Start(kFew, kTwoVolleys, kFireBoth));
  ASSERT_EQ(patterns.GetCount(), 1u);
  EXPECT_EQ(FireTicks(*ship, patterns, 4, 1.0, 0.0, ended), (Volleys{{1, {2}}}));
  EXPECT_EQ(ended, 1);
}

TEST(FiringOrders, AreRefusedForSidesWithoutMenOnTheirGuns) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  auto& crew = *static_cast<CCrewWithGuns*>(ship->GetCrew());
  const GunSlotSelection all = Selecting({80, 81, 82, 83});
  // A player's crew starts idle.
  for (uint32_t sides : {kFirePort, kFireStarboard, kFireBoth}) EXPECT_FALSE(crew.StartFiringPattern(all, kOneVolley, sides));
  crew.SetJobTarget(kJobPortGuns, 0.2);
  crew.Tick();
  ASSERT_GT(crew.GetJobFraction(kJobPortGuns), 0.001);
  EXPECT_FALSE(crew.StartFiringPattern(all, kOneVolley, kFireStarboard)) << "no men on the starboard guns";
  EXPECT_TRUE(crew.StartFiringPattern(all, kOneVolley, kFireBoth)) << "the port side is manned";
  EXPECT_EQ(crew.GetPatterns().GetCount(), 1u);
}

TEST(FiringOrders, TheCrewsTickRunsThePatternsOnItsOwnTickCount) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);  // AI: a quarter on each side
  auto& crew = *static_cast<CCrewWithGuns*>(ship->GetCrew());
  ASSERT_TRUE(crew.StartFiringPattern(Selecting({80, 81}), kRippleUp, kFireBoth));
  // A quarter of the men: readiness 0.015625 a tick, past 0.05 after four ticks; the ripple then
  // waits for a crew tick count of 2 mod 3.
  int firedOn = -1;
  for (int t = 0; t < 12 && firedOn < 0; ++t) {
    const uint16_t count = crew.GetTickCount();
    crew.Tick();
    if (ship->GetGuns().shotsFired != 0) firedOn = count;
  }
  EXPECT_EQ(firedOn, 5);
  EXPECT_EQ(ship->GetGuns().shotsFired, 2u);
}

}  // namespace
