// The golden lock-step run of the launches: a warship's marines row to a port, land, wear the
// garrison down and take it, while another ship's launch trades there and two more meet half way;
// played in single player and on two peers whose local players differ. The test watches that all
// of it happens, that the peers agree on every tick, and that every 100th digest matches a short
// golden list, which catches a rule of the launches or the assault changed by accident. The
// game's state checksum covers the players' ships only, so the digest adds to it what the
// launches and the port hold: every launch's state, position and cargo, the port's nation,
// garrisons, parties and dock.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/CyclicRedundancyCheck.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "tests/sim/Scenario.h"

namespace {

using simtest::PrintingGolden;
using simtest::ScenarioBuilder;
using simtest::SimWorld;

constexpr uint32_t kTicks = 1500;
constexpr uint32_t kGoldenSpacing = 100;
constexpr size_t kGoldenCount = kTicks / kGoldenSpacing;

// The digest after ticks 100, 200, ..., 1500 of the single-player run and of the network run.
// Renew them only in the commit that changes a rule on purpose, and name the rule in its message:
// SLT_PRINT_GOLDEN=1 build/sim_tests --gtest_filter='GoldenAssaultRun.*' prints both.
constexpr std::array<uint32_t, kGoldenCount> kSinglePlayerGolden = {
    0xC907A749, 0x34B74112, 0xBD2F3EBD, 0xAB44ED14, 0x1C0175CC,
    0x1C0175CC, 0x1C0175CC, 0x1C0175CC, 0x1C0175CC, 0xE73DD8EF,
    0xE73DD8EF, 0xE73DD8EF, 0xE73DD8EF, 0xE73DD8EF, 0xE73DD8EF,
};
constexpr std::array<uint32_t, kGoldenCount> kNetworkGolden = {
    0x57515AF7, 0x81C8D367, 0x4CB1BEA3, 0x891EED44, 0x310929CB,
    0x310929CB, 0x310929CB, 0x310929CB, 0x310929CB, 0xCA3584E8,
    0xCA3584E8, 0xCA3584E8, 0xCA3584E8, 0xCA3584E8, 0xCA3584E8,
};

// The mobiles, in the order of their ids.
enum : uint16_t {
  kAssault,  // slot 0: its marines take the port
  kTrader,   // slot 1, peer B's own: its launch trades at the port
  kMeetA,    // two ships whose launches meet half way
  kMeetB,
};

constexpr uint32_t kMarinesOrder = 1;
constexpr uint32_t kAssaultTick = 300;
constexpr uint32_t kTradeTick = 40;
constexpr uint32_t kMeetingTick = 60;

CPort* ThePort() { return SimLand() != nullptr ? SimLand()->GetPort(0) : nullptr; }

ScenarioBuilder Golden(bool network, int localSlot) {
  ScenarioBuilder b;
  b.Seed(20251219).Network(network).LocalPlayer(localSlot).Land(simtest::OnePortLand(30));
  b.Ship({.classCode = kClass38Gunner, .at = {4100, 3800}, .heading = 180, .playerSlot = 0, .sails = true});
  b.Ship({.classCode = kClass38Gunner, .at = {4300, 3850}, .heading = 180, .playerSlot = 1, .sails = true});
  b.Ship({.classCode = kClassMerchantLarge, .at = {3000, 3000}, .heading = 90, .sails = true});
  b.Ship({.classCode = kClassMerchantLarge, .at = {3400, 3000}, .heading = 270, .sails = true});
  // Every ship heaves to, its men off the sails; the assault's at the marines.
  for (uint16_t id = kAssault; id <= kMeetB; ++id) {
    b.At(kMarinesOrder, id, [](CMobileObject& m) {
      if (auto* crew = dynamic_cast<CCrewWithSails*>(m.GetCrew())) crew->SetFurlingLevel(0);
    });
    b.MenOnJob(kMarinesOrder, id, kJobSailors, 0);
  }
  b.MenOnJob(kMarinesOrder, kAssault, kJobMarines, 30);
  // The orders, as their handlers apply them on every peer.
  b.At(kTradeTick, kTrader, [](CMobileObject& m) {
    auto* ship = m.AsSailingShip();
    m.AddCargoItem(7, 200.0f, 200, 4, false);
    ship->PlanLaunchCargo(7, 2, false);
    ship->PlanLaunchCargo(0, 2, true);
    ship->PlanLaunchGold(60);
    ship->SendLaunchToPort(ThePort());
  });
  b.At(kMeetingTick, kMeetA, [](CMobileObject& m) {
    CMobileObject* other = SimContainer() != nullptr ? SimContainer()->GetMobile(kMeetB) : nullptr;
    auto* ship = m.AsSailingShip();
    m.AddCargoItem(12, 300.0f, 100, 3, false);
    ship->PlanLaunchCargo(12, 3, false);
    ship->PlanLaunchGold(90);
    if (other != nullptr) ship->SendLaunchToShip(other->AsSailingShip(), true, true);
  });
  b.At(kAssaultTick, kAssault, [](CMobileObject& m) { m.AsSailingShip()->LaunchMarineAssault(ThePort()); });
  return b;
}

// What the launches and the port did.
struct Activity {
  int dockedTicks = 0;
  int meetingTicks = 0;
  int assaultTicks = 0;
  int takenAt = -1;
  int32_t nationAtEnd = -1;
  int32_t firstNation = -1;
  std::vector<uint32_t> digests;

  static void AddCargo(CCyclicRedundancyCheck& crc, const CCargo* cargo) {
    if (cargo == nullptr) return;
    crc.AddDword(cargo->GetGold());
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : cargo->GetList(list).GetBoxes()) {
        crc.AddWord(static_cast<uint16_t>(box.kind));
        crc.AddWord(box.count);
      }
  }

  static uint32_t Digest(const SimWorld& w, const CPort& port) {
    CCyclicRedundancyCheck crc;
    crc.AddDword(w.game.ComputeStateChecksum());
    crc.AddDword(port.GetNation());
    for (const auto& building : port.GetBuildings()) crc.AddWord(building->garrison);
    for (const auto& party : port.GetParties()) crc.AddWord(static_cast<uint16_t>(party->GetCount()));
    crc.AddWord(port.GetDockedLaunchId());
    crc.AddWord(port.GetLaunchCountdown());
    AddCargo(crc, &port.GetCargo());
    for (uint16_t id = kAssault; id <= kMeetB; ++id) {
      CMobileObject* m = w.container->GetMobile(id);
      const CMobileWithSails* ship = m != nullptr ? m->AsSailingShip() : nullptr;
      const CLaunch* launch = ship != nullptr ? ship->GetLaunch() : nullptr;
      if (launch == nullptr) continue;
      crc.AddDword(launch->GetLaunchState());
      if (!launch->IsAway()) continue;
      crc.AddDword(static_cast<int32_t>(launch->GetPrecisePosition().x * 100.0));
      crc.AddDword(static_cast<int32_t>(launch->GetPrecisePosition().y * 100.0));
      crc.AddDword(launch->GetMarinesAboard());
      AddCargo(crc, launch->GetCargo());
    }
    return crc.Register();
  }

  void Observe(uint32_t tick, const SimWorld& w) {
    const CPort* port = w.game.Land()->GetPort(0);
    digests.push_back(Digest(w, *port));
    if (firstNation < 0) firstNation = port->GetNation();
    const auto launchOf = [&w](uint16_t id) -> const CLaunch* {
      CMobileObject* m = w.container->GetMobile(id);
      const CMobileWithSails* ship = m != nullptr ? m->AsSailingShip() : nullptr;
      return ship != nullptr ? ship->GetLaunch() : nullptr;
    };
    const CLaunch* trade = launchOf(kTrader);
    const CLaunch* meet = launchOf(kMeetA);
    if (trade != nullptr && trade->GetLaunchState() == kLaunchDocked) ++dockedTicks;
    if (meet != nullptr && meet->GetLaunchState() == kLaunchExchanged) ++meetingTicks;
    if (!port->GetParties().empty()) ++assaultTicks;
    if (takenAt < 0 && port->GetNation() != firstNation) takenAt = static_cast<int>(tick);
    nationAtEnd = port->GetNation();
  }
  std::string Summary() const {
    std::ostringstream out;
    out << "docked ticks " << dockedTicks << ", meeting ticks " << meetingTicks << ", assault ticks " << assaultTicks
        << ", taken at " << takenAt << ", nation " << firstNation << " -> " << nationAtEnd;
    return out.str();
  }
};

struct Played {
  simtest::ScenarioResult result;
  Activity activity;
};

Played Play(bool network, int localSlot) {
  Played run;
  run.result = Golden(network, localSlot).Run(kTicks, [&run](uint32_t tick, const SimWorld& w) { run.activity.Observe(tick, w); });
  return run;
}

void ExpectHappened(const Activity& a) {
  SCOPED_TRACE(a.Summary());
  EXPECT_GT(a.dockedTicks, 0) << "the trader's launch docks";
  EXPECT_GT(a.meetingTicks, 0) << "the launches meet and exchange";
  EXPECT_GT(a.assaultTicks, 3) << "the marines fight for some ticks";
  EXPECT_GT(a.takenAt, static_cast<int>(kAssaultTick)) << "and take the port";
  EXPECT_EQ(a.nationAtEnd, 0) << "for the assault's nation";
}

void ExpectGolden(const char* name, const std::array<uint32_t, kGoldenCount>& golden, const Played& run) {
  ASSERT_EQ(run.activity.digests.size(), kTicks);
  if (PrintingGolden()) {
    std::printf("constexpr std::array<uint32_t, kGoldenCount> %s = {", name);
    for (size_t i = 0; i < kGoldenCount; ++i)
      std::printf("%s0x%08X,", i % 5 == 0 ? "\n    " : " ", run.activity.digests[(i + 1) * kGoldenSpacing - 1]);
    std::printf("\n};\n// %s\n", run.activity.Summary().c_str());
    return;
  }
  for (size_t i = 0; i < kGoldenCount; ++i) {
    const uint32_t tick = static_cast<uint32_t>((i + 1) * kGoldenSpacing);
    ASSERT_EQ(run.activity.digests[tick - 1], golden[i])
        << name << " moved at tick " << tick << ": a rule of the launches or the assault changed. If on purpose, renew "
        << "both lists in that commit and name the rule: SLT_PRINT_GOLDEN=1 build/sim_tests "
        << "--gtest_filter='GoldenAssaultRun.*' prints them.";
  }
}

TEST(GoldenAssaultRun, SinglePlayerTradesMeetsAndTakesThePortAndMatchesItsGoldenList) {
  const Played run = Play(false, 0);
  ASSERT_EQ(run.result.error, "");
  ExpectHappened(run.activity);
  ExpectGolden("kSinglePlayerGolden", kSinglePlayerGolden, run);
}

TEST(GoldenAssaultRun, PeersWithDifferentLocalPlayersAgreeOnEveryTickAndMatchTheirGoldenList) {
  const Played a = Play(true, 0);
  const Played b = Play(true, 1);
  ASSERT_EQ(a.result.error, "");
  ExpectHappened(a.activity);
  ASSERT_EQ(a.result.checksums, b.result.checksums) << "the peers fell out of step";
  ASSERT_EQ(a.activity.digests, b.activity.digests) << "their launches or their port fell out of step";
  ExpectGolden("kNetworkGolden", kNetworkGolden, a);
}

}  // namespace
