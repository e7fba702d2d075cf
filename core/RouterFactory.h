// What makes the game's message router: the plain one that posts to the frame, or the network
// handler that takes its place, which the network's layer above the game makes.
#pragma once

#include <memory>

#include "core/MessageRouter.h"

class CGame;
namespace plat {
class Window;
}

// Handed to the game, which owns every router it makes; made before the game and outlives it.
class RouterFactory {
 public:
  virtual ~RouterFactory() = default;
  // The router of a network game (network) or of a single-player one, made under the frame for
  // the game, which outlives it.
  virtual std::unique_ptr<CMessageRouter> CreateRouter(bool network, plat::Window* frame, CGame& game) = 0;
};

// Without a network: the plain router for either kind of game.
class PlainRouterFactory final : public RouterFactory {
 public:
  std::unique_ptr<CMessageRouter> CreateRouter(bool /*network*/, plat::Window* frame, CGame& /*game*/) override {
    return std::make_unique<CMessageRouter>(frame);
  }
};

// It holds nothing, so one serves every game handed no other.
inline PlainRouterFactory plainRouters;
