// The projectiles' tick in a broadside battle: two lines of ten warships 150 units apart firing
// across at each other, with about 200 shots in flight, every shot's path crossing the other
// line's hulls. The ships answer no hit, so that every shot traces its whole flight: the point
// scan's worst case. Then the same battle with 150, 300 and 600 shots in flight, whose time a
// shot should stay the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/GunShot.h"
#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int kShipsALine = 10;
constexpr int kLineGap = 150;
constexpr int kShipSpacing = 60;
// Shots fired a tick: a ball at elevation 5 flies 11 ticks, so 18 a tick keep about 200 aloft.
constexpr int kShotsATick = 18;
constexpr int kFlightTicks = 11;
constexpr int kWarmUpTicks = 24;
constexpr int kTicks = 2000;
constexpr double kEast = 90.0 * kDegreesToRadians;
constexpr double kWest = 270.0 * kDegreesToRadians;

// A warship that counts the points it is asked about and is never hit.
class CCountingShip final : public CMobileShip {
 public:
  CCountingShip(uint16_t id, int32_t nation) : CMobileShip("Captain Test", "Test", id, kClass74Gunner, 1, 2, true, nation) {}
  bool HitTestPoint(CProjectile*, const IntPoint&) override {
    ++asked;
    return false;
  }
  long asked = 0;
};

struct Battle {
  simtest::SimFixture f;
  std::vector<CCountingShip*> ships;
  int next = 0;
  int shotsATick;

  explicit Battle(int shots = kShotsATick) : shotsATick(shots) {
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < kShipsALine; ++i) {
        auto* ship = f.Register(new CCountingShip(f.container->NewId(), side), {2000 + side * kLineGap, 2000 + kShipSpacing * i});
        ship->SetActiveByDistance(0);
        f.Turn(*ship, side == 0 ? 0.0 : 180.0);
        ships.push_back(ship);
      }
    f.MakePlayer(ships[0]);
    f.container->RebuildActiveSet();
  }

  // One tick's shots, from each ship in turn, across at the other line.
  void Fire() {
    for (int n = 0; n < shotsATick; ++n, next = (next + 1) % static_cast<int>(ships.size())) {
      const CCountingShip* ship = ships[static_cast<size_t>(next)];
      const bool west = next >= kShipsALine;
      const DoublePoint at = ship->GetPrecisePosition();
      auto shot = std::make_unique<CGunShot>(ship->GetId());
      shot->Fire(6, 0, {at.x + (west ? -10.0 : 10.0), at.y + (n % 3 - 1) * 8.0}, west ? kWest : kEast, 5.0, false);
      f.theProjectiles.Append(std::move(shot));
    }
  }

  long Asked() const {
    long sum = 0;
    for (const CCountingShip* ship : ships) sum += ship->asked;
    return sum;
  }
};

// What a measured run saw: the mean of the shots in flight and the projectile step's time a tick.
struct Flight {
  double meanInFlight = 0.0;
  double perTick = 0.0;
};

void WarmUp(Battle& battle) {
  for (int tick = 0; tick < kWarmUpTicks; ++tick) {
    battle.Fire();
    battle.f.theProjectiles.StepAll();
  }
}

// Times the battle's projectile step each tick, the tick's shots fired first.
Flight Fly(benchmark::State& state, Battle& battle) {
  size_t inFlight = 0;
  int ticks = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    battle.Fire();
    inFlight += battle.f.theProjectiles.GetCount();
    const auto start = std::chrono::steady_clock::now();
    battle.f.theProjectiles.StepAll();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++ticks;
  }
  Flight flight;
  if (ticks > 0) flight = {static_cast<double>(inFlight) / ticks, seconds / ticks};
  state.counters["shots_in_flight"] = flight.meanInFlight;
  return flight;
}

void BM_ProjectileStep_BroadsidesInFlight(benchmark::State& state) {
  Battle battle;
  WarmUp(battle);
  const long askedBefore = battle.Asked();
  const Flight flight = Fly(state, battle);
  const double ticks = static_cast<double>(state.iterations());
  const double askedATick = ticks > 0 ? static_cast<double>(battle.Asked() - askedBefore) / ticks : 0.0;
  state.counters["hull_points_a_tick"] = askedATick;
  if (flight.meanInFlight < 180.0) state.SkipWithError("fewer than 180 shots in flight: no battle measured");
  else if (askedATick < 100.0) state.SkipWithError("the shots pass no hulls: the point scan is not measured");
  battle.f.sim.player = {};
}

// The argument is the shots to keep in flight; each tick fires a flight's share of them.
void BM_ProjectileStep_ShotsInFlight(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  Battle battle((wanted + kFlightTicks - 1) / kFlightTicks);
  WarmUp(battle);
  const Flight flight = Fly(state, battle);
  const double nsAShot = flight.meanInFlight > 0.0 ? flight.perTick * 1e9 / flight.meanInFlight : 0.0;
  state.counters["ns_a_shot"] = nsAShot;
  std::printf("projectile step with %.0f shots in flight: %.1f us a tick, %.1f ns a shot\n", flight.meanInFlight,
              flight.perTick * 1e6, nsAShot);
  // The flights are whole ticks: the count keeps within a few shots of the one asked for.
  if (flight.meanInFlight < wanted * 0.95 || flight.meanInFlight > wanted * 1.05)
    state.SkipWithError(("not the shots asked for in flight: " + std::to_string(flight.meanInFlight)).c_str());
  battle.f.sim.player = {};
}

}  // namespace

BENCHMARK(BM_ProjectileStep_ShotsInFlight)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks);
BENCHMARK(BM_ProjectileStep_BroadsidesInFlight)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
