// One tick of the mobile container: 48 active ships within contact range of each other among 200
// registered mobiles, against the 62 ms tick budget.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int kActive = 48;
constexpr int kRegistered = 200;
constexpr double kTickBudgetSeconds = 0.062;

// 48 self-sailing 120-gunners in a block, all heading north at one speed: neighbours lie within
// each other's broad range (68 units) 30 units abeam and 75 ahead; with packed set, every ship
// overlaps its neighbour abeam, so every pass finds contacts and the passes repeat.
void BuildFleet(simtest::SimWorld& w, bool packed) {
  const int columns = 8;
  const int dx = packed ? 20 : 30;
  for (int i = 0; i < kActive; ++i) {
    const IntPoint at{2000 + dx * (i % columns), 2000 + 75 * (i / columns)};
    auto* ship = w.AddDrivenShip(kClass120Gunner, at, 0.0, 0.3, 0, false);
    if (i == 0) w.MakePlayer(ship);
  }
  // The rest of the registered mobiles lie far away and sleep; every fourth tick re-sorts them.
  for (int i = kActive; i < kRegistered; ++i) w.AddMobile(kClass38Gunner, {6000 + 10 * (i % 50), 6000 + 40 * (i / 50)});
  w.container->RebuildActiveSet();
}

void ContainerTick(benchmark::State& state, bool packed) {
  simtest::SimWorld w;
  BuildFleet(w, packed);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    w.mission->MissionTick();
    benchmark::ClobberMemory();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perTick = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
  // Plain numbers: microseconds of one tick, and that tick's share of the 62 ms budget.
  state.counters["us_per_tick"] = perTick * 1e6;
  state.counters["budget_ratio"] = perTick / kTickBudgetSeconds;
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

void BM_ContainerTick_InContactRange(benchmark::State& state) { ContainerTick(state, false); }
void BM_ContainerTick_Overlapping(benchmark::State& state) { ContainerTick(state, true); }

}  // namespace

BENCHMARK(BM_ContainerTick_InContactRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainerTick_Overlapping)->Unit(benchmark::kMicrosecond);
