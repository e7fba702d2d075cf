// The firing patterns a gun crew runs: the selected guns fired over the following ticks in one of
// four orders, as fast as the men on each side's guns allow.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "sim/ShipControlState.h"

class CMobileShip;
class CProjectileLaunchers;

// Pattern types.
enum FiringPatternType : uint32_t { kOneVolley = 0, kTwoVolleys = 1, kRippleUp = 2, kRippleDown = 3 };
// Sides: bit 1 port, bit 2 starboard.
enum FiringSide : uint32_t { kFirePort = 1, kFireStarboard = 2, kFireBoth = 3 };

class CFiringPattern {
 public:
  // A side's readiness above this lets it step.
  static constexpr double kReadyThreshold = 0.05;
  // What a side's readiness grows a tick by a full gun crew.
  static constexpr double kReadinessPerTick = 0.0625;
  // A ripple steps on the crew ticks that leave this remainder by 3.
  static constexpr uint16_t kRippleTick = 2;
  // The most guns one ripple step fires; the starboard walk stops there.
  static constexpr int kMostRippleGuns = 6;

  explicit CFiringPattern(CProjectileLaunchers& guns) : guns_(&guns) {}

  // Both sides pending, no steps done, the first volley due, and the steps of the type: 1, 2,
  // or a ripple's hull positions from its first selected gun to its last (none: no steps).
  void Start(CMobileShip& ship, const GunSlotSelection& selection, uint32_t type, uint32_t sides);
  // The second volley of a two-volley pattern, once both sides have fired the first: the odd
  // positions, from readiness 0 again. Nothing while a side still has the first to fire.
  void NextVolley();
  // One tick: each side not yet ready gets readier by its share of men on its guns, or, with no
  // men there, is left out; a ready side steps (a ripple only on every third crew tick). True
  // when the pattern has ended.
  bool Tick(double portShare, double starboardShare, uint16_t crewTick);
  // One step of the sides in the mask (bit 1 port, bit 2 starboard); true when the pattern has
  // ended.
  bool Step(uint32_t mask);

  uint32_t GetType() const { return type_; }
  uint32_t GetSides() const { return sides_; }
  const GunSlotSelection& GetSelection() const { return selection_; }
  double GetPortReadiness() const { return portReadiness_; }
  double GetStarboardReadiness() const { return starboardReadiness_; }
  bool IsPortPending() const { return portPending_ != 0; }
  bool IsStarboardPending() const { return starboardPending_ != 0; }
  bool IsEvenVolley() const { return evenVolley_ != 0; }
  int32_t GetSteps() const { return steps_; }
  int32_t GetPortStepsDone() const { return portStepsDone_; }
  int32_t GetStarboardStepsDone() const { return starboardStepsDone_; }
  int32_t GetFirstPosition() const { return firstPosition_; }
  int32_t GetLastPosition() const { return lastPosition_; }
  int32_t GetPortPosition() const { return portPosition_; }
  int32_t GetStarboardPosition() const { return starboardPosition_; }

 private:
  bool Takes(int slot) const;
  void FireVolley(uint32_t mask);
  void FireRipple(uint32_t mask);
  bool HasEnded() const;

  uint32_t type_ = kOneVolley;
  double portReadiness_ = 0.0;
  double starboardReadiness_ = 0.0;
  CMobileShip* ship_ = nullptr;
  CProjectileLaunchers* guns_;
  uint8_t portPending_ = 0;
  uint8_t starboardPending_ = 0;
  uint8_t evenVolley_ = 1;
  int32_t firstPosition_ = 0;
  int32_t lastPosition_ = 0;
  int32_t portPosition_ = 0;
  int32_t starboardPosition_ = 0;
  int32_t positionStep_ = -1;
  uint32_t sides_ = 0;
  int32_t portStepsDone_ = 0;
  int32_t starboardStepsDone_ = 0;
  int32_t steps_ = 0;
  GunSlotSelection selection_{};
};

// A crew's running patterns, in the order they were started; it owns them.
class CFiringPatterns {
 public:
  // Every running pattern of the type goes, except that an identical two-volley order (the same
  // selection) fires the second volley of the running one instead of starting anew. Returns
  // true; false (nothing changed) for a type or sides outside 0..3 and 1..3.
  bool Start(CMobileShip& ship, CProjectileLaunchers& guns, const GunSlotSelection& selection, uint32_t type,
             uint32_t sides);
  // One tick of every pattern in order; the ended ones are deleted.
  void Tick(double portShare, double starboardShare, uint16_t crewTick);

  size_t GetCount() const { return patterns_.size(); }
  // The pattern at an index in start order, or null.
  const CFiringPattern* GetAt(size_t index) const;

 private:
  std::list<std::unique_ptr<CFiringPattern>> patterns_;
};
