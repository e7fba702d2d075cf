// Everything in flight over the sea, and the one list of a game that owns it.
#include "sim/Projectile.h"

// No hook holds a line until the grappling hooks exist; both steps walk the hooks of the list.
void CProjectileList::UpdateGrapplingLines() {}

bool CProjectileList::ApplyGrapplingLines() { return false; }
