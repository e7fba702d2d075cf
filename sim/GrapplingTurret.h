// The grappling turret of a sailing ship: the launcher its grappling hooks are fired from.
#pragma once

#include <cstdint>

#include "sim/ProjectileLauncher.h"

// Stand-in until Grappling hooks and lines lands.
// Only what the fit-out needs: a sound turret of a size, set up on a hull group.
class CGrapplingTurret : public CProjectileLauncher {
 public:
  explicit CGrapplingTurret(uint32_t size)
      : CProjectileLauncher(2, static_cast<int32_t>(size), gun::kGrapplingTurret, 1.0) {}

  // Sets the turret up on its hull group, loaded with hooks on slot 132; true when it is ready.
  bool InitTurret(uint32_t group) { return Init(3, 132, static_cast<int32_t>(group)); }
  uint32_t GetSize() const { return static_cast<uint32_t>(CProjectileLauncher::GetSize()); }
  uint32_t GetGroup() const { return static_cast<uint32_t>(CProjectileLauncher::GetGroup()); }
};
