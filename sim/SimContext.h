// The running game's objects as the simulation reaches them: each may be absent.
#pragma once

#include <cstdint>

class CGame;
class CMobileContainer;
class CMobileObject;
class CWorld;

// The calling thread's game, or null.
CGame* SimGame();
CMobileContainer* SimContainer();
CWorld* SimWorld();
// The player's mobile (the local player's ship, for views and messages only).
CMobileObject* SimPlayerMobile();
// The mission's tick counter; 0 without a mission.
uint32_t SimMissionTick();
// True in a network game; false without a game.
bool SimNetworkGame();
// The world width W that every east-west wrap uses.
int32_t SimWorldWidth();
