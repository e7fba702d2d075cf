// The whole mission tick of a broadside battle: two lines of ten warships hove to 180 units
// apart, their crews firing both broadsides on orders (one at the other line, one into the open
// sea beyond their own), their shots striking hulls, sails, guns and men, about 200 of them in
// flight. The world, the projectiles and the mobiles with their crews are all timed; once with
// self-sailing test ships, once with sailing ships of full crews, their sails furled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/CrewWithGuns.h"
#include "sim/CrewWithSails.h"
#include "sim/Grappling.h"
#include "sim/Launch.h"
#include "sim/Port.h"
#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int kShipsALine = 10;
constexpr int32_t kLineGap = 180;
constexpr int32_t kShipSpacing = 60;
// The share of each ship's men on each side's guns.
constexpr double kGunCrewShare = 0.5;
// The sailing ships' share of men aloft and at repair.
constexpr double kHandsAloft = 0.1;
constexpr double kRefitBelow = 0.5;
// A crew at the most men a side may have reloads a gun in about 110 ticks, which keeps about 40
// shots aloft; so every other tick one ship in turn has all its guns made ready at once (the
// container's "ready all guns" command), and the battle keeps about 200 in flight.
constexpr int kReadyEvery = 2;
constexpr double kLeastInFlight = 150.0;
constexpr int kWarmUpTicks = 60;
constexpr int kTicks = 600;
constexpr double kTickBudgetSeconds = 0.062;
// The side guns of both sides in one selection; the order's modes by side.
constexpr uint8_t kSideGunsA = 2, kSideGunsB = 41;
constexpr uint8_t kModeBoth = 3;

enum class Ships { kTest, kSailing };

// The ships are kept by id and looked up each tick, so that a ship gone from the container is
// never touched; the checks after the run find it missing.
struct Battle {
  simtest::SimWorld w;
  std::vector<uint16_t> ids;
  std::vector<int> starboardSlot;
  std::vector<uint32_t> orders = std::vector<uint32_t>(2 * kShipsALine, 0);

  explicit Battle(Ships kind) : kind_(kind) {
    w.process.ticking = 1;  // the game runs: fire orders are taken
    // The west line heads north (starboard to the east), the east line south (starboard west).
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < kShipsALine; ++i) {
        const IntPoint at{2000 + side * kLineGap, 2000 + kShipSpacing * i};
        const double heading = side == 0 ? 0.0 : 180.0;
        CMobileShip* ship = nullptr;
        if (kind == Ships::kTest) {
          ship = w.AddDrivenShip(kClass120Gunner, at, heading, 0.0, side, true);
        } else {
          // Hove to: the sails furled, a few hands aloft, the rest at the guns.
          ship = w.AddSailingShip(kClass120Gunner, at, heading, side, true);
          auto* crew = static_cast<CCrewWithSails*>(ship->GetCrew());
          crew->SetFurlingLevel(0);
          crew->SetJobTarget(kJobSailors, kHandsAloft);
          crew->SetJobTarget(kJobRepair, kHandsAloft);
        }
        ship->GetCrew()->SetJobTarget(kJobStarboardGuns, kGunCrewShare);
        ship->GetCrew()->SetJobTarget(kJobPortGuns, kGunCrewShare);
        ids.push_back(ship->GetId());
        int slot = 1;  // the first starboard deck gun (odd slots)
        while (ship->GetGuns().GetGun(slot) == nullptr) slot += 2;
        starboardSlot.push_back(slot);
      }
    w.container->RebuildActiveSet();
  }

  CMobileShip* Ship(size_t i) const { return dynamic_cast<CMobileShip*>(w.container->GetMobile(ids[i])); }

  // Each ship whose starboard guns have loaded is ordered to fire, one volley and two volleys by
  // turns, as the game applies a fire order; a two-volley pattern fires its second volley on the
  // order given again.
  void Order(int tick) {
    if (tick % kReadyEvery == 0)
      if (CMobileShip* ship = Ship(static_cast<size_t>(tick / kReadyEvery) % ids.size())) ship->ReadyAllGuns();
    for (size_t i = 0; i < ids.size(); ++i) {
      CMobileShip* ship = Ship(i);
      if (ship == nullptr) continue;
      const auto* crew = static_cast<const CCrewWithGuns*>(ship->GetCrew());
      const CProjectileLauncher* gun = ship->GetGuns().GetGun(starboardSlot[i]);
      if (crew == nullptr || gun == nullptr || !(gun->GetReadiness() > 0.99)) continue;
      uint32_t pattern = kTwoVolleys;
      if (crew->GetPatterns().GetCount() == 0) pattern = orders[i]++ % 2;
      w.game.ApplyGunFire(ship->GetId(), kSideGunsA, kSideGunsB, kModeBoth, pattern, 0, 0, 0, -1);
    }
  }

  int ActiveShips() const {
    int active = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      const CMobileShip* ship = Ship(i);
      active += ship != nullptr && (ship->GetFlags() & mobileflag::kAwake) != 0 && !ship->IsSinking() ? 1 : 0;
    }
    return active;
  }
  // Between ticks, the hulls of the sailing ships that fell below half their integrity are
  // made whole again, so that the lines keep all their ships for the whole run (the test ships
  // are not sunk by their damage).
  void KeepAfloat() {
    if (kind_ != Ships::kSailing) return;
    for (size_t i = 0; i < ids.size(); ++i) {
      CMobileShip* ship = Ship(i);
      HullRecord* hull = ship != nullptr ? ship->GetHull() : nullptr;
      if (hull != nullptr && hull->MeanIntegrity() < kRefitBelow) hull->sections.fill(1.0);
    }
  }
  uint32_t Hits() const {
    uint32_t hits = 0;
    for (size_t i = 0; i < ids.size(); ++i)
      if (const CMobileShip* ship = Ship(i)) hits += ship->GetHull()->hits;
    return hits;
  }

 private:
  Ships kind_;
};

// A case added to the battle: its set-up, and its check after the run (null when it still
// happens, else why not).
struct BattleCase {
  std::function<void(Battle&)> setUp;
  std::function<const char*(const Battle&)> check;
};

void RunBattle(benchmark::State& state, Ships kind, const BattleCase& extra = {}) {
  Battle battle(kind);
  if (extra.setUp) extra.setUp(battle);
  int tick = 0;
  for (; tick < kWarmUpTicks; ++tick) {
    battle.Order(tick);
    battle.w.game.ProcessTick(0);
    battle.KeepAfloat();
  }
  const uint32_t hitsBefore = battle.Hits();
  size_t inFlight = 0;
  int ticks = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    battle.Order(tick++);
    const auto start = std::chrono::steady_clock::now();
    battle.w.game.ProcessTick(0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    inFlight += battle.w.game.Projectiles()->GetCount();
    ++ticks;
    battle.KeepAfloat();
  }
  const double perTick = ticks > 0 ? seconds / ticks : 0.0;
  const double meanInFlight = ticks > 0 ? static_cast<double>(inFlight) / ticks : 0.0;
  const double hitsATick = ticks > 0 ? static_cast<double>(battle.Hits() - hitsBefore) / ticks : 0.0;
  state.counters["us_per_tick"] = perTick * 1e6;
  state.counters["budget_ratio"] = perTick / kTickBudgetSeconds;
  state.counters["shots_in_flight"] = meanInFlight;
  state.counters["hits_a_tick"] = hitsATick;
  if (meanInFlight < kLeastInFlight)
    state.SkipWithError(("too few shots in flight: " + std::to_string(meanInFlight)).c_str());
  else if (hitsATick < 1.0) state.SkipWithError("the shots strike no hull: no battle measured");
  else if (battle.ActiveShips() != 2 * kShipsALine) state.SkipWithError("a ship of the battle left it or sank");
  else if (const char* why = extra.check ? extra.check(battle) : nullptr) state.SkipWithError(why);
}

// --- Four grappled pairs beside the battle ------------------------------------------------------
// A separate set-up step: four pairs of warships at rest east of the battle, out of its shots'
// reach, each held by a line its first ship threw; two of them reel in. Lines are few, so the
// tick must cost what the battle costs and little more.
constexpr int kGrappledPairs = 4;
constexpr int32_t kPairsX = 2600, kPairsY = 2000, kPairSpacing = 150, kPairGap = 80;
constexpr int kMostTicksToHold = 30;

// The hooks of the list that hold a line.
int LinesHeld(const CProjectileList& list) {
  int held = 0;
  for (size_t i = 0; i < list.GetCount(); ++i)
    if (const auto* hook = dynamic_cast<const CGrapplingHook*>(list.GetAt(i))) held += hook->IsHolding() ? 1 : 0;
  return held;
}

bool AddGrappledPairs(Battle& battle) {
  simtest::SimWorld& w = battle.w;
  std::vector<CMobileShip*> throwers;
  for (int i = 0; i < kGrappledPairs; ++i) {
    const IntPoint at{kPairsX, kPairsY + kPairSpacing * i};
    CMobileShip* thrower = w.AddShip(kClass38Gunner, at, 0.0, 0, true);
    CMobileShip* held = w.AddShip(kClass18Gunner, {at.x + kPairGap, at.y}, 0.0, 1, true);
    thrower->SetFlags(mobileflag::kAlwaysAwake);
    held->SetFlags(mobileflag::kAlwaysAwake);
    throwers.push_back(thrower);
  }
  w.container->RebuildActiveSet();
  for (CMobileShip* thrower : throwers)
    if (!thrower->FireGrapplingHook(grappling::kStarboard)) return false;
  for (int t = 0; t < kMostTicksToHold && LinesHeld(*w.game.Projectiles()) < kGrappledPairs; ++t)
    w.game.ProcessTick(0);
  if (LinesHeld(*w.game.Projectiles()) != kGrappledPairs) return false;
  for (int i = 0; i < kGrappledPairs; i += 2) throwers[static_cast<size_t>(i)]->SetGrapplingLineState(grappling::kReelingIn);
  return true;
}

void RunGrappledBattle(benchmark::State& state) {
  Battle battle(Ships::kTest);
  if (!AddGrappledPairs(battle)) {
    state.SkipWithError("the four pairs are not held by their lines");
    for (auto _ : state) {
    }
    return;
  }
  int tick = 0;
  for (; tick < kWarmUpTicks; ++tick) {
    battle.Order(tick);
    battle.w.game.ProcessTick(0);
  }
  int ticks = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    battle.Order(tick++);
    const auto start = std::chrono::steady_clock::now();
    battle.w.game.ProcessTick(0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++ticks;
  }
  const double perTick = ticks > 0 ? seconds / ticks : 0.0;
  state.counters["us_per_tick"] = perTick * 1e6;
  state.counters["lines_held"] = LinesHeld(*battle.w.game.Projectiles());
  if (LinesHeld(*battle.w.game.Projectiles()) != kGrappledPairs) state.SkipWithError("a line of the pairs snapped");
  else if (battle.ActiveShips() != 2 * kShipsALine) state.SkipWithError("a ship of the battle left it or sank");
}

void BM_MissionTick_BroadsideBattle(benchmark::State& state) { RunBattle(state, Ships::kTest); }
void BM_MissionTick_BroadsideBattleWithGrappledPairs(benchmark::State& state) { RunGrappledBattle(state); }
void BM_SailingShipsTick_BroadsideBattle(benchmark::State& state) { RunBattle(state, Ships::kSailing); }

}  // namespace

BENCHMARK(BM_MissionTick_BroadsideBattle)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MissionTick_BroadsideBattleWithGrappledPairs)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SailingShipsTick_BroadsideBattle)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// --- The battle with six launches under way ------------------------------------------------------
// Six more ships lie south of the lines, clear of the broadsides, and send their launches to a
// port 5000 units further south: the launches row all through the run, with their behaviour,
// their drive and their look for land.
namespace {

constexpr int kLaunches = 6;
constexpr int32_t kBoatShipsY = 2700;
constexpr int32_t kBoatShipSpacing = 120;
constexpr IntPoint kFarDock{2090, 7700};

struct LaunchesUnderWay {
  std::unique_ptr<CPort> port;
  std::vector<uint16_t> ships;

  void SetUp(Battle& battle) {
    port = std::make_unique<CPort>("Far Haven", 0, 0, 2, kFarDock.x, kFarDock.y, 0, 1, -1);
    for (int i = 0; i < kLaunches; ++i) {
      const IntPoint at{2090 + (i - kLaunches / 2) * kBoatShipSpacing, kBoatShipsY};
      CMobileShip* ship = battle.w.AddDrivenShip(kClass38Gunner, at, 90.0, 0.0, 0, true);
      ships.push_back(ship->GetId());
      ship->GetLaunch()->SendToPort(port.get(), 0, {});
    }
    battle.w.container->RebuildActiveSet();
  }

  const char* Check(const Battle& battle) const {
    for (uint16_t id : ships) {
      const auto* ship = dynamic_cast<const CMobileWithSails*>(battle.w.container->GetMobile(id));
      const CLaunch* launch = ship != nullptr ? ship->GetLaunch() : nullptr;
      if (launch == nullptr || launch->GetLaunchState() != kLaunchToPort) return "a launch is no longer under way";
      if (battle.w.container->GetMobile(launch->GetId()) != launch) return "a launch left the sea";
      const KinematicsRecord* k = launch->GetKinematics();
      if (k == nullptr || !(Length(k->velocity) > 0.0)) return "a launch lies still";
    }
    return nullptr;
  }
};

void BM_MissionTick_BroadsideBattleWithLaunches(benchmark::State& state) {
  // The port outlives the launches bound for it: the battle's world goes first, inside the run.
  LaunchesUnderWay launches;
  RunBattle(state, Ships::kTest,
            {[&launches](Battle& b) { launches.SetUp(b); }, [&launches](const Battle& b) { return launches.Check(b); }});
}

}  // namespace

BENCHMARK(BM_MissionTick_BroadsideBattleWithLaunches)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
