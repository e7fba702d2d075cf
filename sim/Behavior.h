// The AI of one computer-steered mobile: its modes, actions and target, the manoeuvres that turn
// them into steering, and its gunnery and sail decisions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Geometry.h"

class CMobileObject;
class CVeyraMessage;

// Tactics and modes keep the names and numbers the behaviour tables use.
enum BehaviorTactic : uint32_t { Rake = 0, SideOn = 1, Ram = 2, LineOfBattle = 3, Circling = 4 };
enum BehaviorMode : uint32_t { Route = 0, Follow = 1, Hunt = 2, Evade = 3, Ambient = 4 };
enum BehaviorAction : uint32_t { Target = 1, Defend = 2, Flee = 3, Status = 4 };
// The batteries of the fire state and the line-of-fire test.
enum BehaviorBattery : int32_t { kNoBattery = -1, kPortBattery = 0, kStarboardBattery = 1, kBowChasers = 2, kSternChasers = 3 };

// Holds only ids of other mobiles, resolved through the container each time; a stale id is reset
// on the spot. Every decision leaves as a game message for its own mobile (heading, rudder,
// furling, gunfire), the way the player's orders do. The only things it changes directly are the
// shot kind of its own batteries, its own route, and the behaviour fields of allies it rallies.
class CBehavior {
 public:
  static constexpr uint32_t kDefaultEngageRange = 640;
  static constexpr uint16_t kDefaultRetargetPeriod = 32;
  // The tables indexed by the AI level have rows 0..6: a higher level is clamped to 6.
  static constexpr int32_t kMostAiLevel = 6;
  static constexpr int kNations = 14;
  static constexpr int kTacticCycle = 5;
  static constexpr int kShotSequence = 8;
  // The countdown a rally or a friendly hook gives the new target.
  static constexpr uint16_t kRallyCountdown = 4800;

  // The mode code is stored and read by nothing.
  CBehavior(int32_t modeCode, uint32_t tactic, bool tradeWilling);
  virtual ~CBehavior() = default;

  // --- Set-up ---------------------------------------------------------------------------------
  // The ranges of the fit-out's three elevations (rig guns, side guns, chasers) over the base
  // ranges of ball, grape and ball; true when all three exceed 50.
  bool SetFiringRanges(const double elevation[3]);
  // Mode Route with the first waypoint's wait; a merchant also turns to Status and stops trading.
  void StartRoute(int32_t wait, bool merchant);
  void ClearWait() { waypointWait_ = 0; }
  // True when the range is 100 or more.
  bool SetEngageRange(uint32_t range);
  void SetMode(uint32_t mode) { mode_ = mode; }
  void SetModeAndAction(uint32_t mode, uint32_t action) {
    mode_ = mode;
    action_ = action;
  }
  void SetTactic(const CMobileObject* mobile, uint32_t tactic) {
    (void)mobile;
    tactic_ = tactic;
  }
  // True when the id names a mobile; a countdown of 0 reloads with the period.
  bool SetTarget(uint16_t id, bool pursue, uint16_t countdown);
  // Follow (and defend) a ship; true when the id names one.
  bool SetFollow(uint16_t id);
  // Scales the retarget period by the AI level; false (nothing changed) above level 6.
  bool ApplyAiLevel(CMobileObject* mobile, int32_t level);

  // --- Queries --------------------------------------------------------------------------------
  // The target as any mobile, or as a ship; the followed ship. False, and a stale id reset,
  // when it does not resolve.
  bool GetTargetMobile(CMobileObject*& out);
  bool GetTargetShip(CMobileObject*& out);
  bool GetFollowedShip(CMobileObject*& out);
  // 4 when the target resolves as a ship within the engage range, else 3.
  int32_t GetEngagementState(const CMobileObject* mobile);

  // --- Per-tick entry points ------------------------------------------------------------------
  // The mode-driven tick; true when the route logic sent a furling order. Sailing ships call it
  // as TickSailing, boats and beasts as Tick.
  bool Tick(CMobileObject* mobile);
  bool TickSailing(CMobileObject* mobile) { return Tick(mobile); }
  // The engaged warship's step, driven by its action.
  void TickShip(CMobileObject* mobile);
  // Refreshes the goal point the manoeuvres steer for; on odd mission ticks only.
  void UpdateGoal(const IntPoint& selfPosition, bool direct);

  // --- Reactions ------------------------------------------------------------------------------
  // A shot of the attacker struck the behaviour's mobile (the shot's damage, that mobile's nation).
  void OnAttacked(uint16_t attackerId, uint16_t damage, int32_t nation);
  // Every nearby mobile of the nation with a behaviour hunts the attacker, bar merchants on a route.
  void RallyNation(uint16_t attackerId, int32_t nation);

  // --- Target choice, timers and the action machine (public for their tests) ---------------------
  // The nearest enemy strictly inside the radius, lower slot first on a tie; the countdown reloads.
  void ChooseTarget(CMobileObject* mobile, uint32_t radius);
  // Every 480 mission ticks: the tactic cycle, a lost escortee, a new look for a target.
  void UpdateAction(CMobileObject* mobile);
  // Mode Ambient: hunt a hostile target it may hunt, or wander.
  void ReactToTarget(CMobileObject* mobile);

  // --- Gunnery (BehaviorGunnery.cpp) ------------------------------------------------------------
  bool FireChasers(CMobileObject* mobile, double distance, double bowAngle);
  bool FireSideBattery(CMobileObject* mobile, CMobileObject* target, double distance, double bowAngle, uint32_t pattern);
  bool IsFriendInLineOfFire(const CMobileObject* mobile, double bowAngle, double distance, int32_t battery) const;
  // A sail order sent when it ran aground lately or land lies ahead.
  bool CheckShoals(CMobileObject* mobile);
  // The side battery's firing window over the bow angle, by the larger component of the
  // relative velocity (x 10): strictly between lower and upper.
  struct FiringWindow {
    double lower, upper;
  };
  static FiringWindow SideWindow(double relativeMotion);
  // The AI level's tables.
  static uint32_t TacticCycleEntry(int32_t level, int index);
  static int32_t ShotSequenceEntry(int32_t level, int index);
  // The second words of the chaser and side-battery volleys.
  static constexpr uint32_t kBowChaserWord = 0x47EA9;
  static constexpr uint32_t kSternChaserWord = 0x87EA9;
  static uint32_t SideBatteryWord(int32_t side, uint32_t pattern);

  // --- Steering (BehaviorSteering.cpp) ----------------------------------------------------------
  // The collision avoidance, then the heading order when steer is set.
  void Steer(bool steer, CMobileObject* mobile, double heading, int direction);
  bool FollowRoute(CMobileObject* mobile, double& heading, int& direction, bool& furled);
  bool HuntTarget(CMobileObject* mobile, double& heading, int& direction);
  bool EvadeTarget(CMobileObject* mobile, double& heading, int& direction);
  bool Attack(CMobileObject* mobile, double& heading, int& direction);
  bool DefendEscortee(CMobileObject* mobile, double& heading, int& direction);
  bool FollowLeader(CMobileObject* leader, CMobileObject* mobile, double range, double& heading, int& direction);
  bool TakeStation(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading, int& direction);
  bool RakeTarget(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading, int& direction);
  bool Circle(CMobileObject* mobile, double bowAngle, const C2dVector& goal, double& heading, int& direction);
  // The station by a ship's hull, seen along the reference vector; the aspect in degrees.
  void GetStationPoint(DoublePoint& point, const CMobileObject& ship, const C2dVector& reference, bool portSide,
                       double& aspect) const;

  // --- State ------------------------------------------------------------------------------------
  uint16_t GetTargetId() const { return targetId_; }
  uint16_t GetFollowedId() const { return followedId_; }
  uint32_t GetEngageRange() const { return engageRange_; }
  uint32_t GetTactic() const { return tactic_; }
  uint32_t GetMode() const { return mode_; }
  uint32_t GetAction() const { return action_; }
  int32_t GetWaypointWait() const { return waypointWait_; }
  void SetWaypointWait(int32_t wait) { waypointWait_ = wait; }
  uint16_t GetRetargetPeriod() const { return retargetPeriod_; }
  uint16_t GetRetargetCountdown() const { return retargetCountdown_; }
  uint16_t GetAge() const { return age_; }
  int32_t GetFireState() const { return fireState_; }
  uint8_t GetShotSequenceIndex() const { return shotSequenceIndex_; }
  uint8_t GetTacticCycleIndex() const { return tacticCycleIndex_; }
  bool IsPursuing() const { return pursue_ != 0; }
  bool IsTradeWilling() const { return tradeWilling_ != 0; }
  double GetAnger(int nation) const { return nation >= 0 && nation < kNations ? anger_[static_cast<std::size_t>(nation)] : 0.0; }
  const IntPoint& GetGoalPoint() const { return goal_; }
  double GetFiringRange(int i) const { return i >= 0 && i < 3 ? firingRanges_[static_cast<std::size_t>(i)] : 0.0; }

  // The AI level of a mobile as the tables read it: 0..6.
  static int32_t TableLevel(const CMobileObject& mobile);

 private:
  // The decision leaves through the game's sender for AI orders.
  static void Send(const CVeyraMessage& message);
  static void SendFurling(const CMobileObject& mobile, uint32_t level);
  // The age and countdown every behaviour tick runs first.
  void RunTimers(CMobileObject* mobile);
  // The mobile of an id, resetting the id when it does not resolve.
  static CMobileObject* Resolve(uint16_t& id, bool shipOnly);

  std::array<double, 3> firingRanges_{0.0, 0.0, 0.0};
  int32_t waypointWait_ = 0;
  uint16_t retargetPeriod_ = kDefaultRetargetPeriod;
  uint16_t retargetCountdown_ = kDefaultRetargetPeriod;
  uint16_t age_ = 32;
  int32_t fireState_ = kNoBattery;
  uint8_t pursue_ = 0;
  uint8_t tradeWilling_;
  std::array<double, kNations> anger_{};
  uint8_t shotSequenceIndex_ = 0;
  uint8_t tacticCycleIndex_ = 0;
  uint32_t engageRange_ = kDefaultEngageRange;
  uint32_t tactic_;
  uint32_t mode_ = Ambient;
  uint32_t action_ = Target;
  uint16_t targetId_ = 0xFFFF;
  uint16_t followedId_ = 0xFFFF;
  IntPoint goal_{0, 0};
  int32_t modeCode_;
};
