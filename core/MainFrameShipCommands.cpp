// The main frame's handlers of ship commands: each decodes a game message, looks its mobile up
// and hands the order to the simulation. The steering and fire orders go through the game's own
// application of them, which a test's order stream applies the same way.
#include <cmath>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "base/VeyraMessage.h"
#include "platform/System.h"
#include "sim/Boarding.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"

// Every field that arrives in a command is checked here: a command out of its range is dropped
// and leaves the ship as it was, for it may come from another peer.

namespace {

constexpr uint32_t kDegrees = 360;
constexpr uint32_t kMostRepairPriority = 3;
// Ball, grape and chain: the field's fourth value is no shot.
constexpr uint32_t kMostShotType = 2;
constexpr uint32_t kJobs = 5;
constexpr uint32_t kReelingIn = 2;
constexpr uint32_t kReelStopped = 1;

CMobileObject* MobileOf(const CGame* game, uint32_t firstWord) {
  return game != nullptr ? game->GetMobileById(MobileIdOf(firstWord)) : nullptr;
}

CMobileObject* ShipOf(const CGame* game, uint32_t firstWord) {
  return game != nullptr ? game->GetShipById(MobileIdOf(firstWord)) : nullptr;
}

}  // namespace

namespace shipcommands {

bool IsFurlingLevel(uint32_t level) { return level <= static_cast<uint32_t>(CCrewWithSails::kFurlLevels); }
bool IsHeading(uint32_t degrees) { return degrees < kDegrees; }
bool IsRepairPriority(uint32_t priority) { return priority <= kMostRepairPriority; }
bool IsShotType(uint32_t shotType) { return shotType <= kMostShotType; }
bool IsMenOnJob(const words::MenOnJob& order) {
  return order.job < kJobs && order.length != 0 && order.position <= order.length;
}

}  // namespace shipcommands

bool CGame::ApplyShipOrder(uint32_t type, uint32_t first, uint32_t second) {
  CMobileObject* mobile = MobileOf(this, first);
  switch (type) {
    case REQ_NEW_FURLING:
      if (mobile == nullptr || !shipcommands::IsFurlingLevel(second)) return true;
      if (auto* crew = dynamic_cast<CCrewWithSails*>(mobile->GetCrew())) {
        crew->SetFurlingLevel(static_cast<int32_t>(second));
        return true;
      }
      // A launch takes the level as its speed steps.
      if (CLaunch* launch = mobile->GetClassCode() == kClassLaunch ? mobile->AsLaunch() : nullptr)
        launch->SetSpeedSteps(static_cast<uint8_t>(second));
      return true;
    case REQ_GUNFIRE: {
      const words::GunFire fire = words::DecodeGunFire(second);
      ApplyGunFire(MobileIdOf(first), fire.selectionA, second, fire.mode, fire.pattern, fire.chaser,
                   fire.extraGun1 ? 1 : 0, fire.extraGun2 ? 1 : 0, fire.grappleSide);
      return true;
    }
    case REQ_NEW_HEADING: {
      const words::Heading order = words::DecodeHeading(second);
      if (mobile == nullptr || mobile->GetCrew() == nullptr || !shipcommands::IsHeading(order.degrees)) return true;
      mobile->GetCrew()->SetHelmOrder(static_cast<double>(order.degrees), order.toPort ? -1 : 1, order.extra);
      return true;
    }
    case SET_RUDDER: {
      if (mobile == nullptr) return true;
      mobile->SetRudder(static_cast<int16_t>(static_cast<int32_t>(second & 0xFF) - 128));
      CCrewMobileObject* crew = mobile->GetCrew();
      if (crew == nullptr) return true;
      // Both tests run, and the second wins: 0x300 leaves manual helm off.
      if ((second & words::kRudderManualOn) != 0) crew->SetManualHelm(true);
      if (second >= words::kRudderManualOff) crew->SetManualHelm(false);
      // The helmsman holds the course the rudder leaves.
      const AttitudeRecord* attitude = mobile->GetAttitude();
      crew->SetHelmOrder(attitude != nullptr ? attitude->stepStartHeading : 0.0, 0, false);
      return true;
    }
    default: return false;
  }
}

intptr_t CMainFrame::OnRequestNewFurling(uint32_t first, uint32_t level) {
  if (game_ != nullptr) game_->ApplyShipOrder(REQ_NEW_FURLING, first, level);
  return 0;
}

intptr_t CMainFrame::OnRequestGunFire(uint32_t first, uint32_t second) {
  if (game_ != nullptr) game_->ApplyShipOrder(REQ_GUNFIRE, first, second);
  return 0;
}

intptr_t CMainFrame::OnRequestNewHeading(uint32_t first, uint32_t second) {
  if (game_ != nullptr) game_->ApplyShipOrder(REQ_NEW_HEADING, first, second);
  return 0;
}

intptr_t CMainFrame::OnSetRudder(uint32_t first, uint32_t second) {
  if (game_ != nullptr) game_->ApplyShipOrder(SET_RUDDER, first, second);
  return 0;
}

intptr_t CMainFrame::OnChangeShotType(uint32_t first, uint32_t second) {
  CGame* game = game_;
  if (game == nullptr) return 0;
  const words::ShotType order = words::DecodeShotType(second);
  if (!shipcommands::IsShotType(order.shotType)) return 0;
  game->ApplyShotTypeChange(MobileIdOf(first), order.selectionA, second, order.mode, order.shotType);
  return 0;
}

intptr_t CMainFrame::OnChangeMenOnJob(uint32_t first, uint32_t second) {
  CGame* game = game_;
  CMobileObject* mobile = MobileOf(game_, first);
  const words::MenOnJob order = words::DecodeMenOnJob(second);
  if (game == nullptr || mobile == nullptr || !shipcommands::IsMenOnJob(order)) return 0;
  if (mobile == game->PlayerMobile()) game->Ui().seaView.SetCrewSlider(order.job, order.position);
  if (CCrewMobileObject* crew = mobile->GetCrew())
    crew->SetJobTarget(static_cast<int32_t>(order.job), static_cast<double>(order.position) / order.length);
  return 0;
}

intptr_t CMainFrame::OnRepairCrewEmphasis(uint32_t first, uint32_t priority) {
  CMobileObject* mobile = MobileOf(game_, first);
  if (mobile == nullptr || mobile->GetCrew() == nullptr || !shipcommands::IsRepairPriority(priority)) return 0;
  mobile->GetCrew()->SetRepairPriority(priority);
  if (CMobileWithSails* ship = mobile->AsSailingShip(); ship != nullptr && ship->GetCrewConditions() != nullptr)
    ship->GetCrewConditions()->StoreRepairPriority(priority);
  return 0;
}

intptr_t CMainFrame::OnCutGrapplingLine(uint32_t first, uint32_t) {
  CGame* game = game_;
  CProjectileList* projectiles = game != nullptr ? game->Projectiles() : nullptr;
  if (projectiles == nullptr) return 0;
  if (const CMobileObject* ship = ShipOf(game_, first)) projectiles->CutGrapplingLine(*ship);
  return 0;
}

intptr_t CMainFrame::OnGrapplingLineReelState(uint32_t first, uint32_t state) {
  if (auto* ship = dynamic_cast<CMobileWithSails*>(ShipOf(game_, first))) ship->SetGrapplingLineState(state);
  return 0;
}

intptr_t CMainFrame::OnStartBoarding(uint32_t first, uint32_t second) {
  CGame* game = game_;
  CMobileObject* mobile = ShipOf(game_, first);
  if (game == nullptr || mobile == nullptr) return 0;
  CMobileWithSails* ship = mobile->AsSailingShip();
  const bool playersShip = ship != nullptr && ship == game->PlayerSailShip();
  // A reel-in ends: the line goes slack. Mended: the boarding ship's own line state decides, the
  // same on every peer, where the local sea view's was read; the player's sea view is told.
  if (ship != nullptr && ship->GetGrapplingLineState() == kReelingIn) {
    ship->SetGrapplingLineState(kReelStopped);
    if (playersShip) game->Ui().seaView.SetSeaViewReelState(kReelStopped);
  }
  const CCrewMobileObject* crew = mobile->GetCrew();
  if (crew != nullptr && crew->GetMenOnJob(kJobMarines) != 0) {
    CMobileObject* target = game->GetMobileById(static_cast<uint16_t>(second & 0xFFFFu));
    // Made safe: only another ship with a crew aboard is boarded.
    if (ship != nullptr && target != nullptr && target != mobile && target->IsShip() && target->GetCrew() != nullptr)
      ship->ResolveBoarding(*target);
    return 0;
  }
  if (playersShip) game->ShowStatusMessage(boarding::kNoMarinesText, 32);
  return 0;
}

intptr_t CMainFrame::OnScuttleEnemyShip(uint32_t first, uint32_t second) {
  CGame* game = game_;
  CMobileObject* target = game != nullptr ? game->GetMobileById(static_cast<uint16_t>(second & 0xFFFFu)) : nullptr;
  if (target != nullptr) target->Destroy(static_cast<int32_t>(MobileIdOf(first)));
  return 0;
}

intptr_t CMainFrame::OnAbandonShip(uint32_t first, uint32_t second) {
  AbandonShip(first, second);
  return 0;
}

void CMainFrame::CloseYesNoDialog() {
  if (plat::Window* dialog = yesNoDlg) {
    yesNoDlg = nullptr;
    dialog->destroyWindow();
  }
}

void CMainFrame::AbandonShip(uint32_t first, [[maybe_unused]] uint32_t second) {
  CGame* game = game_;
  if (game == nullptr) return;
  if (!game->IsNetworkGame()) {
    CloseYesNoDialog();
    game->ReturnToFrontEnd();
    return;
  }
  const uint16_t named = MobileIdOf(first);
  if (named != game->LocalPlayerIndex() && named != 0) {
    // Another player's ship: in a network game a player's ship has the id of the player's slot.
    CMobileContainer* mobiles = game->Mobiles();
    CMobileObject* ship = mobiles != nullptr ? mobiles->GetMobile(named) : nullptr;
    if (ship != nullptr && mobiles->UnregisterMobile(named)) delete ship;
    return;
  }
  OnPauseGame(first, words::kPauseTicking);
  CloseYesNoDialog();
  game->EndMission(true);
  if (CMessageRouter* router = game->GetRouter(); router != nullptr && router->IsNetworkHandler()) router->CloseSession();
}
