// A mobile's crew ratings and the captain's standing orders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMobileObject;
class CMobileWithSails;

class CCrewConditions {
 public:
  static constexpr int kRatings = 4;

  CCrewConditions() = default;

  void Bind(CMobileObject* mobile);
  // Once a tick from the mobile's update: the ratings creep towards their targets.
  void UpdateRatings();
  // Falls by x, never below 0.
  void LowerRating(int i, float x);
  // Clamped to 0..1, into the current rating or its target.
  void SetRating(int i, float value, bool toTarget);

  // The current rating i (0..3); 0 for another index.
  float GetRating(int i) const { return i >= 0 && i < kRatings ? current_[static_cast<std::size_t>(i)] : 0.0f; }
  float GetCrewRating() const { return crewRating_; }
  CMobileObject* GetMobile() const { return mobile_; }

 private:
  CMobileObject* mobile_ = nullptr;
  CMobileWithSails* sailingShip_ = nullptr;
  std::array<float, kRatings> current_{1.0f, 0.0f, 1.0f, 0.0f};
  std::array<float, kRatings> target_{1.0f, 0.0f, 1.0f, 0.0f};
  float crewRating_ = 1.0f;
};
