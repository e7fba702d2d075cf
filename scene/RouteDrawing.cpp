// A waypoint route as the debug view draws it.
#include "scene/RouteDrawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/DeviceContext.h"
#include "sim/WaypointRoute.h"

namespace scene {
namespace {

constexpr plat::ColorRef kFirstPointColour = plat::rgb(141, 162, 245);
constexpr plat::ColorRef kLastPointColour = plat::rgb(249, 111, 91);
constexpr int32_t kMarkSize = 5;

// Far enough off any picture that a mark round it stays far off too.
constexpr int64_t kFarOff = int64_t{1} << 30;

// A point relative to the origin; a hostile world file's points come no further than far off.
int32_t Relative(int32_t v, int32_t origin) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) - origin, -kFarOff, kFarOff));
}

}  // namespace

void DrawMark(plat::DeviceContext& dc, const plat::Point& p, plat::ColorRef colour) {
  const int32_t half = kMarkSize / 2;
  dc.fillSolidRect({p.x - half, p.y - half, p.x - half + kMarkSize, p.y - half + kMarkSize}, colour);
}

bool DrawRoute(const CWaypointRoute& route, plat::DeviceContext& dc, const IntPoint& origin) {
  if (route.GetCount() < 2) return true;
  std::vector<plat::Point> line;
  for (uint16_t i = 0; i < route.GetCount(); ++i) {
    const IntPoint& p = *route.GetPoint(i);
    line.push_back({Relative(p.x, origin.x), Relative(p.y, origin.y)});
  }
  if (!dc.polyline(line)) return false;
  // Filling a solid rectangle leaves its colour as the background colour.
  const plat::ColorRef background = dc.bkColor();
  DrawMark(dc, line.front(), kFirstPointColour);
  DrawMark(dc, line.back(), kLastPointColour);
  dc.setBkColor(background);
  return true;
}

}  // namespace scene
