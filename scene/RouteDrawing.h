// A waypoint route as the debug view draws it, read from the route.
#pragma once

#include "base/Geometry.h"

class CWaypointRoute;
namespace plat {
class DeviceContext;
}

namespace scene {

// Draws the route's points relative to the origin as one line with the context's pen, then marks
// the first and last points; nothing with fewer than two points. False when the line fails.
bool DrawRoute(const CWaypointRoute& route, plat::DeviceContext& dc, const IntPoint& origin);

}  // namespace scene
