// Everything in flight over the sea, and the one list of a game that owns it.
#include "sim/Projectile.h"

#include "sim/MobileContainer.h"
#include "sim/SimContext.h"

// No hook holds a line until the grappling hooks exist; both steps walk the hooks of the list.
void CProjectileList::UpdateGrapplingLines() {}

bool CProjectileList::ApplyGrapplingLines() { return false; }

bool CProjectileList::CutGrapplingLine(const CMobileObject& ship) {
  const CMobileContainer* container = SimContainer();
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    const CProjectile& p = **it;
    if (p.GetKind() != CProjectile::kHookKind) continue;
    // The owner is resolved as a ship by its id, so a hook whose ship is gone names nobody.
    if (container == nullptr || container->GetShip(p.GetOwnerId()) != &ship) continue;
    items_.erase(it);
    return true;
  }
  return false;
}
