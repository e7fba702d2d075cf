// One running mission: its tick counter and the per-tick pipeline it drives.
#pragma once

#include <cstdint>

// The objectives, help markers, scripted events and mission ships arrive with the missions;
// this is what a tick needs of them: the start, the counter, and the pipeline in its order.
class CMission {
 public:
  CMission() = default;
  // Destroying a mission halts the game until the next one starts.
  ~CMission();
  CMission(const CMission&) = delete;
  CMission& operator=(const CMission&) = delete;

  // A multiplayer mission: never a campaign mission; clears the game's halted flag.
  bool StartMultiplayerMission();
  // Counts the tick and advances the world, the projectiles, the mobiles and the views.
  void MissionTick();

  uint8_t started = 0;
  uint8_t campaignMission = 0;
  // Ticks of this mission: +1 at the start of every mission tick; the game's time.
  uint32_t tickCounter = 0;
};
