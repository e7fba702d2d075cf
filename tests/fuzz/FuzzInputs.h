// The inputs of fuzz targets that carry more than a loader's own bytes, shared with the seed tool.
#pragma once

#include <cstdint>

#include "core/WorldFile.h"

namespace fuzz {

// The world-file target's first byte picks the mission the rest is loaded for. Below 128: a
// campaign mission, side byte % 4 and mission 1 + byte / 4 (modulo the side's missions); from
// 128 on: a multiplayer map for 1 + (byte - 128) % 6 players.
struct WorldFileChoice {
  bool network = false;
  uint32_t side = 0;
  uint32_t mission = 1;
  uint32_t players = 0;
};

constexpr uint32_t kMostPlayers = 6;

constexpr WorldFileChoice ChooseWorldFile(uint8_t choice) {
  WorldFileChoice c;
  if (choice < 128) {
    c.side = choice % 4u;
    c.mission = 1 + (choice / 4u) % worldfile::kCampaignMissions[c.side];
  } else {
    c.network = true;
    c.players = 1 + (choice - 128u) % kMostPlayers;
  }
  return c;
}

constexpr uint8_t CampaignChoice(uint32_t side, uint32_t mission) { return static_cast<uint8_t>(side + 4 * (mission - 1)); }
constexpr uint8_t MapChoice(uint32_t players) { return static_cast<uint8_t>(128 + players - 1); }

}  // namespace fuzz
