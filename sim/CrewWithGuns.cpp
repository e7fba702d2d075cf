// A warship's crew: the sailing crew with gun crews on both sides, their firing patterns and shot.
#include "sim/CrewWithGuns.h"

#include "sim/FiringPatterns.h"

bool CCrewWithGuns::StartFiringPattern(const CFiringPatterns& /*selection*/, uint32_t /*type*/, uint32_t /*sides*/) {
  return false;
}

void CCrewWithGuns::ChangeShotType(const CFiringPatterns& /*selection*/, int32_t shotType, bool available) {
  if (available && shotType >= kShotBall && shotType <= kShotChain) shotType_ = shotType;
}
