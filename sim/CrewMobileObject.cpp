// The crew of a mobile: its men, their five jobs and the helm orders they carry out.
#include "sim/CrewMobileObject.h"

#include <algorithm>
#include <cmath>

#include "sim/CrewConditions.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/Projectile.h"
#include "sim/Rudder.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

// The class records give the crew capacity of classes 0..9; the others carry 100.
constexpr int32_t kClassesWithCapacity = 10;
constexpr uint16_t kOtherCrewCapacity = 100;
// A boat's AI crew rows and fights; the base crews of whales and icebergs start idle.
constexpr std::array<double, CCrewMobileObject::kJobs> kBoatSplit = {0.0, 0.0, 0.0, 0.5, 0.5};
constexpr int32_t kFirstClassWithoutWork = 11;

constexpr std::array<double, 5> kSkillFactors = {0.1, 0.3, 0.5, 0.7, 0.9};
constexpr std::array<uint32_t, 5> kSkillLevels = {0, 0, 1, 3, 4};
constexpr double kFullHullRate = 0.00416;

// The helm: no rudder within the dead band, a third of a step within the easing zone.
constexpr double kHelmDeadBand = 1.0;
constexpr double kHelmEaseZone = 2.5;
constexpr double kHelmEasedStep = 0.333333;
constexpr double kSlowZoneShare = 0.15;

// The repairers' effort: their share, the damage-control level and the crew rating.
constexpr double kRepairShareWeight = 0.9;
constexpr double kDamageControlWeight = 0.01;
constexpr double kCrewRatingWeight = 0.1;
constexpr uint32_t kWoodKind = 14;

// Leaving a job costs the crew's rating 1 twice the step.
constexpr int kRatingOfMoves = 1;

constexpr uint32_t kGrapeShot = 1;
constexpr uint32_t kChainShot = 2;

double WrapDegrees(double h) {
  h = std::fmod(h, 360.0);
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h -= 360.0;
  return h;
}

// |a - b| folded to 0..180.
double FoldedDifference(double a, double b) {
  const double d = std::fabs(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

uint16_t GetCrewCapacityOfClass(int32_t classCode) {
  if (classCode < 0 || classCode >= kClassesWithCapacity) return kOtherCrewCapacity;
  return static_cast<uint16_t>(GetCrewTableRecord(classCode, kCrewCapacityRecord).men);
}

double RateOfSkill(int32_t skill, double fullRate) {
  if (skill >= static_cast<int32_t>(kSkillFactors.size())) return fullRate;
  return kSkillFactors[static_cast<size_t>(std::max(skill, 0))] * fullRate;
}

bool LevelOfSkill(int32_t skill, uint32_t& level) {
  if (skill >= static_cast<int32_t>(kSkillLevels.size())) return false;
  level = kSkillLevels[static_cast<size_t>(std::max(skill, 0))];
  return true;
}

CCrewMobileObject::CCrewMobileObject(CMobileObject* owner, uint16_t capacity, uint16_t jobRows)
    : owner_(owner), jobRows_(jobRows), capacity_(capacity) {}

// --- Skill and jobs --------------------------------------------------------------------------------

void CCrewMobileObject::SetSkill(int32_t skill) {
  ResetJobs();
  isManualHelm_ = 0;
  const AttitudeRecord* attitude = owner_ != nullptr ? owner_->GetAttitude() : nullptr;
  const double heading = attitude != nullptr ? attitude->heading : 0.0;
  orderedHeading_ = leadHeading_ = slowZone_ = heading;
  skillRate_ = RateOfSkill(skill, kFullHullRate);
  LevelOfSkill(skill, marinesLevel_);
  isReady_ = 1;
}

void CCrewMobileObject::ResetJobs() {
  const int32_t classCode = owner_ != nullptr ? owner_->GetClassCode() : kFirstClassWithoutWork;
  ResetJobsTo(classCode < kFirstClassWithoutWork ? &kBoatSplit : nullptr);
}

void CCrewMobileObject::ResetJobsTo(const std::array<double, kJobs>* aiSplit) {
  men_ = capacity_;
  const int32_t classCode = owner_ != nullptr ? owner_->GetClassCode() : -1;
  // Mended: only the warships' rows were read, so a merchant's crew (a player may sail one)
  // could never be put on a job; every class takes its own row of the crew table as the most
  // men of each job. The furl is still paced by the warships' rows alone (the sailing crew's
  // furl step), so a merchant's sails set in one tick as before.
  for (size_t j = 0; j < kJobs; ++j)
    maxShare_[j] = capacity_ != 0 ? GetCrewTableRecord(classCode, static_cast<int32_t>(j)).men / capacity_ : 0.0;
  const bool ai = owner_ != nullptr && owner_->IsAiControlled();
  if (ai && aiSplit != nullptr) {
    targetShare_ = currentShare_ = *aiSplit;
    idleShare_ = 0.0;
  } else {
    targetShare_.fill(0.0);
    currentShare_.fill(0.0);
    idleShare_ = 1.0;
  }
  resetFactor_ = 1.0;
}

bool CCrewMobileObject::SetJobTarget(int32_t job, double share) {
  if (job < 0 || job >= kJobs || std::isnan(share)) return false;
  targetShare_[static_cast<size_t>(job)] = std::clamp(share, 0.0, 1.0);
  return job == kJobRepair || job == kJobMarines;
}

void CCrewMobileObject::SetJobTargets(const std::array<double, kJobs>& shares) {
  for (size_t j = 0; j < kJobs; ++j)
    if (!std::isnan(shares[j])) targetShare_[j] = std::clamp(shares[j], 0.0, 1.0);
}

double CCrewMobileObject::GetTargetShare(int32_t job) const {
  return job >= 0 && job < kJobs ? targetShare_[static_cast<size_t>(job)] : 0.0;
}

double CCrewMobileObject::GetMaxShare(int32_t job) const {
  return job >= 0 && job < kJobs ? maxShare_[static_cast<size_t>(job)] : 0.0;
}

void CCrewMobileObject::SetRepairPriority(uint32_t priority) {
  if (priority <= kRepairHull) repairPriority_ = priority;
}

// --- The tick ------------------------------------------------------------------------------------

bool CCrewMobileObject::Tick() {
  // Mended: a crew with nobody aboard does no work; a carried ship drifts with its rudder as it
  // was left and mends nothing.
  if (!CanWork()) return false;
  HelmWork();
  Repair();
  return MoveCrew(kMoveStep);
}

void CCrewMobileObject::HelmWork() {
  if (isManualHelm_ != 0 || owner_ == nullptr) return;
  const AttitudeRecord* attitude = owner_->GetAttitude();
  CRudder* rudder = owner_->GetRudder();
  if (attitude == nullptr || rudder == nullptr) return;
  const double heading = attitude->heading;
  if (isHelmOrderActive_ == 0) {
    // Holding the ordered heading: the shorter way round, within a dead band.
    const double d = std::fabs(orderedHeading_ - heading);
    const double off = FoldedDifference(orderedHeading_, heading);
    if (off < kHelmDeadBand) {
      owner_->SetRudder(0);
      return;
    }
    const double direction = (d < 180.0) == (orderedHeading_ > heading) ? 1.0 : -1.0;
    // Mended: the easing zone is measured the shorter way round, so a course just across north
    // is eased like any other (the unfolded difference there is near 360).
    rudder->AddAngle(off < kHelmEaseZone ? direction * kHelmEasedStep : direction);
    return;
  }
  const double d = FoldedDifference(heading, leadHeading_);
  const KinematicsRecord* kinematics = owner_->GetKinematics();
  const double turnRate = kinematics != nullptr ? kinematics->turnRate : 0.0;
  if (d < std::max(std::fabs(turnRate), 1.0)) {
    isHelmOrderActive_ = 0;
    owner_->SetRudder(0);
    return;
  }
  // Within the slow zone the helm meets the swing. Mended: once the swing has died there short
  // of the heading, the order is done and the plain helm eases the ship onto the heading; the
  // meeting helm would turn it back out of the zone and round again without end.
  if (d < slowZone_ && turnRate * turnDirection_ <= 0.0) {
    isHelmOrderActive_ = 0;
    return;
  }
  rudder->AddAngle(d < slowZone_ ? -turnDirection_ : turnDirection_);
}

bool CCrewMobileObject::MoveCrew(double step) {
  CCrewConditions* conditions = owner_ != nullptr ? owner_->GetCrewConditions() : nullptr;
  bool moved = false;
  for (size_t j = 0; j < kJobs; ++j) {
    double& current = currentShare_[j];
    const double target = targetShare_[j];
    const double most = maxShare_[j];
    double change = 0.0;  // from the idle men to the job
    if (current > target) {
      if (conditions != nullptr) conditions->LowerRating(kRatingOfMoves, static_cast<float>(2.0 * step));
      change = current <= step ? -current : -std::min(current - target, step);
    } else if (current < target && idleShare_ >= step) {
      change = current >= most - step ? most - current : std::min(target - current, step);
    } else if (current < target && idleShare_ > kSimTolerance) {
      change = current <= most - idleShare_ ? idleShare_ : most - current;
    }
    // Mended: a job already above its class's maximum is not emptied by a raised target.
    if (current < target && change < 0.0) change = 0.0;
    if (change == 0.0) continue;
    current += change;
    idleShare_ -= change;
    moved = true;
  }
  return moved;
}

// --- Helm orders ---------------------------------------------------------------------------------

bool CCrewMobileObject::SetHelmOrder(double heading, int32_t direction, bool active) {
  if (!std::isfinite(heading)) return false;
  orderedHeading_ = WrapDegrees(heading);
  turnDirection_ = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
  // A turn order needs a way to turn; without one the helm holds the heading the shorter way.
  isHelmOrderActive_ = active && turnDirection_ != 0 ? 1 : 0;
  if (isHelmOrderActive_ == 0) return false;
  HelmStep();
  return true;
}

void CCrewMobileObject::HelmStep() {
  const double manoeuvre = owner_ != nullptr ? owner_->GetManoeuvreFactor() : 1.0;
  leadHeading_ = WrapDegrees(orderedHeading_ + turnDirection_ * (1.0 - manoeuvre));
  const AttitudeRecord* attitude = owner_ != nullptr ? owner_->GetAttitude() : nullptr;
  const double d = leadHeading_ - (attitude != nullptr ? attitude->heading : 0.0);
  if (turnDirection_ >= 0)
    slowZone_ = kSlowZoneShare * (d < 0.0 ? std::fabs(d + 360.0) : std::fabs(d));
  else
    slowZone_ = kSlowZoneShare * (d > 0.0 ? 360.0 - d : std::fabs(d));
}

// --- Repair --------------------------------------------------------------------------------------

double CCrewMobileObject::RepairEffort() const {
  const CCrewConditions* conditions = owner_ != nullptr ? owner_->GetCrewConditions() : nullptr;
  const double rating = conditions != nullptr ? conditions->GetCrewRating() : 1.0;
  // Kept quirk: the crew rating's term makes a crew repair a little with nobody on the job.
  return currentShare_[kJobRepair] * kRepairShareWeight + damageControlLevel_ * kDamageControlWeight +
         rating * kCrewRatingWeight;
}

bool CCrewMobileObject::RepairHull(double share) {
  if (owner_ == nullptr) return true;
  // A whole hull: the repair would mend nothing and answer true, whatever the wood and effort.
  if (const HullRecord* hull = owner_->GetHull(); hull == nullptr || hull->IsWhole()) return true;
  if (UsesSupplies() && !owner_->HasCargoItem(kWoodKind)) return true;
  const double amount = skillRate_ * RepairEffort() * share;
  return amount > 0.0 ? owner_->RepairHullWithWood(amount) : true;
}

bool CCrewMobileObject::Repair() { return RepairHull(1.0); }

bool CCrewMobileObject::UsesSupplies() const { return owner_ != nullptr && !owner_->IsAiControlled(); }

bool CCrewMobileObject::IsPlayersShip() const { return owner_ != nullptr && owner_ == SimPlayerMobile(); }

// --- Men -----------------------------------------------------------------------------------------

double* CCrewMobileObject::ShareOfLocation(int32_t location, int32_t /*side*/) {
  switch (location) {
    case kAtRepair: return &currentShare_[kJobRepair];
    case kAtMarines: return &currentShare_[kJobMarines];
    case kIdle: return &idleShare_;
    default: return nullptr;
  }
}

bool CCrewMobileObject::TakeMen(int32_t location, uint32_t n, int32_t side, uint16_t attackerId) {
  if (men_ < n || capacity_ == 0) return false;
  double* share = ShareOfLocation(location, side);
  if (share == nullptr) return false;
  const double f = static_cast<double>(n) / capacity_;
  if (*share < f) return false;
  *share -= f;
  LoseMen(n, attackerId);
  men_ -= n;
  return true;
}

void CCrewMobileObject::LoseMen(uint32_t n, uint16_t attackerId) {
  // Only a single-player game keeps the player's tally.
  if (n == 0 || owner_ == nullptr || SimNetworkGame()) return;
  const CMobileObject* player = SimPlayerMobile();
  if (player == nullptr) return;
  if (owner_ == player)
    Host().AddCrewLosses(n, 0);
  else if (attackerId != kNoMobile && attackerId == player->GetId() && owner_->IsEnemy(*player))
    Host().AddCrewLosses(0, n);
}

uint32_t CCrewMobileObject::KillAll() {
  targetShare_.fill(0.0);
  currentShare_.fill(0.0);
  idleShare_ = 0.0;
  const uint32_t n = men_;
  // The player's own men count as losses; nobody is credited with them.
  LoseMen(n, kNoMobile);
  men_ = 0;
  return n;
}

uint32_t CCrewMobileObject::KillMarines(double share, uint16_t attackerId) {
  double& marines = currentShare_[kJobMarines];
  const double cut = std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
  const uint32_t wanted = std::max<uint32_t>(1, static_cast<uint32_t>(RoundHalfAway(cut * marines * capacity_)));
  if (marines <= 0.0 || capacity_ == 0) return wanted;
  const uint32_t aboard = static_cast<uint32_t>(std::floor(marines * capacity_ + 0.5));
  const uint32_t lost = std::min({wanted, aboard, men_});
  marines = std::max(0.0, marines - static_cast<double>(lost) / capacity_);
  LoseMen(lost, attackerId);
  men_ -= lost;
  return wanted - lost;
}

bool CCrewMobileObject::CasualtyHit(int32_t side, int32_t location, const CProjectile* projectile) {
  const uint32_t shot = projectile != nullptr ? projectile->GetKind() : 0;
  const uint32_t n = shot == kGrapeShot ? 3 : (shot == kChainShot ? 2 : 1);
  const uint16_t attacker = projectile != nullptr ? projectile->GetOwnerId() : kNoMobile;
  int32_t at = ((location % kJobs) + kJobs) % kJobs;
  for (int tries = 0; tries < kJobs; ++tries, at = (at + 1) % kJobs)
    if (TakeMen(at, n, side, attacker)) return true;
  return false;
}

void CCrewMobileObject::SetMen(uint32_t n) {
  men_ = std::min<uint32_t>(n, capacity_);
  // Mended: the shares still add up to the men aboard, whatever the jobs held before.
  currentShare_.fill(0.0);
  idleShare_ = capacity_ != 0 ? static_cast<double>(men_) / capacity_ : 0.0;
}

bool CCrewMobileObject::AddMen(uint32_t n) {
  const uint32_t room = capacity_ > men_ ? capacity_ - men_ : 0;
  const uint32_t added = std::min(n, room);
  men_ += added;
  if (capacity_ != 0) idleShare_ += static_cast<double>(added) / capacity_;
  return added == n;
}

double CCrewMobileObject::GetJobFraction(int32_t job) const {
  double share = 0.0;
  if (job >= 0 && job < kJobs) share = currentShare_[static_cast<size_t>(job)];
  else if (job == kJobIdle) share = idleShare_;
  // Never below the tolerance, so that a reader may divide by it.
  return share < kSimTolerance ? kSimTolerance : share;
}

uint32_t CCrewMobileObject::GetMenOnJob(int32_t job) const {
  double share = 0.0;
  if (job >= 0 && job < kJobs) share = currentShare_[static_cast<size_t>(job)];
  else if (job == kJobIdle) share = idleShare_;
  else return 0;
  const double men = std::floor(capacity_ * share + 0.5);
  return men > 0.0 ? static_cast<uint32_t>(men) : 0;
}
