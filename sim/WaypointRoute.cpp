// The closed list of up to ten world points an AI mobile sails along, with a wait at each.
#include "sim/WaypointRoute.h"

bool CWaypointRoute::Assign(const WaypointRouteRecord& source, bool floorWaits) {
  if (source.count > WaypointRouteRecord::kMaxPoints) return false;
  count_ = source.count;
  points_ = source.points;
  waits_ = source.waits;
  if (floorWaits) {
    for (int i = 0; i < count_; ++i)
      if (waits_[static_cast<size_t>(i)] < kWaitFloor) waits_[static_cast<size_t>(i)] = kWaitFloor;
  }
  currentIndex_ = 0;
  nextIndex_ = 1;
  return count_ >= 2;
}

bool CWaypointRoute::SetWait(uint16_t wait, int32_t index) {
  if (index < 0) {
    if (count_ == 0) return false;  // mended: an empty route has no last point to write
    waits_[static_cast<size_t>(count_ - 1)] = wait;
    return true;
  }
  if (index >= count_) return false;
  waits_[static_cast<size_t>(index)] = wait;
  return true;
}
