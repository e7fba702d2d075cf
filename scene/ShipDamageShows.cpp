// The smoke and fire the sea view shows over damaged ships.
#include "scene/ShipDamageShows.h"

#include <algorithm>
#include <cmath>

#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/SimMath.h"

namespace scene {

void ForEachShipDamageShow(const CMobileContainer& mobiles, const std::function<void(const ShipDamageShow&)>& show) {
  // Smoke below three quarters of the hull, fire below a half.
  constexpr double kSmokeQuarters = 3.0, kFireQuarters = 2.0;
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    const CMobileObject* mobile = mobiles.GetActiveMobile(slot);
    const CMobileWithSails* ship = mobile != nullptr && mobile->IsShip() ? mobile->AsSailingShip() : nullptr;
    if (ship == nullptr || ship->IsSinking()) continue;
    const HullRecord* hull = ship->GetHull();
    const double mean = hull != nullptr ? hull->MeanIntegrity() : 1.0;
    const double quarter = std::floor((mean - kSimTolerance) * 4.0);
    if (!(quarter < kSmokeQuarters)) continue;
    // Mended: a hull with no integrity left at all came to quarter -1, which smokes at no level;
    // it smokes as the worst.
    show({static_cast<uint32_t>(std::max(quarter, 0.0)), ship->GetPosition(), ship->GetTickCount(),
          quarter < kFireQuarters});
  }
}

}  // namespace scene
