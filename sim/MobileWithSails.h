// A sailing ship: warships and merchants.
#pragma once

#include "sim/MobileObject.h"

class CMobileWithSails : public CMobileObject {
 public:
  using CMobileObject::CMobileObject;
};
