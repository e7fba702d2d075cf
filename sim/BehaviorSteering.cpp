// The behaviour's manoeuvres: each turns a decision into a wanted heading and turn direction,
// and the steering turns those, with a look for ships close aboard, into helm and rudder orders.
#include <algorithm>
#include <cmath>

#include "base/VeyraMessage.h"
#include "sim/Behavior.h"
#include "sim/BehaviorGeometry.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/WaypointRoute.h"

using behaviour::AngleDegrees;
using behaviour::BearingOf;
using behaviour::BowVector;
using behaviour::Delta;
using behaviour::SideA;
using behaviour::SideB;
using behaviour::StepStartHeading;
using behaviour::ToDouble;

namespace {

// Sail levels the manoeuvres order (furling levels 0..13).
constexpr uint32_t kMostSail = 13;
constexpr uint32_t kRouteResumeSail = 10;
constexpr uint32_t kRouteSail = 11;
constexpr uint32_t kHuntSail = 10;
constexpr uint32_t kEvadeSail = 12;
constexpr uint32_t kApproachSail = 7;
constexpr uint32_t kRamSail = 13;
constexpr uint32_t kRamTurningSail = 2;
constexpr uint32_t kStationSail = 5;
constexpr uint32_t kRakeSlowSail = 1;
// A route's sail setting is kept at 11 of 13 sail.
constexpr double kRouteSettingLow = 0.749, kRouteSettingHigh = 0.751;
// Side-on and circling keep the setting between these.
constexpr double kStationSettingLow = 0.3, kStationSettingHigh = 0.35;
// The rammer sets all sail while the goal lies this near the bow.
constexpr double kRamBowAngle = 15.0;

// The avoidance rudder: full rudder away from a ship close aboard, held by hand.
constexpr int kAvoidRudder = 48;

// The station by a ship's hull by the aspect: the hull point (port side / starboard side) and the
// stand-off, as a share of a firing range.
constexpr double kBowAspect = 40.0, kBeamAspect = 115.0;
// Multiplies firingRanges_[0], so a first range of 200 puts the far-quarter station 110 beyond the
// hull point.
constexpr double kQuarterStandOff = 0.55;
constexpr int kPortBowPoint = 2, kPortQuarterPoint = 3, kStarboardQuarterPoint = 7, kStarboardBowPoint = 8;
// Taking station alongside a target, by the aspect it shows.
constexpr double kAbeamAspect = 120.0, kAsternAspect = 165.0;
// Raking: the aspects of being astern of the target, and the angles that count as square.
constexpr double kRakeAstern = 170.0, kRakeDeadAstern = 177.0;
// Counted on both sides of every multiple of 90 degrees, so 85 and 173 are square while 100 and
// 172 are not.
constexpr double kSquareWithin = 7.5;
constexpr uint32_t kRipplePattern = 2;
constexpr double kEscortShare = 0.5;
constexpr double kEscortSettingGain = 0.1;
// Stands in for the target's distance when there is no escorted ship, so that the long-range
// branch is taken unless firingRanges_[2] is at least this large.
constexpr double kNoEscortee = 65535.0;

bool IsLaunch(const CMobileObject& m) { return m.GetClassCode() == kClassLaunch; }

// The point at the end of a vector from a centre, lengthened by d.
DoublePoint Lengthened(const DoublePoint& centre, const DoublePoint& point, double d) {
  // Extends the line from centre through point by d beyond the point: centre (100, 100), point
  // (103, 104) and d 5 give length 5, then 10, and the result (106, 108). Coincident points have
  // no direction, so the centre itself comes back. The sum is not wrapped at the seam; the callers
  // here pass it on to Delta, which allows for that.
  C2dVector u = Delta(centre, point);
  const double length = Length(u);
  if (length == 0.0) return centre;
  u.NormalizeAndScale(length + d);
  return {centre.x + u.x, centre.y + u.y};
}

// Rounds to the nearest sail level and holds it within 0..kMostSail: 7.8 gives 8 and 20 gives 13.
// The negated test also sends NaN to 0, and the cap is applied before the cast so that a huge or
// infinite level never reaches the conversion.
uint32_t CappedLevel(double level) {
  if (!(level > 0.0)) return 0;
  return static_cast<uint32_t>(std::min(std::floor(0.5 + level), static_cast<double>(kMostSail)));
}

// Sets the heading to p and the side to turn to. SideB decides the side, so a point exactly on the
// centre line, ahead or astern, gives -1.
void Aim(const CMobileObject& m, const DoublePoint& p, double& heading, int& direction) {
  heading = BearingOf(Delta(m.GetPrecisePosition(), p));
  direction = SideB(m, p);
}

}  // namespace

// --- Steering ------------------------------------------------------------------------------------

void CBehavior::Steer(bool steer, CMobileObject* mobile, double heading, int direction) {
  // Avoidance comes first and works through the rudder; the heading order below is separate and
  // can still go out in the same call. The check for ships close aboard runs on odd ticks only,
  // and only for a colliding mobile that is no launch and has sail set.
  const CMobileContainer* container = SimContainer();
  const uint16_t id = mobile->GetId();
  if ((mobile->GetTickCount() & 1u) != 0 && (mobile->GetFlags() & mobileflag::kCollides) != 0 && !IsLaunch(*mobile) &&
      mobile->GetSailSteps() > 0 && container != nullptr) {
    // The nearest other ship, by rounded distance, the lower slot on a tie.
    const IntPoint own = mobile->GetPosition();
    const CMobileObject* nearest = nullptr;
    uint32_t best = 0;
    for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
      const CMobileObject* other = container->GetActiveMobile(slot);
      if (other == nullptr || other == mobile || IsLaunch(*other)) continue;
      if (nearest != nullptr && !IsWithinRange(own, other->GetPosition(), best)) continue;
      nearest = other;
      best = static_cast<uint32_t>(GetWrappedDistanceRounded(own, other->GetPosition()));
    }
    // A rammer must be allowed to touch its enemy, so avoidance is dropped when the nearest ship
    // is hostile. A nearest ship that is not an enemy is still avoided under Ram.
    const bool ramming = nearest != nullptr && tactic_ == Ram && mobile->IsEnemy(*nearest);
    const bool close = nearest != nullptr && !ramming &&
                       best < static_cast<uint32_t>(mobile->GetOutlineSize().height + nearest->GetOutlineSize().height);
    if (close) {
      // A ship to starboard or on the centre line gives side 1 and rudder -48; one to port gives
      // side -1 and rudder 48.
      const int side = SideA(*mobile, ToDouble(nearest->GetPosition()));
      Send(CVM_SetRudder(id, words::EncodeRudder(-kAvoidRudder * side, words::kRudderManualOn)));
      // An Ambient mobile outside LineOfBattle also asks its route to relocate the next point;
      // only if that returns false does the route advance.
      CWaypointRoute* route = mobile->GetRoute();
      if (mode_ == Ambient && tactic_ != LineOfBattle && route != nullptr && !route->RelocateNext(own)) route->Advance();
    } else if (const CCrewMobileObject* crew = mobile->GetCrew(); crew != nullptr && crew->IsManualHelm()) {
      // With no ship close, or with the nearest one being rammed, a helm still in manual is handed
      // back; otherwise the hand-held rudder would outlast the encounter.
      Send(CVM_SetRudder(id, words::EncodeRudder(0, words::kRudderManualOff)));
    }
  }
  // A non-finite heading must stop here, because converting it to int below is undefined.
  // Avoidance has already been handled by this point, so steer == false suppresses only the
  // heading order.
  if (!steer || !std::isfinite(heading)) return;
  int degrees = static_cast<int>(std::floor(heading));
  // The second remainder brings negative headings into range: -10.5 floors to -11 and becomes 349.
  degrees = ((degrees % 360) + 360) % 360;  // 360 is sent as 0
  Send(CVM_RequestNewHeading(id, words::EncodeHeading({static_cast<uint16_t>(degrees), direction == -1, true})));
}

// --- Modes ---------------------------------------------------------------------------------------

bool CBehavior::FollowRoute(CMobileObject* mobile, double& heading, int& direction, bool& furled) {
  // A route with no next point is treated as no route at all, which skips the arrival check and
  // the sail correction below.
  CWaypointRoute* route = mobile->GetRoute();
  if (route != nullptr && route->GetNextPoint() == nullptr) route = nullptr;
  // While the wait runs no arrival is checked and no sail is ordered until the count reaches 0.
  // The heading is still worked out on each call.
  if (waypointWait_ > 0) {
    if (--waypointWait_ == 0) {
      SendFurling(*mobile, kRouteResumeSail);
      furled = true;
    }
  } else if (route != nullptr) {
    if (route->CheckArrival(mobile->GetPrecisePosition(), mode_ != Ambient)) {
      // A wait of 0 skips the countdown, so the next call goes straight back to the arrival check.
      // furled reports the orders given on arrival and on resuming, but not the correction to
      // kRouteSail.
      waypointWait_ = route->GetCurrentWait();
      SendFurling(*mobile, 0);
      furled = true;
    } else {
      const double setting = mobile->GetSailSetting();
      if (setting > kRouteSettingHigh || setting < kRouteSettingLow) SendFurling(*mobile, kRouteSail);
    }
  }
  // Read again after the arrival check, so the heading goes to whatever point the route gives now.
  const IntPoint* next = route != nullptr ? route->GetNextPoint() : nullptr;
  if (next != nullptr) {
    direction = SideA(*mobile, ToDouble(*next));
    heading = route->GetBearingToNext(mobile->GetPrecisePosition());
  } else {
    // Without a next point the mobile holds its own step-start heading, and direction keeps the
    // caller's value.
    heading = StepStartHeading(*mobile);
  }
  return true;
}

bool CBehavior::HuntTarget(CMobileObject* mobile, double& heading, int& direction) {
  // Sail is raised before the target is looked up, so it is ordered even when the hunt then
  // returns false. More sail than this is left alone.
  if (mobile->GetSailSteps() < kHuntSail) SendFurling(*mobile, kHuntSail);
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target)) return false;
  heading = BearingOf(Delta(mobile->GetPrecisePosition(), ToDouble(goal_)));
  direction = SideA(*mobile, ToDouble(goal_));
  return true;
}

bool CBehavior::EvadeTarget(CMobileObject* mobile, double& heading, int& direction) {
  if (mobile->GetSailSteps() < kEvadeSail) SendFurling(*mobile, kEvadeSail);
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target)) return false;
  // The vector runs from the goal to the mobile, so the heading points directly away: a goal due
  // east gives 270. The turn is away from the target's side, and a target on the centre line gives
  // +1.
  heading = BearingOf(Delta(ToDouble(goal_), mobile->GetPrecisePosition()));
  direction = -SideB(*mobile, target->GetPrecisePosition());
  return true;
}

bool CBehavior::FollowLeader(CMobileObject* leader, CMobileObject* mobile, double range, double& heading,
                             int& direction) {
  // This vector runs from follower to leader, so a follower dead astern shows GetStationPoint an
  // aspect of 0. RakeTarget passes the opposite sense, where 0 means dead ahead of the ship.
  const C2dVector v = Delta(mobile->GetPrecisePosition(), leader->GetPrecisePosition());
  const bool port = SideB(*leader, mobile->GetPrecisePosition()) == -1;
  DoublePoint p;
  double aspect = 0.0;
  GetStationPoint(p, *leader, v, port, aspect);
  Aim(*mobile, p, heading, direction);
  // Kept quirk: the distance is divided by the product of two ranges, so a follower within a few
  // thousand units of its leader takes in nearly all sail. Two zero ranges ask for all sail.
  const double scale = firingRanges_[1] * range;
  SendFurling(*mobile, scale != 0.0 ? CappedLevel(kMostSail * Length(v) / scale) : kMostSail);
  return true;
}

void CBehavior::GetStationPoint(DoublePoint& point, const CMobileObject& ship, const C2dVector& reference, bool portSide,
                                double& aspect) const {
  // Three bands of aspect choose the station. Below 40 it is the bow point on the given side at
  // firingRanges_[1]; from 40 up to 115 the quarter on that side at firingRanges_[0]; from 115 the
  // opposite quarter, at the shortened stand-off set as the default here.
  aspect = AngleDegrees(BowVector(ship), reference);
  int hullPoint = portSide ? kStarboardQuarterPoint : kPortQuarterPoint;
  double standOff = firingRanges_[0] * kQuarterStandOff;
  if (aspect < kBowAspect) {
    hullPoint = portSide ? kPortBowPoint : kStarboardBowPoint;
    standOff = firingRanges_[1];
  } else if (aspect < kBeamAspect) {
    hullPoint = portSide ? kPortQuarterPoint : kStarboardQuarterPoint;
    standOff = firingRanges_[0];
  }
  point = Lengthened(ship.GetPrecisePosition(), ship.GetHullPointExact(hullPoint), standOff);
}

// --- Actions -------------------------------------------------------------------------------------

bool CBehavior::Attack(CMobileObject* mobile, double& heading, int& direction) {
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target)) return false;
  const DoublePoint own = mobile->GetPrecisePosition();
  const C2dVector goal = Delta(own, ToDouble(goal_));
  const double distance = Length(goal);
  const double bowAngle = AngleDegrees(BowVector(*mobile), goal);
  // Chasers are tried before any manoeuvre. When they fire, the call returns false with heading,
  // direction and sail untouched.
  if (distance <= firingRanges_[2] && FireChasers(mobile, distance, bowAngle)) return false;
  const double setting = mobile->GetSailSetting();
  // Inside the second range four tactics have their own manoeuvre; the others, Ram among them,
  // drop through to the direct approach below, as every tactic does further out.
  if (distance <= firingRanges_[1]) {
    switch (tactic_) {
      case Rake: return RakeTarget(mobile, bowAngle, goal, heading, direction);
      case SideOn:
        if (setting > kStationSettingHigh || setting < kStationSettingLow) SendFurling(*mobile, kStationSail);
        return TakeStation(mobile, bowAngle, goal, heading, direction);
      case LineOfBattle:
        if (setting > kSimTolerance) SendFurling(*mobile, 0);
        return TakeStation(mobile, bowAngle, goal, heading, direction);
      case Circling: return Circle(mobile, bowAngle, goal, heading, direction);
      default: break;
    }
  }
  heading = BearingOf(goal);
  direction = SideA(*mobile, ToDouble(goal_));
  // The order goes every tick: the setting, at most 1.0, always lies below these levels.
  if (tactic_ == Ram) SendFurling(*mobile, bowAngle <= kRamBowAngle ? kRamSail : kRamTurningSail);
  else if (tactic_ != LineOfBattle) SendFurling(*mobile, kApproachSail);
  return true;
}

bool CBehavior::TakeStation(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading,
                            int& direction) {
  CMobileObject* target = nullptr;
  if (!GetTargetMobile(target)) return false;
  // A volley ends the call with false, before a heading is set, as in Circle and RakeTarget.
  if (FireSideBattery(mobile, target, Length(goal), bowAngle, 0)) return false;
  const DoublePoint own = mobile->GetPrecisePosition();
  // The reversed goal vector looks from the target back to the mobile, so 0 is dead ahead of the
  // target and 180 dead astern.
  const double aspect = AngleDegrees(BowVector(*target), C2dVector(-goal.x, -goal.y));
  int hullPoint = behaviour::kStern;
  // Up to 120 the station is off the target's quarter on the mobile's side, and between 120 and
  // 165 off its stern. Beyond 165 the quarter follows from where the target lies: to port of the
  // mobile gives its starboard quarter.
  if (aspect <= kAbeamAspect) hullPoint = SideB(*target, own) == -1 ? kPortQuarterPoint : kStarboardQuarterPoint;
  else if (aspect > kAsternAspect)
    hullPoint = SideB(*mobile, target->GetPrecisePosition()) == -1 ? kStarboardQuarterPoint : kPortQuarterPoint;
  const DoublePoint p = Lengthened(target->GetPrecisePosition(), target->GetHullPointExact(hullPoint), firingRanges_[0]);
  Aim(*mobile, p, heading, direction);
  return true;
}

bool CBehavior::RakeTarget(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading,
                           int& direction) {
  CMobileObject* target = nullptr;
  if (!GetTargetMobile(target)) return false;
  const bool port = SideB(*target, mobile->GetPrecisePosition()) == -1;
  DoublePoint p;
  double aspect = 0.0;
  GetStationPoint(p, *target, C2dVector(-goal.x, -goal.y), port, aspect);
  const auto square = [](double angle) {
    const double a = std::fmod(angle, 90.0);
    return a <= kSquareWithin || a >= 90.0 - kSquareWithin;
  };
  // The ripple needs both angles square: the target near the mobile's beam, bow or stern line, and
  // the mobile likewise as seen from the target.
  const uint32_t pattern = square(bowAngle) && square(aspect) ? kRipplePattern : 0;
  if (FireSideBattery(mobile, target, Length(goal), bowAngle, pattern)) return false;
  const double setting = mobile->GetSailSetting();
  if (aspect > kRakeAstern) {
    // Steers square across the target's stern with the target kept on its present side. A target
    // heading 300 to port gives 300 + 90 + 360 = 750, so 30; the added 360 keeps the -90 case from
    // going negative.
    const double turn = SideB(*mobile, target->GetPrecisePosition()) == -1 ? 90.0 : -90.0;
    heading = std::fmod(StepStartHeading(*target) + turn + 360.0, 360.0);
    direction = heading > StepStartHeading(*mobile) ? 1 : -1;
    // Above 177 all sail comes in; from there down to 170 at least level 1 is kept, so the mobile
    // does not lie stopped before it is dead astern.
    if (aspect > kRakeDeadAstern) {
      if (setting > 0.0) SendFurling(*mobile, 0);
    } else if (setting < static_cast<double>(kRakeSlowSail) / kMostSail) {
      SendFurling(*mobile, kRakeSlowSail);
    }
    return true;
  }
  if (setting < static_cast<double>(kApproachSail) / kMostSail) SendFurling(*mobile, kApproachSail);
  Aim(*mobile, p, heading, direction);
  return true;
}

bool CBehavior::Circle(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading, int& direction) {
  CMobileObject* target = nullptr;
  if (!GetTargetMobile(target)) return false;
  if (FireSideBattery(mobile, target, Length(goal), bowAngle, 0)) return false;
  const double setting = mobile->GetSailSetting();
  if (setting > kStationSettingHigh || setting < kStationSettingLow) SendFurling(*mobile, kStationSail);
  // A quarter turn round the target at the present range, keeping it on the same side.
  const DoublePoint t = target->GetPrecisePosition();
  // Turns the goal vector by 90 degrees and adds it to the target's position. With the target 100
  // due east and to port, p lies 100 south of it, so the mobile steers south-east and the target
  // stays to port.
  const DoublePoint p = SideB(*mobile, t) == -1 ? DoublePoint{t.x - goal.y, t.y + goal.x}
                                                 : DoublePoint{t.x + goal.y, t.y - goal.x};
  Aim(*mobile, p, heading, direction);
  return true;
}

bool CBehavior::DefendEscortee(CMobileObject* mobile, double& heading, int& direction) {
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target)) return false;
  CMobileObject* escortee = nullptr;
  const bool escorted = GetFollowedShip(escortee);
  // Measured from the target to the escorted ship, not to this mobile; it decides both the station
  // and whether guns are tried.
  const double d = escorted ? GetWrappedDistance(target->GetPrecisePosition(), escortee->GetPrecisePosition())
                            : kNoEscortee;
  const C2dVector goal = Delta(mobile->GetPrecisePosition(), ToDouble(goal_));
  const double bowAngle = AngleDegrees(BowVector(*mobile), goal);
  const double longRange = firingRanges_[2];
  double k = kEscortShare;
  bool byDistance = false;
  double level = 0.0;
  if (d > longRange) {
    // Places the station exactly longRange from the escorted ship: range 1000 and distance 4000
    // give k = 0.25. Within that range k stays at one half.
    k = d != 0.0 ? longRange / d : 0.0;
    byDistance = true;
  } else {
    if (d < firingRanges_[1] && FireSideBattery(mobile, target, d, bowAngle, 0)) return false;
    if (FireChasers(mobile, d, bowAngle)) return false;
    // Sails slightly faster than the target: a setting of 0.5 gives 13 * 0.6 = 7.8, so level 8.
    level = kMostSail * (target->GetSailSetting() + kEscortSettingGain);
  }
  // Must come before any use of escortee, which is null or unset without an escorted ship.
  if (!escorted) return false;
  // Once the centres are closer than the two half heights together there is no room to stand
  // between them, so the mobile attacks instead.
  if (d < target->GetOutlineSize().height / 2.0 + escortee->GetOutlineSize().height / 2.0)
    return Attack(mobile, heading, direction);
  // Towards the target, at the long range from the escorted ship or half way to it.
  const DoublePoint e = escortee->GetPrecisePosition();
  const C2dVector toTarget = Delta(e, target->GetPrecisePosition());
  const DoublePoint p{e.x + toTarget.x * k, e.y + toTarget.y * k};
  Aim(*mobile, p, heading, direction);
  // On the long-range station, sail falls as the mobile nears p: 500 to go with a long range of
  // 1000 gives 6.5, rounded to level 7, and from 1000 outward all sail is set.
  if (byDistance)
    level = longRange != 0.0 ? kMostSail * Length(Delta(mobile->GetPrecisePosition(), p)) / longRange : kMostSail;
  SendFurling(*mobile, CappedLevel(level));
  return true;
}
