// The land map of a world: the tile grid, its sea and shore questions, its ports and discoveries.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Geometry.h"
#include "platform/Geometry.h"
#include "sim/CoastMask.h"
#include "sim/LandTables.h"

class CPort;
class CProjectile;
namespace plat {
class ByteReader;
}

// A tile's two code bytes: b0 is the high byte of the stored big-endian value.
struct TileCode {
  uint8_t b0 = 0;
  uint8_t b1 = 0;

  uint32_t Class() const { return (b0 >> 4) & 7u; }
  uint32_t Type() const { return b0 & 15u; }
  friend bool operator==(const TileCode&, const TileCode&) = default;
};

// Where the discovery bits of a single-player game come from: the campaign (its lowest bit
// picks the default table), the mission's 0-based index, and the discovered-ports block of the
// carry-over file that the won previous mission wrote, as the game read it (taken only for an
// index above 0; empty: none).
struct PortDiscoveryOrigin {
  uint32_t campaign = 0;
  uint32_t missionIndex = 0;
  std::vector<uint8_t> carriedBlock;
};

// One land per game. Tiles are numbered column by column from the west edge, each column north
// to south: index = column x TilesDown + row. Until a land section is read the land has no
// tiles and every point is open sea, as in a game without a land.
//
// Lock-step: every answer depends only on the land section and the image archive's coast
// pictures, never on the view, the drawn pictures, the local player or the cosmetic generator.
// The land draws nothing: its pictures, animation and shots' marks are its view's (the scene's
// CLandView), which only reads it.
class CLand {
 public:
  static constexpr int32_t kTileSize = landtable::kTileSize;
  // Half the span the radar shows (42 tiles of 64 units).
  static constexpr uint32_t kDiscoveryRadius = 1344;
  // The answer for an index past the last run: "cc", a harbour tile of region 3.
  static constexpr TileCode kPastLastRun = {0x63, 0x63};

  CLand();
  virtual ~CLand();
  CLand(const CLand&) = delete;
  CLand& operator=(const CLand&) = delete;

  // --- The land section -------------------------------------------------------------------------
  // Reads the land section at the reader's position: the tile list, the coast masks, then the
  // ports. A network game keeps no discovery bits. A campaign mission starts from the default
  // bits of its campaign, given as its origin (with the block the game read from the carry-over
  // file of a later mission); a null origin leaves the
  // bits clear. False, with the error naming what was wrong, for a truncated or bad section;
  // nothing is read past its last field.
  bool Load(plat::ByteReader& in, std::string& error, bool networkGame, const PortDiscoveryOrigin* origin);
  // The grid header and the runs. On failure the land keeps no tiles.
  bool ReadTileList(plat::ByteReader& in, std::string& error);
  // The port count, the building hint and every port record. Ports read before a failure stay.
  bool LoadPorts(plat::ByteReader& in, std::string& error);
  // Builds the coast masks of every region that a coast or harbour tile of the grid uses.
  void LoadCoastMasks();

  // --- Tile codes -------------------------------------------------------------------------------
  // The code of tile (x, y) from the run list; "cc" past the last run. The cursor remembers the
  // last tile asked and its run, so the next tile down a column costs one step.
  TileCode GetTileCode(uint32_t x, uint32_t y) const;

  static bool IsOpenSeaTile(TileCode code);
  static bool DecodeCoastTile(TileCode code, uint32_t& region, uint32_t& shape, uint32_t& variant);
  static bool DecodeClass1Tile(TileCode code, uint32_t& buildingSet, uint32_t& kind, uint32_t& pictureVariant);
  static bool IsClass3Tile(TileCode code);
  static bool DecodeClass4Tile(TileCode code, uint32_t& region, uint32_t& batterySize, uint32_t& facing);
  static bool DecodeClass5Tile(TileCode code, uint32_t& region);
  static bool DecodeClass5SubTile(TileCode code, uint32_t& region, uint32_t& detail);
  static bool DecodeSettlementTile(TileCode code, uint32_t& region, uint32_t& harbourSize, uint32_t& facingEntry);
  // Why a code read from a world file cannot be used, or empty when it can.
  static std::string CheckTileCode(TileCode code);

  // --- Sea and shore ----------------------------------------------------------------------------
  // Open sea is sea; a coast or harbour tile is sea where its picture shows the key, and only
  // with the pixel test; every other tile is land. x wraps, y is clamped into the world.
  // Inline up to the grid test: the contact passes ask for every hull point of every ship.
  bool IsSeaAt(const IntPoint& p, uint8_t pixelTest) const { return !HasGrid() || IsSeaOnGrid(p, pixelTest); }
  // The facing code of the point's tile (10 for none) and, in centre, that tile's centre. The
  // tile is the one the sea test reads; the centre's x is in the point's own frame.
  uint8_t GetShoreFacing(const IntPoint& p, IntPoint& centre) const;
  // The landing point of a tile: the middle of the edge its shore faces, else its corner.
  void GetDockPoint(uint32_t column, uint32_t row, IntPoint& out) const;
  // Whether a sample point from start along A to B, one every 64 units, lies on a tile that is
  // not open sea; B itself is never sampled.
  bool IsLandOnSegment(const IntPoint& a, const IntPoint& b, double start) const;

  // --- Ports and discovery ----------------------------------------------------------------------
  uint32_t GetPortCount() const { return static_cast<uint32_t>(ports_.size()); }
  // Null for an index past the count.
  CPort* GetPort(uint32_t index) const;
  // The port whose harbour tile holds the point, else the port of a building there, else null.
  CPort* GetPortAtPoint(const IntPoint& p) const;
  // The one port whose harbour tile lies in the rectangle; null for none or several.
  CPort* GetOnlyPortInRect(const plat::Rect& view) const;
  // Every port's tick in index order, once the land is loaded.
  void UpdatePorts();
  // A gun shot over land: 0 off buildings, the damage of a destroyed one, else the port's hit.
  uint32_t HitBuildingAt(CProjectile* projectile, const IntPoint& p);
  // False only when no building stands on a tile the area (right and bottom exclusive) touches;
  // an area reaching outside the map answers true.
  bool MayHoldBuilding(const plat::Rect& area) const;

  // Fills the discovery bits: the carried block for a mission after the first, else (or when
  // it is cut short) the default table of the campaign's parity.
  void LoadPortDiscovery(const PortDiscoveryOrigin& origin);
  // The carry-over block: u32 byte count, then the bits.
  std::vector<uint8_t> EncodePortDiscovery() const;
  // Reads a carry-over block into the bits; false when it is cut short (the bits then stay).
  bool ReadPortDiscovery(plat::ByteReader& in);
  // A discovered port; or, when may-discover is set and the point is within the discovery
  // radius of its dock point, the port, found now. Null otherwise.
  CPort* DiscoverPort(uint32_t index, const IntPoint& point, uint8_t mayDiscover);
  bool IsPortDiscovered(uint32_t index) const;
  const std::vector<uint8_t>& GetDiscoveryBits() const { return discoveryBits_; }
  uint32_t GetDiscoveryByteCount() const { return static_cast<uint32_t>(discoveryBits_.size()); }

  // --- State ------------------------------------------------------------------------------------
  bool IsLoaded() const { return loaded_ != 0; }
  int32_t GetWorldWidth() const { return worldWidth_; }
  int32_t GetWorldHeight() const { return worldHeight_; }
  uint32_t GetTilesAcross() const { return tilesAcross_; }
  uint32_t GetTilesDown() const { return tilesDown_; }
  uint32_t GetRunCount() const { return runCount_; }
  // Whether a tile list was read: without one every point is open sea.
  bool HasGrid() const { return !runs_.empty(); }
  // The code of a run of the list; open sea for an index past the runs read.
  TileCode GetRunCode(uint32_t run) const {
    return run < runs_.size() ? runs_[run].code : TileCode{static_cast<uint8_t>(landtable::kSea << 4), 0};
  }
  uint32_t GetReserved() const { return reserved_; }
  // (port index << 16) | building index, by tile index.
  const std::unordered_map<uint32_t, uint32_t>& GetBuildingTiles() const { return buildingTiles_; }
  const CCoastMask& GetCoastMask(uint32_t region) const { return coastMasks_[region % landtable::kRegionCount]; }
  uint32_t GetTileCursorIndex() const { return tileCursorIndex_; }
  uint32_t GetTileCursorRun() const { return tileCursorRun_; }

 private:
  struct Run {
    uint32_t lastIndex;
    TileCode code;
  };

  // The sea test of a land with a grid.
  bool IsSeaOnGrid(const IntPoint& point, uint8_t pixelTest) const;
  // The run that holds tile index i; the run count when i lies past the last run.
  uint32_t FindRun(uint32_t i) const;
  // The tile code and wrapped, clamped point of a world point.
  TileCode CodeAtWorldPoint(IntPoint& p) const;
  uint8_t FacingOfCode(TileCode code) const;
  // Enters a building's tiles into the map, wrapping east past the last column.
  void AddBuildingFootprint(uint32_t column, uint32_t row, uint32_t kind, uint32_t value);
  void ClearPorts();

  uint32_t loaded_ = 0;
  int32_t worldWidth_ = -1;
  int32_t worldHeight_ = -1;
  uint32_t tilesDown_ = 0;
  uint32_t tilesAcross_ = 0;
  uint32_t runCount_ = 0;
  std::vector<Run> runs_;
  uint32_t reserved_ = 0;
  std::vector<uint8_t> discoveryBits_;
  // Whether this game keeps discovery bits at all (single player only).
  bool discoveryKept_ = false;
  std::vector<std::unique_ptr<CPort>> ports_;
  std::map<std::string, CPort*> portsByTileKey_;
  uint32_t buildingTileCountHint_ = 0;
  std::unordered_map<uint32_t, uint32_t> buildingTiles_;
  std::array<CCoastMask, landtable::kRegionCount> coastMasks_;
  // The remembered place of the last look-up. Kept per land, not process-wide: several games
  // run in one process on their own threads (network tests), and a cursor shared by lands of
  // different run lists could name a run the other list does not have. Every answer is the
  // same as with one shared cursor, because the runs are strictly ascending.
  mutable uint32_t tileCursorIndex_ = 0;
  mutable uint32_t tileCursorRun_ = 0;
};
