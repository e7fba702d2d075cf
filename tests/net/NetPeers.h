// Peers of a network game in one process, each a real game: the host's traffic controller and a
// client player per peer, the client posting what the host relays to its game as the main frame
// would (ticks run the game, ship orders are applied), and the game's routed messages (its tick
// reports, its captain's orders, the computer's captains' orders on the host's peer) queued to
// the client. Each game lives on a thread of its own, where its thread-local state is; the
// network is driven from the test's thread, between the games' turns, so a run is the same
// every time.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Trig.h"
#include "base/VeyraMessage.h"
#include "core/DesyncReport.h"
#include "net/NetTrafficController.h"
#include "platform/NetSession.h"
#include "platform/headless/LoopbackNetwork.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Projectile.h"
#include "tests/net/NetRecords.h"
#include "tests/sim/Scenario.h"

namespace nettest {

// Built with AddressSanitizer, where a timed run cannot keep its pace: it is skipped.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Runs jobs, one at a time, on a thread of its own.
class PeerThread {
 public:
  PeerThread() : thread_([this] { Loop(); }) {}
  ~PeerThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PeerThread(const PeerThread&) = delete;
  PeerThread& operator=(const PeerThread&) = delete;

  void Start(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = std::move(job);
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return job_ == nullptr; });
  }
  void Run(std::function<void()> job) {
    Start(std::move(job));
    Wait();
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
      if (job_ == nullptr) return;
      std::function<void()> job = job_;
      lock.unlock();
      job();
      lock.lock();
      job_ = nullptr;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::function<void()> job_;
  bool stop_ = false;
  std::thread thread_;
};

// A message of any type, as the client queues what its game routed.
class RoutedMessage final : public CVeyraMessage {
 public:
  RoutedMessage(uint32_t type, uint32_t first, uint32_t second) : CVeyraMessage(MessageWords{first, second}), type_(type) {}
  uint32_t GetMessageType() const override { return type_; }

 private:
  uint32_t type_;
};

// A busy battle of six captains, one a peer: six crewed ships under all sail closing on one
// point of open sea, each captain firing broadsides on its own orders, which travel through the
// host; and six of the computer's captains hunting them, whose orders the host's peer sends.
inline constexpr int kBattlePlayers = 6;
inline constexpr uint32_t kBattleFireSpacing = 24;

inline simtest::ScenarioBuilder Battle(int localSlot) {
  simtest::ScenarioBuilder b;
  b.Seed(20251219).Network(true).LocalPlayer(localSlot);
  const DoublePoint meeting{4096.0, 4096.0};
  const int32_t classes[kBattlePlayers] = {kClass38Gunner, kClass74Gunner, kClass18Gunner,
                                           kClass38Gunner, kClass12Gunner, kClass74Gunner};
  for (int i = 0; i < kBattlePlayers; ++i) {
    const double bearing = i * 60.0 * kDegreesToRadians;
    const IntPoint at{static_cast<int32_t>(4096 + 420 * trig::Sin(bearing)),
                      static_cast<int32_t>(4096 - 420 * trig::Cos(bearing))};
    b.Ship({.classCode = classes[i], .at = at, .heading = std::fmod(i * 60.0 + 180.0, 360.0), .nation = i % 2,
            .playerSlot = i, .sails = true, .steerFor = meeting, .steerPeriod = 24});
  }
  for (int i = 0; i < 6; ++i) {
    const IntPoint at{3400 + 280 * i, i % 2 == 0 ? 3300 : 4900};
    b.Ship({.classCode = i % 3 == 0 ? kClass74Gunner : kClass38Gunner, .at = at, .heading = i % 2 == 0 ? 180.0 : 0.0,
            .nation = 2 + i % 2, .ai = true, .sails = true, .aiLevel = static_cast<uint8_t>(2 + i % 5), .reach = 0});
  }
  b.Wind(1, 7, 3).Wind(900, 9, 5).Wind(1800, 6, 1).Wind(2600, 8, 14);
  return b;
}

// The captain's own order of a tick, if any: a broadside now and then, to one side and the other.
inline std::optional<simtest::StreamOrder> CaptainsOrder(uint32_t tick, uint16_t ship, int slot) {
  if (tick < 60 || (tick + static_cast<uint32_t>(slot) * 4) % kBattleFireSpacing != 0) return std::nullopt;
  const uint32_t k = tick / kBattleFireSpacing;
  const words::GunFire fire{2, 41, static_cast<uint8_t>(k % 2 == 0 ? 1 : 2), false, false, static_cast<uint8_t>(k % 4), 0, -1};
  return simtest::StreamOrder{REQ_GUNFIRE, static_cast<uint32_t>(ship) << 16, words::EncodeGunFire(fire)};
}

struct NetPeer {
  int slot = 0;
  std::unique_ptr<plat::NetSession> ownSession;  // a joined peer's; the host's peer borrows the host's
  plat::NetSession* session = nullptr;
  std::unique_ptr<CNetPlayer> player;
  std::vector<Rec> inbox;
  std::vector<simtest::StreamOrder> outbox;
  std::unique_ptr<simtest::SimWorld> world;
  simtest::ScenarioBuilder scenario;
  uint16_t ship = kNoMobile;
  // The state checksum after each tick this game ran, and the desync reports it wrote.
  std::vector<uint32_t> checksums;
  std::vector<std::string> reports;
  // The relayed orders its game applied, and the tick it stood at when each came.
  std::vector<std::pair<uint32_t, Rec>> applied;
  bool cut = false;
  // The ticks run, for other threads to watch.
  std::atomic<uint32_t> ran{0};
  // The battle as this game saw it: the most shots in flight at once, and the ticks on which a
  // hull took hits.
  size_t mostShots = 0;
  uint32_t hitTicks = 0;
  uint64_t hits = 0;
  // Watches each tick (on the peer's thread) after it ran.
  std::function<void(NetPeer&)> afterTick;
  PeerThread thread;

  NetPeer() = default;
  NetPeer(const NetPeer&) = delete;
  NetPeer& operator=(const NetPeer&) = delete;
  ~NetPeer() {
    // The game goes on its own thread, whose state it made.
    thread.Run([this] {
      if (world != nullptr) world->game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
      world.reset();
    });
  }

  uint32_t Tick() const { return world != nullptr && world->mission != nullptr ? world->mission->tickCounter : 0; }

  void WatchBattle() {
    mostShots = std::max(mostShots, world->game.Projectiles()->GetCount());
    uint64_t now = 0;
    const CMobileContainer& mobiles = *world->container;
    for (uint32_t id = 0; id < mobiles.GetIdCount(); ++id)
      if (const CMobileObject* m = mobiles.GetMobile(id); m != nullptr && m->GetHull() != nullptr) now += m->GetHull()->hits;
    if (now > hits) ++hitTicks;
    hits = now;
  }

  // On the peer's thread: the records the host relayed, in their order.
  void HandleInbox() {
    std::vector<Rec> records = std::exchange(inbox, {});
    for (const Rec& r : records) {
      CGame& game = world->game;
      if (r.type == NET_TICK) {
        // The game's own gate runs only the next tick; a repeat of the last sends its report again.
        const uint32_t before = Tick();
        if (r.second == before + 1) scenario.BeforeTick(*world, r.second);
        game.ProcessTick(r.second);
        if (Tick() == before) continue;
        checksums.push_back(game.ComputeStateChecksum());
        ran = Tick();
        WatchBattle();
        if (const auto order = CaptainsOrder(Tick(), ship, slot))
          game.PostGameMessage(RoutedMessage(order->type, order->first, order->second));
        if (afterTick) afterTick(*this);
      } else if (simtest::IsShipOrder(r.type)) {
        applied.push_back({Tick(), r});
        game.ApplyShipOrder(r.type, r.first, r.second);
      } else if (r.type == NET_DUMP_STATE) {
        reports.push_back(desync::BuildReport(game, desync::NamedTickOf(r.second)));
      }
    }
    if (world->routers.last != nullptr)
      for (simtest::StreamOrder& o : world->routers.last->TakeRouted()) outbox.push_back(o);
  }
};

// The host's game as the controller reads it: the host's peer's world, every slot ready.
struct PeersHostGame final : NetHostGame {
  const std::vector<std::unique_ptr<NetPeer>>* peers = nullptr;
  bool ready = true;  // every player has said so
  uint32_t NumberOfPlayers() const override { return kBattlePlayers; }
  bool SlotInUse(uint32_t slot) const override { return slot < peers->size(); }
  uint8_t SlotInfo(uint32_t slot) const override { return static_cast<uint8_t>(slot); }
  int32_t SlotStatus(uint32_t slot) const override { return ready && SlotInUse(slot) ? 2 : 0; }
  uint16_t SlotMobile(uint32_t slot) const override { return SlotInUse(slot) ? (*peers)[slot]->ship : kNoMobile; }
  uint32_t HostPlayerIndex() const override { return 0; }
  uint32_t TimeLimit() const override { return 0; }
  uint32_t RemovalRules() const override { return 0; }
  uint32_t Map() const override { return 1; }
  uint32_t MissionStartByte() const override { return 1; }
  uint32_t MissionTick() const override { return peers->empty() ? 0 : (*peers)[0]->Tick(); }
};

// Makes a peer's game on its thread and its client player on the session; false when either
// failed.
inline bool MakePeer(NetPeer& p, int slot, plat::NetSession* session, std::string& error) {
  p.slot = slot;
  p.session = session;
  p.scenario = Battle(slot);
  p.thread.Run([&p, &error] {
    p.world = std::make_unique<simtest::SimWorld>(p.scenario.seed());
    if (!p.scenario.SetUp(*p.world, p.slot == 0, error)) return;
    p.ship = p.world->game.players.slots[static_cast<size_t>(p.slot)].mobileId;
  });
  if (!error.empty()) return false;
  p.player = std::make_unique<CNetPlayer>(session);
  NetPeer* self = &p;
  return p.player->Create([self](uint32_t t, uint32_t a, uint32_t b) { self->inbox.push_back({t, a, b}); },
                          [self] { return static_cast<uint32_t>(self->slot); }, "Captain " + std::to_string(slot), {});
}

// The client's turn: what its game routed goes to the host with the next pump.
inline void QueueOutbox(NetPeer& p) {
  for (const simtest::StreamOrder& o : std::exchange(p.outbox, {})) p.player->QueueMessage(RoutedMessage(o.type, o.first, o.second));
}

// Six peers on the in-process network, driven a round at a time: the host's pump, every
// client's pump, every game's turn (all at once), and a tick step every second round, as the
// network handler paces them.
struct LoopbackGame {
  plat::LoopbackNetwork network;
  std::unique_ptr<plat::NetSession> host = network.host();
  std::vector<std::unique_ptr<NetPeer>> peers;
  PeersHostGame hostGame;
  std::unique_ptr<CNetTrafficController> controller;
  uint64_t rounds = 0;
  bool pumpFailed = false;

  // Seats and introduces every peer, starts the mission and the ticks; the error, or empty.
  std::string Start() {
    hostGame.peers = &peers;
    hostGame.ready = false;
    controller = std::make_unique<CNetTrafficController>(host.get(), hostGame, static_cast<uint8_t>(kBattlePlayers + 1));
    if (!controller->Create()) return "the server player cannot be made";
    std::string error;
    for (int i = 0; i < kBattlePlayers; ++i) {
      auto p = std::make_unique<NetPeer>();
      plat::NetSession* session = host.get();
      if (i != 0) {
        p->ownSession = network.join();
        session = p->ownSession.get();
      }
      if (!MakePeer(*p, i, session, error)) return error.empty() ? "a client player cannot be made" : error;
      peers.push_back(std::move(p));
    }
    controller->SetHostPlayer(peers[0]->player->playerId());
    Rounds(4);
    if (controller->players() != static_cast<uint32_t>(kBattlePlayers)) return "not every peer was seated";
    controller->BroadcastStart(20251219);
    hostGame.ready = true;
    for (int i = 0; i < 200 && peers[0]->Tick() == 0; ++i) Round();
    return peers[0]->Tick() != 0 ? "" : "the ticks did not start";
  }

  void Round() {
    if (!controller->Pump()) pumpFailed = true;
    for (auto& p : peers)
      if (!p->cut) p->player->Pump();
    for (auto& p : peers)
      if (!p->cut) p->thread.Start([peer = p.get()] { peer->HandleInbox(); });
    for (auto& p : peers)
      if (!p->cut) {
        p->thread.Wait();
        QueueOutbox(*p);
      }
    if (++rounds % 2 == 0) controller->GenerateTick();
    network.advance();
  }
  void Rounds(int n) {
    for (int i = 0; i < n; ++i) Round();
  }
};

}  // namespace nettest
