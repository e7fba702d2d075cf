// A gunned sailing ship: the warships, with their guns.
#pragma once

#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"

class CMobileShip : public CMobileWithSails {
 public:
  using CMobileWithSails::CMobileWithSails;

  // Shots fired and mean gun damage ahead of the sailing ship's items.
  void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const override;
  // A warship's crew mans guns: it is made a gun crew before the other components.
  bool CreateComponents(int32_t mode) override;

  // The mobile the AI follows; with makeEscort the ship is kept awake and woken now.
  void SetFollowTarget(uint16_t id, bool makeEscort);
  uint16_t GetFollowId() const { return followId_; }

  // Whether the cargo holds shot of the type (0 ball, 1 grape, 2 chain). The ammunition kinds
  // arrive with the cargo, so a ship carries none yet.
  bool HasShotOfType(int32_t shotType) const;

  // Stand-in until Gunned ship lands: the guns' repair at sea comes with their readiness.
  bool RepairGunsAtSea(double /*amount*/) { return true; }

  CProjectileLaunchers& GetGuns() { return guns_; }
  const CProjectileLaunchers& GetGuns() const { return guns_; }

 private:
  CProjectileLaunchers guns_;
  uint16_t followId_ = 0xFFFF;
};
