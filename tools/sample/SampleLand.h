// Sample lands of our own: tile grids with coasts, harbours and ports, and their land sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

// Tile codes as the land section stores them: the first byte high, its bits 4-6 the class.
namespace landcode {
uint16_t Coast(uint32_t region, uint32_t shape, uint32_t variant);
uint16_t Building(uint32_t buildingSet, uint32_t kind, uint32_t pictureVariant);
uint16_t BuildingCover();
uint16_t OpenSea();
uint16_t Battery(uint32_t region, uint32_t size, uint32_t facing);
uint16_t Land(uint32_t region);
uint16_t LandDetail(uint32_t region, uint32_t detail);
// Side 1..4: north, south, east, west.
uint16_t Harbour(uint32_t region, uint32_t size, uint32_t side);
}  // namespace landcode

struct SampleBuilding {
  uint16_t column = 0;
  uint16_t row = 0;
};

// One port record.
struct SamplePort {
  std::string name;
  uint8_t goodsProfile = 0;
  uint8_t unused = 0;
  uint8_t techLevel = 0;
  uint16_t harbourColumn = 0;
  uint16_t harbourRow = 0;
  uint32_t extraGarrison = 0;
  uint8_t nationCode = 1;  // 1..12
  std::vector<SampleBuilding> buildings;
};

// A rectangle of tiles from its north-west tile; one of no size stands for the whole grid.
struct TileArea {
  uint32_t column = 0;
  uint32_t row = 0;
  uint32_t across = 0;
  uint32_t down = 0;
};

struct SampleLand {
  uint32_t tilesAcross = 0;
  uint32_t tilesDown = 0;
  uint32_t reserved = 0;
  // Where the scenarios' ships sail (not part of the land section).
  TileArea theatre;
  // One code per tile, column by column from the west edge, each column north to south.
  std::vector<uint16_t> tiles;
  uint32_t buildingTileCountHint = 0;
  std::vector<SamplePort> ports;

  // An all-sea grid of the given size.
  static SampleLand Sea(uint32_t across, uint32_t down);
  uint16_t& At(uint32_t column, uint32_t row) { return tiles[static_cast<size_t>(column) * tilesDown + row]; }
  uint16_t At(uint32_t column, uint32_t row) const { return tiles[static_cast<size_t>(column) * tilesDown + row]; }
  // The regions whose coast and harbour pictures the land's tiles show.
  std::vector<uint32_t> CoastRegions() const;
};

// The land section's exact bytes: the header, the runs (equal neighbouring codes merged), then
// the port count, the building hint and the port records.
std::vector<uint8_t> EncodeLandSection(const SampleLand& land);
// The runs alone, 5 bytes each, for sections put together by hand.
std::vector<uint8_t> EncodeRuns(const SampleLand& land);

// The campaign world's land: 1024 x 768 tiles (65536 x 49152 units), so that the chart's nearest
// zoom shows a small part of it and its farthest the whole; coasts along its northern and
// southern edges, islands, and the six ports of the compact land on its islands across the
// east-west seam. Its scenarios sail in open ocean, far from any land.
SampleLand MakeCampaignLand();
// The campaign's islands and six ports on a grid of 64 x 48 tiles, one island across the seam:
// a small land whose every tile a test can name.
SampleLand MakeCompactLand();
// A multiplayer map 1..10 (others are taken as the nearest): islands of one region with two or
// three ports, each with buildings and a battery.
SampleLand MakeDeathmatchLand(int map);

// The regions the sample lands draw their coasts from; their pictures are in the archive.
std::vector<uint32_t> SampleCoastRegions();
// The building sets the sample lands' buildings come from; their pictures are in the archive.
std::vector<uint32_t> SampleBuildingSets();
// The colour of a region's land in the sample pictures.
uint16_t SampleLandColour(uint32_t region);

}  // namespace sample
