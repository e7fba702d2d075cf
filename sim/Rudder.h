// The rudder of one mobile: an angle in degrees with a symmetric limit.
#pragma once

#include <cstdint>

class CRudder {
 public:
  // The full limit, in whole degrees either way.
  static constexpr int16_t kMostDegrees = 48;
  static constexpr double kFullLimit = kMostDegrees;

  // The limit factor of an AI-controlled mobile of an AI level; a level above the table's
  // (the world file's nibble reaches 15) takes the last entry. Every other mobile takes 1.0.
  static double LimitFactorOfLevel(int32_t level);

  // The limit is limitFactor x 48 degrees.
  explicit CRudder(double limitFactor);
  virtual ~CRudder() = default;

  // Stores the angle unchanged, without the limit (the helm's centring, the launch).
  void SetAngle(double angle);
  // Angle + delta, clamped to the limit.
  void AddAngle(double delta);
  // A whole-degree angle, clamped to the limit.
  void SetAngleClamped(int16_t value);
  // Halves away from zero.
  int32_t GetRoundedAngle() const;
  double GetTangent() const;
  double GetAngle() const { return angle_; }
  double GetLimit() const { return limit_; }

 private:
  double Clamp(double value) const;

  double angle_ = 0.0;  // positive turns clockwise, to starboard
  double limit_;
};
