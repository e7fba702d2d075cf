// The network router: takes the single-player router's place and sends commands to the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MessageRouter.h"
#include "net/NetPacket.h"

class CNetRouterFactory;

// The peers' transport comes with the network's sessions; until then the records that would
// go out wait in the outgoing packet, where tests take them to play the host's relay.
class CNetHandler : public CMessageRouter {
 public:
  struct CPlayerNode {
    uint32_t playerId = 0;
    std::string name;
  };

  explicit CNetHandler(plat::Window* parent);
  ~CNetHandler() override;

  bool Init() override;
  // Records the codes like the base, then appends the message to the outgoing packet instead
  // of posting it. The connection request is the handler's own: it opens the session (as its
  // host when it names a number of ships) and goes no further.
  bool Route(const CVeyraMessage& message) override;
  void StartTicking() override;
  bool IsNetworkHandler() const override { return true; }
  bool HostsGame() const override { return host_; }

  void Shutdown() override;
  bool CloseSession() override;
  bool BroadcastMissionStart(uint32_t seed, uint32_t missionWord) override;
  // The players of a listed session, or null.
  const std::vector<CPlayerNode>* EnumPlayers(int sessionIndex);
  bool FindSessionPlayerName(int32_t session, uint32_t playerId, std::string& name) override;

  bool IsSessionOpen() const { return sessionOpen_; }
  bool IsHost() const { return host_; }
  // The 9-byte records waiting to go out.
  const std::vector<uint8_t>& outgoing() const { return outgoing_.Bytes(); }

 private:
  friend class CNetRouterFactory;

  // The factory that made it, told when it goes; null when made without one.
  CNetRouterFactory* maker_ = nullptr;

  CNetPacket outgoing_;
  bool sessionOpen_ = false;
  bool host_ = false;
};
