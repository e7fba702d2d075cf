// The rudder of one mobile: an angle in degrees with a symmetric limit.
#include "sim/Rudder.h"

#include <cmath>

#include "core/base/Geometry.h"

CRudder::CRudder(double limitFactor) : limit_(limitFactor * kFullLimit) {}

double CRudder::Clamp(double value) const {
  if (value >= limit_) return limit_;
  if (value <= -limit_) return -limit_;
  return value;
}

void CRudder::AddAngle(double delta) { angle_ = Clamp(angle_ + delta); }

void CRudder::SetAngleClamped(int16_t value) { angle_ = Clamp(static_cast<double>(value)); }

int32_t CRudder::GetRoundedAngle() const {
  return static_cast<int32_t>(angle_ >= 0.0 ? std::floor(angle_ + 0.5) : std::ceil(angle_ - 0.5));
}

double CRudder::GetTangent() const { return std::tan(angle_ * kPi / 180.0); }
