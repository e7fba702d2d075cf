// The sea-world state of a game: wind, nation relations, and the sea tests of world points.
#pragma once

#include <array>
#include <cstdint>

#include "core/Geometry.h"

class CWorld {
 public:
  static constexpr int kNations = 14;
  static constexpr uint32_t kHostile = 2;

  CWorld();
  virtual ~CWorld() = default;
  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // The land map's sea test; without a land every point is sea.
  bool IsSeaAt(const IntPoint& point, bool exact) const;
  // A sea point at the radius around a centre, at a bearing drawn from the game random table
  // and then turned in 5-degree steps; (-1, -1) when none of 71 tries is sea.
  IntPoint FindSeaNear(const IntPoint& centre, double radius) const;
  // The relation of nation a towards nation b (2 hostile, 1 friendly, 0 neutral); 0 for a
  // nation outside 0..13.
  uint32_t GetRelation(int32_t a, int32_t b) const;
  void SetRelation(int32_t a, int32_t b, uint32_t value);

  int32_t windStrength = 6;   // 0..12
  int32_t windDirection = 15;  // compass point 0..15
  std::array<std::array<uint32_t, kNations>, kNations> relations;
};
