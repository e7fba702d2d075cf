// The rudder of one mobile: an angle in degrees with a symmetric limit.
#include "sim/Rudder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Geometry.h"
#include "base/Trig.h"

namespace {

// By AI level 0..6. Kept quirk: level 5 turns less than level 4.
constexpr std::array<double, 7> kLimitFactorOfLevel = {0.95, 1.0, 1.05, 1.1, 1.15, 1.05, 1.2};

}  // namespace

double CRudder::LimitFactorOfLevel(int32_t level) {
  if (level < 0) return 1.0;
  return kLimitFactorOfLevel[std::min<size_t>(static_cast<size_t>(level), kLimitFactorOfLevel.size() - 1)];
}

// A factor that is no positive number gives the plain limit, so that the limit is always one.
CRudder::CRudder(double limitFactor) : limit_((limitFactor > 0.0 && std::isfinite(limitFactor) ? limitFactor : 1.0) * kFullLimit) {}

double CRudder::Clamp(double value) const {
  if (value >= limit_) return limit_;
  if (value <= -limit_) return -limit_;
  return value;
}

// An angle that is no number is ignored: it would turn the mobile by not-a-number for good.
void CRudder::SetAngle(double angle) {
  if (std::isfinite(angle)) angle_ = angle;
}

void CRudder::AddAngle(double delta) {
  if (std::isfinite(delta)) angle_ = Clamp(angle_ + delta);
}

void CRudder::SetAngleClamped(int16_t value) { angle_ = Clamp(static_cast<double>(value)); }

int32_t CRudder::GetRoundedAngle() const {
  const double rounded = angle_ >= 0.0 ? std::floor(angle_ + 0.5) : std::ceil(angle_ - 0.5);
  return static_cast<int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

double CRudder::GetTangent() const { return trig::Tan(angle_ * kPi / 180.0); }
