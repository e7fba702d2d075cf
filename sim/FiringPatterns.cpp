// The firing patterns a gun crew runs: the selected guns fired over the following ticks in one of
// four orders, as fast as the men on each side's guns allow.
#include "sim/FiringPatterns.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "sim/MobileShip.h"
#include "sim/ProjectileLauncher.h"
#include "sim/SimMath.h"

namespace {

constexpr uint32_t kPortBit = kFirePort;
constexpr uint32_t kStarboardBit = kFireStarboard;
constexpr int kMostPatternType = kRippleDown;

bool IsRipple(uint32_t type) { return type == kRippleUp || type == kRippleDown; }
bool IsOdd(int v) { return (v & 1) != 0; }

// A pending side counted as done with all its steps; false when it was not pending.
bool LeaveOut(uint8_t& pending, int32_t& done, int32_t steps) {
  if (pending == 0) return false;
  pending = 0;
  done = std::max(done, steps);
  return true;
}

// The chasers' volleys go by their slot's parity, every other gun's by its place on the hull.
bool VolleyByHullPosition(int slot) {
  return slot < gun::kBowChaserSlots || (slot >= gun::kCarronadeSlots && slot < gun::kSternChaserSlots);
}

}  // namespace

// --- One pattern ---------------------------------------------------------------------------------

bool CFiringPattern::Takes(int slot) const {
  return selection_[static_cast<size_t>(slot)] != 0 && guns_->GetGun(slot) != nullptr;
}

void CFiringPattern::Start(CMobileShip& ship, const GunSlotSelection& selection, uint32_t type, uint32_t sides) {
  type_ = type;
  ship_ = &ship;
  selection_ = selection;
  sides_ = sides;
  portPending_ = starboardPending_ = 1;
  portStepsDone_ = starboardStepsDone_ = 0;
  evenVolley_ = 1;
  portReadiness_ = starboardReadiness_ = 0.0;
  if (type == kOneVolley) steps_ = 1;
  else if (type == kTwoVolleys) steps_ = 2;
  if (!IsRipple(type)) return;
  int lowest = -1;
  int highest = -1;
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) {
    if (!Takes(slot)) continue;
    const int position = guns_->GetGun(slot)->GetPosition();
    if (lowest < 0 || position < lowest) lowest = position;
    if (position > highest) highest = position;
  }
  if (lowest < 0) {
    // Made safe: a ripple over no gun takes no steps and ends at its first step.
    lowest = highest = 0;
    steps_ = 0;
  } else {
    steps_ = highest - lowest + 1;
  }
  positionStep_ = type == kRippleUp ? 1 : -1;
  firstPosition_ = type == kRippleUp ? lowest : highest;
  lastPosition_ = type == kRippleUp ? highest : lowest;
  portPosition_ = starboardPosition_ = firstPosition_;
}

void CFiringPattern::NextVolley() {
  if (portPending_ != 0 || starboardPending_ != 0) return;
  evenVolley_ = 0;
  portPending_ = starboardPending_ = 1;
  portReadiness_ = starboardReadiness_ = 0.0;
}

bool CFiringPattern::Tick(double portShare, double starboardShare, uint16_t crewTick) {
  // Readiness is noted before this tick's growth: a side steps on the tick after it passed the
  // threshold.
  const bool portReady = portReadiness_ > kReadyThreshold;
  const bool starboardReady = starboardReadiness_ > kReadyThreshold;
  if (!portReady) portReadiness_ += portShare * kReadinessPerTick;
  if (!starboardReady) starboardReadiness_ += starboardShare * kReadinessPerTick;
  // Mended: a side with no men on its guns never gets ready, and the pattern waited for it for
  // good, its loaded guns held and an identical two-volley order swallowed; such a side is left
  // out of the pattern, which ends with the other side's steps.
  const bool portLeftOut = !portReady && portShare <= kSimTolerance && LeaveOut(portPending_, portStepsDone_, steps_);
  const bool starboardLeftOut =
      !starboardReady && starboardShare <= kSimTolerance && LeaveOut(starboardPending_, starboardStepsDone_, steps_);
  if ((portLeftOut || starboardLeftOut) && HasEnded()) return true;
  if (!portReady && !starboardReady) return false;
  if (IsRipple(type_) && crewTick % 3 != kRippleTick) return false;
  return Step((portReady ? kPortBit : 0u) | (starboardReady ? kStarboardBit : 0u));
}

bool CFiringPattern::Step(uint32_t mask) {
  if (mask == (kPortBit | kStarboardBit)) {
    if (portPending_ == 0) mask &= ~kPortBit;
    if (starboardPending_ == 0) mask &= ~kStarboardBit;
  }
  if (!((portPending_ != 0 && (mask & kPortBit) != 0) || (starboardPending_ != 0 && (mask & kStarboardBit) != 0)))
    return false;
  if (IsRipple(type_)) {
    FireRipple(mask);
  } else {
    FireVolley(mask);
    if ((mask & kPortBit) != 0) {
      portPending_ = 0;
      ++portStepsDone_;
    }
    if ((mask & kStarboardBit) != 0) {
      starboardPending_ = 0;
      ++starboardStepsDone_;
    }
  }
  return HasEnded();
}

void CFiringPattern::FireVolley(uint32_t mask) {
  // Mask 1 walks the even slots, mask 2 the odd ones, mask 3 every slot.
  const int first = (mask & kPortBit) != 0 ? 0 : 1;
  const int stride = mask == (kPortBit | kStarboardBit) ? 1 : 2;
  for (int slot = first; slot < CProjectileLaunchers::kSlots; slot += stride) {
    if (!Takes(slot)) continue;
    if (type_ == kTwoVolleys) {
      const int parityOf = VolleyByHullPosition(slot) ? guns_->GetGun(slot)->GetPosition() : slot;
      if (IsOdd(parityOf) == (evenVolley_ != 0)) continue;
    }
    ship_->FireGun(slot, type_);
  }
}

void CFiringPattern::FireRipple(uint32_t mask) {
  int fired = 0;
  // One side's step: its selected guns at its position (the walk stops once the step has fired
  // most guns), then its count, its pending mark and its next position.
  auto side = [&](int first, int most, int32_t& position, int32_t& done, uint8_t& pending) {
    for (int slot = first; slot < CProjectileLaunchers::kSlots && fired < most; slot += 2) {
      if (!Takes(slot) || guns_->GetGun(slot)->GetPosition() != position) continue;
      ship_->FireGun(slot, type_);
      ++fired;
    }
    ++done;
    pending = done < steps_ ? 1 : 0;
    position += positionStep_;
  };
  // Only the starboard walk is held to the six guns, the port guns counted in.
  if ((mask & kPortBit) != 0) side(0, CProjectileLaunchers::kSlots, portPosition_, portStepsDone_, portPending_);
  if ((mask & kStarboardBit) != 0)
    side(1, kMostRippleGuns, starboardPosition_, starboardStepsDone_, starboardPending_);
}

bool CFiringPattern::HasEnded() const {
  switch (sides_) {
    case kFirePort: return portStepsDone_ >= steps_;
    case kFireStarboard: return starboardStepsDone_ >= steps_;
    default: return portStepsDone_ >= steps_ && starboardStepsDone_ >= steps_;
  }
}

// --- A crew's patterns ---------------------------------------------------------------------------

bool CFiringPatterns::Start(CMobileShip& ship, CProjectileLaunchers& guns, const GunSlotSelection& selection,
                            uint32_t type, uint32_t sides) {
  if (type > static_cast<uint32_t>(kMostPatternType) || sides < kFirePort || sides > kFireBoth) return false;
  bool repeated = false;
  for (auto it = patterns_.begin(); it != patterns_.end();) {
    CFiringPattern& running = **it;
    if (running.GetType() != type) {
      ++it;
      continue;
    }
    if (type == kTwoVolleys && running.GetSelection() == selection) {
      running.NextVolley();
      repeated = true;
      ++it;
      continue;
    }
    it = patterns_.erase(it);
  }
  if (repeated) return true;
  auto pattern = std::make_unique<CFiringPattern>(guns);
  pattern->Start(ship, selection, type, sides);
  patterns_.push_back(std::move(pattern));
  return true;
}

void CFiringPatterns::Tick(double portShare, double starboardShare, uint16_t crewTick) {
  for (auto it = patterns_.begin(); it != patterns_.end();) {
    if ((*it)->Tick(portShare, starboardShare, crewTick)) it = patterns_.erase(it);
    else ++it;
  }
}

const CFiringPattern* CFiringPatterns::GetAt(size_t index) const {
  if (index >= patterns_.size()) return nullptr;
  return std::next(patterns_.begin(), static_cast<std::ptrdiff_t>(index))->get();
}
