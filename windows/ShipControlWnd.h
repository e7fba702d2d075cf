// The ship control panel below the radar: helm, sails, gun selection and fire control.
#pragma once

#include "sim/FiringPatterns.h"
#include "windows/ShipControlState.h"

class CShipControlWnd {
 public:
  CShipControlState state;
  CFiringPatterns firingPatterns;
};
