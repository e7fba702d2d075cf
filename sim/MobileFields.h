// The named fields of one mobile's state, in a fixed order, for the desync report: its per-tick
// checksums and the fields of the first mobile that two peers hold apart.
#pragma once

#include <cstdint>

class CMobileObject;

class MobileFieldVisitor {
 public:
  virtual ~MobileFieldVisitor() = default;
  virtual void Field(const char* name, int64_t value) = 0;
  virtual void Field(const char* name, double value) = 0;
};

// Reads the mobile only: nothing the simulation computes depends on whether this runs. The
// records an object asleep does not hold are passed over, so two peers give the same fields
// exactly when they hold the same state.
void VisitMobileFields(const CMobileObject& mobile, MobileFieldVisitor& visitor);

// The fields' bits folded into one word (a cyclic redundancy check over them), cheap enough for
// every mobile on every tick.
uint32_t MobileFieldChecksum(const CMobileObject& mobile);
