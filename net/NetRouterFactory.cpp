// The router factory of a program with a network.
#include "net/NetRouterFactory.h"

#include <algorithm>

#include "net/NetHandler.h"

// Makes routers and lists the network ones without owning them; handlers that outlive the factory
// lose their pointer back to it here.
CNetRouterFactory::~CNetRouterFactory() {
  for (CNetHandler* handler : live_) handler->maker_ = nullptr;
}

std::unique_ptr<CMessageRouter> CNetRouterFactory::CreateRouter(bool network, plat::Window* frame, CGame& game) {
  if (!network) return std::make_unique<CMessageRouter>(frame);
  auto handler = std::make_unique<CNetHandler>(frame, game, transport_);
  handler->maker_ = this;
  // The caller owns the handler, so Forget must drop this bare pointer before the handler is
  // destroyed.
  live_.push_back(handler.get());
  return handler;
}

void CNetRouterFactory::Forget(const CNetHandler& handler) {
  // Order is kept: with A then B made, forgetting B makes Handler() return A.
  live_.erase(std::remove(live_.begin(), live_.end(), &handler), live_.end());
}
