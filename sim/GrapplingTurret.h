// The grappling turret of a sailing ship: the launcher its grappling hooks are fired from.
#pragma once

#include <cstdint>

#include "sim/ProjectileLauncher.h"

// Stand-in until Grappling hooks and lines lands.
// Only what the fit-out needs: a sound turret of a size, set up on a hull group.
class CGrapplingTurret : public CProjectileLauncher {
 public:
  explicit CGrapplingTurret(uint32_t size) : CProjectileLauncher(1.0), size_(size) {}

  // Sets the turret up on its hull group; true when it is ready to load.
  bool InitTurret(uint32_t group) {
    group_ = group;
    return true;
  }
  uint32_t GetSize() const { return size_; }
  uint32_t GetGroup() const { return group_; }

 private:
  uint32_t size_;
  uint32_t group_ = 0;
};
