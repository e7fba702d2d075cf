// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#include "sim/Launch.h"

#include "core/Game.h"
#include "graphics/MobileGraphicMgr.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"

CLaunch::CLaunch(const std::string& name, uint16_t id, bool aiControlled, int32_t nation)
    : CMobileObject(id, kClassLaunch, 1, 1, aiControlled) {
  SetNation(nation);
  SetCaptainName(name, 0);
}

void CLaunch::SetMotherShip(CMobileWithSails* ship) {
  if (motherShip_ == nullptr) motherShip_ = ship;
}

bool CLaunch::IsOutboundFrom(const CMobileObject* mobile) const {
  return mobile != nullptr && mobile == motherShip_ &&
         (launchState_ == kLaunchToPort || launchState_ == kLaunchDocked || launchState_ == kLaunchToMeeting);
}

bool CLaunch::Lose(uint16_t /*byId*/, bool withEffect) {
  CGame* game = ProcOrNull() != nullptr ? ProcOrNull()->game : nullptr;
  CMobileContainer* container = game != nullptr ? game->mobiles : nullptr;
  if (withEffect && container != nullptr) container->PlayEffect(19, GetPrecisePosition());
  // The mother ship's rally of its nation against the taker belongs to the behaviour's reactions.
  if (game != nullptr && game->mobileGraphics != nullptr) game->mobileGraphics->RemoveImage(this);
  ClearFlags(mobileflag::kAwake);
  if (container != nullptr) container->UnregisterMobile(GetId());
  if (IsLifeboat()) return true;
  launchState_ = kLaunchAboard;
  return false;
}
