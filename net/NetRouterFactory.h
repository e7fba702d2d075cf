// The router factory of a program with a network: the network handler for a network game.
#pragma once

#include <memory>
#include <vector>

#include "core/RouterFactory.h"

class CNetHandler;
namespace plat {
class NetTransport;
}

// Hands each network handler it makes the transport its sessions go over (UDP in the program,
// in process in tests), and knows the handlers it made while they live, so that what stands
// above the game (a test) reaches the handler as itself, without casting the game's router back.
class CNetRouterFactory final : public RouterFactory {
 public:
  // The transport outlives the factory.
  explicit CNetRouterFactory(plat::NetTransport& transport) : transport_(transport) {}
  ~CNetRouterFactory() override;
  CNetRouterFactory(const CNetRouterFactory&) = delete;
  CNetRouterFactory& operator=(const CNetRouterFactory&) = delete;

  // A network game gets a network handler; a single-player game the plain router.
  std::unique_ptr<CMessageRouter> CreateRouter(bool network, plat::Window* frame, CGame& game) override;
  // The network handler made last, while it lives; null before the first and once it has gone.
  CNetHandler* Handler() const { return live_.empty() ? nullptr : live_.back(); }
  plat::NetTransport& Transport() const { return transport_; }

 private:
  friend class CNetHandler;
  // A handler it made is going.
  void Forget(const CNetHandler& handler);

  plat::NetTransport& transport_;
  std::vector<CNetHandler*> live_;
};
