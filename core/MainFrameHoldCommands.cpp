// The main frame's handlers of the cargo dialog's and the ship-yard's orders: each decodes its
// message, looks the ship up and carries the order out on every peer alike; a message whose
// ship does not resolve is dropped.
#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/HoldOrders.h"
#include "core/MainFrame.h"
#include "core/ShipYard.h"
#include "sim/Cargo.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"

intptr_t CMainFrame::OnCargoThrowOverboard(uint32_t first, uint32_t second) {
  // Throwing cargo overboard is a single-player order; a peer's record of one changes nothing.
  if (game_ == nullptr || game_->IsNetworkGame()) return 0;
  CMobileObject* ship = game_->GetShipById(MobileIdOf(first));
  CCargo* cargo = ship != nullptr ? ship->GetCargo() : nullptr;
  if (cargo == nullptr) return 0;
  if (holdorders::ThrowOverboard(*cargo, words::DecodeCargoThrow(second)) != 0) UpdateCargoDialog(ship->GetId());
  return 0;
}

intptr_t CMainFrame::OnShipYardOrder(uint32_t first, uint32_t second) {
  CMobileObject* mobile = game_ != nullptr ? game_->GetShipById(MobileIdOf(first)) : nullptr;
  CMobileWithSails* ship = mobile != nullptr ? mobile->AsSailingShip() : nullptr;
  if (ship == nullptr) return 0;
  // An order the gold cannot carry out whole changes nothing.
  if (shipyard::Apply(*ship, words::DecodeShipYardOrder(second))) UpdateCargoDialog(ship->GetId());
  return 0;
}
