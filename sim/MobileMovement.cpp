// How every mobile turns and moves each tick: factors, turn rate, integration, commit and heel.
#include <algorithm>
#include <cmath>

#include "base/Trig.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/OutlineMgr.h"
#include "sim/Rudder.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

namespace {

// Every step moves 6 x the step vector.
constexpr double kStepFactor = 6.0;
constexpr double kTurnSubsteps = 32.0;
constexpr double kTurnLimit = 2.0;
constexpr double kCollisionTurnLimit = 1.5;
constexpr double kPushTurn = 0.75;
constexpr double kFullRudderHeel = 12.5;
constexpr float kHeelApproach = 0.125f;
constexpr uint16_t kWindHeelPeriodMask = 31;
constexpr int kScrapeSpacing = 64;
constexpr int32_t kTrailSpacing = 64;
constexpr uint32_t kTrailTickMask = 7;

// The crew-rating weights of the three factors, as single-precision constants.
constexpr std::array<float, 4> kManoeuvreWeights = {0.1f, 0.35f, 0.2f, 0.35f};
constexpr std::array<float, 4> kSpeedWeights = {0.1f, 0.35f, 0.15f, 0.4f};
constexpr std::array<float, 4> kAccelWeights = {0.05f, 0.6f, 0.1f, 0.25f};
// The ratings of a fresh crew, for an object that has no conditions.
constexpr std::array<float, 4> kStartRatings = {1.0f, 0.0f, 1.0f, 0.0f};
// Every base factor before the sailing tables are read.
constexpr float kStartBaseFactor = 0.75f;

void CapToUnit(C2dVector& v) {
  if (Length(v) > 1.0) v.NormalizeAndScale(1.0);
}

double ReduceHeading(double h) {
  while (h >= 360.0) h -= 360.0;
  if (h < 0.0) h += 360.0;
  return h;
}

}  // namespace

void CMobileObject::SetStepTarget(double x, double y) {
  const WorldSize world = SimWorldSize();
  const double width = world.width;
  if (x > width) x -= width;
  else if (x < 0.0) x += width;
  // Mended: nothing kept a mobile between the world's north and south edges, and one that sailed
  // past them left the land and the view behind; y stays in 0..height, as x stays in its wrap.
  if (world.height > 0) y = std::clamp(y, 0.0, static_cast<double>(world.height));
  attitude_->newX = x;
  attitude_->newY = y;
}

double CMobileObject::PerformanceFactor(int which, const std::array<float, 4>& weights) const {
  const CMobileContainer* container = SimContainer();
  auto base = [&](int32_t nation) -> double {
    return container != nullptr ? container->GetBaseFactor(nation, classCode_, which) : kStartBaseFactor;
  };
  if (SimNetworkGame()) return base(0);
  const double b = base(nation_) - 0.1 * (kinematics_ != nullptr ? kinematics_->grappleCount : 0);
  if (b < kSimTolerance) return kSimTolerance;
  std::array<float, 4> r = kStartRatings;
  if (crewConditions_ != nullptr)
    for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = crewConditions_->GetRating(i);
  const float s = weights[0] * r[0] + weights[1] * r[1] + weights[2] * r[2] + weights[3] * r[3];
  return 0.9 * b + 0.1 * s;
}

double CMobileObject::GetManoeuvreFactor() const { return PerformanceFactor(0, kManoeuvreWeights); }
double CMobileObject::GetSpeedFactor() const { return PerformanceFactor(1, kSpeedWeights); }
double CMobileObject::GetAccelFactor() const { return PerformanceFactor(2, kAccelWeights); }

void CMobileObject::ComputeTurnRate() {
  if (kinematics_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  const double m = GetManoeuvreFactor();
  const double tangent = rudder_ != nullptr ? rudder_->GetTangent() : 0.0;
  if (classCode_ == kClassLaunch || classCode_ == kClassCanoe) {
    k.turnRate = tangent * m;
    k.turnDrive = k.turnRate;
    return;
  }
  // A ship turns best with no sail or full sail set, about 5/6 as well at half sail.
  const double t = 2.0 * (GetSailSetting() - 0.5);
  const double f = (6.0000001192092896 - (1.0 - t * t)) * 0.16666666666666666;
  k.turnDrive = tangent * f * m;
  // Follows the rudder a step late and settles at 1/14 of the drive.
  k.turnRate = 0.125 * k.lastTurnRate + 0.0625 * k.lastTurnDrive;
}

void CMobileObject::Integrate(double /*step*/) {
  if (kinematics_ == nullptr || attitude_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  k.step = C2dVector(k.lastVelocity.x + 0.5 * k.lastDrive.x, k.lastVelocity.y + 0.5 * k.lastDrive.y);
  k.velocity = C2dVector(k.velocity.x + k.lastDrive.x, k.velocity.y + k.lastDrive.y);
  const double driveLength = Length(k.drive);
  if (Length(k.velocity) > driveLength) k.velocity.NormalizeAndScale(driveLength);
  // Mended: the Outboard Motor cheat is local to one machine; in a network game it would move
  // one peer's ship alone and break the lock-step, so it works in single player only.
  if (!SimNetworkGame() && SimPlayerMobile() == this && (SimGameRules().cheatFlags & cheat::kOutboardMotor) != 0 &&
      Length(k.step) > 0.125) {
    k.step = C2dVector(k.step.x * 10.0, k.step.y * 10.0);
    k.step.NormalizeAndScale(1.0);
  }
  SetStepTarget(preciseX_ + kStepFactor * k.step.x, preciseY_ + kStepFactor * k.step.y);
}

void CMobileObject::DriveAlongHeading(double scale, double probeFactor) {
  if (kinematics_ != nullptr && attitude_ != nullptr) {
    const double h = attitude_->stepStartHeading * kDegreesToRadians;
    const double speed = GetSpeedFactor();
    const double accel = GetAccelFactor();
    kinematics_->drive = C2dVector(trig::Sin(h) * speed * scale * accel, -trig::Cos(h) * speed * scale * accel);
  }
  Integrate(1.0);
  if ((flags_ & mobileflag::kCollides) != 0) IsLandAhead(probeFactor);
}

bool CMobileObject::Move() {
  ++tickCount_;
  if (!HasComponents() || kinematics_ == nullptr || attitude_ == nullptr) return false;
  KinematicsRecord& k = *kinematics_;
  AttitudeRecord& a = *attitude_;
  a.stepStartHeading = a.heading;
  k.lastTurnRate = k.turnRate;
  k.lastTurnDrive = k.turnDrive;
  k.lastVelocity = k.velocity;
  k.lastDrive = k.drive;
  double d = k.turnRate * kTurnSubsteps;
  if (d > kTurnLimit) d = kTurnLimit;
  if (d < -kTurnLimit) d = -kTurnLimit;
  if (d != 0.0) a.heading = ReduceHeading(a.heading + d);
  x_ = RoundToPosition(a.newX);
  y_ = RoundToPosition(a.newY);
  preciseX_ = a.newX;
  preciseY_ = a.newY;
  if (committedOutline_ != nullptr && trialOutline_ != nullptr) committedOutline_->CopyFrom(*trialOutline_);
  if (k.collisionCountdown > 0) --k.collisionCountdown;
  return crew_ != nullptr && crew_->Tick();
}

void CMobileObject::UpdateHeel() {
  if (attitude_ == nullptr) return;
  AttitudeRecord& a = *attitude_;
  const double r = rudder_ != nullptr && rudder_->GetLimit() != 0.0 ? rudder_->GetAngle() / rudder_->GetLimit() : 0.0;
  if (IsShip() && std::fabs(r) > kSimTolerance) {
    a.targetHeel = static_cast<float>(r * kFullRudderHeel);
  } else if ((tickCount_ & kWindHeelPeriodMask) == 0) {
    // A calm without a world: no wind heels nothing.
    const CWorld* world = SimWorld();
    const int32_t direction = world != nullptr ? world->windDirection : 0;
    const int32_t strength = world != nullptr ? world->windStrength : 0;
    double angle = direction * 22.5 - a.heading;
    if (angle < 0.0) angle += 360.0;
    const double w = strength / 12.0;
    a.targetHeel = static_cast<float>(w * kFullRudderHeel * trig::Sin(angle * kDegreesToRadians));
  }
  const float e = a.targetHeel - a.meanHeel;
  if (std::fabs(static_cast<double>(e)) > kSimTolerance) {
    if (std::fabs(e) < kHeelApproach) a.meanHeel = a.targetHeel;
    else if (e > 0.0f) a.meanHeel += kHeelApproach;
    else a.meanHeel -= kHeelApproach;
  }
  a.heel = a.meanHeel;
  a.pitch = 0.0;
}

void CMobileObject::ApplyDisplacement(const C2dVector& push) {
  if (kinematics_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  // The two 16-bit counts subtract as integers, as C computes them.
  if (IsShip() && static_cast<int>(tickCount_) - static_cast<int>(k.lastScrapeTick) > kScrapeSpacing) {
    if (CMobileContainer* container = SimContainer()) container->PlayEffect(16, GetPrecisePosition());
    k.lastScrapeTick = tickCount_;
  }
  k.drive = C2dVector(k.drive.x + push.x, k.drive.y + push.y);
  if (k.pushTurn != 0 && attitude_ != nullptr) attitude_->heading = ReduceHeading(attitude_->heading + kPushTurn * k.pushTurn);
}

void CMobileObject::TurnWithinStep(double amount) {
  if (attitude_ == nullptr) return;
  AttitudeRecord& a = *attitude_;
  const double t = kCollisionTurnLimit * amount;
  const double h0 = a.stepStartHeading;
  double h = a.heading + t;
  if (t < 0.0) {
    if (h < h0 - kCollisionTurnLimit) h = h0 - kCollisionTurnLimit;
  } else if (h > h0 + kCollisionTurnLimit) {
    h = h0 + kCollisionTurnLimit;
  }
  if (h >= 360.0) h -= 360.0;
  else if (h < 0.0) h += 360.0;
  a.heading = h;
  const int32_t direction = (h0 < h) != (std::fabs(h - h0) < 180.0) ? -1 : 1;
  // The helmsman holds the heading the contact left; only the captain's orders are turn orders.
  if (crew_ != nullptr) crew_->SetHelmOrder(h, direction, false);
}

void CMobileObject::AddImpulse(const C2dVector& v) {
  if (kinematics_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  k.step = C2dVector(k.step.x + v.x, k.step.y + v.y);
  k.velocity = C2dVector(k.velocity.x + 0.5 * v.x, k.velocity.y + 0.5 * v.y);
  CapToUnit(k.step);
  CapToUnit(k.velocity);
}

void CMobileObject::SetTurnAndVelocity(double turn, const C2dVector& v) {
  if (kinematics_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  k.turnDrive += turn;
  if (k.turnDrive > 1.0) k.turnDrive = 1.0;
  if (k.turnDrive < -1.0) k.turnDrive = -1.0;
  k.velocity = v;
  k.step = v;
}

void CMobileObject::UpdateTrail() {
  if (trail_ == nullptr || (SimMissionTick() & kTrailTickMask) != 0) return;
  TrailRecord& t = *trail_;
  if (GetWrappedDistanceRounded(t.points[0], GetPosition()) >= kTrailSpacing) {
    for (int i = t.count == TrailRecord::kPoints ? TrailRecord::kPoints - 2 : t.count - 1; i >= 0; --i)
      t.points[static_cast<size_t>(i) + 1] = t.points[static_cast<size_t>(i)];
    if (t.count < TrailRecord::kPoints) ++t.count;
    t.points[0] = GetPosition();
    t.tickCounter = 0;
  } else if (t.count > 1) {
    if (t.tickCounter >= 3) {
      --t.count;
      t.tickCounter = 0;
    } else {
      ++t.tickCounter;
    }
  }
}

uint32_t CMobileObject::GetWindSectorDifference(uint32_t windDirection) const {
  const double h = attitude_ != nullptr ? attitude_->stepStartHeading : 0.0;
  // Kept quirk: the offset of 12.25 (not 11.25) means sector 1 never occurs.
  const int32_t sector = h > 337.5 || h <= 22.5 ? 0 : static_cast<int32_t>(std::floor(0.5 + (h + 12.25) / 22.5));
  const int32_t d = std::abs(sector - static_cast<int32_t>(windDirection));
  return static_cast<uint32_t>(d > 8 ? 16 - d : d);
}
