// The debug overlay of the mobiles on the sea view: each active mobile's hull sections by
// their integrity, its outline, route, damage and trail, and the player's ship's factors.
// Drawing only: it reads the simulation's state and changes none of it.
#pragma once

#include <cstdint>
#include <string>

#include "base/Geometry.h"
#include "platform/DeviceContext.h"

class CMobileContainer;
class CMobileObject;

namespace scene {

// The colour of a hull section (0 bow .. 7 stern) at an integrity of 0..1.
plat::ColorRef SectionColour(int section, double integrity);

// Whether a mobile at this position is drawn over a view whose top-left is the origin: within
// 640 x 480 of it, both ends included.
bool OverlayReaches(const IntPoint& position, const IntPoint& origin);

// What an AI mobile's overlay says of its behaviour: the line above it and, while it targets a
// ship, the line of its next shot below it (empty otherwise). Names of ships are looked up in
// the container; one that is gone "just went down".
struct BehaviourLines {
  std::string action;
  std::string shot;
};
BehaviourLines DescribeBehaviour(const CMobileObject& mobile, const CMobileContainer& mobiles);

// One mobile's overlay, world points taken relative to the origin and the drawing shifted by
// the offset (the sea view's corner in the frame); the player's ship adds its factors.
void DrawMobileOverlay(const CMobileObject& mobile, const CMobileContainer& mobiles, bool isPlayer,
                       plat::DeviceContext& dc, const IntPoint& origin, const plat::Point& offset);

// Every active mobile's overlay, from the last slot down to the first.
void DrawMobileOverlays(const CMobileContainer& mobiles, const CMobileObject* player, plat::DeviceContext& dc,
                        const IntPoint& origin, const plat::Point& offset);

}  // namespace scene
