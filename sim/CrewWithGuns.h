// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#pragma once

#include <cstdint>

#include "sim/CrewWithSails.h"
#include "sim/FiringPatterns.h"
#include "sim/ShipControlState.h"

class CMobileShip;

// Shot types.
enum ShotType : int32_t { kShotBall = 0, kShotGrape = 1, kShotChain = 2 };

class CCrewWithGuns : public CCrewWithSails {
 public:
  CCrewWithGuns(CMobileShip* warship, uint16_t capacity, uint16_t jobRows);

  void SetSkill(int32_t skill) override;
  void ResetJobs() override;
  // The firing patterns' step and the gun loading, then the sailing crew's work.
  bool Tick() override;
  // By the repair priority: all (hull, sails and guns a third each), guns, sails, or hull.
  bool Repair() override;

  // Starts a firing pattern of a type (0..3) over the selected guns on the sides (bit 1 port,
  // bit 2 starboard); refused (false) unless an ordered side has men on its guns.
  bool StartFiringPattern(const GunSlotSelection& selection, uint32_t type, uint32_t sides);
  // The selected guns whose next shot is another type load that one, supplied as available
  // says, keeping an eighth of their readiness; the player's crew answers. False for a shot
  // type outside 0..2 (nothing changed) and when the answer did not play.
  bool ChangeShotType(const GunSlotSelection& selection, int32_t shotType, bool available);

  CMobileShip* GetWarship() const { return warship_; }
  double GetGunRate() const { return gunRate_; }
  const CFiringPatterns& GetPatterns() const { return patterns_; }

 protected:
  double* ShareOfLocation(int32_t location, int32_t side) override;
  const char* JobSound(int32_t job, bool raised) const override;

 private:
  // The guns' part of the repair, a share of it; a player's ship needs iron.
  bool RepairGuns(double share);
  // Each side's guns (chasers by their slot's side) load by the men on them and the crew's
  // rating; the turret at its own pace.
  void LoadGuns();

  CMobileShip* warship_;
  double gunRate_;
  CFiringPatterns patterns_;
};
