// The crew of a mobile: its men, their five jobs and the helm orders they carry out.
#pragma once

#include <array>
#include <cstdint>

class CMobileObject;

// Jobs, the indexes of the shares.
enum CrewJob : int { kJobPortGuns = 0, kJobStarboardGuns = 1, kJobSailors = 2, kJobRepair = 3, kJobMarines = 4 };
// Crew locations, the first argument of TakeMen (a numbering of their own).
enum CrewLocation : int { kAtGuns = 0, kAtSails = 1, kAtRepair = 2, kAtMarines = 3, kIdle = 4 };

// The most men the ship of a class can carry: the class record's crew capacity (classes 0..9;
// the others carry 100).
uint16_t GetCrewCapacityOfClass(int32_t classCode);

class CCrewMobileObject {
 public:
  static constexpr int kJobs = 5;

  CCrewMobileObject(CMobileObject* owner, uint16_t capacity, uint16_t jobRows);
  virtual ~CCrewMobileObject() = default;
  CCrewMobileObject(const CCrewMobileObject&) = delete;
  CCrewMobileObject& operator=(const CCrewMobileObject&) = delete;

  // Makes the crew ready: all men aboard in the starting split, the helm on the ship's heading.
  virtual void SetSkill(int32_t skill);
  virtual void ResetJobs();
  // One tick of crew work; true when the work moved anything.
  virtual bool Tick();
  // A new ordered heading; true when a turn order was made active.
  virtual bool SetHelmOrder(double heading, int32_t direction, bool active);
  // Loses n men at a location; false (nothing changed) when they are not there.
  virtual bool TakeMen(int32_t location, uint32_t n, int32_t side, uint16_t attackerId);

  // The current share of a job, at least the tolerance; 0 for a job outside 0..4.
  double GetJobFraction(int32_t job) const;
  uint32_t GetMenOnJob(int32_t job) const;
  uint32_t GetMen() const { return men_; }
  void SetMen(uint32_t n);
  uint16_t GetCapacity() const { return capacity_; }
  bool IsReady() const { return isReady_ != 0; }
  double GetOrderedHeading() const { return orderedHeading_; }
  int32_t GetTurnDirection() const { return turnDirection_; }
  bool IsHelmOrderActive() const { return isHelmOrderActive_ != 0; }
  void SetCurrentShare(int32_t job, double share);
  double GetIdleShare() const { return idleShare_; }

 protected:
  // The share a location draws men from; null for a location this crew does not handle.
  virtual double* ShareOfLocation(int32_t location, int32_t side);

  CMobileObject* owner_;
  uint8_t isReady_ = 0;
  uint8_t isHelmOrderActive_ = 0;
  uint8_t isManualHelm_ = 0;
  double orderedHeading_ = 0.0;
  uint16_t jobRows_;
  uint16_t capacity_;
  uint32_t men_ = 0;
  std::array<double, kJobs> targetShare_{};
  std::array<double, kJobs> currentShare_{};
  double idleShare_ = 0.0;
  std::array<double, kJobs> maxShare_{};
  int32_t turnDirection_ = 0;
};
