// The factories that create mobiles through the container, and the spawns near the player's ship.
#pragma once

#include <cstdint>

#include "core/base/Geometry.h"

class CMobileContainer;
class CMobileObject;

// Each factory constructs the object with the container's next id and the caller's arguments,
// registers it and returns it, not woken; null when the class is not the factory's or the
// container refuses it.

// A whale (class 11 large, 12 small) at a position, with its start heading in degrees.
CMobileObject* CreateWhale(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading);
// An iceberg (class 13 large, 14 small) at a position, with its start heading in degrees.
CMobileObject* CreateIceberg(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading);

// A whale (class 11, 12) or an iceberg (13, 14) at a random sea point around the player's ship
// (radius 320 for whales, 960 for icebergs), with a heading from the game random table. Null,
// creating nothing, without a player's ship, when no sea point is found, or for another class.
CMobileObject* SpawnNearPlayer(CMobileContainer& container, int32_t classCode);
