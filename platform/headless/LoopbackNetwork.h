// The in-process network for tests: sessions of several peers in one process, with faults.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/NetSession.h"

namespace plat {

// What befalls the messages sent unguaranteed; guaranteed ones always arrive, at once and in
// order. Chances are in parts of 1000, drawn from a generator of the network's own.
struct NetFaults {
  uint32_t dropPerMille = 0;
  uint32_t duplicatePerMille = 0;
  // Held back 1 to reorderSteps steps, so that later messages pass it.
  uint32_t reorderPerMille = 0;
  uint32_t reorderSteps = 3;
  // Every unguaranteed message arrives this many steps after it was sent.
  uint32_t delaySteps = 0;
  uint32_t seed = 1;
};

class LoopbackSession;

// One host and any number of joined peers. The sessions it makes belong to the caller and must
// not outlive it. Its clock moves only by advance(). Peers may run on threads of their own: every
// step through the network holds its lock.
class LoopbackNetwork {
 public:
  explicit LoopbackNetwork(NetFaults faults = {}) : faults_(faults), random_(faults.seed | 1) {}
  ~LoopbackNetwork();
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // The hosting peer's session; null while another host is open.
  std::unique_ptr<NetSession> host();
  // A joining peer's session; null while no host is open.
  std::unique_ptr<NetSession> join();
  // One step: the held-back messages that fall due arrive.
  void advance();
  // The link of the peer holding this client player breaks: the host learns that its players
  // left, the peer that the connection was lost.
  void cut(NetPlayerId player);
  void setFaults(const NetFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
  }
  // The open game as the network's query finds it; false while no host is open.
  bool hostedGame(NetGameListing& game) const;

  uint64_t unguaranteedSent() const { return unguaranteedSent_; }
  uint64_t faultDropped() const { return faultDropped_; }
  uint64_t faultDuplicated() const { return faultDuplicated_; }
  uint64_t faultReordered() const { return faultReordered_; }

  // The one address its games are joined by.
  static constexpr const char* kAddress = "in-process";

 private:
  friend class LoopbackSession;
  struct InFlight {
    uint64_t due;
    NetPlayerId from;
    NetPlayerId to;
    std::vector<uint8_t> bytes;
  };

  NetPlayerId newPlayer(LoopbackSession& owner, bool server);
  void forgetPlayer(NetPlayerId player, bool tellHost);
  // Ends a joined peer's link: its players leave, and it learns why.
  void sever(LoopbackSession& peer, NetLeaveReason reason);
  void forgetSession(LoopbackSession& session);
  bool carry(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes);
  void hand(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes);
  bool chance(uint32_t perMille);

  mutable std::recursive_mutex mutex_;
  NetFaults faults_;
  uint64_t random_;
  uint64_t now_ = 0;
  LoopbackSession* host_ = nullptr;
  std::vector<LoopbackSession*> sessions_;
  std::map<NetPlayerId, LoopbackSession*> players_;
  std::map<NetPlayerId, std::string> names_;
  NetPlayerId nextPlayer_ = kFirstClientPlayer;
  std::vector<InFlight> inFlight_;
  uint64_t unguaranteedSent_ = 0;
  uint64_t faultDropped_ = 0;
  uint64_t faultDuplicated_ = 0;
  uint64_t faultReordered_ = 0;
};

// The in-process network's games as a transport: its host answers the query, and every address
// joins it.
class LoopbackTransport final : public NetTransport {
 public:
  explicit LoopbackTransport(LoopbackNetwork& network) : network_(network) {}
  std::vector<NetGameListing> findGames(const std::vector<std::string>& addresses) override;
  std::unique_ptr<NetSession> hostGame(const std::string& name, uint8_t maximum) override;
  std::unique_ptr<NetSession> joinGame(const std::string& address) override;
  LoopbackNetwork& network() { return network_; }

 private:
  LoopbackNetwork& network_;
};

}  // namespace plat
