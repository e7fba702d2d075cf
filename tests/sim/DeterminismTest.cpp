// Lock-step: the same seed and the same command stream give the same state checksum on every
// tick, run after run and on peers running side by side.
#include <gtest/gtest.h>

#include <thread>

#include "tests/sim/Scenario.h"

namespace {

using simtest::ScenarioBuilder;
using simtest::ScenarioResult;

constexpr uint32_t kTicks = 3000;

// Ships on crossing courses that ram each other, AI ships that wake and sleep with the distance,
// a whale that falls asleep and leaves, and rudder orders that turn the fleet.
ScenarioBuilder Fleet(bool network) {
  ScenarioBuilder b;
  b.Seed(20240611).Network(network);
  b.Ship(kClass74Gunner, {2000, 2000}, 90.0, 0.6, 0, false, 0);   // id 0: the player
  b.Ship(kClass38Gunner, {2400, 2000}, 270.0, 0.7, 1, false, 1);  // id 1: head on with the player
  b.Ship(kClass18Gunner, {2200, 1700}, 180.0, 0.5, 2, true, 2);   // id 2: across their path
  b.Ship(kClassMerchantLarge, {2200, 2300}, 0.0, 0.4, 0, true, 3);
  b.Ship(kClass10Gunner, {2600, 2600}, 315.0, 0.8, 5, true);
  b.Ship(kClass120Gunner, {1800, 2500}, 45.0, 0.3, 1, true);
  b.Ship(kClass12Gunner, {6000, 6000}, 0.0, 0.5, 3, true);  // far: asleep until the fleet comes
  b.Drifter(kClassWhaleLarge, {2100, 2150});
  b.Drifter(kClassIcebergSmall, {1500, 1500});
  b.Rudder(40, 0, 20).Rudder(90, 0, 0).Rudder(120, 1, -30).Rudder(300, 2, 48).Rudder(420, 2, -10);
  b.Rudder(700, 0, -25).Rudder(900, 3, 15).Rudder(1500, 0, 0).Rudder(2000, 1, 0);
  return b;
}

void ExpectMeaningful(const ScenarioResult& r) {
  ASSERT_EQ(r.checksums.size(), kTicks);
  int changes = 0;
  for (size_t i = 1; i < r.checksums.size(); ++i) changes += r.checksums[i] != r.checksums[i - 1] ? 1 : 0;
  EXPECT_GT(changes, static_cast<int>(kTicks) / 2) << "the state moves from tick to tick";
  EXPECT_GT(r.damagedShips, 0) << "the scenario rams";
}

TEST(Determinism, TwoRunsOfOneScenarioAgreeOnEveryTick) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network" : "single player");
    const ScenarioResult first = Fleet(network).Run(kTicks);
    const ScenarioResult second = Fleet(network).Run(kTicks);
    ExpectMeaningful(first);
    ASSERT_EQ(first.checksums.size(), second.checksums.size());
    for (size_t i = 0; i < first.checksums.size(); ++i) ASSERT_EQ(first.checksums[i], second.checksums[i]) << "tick " << i + 1;
    EXPECT_EQ(first.mobilesLeft, second.mobilesLeft);
  }
}

TEST(Determinism, PeersRunningSideBySideAgree) {
  ScenarioResult a, b;
  std::thread peerA([&] { a = Fleet(true).Run(kTicks); });
  std::thread peerB([&] { b = Fleet(true).Run(kTicks); });
  peerA.join();
  peerB.join();
  ExpectMeaningful(a);
  EXPECT_EQ(a.checksums, b.checksums);
}

TEST(Determinism, ADifferentCommandStreamDiverges) {
  const ScenarioResult base = Fleet(false).Run(200);
  ScenarioBuilder changed = Fleet(false);
  changed.Rudder(100, 1, 10);
  const ScenarioResult other = changed.Run(200);
  for (size_t i = 0; i < 100; ++i) ASSERT_EQ(base.checksums[i], other.checksums[i]) << "tick " << i + 1;
  EXPECT_NE(base.checksums.back(), other.checksums.back());
}

}  // namespace
