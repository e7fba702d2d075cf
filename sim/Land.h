// The land map of a world: which world points are sea.
#pragma once

#include <cstdint>

#include "core/Geometry.h"

// The tile grid, its coast pictures and the ports arrive with the land map; until then every
// point is open sea, which is all the contact passes and their tests need.
class CLand {
 public:
  CLand() = default;
  virtual ~CLand() = default;
  CLand(const CLand&) = delete;
  CLand& operator=(const CLand&) = delete;

  // Whether an integer world point is sea; with the pixel test the coast picture decides.
  bool IsSeaAt(const IntPoint& point, uint8_t pixelTest) const;
};
