// One cannon ball, chain shot or grape shot in flight, of a ship's gun or a shore battery.
#pragma once

#include <cstdint>

#include "sim/Projectile.h"

class CGunShot : public CProjectile {
 public:
  // The nation of the shore battery a shot is fired by (its port's nation).
  struct BatteryNation {
    int32_t nation;
  };

  // A ship's shot: hits anything it meets.
  explicit CGunShot(uint16_t ownerId) : CProjectile(ownerId) {}
  // A battery's shot, of no ship: hits only the enemies of its port's nation.
  explicit CGunShot(BatteryNation battery) : CProjectile(kNoOwner), firingNation_(battery.nation) {}

  // Chooses its row of the projectile type table and launches; returns what the launch returned.
  // The shot type is 0 ball, 1 grape, 2 chain; a carronade's shot flies with its own type.
  uint32_t Fire(uint16_t damage, uint32_t shotType, const DoublePoint& origin, double heading, double elevation,
                bool carronade);

  bool Step() override;
  int32_t GetFiringNation() const override { return firingNation_; }
  bool IsGunShot() const override { return true; }
  uint16_t GetDamage() const override { return damage_; }
  void SetDamage(uint16_t value) override { damage_ = value; }

  uint16_t GetHalfSteps() const { return halfSteps_; }

 private:
  uint16_t damage_ = 0;
  // The middle of the flight, where the streak shines brightest.
  uint16_t halfSteps_ = 0;
  int32_t firingNation_ = -1;
};
