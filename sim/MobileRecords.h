// The records a mobile object keeps while it is awake: motion, attitude, hull, trail and supplies.
#pragma once

#include <array>
#include <cstdint>

#include "base/Geometry.h"

// Turn rates and motion vectors. "last" values are those of the previous step, saved by Move.
struct KinematicsRecord {
  double lastTurnRate = 0.0;
  double turnRate = 0.0;  // degrees of turn per 1/32 of a step
  double lastTurnDrive = 0.0;
  double turnDrive = 0.0;
  C2dVector lastVelocity;
  C2dVector velocity;
  C2dVector step;  // the new position is the position plus 6 x step
  C2dVector lastDrive;
  C2dVector drive;  // the propulsion of this step; its length caps the velocity
  uint16_t collisionCountdown = 0;
  uint16_t lastScrapeTick = 64;
  uint8_t grappleCount = 0;
  int32_t pushTurn = 0;  // +1, -1 or 0: which way land pushes turn the object
};

// The pose being tried this step and the heel.
struct AttitudeRecord {
  double newX = 0.0;  // computed this step; Move commits it
  double newY = 0.0;
  double heading = 0.0;  // degrees in [0, 360), 0 north, clockwise
  double stepStartHeading = 0.0;
  double heel = 0.0;
  double pitch = 0.0;
  float meanHeel = 0.0f;
  float targetHeel = 0.0f;
};

struct HullRecord {
  static constexpr int kSections = 8;  // 0 bow, 7 stern; odd port, even starboard

  uint16_t lastHitter = 0xFFFF;
  uint16_t hits = 0;
  int32_t hullLevel = 0;  // 0..4
  std::array<double, kSections> sections{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

  // Every section at 1.0 or more: the crew's repair, which mends a section only below the cap
  // of its band and every cap below 1.0 lies above its band, has nothing to mend.
  bool IsWhole() const {
    for (double s : sections)
      if (s < 1.0) return false;
    return true;
  }

  double MeanIntegrity() const {
    double sum = 0.0;
    for (double s : sections) sum += s;
    return sum / kSections;
  }
};

// The wake of a human-controlled object, newest point first; the AI's pursuit follows it.
struct TrailRecord {
  static constexpr int kPoints = 16;

  uint8_t tickCounter = 0;
  uint8_t count = 1;
  std::array<IntPoint, kPoints> points{};
};

// Fifteen single-precision accumulators of a human-controlled object's supply use.
struct SupplyUsage {
  static constexpr int kWood = 12;
  static constexpr int kCanvas = 13;
  static constexpr int kIron = 14;

  std::array<float, 15> values{};
  // The shots fired of each shot type (ball, grape, chain) since the last unit of it was used.
  std::array<uint8_t, 3> shotsOfType{};
};
