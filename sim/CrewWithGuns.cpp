// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#include "sim/CrewWithGuns.h"

#include <array>

#include "sim/CrewConditions.h"
#include "sim/MobileShip.h"
#include "sim/SimMath.h"

namespace {

constexpr double kFullGunRate = 0.020833;
// A warship's AI crew: a quarter on each broadside, the rest on sails, repair and marines.
constexpr std::array<double, CCrewMobileObject::kJobs> kGunsSplit = {0.25, 0.25, 0.15, 0.15, 0.2};
constexpr uint32_t kIronKind = 12;
constexpr const char* kGunsRaisedSound = "Sounds\\Interface\\Icon_Cannon.wav";
// Gun loading: (share x 0.9 + rating x 0.1) x this a tick; the turret loads at this alone.
constexpr double kLoadPerTick = 0.015625;
constexpr double kLoadShareWeight = 0.9;
constexpr double kLoadRatingWeight = 0.1;
// A shot-type change keeps this much of a gun's readiness.
constexpr double kChangeKeeps = 0.125;
constexpr int kAcknowledgements = 0;

}  // namespace

CCrewWithGuns::CCrewWithGuns(CMobileShip* warship, uint16_t capacity, uint16_t jobRows)
    : CCrewWithSails(warship, capacity, jobRows), warship_(warship), gunRate_(kFullGunRate) {}

void CCrewWithGuns::SetSkill(int32_t skill) {
  gunRate_ = RateOfSkill(skill, kFullGunRate);
  CCrewWithSails::SetSkill(skill);
}

void CCrewWithGuns::ResetJobs() { ResetJobsTo(&kGunsSplit); }

bool CCrewWithGuns::Tick() {
  if (CanWork() && warship_ != nullptr) {
    // The patterns read the crew's tick count before the sailing crew's work counts this tick.
    patterns_.Tick(currentShare_[kJobPortGuns], currentShare_[kJobStarboardGuns], GetTickCount());
    LoadGuns();
  }
  return CCrewWithSails::Tick();
}

void CCrewWithGuns::LoadGuns() {
  const CCrewConditions* conditions = warship_->GetCrewConditions();
  const double r = (conditions != nullptr ? conditions->GetCrewRating() : 1.0) * kLoadRatingWeight;
  const double port = (currentShare_[kJobPortGuns] * kLoadShareWeight + r) * kLoadPerTick;
  const double starboard = (currentShare_[kJobStarboardGuns] * kLoadShareWeight + r) * kLoadPerTick;
  warship_->GetGuns().ReloadAll(port, starboard);
  if (CGrapplingTurret* turret = warship_->GetGrapplingTurret()) turret->Reload(kLoadPerTick);
}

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

bool CCrewWithGuns::StartFiringPattern(const GunSlotSelection& selection, uint32_t type, uint32_t sides) {
  const bool port = (sides & kFirePort) != 0 && currentShare_[kJobPortGuns] > kSimTolerance;
  const bool starboard = (sides & kFireStarboard) != 0 && currentShare_[kJobStarboardGuns] > kSimTolerance;
  if (warship_ == nullptr || (!port && !starboard)) return false;
  return patterns_.Start(*warship_, warship_->GetGuns(), selection, type, sides);
}

bool CCrewWithGuns::ChangeShotType(const GunSlotSelection& selection, int32_t shotType, bool available) {
  // Mended: a shot type of 3 (the field holds two bits) is no shot; a gun loading it would fly
  // hooks.
  if (warship_ == nullptr || shotType < kShotBall || shotType > kShotChain) return false;
  const CProjectileLaunchers& guns = warship_->GetGuns();
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) {
    CProjectileLauncher* g = selection[static_cast<size_t>(slot)] != 0 ? guns.GetGun(slot) : nullptr;
    if (g == nullptr || g->GetSelectedShotType() == shotType) continue;
    g->SetShotType(shotType);
    g->SetSupplied(available);
    g->SetReadiness(g->GetReadiness() * kChangeKeeps);
  }
  return IsPlayersShip() ? PlayVoice(kAcknowledgements) != 0 : true;
}
