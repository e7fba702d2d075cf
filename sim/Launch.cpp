// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#include "sim/Launch.h"

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"

namespace {

// The survivors take a quarter of their ship's cargo.
constexpr uint32_t kSurvivorsShare = 4;

}  // namespace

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

bool CLaunch::LaunchSurvivors(const IntPoint& position, CCargo* cargo, int32_t level) {
  CMobileContainer* container = SimContainer();
  if (GetId() == kNoMobile && container != nullptr) SetId(container->NewId());
  bool joined = false;
  const bool shipGoesAsleep = motherShip_ != nullptr && (motherShip_->GetFlags() & mobileflag::kRemoveWhenAsleep) != 0;
  if (launchState_ == kLaunchAboard && !shipGoesAsleep) {
    // (The speed steps start at 0 with the launch's own trips.)
    SetPosition(position);
    SetActiveByDistance(0);
    SetFlags(mobileflag::kRemoveWhenAsleep);
    SetCaptainName(GetName() + " Survivors", level);
    if (cargo != nullptr && GetCargo() != nullptr) GetCargo()->TakeShareOf(*cargo, kSurvivorsShare);
    motherShip_ = nullptr;
    joined = container != nullptr && container->AddMobile(this);
  } else {
    // A launch still away stays where it is, a survivors' boat of the container's.
    joined = container != nullptr && container->GetMobile(GetId()) == this;
  }
  motherShip_ = nullptr;
  launchState_ = kLaunchSurvivors;
  if (CBehavior* behaviour = GetBehavior()) {
    // Mended: the local player's ship differs from peer to peer, so only a single-player game
    // aims the flight at it.
    const CMobileObject* player = SimNetworkGame() ? nullptr : SimPlayerMobile();
    if (player != nullptr) behaviour->SetTarget(player->GetId(), false, 1);
    behaviour->SetModeAndAction(Evade, Flee);
  }
  return joined;
}
