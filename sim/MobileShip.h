// A gunned sailing ship: the warships, with their guns.
#pragma once

#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"

class CMobileShip : public CMobileWithSails {
 public:
  using CMobileWithSails::CMobileWithSails;

  // Shots fired and mean gun damage ahead of the sailing ship's items.
  void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const override;

  // The mobile the AI follows; with makeEscort the ship is kept awake and woken now.
  void SetFollowTarget(uint16_t id, bool makeEscort);
  uint16_t GetFollowId() const { return followId_; }

  CProjectileLaunchers& GetGuns() { return guns_; }
  const CProjectileLaunchers& GetGuns() const { return guns_; }

 private:
  CProjectileLaunchers guns_;
  uint16_t followId_ = 0xFFFF;
};
