// The smoke and fire the sea view shows over damaged ships, read from the container.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Geometry.h"

class CMobileContainer;

namespace scene {

// What one damaged ship shows in a drawn frame.
struct ShipDamageShow {
  // The damage quarter of its hull, 0 the worst: smoke of that level.
  uint32_t quarter = 0;
  IntPoint at;
  // The ship's own tick count, which paces its smoke.
  uint16_t shipTicks = 0;
  // Fire too.
  bool burns = false;
};

// Calls show for each damaged sailing ship afloat in the active set, slot 0 up: smoke for a hull
// below three quarters of its integrity, fire too below a half. Cosmetic: it reads the ships
// and changes nothing the simulation holds, nor draws from the game random table.
void ForEachShipDamageShow(const CMobileContainer& mobiles, const std::function<void(const ShipDamageShow&)>& show);

}  // namespace scene
