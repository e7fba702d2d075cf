// A mobile's crew ratings and the captain's standing orders.
#include "sim/CrewConditions.h"

#include "sim/MobileWithSails.h"

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

void CCrewConditions::Bind(CMobileObject* mobile) {
  mobile_ = mobile;
  sailingShip_ = dynamic_cast<CMobileWithSails*>(mobile);
}

// The ratings' targets follow rations, discipline and the hull once the orders exist; until
// then they hold their starting values.
void CCrewConditions::UpdateRatings() {}

void CCrewConditions::LowerRating(int i, float x) {
  if (i < 0 || i >= kRatings) return;
  float& r = current_[static_cast<size_t>(i)];
  r = x > r ? 0.0f : Clamp01(r - x);
}

void CCrewConditions::SetRating(int i, float value, bool toTarget) {
  if (i < 0 || i >= kRatings) return;
  (toTarget ? target_ : current_)[static_cast<size_t>(i)] = Clamp01(value);
}
