// The container's entry list: every registered mobile with its distance key, nearest first.
#include "sim/MobileArray.h"

#include "sim/Launch.h"

CMobileArray::~CMobileArray() {
  // Mended: a ship's launch that is away belongs to its ship, which deletes it. The entries are
  // sorted by distance, so a launch may come after its ship; it is let go first, while every
  // mobile is still alive, rather than looked at after its ship has deleted it.
  for (CMobileArrayEntry* entry : items_) {
    if (entry == nullptr || entry->mobile == nullptr) continue;
    const CLaunch* launch = entry->mobile->AsLaunch();
    if (launch != nullptr && !launch->IsLifeboat()) entry->mobile = nullptr;
  }
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    CMobileArrayEntry* entry = *it;
    if (entry == nullptr) continue;
    delete entry->mobile;
    entry->mobile = nullptr;
    delete entry;
  }
  items_.clear();
}
