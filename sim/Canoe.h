// The native war canoe: it rams, paddles hardest at a target ahead, and sinks at any shot.
#pragma once

#include <cstdint>

#include "sim/MobileObject.h"

// Always AI-controlled; its behaviour rams and never engages. Its touch on a ship is the
// container's raid on that ship's crew.
class CCanoe : public CMobileObject {
 public:
  // The least paddling factor, for a target right astern.
  static constexpr double kLeastPaddling = 1.1920928955078125e-7;

  CCanoe(uint16_t id, uint32_t reach, uint8_t aiLevel, int32_t nation);

  bool Update(int32_t flag) override;
  bool CreateComponents(int32_t mode) override;
  // Any shot sinks it: it goes, the sinking sounds, and the shot is spent.
  bool OnProjectileHit(CProjectile* projectile, const IntPoint& point) override;

  // How hard it paddles at a target (without one, 1.0): 1 at a target dead ahead, falling with
  // the angle between the stern-to-bow line and the way from the stern to the target to the
  // least factor astern.
  double PaddlingFactorToward(const CMobileObject& target) const;
};
