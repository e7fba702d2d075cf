// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#include "sim/CrewWithGuns.h"

#include <array>

#include "sim/FiringPatterns.h"
#include "sim/MobileShip.h"

namespace {

constexpr double kFullGunRate = 0.020833;
// A warship's AI crew: a quarter on each broadside, the rest on sails, repair and marines.
constexpr std::array<double, CCrewMobileObject::kJobs> kGunsSplit = {0.25, 0.25, 0.15, 0.15, 0.2};
constexpr uint32_t kIronKind = 12;
constexpr const char* kGunsRaisedSound = "Sounds\\Interface\\Icon_Cannon.wav";

}  // namespace

CCrewWithGuns::CCrewWithGuns(CMobileShip* warship, uint16_t capacity, uint16_t jobRows)
    : CCrewWithSails(warship, capacity, jobRows), warship_(warship), gunRate_(kFullGunRate) {}

void CCrewWithGuns::SetSkill(int32_t skill) {
  gunRate_ = RateOfSkill(skill, kFullGunRate);
  CCrewWithSails::SetSkill(skill);
}

void CCrewWithGuns::ResetJobs() { ResetJobsTo(&kGunsSplit); }

// The firing patterns' step and the gun loading join here, ahead of the sail work, with the
// patterns and the guns' readiness.
bool CCrewWithGuns::Tick() { return CCrewWithSails::Tick(); }

double* CCrewWithGuns::ShareOfLocation(int32_t location, int32_t side) {
  if (location == kAtGuns) return &currentShare_[side == 0 ? kJobPortGuns : kJobStarboardGuns];
  return CCrewWithSails::ShareOfLocation(location, side);
}

const char* CCrewWithGuns::JobSound(int32_t job, bool raised) const {
  if (raised && (job == kJobPortGuns || job == kJobStarboardGuns)) return kGunsRaisedSound;
  return CCrewWithSails::JobSound(job, raised);
}

bool CCrewWithGuns::Repair() {
  constexpr double kThird = 1.0 / 3.0;
  switch (repairPriority_) {
    case kRepairAll: {
      const bool hull = RepairHull(kThird);
      const bool sails = RepairSails(kThird);
      const bool guns = RepairGuns(kThird);
      return hull && sails && guns;
    }
    case kRepairGuns: return RepairGuns(1.0);
    case kRepairSails: return RepairSails(1.0);
    case kRepairHull: return RepairHull(1.0);
    default: return true;
  }
}

bool CCrewWithGuns::RepairGuns(double share) {
  if (warship_ == nullptr || (UsesSupplies() && !warship_->HasCargoItem(kIronKind))) return true;
  const double amount = gunRate_ * RepairEffort() * share;
  return amount > 0.0 ? warship_->RepairGunsAtSea(amount) : true;
}

bool CCrewWithGuns::StartFiringPattern(const CFiringPatterns& /*selection*/, uint32_t /*type*/, uint32_t /*sides*/) {
  return false;
}

void CCrewWithGuns::ChangeShotType(const CFiringPatterns& /*selection*/, int32_t shotType, bool available) {
  if (available && shotType >= kShotBall && shotType <= kShotChain) shotType_ = shotType;
}
