// The closed list of up to ten world points an AI mobile sails along, with a wait at each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Geometry.h"

// What a route is set up from: the world file's waypoints, a launch's trip, a wander route.
struct WaypointRouteRecord {
  static constexpr int kMaxPoints = 10;

  uint8_t count = 0;
  std::array<IntPoint, kMaxPoints> points{};
  std::array<uint16_t, kMaxPoints> waits{};
};

// Held by value: a route copies the record's points instead of taking over pointers to them,
// so no point can be freed twice or outlive its route. After its last point the route goes on
// with point 0.
class CWaypointRoute {
 public:
  static constexpr uint16_t kWaitFloor = 32;
  // A mobile closer than this to the next point has arrived there.
  static constexpr double kArrivalDistance = 12.0;
  // How far from a point a wandering mobile's next point is looked for.
  static constexpr double kRelocationRadius = 640.0;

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

  // The compass bearing (0 north, clockwise, 0..360) from a position to the next point, across
  // the east-west seam when that way is shorter; 0 without a next point.
  double GetBearingToNext(const DoublePoint& position) const;
  // Whether the position is within 12 units of the next point. On arrival the route moves on
  // to its following point; unless noRelocate, a sea point 640 units from the reached point
  // takes its place instead (and the indices stay) when the world finds one.
  bool CheckArrival(const DoublePoint& position, bool noRelocate);
  // The next point becomes the current one, and the following one (point 0 after the last)
  // the next.
  void Advance();
  // Moves the next point to a sea point 640 units from the position; false (nothing changed)
  // without a next point or a world, or when the world finds no sea there.
  bool RelocateNext(const IntPoint& position);
  // False without a next point.
  bool SetNextPoint(const IntPoint& point);

  uint8_t GetCount() const { return count_; }
  // Null for an index past the count.
  const IntPoint* GetPoint(uint16_t index) const { return PointAt(index); }
  uint16_t GetWait(int index) const { return index >= 0 && index < count_ ? waits_[static_cast<std::size_t>(index)] : 0; }
  uint16_t GetCurrentIndex() const { return currentIndex_; }
  uint16_t GetNextIndex() const { return nextIndex_; }

 private:
  const IntPoint* PointAt(uint16_t index) const { return index < count_ ? &points_[index] : nullptr; }
  IntPoint* PointAt(uint16_t index) { return index < count_ ? &points_[index] : nullptr; }
  // A sea point 640 units from the centre, drawn by the world from the game's random table.
  static bool FindRelocation(const IntPoint& centre, IntPoint& found);

  uint8_t count_ = 0;
  std::array<IntPoint, WaypointRouteRecord::kMaxPoints> points_{};
  std::array<uint16_t, WaypointRouteRecord::kMaxPoints> waits_{};
  uint16_t currentIndex_ = 0;
  uint16_t nextIndex_ = 0;
};
