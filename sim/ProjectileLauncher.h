// A ship's guns: the gun of one slot and the 144 slots with the ship's shots-fired counter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CProjectileLauncher {
 public:
  // The condition is kept in quarters, 0 destroyed .. 4 sound; it is given as a fraction 0..1.
  explicit CProjectileLauncher(double conditionFraction = 1.0) : condition_(conditionFraction * 4.0) {}
  virtual ~CProjectileLauncher() = default;

  double GetCondition() const { return condition_; }
  void SetCondition(double quarters) { condition_ = quarters; }

 private:
  double condition_;
};

class CProjectileLaunchers {
 public:
  static constexpr int kSlots = 144;

  // Takes the gun into a slot 0..143 (an earlier one there is deleted); false for another slot.
  bool SetGun(int slot, std::unique_ptr<CProjectileLauncher> gun);
  int GetPresentCount() const;
  // Mean over the present guns of (1 - condition / 4); false (and 0) without a gun.
  bool GetAverageDamage(double& mean) const;

  uint32_t shotsFired = 0;

 private:
  std::array<std::unique_ptr<CProjectileLauncher>, kSlots> slots_;
};
