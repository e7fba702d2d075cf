// Six games over UDP on this machine (ENet on the loopback), each peer a thread with its own
// session, at the game's pace of 16 ticks a second for 3000 ticks of a busy battle: the peers
// stay in step, and the run prints what it measured (the pace held, the round trip from a tick
// to its last report, the bytes each peer sent and received a second). Nothing here asserts a
// time: a loaded machine makes the numbers worse, not the test red. Skipped under the sanitizers,
// where the pace cannot be held.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "tests/net/NetPeers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kTicks = 3000;
constexpr auto kTickPeriod = std::chrono::microseconds(62500);
// Half the network handler's pump period, so the round trip is the network's rather than the
// pump's; the client's report repeat still lies well past one tick period.
constexpr auto kPumpPeriod = std::chrono::milliseconds(8);
// Far past the run's length at its pace: a stall ends the run.
constexpr auto kMostRun = std::chrono::seconds(600);

TEST(NetLoadRun, SixPeersOverUdpHoldSixteenTicksASecondAndStayInStep) {
  if (nettest::kSanitized) GTEST_SKIP() << "the pace is not held under the sanitizers";
  uint16_t port = 0;
  std::unique_ptr<plat::NetSession> host = nettest::HostUdpOnSomePort(port);
  ASSERT_NE(host, nullptr);
  std::vector<std::unique_ptr<nettest::NetPeer>> peers;
  nettest::PeersHostGame hostGame;
  hostGame.peers = &peers;
  hostGame.ready = false;
  CNetTrafficController controller(host.get(), hostGame, static_cast<uint8_t>(nettest::kBattlePlayers + 1));
  ASSERT_TRUE(controller.Create());
  {
    // The host answers the handshakes while each joiner waits for them.
    std::atomic<bool> joining{true};
    std::thread serve([&] {
      while (joining) {
        host->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    std::string error;
    for (int i = 0; i < nettest::kBattlePlayers && error.empty(); ++i) {
      auto p = std::make_unique<nettest::NetPeer>();
      plat::NetSession* session = host.get();
      if (i != 0) {
        p->ownSession = plat::joinUdpSession("127.0.0.1", port, 3000);
        session = p->ownSession.get();
        if (session == nullptr) error = "a peer could not join";
      }
      if (error.empty() && !nettest::MakePeer(*p, i, session, error) && error.empty()) error = "no client player";
      peers.push_back(std::move(p));
    }
    joining = false;
    serve.join();
    ASSERT_EQ(error, "");
  }
  controller.SetHostPlayer(peers[0]->player->playerId());

  std::atomic<bool> done{false};
  struct Measures {
    uint32_t issued = 0;
    uint32_t late = 0;  // ticks issued a whole period or more after they fell due
    std::vector<double> roundTrips;  // ms from a tick's issue to its last report
    double seconds = 0.0;
    bool pumpFailed = false;
    bool stalled = false;
  } m;
  auto pumpClient = [](nettest::NetPeer& p) {
    p.player->Pump();
    p.HandleInbox();
    nettest::QueueOutbox(p);
  };
  // The host's peer: the controller, its own client, and the tick step at the game's pace.
  peers[0]->thread.Start([&] {
    nettest::NetPeer& own = *peers[0];
    for (int i = 0; i < 50; ++i) {  // seated and introduced
      if (!controller.Pump()) m.pumpFailed = true;
      pumpClient(own);
      std::this_thread::sleep_for(kPumpPeriod);
    }
    controller.BroadcastStart(20251219);
    hostGame.ready = true;
    // The first tick goes with the start of the ticking.
    for (int i = 0; i < 50 && !controller.started(); ++i) {
      if (!controller.Pump()) m.pumpFailed = true;
      pumpClient(own);
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point issuedAt = start;
    m.issued = 1;
    bool waiting = true;
    uint64_t pumps = 0;
    auto allDone = [&] {
      for (auto& p : peers)
        if (p->ran < kTicks) return false;
      return true;
    };
    while (!allDone()) {
      const Clock::time_point now = Clock::now();
      if (now - start > kMostRun) {
        m.stalled = true;
        break;
      }
      if (!controller.Pump()) m.pumpFailed = true;
      pumpClient(own);
      if (waiting) {
        bool all = true;
        for (size_t i = 0; i < peers.size(); ++i) all = all && controller.slot(i).reported;
        if (all) {
          m.roundTrips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - issuedAt).count());
          waiting = false;
        }
      }
      const Clock::time_point due = start + m.issued * kTickPeriod;
      if (++pumps % 2 == 0 && Clock::now() >= due) {
        const uint32_t before = controller.nextTick();
        controller.GenerateTick();
        if (controller.nextTick() != before) {
          issuedAt = Clock::now();
          if (issuedAt - due >= kTickPeriod) ++m.late;
          ++m.issued;
          waiting = true;
        }
      }
      std::this_thread::sleep_for(kPumpPeriod);
    }
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
  });
  for (size_t i = 1; i < peers.size(); ++i)
    peers[i]->thread.Start([&, p = peers[i].get()] {
      while (!done) {
        p->session->service();
        pumpClient(*p);
        std::this_thread::sleep_for(kPumpPeriod);
      }
    });
  for (auto& p : peers) p->thread.Wait();

  ASSERT_FALSE(m.stalled) << "the ticks stopped";
  EXPECT_FALSE(m.pumpFailed);
  EXPECT_EQ(controller.outOfSyncText(), "");
  const std::vector<uint32_t>& reference = peers[0]->checksums;
  ASSERT_GE(reference.size(), kTicks);
  for (auto& p : peers) {
    SCOPED_TRACE(testing::Message() << "peer " << p->slot);
    ASSERT_GE(p->checksums.size(), kTicks);
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + kTicks, p->checksums.begin()));
    EXPECT_TRUE(p->reports.empty());
  }
  std::vector<double> trips = m.roundTrips;
  std::sort(trips.begin(), trips.end());
  const auto at = [&trips](double q) { return trips.empty() ? 0.0 : trips[static_cast<size_t>(q * (trips.size() - 1))]; };
  std::printf("%u ticks in %.1f s: %.2f ticks a second (the pace 16), %u issued late\n", kTicks, m.seconds,
              peers[0]->ran.load() / m.seconds, m.late);
  std::printf("round trip from a tick to its last report: median %.2f ms, 99th %.2f ms, most %.2f ms\n", at(0.5),
              at(0.99), at(1.0));
  for (auto& p : peers) {
    const double down = static_cast<double>(p->slot == 0 ? host->bytesReceivedFrom(plat::kServerPlayer) : p->session->bytesReceived());
    const double up = static_cast<double>(host->bytesReceivedFrom(p->player->playerId()));
    std::printf("peer %d: %.0f bytes a second from the host, %.0f to it\n", p->slot, down / m.seconds, up / m.seconds);
  }
  std::printf("battle: at most %zu shots in flight, %u hit ticks\n", peers[0]->mostShots, peers[0]->hitTicks);
  EXPECT_GE(peers[0]->mostShots, 20u) << "broadsides fly";
}

}  // namespace
