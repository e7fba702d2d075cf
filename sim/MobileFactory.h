// The factories that create whales and icebergs through the container.
#pragma once

#include <cstdint>

#include "base/Geometry.h"

class CMobileContainer;
class CMobileObject;

// Each factory constructs the object with the container's next id and the caller's arguments,
// registers it and returns it, not woken; null when the class is not the factory's or the
// container refuses it.

// A whale (class 11 large, 12 small) at a position, with its start heading in degrees.
CMobileObject* CreateWhale(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading);
// An iceberg (class 13 large, 14 small) at a position, with its start heading in degrees.
CMobileObject* CreateIceberg(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading);
