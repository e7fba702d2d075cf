// The radar: the small chart of the ship's surroundings in the top-left corner.
#pragma once

#include "graphics/Viewport.h"

class CRadarWnd {
 public:
  // The radar's own view, which follows a mobile like the sea view's.
  CViewport view;
};
