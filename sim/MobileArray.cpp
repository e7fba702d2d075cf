// The container's entry list: every registered mobile with its distance key, nearest first.
#include "sim/MobileArray.h"

#include "sim/Launch.h"

CMobileArray::~CMobileArray() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    CMobileArrayEntry* entry = *it;
    if (entry == nullptr) continue;
    const auto* launch = dynamic_cast<const CLaunch*>(entry->mobile);
    if (launch == nullptr || launch->IsLifeboat()) delete entry->mobile;
    entry->mobile = nullptr;
    delete entry;
  }
  items_.clear();
}
