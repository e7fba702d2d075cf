// The main frame's handlers of the launch's orders: each decodes its message, looks the ship
// (and the port or the other ship) up and hands the order to the ship, on every peer alike.
#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"

// A message whose ship, port or kind does not resolve is dropped and changes nothing: it may come
// from another peer.

namespace {

CMobileWithSails* SailingShipOf(const CGame* game, uint32_t word) {
  CMobileObject* mobile = game != nullptr ? game->GetShipById(static_cast<uint16_t>(word)) : nullptr;
  return mobile != nullptr ? mobile->AsSailingShip() : nullptr;
}

CPort* PortOf(const CGame* game, uint32_t word) {
  const uint32_t index = word & 0xFFFFu;
  const CLand* land = game != nullptr ? game->Land() : nullptr;
  return land != nullptr && index != words::kNoPortTarget && index < land->GetPortCount() ? land->GetPort(index) : nullptr;
}

// The player's own ship has heaved to: its panel shows the ship as it now is.
void SyncPanelOf(CGame& game, const CMobileWithSails& ship) {
  if (&ship == game.PlayerSailShip()) game.Ui().shipPanel.SyncShipPanel();
}

}  // namespace

intptr_t CMainFrame::OnLaunchCargo(uint32_t first, uint32_t second) {
  const words::LaunchCargo order = words::DecodeLaunchCargo(second);
  if (CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first)))
    ship->PlanLaunchCargo(order.kind, order.crates, order.toReceive);
  return 0;
}

intptr_t CMainFrame::OnLaunchGold(uint32_t first, uint32_t gold) {
  if (CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first))) ship->PlanLaunchGold(gold);
  return 0;
}

intptr_t CMainFrame::OnLaunchToPort(uint32_t first, uint32_t port) {
  CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first));
  if (ship == nullptr) return 0;
  ship->SendLaunchToPort(PortOf(game_, port));
  SyncPanelOf(*game_, *ship);
  return 0;
}

intptr_t CMainFrame::OnLaunchToShip(uint32_t first, uint32_t other) {
  CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first));
  CMobileWithSails* partner = SailingShipOf(game_, other & 0xFFFFu);
  if (ship == nullptr || partner == nullptr) return 0;
  // The mission's trading ship, by its exact name, takes the launch whatever its captain thinks.
  const CMission* mission = game_->Mission();
  const bool named = mission != nullptr && !mission->tradingShipName.empty() &&
                     partner->GetShipName() == mission->tradingShipName;
  ship->SendLaunchToShip(partner, mission != nullptr, named);
  SyncPanelOf(*game_, *ship);
  return 0;
}

intptr_t CMainFrame::OnLaunchMarines(uint32_t first, uint32_t port) {
  CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first));
  if (ship == nullptr) return 0;
  const bool sent = ship->GetLaunch() != nullptr && !ship->GetLaunch()->IsAway();
  ship->LaunchMarineAssault(PortOf(game_, port));
  if (sent && ship->GetLaunch()->IsAway() && ship == game_->PlayerSailShip())
    game_->Ui().seaView.SetCrewSlider(kJobMarines, 0);
  return 0;
}

intptr_t CMainFrame::OnLaunchRecall(uint32_t first, uint32_t) {
  if (CMobileWithSails* ship = SailingShipOf(game_, MobileIdOf(first))) ship->RecallLaunch();
  return 0;
}
