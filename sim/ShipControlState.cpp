// The ship control panel's fire-control state: the gun selection that orders carry and expand.
#include "sim/ShipControlState.h"

void CShipControlState::SetGunSelection(uint8_t a, uint8_t b, uint8_t carronadeSides, uint8_t fore, uint8_t aft,
                                        CMobileObject* /*ship*/) {
  cornerA = a;
  cornerB = b;
  portCarronades = carronadeSides == 1 || carronadeSides == 3;
  starboardCarronades = carronadeSides == 2 || carronadeSides == 3;
  foreChasers = fore;
  aftChasers = aft;
  // Expanding the corners into guns needs the deck layouts, which arrive with the panel.
}

void CShipControlState::BuildGunLists(int32_t /*first*/, uint32_t mode, uint8_t /*flag1*/, uint8_t /*flag2*/,
                                      CMobileObject* /*ship*/) {
  selectionMode = mode;
}
