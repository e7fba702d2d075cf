// The closed list of up to ten world points an AI mobile sails along, with a wait at each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/Geometry.h"

// What a route is set up from: the world file's waypoints, a launch's trip, a wander route.
struct WaypointRouteRecord {
  static constexpr int kMaxPoints = 10;

  uint8_t count = 0;
  std::array<IntPoint, kMaxPoints> points{};
  std::array<uint16_t, kMaxPoints> waits{};
};

// Held by value: a route copies the record's points instead of taking over pointers to them,
// so no point can be freed twice or outlive its route.
class CWaypointRoute {
 public:
  static constexpr uint16_t kWaitFloor = 32;

  CWaypointRoute() = default;

  void Clear() { count_ = 0; }
  // Refused (false, nothing changed) above ten points. Otherwise takes the points and waits,
  // raising waits below 32 to 32 with floorWaits, and restarts at point 0 heading for point 1;
  // true when there are at least two points.
  bool Assign(const WaypointRouteRecord& source, bool floorWaits);
  // Null when the index names no point.
  const IntPoint* GetCurrentPoint() const { return PointAt(currentIndex_); }
  const IntPoint* GetNextPoint() const { return PointAt(nextIndex_); }
  uint16_t GetCurrentWait() const { return currentIndex_ < count_ ? waits_[currentIndex_] : 0; }
  // A negative index sets the last point's wait.
  bool SetWait(uint16_t wait, int32_t index);
  uint8_t GetCount() const { return count_; }
  uint16_t GetWait(int index) const { return index >= 0 && index < count_ ? waits_[static_cast<std::size_t>(index)] : 0; }

 private:
  const IntPoint* PointAt(uint16_t index) const { return index < count_ ? &points_[index] : nullptr; }

  uint8_t count_ = 0;
  std::array<IntPoint, WaypointRouteRecord::kMaxPoints> points_{};
  std::array<uint16_t, WaypointRouteRecord::kMaxPoints> waits_{};
  uint16_t currentIndex_ = 0;
  uint16_t nextIndex_ = 0;
};
