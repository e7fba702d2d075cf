// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#pragma once

#include <cstdint>

#include "sim/CrewMobileObject.h"

class CFiringPatterns;

// Shot types.
enum ShotType : int32_t { kShotBall = 0, kShotGrape = 1, kShotChain = 2 };

class CCrewWithGuns : public CCrewMobileObject {
 public:
  using CCrewMobileObject::CCrewMobileObject;

  // Starts a firing pattern of the given type over the selection on the given sides; false when
  // it was refused. The patterns and their gun crews are not built yet, so nothing starts.
  virtual bool StartFiringPattern(const CFiringPatterns& selection, uint32_t type, uint32_t sides);
  // Changes the shot the selected guns load next; available says whether shot of that type is
  // aboard (always for a human captain).
  virtual void ChangeShotType(const CFiringPatterns& selection, int32_t shotType, bool available);

  int32_t LastShotType() const { return shotType_; }

 private:
  int32_t shotType_ = kShotBall;
};
