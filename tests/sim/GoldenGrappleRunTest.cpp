// The golden lock-step run of grappling and boarding: two warships throw their hooks at ships
// abeam; one reels its prize alongside, boards and carries it, and casts off; the other's prize
// sails off dragging it along and turns until the line lies along a hull and snaps; played in single player and on two peers whose local
// players (the two throwers) differ. The test watches that all of it happens, that the peers agree
// on every tick, and that every 250th checksum matches a short golden list.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/CrewMobileObject.h"
#include "sim/Grappling.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "tests/sim/Scenario.h"

namespace {

using simtest::PrintingGolden;
using simtest::ScenarioBuilder;
using simtest::ScenarioResult;
using simtest::SimWorld;

constexpr uint32_t kTicks = 1500;
constexpr uint32_t kGoldenSpacing = 250;
constexpr size_t kGoldenCount = kTicks / kGoldenSpacing;

// Renew them only in the commit that changes a rule on purpose, and name the rule in its
// message: SLT_PRINT_GOLDEN=1 build/sim_tests --gtest_filter='GoldenRun*' prints the lists.
constexpr std::array<uint32_t, kGoldenCount> kSinglePlayerGolden = {
    0x51E31471, 0x5F2C8CEF, 0x400F3736, 0xD493CAF0, 0x7B132258, 0x198F48A4,
};
constexpr std::array<uint32_t, kGoldenCount> kNetworkGolden = {
    0x97596365, 0xB367F273, 0x612106F9, 0xD5DB08F4, 0x94410687, 0x0CD6B8A1,
};

// The mobiles in the order of their ids; all four are players' ships, so the checksum holds them.
enum : uint16_t { kBoarder, kPrize, kHolder, kRunaway, kMobileCount };
constexpr uint32_t kThrowTick = 200, kReelTick = 230, kBoardTick = 1000, kCastOffTick = 1100, kRunTick = 300;

// What a handler does on every peer, applied as the scenario's command of a tick.
void Reel(CMobileObject& m) {
  if (CMobileWithSails* ship = m.AsSailingShip()) ship->SetGrapplingLineState(grappling::kReelingIn);
}
void Board(CMobileObject& m) {
  CMobileWithSails* ship = m.AsSailingShip();
  CMobileObject* prize = SimContainer() != nullptr ? SimContainer()->GetMobile(kPrize) : nullptr;
  if (ship != nullptr && prize != nullptr && m.GetCrew() != nullptr && m.GetCrew()->GetMenOnJob(kJobMarines) != 0)
    ship->ResolveBoarding(*prize);
}
void Cut(CMobileObject& m) {
  if (CProjectileList* list = SimProjectiles()) list->CutGrapplingLine(m);
}

ScenarioBuilder Golden(bool network, int localSlot) {
  ScenarioBuilder b;
  b.Seed(20261219).Network(network).LocalPlayer(localSlot);
  b.Ship({.classCode = kClass38Gunner, .at = {3000, 3000}, .playerSlot = 0, .alwaysAwake = true});
  b.Ship({.classCode = kClass10Gunner, .at = {3085, 3000}, .nation = 1, .ai = true, .playerSlot = 2,
          .alwaysAwake = true});
  b.Ship({.classCode = kClass74Gunner, .at = {5000, 3000}, .playerSlot = 1, .alwaysAwake = true});
  b.Ship({.classCode = kClass38Gunner, .at = {5090, 3000}, .nation = 1, .ai = true, .playerSlot = 3,
          .heldCourse = 45, .alwaysAwake = true});
  b.MenOnJob(1, kBoarder, kJobMarines, 60);
  const words::GunFire starboardHook{0, 0, 0, false, false, 0, 0, static_cast<int8_t>(grappling::kStarboard)};
  b.Fire(kThrowTick, kBoarder, starboardHook).Fire(kThrowTick, kHolder, starboardHook);
  b.At(kReelTick, kBoarder, Reel).At(kBoardTick, kBoarder, Board).At(kCastOffTick, kBoarder, Cut);
  b.Sail(kRunTick, kRunaway, 0.3);
  return b;
}

// What the test sees of a run, read from the state after each tick.
struct Activity {
  int heldTicks = 0;        // ticks on which a line held
  int mostLines = 0;        // the most lines held at once
  int reelingTicks = 0;     // ticks on which the boarder reeled in
  int reelEnded = 0;        // the tick the reel stopped alongside
  int prizeCarried = 0;     // the tick the prize was left crewless
  int lastLineTick = 0;     // the last tick any line held
  int lastHolderLine = 0;   // the last tick the holder's line held
  double pairMoved = 0.0;   // how far the runaway dragged the holder
  bool operator==(const Activity&) const = default;

  void Observe(uint32_t tick, const SimWorld& w) {
    const CProjectileList& list = *w.game.Projectiles();
    int lines = 0;
    for (size_t i = 0; i < list.GetCount(); ++i)
      if (const auto* hook = dynamic_cast<const CGrapplingHook*>(list.GetAt(i)); hook != nullptr && hook->IsHolding()) {
        ++lines;
        if (hook->GetOwnerId() == kHolder) lastHolderLine = static_cast<int>(tick);
      }
    if (lines != 0) {
      ++heldTicks;
      lastLineTick = static_cast<int>(tick);
    }
    mostLines = std::max(mostLines, lines);
    const auto* boarder = dynamic_cast<const CMobileWithSails*>(w.container->GetMobile(kBoarder));
    if (boarder != nullptr) {
      const uint16_t state = boarder->GetGrapplingLineState();
      if (state == grappling::kReelingIn) ++reelingTicks;
      if (reelingTicks != 0 && reelEnded == 0 && state == grappling::kHolds) reelEnded = static_cast<int>(tick);
    }
    const CMobileObject* prize = w.container->GetMobile(kPrize);
    if (prizeCarried == 0 && prize != nullptr && prize->GetCrew() != nullptr && prize->GetCrew()->GetMen() == 0)
      prizeCarried = static_cast<int>(tick);
    if (const CMobileObject* holder = w.container->GetMobile(kHolder); holder != nullptr && tick == kBoardTick)
      pairMoved = holder->GetPrecisePosition().x - 5000.0;
  }

  std::string Summary() const {
    std::ostringstream out;
    out << "lines held on " << heldTicks << " ticks (at most " << mostLines << ", the last at " << lastLineTick
        << "); reeled in for " << reelingTicks << " ticks, alongside at " << reelEnded << "; prize carried at "
        << prizeCarried << "; the holder's line held until " << lastHolderLine << ", the holder dragged " << pairMoved
        << " units east";
    return out.str();
  }
};

struct Played {
  ScenarioResult result;
  Activity activity;
};

Played Play(bool network, int localSlot) {
  Played run;
  run.result = Golden(network, localSlot).Run(kTicks, [&run](uint32_t tick, const SimWorld& w) {
    run.activity.Observe(tick, w);
  });
  return run;
}

void ExpectGolden(const char* name, const std::array<uint32_t, kGoldenCount>& golden, const Played& run) {
  ASSERT_EQ(run.result.checksums.size(), kTicks);
  if (PrintingGolden()) {
    std::printf("constexpr std::array<uint32_t, kGoldenCount> %s = {\n   ", name);
    for (size_t i = 0; i < kGoldenCount; ++i) std::printf(" 0x%08X,", run.result.checksums[(i + 1) * kGoldenSpacing - 1]);
    std::printf("\n};\n// %s\n", run.activity.Summary().c_str());
    return;
  }
  for (size_t i = 0; i < kGoldenCount; ++i) {
    const uint32_t tick = static_cast<uint32_t>((i + 1) * kGoldenSpacing);
    ASSERT_EQ(run.result.checksums[tick - 1], golden[i])
        << name << " moved at tick " << tick << ": a rule of grappling or boarding changed. If on purpose, renew the "
        << "lists in that commit and name the rule: SLT_PRINT_GOLDEN=1 build/sim_tests --gtest_filter='GoldenRun*'.";
  }
}

void ExpectBusy(const Activity& a) {
  SCOPED_TRACE(a.Summary());
  EXPECT_EQ(a.mostLines, 2) << "both hooks took hold";
  EXPECT_GT(a.reelingTicks, 10) << "the boarder reeled in";
  EXPECT_GT(a.reelEnded, static_cast<int>(kReelTick)) << "and stopped alongside";
  EXPECT_EQ(a.prizeCarried, static_cast<int>(kBoardTick)) << "the boarding carried the prize";
  EXPECT_GT(a.lastHolderLine, static_cast<int>(kRunTick) + 100) << "the holder's line held the runaway";
  EXPECT_LT(a.lastHolderLine, static_cast<int>(kBoardTick)) << "until it lay along a hull and snapped";
  EXPECT_GT(a.pairMoved, 100.0) << "the runaway dragged the holder along";
  EXPECT_EQ(a.lastLineTick, static_cast<int>(kCastOffTick) - 1) << "the boarder cast off";
}

TEST(GoldenRun, GrapplingAndBoardingInSinglePlayerMatchTheirGoldenList) {
  const Played run = Play(false, 0);
  ASSERT_EQ(run.result.error, "");
  ExpectBusy(run.activity);
  ExpectGolden("kSinglePlayerGolden", kSinglePlayerGolden, run);
}

TEST(GoldenRun, GrapplingAndBoardingPeersWithDifferentLocalPlayersAgreeOnEveryTick) {
  Played a, b;
  std::thread peerA([&a] { a = Play(true, 0); });
  std::thread peerB([&b] { b = Play(true, 1); });
  peerA.join();
  peerB.join();
  ASSERT_EQ(a.result.error, "");
  ASSERT_EQ(b.result.error, "");
  ASSERT_EQ(a.result.checksums.size(), b.result.checksums.size());
  for (size_t i = 0; i < a.result.checksums.size(); ++i)
    ASSERT_EQ(a.result.checksums[i], b.result.checksums[i]) << "the peers part at tick " << i + 1;
  EXPECT_EQ(a.activity, b.activity) << a.activity.Summary() << "\n" << b.activity.Summary();
  ExpectBusy(a.activity);
  ExpectGolden("kNetworkGolden", kNetworkGolden, a);
}

}  // namespace
