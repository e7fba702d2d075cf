// The hover tip of one frame, which the game owns for a game and hands to every window's draw.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"

// Cleared by the game's render, claimed by the first window whose item is under the mouse,
// then drawn by the game.
struct HudToolTip {
  uint8_t claimed = 0;
  plat::Rect rect;  // play-screen coordinates
  std::string text;
};
