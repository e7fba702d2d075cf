// The crew of a mobile: its men, their five jobs and the helm orders they carry out.
#include "sim/CrewMobileObject.h"

#include <cmath>

#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/SimMath.h"

namespace {

// The class records' crew capacities (classes 0..9).
constexpr uint16_t kCrewCapacity[10] = {999, 850, 600, 250, 150, 100, 70, 150, 70, 10};
constexpr uint16_t kOtherCrewCapacity = 100;

// The most men of each job, by class code; other classes have none.
constexpr double kJobMaxima[7][5] = {
    {500, 500, 255, 500, 255}, {400, 400, 250, 400, 250}, {300, 300, 200, 300, 200}, {125, 125, 150, 125, 150},
    {75, 75, 100, 75, 100},    {50, 50, 75, 50, 75},      {35, 35, 35, 35, 35},
};

}  // namespace

uint16_t GetCrewCapacityOfClass(int32_t classCode) {
  return classCode >= 0 && classCode < 10 ? kCrewCapacity[classCode] : kOtherCrewCapacity;
}

CCrewMobileObject::CCrewMobileObject(CMobileObject* owner, uint16_t capacity, uint16_t jobRows)
    : owner_(owner), jobRows_(jobRows), capacity_(capacity) {}

void CCrewMobileObject::SetSkill(int32_t /*skill*/) {
  ResetJobs();
  isManualHelm_ = 0;
  const AttitudeRecord* attitude = owner_ != nullptr ? owner_->GetAttitude() : nullptr;
  orderedHeading_ = attitude != nullptr ? attitude->heading : 0.0;
  isReady_ = 1;
}

void CCrewMobileObject::ResetJobs() {
  men_ = capacity_;
  const int32_t classCode = owner_ != nullptr ? owner_->GetClassCode() : -1;
  for (int j = 0; j < kJobs; ++j) {
    const double most = classCode >= 0 && classCode < 7 ? kJobMaxima[classCode][j] : 0.0;
    maxShare_[static_cast<size_t>(j)] = capacity_ != 0 ? most / capacity_ : 0.0;
    targetShare_[static_cast<size_t>(j)] = 0.0;
    currentShare_[static_cast<size_t>(j)] = 0.0;
  }
  const bool ai = owner_ != nullptr && (owner_->GetFlags() & mobileflag::kAiControlled) != 0;
  if (ai && classCode < 11) {
    // A boat's crew rows and fights; the player's men stay idle until the captain sets them.
    targetShare_[kJobRepair] = currentShare_[kJobRepair] = 0.5;
    targetShare_[kJobMarines] = currentShare_[kJobMarines] = 0.5;
    idleShare_ = 0.0;
  } else {
    idleShare_ = 1.0;
  }
}

bool CCrewMobileObject::Tick() { return false; }

bool CCrewMobileObject::SetHelmOrder(double heading, int32_t direction, bool active) {
  orderedHeading_ = heading;
  turnDirection_ = direction;
  isHelmOrderActive_ = active ? 1 : 0;
  return active;
}

double* CCrewMobileObject::ShareOfLocation(int32_t location, int32_t /*side*/) {
  switch (location) {
    case kAtRepair: return &currentShare_[kJobRepair];
    case kAtMarines: return &currentShare_[kJobMarines];
    case kIdle: return &idleShare_;
    default: return nullptr;
  }
}

bool CCrewMobileObject::TakeMen(int32_t location, uint32_t n, int32_t side, uint16_t /*attackerId*/) {
  if (men_ < n || capacity_ == 0) return false;
  double* share = ShareOfLocation(location, side);
  if (share == nullptr) return false;
  const double f = static_cast<double>(n) / capacity_;
  if (*share < f) return false;
  *share -= f;
  men_ -= n;
  return true;
}

double CCrewMobileObject::GetJobFraction(int32_t job) const {
  if (job < 0 || job >= kJobs) return 0.0;
  const double share = currentShare_[static_cast<size_t>(job)];
  return share < kSimTolerance ? kSimTolerance : share;
}

uint32_t CCrewMobileObject::GetMenOnJob(int32_t job) const {
  if (job < 0 || job >= kJobs) return 0;
  return static_cast<uint32_t>(std::floor(capacity_ * currentShare_[static_cast<size_t>(job)] + 0.5));
}

void CCrewMobileObject::SetMen(uint32_t n) {
  men_ = static_cast<uint16_t>(n);
  idleShare_ = capacity_ != 0 ? static_cast<double>(men_) / capacity_ : 0.0;
}

void CCrewMobileObject::SetCurrentShare(int32_t job, double share) {
  if (job >= 0 && job < kJobs) currentShare_[static_cast<size_t>(job)] = share;
}
