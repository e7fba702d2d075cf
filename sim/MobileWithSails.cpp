// A sailing ship: warships and merchants, with their name, sails and cargo-taking.
#include "sim/MobileWithSails.h"

#include <algorithm>
#include <cmath>

#include "core/base/CyclicRedundancyCheck.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/SimContext.h"

namespace {
uint16_t ChecksumWord(double v) {
  const double r = std::floor(v * 10000.0 + 0.5);
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(r)) & 0xFFFFu);
}
}  // namespace

CMobileWithSails::CMobileWithSails(const std::string& captainName, const std::string& shipName, uint16_t id,
                                   int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled, int32_t nation)
    : CMobileObject(id, classCode, reach, aiLevel, aiControlled), shipName_(shipName) {
  SetName(captainName);
  SetNation(nation);
}

CMobileWithSails::~CMobileWithSails() {
  // A launch still away leaves the container with its ship, so that nothing is left pointing at it.
  CMobileContainer* container = SimContainer();
  if (launch_ != nullptr && container != nullptr && container->GetMobile(launch_->GetId()) == launch_.get())
    container->UnregisterMobile(launch_->GetId());
}

void CMobileWithSails::SetLaunch(std::unique_ptr<CLaunch> launch) {
  launch_ = std::move(launch);
  if (launch_ != nullptr) launch_->SetMotherShip(this);
}

void CMobileWithSails::AddSailStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  // Both values lie in 0..1, so the rounded words cannot overflow.
  checksum.AddWord(ChecksumWord(sails_.GetMeanCondition()));
  checksum.AddWord(ChecksumWord(sails_.GetSailSetting()));
}

void CMobileWithSails::AddStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  AddSailStateToChecksum(checksum);
  AddBaseStateToChecksum(checksum);
}

void CMobileWithSails::TakeCargo(CCargo& other, std::string* report) {
  CCargo* own = GetCargo();
  if (own == nullptr) return;
  own->AddGold(other.GetGold(), report);
  other.SetGold(0);
  own->AddRations(other.GetList(0), report);
  own->AddAmmunition(other.GetList(1), report);
  own->AddSupplies(other.GetList(2), report);
  own->AddLuxuries(other.GetList(3), report);
  own->AddSpecialItems(other.GetList(4), report);
}

bool CMobileWithSails::FireGrapplingHook(int32_t /*side*/) { return false; }

// Stand-in until Sailing ship lands.
bool CMobileWithSails::CreateComponents(int32_t mode) {
  if (crew_ == nullptr) crew_ = std::make_unique<CCrewWithSails>(this, GetCrewCapacityOfClass(GetClassCode()), 4);
  return CMobileObject::CreateComponents(mode);
}

