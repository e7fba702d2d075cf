// The mission's reach into the land's ports by port number, answering for numbers the land lacks.
#pragma once

#include <cstdint>
#include <string>

class CLand;
class CMobileObject;

// Missions and world files name ports by fixed numbers. Every operation here returns false
// when the land does not exist or has no port of that number, and then changes nothing, so a
// world that lacks a port only loses the scripted step that names it.
namespace missionports {

bool Exists(const CLand* land, uint32_t port);
bool GetNation(const CLand* land, uint32_t port, int32_t& nation);
bool SetNation(CLand* land, uint32_t port, int32_t nation);
// holds: whether the port's cargo holds a crate of the kind.
bool HoldsCargoItem(const CLand* land, uint32_t port, uint32_t kind, bool& holds);
// near: whether the mobile lies near the port's dock (closer for a human-controlled mobile
// than for an AI one).
bool IsMobileNear(const CLand* land, uint32_t port, const CMobileObject& mobile, bool& near);
// One crate of a mission special item into the port's cargo.
bool AddSpecialItem(CLand* land, uint32_t port, uint32_t item);
// Fills the garrison of the port's building (0-based) to its maximum; false when the port has
// no such building.
bool FillGarrison(CLand* land, uint32_t port, uint32_t building);
// The shared section adds to a port's rumours; a mission section replaces its text.
bool AddRumour(CLand* land, uint32_t port, const std::string& text);
bool SetText(CLand* land, uint32_t port, const std::string& text);

}  // namespace missionports
