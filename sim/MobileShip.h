// A gunned sailing ship.
#pragma once

#include "sim/MobileWithSails.h"

class CMobileShip : public CMobileWithSails {
 public:
  using CMobileWithSails::CMobileWithSails;
};
