// The ship control panel's fire-control state: the gun selection that orders carry and expand.
#pragma once

#include <cstdint>

class CMobileObject;

// A fire order carries only the selection's corners and flags; every peer expands them into the
// selected guns with the same rule when it executes the order, for any ship.
class CShipControlState {
 public:
  // The order selection from a decoded command: the two corner codes, the carronade sides and
  // the two chaser bytes, then the guns they select on the ship's deck layout.
  void SetGunSelection(uint8_t cornerA, uint8_t cornerB, uint8_t carronadeSides, uint8_t foreChasers,
                       uint8_t aftChasers, CMobileObject* ship);
  // Fills the firing patterns' selected-gun lists from the selection for the ship's layout.
  void BuildGunLists(int32_t first, uint32_t selectionMode, uint8_t flag1, uint8_t flag2, CMobileObject* ship);

  uint8_t cornerA = 0;
  uint8_t cornerB = 0;
  bool portCarronades = false;
  bool starboardCarronades = false;
  uint8_t foreChasers = 0;
  uint8_t aftChasers = 0;
  uint32_t selectionMode = 0;
};
