// The game's tick (the mission's whole pipeline) with 48 active ships among 200 registered
// mobiles, against the 62 ms tick budget: a melee that rams on most ticks, and a squadron in
// company that never touches; each with self-sailing test ships, and with sailing ships of full
// crews under sail and a changing wind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "sim/CrewWithSails.h"
#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int kActive = CMobileContainer::kActiveSlots;
constexpr int kRegistered = 200;
constexpr double kTickBudgetSeconds = 0.062;
// Ticks per repetition, fixed so that every repetition measures the same stretch of the battle.
constexpr int kTicks = 2000;
constexpr int kRepetitions = 9;
// The melee's block: its north-west ship, and the spacing of its columns and rows. It sails north
// from low in the world, so that it stays inside it for a whole repetition (1.8 units a tick at
// most); the sleepers lie far from it and from the squadron.
constexpr IntPoint kMeleeStart{3900, 7000};
constexpr int kMeleeColumns = 30;
constexpr int kMeleeRows = 75;
// Degrees of convergence per column's width off the centre line.
constexpr double kConvergence = 3.0;
// Every this many ticks the melee's helms are re-aimed.
constexpr int kSteerPeriod = 16;

constexpr int kMeleeBlockColumns = 8;

// The place of the melee's ship i in a block whose north-west ship lies at start: every other
// column one unit astern of its neighbours, so that no two hulls lie exactly level.
IntPoint MeleeBlockPoint(IntPoint start, int i) {
  const int row = i / kMeleeBlockColumns;
  const int column = i % kMeleeBlockColumns;
  return {start.x + kMeleeColumns * column, start.y + kMeleeRows * row + column % 2};
}

// The heading (degrees, 0 north, clockwise) of a melee ship that lies offset units east of the
// block's centre line: north, turned towards the line.
double ConvergingHeading(double offset) {
  const double heading = -offset / kMeleeColumns * kConvergence;
  return heading < 0.0 ? heading + 360.0 : heading;
}

// The rest of the registered mobiles: 38-gunners far away, asleep. Every fourth tick re-sorts them.
void AddSleepers(simtest::SimWorld& w) {
  for (int i = kActive; i < kRegistered; ++i) w.AddMobile(kClass38Gunner, {6000 + 10 * (i % 50), 6500 + 40 * (i / 50)});
}

// What the set-up asks of a run, and what it saw. The ships are kept by id and looked up after
// every tick: the container deletes a ship that sinks, and a ram can sink one.
struct TickRun {
  std::vector<uint16_t> ids;
  std::vector<CMobileObject*> ships;  // those of ids still afloat, as of the last look-up
  int ticks = 0;
  int ticksWithContact = 0;
  double seconds = 0.0;

  void Add(CMobileObject* ship) {
    ids.push_back(ship->GetId());
    ships.push_back(ship);
  }
  void LookUp(const CMobileContainer& container) {
    ships.clear();
    for (const uint16_t id : ids)
      if (CMobileObject* ship = container.GetMobile(id)) ships.push_back(ship);
  }
  int Sunk() const { return static_cast<int>(ids.size() - ships.size()); }
};

// The ships' last hitters, cleared before a tick: a ram sets the hitter of every ship it damages,
// and a ram between hulls of one class damages at least the ship whose point went in.
void ClearHitters(const TickRun& run) {
  for (CMobileObject* ship : run.ships)
    if (HullRecord* hull = ship->GetHull()) hull->lastHitter = kNoMobile;
}

bool AnyHit(const TickRun& run) {
  for (const CMobileObject* ship : run.ships)
    if (const HullRecord* hull = ship->GetHull(); hull != nullptr && hull->lastHitter != kNoMobile) return true;
  return false;
}

// How many of the run's ships afloat hold an active slot.
int CountActiveShips(const simtest::SimWorld& w, const TickRun& run) {
  int count = 0;
  for (int slot = 0; slot < kActive; ++slot) {
    const CMobileObject* m = w.container->GetActiveMobile(slot);
    for (const CMobileObject* ship : run.ships) count += m == ship && ship->HasComponents() ? 1 : 0;
  }
  return count;
}

// The ships that have a neighbour within the contact test's range of them (the longer side of
// the outline's bounds), so that the exact test runs for their pairs.
int CountInCompany(const TickRun& run) {
  int inCompany = 0;
  for (const CMobileObject* ship : run.ships) {
    const OutlineSize size = ship->GetOutlineSize();
    const uint32_t range = static_cast<uint32_t>(std::max(size.width, size.height));
    bool near = false;
    for (const CMobileObject* other : run.ships)
      near = near || (other != ship && IsWithinRange(ship->GetPosition(), other->GetPosition(), range));
    inCompany += near ? 1 : 0;
  }
  return inCompany;
}

// Times each tick alone (the harness's checks between ticks are not the tick's), counts the
// ticks with a contact, and reports microseconds per tick and the share of the budget.
template <class BetweenTicks>
void RunTicks(benchmark::State& state, simtest::SimWorld& w, TickRun& run, BetweenTicks between) {
  for (auto _ : state) {
    ClearHitters(run);
    const auto start = std::chrono::steady_clock::now();
    w.mission->MissionTick();
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    run.seconds += seconds;
    ++run.ticks;
    run.LookUp(*w.container);
    if (AnyHit(run)) ++run.ticksWithContact;
    between(run.ticks);
  }
  const double perTick = run.ticks > 0 ? run.seconds / run.ticks : 0.0;
  state.counters["us_per_tick"] = perTick * 1e6;
  state.counters["budget_ratio"] = perTick / kTickBudgetSeconds;
  state.counters["ships_sunk"] = run.Sunk();
}

// The ships afloat's mean position.
DoublePoint Centre(const TickRun& run) {
  DoublePoint centre{0.0, 0.0};
  if (run.ships.empty()) return centre;
  for (const CMobileObject* ship : run.ships) {
    centre.x += ship->GetPrecisePosition().x;
    centre.y += ship->GetPrecisePosition().y;
  }
  const double n = static_cast<double>(run.ships.size());
  return {centre.x / n, centre.y / n};
}

// 48 self-sailing 120-gunners of two hostile nations (alternate columns), in a block of eight
// columns 30 units apart (a hull's beam is 22.5) and six rows 75 apart (a hull is 68 long), every
// other column one unit astern of its neighbours so that no two hulls lie exactly level. The
// columns converge: each heads 3 degrees towards the block's centre line per column it is off
// it, and every sixteenth tick the harness re-aims each helm at the block's present centre line,
// so the melee keeps pressing in instead of dispersing.
void BM_ContainerTick_Melee(benchmark::State& state) {
  simtest::SimWorld w;
  TickRun run;
  for (int i = 0; i < kActive; ++i) {
    const int column = i % kMeleeBlockColumns;
    const IntPoint at = MeleeBlockPoint(kMeleeStart, i);
    run.Add(w.AddDrivenShip(kClass120Gunner, at, ConvergingHeading(at.x - kMeleeStart.x - 105.0), 0.3, column % 2,
                            false));
  }
  w.MakePlayer(run.ships[0]);
  AddSleepers(w);
  w.container->RebuildActiveSet();
  if (CountActiveShips(w, run) != kActive) {
    state.SkipWithError("the melee's 48 ships are not all active");
    return;
  }

  RunTicks(state, w, run, [&](int tick) {
    if (tick % kSteerPeriod != 0) return;
    const double centreLine = Centre(run).x;
    for (CMobileObject* ship : run.ships)
      simtest::SimWorld::Turn(*ship, ConvergingHeading(ship->GetPrecisePosition().x - centreLine));
  });
  const double fraction = run.ticks > 0 ? static_cast<double>(run.ticksWithContact) / run.ticks : 0.0;
  state.counters["contact_fraction"] = fraction;
  if (fraction < 0.5) state.SkipWithError("contacts happened on fewer than half the ticks: no melee measured");
  else if (CountActiveShips(w, run) != kActive) state.SkipWithError("a ship of the melee left the active set");
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

// 48 self-sailing 120-gunners in company, heading east in six columns of eight: 34 units apart
// abeam and 90 apart fore and aft, so that every ship lies within the contact test's range of
// its neighbours and none ever touches.
void BM_ContainerTick_SailingInCompany(benchmark::State& state) {
  simtest::SimWorld w;
  TickRun run;
  for (int i = 0; i < kActive; ++i) {
    const IntPoint at{1000 + 90 * (i / 6), 2000 + 34 * (i % 6)};
    run.Add(w.AddDrivenShip(kClass120Gunner, at, 90.0, 0.3, 0, false));
  }
  w.MakePlayer(run.ships[0]);
  AddSleepers(w);
  w.container->RebuildActiveSet();
  // In company: every ship has a neighbour within the contact test's range of it (the longer
  // side of its outline's bounds), so the exact test runs for their pairs.
  if (CountActiveShips(w, run) != kActive || CountInCompany(run) != kActive) {
    state.SkipWithError("the squadron is not 48 active ships sailing in company");
    return;
  }

  RunTicks(state, w, run, [](int) {});
  if (run.ticksWithContact != 0) state.SkipWithError("ships of the squadron touched");
  else if (CountActiveShips(w, run) != kActive) state.SkipWithError("a ship of the squadron left the active set");
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

// Ticks the game until the first ship stands under all sail; false when it does not in 2000.
bool SetAllSail(simtest::SimWorld& w, TickRun& run) {
  for (int tick = 1; tick <= kTicks; ++tick) {
    const CMobileObject* first = w.container->GetMobile(run.ids[0]);
    if (first == nullptr) return false;
    if (first->GetSailSetting() >= 0.999) return true;
    w.mission->MissionTick();
    run.LookUp(*w.container);
  }
  return false;
}

// Every 64 ticks the wind veers a point and its strength steps through 3..9.
void ChangeTheWind(simtest::SimWorld& w, int tick) {
  if (tick % 64 != 0) return;
  w.world->windDirection = (w.world->windDirection + 1) % CWorld::kCompassPoints;
  w.world->windStrength = 3 + (w.world->windStrength - 2) % 7;
}

// 48 sailing ships with full crews under all sail, in company as the squadron above, while the
// wind changes: the sailing drive, the crews' jobs, helm and trim, the ratings and the supplies.
void BM_SailingShipsTick_InCompanyUnderAChangingWind(benchmark::State& state) {
  simtest::SimWorld w;
  TickRun run;
  for (int i = 0; i < kActive; ++i)
    run.Add(w.AddSailingShip(kClass74Gunner, {1000 + 110 * (i / 6), 2000 + 40 * (i % 6)}, 90.0, 0));
  w.MakePlayer(run.ships[0]);
  AddSleepers(w);
  w.container->RebuildActiveSet();
  const bool underSail = SetAllSail(w, run);
  const int active = CountActiveShips(w, run), inCompany = CountInCompany(run);
  const CMobileObject* first = w.container->GetMobile(run.ids[0]);
  const double sail = first != nullptr ? first->GetSailSetting() : 0.0;
  if (!underSail || active != kActive || inCompany != kActive) {
    const std::string why = "the squadron is not 48 active sailing ships in company under all sail: " +
                            std::to_string(active) + " active, " + std::to_string(inCompany) + " in company, sail " +
                            std::to_string(sail);
    state.SkipWithError(why.c_str());
    return;
  }
  RunTicks(state, w, run, [&](int tick) { ChangeTheWind(w, tick); });
  state.counters["contact_fraction"] = run.ticks > 0 ? static_cast<double>(run.ticksWithContact) / run.ticks : 0.0;
  if (CountActiveShips(w, run) != kActive) state.SkipWithError("a ship of the squadron left the active set");
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

// Every kSteerPeriod ticks each helm of the sailing melee is ordered onto the bearing of the
// block's centre (the mean of the ships' positions), so the ships that pass through the press
// come about and sail into it again instead of dispersing or leaving the world.
void SteerAtTheCentre(const TickRun& run) {
  const DoublePoint centre = Centre(run);
  for (CMobileObject* ship : run.ships) {
    CCrewMobileObject* crew = ship->GetCrew();
    if (crew == nullptr) continue;
    const DoublePoint p = ship->GetPrecisePosition();
    // Headings run clockwise from north, and y grows southwards.
    double bearing = std::atan2(centre.x - p.x, p.y - centre.y) / kDegreesToRadians;
    if (bearing < 0.0) bearing += 360.0;
    crew->SetHelmOrder(bearing, 0, false);
  }
}

// The melee with sailing ships: two hostile nations in the staggered block of the test ships'
// melee, laid in the middle of the world and heading inwards as that one, under all sail and a
// changing wind, their helms re-aimed at the block's centre every sixteenth tick. The sailing
// ships are some three times as fast as the test ships, so the block keeps to one place rather
// than sailing on north; the press moves and turns, and contacts happen on most ticks. Rams sink
// ships from about the 580th tick on (a third of the block by the 2000th).
void BM_SailingShipsTick_Melee(benchmark::State& state) {
  constexpr IntPoint kStart{3900, 3800};
  simtest::SimWorld w;
  TickRun run;
  for (int i = 0; i < kActive; ++i) {
    const int column = i % kMeleeBlockColumns;
    const IntPoint at = MeleeBlockPoint(kStart, i);
    run.Add(w.AddSailingShip(kClass74Gunner, at, ConvergingHeading(at.x - kStart.x - 105.0), column % 2));
  }
  w.MakePlayer(run.ships[0]);
  AddSleepers(w);
  w.container->RebuildActiveSet();
  const bool underSail = SetAllSail(w, run);
  if (!underSail || CountActiveShips(w, run) != kActive) {
    state.SkipWithError("the melee is not 48 active sailing ships under all sail");
    return;
  }
  RunTicks(state, w, run, [&](int tick) {
    ChangeTheWind(w, tick);
    if (tick % kSteerPeriod == 0) SteerAtTheCentre(run);
  });
  const double fraction = run.ticks > 0 ? static_cast<double>(run.ticksWithContact) / run.ticks : 0.0;
  state.counters["contact_fraction"] = fraction;
  if (fraction < 0.5) state.SkipWithError("contacts happened on fewer than half the ticks: no melee measured");
  else if (run.Sunk() > kActive / 2) state.SkipWithError("more than half the melee sank: no 48-ship melee measured");
  else if (CountActiveShips(w, run) != static_cast<int>(run.ships.size()))
    state.SkipWithError("a ship of the melee afloat left the active set");
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

}  // namespace

BENCHMARK(BM_ContainerTick_Melee)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ContainerTick_SailingInCompany)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SailingShipsTick_InCompanyUnderAChangingWind)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SailingShipsTick_Melee)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
