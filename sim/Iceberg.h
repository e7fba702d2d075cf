// The drifting iceberg of the southern seas: it keeps its heading, bounces off land and takes every hit.
#pragma once

#include <cstdint>

#include "sim/MobileObject.h"

// Drifts at the speed its class factors give while its behaviour has no target ship within the
// engage range, and stands still while it has one. Ball, grape and chain all strike the ice.
class CIceberg : public CMobileObject {
 public:
  static bool IsIcebergClass(int32_t classCode) {
    return classCode == kClassIcebergLarge || classCode == kClassIcebergSmall;
  }

  // The start heading in degrees is taken when the components are made.
  CIceberg(uint16_t id, int32_t classCode, double startHeading);
  ~CIceberg() override;

  bool Update(int32_t flag) override;
  bool CreateComponents(int32_t mode) override;
  bool ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) override;
  bool DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) override;

 private:
  double startHeading_;
};
