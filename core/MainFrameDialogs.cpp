// The main frame's in-game dialogs: their launchers, the commands that open them (Abandon Ship
// on Escape, the four Go Pirate items, the cargo command), their upkeep over the frame, and the
// desertion the yes/no dialog's answer asks for.
#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "resources/Resources.h"
#include "sim/Launch.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/SimHost.h"

namespace {

constexpr uint32_t kAbandonShipQuestion = 0;

}  // namespace

bool CMainFrame::OnDialogCommand(uint32_t id) {
  CGame* game = game_;
  if (id == res::kCommandAbandonShip) {
    // The open question comes to the top even though it stopped the game: only a new one needs
    // a running game.
    if (yesNoDlg != nullptr) yesNoDlg->bringToTop();
    else if (game != nullptr && game->IsGameRunning(true)) OpenYesNoDialog(kAbandonShipQuestion);
    return true;
  }
  for (uint32_t i = 0; i < res::kCommandGoPirate.size(); ++i) {
    if (res::kCommandGoPirate[i] != id) continue;
    // Mended: a desertion in a network game ended this peer's game alone, leaving the others
    // waiting for its ticks; the pirates take single-player captains only.
    if (game != nullptr && !game->IsNetworkGame()) OpenYesNoDialog(i + 1);
    return true;
  }
  if (id == res::kCommandCargo) {
    if (game != nullptr && game->PlayerMobile() != nullptr) OpenCargoDialog(game->PlayerMobile());
    return true;
  }
  return false;
}

void CMainFrame::OpenTradeWithPortDialog(CLaunch* launch, CPort* port) {
  if (CGame* game = game_) game->Ui().playWindows.OpenTradeWithPortDialog(*this, launch, port);
}

void CMainFrame::TradeByLaunch(CPort* port) {
  CGame* game = game_;
  CMobileWithSails* ship = game != nullptr ? game->PlayerSailShip() : nullptr;
  CLaunch* launch = ship != nullptr ? ship->GetLaunch() : nullptr;
  if (launch == nullptr || port == nullptr) return;
  if (launch->IsAway()) {
    game->ShowStatusMessage(CLaunch::kAwayText, kStatusTextBase);
    return;
  }
  // The ship heaves to for the trip, as the furl order every peer carries out.
  game->PostGameMessage(CVM_RequestNewFurling(ship->GetId(), 0));
  game->Ui().shipPanel.SyncShipPanel();
  game->OpenTradeWithPort(launch, port);
}

void CMainFrame::OpenTradeWithShipDialog(CLaunch* own, CLaunch* other) {
  if (CGame* game = game_) game->Ui().playWindows.OpenTradeWithShipDialog(*this, own, other);
}

void CMainFrame::OpenLootDialog(CMobileWithSails* looter, CMobileObject* looted) {
  if (CGame* game = game_) game->Ui().playWindows.OpenLootDialog(*this, looter, looted);
}

void CMainFrame::OpenShipYardDialog(CLaunch* launch, CPort* port) {
  if (CGame* game = game_) game->Ui().playWindows.OpenShipYardDialog(*this, launch, port);
}

void CMainFrame::OpenCargoDialog(CMobileObject* ship) {
  if (CGame* game = game_) game->Ui().playWindows.OpenCargoDialog(*this, *game, ship);
}

void CMainFrame::OpenYesNoDialog(uint32_t mode) {
  if (yesNoDlg != nullptr) {
    yesNoDlg->bringToTop();
    return;
  }
  if (CGame* game = game_) game->Ui().playWindows.OpenYesNoDialog(*this, *game, mode);
}

void CMainFrame::UpdateCargoDialog(uint32_t mobileId) {
  if (CGame* game = game_; game != nullptr && (cargoDlg != nullptr || shipYardDlg != nullptr))
    game->Ui().playWindows.UpdateCargoDialog(*this, mobileId);
}

void CMainFrame::FitDialogs() {
  if (CGame* game = game_) game->Ui().playWindows.FitDialogs(*this);
}

intptr_t CMainFrame::OnSize(uint32_t, uint32_t) {
  FitDialogs();
  return 0;
}

void CMainFrame::PaintDialogsOverFrame() {
  for (plat::Window* dialog : {cargoDlg, yesNoDlg, addMobileDlg}) {
    if (dialog == nullptr || !dialog->isVisible()) continue;
    dialog->invalidate();
    dialog->update();
  }
}

void CMainFrame::PostGoPirate() { post(kMsgGoPirate); }

intptr_t CMainFrame::OnGoPirate(uint32_t, uint32_t) {
  if (CGame* game = game_; game != nullptr && !game->IsNetworkGame()) game->GoPirate();
  return 0;
}
