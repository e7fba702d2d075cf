// The closed list of up to ten world points an AI mobile sails along, with a wait at each.
#include "sim/WaypointRoute.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Trig.h"
#include "sim/SimContext.h"
#include "sim/World.h"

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

double CWaypointRoute::GetBearingToNext(const DoublePoint& position) const {
  const IntPoint* next = GetNextPoint();
  if (next == nullptr) return 0.0;
  // Mended: the difference is taken across the seam as distances are, so a ship near the
  // east-west edge does not steer the long way round the world.
  const C2dVector d = GetWrappedDelta(next->x - position.x, next->y - position.y);
  double bearing = trig::Atan2(d.y, d.x) * kRadiansToDegrees + 90.0;
  if (bearing < 0.0) bearing += 360.0;
  return bearing;
}

bool CWaypointRoute::FindRelocation(const IntPoint& centre, IntPoint& found) {
  const CWorld* world = SimWorld();
  if (world == nullptr) return false;
  found = world->FindSeaNear(centre, kRelocationRadius);
  return found.x >= 0 && found.y >= 0;
}

bool CWaypointRoute::CheckArrival(const DoublePoint& position, bool noRelocate) {
  IntPoint* next = PointAt(nextIndex_);
  if (next == nullptr) return false;
  if (!(GetWrappedDistance(position, {static_cast<double>(next->x), static_cast<double>(next->y)}) < kArrivalDistance))
    return false;
  IntPoint found;
  if (!noRelocate && FindRelocation(*next, found)) {
    *next = found;
    return true;
  }
  Advance();
  return true;
}

void CWaypointRoute::Advance() {
  currentIndex_ = nextIndex_;
  ++nextIndex_;
  if (nextIndex_ >= count_) nextIndex_ = 0;
}

bool CWaypointRoute::RelocateNext(const IntPoint& position) {
  IntPoint* next = PointAt(nextIndex_);
  IntPoint found;
  if (next == nullptr || !FindRelocation(position, found)) return false;
  *next = found;
  return true;
}

bool CWaypointRoute::SetNextPoint(const IntPoint& point) {
  IntPoint* next = PointAt(nextIndex_);
  if (next == nullptr) return false;
  *next = point;
  return true;
}
