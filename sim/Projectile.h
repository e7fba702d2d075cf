// Everything in flight over the sea, and the one list of a game that owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "platform/Geometry.h"

class CMobileObject;

// One row of the projectile type table: how far a projectile of the type reaches along each axis
// at elevation 0, and how far it flies a tick.
struct ProjectileType {
  int16_t range;
  double speed;
};

class CProjectile {
 public:
  static constexpr int kTypes = 8;
  static constexpr uint16_t kNoOwner = 0xFFFF;
  static constexpr uint32_t kHookKind = 3;
  // The row of a shore battery's ball and of a carronade's shot.
  static constexpr int32_t kBatteryBallType = 5;
  static constexpr int32_t kCarronadeType = 4;

  static const ProjectileType& TypeRow(int32_t type);

  explicit CProjectile(uint16_t ownerId) : ownerId_(ownerId) {}
  virtual ~CProjectile() = default;
  CProjectile(const CProjectile&) = delete;
  CProjectile& operator=(const CProjectile&) = delete;

  // The flight set-up from the origin (scattered from the game random table) toward the aim point
  // the heading (radians, 0 north, clockwise) and the elevation reach; returns 1.
  virtual uint32_t Launch(uint32_t kind, const DoublePoint& origin, double heading, double elevation);
  // One tick of flight, tracing its path for hits; true when the projectile is to be removed.
  virtual bool Step();
  // Settled: the base is no gun shot and carries no damage, so that a plain projectile can name
  // the cause of crew losses.
  virtual int32_t GetFiringNation() const { return -1; }
  virtual bool IsGunShot() const { return false; }
  virtual uint16_t GetDamage() const { return 0; }
  virtual void SetDamage(uint16_t /*value*/) {}

  uint16_t GetOwnerId() const { return ownerId_; }
  int32_t GetType() const { return type_; }
  DoublePoint GetPosition() const { return position_; }
  DoublePoint GetOrigin() const { return origin_; }
  C2dVector GetVelocity() const { return velocity_; }
  uint16_t GetStepsLeft() const { return stepsLeft_; }
  uint32_t GetKind() const { return kind_; }
  bool IsFinished() const { return finished_ != 0; }
  bool CrossesEdge() const { return crossesEdge_ != 0; }
  bool IsHit() const { return hit_ != 0; }
  // Set by whatever the projectile struck; stops its path trace.
  void SetHit() { hit_ = 1; }

 protected:
  // Hands every point of the integer line from a to b (a itself excluded) to the world's point
  // test until something is hit.
  void Trace(const DoublePoint& a, const DoublePoint& b);

  uint16_t ownerId_;
  int32_t type_ = -1;
  DoublePoint position_{};
  DoublePoint origin_{};
  C2dVector velocity_{};
  uint16_t stepsLeft_ = 0;
  uint32_t kind_ = 0;
  uint8_t finished_ = 0;
  uint8_t crossesEdge_ = 0;
  uint8_t hit_ = 0;
};

// In order of creation; whatever it removes it deletes.
class CProjectileList {
 public:
  CProjectileList() = default;
  // Deletes what is left from the head.
  ~CProjectileList();
  CProjectileList(const CProjectileList&) = delete;
  CProjectileList& operator=(const CProjectileList&) = delete;

  // Firers append what they launched; the list owns it from then on.
  void Append(std::unique_ptr<CProjectile> projectile);
  size_t GetCount() const { return items_.size(); }
  // The element at an index from the head, or null.
  CProjectile* GetAt(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

  // Once a tick: steps every element from the head; each one whose step asks for it is removed
  // at once. Returns true.
  bool StepAll();

  // Takes the first hook in flight or fast (kind 3), from the head, whose owner is the ship out
  // of the list and deletes it; false when that ship has none.
  bool CutGrapplingLine(const CMobileObject& ship);
  // The container's grapple pull: every hook with a line pulls its ships.
  void UpdateGrapplingLines();
  // The line constraint of the contact passes; true when any line moved a ship. A line that
  // broke is removed and deleted.
  bool ApplyGrapplingLines();
  // Projectiles of the hooks' kind in the list: the line steps pass over a list without any.
  size_t GetHookCount() const { return hooks_; }

 private:
  // Deletes the element at an index; its place stays, empty.
  void Release(size_t index);

  std::vector<std::unique_ptr<CProjectile>> items_;
  size_t hooks_ = 0;
  // Set while StepAll runs: the places a cut line empties are closed up at its end.
  bool stepping_ = false;
  bool cutWhileStepping_ = false;
};
