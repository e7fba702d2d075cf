// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#include "sim/Launch.h"

#include <cmath>
#include <string>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/WaypointRoute.h"

namespace {

// The survivors take a quarter of their ship's cargo.
constexpr uint32_t kSurvivorsShare = 4;
// The launch puts out, and comes home to, this far from its ship.
constexpr double kShipSideDistance = 12.0;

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

// --- The way home --------------------------------------------------------------------------------

bool CLaunch::SetPartnerLaunch(uint16_t id) {
  partnerId_ = id;
  CMobileContainer* container = SimContainer();
  CMobileObject* partner = container != nullptr ? container->GetMobile(id) : nullptr;
  return partner != nullptr && partner->AsLaunch() != nullptr;
}

void CLaunch::Recall() {
  CMobileContainer* container = SimContainer();
  CMobileObject* found = partnerId_ != kNoMobile && container != nullptr ? container->GetMobile(partnerId_) : nullptr;
  CLaunch* partner = found != nullptr ? found->AsLaunch() : nullptr;
  switch (launchState_) {
    case kLaunchToPort:
    case kLaunchDocked:
    case kLaunchReturning: ReturnToShip(); return;
    case kLaunchToMeeting:
    case kLaunchWaiting:
    case kLaunchExchanged:
    case kLaunchReturningFromMeeting:
      if (partner != nullptr) {
        partnerId_ = kNoMobile;
        // Mended: the partner forgets this launch before its own recall, which would otherwise
        // recall this one again and send it home twice, its voice heard twice.
        if (partner->partnerId_ == GetId()) partner->partnerId_ = kNoMobile;
        partner->Recall();
      }
      ReturnFromMeeting();
      return;
    default: return;
  }
}

void CLaunch::ReturnToShip() {
  if (launchState_ == kLaunchDocked && marines != 0) {
    // The marines have gone ashore: the launch is back at once.
    ComeAboard();
    return;
  }
  launchState_ = kLaunchReturning;
  PlayReturningVoice();
  if (CWaypointRoute* route = GetRoute()) route->SetNextPoint(ReturnPoint());
  if (CBehavior* behaviour = GetBehavior()) behaviour->SetWaypointWait(0);
}

void CLaunch::ReturnFromMeeting() {
  launchState_ = kLaunchReturningFromMeeting;
  if (motherShip_ != nullptr && motherShip_ == SimPlayerMobile()) PlayReturningVoice();
  if (CWaypointRoute* route = GetRoute()) route->SetNextPoint(ReturnPoint());
}

void CLaunch::ComeAboard() {
  launchState_ = kLaunchAboard;
  marines = 0;
  if (CCargo* cargo = GetCargo()) {
    cargo->AddGold(tradeGold, nullptr);
    tradeGold = 0;
    if (motherShip_ != nullptr) motherShip_->TakeCargo(*cargo, nullptr);
    cargo->Empty();
    // The open cargo dialog shows the ship's new hold when it is next drawn.
  }
  Host().ReleaseImage(*this);
  ClearFlags(mobileflag::kAwake);
  if (motherShip_ != nullptr) motherShip_->SetTradeStopped(false);
  if (CMobileContainer* container = SimContainer()) container->UnregisterMobile(GetId());
}

IntPoint CLaunch::ReturnPoint() const {
  const IntPoint at = GetPosition();
  if (motherShip_ == nullptr) return at;
  const DoublePoint ship = motherShip_->GetPrecisePosition();
  // Mended: the way toward the launch is taken across the east-west seam both ways, not only
  // when the launch lies more than half the world to the east.
  const C2dVector d = GetWrappedDelta(at.x - ship.x, at.y - ship.y);
  const double bearing = std::atan2(d.y, d.x) + kPi / 2.0;
  return {static_cast<int32_t>(std::floor(ship.x + kShipSideDistance * std::sin(bearing) + 0.5)),
          static_cast<int32_t>(std::floor(ship.y - kShipSideDistance * std::cos(bearing) + 0.5))};
}

void CLaunch::PlayReturningVoice() const {
  const int32_t nation = GetNation();
  const std::string file = std::string("Sounds\\") + (nation == 1 || nation == 3 ? "Darn Dialog\\" : "Anglish Dialog\\") +
                           "Launch_Returning" + std::to_string((SimMissionTick() & 1u) + 1u) + ".wav";
  Host().PlaySound({file});
}
