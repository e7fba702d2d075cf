// The AI of one computer-steered mobile: the part of its state the rest of the simulation reads.
#pragma once

#include <cstdint>

#include "base/Geometry.h"

class CMobileObject;

// Tactics and modes keep the names and numbers the behaviour tables use.
enum BehaviorTactic : uint32_t { Rake = 0, SideOn = 1, Ram = 2, LineOfBattle = 3, Circling = 4 };
enum BehaviorMode : uint32_t { Route = 0, Follow = 1, Hunt = 2, Evade = 3, Ambient = 4 };
enum BehaviorAction : uint32_t { Target = 1, Defend = 2, Flee = 3, Status = 4 };

// Holds only ids of other mobiles, resolved through the game object each time.
class CBehavior {
 public:
  static constexpr uint32_t kDefaultEngageRange = 640;
  static constexpr uint16_t kDefaultRetargetPeriod = 32;

  // The mode code is stored and read by nothing.
  CBehavior(int32_t modeCode, uint32_t tactic, bool tradeWilling);
  virtual ~CBehavior() = default;

  // True when the range is 100 or more.
  bool SetEngageRange(uint32_t range);
  // Mode Route with the first waypoint's wait; a merchant also turns to Status and stops trading.
  void StartRoute(int32_t wait, bool merchant);
  // True when the id names a mobile.
  bool SetTarget(uint16_t id, bool pursue, uint16_t countdown);
  // Scales the retarget period by the AI level; false (nothing changed) above level 6.
  bool ApplyAiLevel(CMobileObject* mobile, int32_t level);
  // 4 when the target resolves as a ship within the engage range, else 3.
  int32_t GetEngagementState(const CMobileObject* mobile);
  void SetTactic(const CMobileObject* mobile, uint32_t tactic) {
    (void)mobile;
    tactic_ = tactic;
  }
  void SetModeAndAction(uint32_t mode, uint32_t action) {
    mode_ = mode;
    action_ = action;
  }

  // Stand-in until AI behaviour: modes, actions and target choice lands.
  // The mode-driven tick; true when the route logic sent a furling order. Sailing ships call it
  // as TickSailing, boats and beasts as Tick.
  bool Tick(CMobileObject* mobile) {
    static_cast<void>(mobile);
    return false;
  }
  bool TickSailing(CMobileObject* mobile) { return Tick(mobile); }
  // The engaged warship's step.
  void TickShip(CMobileObject* mobile) { static_cast<void>(mobile); }
  // Refreshes the goal point the manoeuvres steer for.
  void UpdateGoal(const IntPoint& selfPosition, bool direct) {
    static_cast<void>(selfPosition);
    static_cast<void>(direct);
  }
  // The target as any mobile; false, and a stale id reset, when it does not resolve.
  bool GetTargetMobile(CMobileObject*& out) {
    out = nullptr;
    return false;
  }
  // End of stand-in.

  uint16_t GetTargetId() const { return targetId_; }
  uint32_t GetEngageRange() const { return engageRange_; }
  uint32_t GetTactic() const { return tactic_; }
  uint32_t GetMode() const { return mode_; }
  uint32_t GetAction() const { return action_; }
  int32_t GetWaypointWait() const { return waypointWait_; }
  void SetWaypointWait(int32_t wait) { waypointWait_ = wait; }
  uint16_t GetRetargetPeriod() const { return retargetPeriod_; }
  bool IsTradeWilling() const { return tradeWilling_ != 0; }

  // Stand-in until AI behaviour: modes, actions and target choice lands.
  // The ranges of the fit-out's three elevations (rig guns, side guns, chasers) over the base
  // ranges of ball, grape and ball; true when all three exceed 50.
  bool SetFiringRanges(const double elevation[3]);
  double GetFiringRange(int i) const { return i >= 0 && i < 3 ? firingRanges_[i] : 0.0; }
  // End of stand-in.

  // Stand-in until AI behaviour: modes, actions and target choice lands.
  // A shot of the attacker struck the behaviour's mobile (the shot's damage, that mobile's
  // nation); the reaction comes with the behaviour.
  void OnAttacked(uint16_t attackerId, uint16_t damage, int32_t nation) {
    static_cast<void>(attackerId);
    static_cast<void>(damage);
    static_cast<void>(nation);
  }
  // End of stand-in.

 private:
  int32_t modeCode_;
  int32_t waypointWait_ = 0;
  uint16_t retargetPeriod_ = kDefaultRetargetPeriod;
  uint16_t retargetCountdown_ = kDefaultRetargetPeriod;
  uint8_t pursue_ = 0;
  uint8_t tradeWilling_;
  uint32_t engageRange_ = kDefaultEngageRange;
  uint32_t tactic_;
  uint32_t mode_ = Ambient;
  uint32_t action_ = Target;
  uint16_t targetId_ = 0xFFFF;
  // Stand-in until AI behaviour: modes, actions and target choice lands.
  double firingRanges_[3] = {0.0, 0.0, 0.0};
  // End of stand-in.
};
