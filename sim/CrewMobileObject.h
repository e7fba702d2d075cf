// The crew of a mobile: its men, their five jobs and the helm orders they carry out.
#pragma once

#include <array>
#include <cstdint>

class CMobileObject;
class CProjectile;

// Jobs, the indexes of the shares; the idle men answer as job 5 where a job is asked for.
enum CrewJob : int {
  kJobPortGuns = 0,
  kJobStarboardGuns = 1,
  kJobSailors = 2,
  kJobRepair = 3,
  kJobMarines = 4,
  kJobIdle = 5,
};
// Crew locations, the first argument of TakeMen (a numbering of their own).
enum CrewLocation : int { kAtGuns = 0, kAtSails = 1, kAtRepair = 2, kAtMarines = 3, kIdle = 4 };
// Repair priorities: what the repairers mend.
enum RepairPriority : uint32_t { kRepairAll = 0, kRepairGuns = 1, kRepairSails = 2, kRepairHull = 3 };

// The most men the ship of a class can carry: the crew capacity of the class's crew table
// (classes 0..9; the others carry 100).
uint16_t GetCrewCapacityOfClass(int32_t classCode);

// Every operation takes any argument: a job outside 0..4, a location outside 0..4, any number of
// men, a heading past 360 or a priority past 3 never reaches outside the shares; what makes no
// sense is ignored.
class CCrewMobileObject {
 public:
  static constexpr int kJobs = 5;
  // The share of the capacity that moves between a job and the idle men in one tick.
  static constexpr double kMoveStep = 0.01;

  // No men, not ready, no helm order, every level 0.
  CCrewMobileObject(CMobileObject* owner, uint16_t capacity, uint16_t jobRows);
  virtual ~CCrewMobileObject() = default;
  CCrewMobileObject(const CCrewMobileObject&) = delete;
  CCrewMobileObject& operator=(const CCrewMobileObject&) = delete;

  // --- Virtual operations -------------------------------------------------------------------
  // Sets the rates and levels of a skill (0..4; 5 and more work at the full rates) and makes the
  // crew ready: all men aboard in the starting split, the helm on the ship's heading.
  virtual void SetSkill(int32_t skill);
  // Every man aboard; a player's men all idle, an AI crew in its class's starting split.
  virtual void ResetJobs();
  // One tick of crew work: helm, repair, men moving between jobs; true when men moved.
  virtual bool Tick();
  // The share of the capacity wanted on a job (cut to 0..1); true for a job this crew works.
  virtual bool SetJobTarget(int32_t job, double share);
  // All five targets at once, without the job sounds.
  void SetJobTargets(const std::array<double, kJobs>& shares);
  // Men aboard.
  virtual uint32_t GetMen() const { return men_; }
  // A new ordered heading; with a direction (+1 to starboard, -1 to port) and active, a turn
  // order that way. True when a turn order was made active.
  virtual bool SetHelmOrder(double heading, int32_t direction, bool active);
  // The "Sailors" upgrade level; -1 for a crew without sail work.
  virtual int32_t GetSailorsLevel() const { return -1; }
  // Loses n men at a location; false (nothing changed) when there are not so many there.
  virtual bool TakeMen(int32_t location, uint32_t n, int32_t side, uint16_t attackerId);
  // The lead heading and slow zone of the turn order.
  void HelmStep();
  // One tick of repair work; true when every repair that ran succeeded.
  virtual bool Repair();

  // --- Men ----------------------------------------------------------------------------------
  // Men aboard, cut to the capacity, all of them idle (a carried-over crew).
  void SetMen(uint32_t n);
  // Takes n men aboard as idle men, up to the capacity; false when they did not all fit.
  bool AddMen(uint32_t n);
  // The current share of a job 0..4, or the idle share for job 5; never below the tolerance.
  double GetJobFraction(int32_t job) const;
  // floor(capacity x share + 0.5) of a job 0..4, or of the idle men for job 5; 0 for others.
  uint32_t GetMenOnJob(int32_t job) const;
  // Everybody dies; returns how many.
  uint32_t KillAll();
  // Marines lost in a boarding: a share of those on the job, at least one; returns how many of
  // those wanted were not there.
  uint32_t KillMarines(double share, uint16_t attackerId);
  // The tally of n men lost to an attacker (the player's losses and kills).
  void LoseMen(uint32_t n, uint16_t attackerId);
  // A shot's casualties (3 for grape, 2 for chain, else 1) at a location, or at the following
  // ones in turn; false when none could take them.
  bool CasualtyHit(int32_t side, int32_t location, const CProjectile* projectile);

  // --- Levels and orders --------------------------------------------------------------------
  uint32_t GetDamageControlLevel() const { return damageControlLevel_; }
  void SetDamageControlLevel(uint32_t level) { damageControlLevel_ = level; }
  uint32_t GetMarinesLevel() const { return marinesLevel_; }
  void SetMarinesLevel(uint32_t level) { marinesLevel_ = level; }
  uint32_t GetRepairPriority() const { return repairPriority_; }
  // 0 all, 1 guns, 2 sails and rigging, 3 hull; any other value is ignored.
  void SetRepairPriority(uint32_t priority);
  bool IsManualHelm() const { return isManualHelm_ != 0; }
  // The player holds the wheel: the crew does not steer.
  void SetManualHelm(bool manual) { isManualHelm_ = manual ? 1 : 0; }

  // --- Reading ------------------------------------------------------------------------------
  uint16_t GetCapacity() const { return capacity_; }
  uint16_t GetJobRows() const { return jobRows_; }
  bool IsReady() const { return isReady_ != 0; }
  double GetOrderedHeading() const { return orderedHeading_; }
  double GetLeadHeading() const { return leadHeading_; }
  double GetSlowZone() const { return slowZone_; }
  int32_t GetTurnDirection() const { return turnDirection_; }
  bool IsHelmOrderActive() const { return isHelmOrderActive_ != 0; }
  double GetIdleShare() const { return idleShare_; }
  // 0 for a job outside 0..4.
  double GetTargetShare(int32_t job) const;
  double GetMaxShare(int32_t job) const;
  double GetSkillRate() const { return skillRate_; }

 protected:
  // The share a location draws men from; null for a location this crew does not handle.
  virtual double* ShareOfLocation(int32_t location, int32_t side);
  // Men aboard, the shares of the class and the targets; an AI crew starts at the split given,
  // any other (and an AI crew without one) with every man idle.
  void ResetJobsTo(const std::array<double, kJobs>* aiSplit);
  // The three parts of the base tick.
  void HelmWork();
  bool MoveCrew(double step);
  // How hard the repairers work: their share, the damage control and the crew rating.
  double RepairEffort() const;
  // The hull's part of the repair, a share of it; a player's ship needs wood.
  bool RepairHull(double share);
  // The owner is not AI-controlled: its repairs and its crew use supplies.
  bool UsesSupplies() const;
  bool IsPlayersShip() const;
  // Ready, with somebody aboard to work.
  bool CanWork() const { return isReady_ != 0 && men_ != 0; }

  CMobileObject* owner_;
  uint8_t isReady_ = 0;
  uint8_t isHelmOrderActive_ = 0;
  uint8_t isManualHelm_ = 0;
  double orderedHeading_ = 0.0;
  double leadHeading_ = 0.0;
  double slowZone_ = 0.0;
  double skillRate_ = 0.0;
  uint16_t jobRows_;
  uint16_t capacity_;
  uint32_t men_ = 0;
  uint32_t repairPriority_ = kRepairAll;
  uint32_t damageControlLevel_ = 0;
  uint32_t marinesLevel_ = 0;
  std::array<double, kJobs> targetShare_{};
  std::array<double, kJobs> currentShare_{};
  double idleShare_ = 0.0;
  std::array<double, kJobs> maxShare_{};
  double resetFactor_ = 0.0;
  int32_t turnDirection_ = 0;
};

// A rate at a skill: {0.1, 0.3, 0.5, 0.7, 0.9} of the full rate for skills 0..4 (a negative skill
// counts as 0), the full rate for 5 and more (the human captain's 7, the AI's levels 5 and 6).
double RateOfSkill(int32_t skill, double fullRate);
// The upgrade level {0, 0, 1, 3, 4} of skills 0..4 (a negative skill counts as 0); false for 5
// and more, which leave the level as it was.
bool LevelOfSkill(int32_t skill, uint32_t& level);
