// The mission's reach into the land's ports by port number, answering for numbers the land lacks.
#include "core/MissionPorts.h"

#include "sim/Land.h"
#include "sim/MobileObject.h"
#include "sim/Port.h"
#include "sim/SimContext.h"

namespace missionports {
namespace {

// A port is near a human-controlled mobile within 128 units of its dock, an AI one within 320.
constexpr uint32_t kHumanNearRange = 128;
constexpr uint32_t kAiNearRange = 320;

CPort* Find(const CLand* land, uint32_t port) { return land != nullptr ? land->GetPort(port) : nullptr; }

}  // namespace

bool Exists(const CLand* land, uint32_t port) { return Find(land, port) != nullptr; }

bool GetNation(const CLand* land, uint32_t port, int32_t& nation) {
  const CPort* p = Find(land, port);
  if (p == nullptr) return false;
  nation = p->GetNation();
  return true;
}

bool SetNation(CLand* land, uint32_t port, int32_t nation) {
  CPort* p = Find(land, port);
  if (p == nullptr) return false;
  p->SetNation(nation);
  return true;
}

bool HoldsCargoItem(const CLand* land, uint32_t port, uint32_t /*kind*/, bool& holds) {
  if (Find(land, port) == nullptr) return false;
  // A port's cargo arrives with the ports' goods and trade; until then a port holds nothing.
  holds = false;
  return true;
}

bool IsMobileNear(const CLand* land, uint32_t port, const CMobileObject& mobile, bool& near) {
  const CPort* p = Find(land, port);
  if (p == nullptr) return false;
  near = IsWithinRange(mobile.GetPosition(), p->GetDockPoint(), mobile.IsAiControlled() ? kAiNearRange : kHumanNearRange);
  return true;
}

// The port's cargo, text and rumours arrive with the ports' goods and trade: until then the
// port exists but keeps nothing of what is handed to it.
bool AddSpecialItem(CLand* land, uint32_t port, uint32_t /*item*/) { return Find(land, port) != nullptr; }
bool AddRumour(CLand* land, uint32_t port, const std::string& /*text*/) { return Find(land, port) != nullptr; }
bool SetText(CLand* land, uint32_t port, const std::string& /*text*/) { return Find(land, port) != nullptr; }

bool FillGarrison(CLand* land, uint32_t port, uint32_t building) {
  const CPort* p = Find(land, port);
  CPort::CPortBuilding* b = p != nullptr ? p->GetBuilding(building) : nullptr;
  if (b == nullptr) return false;
  // The garrison is raised by as much as it can take, which ends at its maximum.
  b->garrison = static_cast<int16_t>(b->fullGarrison);
  return true;
}

}  // namespace missionports
