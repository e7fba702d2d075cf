// The display the game plays on: the check and switch to 640 x 480, the way back to the user's
// own mode, and the size of the windowed frame.
#pragma once

#include "platform/Geometry.h"

class CGame;
namespace plat {
class System;
}

class CGameDisplay {
 public:
  // The display of the game's main frame, or of the current system without one.
  explicit CGameDisplay(const CGame& game) : game_(game) {}
  CGameDisplay(const CGameDisplay&) = delete;
  CGameDisplay& operator=(const CGameDisplay&) = delete;

  // The display in 640 x 480 at 16 bits per pixel (8 as a fallback); false, after a message
  // saying why, when it cannot be switched.
  bool SetFullScreenMode() const;
  // Back to the user's own display mode.
  void RestoreMode() const;
  // The windowed frame: the 640 x 480 client area and what the window system adds around it.
  plat::Point WindowSize() const;

 private:
  plat::System& System() const;

  const CGame& game_;
};
