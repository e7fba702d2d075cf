// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#pragma once

#include <cstdint>

#include "sim/CrewWithSails.h"

class CFiringPatterns;
class CMobileShip;

// Shot types.
enum ShotType : int32_t { kShotBall = 0, kShotGrape = 1, kShotChain = 2 };

class CCrewWithGuns : public CCrewWithSails {
 public:
  CCrewWithGuns(CMobileShip* warship, uint16_t capacity, uint16_t jobRows);

  void SetSkill(int32_t skill) override;
  void ResetJobs() override;
  bool Tick() override;
  // By the repair priority: all (hull, sails and guns a third each), guns, sails, or hull.
  bool Repair() override;

  // Starts a firing pattern of the given type over the selection on the given sides; false when
  // it was refused. The patterns and their gun crews are not built yet, so nothing starts.
  virtual bool StartFiringPattern(const CFiringPatterns& selection, uint32_t type, uint32_t sides);
  // Changes the shot the selected guns load next; available says whether shot of that type is
  // aboard (always for a human captain).
  virtual void ChangeShotType(const CFiringPatterns& selection, int32_t shotType, bool available);

  int32_t LastShotType() const { return shotType_; }
  CMobileShip* GetWarship() const { return warship_; }
  double GetGunRate() const { return gunRate_; }

 protected:
  double* ShareOfLocation(int32_t location, int32_t side) override;
  const char* JobSound(int32_t job, bool raised) const override;

 private:
  // The guns' part of the repair, a share of it; a player's ship needs iron.
  bool RepairGuns(double share);

  CMobileShip* warship_;
  double gunRate_;
  int32_t shotType_ = kShotBall;
};
