// The ambient whale of the open sea: it rises, swims with a wobble, and breaches and dives away.
#pragma once

#include <cstdint>

#include "sim/MobileObject.h"

// Rises from the deep over 120 ticks, swims at the surface until 480 ticks pass without a
// damaging hit or until it is nearly dead, then breaches and sinks away over 120 ticks and
// leaves the game. Its behaviour never engages.
class CWhale : public CMobileObject {
 public:
  // A damaging hit restarts the count; past it the whale dives.
  static constexpr uint16_t kSurfaceTicks = 480;
  // Below this mean section integrity the whale dives at once.
  static constexpr double kDyingIntegrity = 0.05;
  // The depth value below which it counts as surfaced.
  static constexpr double kSurfacedDepthValue = 1.005;
  static constexpr const char* kKilledText = "That beast is no more, Captain.";
  static constexpr const char* kBreachSound = "Sounds\\Whale_Breech.wav";

  static bool IsWhaleClass(int32_t classCode) { return classCode == kClassWhaleLarge || classCode == kClassWhaleSmall; }

  // The start heading in degrees is taken when the components are made.
  CWhale(uint16_t id, int32_t classCode, double startHeading);
  ~CWhale() override;

  bool Update(int32_t flag) override;
  uint8_t GetSailSteps() const override;
  // The whale's size, which scales its drive and its wobble.
  double GetSailSetting() const override { return size_; }
  // The depth value: 2.0 deep, 1.0 fully surfaced. The image lowers the whale by it.
  double GetDamage() const override { return depthValue_; }
  bool CreateComponents(int32_t mode) override;
  bool DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) override;
  bool HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point) override;

  // The surfaced test of the last tick that rose or dived; the chart shows only a surfaced whale.
  bool IsSurfaced() const { return surfaced_ != 0; }
  // The swimming swing in radians that the image turns the tail by.
  float GetWobble() const { return wobble_; }
  // +1 rising, 0 at the surface, -1 diving away.
  int32_t GetDiveStep() const { return diveStep_; }
  uint8_t GetDepth() const { return depth_; }
  uint16_t GetAge() const { return age_; }

 private:
  uint8_t surfaced_ = 0;
  uint16_t age_ = 0;
  double startHeading_;
  double wobbleAmplitude_ = 0.0;
  float wobble_ = 0.0f;
  int32_t diveStep_ = 1;
  uint8_t depth_ = 0;
  double depthValue_ = 2.0;
  double size_ = 1.0;
};
