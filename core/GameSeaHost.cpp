// The game's side of the sea's interface: its options and its splash sounds.
#include "core/GameSeaHost.h"

#include "core/Game.h"
#include "sim/SimContext.h"

uint16_t CGameSeaHost::SeaOptions() const { return game_.options.word; }

int CGameSeaHost::PlaySplashSound(const IntPoint& at) {
  const DoublePoint where{static_cast<double>(at.x), static_cast<double>(at.y)};
  // The simulation's host picks one of the group with the cosmetic generator and plays it
  // where the shot fell.
  return game_.Sim().host->PlayOneOf(kSplashSoundFiles, &where);
}
