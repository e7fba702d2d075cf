// The land map of a world: which world points are sea.
#include "sim/Land.h"

bool CLand::IsSeaAt(const IntPoint& /*point*/, uint8_t /*pixelTest*/) const { return true; }
