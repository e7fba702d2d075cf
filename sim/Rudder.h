// The rudder of one mobile: an angle in degrees with a symmetric limit.
#pragma once

#include <cstdint>

class CRudder {
 public:
  static constexpr double kFullLimit = 48.0;

  // The limit is limitFactor x 48 degrees.
  explicit CRudder(double limitFactor);
  virtual ~CRudder() = default;

  // Stores the angle unchanged, without the limit (the helm's centring, the launch).
  void SetAngle(double angle) { angle_ = angle; }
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
