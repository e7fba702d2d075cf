// How mobiles keep off the land: probes ahead that push off the shore, and the outline's bounce.
#include <algorithm>
#include <array>
#include <cmath>

#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/OutlineMgr.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

using namespace landtable;

namespace {

// Probe scales: the bow reaches furthest, and further for the smaller ship classes.
constexpr double kBowProbeBase = 1.15;
constexpr double kBowProbePerClass = 0.1;
constexpr double kShoulderProbe = 0.666666;
constexpr double kSternProbe = 0.5;
constexpr int kBowPoint = 0;
constexpr int kPortShoulderPoint = 1;
constexpr int kStarboardShoulderPoint = 9;
constexpr int kSternPoint = 5;

// The reach of a push and of a bounce: 1.5 x the hull's larger side, plus these.
constexpr double kHullReachFactor = 1.5;
constexpr double kPushReach = 48.0;
constexpr double kBounceReach = 32.0;
// A bounce moves the tile centre a tile toward the water.
constexpr double kWaterShift = 64.0;
// Faster than this a grounding damages the hull.
constexpr double kGroundingStep = 0.75;
constexpr uint16_t kGroundingDamage = 1;
constexpr int kBowSection = 0;
constexpr int kSternSection = 7;
constexpr uint32_t kLandCollisionEffect = 15;
// Ticks between two grounding sounds of a human-controlled ship, less one.
constexpr int kBounceSoundSpacing = 32;

// The water side of each facing 0..7 as a tile step.
constexpr std::array<std::array<double, 2>, 8> kWaterSide = {{
    {0.0, -1.0}, {1.0, -1.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {-1.0, 1.0}, {-1.0, 0.0}, {-1.0, -1.0},
}};

// The land's facing of a point's tile; without a land no tile faces anywhere.
uint8_t ShoreFacingAt(const IntPoint& q, IntPoint& centre) {
  if (const CLand* land = SimLand()) return land->GetShoreFacing(q, centre);
  centre = {q.x / kTileSize * kTileSize + 31, q.y / kTileSize * kTileSize + 31};
  return kNoFacing;
}

// The world's exact sea test, which asks the land (all sea without one).
bool IsSeaPoint(const IntPoint& q) {
  if (SimWorld() == nullptr) return true;
  const CLand* land = SimLand();
  return land == nullptr || land->IsSeaAt(q, 1);
}

}  // namespace

bool CMobileObject::IsLandAhead(double probeFactor) {
  const double f = probeFactor;
  if (f < kSimTolerance) return false;
  // Each probe takes the world's exact sea test, which asks the land (all sea without one): the
  // land is fetched once for the four.
  const CLand* land = SimWorld() != nullptr ? SimLand() : nullptr;
  auto push = [&](const IntPoint& probe) {
    if (land == nullptr || land->IsSeaAt(probe, 1)) return false;
    PushAwayFrom(probe);
    return true;
  };
  const double bow = kBowProbeBase + (IsShip() ? f * (1.0 + kBowProbePerClass * classCode_) : f);
  if (push(GetHullPointToward(kBowPoint, bow))) return true;
  const double shoulder = 1.0 + kShoulderProbe * f;
  if (push(GetHullPointToward(kPortShoulderPoint, shoulder))) return true;
  if (push(GetHullPointToward(kStarboardShoulderPoint, shoulder))) return true;
  return push(GetHullPointToward(kSternPoint, 1.0 + kSternProbe * f));
}

bool CMobileObject::PushOffLand(const IntPoint& probe) {
  if (IsSeaPoint(probe)) return false;
  PushAwayFrom(probe);
  return true;
}

void CMobileObject::PushAwayFrom(const IntPoint& probe) {
  IntPoint centre;
  uint8_t facing = ShoreFacingAt(probe, centre);
  // The push runs from the tile toward where the object is going, not toward the probe.
  const double newX = attitude_ != nullptr ? attitude_->newX : preciseX_;
  const double newY = attitude_ != nullptr ? attitude_->newY : preciseY_;
  C2dVector d(newX - centre.x, newY - centre.y);
  if (facing == kFacingSpitNwSe) facing = d.x >= 0.0 ? 7 : 3;
  else if (facing == kFacingSpitSwNe) facing = d.x >= 0.0 ? 5 : 1;

  if (facing < 8) {
    const double h = attitude_ != nullptr ? attitude_->heading : 0.0;
    bool clockwise = false;
    switch (facing) {
      case 0: clockwise = h >= 180.0; break;
      case 1: clockwise = h <= 45.0 || h > 225.0; break;
      case 2: clockwise = h <= 90.0 || h > 270.0; break;
      case 3: clockwise = h <= 135.0 || h > 315.0; break;
      case 4: clockwise = h < 180.0; break;
      case 5: clockwise = h >= 45.0 && h < 225.0; break;
      case 6: clockwise = h >= 90.0 && h < 270.0; break;
      default: clockwise = h >= 135.0 && h < 315.0; break;
    }
    // Once set, the turn holds, so an object along a coast keeps turning the same way.
    if (kinematics_ != nullptr && kinematics_->pushTurn == 0) kinematics_->pushTurn = clockwise ? 1 : -1;
    // A straight shore pushes straight out from it.
    if (facing == kFacingNorth || facing == kFacingSouth) d.x = 0.0;
    if (facing == kFacingEast || facing == kFacingWest) d.y = 0.0;
  }

  const OutlineSize size = GetOutlineSize();
  const double reach = kHullReachFactor * std::max(size.width, size.height) + kPushReach;
  // Negative when the new position lies farther than the reach from the tile: a pull back.
  d.NormalizeAndScale((reach - Length(d)) / reach);
  ApplyDisplacement(d);
}

int32_t CMobileObject::FindOutlinePointOnLand() const {
  const CWorld* world = SimWorld();
  if (trialOutline_ == nullptr || world == nullptr) return 0;
  // The world's exact sea test asks the land, and finds all sea without one: the land is
  // fetched once for the ten points.
  const CLand* land = SimLand();
  if (land == nullptr) return 0;
  const CPolygon2D& hull = trialOutline_->GetHullPolygon();
  for (uint32_t i = 0; i < COutlineMgr::kHullPointCount; ++i) {
    const DoublePoint& p = hull.GetPoint(i);
    if (!land->IsSeaAt({RoundHalfAway(p.x), RoundHalfAway(p.y)}, 1)) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

void CMobileObject::BounceOffLand(int32_t pointIndex) {
  if (pointIndex < 0 || pointIndex >= static_cast<int32_t>(COutlineMgr::kHullPointCount)) return;
  if (kinematics_ == nullptr || trialOutline_ == nullptr) return;
  KinematicsRecord& k = *kinematics_;
  CMobileContainer* container = SimContainer();
  // The two 16-bit counts subtract as integers, as C computes them.
  const int sinceScrape = static_cast<int>(tickCount_) - static_cast<int>(k.lastScrapeTick);
  if (IsShip() && !IsAiControlled() && sinceScrape > kBounceSoundSpacing) {
    if (container != nullptr) container->PlayEffect(kLandCollisionEffect, GetPrecisePosition());
    k.lastScrapeTick = tickCount_;
  }

  const DoublePoint p = trialOutline_->GetHullPolygon().GetPoint(static_cast<uint32_t>(pointIndex));
  IntPoint centre;
  uint8_t facing = ShoreFacingAt({RoundHalfAway(p.x), RoundHalfAway(p.y)}, centre);
  C2dVector d(p.x - centre.x, p.y - centre.y);
  // A spit's water lies on the side of the tile centre the point is on.
  if (facing == kFacingSpitNwSe) facing = d.x > -kSimTolerance && d.y > -kSimTolerance ? 3 : 7;
  else if (facing == kFacingSpitSwNe) facing = d.x <= -kSimTolerance || d.y >= kSimTolerance ? 5 : 1;
  if (facing < kWaterSide.size()) {
    d.x += kWaterShift * kWaterSide[facing][0];
    d.y += kWaterShift * kWaterSide[facing][1];
  }

  const OutlineSize size = GetOutlineSize();
  const double reach = kHullReachFactor * std::max(size.width, size.height) + kBounceReach;
  const double n = Length(d);
  if (reach > n) d.NormalizeAndScale((reach - n) / (2.0 * reach));

  if (Length(k.step) > kGroundingStep && container != nullptr && container->landCollisionDamage != 0) {
    const bool sternHalf = pointIndex >= 3 && pointIndex <= 7;
    DamageSection(sternHalf ? kSternSection : kBowSection, kGroundingDamage, p);
  }
  AddImpulse(d);
}

void CMobileObject::RedoStep() {
  if (!HasComponents() || kinematics_ == nullptr || attitude_ == nullptr) return;
  SetStepTarget(preciseX_ + 6.0 * kinematics_->step.x, preciseY_ + 6.0 * kinematics_->step.y);
  if (trialOutline_ != nullptr) trialOutline_->Update();
}
