// The whole mission tick of a broadside battle: two lines of ten warships hove to 180 units
// apart, their crews firing both broadsides on orders (one at the other line, one into the open
// sea beyond their own), their shots striking hulls, sails, guns and men, about 200 of them in
// flight. The world, the projectiles and the mobiles with their crews are all timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/CrewWithGuns.h"
#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int kShipsALine = 10;
constexpr int32_t kLineGap = 180;
constexpr int32_t kShipSpacing = 60;
// The share of each ship's men on each side's guns.
constexpr double kGunCrewShare = 0.5;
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

struct Battle {
  simtest::SimWorld w;
  std::vector<simtest::CDrivenShip*> ships;
  std::vector<const CProjectileLauncher*> starboardGun;
  std::vector<uint32_t> orders = std::vector<uint32_t>(2 * kShipsALine, 0);

  Battle() {
    w.process.ticking = 1;  // the game runs: fire orders are taken
    // The west line heads north (starboard to the east), the east line south (starboard west).
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < kShipsALine; ++i) {
        simtest::CDrivenShip* ship = w.AddDrivenShip(kClass120Gunner, {2000 + side * kLineGap, 2000 + kShipSpacing * i},
                                                     side == 0 ? 0.0 : 180.0, 0.0, side, true);
        ship->GetCrew()->SetJobTarget(kJobStarboardGuns, kGunCrewShare);
        ship->GetCrew()->SetJobTarget(kJobPortGuns, kGunCrewShare);
        ships.push_back(ship);
        int slot = 1;  // the first starboard deck gun (odd slots)
        while (ship->GetGuns().GetGun(slot) == nullptr) slot += 2;
        starboardGun.push_back(ship->GetGuns().GetGun(slot));
      }
    w.container->RebuildActiveSet();
  }

  // Each ship whose starboard guns have loaded is ordered to fire, one volley and two volleys by
  // turns, as the game applies a fire order; a two-volley pattern fires its second volley on the
  // order given again.
  void Order(int tick) {
    if (tick % kReadyEvery == 0) ships[static_cast<size_t>(tick / kReadyEvery) % ships.size()]->ReadyAllGuns();
    for (size_t i = 0; i < ships.size(); ++i) {
      simtest::CDrivenShip* ship = ships[i];
      const auto* crew = static_cast<const CCrewWithGuns*>(ship->GetCrew());
      if (!(starboardGun[i]->GetReadiness() > 0.99)) continue;
      uint32_t pattern = kTwoVolleys;
      if (crew->GetPatterns().GetCount() == 0) pattern = orders[i]++ % 2;
      w.game.ApplyGunFire(ship->GetId(), kSideGunsA, kSideGunsB, kModeBoth, pattern, 0, 0, 0, -1);
    }
  }

  int ActiveShips() const {
    int active = 0;
    for (const simtest::CDrivenShip* ship : ships)
      active += w.container->GetMobile(ship->GetId()) == ship && (ship->GetFlags() & mobileflag::kAwake) != 0 &&
                        !ship->IsSinking()
                    ? 1
                    : 0;
    return active;
  }
  uint32_t Hits() const {
    uint32_t hits = 0;
    for (const simtest::CDrivenShip* ship : ships) hits += ship->GetHull()->hits;
    return hits;
  }
};

void BM_MissionTick_BroadsideBattle(benchmark::State& state) {
  Battle battle;
  int tick = 0;
  for (; tick < kWarmUpTicks; ++tick) {
    battle.Order(tick);
    battle.w.game.ProcessTick(0);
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
}

}  // namespace

BENCHMARK(BM_MissionTick_BroadsideBattle)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

