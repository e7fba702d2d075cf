// The AI of one computer-steered mobile: the part of its state the rest of the simulation reads.
#include "sim/Behavior.h"

#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"

CBehavior::CBehavior(int32_t modeCode, uint32_t tactic, bool tradeWilling)
    : modeCode_(modeCode), tradeWilling_(tradeWilling ? 1 : 0), tactic_(tactic) {}

bool CBehavior::SetEngageRange(uint32_t range) {
  engageRange_ = range;
  return range >= 100;
}

void CBehavior::StartRoute(int32_t wait, bool merchant) {
  mode_ = Route;
  waypointWait_ = wait;
  if (merchant) {
    action_ = Status;
    tradeWilling_ = 0;
  }
}

bool CBehavior::SetTarget(uint16_t id, bool pursue, uint16_t countdown) {
  targetId_ = id;
  retargetCountdown_ = countdown != 0 ? countdown : retargetPeriod_;
  pursue_ = pursue ? 1 : 0;
  return id != 0xFFFF;
}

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

int32_t CBehavior::GetEngagementState(const CMobileObject* mobile) {
  const CMobileContainer* container = SimContainer();
  CMobileObject* target = container != nullptr ? container->GetShip(targetId_) : nullptr;
  if (target == nullptr) {
    targetId_ = 0xFFFF;  // a stale id is reset on the spot
    return 3;
  }
  if (mobile == nullptr) return 3;
  const int32_t distance = GetWrappedDistanceRounded(mobile->GetPosition(), target->GetPosition());
  return distance >= 0 && static_cast<uint32_t>(distance) <= engageRange_ ? 4 : 3;
}

// Stand-in until AI behaviour: modes, actions and target choice lands.
bool CBehavior::SetFiringRanges(const double elevation[3]) {
  constexpr double kBaseRanges[3] = {100.0, 60.0, 100.0};
  bool allReach = true;
  for (int i = 0; i < 3; ++i) {
    firingRanges_[i] = elevation[i] * 20.0 + kBaseRanges[i];
    if (!(firingRanges_[i] > 50.0)) allReach = false;
  }
  return allReach;
}
// End of stand-in.
