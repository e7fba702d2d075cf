// A gunned sailing ship: the warships, with their guns.
#include "sim/MobileShip.h"

#include <cmath>
#include <memory>

#include "core/base/CyclicRedundancyCheck.h"
#include "sim/CrewWithGuns.h"

void CMobileShip::AddStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  checksum.AddDword(guns_.shotsFired);
  // A ship without a gun has no mean gun damage; every peer then adds 0.
  const double mean = guns_.GetAverageDamage();
  const int32_t word = static_cast<int32_t>(std::floor(mean * 10000.0 + 0.5));
  checksum.AddWord(static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFFu));
  AddSailStateToChecksum(checksum);
  AddBaseStateToChecksum(checksum);
}

void CMobileShip::SetFollowTarget(uint16_t id, bool makeEscort) {
  followId_ = id;
  if (!makeEscort) return;
  SetFlags(mobileflag::kAlwaysAwake);
  SetActiveByDistance(0);
}

bool CMobileShip::HasShotOfType(int32_t /*shotType*/) const { return false; }

bool CMobileShip::CreateComponents(int32_t mode) {
  if (crew_ == nullptr) crew_ = std::make_unique<CCrewWithGuns>(this, GetCrewCapacityOfClass(GetClassCode()), 6);
  return CMobileWithSails::CreateComponents(mode);
}
