// The network router: lists, hosts and joins network games, sends the game's messages to the
// host, and pumps the host's relay and the local client every 16 ms.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageRouter.h"
#include "net/NetConnection.h"
#include "net/NetPacket.h"
#include "net/NetTrafficController.h"
#include "platform/NetSession.h"

class CGame;
class CNetRouterFactory;

// Takes the single-player router's place in a network game: every message routed goes to the
// local client's outgoing packet and reaches the main frame only after the host relayed it,
// the sender's own included. The sessions come from the transport it is handed (UDP for the
// program, in process for tests).
class CNetHandler : public CMessageRouter {
 public:
  // A listed game: its counts (the host's server player counted in both), its name, and where
  // to join it.
  struct CSession {
    uint8_t current = 0;
    uint8_t maximum = 0;
    std::string address;
    std::string name;
  };
  struct CPlayerNode {
    uint8_t flag = 0;
    uint32_t playerId = 0;
    std::string shortName;
    std::string longName;
  };
  // The pump's period.
  static constexpr uint32_t kPumpMs = 16;
  // The most games the list keeps.
  static constexpr size_t kMaxSessions = 64;

  // The game and the transport outlive the handler.
  CNetHandler(plat::Window* parent, CGame& game, plat::NetTransport& transport);
  ~CNetHandler() override;

  bool Init() override;
  // Records the codes like the base, then queues the message in the local client's outgoing
  // packet; without a local client the message is dropped.
  bool Route(const CVeyraMessage& message) override;
  void StartTicking() override;
  bool IsNetworkHandler() const override { return true; }
  bool HostsGame() const override { return controller_ != nullptr; }
  void Shutdown() override;
  bool CloseSession() override;
  bool BroadcastMissionStart(uint32_t seed, uint32_t missionWord) override;
  bool FindSessionPlayerName(int32_t session, uint32_t playerId, std::string& name) override;

  // Lists the open games anew: those that answer the local network's query and those at the
  // typed addresses; the number listed.
  size_t EnumSessions(const std::vector<std::string>& addresses = {});
  const std::vector<CSession>& Sessions() const { return sessions_; }
  // The players of a listed session that this peer is in, or null. Appended to on each call;
  // readers search from the end.
  const std::vector<CPlayerNode>* EnumPlayers(int32_t sessionIndex);
  // Hosts a game for n captains and seats this peer's client in it.
  bool HostSession(const std::string& name, uint8_t captains, const std::string& shortName, const std::string& longName);
  bool JoinSession(int32_t sessionIndex, const std::string& shortName, const std::string& longName);

  bool IsSessionOpen() const { return sessionOpen_; }
  bool IsTicking() const { return ticking_; }
  // Whether the next pump is armed.
  bool PumpArmed() const { return timer_.load() != 0; }
  // Why this peer's session ended under it (the host sent it away or went), kept until the
  // next session; None while it is in one, or after it left by itself.
  plat::NetLeaveReason LeaveReason() const {
    return session_ != nullptr ? session_->leaveReason() : lostReason_;
  }
  // The reason of the session lost last, once: it is told once.
  plat::NetLeaveReason TakeLostReason() { return std::exchange(lostReason_, plat::NetLeaveReason::None); }
  const CNetTrafficController* Controller() const { return controller_.get(); }
  const CNetPlayer* Player() const { return player_.get(); }
  const plat::NetSession* Session() const { return session_.get(); }

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  friend class CNetRouterFactory;
  class HostView;

  intptr_t OnNeedsServicing(uint32_t w, uint32_t l);
  void ArmPump();
  void CancelPump();
  bool CreateLocalPlayer(const std::string& shortName, const std::string& longName);

  CGame& game_;
  plat::NetTransport& transport_;
  // The factory that made it, told when it goes; null when made without one.
  CNetRouterFactory* maker_ = nullptr;

  bool sessionOpen_ = false;
  plat::NetLeaveReason lostReason_ = plat::NetLeaveReason::None;
  bool ticking_ = false;
  bool tickToggle_ = false;
  std::vector<CSession> sessions_;
  std::vector<CPlayerNode> players_;
  std::unique_ptr<HostView> hostView_;
  std::unique_ptr<plat::NetSession> session_;
  // Destroyed before the session they are players of.
  std::unique_ptr<CNetTrafficController> controller_;
  std::unique_ptr<CNetPlayer> player_;
  // Written by the timer's thread, which only clears it and posts.
  std::atomic<uint32_t> timer_{0};
};
