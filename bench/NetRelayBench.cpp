// The host's relay of one tick's records for six peers: every client's tick report and three
// orders of its captain received, checked, relayed into all six streams, numbered and sent, and
// the next tick issued, on the in-process network. The clients' own pumps are not timed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "net/NetTrafficController.h"
#include "platform/headless/LoopbackNetwork.h"

namespace {

constexpr uint32_t kPeers = 6;
constexpr uint32_t kOrdersPerPeer = 3;

// Six ready players; slot i sails ship 10 + i.
struct RelayGame final : NetHostGame {
  uint32_t tick = 0;
  uint32_t NumberOfPlayers() const override { return kPeers; }
  bool SlotInUse(uint32_t slot) const override { return slot < kPeers; }
  uint8_t SlotInfo(uint32_t slot) const override { return static_cast<uint8_t>(slot); }
  int32_t SlotStatus(uint32_t slot) const override { return SlotInUse(slot) ? 2 : 0; }
  uint16_t SlotMobile(uint32_t slot) const override { return SlotInUse(slot) ? static_cast<uint16_t>(10 + slot) : 0xFFFF; }
  uint32_t HostPlayerIndex() const override { return 0; }
  uint32_t TimeLimit() const override { return 0; }
  uint32_t RemovalRules() const override { return 0; }
  uint32_t Map() const override { return 1; }
  uint32_t MissionStartByte() const override { return 1; }
  uint32_t MissionTick() const override { return tick; }
};

struct Relay {
  plat::LoopbackNetwork network;
  std::unique_ptr<plat::NetSession> host = network.host();
  RelayGame game;
  CNetTrafficController controller{host.get(), game, kPeers + 1};
  std::vector<std::unique_ptr<plat::NetSession>> sessions;
  std::vector<std::unique_ptr<CNetPlayer>> clients;
  // What each client posted: ship orders and ticks.
  std::array<uint64_t, kPeers> orders{};
  std::array<uint64_t, kPeers> ticks{};
  uint32_t completed = 0;

  bool Start() {
    if (!controller.Create()) return false;
    for (uint32_t i = 0; i < kPeers; ++i) {
      sessions.push_back(network.join());
      clients.push_back(std::make_unique<CNetPlayer>(sessions.back().get()));
      auto* self = this;
      if (!clients.back()->Create(
              [self, i](uint32_t type, uint32_t, uint32_t) {
                if (type == SET_RUDDER) ++self->orders[i];
                if (type == NET_TICK) ++self->ticks[i];
              },
              [i] { return i; }, "Captain", {}))
        return false;
    }
    // The start makes every client's game's tick 0 the first to report.
    for (int i = 0; i < 3; ++i) PumpAll();
    controller.BroadcastStart(1);
    PumpAll();
    return controller.started();
  }
  void PumpAll() {
    controller.Pump();
    ClientsReceive();
  }
  void ClientsReceive() {
    for (auto& c : clients) c->Pump();
  }
  // Each client's records of one tick, sent to the host.
  void ClientsSendTick() {
    for (uint32_t i = 0; i < kPeers; ++i) {
      clients[i]->QueueMessage(CVM_NetTickProcessed(MessageWords{0x5EA5EA, completed}));
      for (uint32_t k = 0; k < kOrdersPerPeer; ++k) clients[i]->QueueMessage(CVM_SetRudder(static_cast<uint16_t>(10 + i), 100 + k));
      clients[i]->Pump();
    }
  }
  // The host's part of the tick, which is timed.
  void HostRelaysTick() {
    controller.Pump();
    game.tick = completed + 1;
    controller.GenerateTick();
  }
};

void BM_HostRelaysOneTickForSixPeers(benchmark::State& state) {
  Relay relay;
  if (!relay.Start()) {
    state.SkipWithError("the six peers were not seated and started");
    return;
  }
  // The set-up's tick: every client posts every captain's orders, and the host issues the next
  // tick, which leaves with its next pump.
  relay.ClientsSendTick();
  relay.HostRelaysTick();
  relay.ClientsReceive();
  ++relay.completed;
  for (uint32_t i = 0; i < kPeers; ++i) {
    if (relay.orders[i] != kPeers * kOrdersPerPeer) {
      state.SkipWithError("a client was not relayed every captain's orders");
      return;
    }
  }
  if (relay.controller.nextTick() != 2) {
    state.SkipWithError("the next tick was not issued");
    return;
  }
  const uint32_t issuedBefore = relay.controller.nextTick();
  for (auto _ : state) {
    state.PauseTiming();
    relay.ClientsSendTick();
    state.ResumeTiming();
    relay.HostRelaysTick();
    state.PauseTiming();
    relay.ClientsReceive();
    ++relay.completed;
    state.ResumeTiming();
  }
  if (static_cast<int64_t>(relay.controller.nextTick() - issuedBefore) != state.iterations()) state.SkipWithError("a tick was not issued");
  if (relay.orders[0] != static_cast<uint64_t>(state.iterations() + 1) * kPeers * kOrdersPerPeer) state.SkipWithError("an order was lost");
  // Each tick: every captain's orders into every stream, and the tick into every stream.
  state.counters["records a tick"] = static_cast<double>(kPeers * kPeers * kOrdersPerPeer + kPeers);
}
BENCHMARK(BM_HostRelaysOneTickForSixPeers);

}  // namespace
