// The masts and sails of one sailing ship: up to three sails, their conditions, the canvas set
// and the trim of the yards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMastSail {
 public:
  static constexpr int kMaxSails = 3;
  // The strength and model group of a sail that does not exist.
  static constexpr uint32_t kNoSail = 0xFFFFFFFFu;
  static constexpr double kMostTrim = 60.0;

  // The strengths (divisors of hit damage) of sails 0..2 of a class code 0..9; null for others.
  static const std::array<uint32_t, kMaxSails>* StrengthsOfClass(int32_t classCode);

  // Sails 0..count-1, bow to stern, intact; the setting furled, the yards square, rigging level
  // 0. A count above three keeps three.
  bool SetUp(uint32_t sailCount, const uint32_t* mastGroups, const uint32_t* strengths);
  // The starting condition's wear: once only, and only after the set-up, every sail loses the
  // amount (a sail left below the tolerance is gone).
  void ApplyWear(double amount);
  // Swings the yards by delta, held within 60 degrees either way; true when it was held.
  bool AdjustTrim(double delta);
  // A shot in the sails at a hull section 0..7 with the projectile's damage; true when a sail
  // took it. A ship whose sails stand at random draws from the game random table.
  bool Hit(int32_t location, uint16_t damage);
  // The crew's repair step: each sail gains the amount, but never past its next cap (0.25,
  // 0.75, 0.95, 1.0). True when any sail gained.
  bool Repair(double amount);
  // The ship yard's: sail i gains the amount up to 1.0; returns what it did not need.
  double RepairSail(int i, double amount);
  // No sail below 1.0 (nor one that is not a number): Repair would mend nothing.
  bool IsWhole() const;
  // The sum of the sails' conditions over their number; 1.0 without sails.
  double GetMeanCondition() const;

  void SetRiggingLevel(uint32_t level) { riggingLevel_ = level; }
  uint32_t GetRiggingLevel() const { return riggingLevel_; }
  uint32_t GetSailCount() const { return sailCount_; }
  // A sail outside 0..2 reads 0 and ignores a write; a condition is held within 0..1.
  double GetCondition(int i) const;
  void SetCondition(int i, double value);
  uint32_t GetStrength(int i) const;
  uint32_t GetMastGroup(int i) const;
  double GetTrimAngle() const { return trimAngle_; }
  double GetSailSetting() const { return sailSetting_; }
  // Held within 0..1 (a value that is not a number furls).
  void SetSailSetting(double setting);
  bool IsSetUp() const { return isSetUp_ != 0; }
  bool IsWorn() const { return isWorn_ != 0; }

 private:
  // The sail after i in the order 0, 1, 2, 0 ... that still stands; -1 when none.
  int NextStandingAfter(int i) const;

  uint32_t riggingLevel_ = 0;
  std::array<uint32_t, kMaxSails> strength_{kNoSail, kNoSail, kNoSail};
  std::array<double, kMaxSails> condition_{1.0, 1.0, 1.0};
  double trimAngle_ = 0.0;
  double sailSetting_ = 0.0;
  std::array<uint32_t, kMaxSails> mastGroup_{kNoSail, kNoSail, kNoSail};
  uint32_t sailCount_ = 0;
  uint8_t isSetUp_ = 0;
  uint8_t isWorn_ = 0;
};
