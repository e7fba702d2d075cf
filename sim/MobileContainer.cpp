// The one registry of every mobile object of a game: ids, ownership and look-up.
#include "sim/MobileContainer.h"

#include "sim/MobileObject.h"

CMobileContainer::CMobileContainer() = default;

CMobileContainer::~CMobileContainer() {
  for (CMobileObject* mobile : owned_) delete mobile;
}

void CMobileContainer::AddMobile(CMobileObject* mobile) {
  uint16_t id = mobile->GetId();
  if (mobileById_.size() <= id) mobileById_.resize(static_cast<size_t>(id) + 1, nullptr);
  mobileById_[id] = mobile;
  owned_.push_back(mobile);
}

CMobileObject* CMobileContainer::GetMobile(uint32_t id) const {
  uint32_t index = id & 0xFFFF;
  return index < mobileById_.size() ? mobileById_[index] : nullptr;
}
