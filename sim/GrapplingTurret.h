// The grappling turret of a sailing ship: the launcher its grappling hooks are fired from.
#pragma once

#include <cstdint>

#include "base/Geometry.h"
#include "sim/ProjectileLauncher.h"

class CMobileObject;

// A sound turret of a size, set up on a hull group, loaded with hooks. While a hook of it exists
// it is unsupplied, so it does not reload.
class CGrapplingTurret : public CProjectileLauncher {
 public:
  explicit CGrapplingTurret(uint32_t size)
      : CProjectileLauncher(2, static_cast<int32_t>(size), gun::kGrapplingTurret, 1.0) {}

  // Sets the turret up on its hull group, loaded with hooks on slot 132; true when it is ready.
  bool InitTurret(uint32_t group) { return Init(3, 132, static_cast<int32_t>(group)); }
  uint32_t GetSize() const { return static_cast<uint32_t>(CProjectileLauncher::GetSize()); }
  uint32_t GetGroup() const { return static_cast<uint32_t>(CProjectileLauncher::GetGroup()); }

  // Where a hook thrown in a direction 0..3 leaves the ship's hull: the bow or the stern point,
  // or the point of the side abeam of the ship's centre. Returns the fraction of the side's edge
  // at which it lies (0 at bow and stern).
  double GetAimPoint(const CMobileObject& ship, uint32_t direction, DoublePoint& point) const;
};
