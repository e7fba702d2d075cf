// Reading the land section of a world file: the tile grid, the coast masks and the port records.
#include <cstdio>

#include "platform/Files.h"
#include "sim/Land.h"
#include "sim/Port.h"

using namespace landtable;

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kRunBytes = 5;
// The archive's count encoding: a u16, or 0xFFFF and then a u32.
constexpr uint16_t kLongCountMarker = 0xFFFF;
// Port records name tiles with 16-bit columns and rows, and the run list indexes tiles with
// 24 bits, so no grid may be larger than either allows.
constexpr uint32_t kMostTilesPerSide = 0xFFFF;
constexpr uint64_t kMostTiles = 0x1000000;
// The building map keeps the port's index in the upper 16 bits of its value.
constexpr uint32_t kMostPorts = 0x10000;
// Name length, goods profile, unused, tech level, column, row, extra garrison, building count
// and nation code: the smallest a port record can be.
constexpr size_t kSmallestPortRecord = 2 + 1 + 1 + 1 + 2 + 2 + 4 + 1 + 1;
constexpr size_t kPortFieldsAfterName = kSmallestPortRecord - 2;
constexpr size_t kBuildingRecordBytes = 4;
// The most tiles one building record covers (the 4 x 3 footprint of kind 6), and the most
// records a port has (its count is a byte).
constexpr uint64_t kMostFootprintTiles = 4 * 3;
constexpr uint64_t kMostBuildingRecords = 255;
// Nation code 1..12 of a port record to the game's nation: the three-letter codes in
// alphabetical order.
constexpr int32_t kPortNations[13] = {-1, 0, 11, 9, 1, 4, 7, 8, 2, 3, 10, 5, 6};
constexpr uint16_t kBatteryGarrisonPerSize = 20;
constexpr uint16_t kBuildingGarrisonPerKind = 2;
constexpr int32_t kBatteryFacingStep = 45;

std::string Num(uint64_t v) { return std::to_string(v); }

std::string TileKey(uint32_t column, uint32_t row) {
  char key[32];
  std::snprintf(key, sizeof key, "%d,%d", static_cast<int32_t>(column), static_cast<int32_t>(row));
  return key;
}

}  // namespace

bool CLand::Load(plat::ByteReader& in, std::string& error, bool networkGame, const PortDiscoveryOrigin* origin) {
  error.clear();
  loaded_ = 0;
  discoveryKept_ = !networkGame;
  discoveryBits_.clear();
  if (!ReadTileList(in, error)) return false;
  // The masks come with the land, in every game and whatever the picture setting, because the
  // sea test of every peer must give the same answer.
  LoadCoastMasks();
  if (!LoadPorts(in, error)) return false;
  if (discoveryKept_) {
    discoveryBits_.assign((ports_.size() >> 3) + 1, 0);
    if (origin != nullptr) LoadPortDiscovery(*origin);
  }
  loaded_ = 1;
  return true;
}

bool CLand::ReadTileList(plat::ByteReader& in, std::string& error) {
  auto need = [&](size_t n, const std::string& what) {
    if (in.remaining() >= n) return true;
    error = "the section ends inside " + what + " (" + Num(n) + " bytes needed, " + Num(in.remaining()) + " left)";
    return false;
  };
  runs_.clear();
  tilesAcross_ = tilesDown_ = runCount_ = 0;
  worldWidth_ = worldHeight_ = -1;
  tileCursorIndex_ = tileCursorRun_ = 0;

  if (!need(kHeaderBytes, "its header")) return false;
  const uint32_t across = in.u32();
  const uint32_t down = in.u32();
  const uint32_t runCount = in.u32();
  const uint32_t reserved = in.u32();
  if (across == 0 || down == 0) {
    error = "a grid of " + Num(across) + " x " + Num(down) + " tiles holds no tiles";
    return false;
  }
  if (across > kMostTilesPerSide || down > kMostTilesPerSide || uint64_t{across} * down > kMostTiles) {
    error = "a grid of " + Num(across) + " x " + Num(down) + " tiles is larger than " +
            Num(kMostTiles) + " tiles or 65535 on a side";
    return false;
  }
  if (!need(2, "its run array's byte count")) return false;
  uint32_t byteCount = in.u16();
  if (byteCount == kLongCountMarker) {
    if (!need(4, "its run array's long byte count")) return false;
    byteCount = in.u32();
  }
  if (runCount == 0) {
    error = "the grid has no runs";
    return false;
  }
  if (uint64_t{runCount} * kRunBytes != byteCount) {
    error = "the run array holds " + Num(byteCount) + " bytes, not " + Num(runCount) + " runs of 5";
    return false;
  }
  if (!need(byteCount, "its run array")) return false;

  std::vector<Run> runs;
  runs.reserve(runCount);
  const std::span<const uint8_t> bytes = in.rest().first(byteCount);
  for (uint32_t r = 0; r < runCount; ++r) {
    const uint8_t* b = bytes.data() + static_cast<size_t>(r) * kRunBytes;
    const Run run{(uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2], TileCode{b[3], b[4]}};
    // Strictly ascending runs make every look-up answer the same whatever the cursor held.
    if (r > 0 && run.lastIndex <= runs.back().lastIndex) {
      error = "run " + Num(r) + " ends at tile " + Num(run.lastIndex) + ", not after run " + Num(r - 1) +
              "'s end at " + Num(runs.back().lastIndex);
      return false;
    }
    if (const std::string why = CheckTileCode(run.code); !why.empty()) {
      error = "run " + Num(r) + ": " + why;
      return false;
    }
    runs.push_back(run);
  }
  in.skip(byteCount);
  tilesAcross_ = across;
  tilesDown_ = down;
  runCount_ = runCount;
  reserved_ = reserved;
  runs_ = std::move(runs);
  worldWidth_ = static_cast<int32_t>(across) * kTileSize;
  worldHeight_ = static_cast<int32_t>(down) * kTileSize;
  return true;
}

void CLand::LoadCoastMasks() {
  std::array<bool, kRegionCount> used{};
  for (const Run& run : runs_) {
    const uint32_t cls = run.code.Class();
    if ((cls == kCoast || cls == kSettlement) && run.code.Type() < kRegionCount) used[run.code.Type()] = true;
  }
  for (uint32_t region = 0; region < kRegionCount; ++region) {
    if (used[region]) coastMasks_[region].Load(region);
    else coastMasks_[region].Clear();
  }
}

void CLand::AddBuildingFootprint(uint32_t column, uint32_t row, uint32_t kind, uint32_t value) {
  uint32_t columns = 1, rows = 1;
  if (kind == 4 || kind == 5) columns = rows = 2;
  if (kind == 6) {
    columns = 4;
    rows = 3;
  }
  for (uint32_t dx = 0; dx < columns; ++dx) {
    const uint32_t c = (column + dx) % tilesAcross_;
    for (uint32_t dy = 0; dy < rows; ++dy) {
      // Mended: a building hanging over the south edge entered tiles at the top of the next
      // column; its rows past the grid are left out instead.
      if (row + dy >= tilesDown_) break;
      buildingTiles_[c * tilesDown_ + row + dy] = value;
    }
  }
}

bool CLand::LoadPorts(plat::ByteReader& in, std::string& error) {
  auto need = [&](size_t n, const std::string& what) {
    if (in.remaining() >= n) return true;
    error = "the section ends inside " + what + " (" + Num(n) + " bytes needed, " + Num(in.remaining()) + " left)";
    return false;
  };
  ClearPorts();
  if (!need(8, "its port count and building hint")) return false;
  const uint32_t portCount = in.u32();
  const uint32_t hint = in.u32();
  if (portCount >= kMostPorts) {
    error = Num(portCount) + " ports are more than the 65535 a land can keep";
    return false;
  }
  if (uint64_t{portCount} * kSmallestPortRecord > in.remaining()) {
    error = "the section ends inside its " + Num(portCount) + " port records (each takes at least 15 bytes, " +
            Num(in.remaining()) + " left)";
    return false;
  }
  const uint64_t tiles = uint64_t{tilesAcross_} * tilesDown_;
  if (hint > tiles) {
    error = "the building tile count " + Num(hint) + " is more than the grid's " + Num(tiles) + " tiles";
    return false;
  }
  buildingTileCountHint_ = hint;
  // Mended: the hint was trusted up to the grid's size, so a section of a few bytes could
  // reserve hundreds of megabytes; it now reserves no more than the records left can fill.
  // The section goes on into the rest of the world file, so the ports' most records bound it too.
  const uint64_t recordsLeft = in.remaining() / kBuildingRecordBytes;
  const uint64_t portsRecords = uint64_t{portCount} * kMostBuildingRecords;
  const uint64_t fillable = (recordsLeft < portsRecords ? recordsLeft : portsRecords) * kMostFootprintTiles;
  buildingTiles_.reserve(static_cast<size_t>(hint < fillable ? hint : fillable));
  ports_.reserve(portCount);

  for (uint32_t i = 0; i < portCount; ++i) {
    const std::string which = "port " + Num(i);
    if (!need(2, which + "'s name length")) return false;
    const uint16_t nameLength = in.u16();
    if (!need(size_t{nameLength} + kPortFieldsAfterName, which + "'s record")) return false;
    const std::string name = in.string(nameLength);
    const std::string named = which + " (" + name + ")";
    const uint8_t goodsProfile = in.u8();
    const uint8_t unused = in.u8();
    const uint8_t techLevel = in.u8();
    const uint16_t column = in.u16();
    const uint16_t row = in.u16();
    const uint32_t extraGarrison = in.u32();
    const uint8_t buildingCount = in.u8();
    const uint8_t nationCode = in.u8();
    if (nationCode < 1 || nationCode > 12) {
      error = named + " has nation code " + Num(nationCode) + " (codes are 1..12)";
      return false;
    }
    if (goodsProfile >= CPort::kGoodsProfiles) {
      error = named + " has goods profile " + Num(goodsProfile) + " (profiles are 0..21)";
      return false;
    }
    if (techLevel >= CPort::kTechLevels) {
      error = named + " has tech level " + Num(techLevel) + " (levels are 0..4)";
      return false;
    }
    if (column >= tilesAcross_ || row >= tilesDown_) {
      error = named + "'s harbour tile (" + Num(column) + ", " + Num(row) +
              ") lies outside the grid of " + Num(tilesAcross_) + " x " + Num(tilesDown_);
      return false;
    }
    if (!need(size_t{buildingCount} * kBuildingRecordBytes, named + "'s building records")) return false;

    IntPoint dock;
    GetDockPoint(column, row, dock);
    const int32_t nation = kPortNations[nationCode];
    ports_.push_back(std::make_unique<CPort>(name, goodsProfile, unused, techLevel, dock.x, dock.y, buildingCount,
                                             nation, nation));
    CPort* port = ports_.back().get();
    portsByTileKey_[TileKey(column, row)] = port;

    int32_t lastKind = -1;
    for (uint32_t j = 0; j < buildingCount; ++j) {
      const uint16_t bc = in.u16();
      const uint16_t br = in.u16();
      const std::string building = named + "'s building " + Num(j);
      if (bc >= tilesAcross_ || br >= tilesDown_) {
        error = building + " lies at tile (" + Num(bc) + ", " + Num(br) + "), outside the grid of " +
                Num(tilesAcross_) + " x " + Num(tilesDown_);
        return false;
      }
      // Garrisons are 16 bits; the first record takes the port's extra garrison.
      const uint16_t extra = j == 0 ? static_cast<uint16_t>(extraGarrison) : 0;
      const TileCode code = GetTileCode(bc, br);
      uint32_t a = 0, size = 0, facing = 0, kind = 0, variant = 0;
      uint32_t index = 0;
      if (DecodeClass4Tile(code, a, size, facing)) {
        const auto garrison = static_cast<uint16_t>(kBatteryGarrisonPerSize * size + extra);
        const IntPoint at{bc * kTileSize + 31, br * kTileSize + 31};
        index = port->AddBattery(garrison, at, static_cast<int32_t>(facing - 1) * kBatteryFacingStep);
        AddBuildingFootprint(bc, br, 1, (i << 16) | index);
        continue;
      }
      if (DecodeClass1Tile(code, a, kind, variant)) {
        lastKind = static_cast<int32_t>(kind);
      } else if (lastKind < 0) {
        error = building + " at tile (" + Num(bc) + ", " + Num(br) +
                ") is neither a building nor a battery, and no building of the port comes before it";
        return false;
      } else {
        kind = static_cast<uint32_t>(lastKind);
      }
      const auto garrison = static_cast<uint16_t>(kBuildingGarrisonPerKind * kind + extra);
      index = port->AddBuilding(static_cast<int32_t>(kind), garrison);
      if (kind == 0 || kind > kHighestBuildingKind) {
        error = building + " at tile (" + Num(bc) + ", " + Num(br) + ") is of building kind " +
                Num(kind) + " (kinds are 1..7)";
        return false;
      }
      AddBuildingFootprint(bc, br, kind, (i << 16) | index);
    }
  }
  return true;
}
