// The factories that create ships, launches and canoes through the container for the mission's ship records.
#pragma once

#include <cstdint>
#include <string>

#include "base/Geometry.h"

class CLaunch;
class CMobileContainer;
class CMobileObject;
class CMobileShip;
class CMobileWithSails;

// Each factory constructs the object with the container's next id and the caller's arguments,
// registers it and returns it; null (nothing registered) when the class is not the factory's,
// which uses no id, or when the container refuses it. Only the launch is woken. Quality is the
// reach the wake range follows, setting the AI level.

// A warship (classes 0..6).
CMobileShip* CreateShip(CMobileContainer& container, const std::string& captainName, const std::string& shipName,
                        int32_t classCode, int32_t nation, uint32_t quality, uint8_t setting, bool aiControlled);
// A ghost ship of kind 0, 1 or 2: a warship (classes 0..6) that hunts the player's ship.
CMobileShip* CreateGhostShip(CMobileContainer& container, uint32_t kind, const std::string& captainName,
                             const std::string& shipName, int32_t classCode, int32_t nation, uint32_t quality,
                             uint8_t setting, bool aiControlled);
// A merchant (classes 7, 8).
CMobileWithSails* CreateSailingShip(CMobileContainer& container, const std::string& captainName,
                                    const std::string& shipName, int32_t classCode, int32_t nation, uint32_t quality,
                                    uint8_t setting, bool aiControlled);
// A free launch (class 9), sent towards the target point as a lifeboat with the heading and
// woken before it is registered. The second argument is not used.
CLaunch* CreateLaunch(CMobileContainer& container, const std::string& captainName, int32_t unused,
                      const IntPoint& target, double heading, bool aiControlled, int32_t nation);
// A native canoe (class 10), always AI-controlled.
CMobileObject* CreateCanoe(CMobileContainer& container, uint32_t quality, uint8_t setting, int32_t nation);
