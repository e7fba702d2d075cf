// The AI of one computer-steered mobile: set-up, target choice, the mode and action machines
// that run once a tick, and the reactions to being attacked.
#include "sim/Behavior.h"

#include <algorithm>
#include <cmath>

#include "base/VeyraMessage.h"
#include "sim/BehaviorGeometry.h"
#include "sim/Land.h"
#include "sim/MobileArray.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/WaypointRoute.h"

namespace {

// The tactic each AI level takes in turn every 480 mission ticks; levels 5 and 6 never cycle.
constexpr uint32_t kTacticCycles[CBehavior::kMostAiLevel + 1][CBehavior::kTacticCycle] = {
    {1, 1, 1, 1, 1}, {1, 4, 1, 4, 1}, {1, 4, 1, 1, 0}, {4, 1, 0, 3, 1},
    {4, 0, 1, 3, 1}, {3, 3, 3, 3, 3}, {2, 2, 2, 2, 2},
};
constexpr int32_t kFirstFixedTacticLevel = 5;
constexpr uint32_t kActionPeriod = 480;
// A hunter within this (rounded, inclusive) of its goal on a trail has reached it.
constexpr int32_t kGoalReached = 8;
// Trail lines are tested for land from this far along them.
constexpr double kTrailLandStart = 128.0;
// The waypoint wait of a mobile for which no wander route could be made.
constexpr int32_t kNoRouteWait = 32;
// Anger past this rallies the victim's nation.
constexpr double kRallyAnger = 0.25;
// The rally reaches entries of the distance-sorted list nearer than this.
constexpr uint32_t kRallyReach = 1024;

bool IsMerchant(const CMobileObject& m) {
  return m.GetClassCode() == kClassMerchantLarge || m.GetClassCode() == kClassMerchantSmall;
}

}  // namespace

// The other fields keep their defaults: mode Ambient, action Target and no target, so the first
// Tick already goes through ReactToTarget.
CBehavior::CBehavior(int32_t modeCode, uint32_t tactic, bool tradeWilling)
    : tradeWilling_(tradeWilling ? 1 : 0), tactic_(tactic), modeCode_(modeCode) {}

// --- Set-up --------------------------------------------------------------------------------------

bool CBehavior::SetFiringRanges(const double elevation[3]) {
  // The base ranges of ball, grape and ball in the shot table.
  constexpr double kBaseRanges[3] = {100.0, 60.0, 100.0};
  constexpr double kRangePerElevation = 20.0;
  constexpr double kLeastRange = 50.0;
  bool allReach = true;
  for (size_t i = 0; i < firingRanges_.size(); ++i) {
    // Elevation 0 leaves the base range; -2.5 brings ball to exactly 50, which does not count as
    // reaching. All three ranges are stored whatever the result.
    firingRanges_[i] = elevation[i] * kRangePerElevation + kBaseRanges[i];
    if (!(firingRanges_[i] > kLeastRange)) allReach = false;
  }
  return allReach;
}

// The range is stored even when the answer is false.
bool CBehavior::SetEngageRange(uint32_t range) {
  engageRange_ = range;
  return range >= 100;
}

// Status makes UpdateAction look for a target through ReactToTarget, where the default Target
// would only cycle the tactic.
void CBehavior::StartRoute(int32_t wait, bool merchant) {
  mode_ = Route;
  waypointWait_ = wait;
  if (merchant) {
    action_ = Status;
    tradeWilling_ = 0;
  }
}

// The new target stands until the countdown runs out; RunTimers then calls ChooseTarget, which
// overwrites it.
bool CBehavior::SetTarget(uint16_t id, bool pursue, uint16_t countdown) {
  targetId_ = id;
  retargetCountdown_ = countdown != 0 ? countdown : retargetPeriod_;
  pursue_ = pursue ? 1 : 0;
  return id != kNoMobile;
}

// Tick steers by the mode and TickShip by the action, so both are set. The countdown of 1 makes
// the next RunTimers choose a target at once.
bool CBehavior::SetFollow(uint16_t id) {
  followedId_ = id;
  retargetCountdown_ = 1;
  mode_ = Follow;
  action_ = Defend;
  return id != kNoMobile;
}

// From the default period of 32 the levels 0 to 4 give 8, 16, 32, 256 and 3200, and level 6 gives
// 32000; level 5 fixes the tactic instead. The current period is what gets scaled, so a second
// call would scale it again.
bool CBehavior::ApplyAiLevel(CMobileObject* /*mobile*/, int32_t level) {
  switch (level) {
    case 0: retargetPeriod_ = static_cast<uint16_t>(retargetPeriod_ >> 2); break;
    case 1: retargetPeriod_ = static_cast<uint16_t>(retargetPeriod_ >> 1); break;
    case 2: break;
    case 3: retargetPeriod_ = static_cast<uint16_t>(retargetPeriod_ << 3); break;
    case 4: retargetPeriod_ = static_cast<uint16_t>(retargetPeriod_ * 100); break;
    case 5: tactic_ = LineOfBattle; break;
    case 6: retargetPeriod_ = static_cast<uint16_t>(retargetPeriod_ * 1000); break;
    default: return false;
  }
  retargetCountdown_ = 1;
  return true;
}

int32_t CBehavior::TableLevel(const CMobileObject& mobile) { return std::min(mobile.GetLevel(), kMostAiLevel); }

// Both indices are clamped, so a negative level reads row 0; TableLevel only caps the upper end.
uint32_t CBehavior::TacticCycleEntry(int32_t level, int index) {
  const auto row = static_cast<size_t>(std::clamp(level, 0, kMostAiLevel));
  return kTacticCycles[row][static_cast<size_t>(std::clamp(index, 0, kTacticCycle - 1))];
}

// --- Queries -------------------------------------------------------------------------------------

CMobileObject* CBehavior::Resolve(uint16_t& id, bool shipOnly) {
  // Without a container nothing resolves, and the caller's id is reset just as for a mobile that
  // is gone.
  const CMobileContainer* container = SimContainer();
  CMobileObject* m = nullptr;
  if (container != nullptr && id != kNoMobile) m = shipOnly ? container->GetShip(id) : container->GetMobile(id);
  if (m == nullptr) id = kNoMobile;
  return m;
}

bool CBehavior::GetTargetMobile(CMobileObject*& out) {
  out = Resolve(targetId_, false);
  return out != nullptr;
}

bool CBehavior::GetTargetShip(CMobileObject*& out) {
  out = Resolve(targetId_, true);
  return out != nullptr;
}

bool CBehavior::GetFollowedShip(CMobileObject*& out) {
  out = Resolve(followedId_, true);
  return out != nullptr;
}

// The target is resolved before the mobile is checked, so a stale target id is reset even when the
// mobile is null.
int32_t CBehavior::GetEngagementState(const CMobileObject* mobile) {
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target) || mobile == nullptr) return 3;
  const int32_t distance = GetWrappedDistanceRounded(mobile->GetPosition(), target->GetPosition());
  return distance >= 0 && static_cast<uint32_t>(distance) <= engageRange_ ? 4 : 3;
}

// --- Sending -------------------------------------------------------------------------------------

void CBehavior::Send(const CVeyraMessage& message) { Host().PostComputedOrder(message); }

void CBehavior::SendFurling(const CMobileObject& mobile, uint32_t level) {
  Send(CVM_RequestNewFurling(mobile.GetId(), level));
}

// --- Target choice -------------------------------------------------------------------------------

void CBehavior::ChooseTarget(CMobileObject* mobile, uint32_t radius) {
  // One pass over the active slots, with the radius shrinking to the distance of the best enemy so
  // far. Because the range test is strict, a later mobile at the same distance does not replace an
  // earlier one.
  const CMobileContainer* container = SimContainer();
  uint16_t chosen = kNoMobile;
  if (container != nullptr && mobile != nullptr) {
    const IntPoint own = mobile->GetPosition();
    uint32_t best = radius;
    for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
      const CMobileObject* other = container->GetActiveMobile(slot);
      if (other == nullptr || other == mobile) continue;
      // The cheap test first: only a mobile strictly nearer than the best can win.
      if (!IsWithinRange(own, other->GetPosition(), best)) continue;
      if ((other->GetFlags() & mobileflag::kRemoveWhenAsleep) != 0 || !mobile->IsEnemy(*other)) continue;
      best = static_cast<uint32_t>(GetWrappedDistanceRounded(own, other->GetPosition()));
      chosen = other->GetId();
    }
  }
  // Finding nobody stores kNoMobile, so the previous target is dropped rather than kept.
  targetId_ = chosen;
  retargetCountdown_ = retargetPeriod_;
}

void CBehavior::UpdateGoal(const IntPoint& selfPosition, bool direct) {
  if ((SimMissionTick() & 1u) == 0) return;
  CMobileObject* target = nullptr;
  if (!GetTargetMobile(target)) return;
  if (direct || target->IsAiControlled()) {
    goal_ = target->GetPosition();
    return;
  }
  // A human's ship: steer for the newest point of its wake that a clear line of sea reaches.
  const TrailRecord* trail = target->GetTrail();
  // The count is capped at the array's size, so the loop cannot read past the trail's points.
  const int count = trail != nullptr ? std::min<int>(trail->count, TrailRecord::kPoints) : 0;
  const CLand* land = SimLand();
  // After the loop this is the newest reachable point, or count when land blocks them all; in that
  // case the goal keeps its old value.
  int index = 0;
  for (; index < count; ++index) {
    const IntPoint& p = trail->points[static_cast<size_t>(index)];
    if (land == nullptr || !land->IsLandOnSegment(selfPosition, p, kTrailLandStart)) {
      goal_ = p;
      break;
    }
  }
  if (GetWrappedDistanceRounded(selfPosition, goal_) > kGoalReached) return;
  // A pursuer that has reached its goal takes the next newer point, even though land was found on
  // the line to it. With every point blocked that is the oldest one; at index 0 there is nothing
  // newer and the goal stays.
  if (pursue_ != 0) {
    if (index >= 1 && trail != nullptr) goal_ = trail->points[static_cast<size_t>(index - 1)];
  } else {
    mode_ = Ambient;  // the hunter gives up
  }
}

// --- The per-tick machines -----------------------------------------------------------------------

void CBehavior::RunTimers(CMobileObject* mobile) {
  ++age_;
  // The countdown is unsigned and is tested after the decrement, so it has to be at least 1 here:
  // from 0 it would wrap to 65535 and put off the next choice.
  if (--retargetCountdown_ == 0) ChooseTarget(mobile, mobile->GetWakeRange());
}

bool CBehavior::Tick(CMobileObject* mobile) {
  if (mobile == nullptr) return false;
  RunTimers(mobile);
  // GetFollowedShip clears the id in the tick where the leader no longer resolves; the fall back
  // to Ambient comes here, one tick later.
  if (mode_ == Follow && followedId_ == kNoMobile) mode_ = Ambient;
  // This comes before the switch, so a mobile that turns to Hunt here already steers for its
  // target in the same tick.
  if (mode_ == Ambient) ReactToTarget(mobile);
  // A tick whose only order is the shoal check's holds the course it has.
  double heading = behaviour::StepStartHeading(*mobile);
  int direction = 1;
  bool steer = false;
  bool furled = false;
  switch (mode_) {
    case Route:
    case Ambient:
      if (tactic_ != LineOfBattle) steer = FollowRoute(mobile, heading, direction, furled);
      break;
    case Follow: {
      CMobileObject* leader = nullptr;
      if (GetFollowedShip(leader)) steer = FollowLeader(leader, mobile, firingRanges_[2], heading, direction);
      break;
    }
    case Hunt:
      if (tactic_ != LineOfBattle) steer = HuntTarget(mobile, heading, direction);
      break;
    case Evade: steer = EvadeTarget(mobile, heading, direction); break;
    default: break;
  }
  // CheckShoals stands first in the expression so that it runs, and can send its sail order, even
  // when steer is already true.
  if ((mobile->GetFlags() & mobileflag::kCollides) != 0) steer = CheckShoals(mobile) || steer;
  // Called even when steer is false, because the collision avoidance in it runs either way.
  Steer(steer, mobile, heading, direction);
  return furled;
}

// Timers and the action machine come first, so an action changed by UpdateAction steers this same
// step. Status steers nothing of its own and leaves only the shoal check and collision avoidance.
void CBehavior::TickShip(CMobileObject* mobile) {
  if (mobile == nullptr) return;
  RunTimers(mobile);
  UpdateAction(mobile);
  double heading = behaviour::StepStartHeading(*mobile);
  int direction = 1;
  bool steer = false;
  switch (action_) {
    case Target: steer = Attack(mobile, heading, direction); break;
    case Defend: steer = DefendEscortee(mobile, heading, direction); break;
    case Flee: steer = EvadeTarget(mobile, heading, direction); break;
    default: break;
  }
  if ((mobile->GetFlags() & mobileflag::kCollides) != 0) steer = CheckShoals(mobile) || steer;
  Steer(steer, mobile, heading, direction);
}

void CBehavior::UpdateAction(CMobileObject* mobile) {
  // The test is on the shared mission tick, not on the mobile's age, so every behaviour stepped
  // through here changes on the same ticks.
  if (SimMissionTick() % kActionPeriod != 0) return;
  switch (action_) {
    case Target: {
      const int32_t level = TableLevel(*mobile);
      if (level >= kFirstFixedTacticLevel) break;
      // The entry is read before the index moves on. Level 3 starts with Circling, then takes
      // SideOn, Rake, LineOfBattle and SideOn, and repeats after 5 x 480 = 2400 ticks.
      tactic_ = TacticCycleEntry(level, tacticCycleIndex_);
      tacticCycleIndex_ = static_cast<uint8_t>((tacticCycleIndex_ + 1) % kTacticCycle);
      break;
    }
    case Defend:
      // The escort turns to Status now and looks for a target of its own at the next period, 480
      // ticks later.
      if (followedId_ == kNoMobile) action_ = Status;
      break;
    case Status: ReactToTarget(mobile); break;
    default: break;
  }
}

void CBehavior::ReactToTarget(CMobileObject* mobile) {
  // An existing route is kept along with its wait; only a mobile without one gets a wander route
  // and a fresh wait.
  const auto wander = [this, mobile] {
    if (mobile->GetRoute() != nullptr) return;
    mobile->SetWanderRoute();
    const CWaypointRoute* route = mobile->GetRoute();
    waypointWait_ = route != nullptr ? route->GetCurrentWait() : kNoRouteWait;
  };
  CMobileObject* target = nullptr;
  if (!GetTargetShip(target)) {
    wander();
    return;
  }
  // A target that is no enemy changes nothing: neither the mode nor the route is touched.
  if (!mobile->IsEnemy(*target)) return;
  // A merchant hunts only ships of the two gunner classes and wanders from any other enemy;
  // everyone else hunts every enemy.
  const bool willHunt = !IsMerchant(*mobile) || target->GetClassCode() == kClass12Gunner ||
                        target->GetClassCode() == kClass10Gunner;
  if (willHunt) {
    mode_ = Hunt;
    action_ = Target;
  } else {
    wander();
  }
}

// --- Reactions -----------------------------------------------------------------------------------

void CBehavior::OnAttacked(uint16_t attackerId, uint16_t damage, int32_t nation) {
  // Resolve may reset the id it is given, so it works on a copy and attackerId stays as passed.
  uint16_t id = attackerId;
  const CMobileObject* attacker = Resolve(id, false);
  if (attacker == nullptr || attackerId == targetId_) return;
  const int32_t attackerNation = attacker->GetNation();
  // The bounds guard the index into anger_, which has one entry for each of the 14 nations.
  if (attackerNation >= 0 && attackerNation < kNations) {
    // Kept quirk: the attacker's nation number picks the class whose base hull strength divides
    // the damage (nation 2 reads the 80 of class 2). The nation -1 takes no nation's adjustment.
    const int32_t strength = CMobileContainer::GetHullStrength(attackerNation, -1);
    double& anger = anger_[static_cast<size_t>(attackerNation)];
    if (strength > 0) anger += static_cast<double>(damage & 0xFFFFu) / strength;
    // With a strength of 80, damage of 20 brings anger to exactly 0.25 and does not rally, while
    // 21 does. Anger restarts from zero, and this hit leaves the countdown alone.
    if (anger > kRallyAnger) {
      anger = 0.0;
      RallyNation(attackerId, nation);
      return;
    }
  }
  // Damage is subtracted only when the countdown is larger, so 32 less 10 leaves 22 and the result
  // cannot reach 0.
  if (retargetCountdown_ <= damage) retargetPeriod_ = 1;
  else retargetCountdown_ = static_cast<uint16_t>(retargetCountdown_ - damage);
}

void CBehavior::RallyNation(uint16_t attackerId, int32_t nation) {
  const CMobileContainer* container = SimContainer();
  const CMobileArray* entries = container != nullptr ? container->GetEntries() : nullptr;
  if (entries == nullptr) return;
  const uint8_t pursue = pursue_;
  for (int32_t i = 1; i < entries->GetSize(); ++i) {
    const CMobileArrayEntry* entry = entries->GetAt(i);
    // The key is the entry's distance in the sorted list, and 1024 itself is already out of reach.
    if (entry == nullptr || entry->key >= kRallyReach || entry->mobile == nullptr) continue;
    CMobileObject& ally = *entry->mobile;
    CBehavior* behaviour = ally.GetBehavior();
    if (ally.GetNation() != nation || behaviour == nullptr) continue;
    if (IsMerchant(ally) && behaviour->mode_ == Route) continue;
    // Both mode and action are set, so the ally hunts whether Tick or TickShip drives it. The long
    // countdown keeps ChooseTarget from replacing the attacker for 4800 behaviour ticks, unless
    // hits shorten it.
    behaviour->targetId_ = attackerId;
    behaviour->retargetCountdown_ = kRallyCountdown;
    behaviour->pursue_ = pursue;
    behaviour->mode_ = Hunt;
    behaviour->action_ = Target;
  }
}
