// A network that carries nothing and keeps what the local client sent: a single peer's test
// plays the host's relay itself from what it reads here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NetSession.h"

namespace harness {

class RecordingSession final : public plat::NetSession {
 public:
  RecordingSession() : NetSession(true) {}
  uint32_t playerCount() const override { return static_cast<uint32_t>(localCount()); }
  plat::NetPlayerId createPlayer(const std::string& /*name*/, bool server) override {
    const plat::NetPlayerId id = server ? plat::kServerPlayer : next_++;
    addLocal(id);
    return id;
  }
  void destroyPlayer(plat::NetPlayerId player) override { removeLocal(player); }
  bool send(plat::NetPlayerId from, plat::NetPlayerId to, bool /*guaranteed*/, std::span<const uint8_t> bytes) override {
    if (!isLocal(from)) return false;
    if (to == plat::kServerPlayer) sent.insert(sent.end(), bytes.begin(), bytes.end());
    return true;
  }
  void disconnect(plat::NetPlayerId /*player*/, plat::NetLeaveReason /*reason*/) override {}
  void service() override {}

  // Every byte the client players sent to the server player, in order.
  std::vector<uint8_t> sent;

 private:
  plat::NetPlayerId next_ = plat::kFirstClientPlayer;
};

class RecordingTransport final : public plat::NetTransport {
 public:
  // One game, which every join reaches.
  std::vector<plat::NetGameListing> findGames(const std::vector<std::string>& /*addresses*/) override {
    return {{"recorded", "Recorded game", 2, 3}};
  }
  std::unique_ptr<plat::NetSession> hostGame(const std::string& /*name*/, uint8_t /*maximum*/) override {
    return std::make_unique<RecordingSession>();
  }
  std::unique_ptr<plat::NetSession> joinGame(const std::string& /*address*/) override {
    return std::make_unique<RecordingSession>();
  }
};

}  // namespace harness
