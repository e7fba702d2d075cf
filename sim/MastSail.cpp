// The masts and sails of one sailing ship: up to three sails, their conditions, the canvas set.
#include "sim/MastSail.h"

bool CMastSail::SetUp(uint32_t sailCount, const uint32_t* mastGroups, const uint32_t* strengths) {
  trimAngle_ = 0.0;
  sailSetting_ = 0.0;
  riggingLevel_ = 0;
  sailCount_ = sailCount > kMaxSails ? kMaxSails : sailCount;
  for (uint32_t i = 0; i < kMaxSails; ++i) {
    condition_[i] = 1.0;
    const bool present = i < sailCount_;
    mastGroup_[i] = present && mastGroups != nullptr ? mastGroups[i] : 0xFFFFFFFFu;
    strength_[i] = present && strengths != nullptr ? strengths[i] : 0xFFFFFFFFu;
  }
  isSetUp_ = 1;
  return true;
}

double CMastSail::GetMeanCondition() const {
  if (sailCount_ == 0) return 1.0;
  double sum = 0.0;
  for (uint32_t i = 0; i < sailCount_; ++i) sum += condition_[i];
  return sum / sailCount_;
}
