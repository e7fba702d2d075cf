// The masts and sails of one sailing ship: up to three sails, their conditions, the canvas set
// and the trim of the yards.
#include "sim/MastSail.h"

#include <algorithm>
#include <cmath>

#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

// Keeps a ship's sail conditions as fractions from 0 to 1 and changes them through wear, shot
// damage and repair. SetUp comes first: it fixes the sail count, makes the sails whole and stores
// the strengths that Hit later divides damage by. Wear, hits and repairs then work on the same
// condition array, while trim angle and canvas setting are separate values held within limits.
// Damage a sail cannot absorb spills to another one.
constexpr int kClasses = 10;
// Sails 0..2 of class codes 0..8 (bytes 1..3 of the class's record). Ours: class 9, which no
// record gives, takes the small merchant's.
constexpr std::array<std::array<uint32_t, CMastSail::kMaxSails>, kClasses> kSailStrengths = {{
    {160, 240, 160},
    {140, 200, 140},
    {120, 180, 120},
    {100, 140, 100},
    {60, 100, 60},
    {60, 80, 60},
    {40, 60, 40},
    {120, 160, 120},
    {40, 60, 40},
    {40, 60, 40},
}};

// The crew's repair never carries a sail past the next of these caps in one step.
struct RepairCap {
  double below;
  double cap;
};
// Ascending order matters, since Repair stops at the first band the condition lies below. A sail
// at 0.2 stops at 0.25, one at 0.3 may reach 0.75, and from 0.9 up the limit is 1.0.
constexpr std::array<RepairCap, 3> kRepairCaps = {{{0.25, 0.25}, {0.5, 0.75}, {0.9, 0.95}}};

constexpr int32_t kLastLocation = 7;

double Clamp01(double v) { return v >= 0.0 ? std::min(v, 1.0) : 0.0; }  // NaN gives 0
bool ValidSail(int i) { return i >= 0 && i < CMastSail::kMaxSails; }

}  // namespace

// Null for a code outside the table; otherwise a pointer into static data, which the caller must
// not free.
const std::array<uint32_t, CMastSail::kMaxSails>* CMastSail::StrengthsOfClass(int32_t classCode) {
  return classCode >= 0 && classCode < kClasses ? &kSailStrengths[static_cast<size_t>(classCode)] : nullptr;
}

bool CMastSail::SetUp(uint32_t sailCount, const uint32_t* mastGroups, const uint32_t* strengths) {
  trimAngle_ = 0.0;
  sailSetting_ = 0.0;
  riggingLevel_ = 0;
  sailCount_ = std::min<uint32_t>(sailCount, kMaxSails);
  // Slots beyond the sail count also get condition 1.0, so code that walks all the slots must know
  // the ship carries a full set.
  for (uint32_t i = 0; i < kMaxSails; ++i) {
    condition_[i] = 1.0;
    const bool present = i < sailCount_;
    mastGroup_[i] = present && mastGroups != nullptr ? mastGroups[i] : kNoSail;
    strength_[i] = present && strengths != nullptr ? strengths[i] : kNoSail;
  }
  isSetUp_ = 1;
  return true;
}

// Takes effect once: the flag set at the end turns later calls away, even when the first amount
// was zero.
void CMastSail::ApplyWear(double amount) {
  if (isWorn_ != 0 || isSetUp_ == 0) return;
  if (!(amount > 0.0)) amount = 0.0;  // wear never mends a sail
  for (uint32_t i = 0; i < sailCount_; ++i) {
    condition_[i] -= amount;
    if (condition_[i] < kSimTolerance) condition_[i] = 0.0;
  }
  isWorn_ = 1;
}

// True means the yards came up against a stop and the angle was cut back to it; landing exactly on
// the limit gives false.
bool CMastSail::AdjustTrim(double delta) {
  if (std::isnan(delta)) return false;
  trimAngle_ += delta;
  if (trimAngle_ > kMostTrim) {
    trimAngle_ = kMostTrim;
    return true;
  }
  if (trimAngle_ < -kMostTrim) {
    trimAngle_ = -kMostTrim;
    return true;
  }
  return false;
}

// Searches in a ring, so after sail 2 comes sail 0, and never returns i itself. It ignores the
// sail count, which is why Hit calls it only once the one-sail and two-sail cases are dealt with.
int CMastSail::NextStandingAfter(int i) const {
  for (int step = 1; step < kMaxSails; ++step) {
    const int next = (i + step) % kMaxSails;
    if (condition_[static_cast<size_t>(next)] >= kSimTolerance) return next;
  }
  return -1;
}

bool CMastSail::Hit(int32_t location, uint16_t damage) {
  // Mended: a ship without sails takes no sail hit (the original struck one that is not there).
  if (sailCount_ == 0 || location < 0 || location > kLastLocation) return false;
  const auto loss = [&](int i) {
    // Strength is the damage that takes a whole sail down: 40 against 160 costs 0.25. The floor of
    // 1 prevents division by zero.
    return static_cast<double>(damage) / std::max<uint32_t>(strength_[static_cast<size_t>(i)], 1);
  };
  if (sailCount_ == 1) {
    if (condition_[0] <= 0.0) return false;
    condition_[0] = std::max(condition_[0] - loss(0), 0.0);
    return true;
  }
  if (sailCount_ == 2) {
    const int hit = location < 4 ? 0 : 1;
    double& sail = condition_[static_cast<size_t>(hit)];
    double& other = condition_[static_cast<size_t>(1 - hit)];
    sail -= loss(hit);
    if (sail >= 0.0) return true;
    const double shortfall = sail;
    sail = 0.0;
    if (other <= 0.0) return false;
    other = std::max(other + shortfall, 0.0);
    return true;
  }
  if (condition_[0] < kSimTolerance && NextStandingAfter(0) < 0) return false;  // none stands
  int hit = 2;
  // Location 0 strikes sail 0, 1 and 2 strike sail 0 or 1, 3 to 6 strike sail 1 or 2, and 7
  // strikes sail 2.
  if (location == 0) hit = 0;
  else if (location <= 2) hit = GameRandomByte() & 1;
  else if (location <= 6) hit = (GameRandomByte() & 1) + 1;
  double& sail = condition_[static_cast<size_t>(hit)];
  sail -= loss(hit);
  if (sail >= 0.0) return true;
  const double shortfall = sail;
  sail = 0.0;
  const int next = NextStandingAfter(hit);
  if (next >= 0) {
    double& taker = condition_[static_cast<size_t>(next)];
    // The shortfall is negative, so adding it lowers the taker: a sail at 0.1 losing 0.25 leaves
    // -0.15, and a next sail at 0.6 drops to 0.45. Anything beyond that second sail is dropped.
    taker = std::max(taker + shortfall, 0.0);
  }
  return true;
}

bool CMastSail::Repair(double amount) {
  if (!(amount > 0.0)) return false;
  bool repaired = false;
  for (uint32_t i = 0; i < sailCount_; ++i) {
    double& c = condition_[i];
    double cap = 1.0;
    for (const RepairCap& step : kRepairCaps) {
      if (c < step.below) {
        cap = step.cap;
        break;
      }
    }
    if (c >= cap) continue;
    c = std::min(c + amount, cap);
    repaired = true;
  }
  return repaired;
}

bool CMastSail::IsWhole() const {
  // Repair passes over a sail at or above its cap, and every cap below 1.0 lies above its band.
  for (uint32_t i = 0; i < sailCount_; ++i)
    if (!(condition_[i] >= 1.0)) return false;
  return true;
}

// Unlike Repair, this ignores the caps and returns what the sail could not use: 0.9 plus 0.3 fills
// it and gives back 0.2.
double CMastSail::RepairSail(int i, double amount) {
  if (!ValidSail(i) || !(amount > 0.0)) return 0.0;
  double& c = condition_[static_cast<size_t>(i)];
  c += amount;
  if (c <= 1.0) return 0.0;
  const double excess = c - 1.0;
  c = 1.0;
  return excess;
}

double CMastSail::GetMeanCondition() const {
  // Without sails the mean counts as whole, which also avoids dividing by zero.
  if (sailCount_ == 0) return 1.0;
  double sum = 0.0;
  for (uint32_t i = 0; i < sailCount_; ++i) sum += condition_[i];
  return sum / sailCount_;
}

double CMastSail::GetCondition(int i) const { return ValidSail(i) ? condition_[static_cast<size_t>(i)] : 0.0; }

void CMastSail::SetCondition(int i, double value) {
  if (ValidSail(i)) condition_[static_cast<size_t>(i)] = Clamp01(value);
}

uint32_t CMastSail::GetStrength(int i) const { return ValidSail(i) ? strength_[static_cast<size_t>(i)] : kNoSail; }
uint32_t CMastSail::GetMastGroup(int i) const { return ValidSail(i) ? mastGroup_[static_cast<size_t>(i)] : kNoSail; }

void CMastSail::SetSailSetting(double setting) { sailSetting_ = Clamp01(setting); }
