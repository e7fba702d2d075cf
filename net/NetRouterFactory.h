// The router factory of a program with a network: the network handler for a network game.
#pragma once

#include <memory>
#include <vector>

#include "core/RouterFactory.h"

class CNetHandler;

// Knows the network handlers it made while they live, so that what stands above the game (a
// test playing the host's relay) reaches the handler as itself, without casting the game's
// router back.
class CNetRouterFactory final : public RouterFactory {
 public:
  CNetRouterFactory() = default;
  ~CNetRouterFactory() override;
  CNetRouterFactory(const CNetRouterFactory&) = delete;
  CNetRouterFactory& operator=(const CNetRouterFactory&) = delete;

  // A network game gets a network handler; a single-player game the plain router.
  std::unique_ptr<CMessageRouter> CreateRouter(bool network, plat::Window* frame) override;
  // The network handler made last, while it lives; null before the first and once it has gone.
  CNetHandler* Handler() const { return live_.empty() ? nullptr : live_.back(); }

 private:
  friend class CNetHandler;
  // A handler it made is going.
  void Forget(const CNetHandler& handler);

  std::vector<CNetHandler*> live_;
};
