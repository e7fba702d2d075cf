// The ambient whale of the open sea: it rises, swims with a wobble, and breaches and dives away.
#include "sim/Whale.h"

#include <cmath>

#include "base/Trig.h"
#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "sim/SimHost.h"

namespace {

// Runs a sea creature whose life is one pass of a depth counter: up until it surfaces, held there
// while its age counts, then down to zero, where it is flagged for removal. Update drives all of
// this, one step per call. DamageSection and HitCrew affect its timing by resetting the age, and
// the world is told when the object is destroyed.
constexpr uint32_t kReach = 1;
constexpr uint8_t kAiLevel = 3;
// The wobble's full swing, and its period in ticks: the amplitude is refreshed twice a period.
constexpr double kWobbleAmplitude = 11.125 * kPi / 180.0;
constexpr uint32_t kWobblePeriod = 32;
constexpr uint32_t kWobbleRefresh = 16;
// The depth runs 0..255 over half a turn of the sine: 2 - |sin(depth x pi / 256)|.
constexpr double kDepthScale = 0.00390625;
// The behaviour's engage range: no target ever lies this near, so it never engages.
constexpr uint32_t kNeverEngage = 1;
constexpr double kProbeFactor = 1.0;
constexpr uint8_t kSailSteps = 13;
// Container effects.
constexpr uint32_t kHarpoonHitEffect = 9;
constexpr uint32_t kBreachEffect = 10;

}  // namespace

CWhale::CWhale(uint16_t id, int32_t classCode, double startHeading)
    : CMobileObject(id, classCode, kReach, kAiLevel, true), startHeading_(startHeading) {}

CWhale::~CWhale() {
  if (CWorld* world = SimWorld()) world->OnWhaleDestroyed();
}

bool CWhale::CreateComponents(int32_t mode) {
  const bool made = CMobileObject::CreateComponents(mode);
  wobbleAmplitude_ = kWobbleAmplitude;
  wobble_ = 0.0f;
  SetHeading(startHeading_);
  if (CBehavior* behaviour = GetBehavior()) behaviour->SetEngageRange(kNeverEngage);
  return made;
}

bool CWhale::Update(int32_t flag) {
  if (!HasComponents()) return false;
  ComputeTurnRate();
  if (CBehavior* behaviour = GetBehavior()) {
    behaviour->UpdateGoal(GetPosition(), true);
    behaviour->Tick(this);
  }

  // k runs 0..31, one full sine turn. The amplitude changes only at k = 0 and 16, where the sine
  // is zero, so a new size causes no jump in the swing. At size 1, k = 8 gives the full 11.125
  // degrees, in radians.
  const uint32_t k = GetTickCount() % kWobblePeriod;
  if (k % kWobbleRefresh == 0) wobbleAmplitude_ = size_ * kWobbleAmplitude;
  wobble_ = static_cast<float>(wobbleAmplitude_ * trig::Sin(k * 0.03125 * kTwoPi));

  if (diveStep_ == 0) {
    ++age_;
    const bool dying = MeanIntegrity() < kDyingIntegrity;
    if (age_ > kSurfaceTicks || dying) {
      // The nonzero step also closes this block, so the sound and message come once per dive.
      diveStep_ = -1;
      const CMobileObject* player = SimPlayerMobile();
      const HullRecord* hull = GetHull();
      if (dying && player != nullptr && hull != nullptr && hull->lastHitter == player->GetId())
        Host().ShowStatusMessage(kKilledText, kStatusTextBase);
      Host().PlaySound({kBreachSound});
    }
  }
  if (diveStep_ != 0) {
    depthValue_ = 2.0 - std::fabs(trig::Sin(depth_ * kDepthScale * kPi));
    const bool surfacedNow = depthValue_ < kSurfacedDepthValue;
    // Only the change from submerged to surfaced stops the motion. When a dive starts, surfaced_
    // is still 1, so the step of -1 survives.
    if (surfacedNow && surfaced_ == 0) diveStep_ = 0;
    surfaced_ = surfacedNow ? 1 : 0;
    depth_ = static_cast<uint8_t>(depth_ + diveStep_);
    if (depth_ == 0) SetFlags(mobileflag::kPendingRemoval);
  }

  DriveAlongHeading(size_, kProbeFactor);
  return CMobileObject::Update(flag);
}

// Rounds to the nearest step: size 0.5 gives 6.5, so 7.
uint8_t CWhale::GetSailSteps() const { return static_cast<uint8_t>(std::floor(size_ * kSailSteps + 0.5)); }

bool CWhale::DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) {
  if (!CMobileObject::DamageSection(section, damage, point)) return false;
  // Restarts the stay at the surface; a dive under way goes on, since Update reads the age only
  // while diveStep_ is 0.
  age_ = 0;
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(damage != 0 ? kBreachEffect : kHarpoonHitEffect, point);
  return true;
}

bool CWhale::HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  age_ = 0;
  if (!CMobileObject::HitCrew(section, projectile, point)) return false;
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kBreachEffect, point);
  return true;
}
