// Two squadrons of computer captains of hostile nations meet on open sea, each ship steered and
// fought only by the orders its behaviour sends into the stream: they choose their targets by the
// hostility rule, hunt, take their tactics, fire chasers and broadsides, change shot kinds, and
// one side goes down. A merchant sails its route, then flees. On two peers the host alone sends
// the orders, each reaches the stream once, and both peers agree tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/Behavior.h"
#include "sim/GunLayouts.h"
#include "sim/ProjectileLauncher.h"
#include "sim/MobileShip.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"
#include "tests/sim/Scenario.h"

namespace {

using simtest::OrderStream;
using simtest::ScenarioBuilder;
using simtest::ScenarioResult;
using simtest::SimWorld;
using simtest::StreamOrder;

constexpr int32_t kAnglish = 0, kDarn = 1;
constexpr uint32_t kTicks = 6000;

// The mobiles by id: the player's ship far away (slot 0), three Anglish and three Darn warships,
// and a Darn merchant on a route past the battle.
enum : uint16_t { kPlayer, kFirstAnglish, kFirstDarn = kFirstAnglish + 3, kMerchant = kFirstDarn + 3, kCount };
constexpr uint32_t kMerchantFlees = 600;

ScenarioBuilder Battle(bool network, int localSlot) {
  ScenarioBuilder b;
  b.Seed(77).Network(network).LocalPlayer(localSlot);
  b.Ship({.classCode = kClass38Gunner, .at = {7000, 7000}, .heading = 90, .playerSlot = 0});
  const auto warship = [&](int32_t classCode, IntPoint at, double heading, int32_t nation, uint8_t level, int slot) {
    b.Ship({.classCode = classCode, .at = at, .heading = heading, .nation = nation, .ai = true, .playerSlot = slot,
            .sails = true, .aiLevel = level, .reach = 0});
  };
  warship(kClass74Gunner, {3000, 3000}, 90, kAnglish, 3, 1);
  warship(kClass38Gunner, {3000, 3150}, 90, kAnglish, 4, -1);
  warship(kClass18Gunner, {3000, 3300}, 90, kAnglish, 1, -1);
  warship(kClass74Gunner, {3700, 3050}, 270, kDarn, 2, -1);
  warship(kClass38Gunner, {3700, 3200}, 270, kDarn, 6, -1);
  warship(kClass12Gunner, {3700, 3350}, 270, kDarn, 0, -1);
  b.Ship({.classCode = kClassMerchantLarge, .at = {3300, 2500}, .heading = 90, .nation = kDarn, .ai = true,
          .sails = true, .aiLevel = 2, .reach = 0, .route = {{3300, 2500}, {3800, 2500}, {3800, 2300}}, .routeWait = 40});
  b.At(kMerchantFlees, kMerchant, [](CMobileObject& m) {
    if (CBehavior* behaviour = m.GetBehavior()) behaviour->SetModeAndAction(Evade, Flee);
  });
  b.Wind(1, 6, 4);
  return b;
}

// What the run shows, from the state after each tick.
struct Seen {
  std::map<uint16_t, std::set<uint32_t>> tactics;   // by ship
  std::map<uint16_t, std::set<uint16_t>> targets;   // by ship
  std::map<uint16_t, std::set<uint32_t>> modes;     // by ship
  std::map<uint16_t, std::set<int32_t>> shotKinds;  // the port battery's first gun, by ship
  std::set<uint16_t> sunk;                          // ships that began to sink or left the sea
  bool friendTargeted = false;
  int merchantArrivals = 0;
  double merchantGainWhileFleeing = 0.0;  // how far the merchant drew away from its target
  double merchantRangeAtFlight = -1.0;

  void Observe(uint32_t tick, const SimWorld& w) {
    for (uint16_t id = kFirstAnglish; id < kCount; ++id) {
      const CMobileObject* m = w.container->GetMobile(id);
      const auto* ship = dynamic_cast<const CMobileWithSails*>(m);
      if (m == nullptr || (ship != nullptr && ship->IsSinking())) {
        sunk.insert(id);
        continue;
      }
      CBehavior* behaviour = m->GetBehavior();
      if (behaviour == nullptr) continue;
      tactics[id].insert(behaviour->GetTactic());
      modes[id].insert(behaviour->GetMode());
      const uint16_t target = behaviour->GetTargetId();
      const CMobileObject* t = target != kNoMobile ? w.container->GetMobile(target) : nullptr;
      if (t != nullptr) {
        targets[id].insert(target);
        if (w.world->GetRelation(m->GetNation(), t->GetNation()) != CWorld::kHostile) friendTargeted = true;
      }
      if (const auto* gunned = dynamic_cast<const CMobileShip*>(m))
        for (int slot = 0; slot < gun::kDeckSlots; slot += 2)
          if (const CProjectileLauncher* g = gunned->GetGuns().GetGun(slot)) {
            shotKinds[id].insert(g->GetSelectedShotType());
            break;
          }
      if (id == kMerchant) ObserveMerchant(tick, *m, *behaviour, t);
    }
  }

 private:
  void ObserveMerchant(uint32_t tick, const CMobileObject& m, const CBehavior& behaviour, const CMobileObject* t) {
    const CWaypointRoute* route = m.GetRoute();
    if (route != nullptr && route->GetCurrentIndex() != lastRouteIndex_) {
      lastRouteIndex_ = route->GetCurrentIndex();
      ++merchantArrivals;
    }
    if (tick < kMerchantFlees || t == nullptr || behaviour.GetMode() != Evade) return;
    const double range = GetWrappedDistance(m.GetPrecisePosition(), t->GetPrecisePosition());
    if (merchantRangeAtFlight < 0.0) merchantRangeAtFlight = range;
    merchantGainWhileFleeing = std::max(merchantGainWhileFleeing, range - merchantRangeAtFlight);
  }

  uint16_t lastRouteIndex_ = 0;
};

struct Played {
  ScenarioResult result;
  Seen seen;
  std::vector<StreamOrder> stream;
};

Played Play(bool network, int localSlot, OrderStream* stream, bool host) {
  Played run;
  ScenarioBuilder b = Battle(network, localSlot);
  if (stream != nullptr) b.Stream(stream, host);
  run.result = b.Run(kTicks, [&run](uint32_t tick, const SimWorld& w) { run.seen.Observe(tick, w); });
  return run;
}

// The stream's orders by kind.
struct OrderCount {
  std::map<uint32_t, int> byType;
  int bow = 0, stern = 0, side = 0, ripple = 0;
  std::set<uint16_t> firing;  // ships that fired

  explicit OrderCount(const std::vector<StreamOrder>& orders) {
    for (const StreamOrder& o : orders) {
      ++byType[o.type];
      if (o.type != REQ_GUNFIRE) continue;
      firing.insert(MobileIdOf(o.first));
      if (o.second == CBehavior::kBowChaserWord) ++bow;
      else if (o.second == CBehavior::kSternChaserWord) ++stern;
      else ++side;
      if (((o.second >> 20) & 3u) == 2u) ++ripple;
    }
  }

  std::string Summary() const {
    std::ostringstream out;
    out << "furl " << byType.at(REQ_NEW_FURLING) << ", heading " << byType.at(REQ_NEW_HEADING) << ", fire: bow "
        << bow << ", stern " << stern << ", side " << side << " (ripple " << ripple << ")";
    return out.str();
  }
};

TEST(BehaviorBattle, TwoSquadronsHuntTakeTheirTacticsFireAndOneSideGoesDown) {
  OrderStream stream;
  const Played run = Play(false, 0, &stream, true);
  ASSERT_EQ(run.result.error, "");
  const std::vector<StreamOrder> orders = stream.All();
  EXPECT_EQ(run.result.ordersSent, orders.size()) << "a single-player game hosts itself: every order goes out once";
  const OrderCount count(orders);
  ASSERT_NE(count.byType.count(REQ_NEW_FURLING), 0u);
  ASSERT_NE(count.byType.count(REQ_NEW_HEADING), 0u);
  SCOPED_TRACE(count.Summary());
  const Seen& seen = run.seen;
  EXPECT_FALSE(seen.friendTargeted) << "targets are only ships of hostile nations";
  for (uint16_t id = kFirstAnglish; id < kMerchant; ++id) {
    SCOPED_TRACE(testing::Message() << "warship " << id);
    EXPECT_NE(seen.targets.count(id), 0u) << "chose a target";
    EXPECT_NE(seen.modes.at(id).count(Hunt), 0u) << "hunted";
  }
  EXPECT_GE(count.firing.size(), 4u) << "most warships fired";
  EXPECT_GT(count.bow, 0) << "bow chasers";
  EXPECT_GT(count.stern, 0) << "stern chasers";
  EXPECT_GT(count.side, 20) << "broadsides";
  EXPECT_GT(count.ripple, 0) << "a raking ship rippled a square broadside";
  // Level 3 cycles circling, side-on, rake and line of battle; level 6 keeps side-on.
  EXPECT_EQ(seen.tactics.at(kFirstAnglish), (std::set<uint32_t>{Rake, SideOn, LineOfBattle, Circling}));
  EXPECT_EQ(seen.tactics.at(kFirstDarn + 1), (std::set<uint32_t>{SideOn}));
  EXPECT_EQ(seen.shotKinds.at(kFirstAnglish), (std::set<int32_t>{0, 2})) << "level 3 loads chain and ball in turn";
  // Warships go down on both sides, and one side loses two of its three.
  std::array<int, 2> lost{};
  for (uint16_t id : seen.sunk)
    if (id < kMerchant) ++lost[id < kFirstDarn ? 0 : 1];
  SCOPED_TRACE(testing::Message() << "sunk: " << testing::PrintToString(seen.sunk));
  EXPECT_GE(lost[0] + lost[1], 3);
  EXPECT_GE(std::max(lost[0], lost[1]), 2);
  EXPECT_GE(seen.merchantArrivals, 1) << "the merchant reached a point of its route";
  EXPECT_GT(seen.merchantGainWhileFleeing, 100.0) << "and then drew away from its hunter";
}

TEST(BehaviorBattle, OnTwoPeersOnlyTheHostSendsTheOrdersAndBothAgreeOnEveryTick) {
  OrderStream stream;
  Played host, client;
  std::thread peerA([&] { host = Play(true, 0, &stream, true); });
  std::thread peerB([&] { client = Play(true, 1, &stream, false); });
  peerA.join();
  peerB.join();
  ASSERT_EQ(host.result.error, "");
  ASSERT_EQ(client.result.error, "");
  const std::vector<StreamOrder> orders = stream.All();
  EXPECT_EQ(host.result.ordersSent, orders.size()) << "each of the host's orders reached the stream once";
  EXPECT_EQ(client.result.ordersSent, 0u) << "the other peer dropped the orders its behaviours made";
  const OrderCount count(orders);
  SCOPED_TRACE(count.Summary());
  EXPECT_GT(count.side, 10);
  EXPECT_GT(count.bow + count.stern, 0);
  ASSERT_EQ(host.result.checksums.size(), client.result.checksums.size());
  for (size_t i = 0; i < host.result.checksums.size(); ++i)
    ASSERT_EQ(host.result.checksums[i], client.result.checksums[i]) << "the peers part at tick " << i + 1;
  EXPECT_EQ(host.seen.sunk, client.seen.sunk);
  EXPECT_FALSE(host.seen.sunk.empty()) << "ships go down in the network game too";
}

}  // namespace
