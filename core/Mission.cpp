// One running mission: its tick counter and the per-tick pipeline it drives.
#include "core/Mission.h"

#include "core/Game.h"
#include "sim/MobileContainer.h"

namespace {
CGame* CurrentGame() {
  ProcessState* process = ProcOrNull();
  return process != nullptr ? process->game : nullptr;
}
}  // namespace

CMission::~CMission() {
  if (CGame* game = CurrentGame()) game->missionHalted = 1;
}

bool CMission::StartMultiplayerMission() {
  if (CGame* game = CurrentGame()) game->missionHalted = 0;
  campaignMission = 0;
  started = 1;
  return true;
}

void CMission::MissionTick() {
  CGame* game = CurrentGame();
  if (game == nullptr) return;
  // While a mission loads the clock stands still, but the pipeline runs.
  if (game->loading == 0) {
    // The scripted events of a campaign mission run here, before the count.
    ++tickCounter;
    // The end test runs here: a mission that ended skips the pipeline of its last tick.
  }
  // The pipeline, in its fixed order: the world, the projectiles, the mobile container, the
  // mobile images, the sea view's effects, the main viewport, the chart's viewport, the sea and
  // the land's ports. Each stage joins here with its subsystem.
  if (game->mobiles != nullptr) game->mobiles->UpdateMobiles();
}
