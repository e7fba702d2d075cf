// The factories that create ships, launches and canoes through the container for the mission's ship records.
#include "sim/MobileFactoryShips.h"

#include "sim/Canoe.h"
#include "sim/GhostShip.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"

namespace {

// Builds the crewed vessels and hands each to the container for registration. A factory first
// rejects a class or ghost kind it does not serve, then draws an id, constructs the object and
// passes it to the shared Register step. That step settles ownership: an accepted object is
// returned, a refused one is deleted and becomes null. The launch alone gets its placement between
// construction and registration.
constexpr uint32_t kLastGhostKind = 2;

// T is the constructed type, so a refused object is deleted as exactly what it was created as, and
// a ghost ship converts to CMobileShip only on return.
template <class T>
T* Register(CMobileContainer& container, T* mobile) {
  if (container.AddMobile(mobile)) return mobile;
  delete mobile;
  return nullptr;
}

// A range test that relies on the warship codes being contiguous, 0 to 6; a new class numbered
// between them would count as a warship.
bool IsWarship(int32_t classCode) { return classCode >= kClass120Gunner && classCode <= kClass10Gunner; }
bool IsMerchant(int32_t classCode) { return classCode == kClassMerchantLarge || classCode == kClassMerchantSmall; }

}  // namespace

CMobileShip* CreateShip(CMobileContainer& container, const std::string& captainName, const std::string& shipName,
                        int32_t classCode, int32_t nation, uint32_t quality, uint8_t setting, bool aiControlled) {
  if (!IsWarship(classCode)) return nullptr;
  // The constructor wants the nation last, while this function takes it right after the class.
  // Both are plain integers, so swapped arguments would still compile.
  return Register(container, new CMobileShip(captainName, shipName, container.NewId(), classCode, quality, setting,
                                             aiControlled, nation));
}

CMobileShip* CreateGhostShip(CMobileContainer& container, uint32_t kind, const std::string& captainName,
                             const std::string& shipName, int32_t classCode, int32_t nation, uint32_t quality,
                             uint8_t setting, bool aiControlled) {
  // The kind is unsigned, so the upper bound alone suffices: a -1 passed in wraps to a huge value
  // and is refused.
  if (kind > kLastGhostKind || !IsWarship(classCode)) return nullptr;
  return Register(container, new CGhostShip(kind, captainName, shipName, container.NewId(), classCode, quality, setting,
                                            aiControlled, nation));
}

CMobileWithSails* CreateSailingShip(CMobileContainer& container, const std::string& captainName,
                                    const std::string& shipName, int32_t classCode, int32_t nation, uint32_t quality,
                                    uint8_t setting, bool aiControlled) {
  if (!IsMerchant(classCode)) return nullptr;
  return Register(container, new CMobileWithSails(captainName, shipName, container.NewId(), classCode, quality, setting,
                                                  aiControlled, nation));
}

CLaunch* CreateLaunch(CMobileContainer& container, const std::string& captainName, int32_t /*unused*/,
                      const IntPoint& target, double heading, bool aiControlled, int32_t nation) {
  auto* launch = new CLaunch(captainName, container.NewId(), aiControlled, nation);
  launch->PlaceAsLifeboat(target, heading);
  return Register(container, launch);
}

CMobileObject* CreateCanoe(CMobileContainer& container, uint32_t quality, uint8_t setting, int32_t nation) {
  return Register(container, new CCanoe(container.NewId(), quality, setting, nation));
}
