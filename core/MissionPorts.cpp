// The mission's reach into the land's ports by port number, answering for numbers the land lacks.
#include "core/MissionPorts.h"

#include <algorithm>
#include <cstdint>

#include "sim/Land.h"
#include "sim/MobileObject.h"
#include "sim/Port.h"

namespace missionports {
namespace {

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

bool HoldsCargoItem(const CLand* land, uint32_t port, uint32_t kind, bool& holds) {
  const CPort* p = Find(land, port);
  if (p == nullptr) return false;
  holds = p->HasCargoItem(kind);
  return true;
}

bool IsMobileNear(const CLand* land, uint32_t port, const CMobileObject& mobile, bool& near) {
  const CPort* p = Find(land, port);
  if (p == nullptr) return false;
  near = p->IsMobileNear(mobile);
  return true;
}

bool AddSpecialItem(CLand* land, uint32_t port, uint32_t item) {
  CPort* p = Find(land, port);
  if (p == nullptr) return false;
  // Numbers past the table name its last entry, as a large number does.
  p->AddSpecialItem(static_cast<int32_t>(std::min<uint32_t>(item, INT32_MAX)));
  return true;
}

bool AddRumour(CLand* land, uint32_t port, const std::string& text) {
  CPort* p = Find(land, port);
  if (p == nullptr) return false;
  p->AddRumour(text);
  return true;
}

bool SetText(CLand* land, uint32_t port, const std::string& text) {
  CPort* p = Find(land, port);
  if (p == nullptr) return false;
  p->SetText(text);
  return true;
}

bool FillGarrison(CLand* land, uint32_t port, uint32_t building) {
  const CPort* p = Find(land, port);
  CPort::CPortBuilding* b = p != nullptr ? p->GetBuilding(building) : nullptr;
  if (b == nullptr) return false;
  // The garrison is raised by as much as it can take, which ends at its maximum.
  int16_t amount = CPort::CPortBuilding::kMostMen;
  b->AdjustGarrison(amount);
  return true;
}

}  // namespace missionports
