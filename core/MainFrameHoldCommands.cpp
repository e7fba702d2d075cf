// The main frame's handlers of the cargo dialog's, the ship-yard's and the loot dialog's orders:
// each decodes its message, looks the ship up and carries the order out on every peer alike; a
// message whose ship does not resolve is dropped.
#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/HoldOrders.h"
#include "core/LootOrders.h"
#include "core/TradeRules.h"
#include "core/MainFrame.h"
#include "core/ShipYard.h"
#include "sim/Cargo.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "sim/World.h"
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

intptr_t CMainFrame::OnLootBegin(uint32_t first, uint32_t looted) {
  loot::Plan plan;
  plan.looted = static_cast<uint16_t>(looted);
  lootPlans_[MobileIdOf(first)] = plan;
  return 0;
}

intptr_t CMainFrame::OnLootCrates(uint32_t first, uint32_t second) {
  // Crates of a loot not begun are dropped.
  if (auto it = lootPlans_.find(MobileIdOf(first)); it != lootPlans_.end()) it->second.Add(words::DecodeLootCrates(second));
  return 0;
}

intptr_t CMainFrame::OnLootComplete(uint32_t first, uint32_t looted) {
  const auto it = lootPlans_.find(MobileIdOf(first));
  if (it == lootPlans_.end()) return 0;
  const loot::Plan plan = it->second;
  lootPlans_.erase(it);
  CMobileObject* mobile = game_ != nullptr ? game_->GetShipById(MobileIdOf(first)) : nullptr;
  CMobileWithSails* ship = mobile != nullptr ? mobile->AsSailingShip() : nullptr;
  if (ship == nullptr || static_cast<uint16_t>(looted) != plan.looted) return 0;
  CMobileObject* prize = game_->GetMobileById(plan.looted);
  const loot::Refusal refusal = loot::Apply(*ship, prize, plan);
  if (refusal != loot::Refusal::kNone) {
    // The looter's captain hears why; the world is as it was.
    if (ship == game_->PlayerSailShip()) game_->ShowStatusMessage(loot::RefusalText(refusal), kStatusTextBase);
    return 0;
  }
  UpdateCargoDialog(ship->GetId());
  return 0;
}

intptr_t CMainFrame::OnTradeLeft(uint32_t, uint32_t port) {
  CLand* land = game_ != nullptr ? game_->Land() : nullptr;
  CWorld* world = game_ != nullptr ? game_->World() : nullptr;
  const uint32_t index = port & 0xFFFFu;
  if (land == nullptr || world == nullptr || index >= land->GetPortCount() || land->GetPort(index) == nullptr) return 0;
  if (!traderules::IsHiddenPort(game_->Mission(), land->GetPort(index)->GetName())) return 0;
  world->SetRelation(traderules::kHiddenPortGuest, traderules::kHiddenPortHost, CWorld::kHostile);
  world->SetRelation(traderules::kHiddenPortHost, traderules::kHiddenPortGuest, CWorld::kHostile);
  return 0;
}
