// Six real games through the host's relay on a network that loses packets, with one peer's
// link cut half-way: the others play on to the end in step, and the cut captain's ship sails on
// in every game without orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/net/NetPeers.h"

namespace {

// The whole run under the sanitizers too (some twenty seconds there).
constexpr uint32_t kTicks = 3000;
constexpr uint32_t kCutTick = kTicks / 2;
constexpr int kCutPeer = 3;

TEST(NetFaultRun, SixPeersWithLostPacketsAndACutPeerPlayOnInStep) {
  nettest::LoopbackGame g;
  ASSERT_EQ(g.Start(), "");
  // One in twenty of the packets that may be lost is lost: ticks, ship orders, tick reports and
  // resend requests.
  g.network.setFaults({.dropPerMille = 50, .seed = 28});
  nettest::NetPeer& cut = *g.peers[kCutPeer];
  // Rounds enough for every tick with every resend; a stall fails the test rather than hangs it.
  const uint64_t mostRounds = 40ull * kTicks;
  auto behind = [&g] {
    for (auto& p : g.peers)
      if (!p->cut && p->Tick() < kTicks) return true;
    return false;
  };
  while (behind() && g.rounds < mostRounds) {
    if (!cut.cut && g.peers[0]->Tick() >= kCutTick) {
      g.network.cut(cut.player->playerId());
      cut.cut = true;
    }
    g.Round();
  }
  ASSERT_FALSE(g.pumpFailed);
  EXPECT_GT(g.network.faultDropped(), 100u) << "packets were lost";
  EXPECT_EQ(g.controller->outOfSyncText(), "") << "no checksum differed";
  EXPECT_EQ(g.controller->players(), static_cast<uint32_t>(nettest::kBattlePlayers - 1));
  const std::vector<uint32_t>& reference = g.peers[0]->checksums;
  ASSERT_GE(reference.size(), kTicks) << "the host's game ran every tick";
  for (auto& p : g.peers) {
    SCOPED_TRACE(testing::Message() << "peer " << p->slot);
    EXPECT_TRUE(p->reports.empty()) << "no peer was told to dump its state";
    const size_t ran = std::min(p->checksums.size(), reference.size());
    if (p->cut) {
      EXPECT_GE(ran, kCutTick - 2);
      EXPECT_LT(ran, kTicks);
    } else {
      EXPECT_GE(ran, kTicks);
    }
    const auto apart = std::mismatch(p->checksums.begin(), p->checksums.begin() + static_cast<std::ptrdiff_t>(ran),
                                     reference.begin());
    EXPECT_TRUE(apart.first == p->checksums.begin() + static_cast<std::ptrdiff_t>(ran))
        << "apart at tick " << (apart.first - p->checksums.begin()) + 1;
    if (p->cut) continue;
    // The cut captain's ship stays in the game and sails on, its last orders from before the cut.
    const CMobileObject* ship = p->world->container->GetMobile(cut.ship);
    ASSERT_NE(ship, nullptr);
    uint32_t lastOrder = 0, othersLast = 0;
    for (const auto& [tick, r] : p->applied) (MobileIdOf(r.first) == cut.ship ? lastOrder : othersLast) = tick;
    EXPECT_GT(lastOrder, 0u);
    EXPECT_LE(lastOrder, kCutTick + 2) << "no order for it after the cut";
    EXPECT_GT(othersLast, kTicks - nettest::kBattleFireSpacing) << "the others' orders go on to the end";
  }
  // A busy battle all through.
  const nettest::NetPeer& host = *g.peers[0];
  std::printf("%u ticks, %llu rounds, %llu of %llu unguaranteed packets lost; at most %zu shots in flight, %u hit ticks\n",
              host.Tick(), static_cast<unsigned long long>(g.rounds),
              static_cast<unsigned long long>(g.network.faultDropped()),
              static_cast<unsigned long long>(g.network.unguaranteedSent()), host.mostShots, host.hitTicks);
  EXPECT_GE(host.mostShots, 20u) << "broadsides fly";
  EXPECT_GE(host.hitTicks, kTicks / 20) << "hulls take their shots";
}

}  // namespace
