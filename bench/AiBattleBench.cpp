// The mission tick of a battle fought by computer captains: two lines of AI warships of hostile
// nations, sailing ships of full crews, close from 600 units apart, choose their targets, hunt,
// manoeuvre and fire on their own orders, which the game applies from its order stream as it
// applies the player's; one ship, the player's, lies among them under no AI. Each tick times the
// orders' application and the whole simulation step. The set-up checks that the battle happens:
// hunting, volleys, contacts and hits. Run for 12 to 47 AI ships (47 and the player's ship fill
// the active set's 48 slots), it shows how the cost grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/Behavior.h"
#include "sim/CrewWithSails.h"
#include "tests/sim/SimTestWorld.h"

namespace {

constexpr int32_t kWestX = 2000, kEastX = 2600, kTopY = 2000;
constexpr int32_t kShipSpacing = 90;
constexpr int kWarmUpTicks = 400;
constexpr int kTicks = 300;
// The tick's goal with 20 AI ships, in seconds.
constexpr double kGoalSeconds = 200e-6;
// Hulls that fall below this are made whole between ticks, so that the lines keep their ships.
constexpr double kRefitBelow = 0.5;
constexpr uint16_t kFreshContact = 63;
constexpr int32_t kAnglish = 0, kDarn = 1;

struct AiBattle {
  simtest::SimWorld w;
  std::vector<uint16_t> ids;
  uint32_t fireOrders = 0;

  explicit AiBattle(int aiShips) {
    w.process.ticking = 1;  // the game runs: fire orders are taken
    w.world->windStrength = 6;
    w.world->windDirection = 4;
    CMobileShip* player = w.AddSailingShip(kClass38Gunner, {kWestX - 200, kTopY - 200}, 90.0, kAnglish, false);
    w.MakePlayer(player);
    for (int i = 0; i < aiShips; ++i) {
      const bool west = i % 2 == 0;
      const IntPoint at{west ? kWestX : kEastX, kTopY + kShipSpacing * (i / 2)};
      // Levels 2, 3 and 4 by turns: short retarget periods and every tactic of the cycles.
      const auto level = static_cast<uint8_t>(2 + i % 3);
      CMobileShip* ship = w.AddSailingShip(i % 4 < 2 ? kClass74Gunner : kClass38Gunner, at, west ? 90.0 : 270.0,
                                           west ? kAnglish : kDarn, true, level, 0);
      ids.push_back(ship->GetId());
    }
    w.container->RebuildActiveSet();
    w.game.CreateRouter(false);
  }

  CMobileObject* Ship(size_t i) const { return w.container->GetMobile(ids[i]); }

  // The orders the behaviours sent last tick, applied as the main frame's handlers apply them.
  void ApplyOrders() {
    for (const simtest::StreamOrder& o : w.routers.last->TakeSent()) {
      if (o.type == REQ_GUNFIRE) ++fireOrders;
      w.game.ApplyShipOrder(o.type, o.first, o.second);
    }
  }

  void KeepAfloat() {
    for (size_t i = 0; i < ids.size(); ++i) {
      CMobileObject* ship = Ship(i);
      HullRecord* hull = ship != nullptr ? ship->GetHull() : nullptr;
      if (hull != nullptr && hull->MeanIntegrity() < kRefitBelow) hull->sections.fill(1.0);
    }
  }

  uint32_t Hits() const {
    uint32_t hits = 0;
    for (size_t i = 0; i < ids.size(); ++i)
      if (const CMobileObject* ship = Ship(i); ship != nullptr && ship->GetHull() != nullptr) hits += ship->GetHull()->hits;
    return hits;
  }

  int Contacts() const {
    int contacts = 0;
    for (size_t i = 0; i < ids.size(); ++i)
      if (const CMobileObject* ship = Ship(i); ship != nullptr && ship->GetKinematics() != nullptr)
        contacts += ship->GetKinematics()->collisionCountdown == kFreshContact ? 1 : 0;
    return contacts;
  }

  int Hunting() const {
    int hunting = 0;
    for (size_t i = 0; i < ids.size(); ++i)
      if (const CMobileObject* ship = Ship(i); ship != nullptr && ship->GetBehavior() != nullptr)
        hunting += ship->GetBehavior()->GetMode() == Hunt ? 1 : 0;
    return hunting;
  }

  int Afloat() const {
    int afloat = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      const auto* ship = dynamic_cast<const CMobileWithSails*>(Ship(i));
      afloat += ship != nullptr && !ship->IsSinking() ? 1 : 0;
    }
    return afloat;
  }

  void Tick() {
    ApplyOrders();
    w.game.ProcessTick(0);
  }
};

void BM_AiBattleTick(benchmark::State& state) {
  const int aiShips = static_cast<int>(state.range(0));
  AiBattle battle(aiShips);
  int contacts = 0, mostHunting = 0;
  for (int tick = 0; tick < kWarmUpTicks; ++tick) {
    battle.Tick();
    battle.KeepAfloat();
    contacts += battle.Contacts();
    mostHunting = std::max(mostHunting, battle.Hunting());
  }
  const uint32_t hitsBefore = battle.Hits();
  const uint32_t firedBefore = battle.fireOrders;
  if (contacts == 0) state.SkipWithError("the ships never touched in the set-up");
  else if (hitsBefore == 0) state.SkipWithError("no shot struck a hull in the set-up");
  else if (mostHunting < aiShips / 2) state.SkipWithError("the captains did not hunt");
  int ticks = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    battle.Tick();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++ticks;
    battle.KeepAfloat();
  }
  const double perTick = ticks > 0 ? seconds / ticks : 0.0;
  state.counters["ai_ships"] = aiShips;
  state.counters["us_per_tick"] = perTick * 1e6;
  state.counters["us_per_ai_ship"] = aiShips > 0 ? perTick * 1e6 / aiShips : 0.0;
  state.counters["goal_ratio"] = perTick / kGoalSeconds;
  state.counters["volleys_a_tick"] = ticks > 0 ? static_cast<double>(battle.fireOrders - firedBefore) / ticks : 0.0;
  state.counters["hits_a_tick"] = ticks > 0 ? static_cast<double>(battle.Hits() - hitsBefore) / ticks : 0.0;
  if (battle.fireOrders == firedBefore) state.SkipWithError("the captains fired no volley while timed");
  else if (battle.Afloat() != aiShips) state.SkipWithError("a ship of the battle left it or sank");
}

}  // namespace

BENCHMARK(BM_AiBattleTick)
    ->Arg(12)
    ->Arg(20)
    ->Arg(24)
    ->Arg(36)
    ->Arg(47)
    ->ArgName("ai_ships")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTicks);
