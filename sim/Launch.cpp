// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#include "sim/Launch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Trig.h"
#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/MarineParty.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "sim/Rudder.h"
#include "sim/SimContext.h"
#include "sim/WaypointRoute.h"

namespace {

// The survivors take a quarter of their ship's cargo.
constexpr uint32_t kSurvivorsShare = 4;
// The effect of a launch lost.
constexpr uint32_t kLostEffect = 19;
// A returning launch aims again at its moving ship every this many of its ticks.
constexpr uint16_t kReaimTicks = 16;
// The look for land ahead, and how close to its next point a launch under way needs none.
constexpr double kLandProbe = 2.0;
// The slowest way, and the bearing error from which the launch slows to turn.
constexpr double kLeastWay = 0.1;
constexpr double kBearingSlack = 10.0;
// The gold a human-captained lifeboat or the player's own boat starts with, from nowhere: the
// game's own rule.
constexpr uint32_t kBoatPurse = 1500;
// A launch's hull: bow point and stern point of its outline.
constexpr int kBowPoint = 0;
constexpr int kSternPoint = 5;

bool UnderWay(uint32_t state) {
  return state == kLaunchToPort || state == kLaunchReturning || state == kLaunchToMeeting ||
         state == kLaunchReturningFromMeeting;
}

// 12 units from a ship toward a point, across the east-west seam the shorter way.
DoublePoint ShipSidePoint(const DoublePoint& ship, double towardX, double towardY) {
  const C2dVector d = GetWrappedDelta(towardX - ship.x, towardY - ship.y);
  const double bearing = trig::Atan2(d.y, d.x) + kPi / 2.0;
  return {ship.x + CLaunch::kShipSideDistance * trig::Sin(bearing), ship.y - CLaunch::kShipSideDistance * trig::Cos(bearing)};
}

IntPoint Rounded(const DoublePoint& p) {
  return {static_cast<int32_t>(std::floor(p.x + 0.5)), static_cast<int32_t>(std::floor(p.y + 0.5))};
}

// The compass bearing from one point to another: 0 north, clockwise, 0..360.
double CompassBearing(const DoublePoint& from, const DoublePoint& to) {
  double bearing = trig::Atan2(to.y - from.y, to.x - from.x) * kRadiansToDegrees + 90.0;
  if (bearing < 0.0) bearing += 360.0;
  if (bearing >= 360.0) bearing -= 360.0;
  return bearing;
}

}  // namespace

CLaunch::CLaunch(const std::string& name, uint16_t id, bool aiControlled, int32_t nation)
    : CMobileObject(id, kClassLaunch, 1, 1, aiControlled) {
  SetNation(nation);
  SetCaptainName(name, 0);
}

CLaunch::~CLaunch() {
  party_.reset();
  if (motherShip_ != nullptr) motherShip_->SetTradeStopped(false);
}

void CLaunch::SetMotherShip(CMobileWithSails* ship) {
  if (motherShip_ == nullptr) motherShip_ = ship;
}

bool CLaunch::IsOutboundFrom(const CMobileObject* mobile) const {
  return mobile != nullptr && mobile == motherShip_ &&
         (launchState_ == kLaunchToPort || launchState_ == kLaunchDocked || launchState_ == kLaunchToMeeting);
}

bool CLaunch::IsPlayersLaunch() const { return motherShip_ != nullptr && motherShip_ == SimPlayerMobile(); }

uint32_t CLaunch::GetMarinesAboard() const { return party_ != nullptr ? party_->GetCount() : 0; }

// --- Virtual operations --------------------------------------------------------------------------

bool CLaunch::Update(int32_t flag) {
  if (!HasComponents() || launchState_ == kLaunchAboard) return false;
  ComputeTurnRate();
  if (launchState_ != kLaunchWaiting) {
    CBehavior* behaviour = GetBehavior();
    if (IsAiControlled() && behaviour != nullptr && behaviour->Tick(this)) {
      switch (launchState_) {
        case kLaunchToPort:
          launchState_ = kLaunchDocked;
          if (KinematicsRecord* k = GetKinematics()) {
            k->velocity = k->lastVelocity = k->step = k->drive = k->lastDrive = C2dVector();
          }
          if (destination_ != nullptr) destination_->ReceiveLaunch(*this);
          break;
        case kLaunchReturning:
        case kLaunchReturningFromMeeting: ComeAboard(); return false;
        case kLaunchToMeeting: ArriveAtMeeting(); break;
        case kLaunchExchanged: ReturnFromMeeting(); break;
        default: break;
      }
    }
    if (launchState_ != kLaunchDocked && launchState_ != kLaunchExchanged && launchState_ != kLaunchWaiting) {
      Integrate(1.0);
      if ((launchState_ == kLaunchReturning || launchState_ == kLaunchReturningFromMeeting) &&
          GetTickCount() % kReaimTicks == 0) {
        if (CWaypointRoute* route = GetRoute()) route->SetNextPoint(ReturnPoint());
      }
      if ((GetFlags() & mobileflag::kCollides) != 0) {
        const IntPoint next = GetNextWaypoint();
        const bool nearNext = UnderWay(launchState_) && next.x != -1 &&
                              GetWrappedDistance(GetPrecisePosition(), {static_cast<double>(next.x), static_cast<double>(next.y)}) <
                                  kFullWayDistance;
        if (!nearNext) IsLandAhead(kLandProbe);
      }
    }
  }
  return CMobileObject::Update(flag);
}

bool CLaunch::Move() {
  const bool worked = CMobileObject::Move();
  if (!IsAiControlled()) UpdateTrail();
  return worked;
}

bool CLaunch::CreateComponents(int32_t mode) {
  const bool made = CMobileObject::CreateComponents(mode);
  if (IsAiControlled()) {
    // Mended: a boat without a ship (a lifeboat, the survivors') keeps the nation it was made
    // with rather than becoming nobody's.
    if (motherShip_ != nullptr) SetNation(motherShip_->GetNation());
    if (launchState_ != kLaunchLifeboat) {
      if (CBehavior* behaviour = GetBehavior()) behaviour->SetMode(Route);
      // The boat's party: the marines come aboard it when it is sent with them.
      if (party_ == nullptr)
        party_ = std::make_unique<CMarineParty>(motherShip_ != nullptr ? motherShip_->GetId() : kNoMobile, GetNation(), 0,
                                                CMarineParty::kNoLevel);
    }
  } else if (launchState_ == kLaunchLifeboat || (!SimNetworkGame() && this == SimPlayerMobile())) {
    // Mended: the local player's mobile differs from peer to peer; only a single-player game
    // asks it.
    if (CCargo* cargo = GetCargo()) cargo->AddGold(kBoatPurse, nullptr);
  }
  return made;
}

bool CLaunch::FitOut(int32_t /*level*/, std::unique_ptr<FitOutRecord>& /*record*/) { return true; }

void CLaunch::Integrate(double step) {
  KinematicsRecord* k = GetKinematics();
  const AttitudeRecord* a = GetAttitude();
  if (k == nullptr || a == nullptr) return;
  double f = 0.0;
  if (UnderWay(launchState_)) {
    const IntPoint next = GetNextWaypoint();
    if (next.x != -1 || next.y != -1) {
      const DoublePoint to{static_cast<double>(next.x), static_cast<double>(next.y)};
      const double distance = std::floor(GetWrappedDistance(GetPrecisePosition(), to) + 0.5);
      f = std::clamp(distance / kFullWayDistance, kLeastWay, 1.0);
      const DoublePoint bow = GetHullPointExact(kBowPoint);
      const DoublePoint stern = GetHullPointExact(kSternPoint);
      const C2dVector axis = GetWrappedDelta(bow.x - stern.x, bow.y - stern.y);
      const C2dVector toNext = GetWrappedDelta(to.x - stern.x, to.y - stern.y);
      const double lengths = Length(axis) * Length(toNext);
      if (lengths > 0.0) {
        const double cosine = std::clamp((axis.x * toNext.x + axis.y * toNext.y) / lengths, -1.0, 1.0);
        const double angle = trig::Acos(cosine) * kRadiansToDegrees;
        if (angle > kBearingSlack) f = std::max(f - angle / 180.0, kLeastWay);
      }
    } else {
      f = kLeastWay;
    }
  } else if (!IsAiControlled()) {
    f = GetSailSetting();
  }
  const double h = a->stepStartHeading * kDegreesToRadians;
  const double way = GetSpeedFactor() * f * GetAccelFactor();
  k->drive = C2dVector(trig::Sin(h) * way, -trig::Cos(h) * way);
  CMobileObject::Integrate(step);
}

bool CLaunch::OnProjectileHit(CProjectile* projectile, const IntPoint& /*point*/) {
  const uint16_t shooter = projectile != nullptr ? projectile->GetOwnerId() : kNoMobile;
  if (IsLifeboat()) {
    // Made safe: a hit boat of the container's is marked for the next update pass, which
    // deletes it, rather than deleting itself in the middle of the shot's hit test. What it
    // carries sinks with it.
    if (CMobileContainer* container = SimContainer()) container->PlayEffect(kLostEffect, GetPrecisePosition());
    SetFlags(mobileflag::kPendingRemoval);
    ClearFlags(mobileflag::kHittable);
    return true;
  }
  Lose(shooter, true);
  return true;
}

// --- Lost and found ------------------------------------------------------------------------------

void CLaunch::LeaveTheSea() {
  Host().ReleaseImage(*this);
  ClearFlags(mobileflag::kAwake);
  if (CMobileContainer* container = SimContainer(); container != nullptr && container->GetMobile(GetId()) == this)
    container->UnregisterMobile(GetId());
}

bool CLaunch::Lose(uint16_t byId, bool withEffect) {
  CMobileContainer* container = SimContainer();
  if (withEffect && container != nullptr) container->PlayEffect(kLostEffect, GetPrecisePosition());
  const bool byOwnShip = motherShip_ != nullptr && byId != kNoMobile && byId == motherShip_->GetId();
  if (motherShip_ != nullptr && !byOwnShip && byId != kNoMobile) {
    if (CBehavior* behaviour = motherShip_->GetBehavior()) behaviour->RallyNation(byId, motherShip_->GetNation());
  }
  if (IsLifeboat()) {
    LeaveTheSea();
    goodsToReceive.RemoveAll();
    party_.reset();
    return true;
  }
  if (byOwnShip) {
    // Picked up by its own ship: aboard as at the end of a trip, marines and all.
    ComeAboard();
    return false;
  }
  // Mended: the launch is back aboard, and so is what it carried; its cargo would be made anew
  // at its next trip and the load lost with it.
  UnloadIntoShip();
  goodsToReceive.RemoveAll();
  // The marines of a boat shot or taken by another are lost with it, as the rules say.
  party_.reset();
  LeaveTheSea();
  if (motherShip_ != nullptr) motherShip_->SetTradeStopped(false);
  launchState_ = kLaunchAboard;
  marines = 0;
  return false;
}

bool CLaunch::LaunchSurvivors(const IntPoint& position, CCargo* cargo, int32_t level) {
  CMobileContainer* container = SimContainer();
  if (GetId() == kNoMobile && container != nullptr) SetId(container->NewId());
  bool joined = false;
  const bool shipGoesAsleep = motherShip_ != nullptr && (motherShip_->GetFlags() & mobileflag::kRemoveWhenAsleep) != 0;
  if (launchState_ == kLaunchAboard && !shipGoesAsleep) {
    speedSteps_ = 0;
    SetPosition(position);
    SetActiveByDistance(0);
    SetFlags(mobileflag::kRemoveWhenAsleep);
    SetCaptainName(GetName() + " Survivors", level);
    if (cargo != nullptr && GetCargo() != nullptr) GetCargo()->TakeShareOf(*cargo, kSurvivorsShare);
    motherShip_ = nullptr;
    joined = container != nullptr && container->AddMobile(this);
  } else {
    // A launch still away stays where it is, with all it carries, a survivors' boat of the
    // container's.
    joined = container != nullptr && container->GetMobile(GetId()) == this;
  }
  motherShip_ = nullptr;
  launchState_ = kLaunchSurvivors;
  if (party_ != nullptr) party_->SetOwner(kNoMobile, GetNation());
  if (CBehavior* behaviour = GetBehavior()) {
    // Mended: the local player's ship differs from peer to peer, so only a single-player game
    // aims the flight at it.
    const CMobileObject* player = SimNetworkGame() ? nullptr : SimPlayerMobile();
    if (player != nullptr) behaviour->SetTarget(player->GetId(), false, 1);
    behaviour->SetModeAndAction(Evade, Flee);
  }
  return joined;
}

void CLaunch::PlaceAsLifeboat(const IntPoint& point, double heading) {
  launchState_ = kLaunchLifeboat;
  WaypointRouteRecord place;
  place.count = 1;
  place.points[0] = point;
  SetRoute(place, false);
  SetActiveByDistance(0);
  SetHeading(heading);
  SetRudder(0);
}

// --- The trips -----------------------------------------------------------------------------------

void CLaunch::LaunchToward(const IntPoint& destination) {
  const DoublePoint ship = motherShip_ != nullptr ? motherShip_->GetPrecisePosition() : GetPrecisePosition();
  const IntPoint start = Rounded(ShipSidePoint(ship, destination.x, destination.y));
  WaypointRouteRecord record;
  record.count = 2;
  record.points[0] = start;
  record.waits[0] = 0;
  record.points[1] = destination;
  record.waits[1] = launchState_ == kLaunchToMeeting ? kMeetingWait : kPortWait;
  SetRoute(record, false);
  CMobileContainer* container = SimContainer();
  if (GetId() == kNoMobile && container != nullptr) SetId(container->NewId());
  if (CBehavior* behaviour = GetBehavior(); behaviour != nullptr && motherShip_ != nullptr)
    behaviour->SetTarget(motherShip_->GetId(), false, 0);
  if (KinematicsRecord* k = GetKinematics()) {
    const uint16_t scrape = k->lastScrapeTick;
    const uint8_t grapples = k->grappleCount;
    *k = KinematicsRecord();
    k->lastScrapeTick = scrape;
    k->grappleCount = grapples;
  }
  // The heading straight at the destination. Mended: the helm takes it at once on every peer
  // (the heading's own setting orders it), instead of a heading order each peer would post.
  const DoublePoint from{static_cast<double>(start.x), static_cast<double>(start.y)};
  const C2dVector d = GetWrappedDelta(destination.x - from.x, destination.y - from.y);
  const double h = CompassBearing(from, {from.x + d.x, from.y + d.y});
  if (CRudder* rudder = GetRudder()) rudder->SetAngle(0);
  SetHeading(std::floor(h) == 360.0 ? 0.0 : h);
}

bool CLaunch::SendToPort(CPort* port, uint32_t gold, const CSupplyBoxList& goods) {
  CMobileContainer* container = SimContainer();
  if (port == nullptr || container == nullptr) return false;
  launchState_ = kLaunchToPort;
  if (IsPlayersLaunch()) PlayVoice("Launch_Away");
  marines = 0;
  destination_ = port;
  LaunchToward(port->GetDockPoint());
  if (CCargo* cargo = GetCargo()) {
    cargo->AddAll(goods);
    cargo->AddGold(gold, nullptr);
  }
  return container->AddMobile(this);
}

bool CLaunch::SendMarines(CPort* port, uint8_t men, int32_t level) {
  CMobileContainer* container = SimContainer();
  if (port == nullptr || container == nullptr) return false;
  launchState_ = kLaunchToPort;
  PlayVoice("Launch_Away");
  marines = 1;
  LaunchToward(port->GetDockPoint());
  if (party_ != nullptr) party_->Set(men, level);
  destination_ = port;
  return container->AddMobile(this);
}

bool CLaunch::SendToTradeMeeting(const IntPoint& point, uint32_t gold, const CSupplyBoxList& goods) {
  CMobileContainer* container = SimContainer();
  if (container == nullptr) return false;
  launchState_ = kLaunchToMeeting;
  if (IsPlayersLaunch()) PlayVoice("Launch_Away");
  marines = 0;
  destination_ = nullptr;
  LaunchToward(point);
  if (CCargo* cargo = GetCargo()) cargo->AddAll(goods);
  // The gold for the partner travels apart from the cargo and is handed over at the meeting.
  tradeGold += gold;
  return container->AddMobile(this);
}

uint8_t CLaunch::TakeMarines(int32_t& level) {
  if (party_ == nullptr) {
    level = 0;
    return 0;
  }
  const uint8_t men = party_->GetCount();
  level = party_->GetLevel();
  party_->Set(0, CMarineParty::kNoLevel);
  return men;
}

bool CLaunch::SetPartnerLaunch(uint16_t id) {
  partnerId_ = id;
  return ResolvePartner() != nullptr;
}

CLaunch* CLaunch::ResolvePartner() const {
  if (partnerId_ == kNoMobile) return nullptr;
  CMobileContainer* container = SimContainer();
  CMobileObject* found = container != nullptr ? container->GetMobile(partnerId_) : nullptr;
  return found != nullptr ? found->AsLaunch() : nullptr;
}

void CLaunch::ArriveAtMeeting() {
  launchState_ = kLaunchWaiting;
  CLaunch* partner = ResolvePartner();
  if (partner == nullptr) {
    launchState_ = kLaunchExchanged;
    if (CBehavior* behaviour = GetBehavior()) behaviour->SetWaypointWait(0);
  } else if (partner->launchState_ == kLaunchWaiting) {
    launchState_ = kLaunchExchanged;
    partner->launchState_ = kLaunchExchanged;
    ExchangeWith(*partner);
  }
  if (KinematicsRecord* k = GetKinematics()) k->velocity = k->lastVelocity = k->step = k->drive = k->lastDrive = C2dVector();
}

void CLaunch::ExchangeWith(CLaunch& partner) {
  CCargo* own = GetCargo();
  CCargo* theirs = partner.GetCargo();
  if (own == nullptr || theirs == nullptr) return;
  // Mended: each takes the goods the other really carries, not the copy of them noted when the
  // trade was agreed, so no crate is made or lost whatever befell either load since; the
  // goods-to-receive lists are spent.
  for (int list = 0; list < CCargo::kLists; ++list) std::swap(own->GetList(list), theirs->GetList(list));
  goodsToReceive.RemoveAll();
  partner.goodsToReceive.RemoveAll();
  own->AddGold(partner.tradeGold, nullptr);
  theirs->AddGold(tradeGold, nullptr);
  tradeGold = 0;
  partner.tradeGold = 0;
}

// --- The way home --------------------------------------------------------------------------------

void CLaunch::Recall() {
  CLaunch* partner = ResolvePartner();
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
  // Made safe: a boat that has lost its ship has no way home (a port's countdown may still name
  // it).
  if (IsLifeboat() || launchState_ == kLaunchAboard) return;
  if (launchState_ == kLaunchDocked && marines != 0) {
    // The marines have gone ashore: the launch is back at once.
    ComeAboard();
    return;
  }
  launchState_ = kLaunchReturning;
  PlayVoice("Launch_Returning");
  if (CWaypointRoute* route = GetRoute()) route->SetNextPoint(ReturnPoint());
  if (CBehavior* behaviour = GetBehavior()) behaviour->SetWaypointWait(0);
}

void CLaunch::ReturnFromMeeting() {
  launchState_ = kLaunchReturningFromMeeting;
  if (IsPlayersLaunch()) PlayVoice("Launch_Returning");
  if (CWaypointRoute* route = GetRoute()) route->SetNextPoint(ReturnPoint());
}

void CLaunch::UnloadIntoShip() {
  CCargo* cargo = GetCargo();
  if (cargo == nullptr || motherShip_ == nullptr) return;
  cargo->AddGold(tradeGold, nullptr);
  tradeGold = 0;
  // A hold that is full takes what fits; its capacity is the rule.
  motherShip_->TakeCargo(*cargo, nullptr);
  cargo->Empty();
  // The open cargo dialog shows the ship's new hold when it is next drawn.
}

void CLaunch::ReturnMarinesToShip() {
  if (party_ == nullptr || motherShip_ == nullptr) return;
  int32_t level = 0;
  const uint8_t men = TakeMarines(level);
  // Mended: marines who did not go ashore come back aboard rather than vanish with the party.
  if (CCrewMobileObject* crew = motherShip_->GetCrew(); crew != nullptr && men != 0) crew->AddMen(men);
}

void CLaunch::ComeAboard() {
  launchState_ = kLaunchAboard;
  marines = 0;
  // Without its ship (only a boat of the container's has none) the load stays in the boat.
  UnloadIntoShip();
  ReturnMarinesToShip();
  LeaveTheSea();
  party_.reset();
  if (motherShip_ != nullptr) motherShip_->SetTradeStopped(false);
}

IntPoint CLaunch::ReturnPoint() const {
  const IntPoint at = GetPosition();
  if (motherShip_ == nullptr) return at;
  // Mended: the way toward the launch is taken across the east-west seam both ways, not only
  // when the launch lies more than half the world to the east.
  return Rounded(ShipSidePoint(motherShip_->GetPrecisePosition(), at.x, at.y));
}

void CLaunch::PlayVoice(const char* which) const {
  const int32_t nation = GetNation();
  const std::string file = std::string("Sounds\\") + (nation == 1 || nation == 3 ? "Darn Dialog\\" : "Anglish Dialog\\") +
                           which + std::to_string((SimMissionTick() & 1u) + 1u) + ".wav";
  Host().PlaySound({file});
}
