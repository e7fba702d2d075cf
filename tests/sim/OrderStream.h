// The stream of ship orders that peers share, for scenarios that run the computer's captains: a
// router that takes what a peer sends into the stream, and the stream itself, which the host's
// peer fills tick by tick and every peer applies at the start of the next tick, as the relay of a
// network game (or the main frame's queue of a single-player game) hands them on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/MessageRouter.h"
#include "core/RouterFactory.h"

namespace simtest {

struct StreamOrder {
  uint32_t type = 0;
  uint32_t first = 0;
  uint32_t second = 0;

  friend bool operator==(const StreamOrder&, const StreamOrder&) = default;
};

inline bool IsShipOrder(uint32_t type) {
  return type == REQ_NEW_FURLING || type == REQ_GUNFIRE || type == REQ_NEW_HEADING || type == SET_RUDDER;
}

// Takes every ship order a peer sends; the peer hosts the game or not as it is told.
class StreamRouter final : public CMessageRouter {
 public:
  explicit StreamRouter(bool host) : CMessageRouter(nullptr), host_(host) {}

  bool Route(const CVeyraMessage& message) override {
    RecordCode(message.GetMessageType());
    const StreamOrder routed{message.GetMessageType(), message.firstWord, message.secondWord};
    if (IsShipOrder(message.GetMessageType())) sent_.push_back(routed);
    routed_.push_back(routed);
    return true;
  }
  bool HostsGame() const override { return host_; }

  // The orders sent since the last call.
  std::vector<StreamOrder> TakeSent() { return std::exchange(sent_, {}); }
  // Every message routed since the last call, orders and the network's own records alike.
  std::vector<StreamOrder> TakeRouted() { return std::exchange(routed_, {}); }

 private:
  bool host_;
  std::vector<StreamOrder> sent_;
  std::vector<StreamOrder> routed_;
};

class StreamRouters final : public RouterFactory {
 public:
  std::unique_ptr<CMessageRouter> CreateRouter(bool /*network*/, plat::Window* /*frame*/, CGame& /*game*/) override {
    auto router = std::make_unique<StreamRouter>(host);
    last = router.get();
    return router;
  }

  bool host = true;
  StreamRouter* last = nullptr;
};

// The orders of each tick, published once by the host's peer and read by every peer; a reader of
// a tick not yet published waits for it, so peers on their own threads keep in step.
class OrderStream {
 public:
  void Publish(uint32_t tick, std::vector<StreamOrder> orders) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ticks_[tick] = std::move(orders);
    }
    published_.notify_all();
  }

  std::vector<StreamOrder> Read(uint32_t tick) {
    std::unique_lock<std::mutex> lock(mutex_);
    published_.wait(lock, [&] { return ticks_.count(tick) != 0; });
    return ticks_[tick];
  }

  // Every order of the stream, in order.
  std::vector<StreamOrder> All() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<StreamOrder> all;
    for (const auto& [tick, orders] : ticks_) all.insert(all.end(), orders.begin(), orders.end());
    return all;
  }

 private:
  std::mutex mutex_;
  std::condition_variable published_;
  std::map<uint32_t, std::vector<StreamOrder>> ticks_;
};

}  // namespace simtest
