// The game's side of the sea's interface: its options and its splash sounds.
#pragma once

#include "graphics/SeaRenderer.h"

class CGame;

// Answers the sea from the game's option word and plays its splashes through the game's
// sound path, so a splash sounds like every other sound of the simulation.
class CGameSeaHost final : public SeaHost {
 public:
  explicit CGameSeaHost(CGame& game) : game_(game) {}

  uint16_t SeaOptions() const override;
  int PlaySplashSound(const IntPoint& at) override;

 private:
  CGame& game_;
};
