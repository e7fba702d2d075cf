// The behaviour's gunnery and shoal decisions: when the chase guns or a side battery fire, the
// friends kept out of the line of fire, the shot kinds a battery takes in turn, and the sail
// shortened with land ahead.
#include <algorithm>
#include <cmath>

#include "base/VeyraMessage.h"
#include "sim/Behavior.h"
#include "sim/BehaviorGeometry.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/SimContext.h"
#include "sim/World.h"

using behaviour::AngleDegrees;
using behaviour::BowVector;
using behaviour::Delta;
using behaviour::SideB;
using behaviour::ToDouble;

namespace {

// The shot kind (0 ball, 1 grape, 2 chain) each AI level loads after its side volleys in turn.
constexpr int32_t kShotSequences[CBehavior::kMostAiLevel + 1][CBehavior::kShotSequence] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 2, 2, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 2, 0, 2, 0},
    {0, 2, 2, 0, 1, 1, 0, 2}, {0, 2, 2, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1},
};

// A volley of one kind of guns waits this many behaviour ticks for the next of the same kind.
constexpr uint16_t kReload = 32;
// The chasers bear within this of dead ahead or dead astern.
constexpr double kChaserArc = 3.5;
// The side battery's window round the beam, widened by the relative motion.
constexpr double kBeamLow = 85.0, kBeamHigh = 95.0, kWindowPerMotion = 7.5;
constexpr double kMotionScale = 10.0;
// A friend within this of the line of fire holds the guns.
constexpr double kFriendArc = 30.0;
// The side-battery word: selection bytes 41 and 2; side, pattern and the side again above them.
constexpr uint32_t kSideBatterySelection = 0x229;
// The shoal check: a scrape within this many ticks takes in all sail; probes every 64 units.
constexpr uint16_t kRecentScrape = 32;
constexpr double kProbeStep = 64.0;
constexpr int kProbes = 2;
constexpr double kShoalSailPerUnit = 14.0 / 192.0;

bool IsChasing(int32_t fireState) { return fireState == kBowChasers || fireState == kSternChasers; }

}  // namespace

int32_t CBehavior::ShotSequenceEntry(int32_t level, int index) {
  const auto row = static_cast<size_t>(std::clamp(level, 0, kMostAiLevel));
  return kShotSequences[row][static_cast<size_t>(std::clamp(index, 0, kShotSequence - 1))];
}

uint32_t CBehavior::SideBatteryWord(int32_t side, uint32_t pattern) {
  const auto s = static_cast<uint32_t>(side);
  return kSideBatterySelection | (s << 16) | (pattern << 20) | (s << 22);
}

CBehavior::FiringWindow CBehavior::SideWindow(double m) {
  return {m < kSimTolerance ? kBeamLow + kWindowPerMotion * m : kBeamLow,
          m > -kSimTolerance ? kBeamHigh + kWindowPerMotion * m : kBeamHigh};
}

bool CBehavior::FireChasers(CMobileObject* mobile, double distance, double bowAngle) {
  if (IsChasing(fireState_) && age_ <= kReload) return false;
  int32_t battery = kNoBattery;
  if (bowAngle < kChaserArc) battery = kBowChasers;
  else if (bowAngle > 180.0 - kChaserArc) battery = kSternChasers;
  if (battery == kNoBattery || IsFriendInLineOfFire(mobile, bowAngle, distance, battery)) return false;
  Send(CVM_RequestGunFire(mobile->GetId(), battery == kBowChasers ? kBowChaserWord : kSternChaserWord));
  age_ = 0;
  fireState_ = battery;
  return true;
}

bool CBehavior::FireSideBattery(CMobileObject* mobile, CMobileObject* target, double distance, double bowAngle,
                                uint32_t pattern) {
  if (!IsChasing(fireState_) && age_ <= kReload) return false;
  const KinematicsRecord* theirs = target != nullptr ? target->GetKinematics() : nullptr;
  if (theirs == nullptr) return false;
  // Mended: a mobile without its own motion record counts as at rest rather than reading none.
  const KinematicsRecord* ours = mobile->GetKinematics();
  const C2dVector own = ours != nullptr ? ours->lastVelocity : C2dVector{};
  const C2dVector r((own.x - theirs->lastVelocity.x) * kMotionScale, (own.y - theirs->lastVelocity.y) * kMotionScale);
  const double m = std::fabs(r.y) < std::fabs(r.x) ? r.x : r.y;
  const FiringWindow window = SideWindow(m);
  if (!(window.lower < bowAngle && bowAngle < window.upper)) return false;
  const int32_t side = SideB(*mobile, target->GetPrecisePosition()) == -1 ? 1 : 2;
  const int32_t battery = side == 1 ? kPortBattery : kStarboardBattery;
  if (IsFriendInLineOfFire(mobile, bowAngle, distance, battery)) return false;
  fireState_ = battery;
  Send(CVM_RequestGunFire(mobile->GetId(), SideBatteryWord(side, pattern)));
  age_ = 0;
  // The next kind is loaded on the guns themselves once the order has gone.
  if (auto* ship = dynamic_cast<CMobileShip*>(mobile)) {
    const int32_t kind = ShotSequenceEntry(TableLevel(*mobile), shotSequenceIndex_);
    if (ship->GetGuns().SetSideShotType(side, kind))
      shotSequenceIndex_ = static_cast<uint8_t>((shotSequenceIndex_ + 1) % kShotSequence);
  }
  return true;
}

bool CBehavior::IsFriendInLineOfFire(const CMobileObject* mobile, double bowAngle, double distance,
                                     int32_t battery) const {
  const CMobileContainer* container = SimContainer();
  if (container == nullptr || !(distance + 0.5 > 0.0)) return false;
  const double rounded = std::floor(distance + 0.5);
  const auto limit = static_cast<uint32_t>(std::min(rounded, 4294967295.0));
  const IntPoint own = mobile->GetPosition();
  const DoublePoint origin = ToDouble(own);
  const C2dVector bow = Delta(origin, mobile->GetHullPointExact(behaviour::kBow));
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    const CMobileObject* other = container->GetActiveMobile(slot);
    if (other == nullptr || other == mobile) continue;
    // Only a mobile nearer than the target can stand in the way.
    if (!IsWithinRange(own, other->GetPosition(), limit) || mobile->IsEnemy(*other)) continue;
    const double a2 = AngleDegrees(bow, Delta(origin, other->GetHullPointExact(behaviour::kBow)));
    const double a3 = AngleDegrees(bow, Delta(origin, other->GetHullPointExact(behaviour::kStern)));
    // Kept quirk: the bow point is measured against the bow angle, the stern point against the bow.
    if (!(std::fabs(bowAngle - a2) < kFriendArc || a3 < kFriendArc)) continue;
    if (battery == kPortBattery || battery == kStarboardBattery) {
      const int side = SideB(*mobile, other->GetPrecisePosition());
      if (side != (battery == kPortBattery ? -1 : 1)) continue;
    }
    return true;
  }
  return false;
}

bool CBehavior::CheckShoals(CMobileObject* mobile) {
  const KinematicsRecord* k = mobile->GetKinematics();
  if (k != nullptr && static_cast<uint16_t>(mobile->GetTickCount() - k->lastScrapeTick) < kRecentScrape) {
    if (mobile->GetSailSteps() == 0) return false;
    SendFurling(*mobile, 0);
    return true;
  }
  const CWorld* world = SimWorld();
  const CLand* land = SimLand();
  if (world == nullptr || land == nullptr) return false;
  const DoublePoint own = mobile->GetPrecisePosition();
  const C2dVector v = BowVector(*mobile);
  const double l0 = Length(v) + kProbeStep;
  double d = l0;
  for (int probe = 0; probe < kProbes; ++probe, d += kProbeStep) {
    C2dVector reach = v;
    if (Length(reach) != 0.0) reach.NormalizeAndScale(d);
    const IntPoint at{RoundToPosition(own.x + reach.x), RoundToPosition(own.y + reach.y)};
    if (world->IsSeaAt(at, false)) continue;
    IntPoint centre;
    land->GetShoreFacing(at, centre);
    const double x = GetWrappedDistanceRounded(mobile->GetHullPoint(behaviour::kBow), centre) - l0;
    const uint32_t level = x > 0.0 ? static_cast<uint32_t>(std::floor(0.5 + kShoalSailPerUnit * x)) : 0;
    if (mobile->GetSailSteps() <= level) return false;
    SendFurling(*mobile, level);
    return true;
  }
  return false;
}
