// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#include "sim/Launch.h"

#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"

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
  CMobileContainer* container = SimContainer();
  if (withEffect && container != nullptr) container->PlayEffect(19, GetPrecisePosition());
  // The mother ship's rally of its nation against the taker belongs to the behaviour's reactions.
  Host().ReleaseImage(*this);
  ClearFlags(mobileflag::kAwake);
  if (container != nullptr) container->UnregisterMobile(GetId());
  if (IsLifeboat()) return true;
  launchState_ = kLaunchAboard;
  return false;
}
