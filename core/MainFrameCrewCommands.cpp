// The main frame's handler of the crew's standing orders: the ship's orders record takes the
// order in the tick, on every peer alike.
#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "sim/CrewConditions.h"
#include "sim/MobileObject.h"

// A message for no ship, or for one without an orders record, is dropped.
intptr_t CMainFrame::OnCrewOrder(uint32_t first, uint32_t second) {
  CMobileObject* mobile = game_ != nullptr ? game_->GetShipById(MobileIdOf(first)) : nullptr;
  CCrewConditions* orders = mobile != nullptr ? mobile->GetCrewConditions() : nullptr;
  if (orders == nullptr) return 0;
  const words::CrewOrder order = words::DecodeCrewOrder(second);
  orders->SetOrder(order.order, order.level);
  return 0;
}
