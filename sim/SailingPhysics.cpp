// How a sailing ship turns wind, sails and crew into motion: drive, turn, heel and list, and
// the helm's answer to a push.
#include <algorithm>
#include <bit>
#include <cmath>

#include "base/Trig.h"
#include "base/VeyraMessage.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

// Sails at or below this mean condition neither drive nor turn the ship.
constexpr double kRaggedSails = 0.05;
// The drive's share of the wind's speed factor and of the performance, and its cap.
constexpr double kWindSpeedShare = 0.2;
constexpr double kPerformanceShare = 0.8;
constexpr double kSpeedFactorShare = 0.25;
constexpr double kSailConditionShare = 0.75;
constexpr double kMostEfficiency = 1.0;
constexpr double kAccelFactorShare = 0.75;
constexpr double kWindAccelShare = 0.25;
// Heel and pitch under short sail fall to this share at least.
constexpr double kLeastHeelShare = 0.15;
// A sinking ship tips 0.75 degrees a tick, at most 40 degrees either way.
constexpr double kSinkTipStep = 0.75;
constexpr double kMostSinkTip = 40.0;
// Degrees of list for a side holed through.
constexpr double kListPerSide = 10.0;
constexpr int32_t kDegreesRound = 360;

// The whole degrees of a heading in 0..359: floor, 360 becoming 0.
uint16_t WholeDegrees(double heading) {
  if (!std::isfinite(heading)) return 0;
  const double d = std::fmod(std::floor(heading), static_cast<double>(kDegreesRound));
  return static_cast<uint16_t>(d < 0.0 ? d + kDegreesRound : d);
}

}  // namespace

void CMobileWithSails::ComputeTurnRate() {
  // Sails all but gone: the turn terms last computed hold, neither recomputed nor cleared.
  if (sails_.GetMeanCondition() > kRaggedSails) CMobileObject::ComputeTurnRate();
}

void CMobileWithSails::Integrate(double step) {
  KinematicsRecord* k = GetKinematics();
  const AttitudeRecord* a = GetAttitude();
  if (k != nullptr && a != nullptr) {
    const double c = sails_.GetMeanCondition();
    if (c > kRaggedSails && isSinking_ == 0) {
      const CWorld* world = SimWorld();
      const int32_t direction = world != nullptr ? world->windDirection : 0;
      const int32_t strength = world != nullptr ? world->windStrength : 0;
      const auto sector = static_cast<int32_t>(GetWindSectorDifference(static_cast<uint32_t>(direction)));
      const CMobileContainer* container = SimContainer();
      const WindMod mod = container != nullptr ? container->GetWindMod(sector, strength) : WindMod{};
      const double s = sails_.GetSailSetting();
      const double sf = s * mod.speed;
      const double af = s * mod.acceleration;
      const double p = GetSpeedFactor();
      double e = kWindSpeedShare * sf + kPerformanceShare * (kSpeedFactorShare * p + kSailConditionShare * c);
      if (e >= kMostEfficiency) e = kMostEfficiency;
      const double m = kAccelFactorShare * GetAccelFactor() + kWindAccelShare * af;
      const DriveTrig& h = TrigOfDriveHeading(a->stepStartHeading * kDegreesToRadians);
      k->drive = C2dVector(h.sin * e * s * m, -h.cos * e * s * m);
    } else {
      k->drive = C2dVector(0.0, 0.0);
    }
  }
  CMobileObject::Integrate(step);
}

const CMobileWithSails::DriveTrig& CMobileWithSails::TrigOfDriveHeading(double h) {
  const uint64_t bits = std::bit_cast<uint64_t>(h);
  if (!driveTrig_.valid || driveTrig_.radians != bits) driveTrig_ = {true, bits, trig::Sin(h), trig::Cos(h)};
  return driveTrig_;
}

void CMobileWithSails::UpdateHeel() {
  if (isSinking_ != 0) {
    switch (sinkMode_) {
      case 0:
        if (sinkPitch_ < kMostSinkTip) sinkPitch_ += kSinkTipStep;
        break;
      case 1:
        if (sinkPitch_ > -kMostSinkTip) sinkPitch_ -= kSinkTipStep;
        break;
      case 2:
        if (sinkHeel_ < kMostSinkTip) sinkHeel_ += kSinkTipStep;
        break;
      case 3:
        if (sinkHeel_ > -kMostSinkTip) sinkHeel_ -= kSinkTipStep;
        break;
      default: break;
    }
    return;
  }
  CMobileObject::UpdateHeel();
  AttitudeRecord* a = GetAttitude();
  if (a == nullptr) return;
  const double share = std::max(sails_.GetSailSetting(), kLeastHeelShare);
  a->pitch *= share;
  a->heel *= share;
}

double CMobileWithSails::GetHeel() const {
  if (isSinking_ != 0 && (sinkMode_ == 2 || sinkMode_ == 3)) return sinkHeel_;
  const double heel = CMobileObject::GetHeel();
  const HullRecord* hull = GetHull();
  if (hull == nullptr) return heel;
  // The odd sections lie on one side, the even sections 2..6 on the other; bow and stern count
  // half to each. A ship lists toward its holed side.
  const auto& h = hull->sections;
  const double dA = 1.0 - (h[1] + h[3] + h[5] + (h[0] + h[7]) / 2.0) / 4.0;
  const double dB = 1.0 - (h[2] + h[4] + h[6] + (h[0] + h[7]) / 2.0) / 4.0;
  return heel + kListPerSide * (dA - dB);
}

double CMobileWithSails::GetPitch() const {
  if (isSinking_ != 0 && (sinkMode_ == 0 || sinkMode_ == 1)) return sinkPitch_;
  return CMobileObject::GetPitch();
}

void CMobileWithSails::ApplyDisplacement(const C2dVector& push) {
  CMobileObject::ApplyDisplacement(push);
  const CCrewMobileObject* crew = GetCrew();
  const AttitudeRecord* a = GetAttitude();
  if (crew == nullptr || a == nullptr) return;
  // The push turned the ship: the crew's ordered heading is asked for again, the shorter way.
  const double ordered = crew->GetOrderedHeading();
  const double current = a->heading;
  words::Heading request;
  request.degrees = WholeDegrees(ordered);
  request.toPort = (std::fabs(ordered - current) < 180.0) != (ordered > current);
  // Every peer computes the push alike, so the request goes out once, from the host's peer.
  Host().PostComputedOrder(CVM_RequestNewHeading(GetId(), words::EncodeHeading(request)));
}
