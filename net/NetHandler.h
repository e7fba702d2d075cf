// The network router: takes the single-player router's place and sends commands to the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MessageRouter.h"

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
  // of posting it.
  bool Route(const CVeyraMessage& message) override;
  void StartTicking() override;
  bool IsNetworkHandler() const override { return true; }

  void Shutdown() override;
  bool CloseSession() override;
  // The players of a listed session, or null.
  const std::vector<CPlayerNode>* EnumPlayers(int sessionIndex);

  // The 9-byte records waiting to go out.
  const std::vector<uint8_t>& outgoing() const { return outgoing_; }

 private:
  std::vector<uint8_t> outgoing_;
};
