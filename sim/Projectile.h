// Everything in flight over the sea, and the one list of a game that owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMobileObject;

class CProjectile {
 public:
  static constexpr uint32_t kHookKind = 3;

  explicit CProjectile(uint16_t ownerId) : ownerId_(ownerId) {}
  virtual ~CProjectile() = default;

  uint16_t GetOwnerId() const { return ownerId_; }
  uint32_t GetKind() const { return kind_; }
  bool IsHit() const { return hit_ != 0; }
  // Set by whatever the projectile struck; stops its path trace.
  void SetHit() { hit_ = 1; }

 protected:
  uint16_t ownerId_;
  uint32_t kind_ = 0;
  uint8_t hit_ = 0;
};

// In order of creation; whatever it removes it deletes.
class CProjectileList {
 public:
  CProjectileList() = default;
  CProjectileList(const CProjectileList&) = delete;
  CProjectileList& operator=(const CProjectileList&) = delete;

  void Append(std::unique_ptr<CProjectile> projectile) { items_.push_back(std::move(projectile)); }
  size_t GetCount() const { return items_.size(); }

  // Takes the first hook in flight or fast (kind 3), from the head, whose owner is the ship out
  // of the list and deletes it; false when that ship has none.
  bool CutGrapplingLine(const CMobileObject& ship);
  // The container's grapple pull: every hook with a line pulls its ships.
  void UpdateGrapplingLines();
  // The line constraint of the contact passes; true when any line moved a ship.
  bool ApplyGrapplingLines();

 private:
  std::vector<std::unique_ptr<CProjectile>> items_;
};
