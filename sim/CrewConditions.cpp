// A mobile's crew ratings and the captain's standing orders.
#include "sim/CrewConditions.h"

#include <algorithm>
#include <cmath>

#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileRecords.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

// The targets are worked out on every eighth mission tick; between, the ratings creep.
constexpr uint32_t kTargetTickMask = 7;
// A rating gains or loses at most 0.0175 over eight ticks, since seven of them creep, so a swing
// from 0 to 1 needs 400 creeping ticks.
constexpr double kCreepStep = 0.0025;
// floor(share x this) indexes the level table, so only a full crew reaches its last entry.
constexpr double kLevelScale = 7.9999998807907104;

// The weights of the composite crew rating.
constexpr double kCrewRatingExtraDuty = 0.02;
// These four weights add up to 0.999999. The extra duty term comes on top, up to 0.08 at level 4,
// and the sum is not clamped, so the composite can pass 1.
constexpr double kCrewRatingMorale = 0.230769;
constexpr double kCrewRatingEfficiency = 0.230769;
constexpr double kCrewRatingReadiness = 0.153846;
constexpr double kCrewRatingMen = 0.384615;
// The weights of rating 3, the ship's state.
constexpr double kStateReadiness = 0.238095;
constexpr double kStateEfficiency = 0.142857;
constexpr double kStateMorale = 0.142857;
constexpr double kStateIntegrity = 0.47619;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float Clamp01(double v) { return static_cast<float>(v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v)); }

}  // namespace

// The pointer is borrowed and may be null. The sailing ship view is derived from it here only, so
// both must change together through this call.
void CCrewConditions::Bind(CMobileObject* mobile) {
  mobile_ = mobile;
  sailingShip_ = mobile != nullptr ? mobile->AsSailingShip() : nullptr;
}

float CCrewConditions::RatingFromCrewShare(double share) {
  // NaN is caught first because clamp would let it through to the index cast. A share on an exact
  // eighth falls to the lower step: 0.5 scales to just under 4, giving entry 3, a rating of 0.5.
  const double scaled = std::floor((std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0)) * kLevelScale);
  return kLevels[static_cast<size_t>(std::clamp(scaled, 0.0, static_cast<double>(kLevels.size() - 1)))];
}

void CCrewConditions::UpdateRatings() {
  if ((SimMissionTick() & kTargetTickMask) != 0) CreepTowardsTargets();
  else ComputeTargets();
}

void CCrewConditions::CreepTowardsTargets() {
  for (size_t i = 0; i < kRatings; ++i) {
    float& current = current_[i];
    const double d = static_cast<double>(target_[i]) - current;
    if (std::fabs(d) < kSimTolerance) continue;
    // Landing on the target when less than a step remains prevents overshooting back and forth:
    // from 0.5 to 0.506 the rating goes 0.5025, 0.505, 0.506.
    if (std::fabs(d) < kCreepStep) current = target_[i];
    else current = Clamp01(current + (d > 0.0 ? kCreepStep : -kCreepStep));
  }
}

// Works only on the targets and the composite, leaving the current ratings to creep. Targets 0 to
// 2 must be set first, because rating 3 and the composite are built from them.
void CCrewConditions::ComputeTargets() {
  const CCrewMobileObject* crew = mobile_ != nullptr ? mobile_->GetCrew() : nullptr;
  double f = 0.0;
  // With no crew or no capacity the share stays 0, which still earns the table's lowest level,
  // 0.2.
  if (crew != nullptr && crew->GetCapacity() != 0)
    f = static_cast<double>(std::min<uint32_t>(crew->GetMen(), crew->GetCapacity())) / crew->GetCapacity();
  const double b = RatingFromCrewShare(f);
  // The upgrades of a sailing ship: luxuries, sailors and rigging; others have none.
  double x = 0.0, s = 0.0, r = 0.0;
  if (sailingShip_ != nullptr) {
    x = sailingShip_->GetLuxuryLevel();
    // A crew without sail work answers -1, which must not count as a penalty.
    s = crew != nullptr ? std::max(crew->GetSailorsLevel(), 0) : 0;
    r = sailingShip_->GetSails().GetRiggingLevel();
  }
  const double damageControl = crew != nullptr ? crew->GetDamageControlLevel() : 0;
  const double marines = crew != nullptr ? crew->GetMarinesLevel() : 0;
  const double hullLevel = mobile_ != nullptr ? mobile_->GetHullLevel() : 0;
  const double extraDuty = extraDuty_, lashed = lashedToTheMast_, whipping = whipping_, plank = walkThePlank_;
  const double luxuries = luxuries_, rations = rations_, reserve = reserveOrder_;

  // With a full crew, every order at 2 and no upgrades, b is 0.9 and the targets come to 0.92, 1
  // (cut from 1.01) and 0.87. Raising discipline from 0 to 4 adds 0.16 to efficiency before
  // clamping, but takes 0.12 from readiness and 0.30 from morale.
  target_[0] = Clamp01(b + 0.01 * (luxuries - plank + 3.0 * rations - 2.0 * extraDuty + 2.0 * x));
  target_[1] = Clamp01(b + 0.0075 * damageControl + 0.005 * hullLevel + 0.015 * rations + 0.005 * x +
                       0.01 * (lashed + extraDuty + plank + whipping + s + r));
  target_[2] = Clamp01(b - 0.005 * marines - 0.005 * whipping +
                       0.01 * (3.0 * (reserve + rations - plank) - 2.0 * (extraDuty + lashed) + s + x));
  const HullRecord* hull = mobile_ != nullptr ? mobile_->GetHull() : nullptr;
  double integrity = hull != nullptr ? hull->MeanIntegrity() : 1.0;
  // Hull and sails count equally here; a missing hull record counts as whole.
  if (sailingShip_ != nullptr) integrity = (integrity + sailingShip_->GetSails().GetMeanCondition()) / 2.0;
  target_[3] = Clamp01(kStateReadiness * target_[0] + kStateEfficiency * target_[1] + kStateMorale * target_[2] +
                       kStateIntegrity * integrity);
  crewRating_ = static_cast<float>(kCrewRatingExtraDuty * extraDuty + kCrewRatingMorale * target_[2] +
                                   kCrewRatingEfficiency * target_[1] + kCrewRatingReadiness * target_[0] +
                                   kCrewRatingMen * f);
}

// The target is untouched, so the loss is made good by creeping. A crew leaving a job calls this
// with 0.02, which takes eight creeping ticks to recover.
void CCrewConditions::LowerRating(int i, float x) {
  if (i < 0 || i >= kRatings) return;
  float& r = current_[static_cast<size_t>(i)];
  r = x > r ? 0.0f : Clamp01(r - x);
}

// A target set here lasts only until the next recomputation overwrites it.
void CCrewConditions::SetRating(int i, float value, bool toTarget) {
  if (i < 0 || i >= kRatings) return;
  (toTarget ? target_ : current_)[static_cast<size_t>(i)] = Clamp01(value);
}

void CCrewConditions::SetSpareOrder(int i, uint32_t level) {
  if (i >= 0 && i < kSpareOrders) StoreOrder(spareOrders_[static_cast<size_t>(i)], level);
}

void CCrewConditions::SetRepairPriority(uint32_t priority) {
  if (priority >= kRepairPriorities) return;
  // The range check comes first so that a bad priority is never sent. Without a container the
  // order is still stored.
  if (CMobileContainer* container = SimContainer()) container->SendRepairEmphasis(priority, nullptr);
  StoreRepairPriority(priority);
}

void CCrewConditions::StoreRepairPriority(uint32_t priority) {
  if (priority < kRepairPriorities) repairPriority_ = static_cast<uint8_t>(priority);
}

// Range checks are left to the setters, as limits differ: level 3 is valid for rations but ignored
// for the sail type.
void CCrewConditions::SetOrder(uint32_t order, uint32_t level) {
  switch (order) {
    case kOrderLuxuries: SetLuxuries(level); break;
    case kOrderRations: SetRations(level); break;
    case kOrderSailType: SetSailType(level); break;
    case kOrderDiscipline: SetDiscipline(level); break;
    case kOrderPatrol: SetPatrolFrequency(level); break;
    case kOrderDutyHours: SetDutyHours(level); break;
    case kOrderStarting: SetStarting(level); break;
    case kOrderWages: SetWages(level); break;
    case kOrderPrizeMoney: SetPrizeMoney(level); break;
    default: break;
  }
}

void CCrewConditions::SetSailType(uint32_t type) {
  if (type < kSailTypes) sailType_ = static_cast<uint8_t>(type);
}

void CCrewConditions::SetDiscipline(uint32_t level) {
  if (level >= kOrderLevels) return;
  SetExtraDuty(level);
  SetLashedToTheMast(level);
  SetWhipping(level);
  SetWalkThePlank(level);
}

// The four levels can differ when set singly: 1, 0, 3 and 0 read back as 3, and passing that to
// SetDiscipline would raise them all to 3.
uint8_t CCrewConditions::GetDiscipline() const { return std::max({extraDuty_, lashedToTheMast_, whipping_, walkThePlank_}); }
