// The radar: the small chart of the ship's surroundings in the top-left corner.
#pragma once

#include "graphics/Viewport.h"

class CRadarWnd {
 public:
  explicit CRadarWnd(const ViewportHost* views) : view(views) {}

  // The radar's own view, which follows a mobile like the sea view's.
  CViewport view;
};
