// A waypoint route as the debug view draws it, read from the route.
#pragma once

#include "base/Geometry.h"
#include "platform/DeviceContext.h"

class CWaypointRoute;

namespace scene {

// Draws the route's points relative to the origin as one line with the context's pen, then marks
// the first and last points; nothing with fewer than two points. False when the line fails.
// A debug view's 5 x 5 mark of a point, centred on it.
void DrawMark(plat::DeviceContext& dc, const plat::Point& p, plat::ColorRef colour);

bool DrawRoute(const CWaypointRoute& route, plat::DeviceContext& dc, const IntPoint& origin);

}  // namespace scene
