// The game's plain state: the game states, the player slots, the player's settings, the game
// being played and where its flow stands. The game object holds one of each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimContext.h"

enum GameState : int32_t {
  kStateFrontEnd = 1,
  kStateSeaView = 2,
  kStatePanelView = 3,
  kStateChart = 4,
  kStateTradeWithShip = 5,
  kStateTradeWithPort = 6,
  kStateShipYard = 7,
  kStateLoading = 8,
  kStateMissionOver = 9,
};

// The local player's index when its slot is not in use.
constexpr uint8_t kNoLocalIndex = 255;

struct PlayerSlot {
  uint8_t inUse = 0;
  uint8_t playerInfo = 0xFF;  // low 4 bits nation, high 4 bits chosen ship
  uint16_t mobileId = 0xFFFF;
  std::string name;
  int32_t status = -1;
  // Statistics, zeroed when a game is created.
  uint16_t hostileShipsSunk = 0;
  uint16_t garrisonsEmptied = 0;
  uint16_t portsOccupied = 0;
  uint32_t hostileCrewKilled = 0;
  uint16_t shotsFired = 0;
  uint16_t shotsHit = 0;
  uint16_t ownCrewKilled = 0;
  uint16_t moneyEarned = 0;
  uint16_t missionBonus = 0;
};

// What the player chose in the options (the option word is the game's options') and the roster;
// kept for the life of the program.
struct GameSettings {
  std::string captainName = "Captain ";
  uint8_t nightRequested = 0;
  uint8_t showAllShips = 0;
  float fontScale = 1.0f;
  // Tool-tip colours, each stored blue, green, red.
  uint8_t tipColours[3][3] = {{16, 32, 176}, {17, 247, 255}, {0, 0, 0}};
  // The CD's first and last track by game state and side: front end, loading, dialogs, at sea,
  // mission lost, mission won; the even side's pair first.
  std::array<std::array<int32_t, 2>, 12> cdTrackPairs{
      {{9, 9}, {10, 10}, {5, 5}, {3, 3}, {3, 3}, {5, 5}, {2, 6}, {2, 7}, {8, 8}, {9, 9}, {7, 7}, {8, 8}}};
  uint8_t movieSourceAvailable[2] = {0, 0};
  std::string movieFolders[2];
};

// Which game is played: chosen in the front end, or sent by a network game's host. Whether it
// is a network game, its removal rules and the cheats are the simulation's rules (Rules()).
struct GameSession {
  uint8_t missionStart = 1;
  uint8_t timeLimit = 0;
  int32_t side = 0;
  uint32_t missionNumber = 1;
  uint16_t mapNumber = 1;
  uint8_t playerCount = 2;
  // Set from the end of a game until a network game's host starts ticking.
  uint8_t waitingForStart = 0;
};

// The player slots of a game; the local player's slot is the one this program plays.
struct PlayerSlots {
  std::array<PlayerSlot, kPlayerSlots> slots;
  uint32_t local = 0;
};

// Where the game stands: its state, the mission's life and the loading screen.
struct GameFlow {
  int32_t state = kStateFrontEnd;
  int32_t previousState = kStateFrontEnd;
  uint8_t loading = 1;
  // Set from the start until a mission starts, and again when a mission is destroyed; while it
  // is set no simulation step runs and the frame is not repainted from the back buffer.
  uint8_t missionHalted = 1;
  // The outcome of the mission that ended last, for the debriefing.
  uint8_t missionWon = 0;
  uint8_t night = 0;
  // Set by every tick, cleared by every frame.
  uint8_t tickDone = 0;
  uint32_t cdRangeCounter = 0;
  // The loading screen's progress texts, newest first, at most four; they move to the world
  // window when it exists.
  std::vector<std::string> loadingProgress;
};
