// The world-file writer and the sample world files: the campaign's scenarios and the multiplayer maps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/WorldFile.h"
#include "tools/sample/SampleLand.h"

namespace sample {

// --- The writer: the exact bytes the loader reads -------------------------------------------

// A section body as the file holds it (without its length word). Texts longer than a u16
// count can say are cut.
std::vector<uint8_t> EncodeMissionSection(const worldfile::Section& section);
// A whole world file: the version, the land section's bytes as given, the section count (by
// default the number of bodies), then each body behind its length word.
std::vector<uint8_t> EncodeWorldFile(std::span<const uint8_t> landSection, const std::vector<std::vector<uint8_t>>& bodies,
                                     uint32_t version = worldfile::kVersion);
// Where section i's length word lies in a file EncodeWorldFile made with these sizes.
size_t SectionOffset(size_t landSectionBytes, const std::vector<std::vector<uint8_t>>& bodies, size_t i);

// --- The sample scenarios -------------------------------------------------------------------

// What a scenario needs of the land it sails on: its grid, where the open sea is and how many
// ports it has. Ships start on open sea, each on a tile of its own.
struct ScenarioLand {
  uint32_t tilesAcross = 0;
  uint32_t tilesDown = 0;
  uint32_t ports = 0;
  std::function<bool(uint32_t column, uint32_t row)> isSea;
  // Each port's nation as the land section names it (the file's nation index); may be empty.
  std::vector<uint8_t> portNations = {};
  // Where the ships sail: the scenarios place them by fractions of this area.
  TileArea theatre = {};

  static ScenarioLand Of(const SampleLand& land);
};

// Campaign side 0..3, mission index from 0: a small scenario with its objectives (win by
// sinking, bringing to port, carrying, capturing or by a nation's flag), a player's ship (a
// launch in Darn mission 11), enemy and neutral ships, native canoes, a help marker, a
// special item and port texts; Northern Pirate mission 7 has the ghost ship. Missions whose
// index is 2 mod 4 have a time limit of kSampleTimeLimit ticks.
worldfile::Section MakeCampaignSection(uint32_t side, uint32_t missionIndex, const ScenarioLand& land);
// The non-mission ships and port rumours of every campaign mission: merchants, warships from
// the 120-gunner down to the 10-gunner, a canoe. With the missions' own ships every class a
// world file can hold sails in some campaign mission.
worldfile::Section MakeSharedSection(const ScenarioLand& land);
// A multiplayer scenario: six player starts, then a few AI ships.
worldfile::Section MakeMultiplayerSection(int map, const ScenarioLand& land);
constexpr uint32_t kSampleTimeLimit = 1920;

// All 74 sections of a file: the campaign's scenarios (or, in a map's file, the least valid
// ones), then the multiplayer scenario and the shared section.
std::vector<worldfile::Section> MakeCampaignWorldSections(const ScenarioLand& land);
std::vector<worldfile::Section> MakeDeathmatchWorldSections(int map, const ScenarioLand& land);

// "Editor Files\veyra.vyd" and "Editor Files\dmatch01.vyd" to "dmatch10.vyd".
std::vector<uint8_t> MakeCampaignWorldFile();
std::vector<uint8_t> MakeDeathmatchWorldFile(int map);

}  // namespace sample
