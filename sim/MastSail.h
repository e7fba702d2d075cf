// The masts and sails of one sailing ship: up to three sails, their conditions, the canvas set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMastSail {
 public:
  static constexpr int kMaxSails = 3;

  // Sails 0..count-1, fore to aft, intact; the setting furled.
  bool SetUp(uint32_t sailCount, const uint32_t* mastGroups, const uint32_t* strengths);
  // The sum of the sails' conditions over their number; 1.0 without sails.
  double GetMeanCondition() const;

  uint32_t GetSailCount() const { return sailCount_; }
  double GetCondition(int i) const { return condition_[static_cast<std::size_t>(i) % kMaxSails]; }
  void SetCondition(int i, double value) { condition_[static_cast<std::size_t>(i) % kMaxSails] = value; }
  double GetSailSetting() const { return sailSetting_; }
  void SetSailSetting(double setting) { sailSetting_ = setting; }

 private:
  uint32_t riggingLevel_ = 0;
  std::array<uint32_t, kMaxSails> strength_{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::array<double, kMaxSails> condition_{1.0, 1.0, 1.0};
  double trimAngle_ = 0.0;
  double sailSetting_ = 0.0;
  std::array<uint32_t, kMaxSails> mastGroup_{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  uint32_t sailCount_ = 0;
  uint8_t isSetUp_ = 0;
};
