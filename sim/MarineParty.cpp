// The marines a ship sends ashore in its launch, and the parties a port has ashore against it.
#include "sim/MarineParty.h"

#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"

int32_t CMarineParty::GetOwnerNation() const {
  const CMobileContainer* container = SimContainer();
  const CMobileObject* owner = container != nullptr ? container->GetMobile(ownerId_) : nullptr;
  return owner != nullptr ? owner->GetNation() : ownerNation_;
}
