// Sample lands of our own: tile grids with coasts, harbours and ports, and their land sections.
#include "tools/sample/SampleLand.h"

#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "sim/LandTables.h"

namespace sample {

namespace landcode {
namespace {
uint16_t Code(uint32_t cls, uint32_t type, uint32_t b1) {
  return static_cast<uint16_t>(((cls & 7u) << 12) | ((type & 15u) << 8) | (b1 & 0xFFu));
}
}  // namespace

uint16_t Coast(uint32_t region, uint32_t shape, uint32_t variant) {
  return Code(landtable::kCoast, region, (shape << 2) | ((variant - 1) & 3u));
}
uint16_t Building(uint32_t buildingSet, uint32_t kind, uint32_t pictureVariant) {
  return Code(landtable::kBuilding, buildingSet, (kind << 4) | pictureVariant);
}
uint16_t BuildingCover() { return Code(landtable::kBuildingCover, 0, 0); }
uint16_t OpenSea() { return Code(landtable::kSea, 0, 0); }
uint16_t Battery(uint32_t region, uint32_t size, uint32_t facing) {
  return Code(landtable::kBattery, region, (size << 4) | facing);
}
uint16_t Land(uint32_t region) { return Code(landtable::kLand, region, landtable::kPlainLand << 4); }
uint16_t LandDetail(uint32_t region, uint32_t detail) {
  return Code(landtable::kLand, region, (landtable::kLandWithDetail << 4) | detail);
}
uint16_t Harbour(uint32_t region, uint32_t size, uint32_t side) {
  return Code(landtable::kSettlement, region, (size << 4) | side);
}
}  // namespace landcode

namespace {

// Our regions and building sets: "se" with the sets 12..15, "na" with set 4.
constexpr uint32_t kRegionSe = 5;
constexpr uint32_t kRegionNa = 2;
constexpr uint32_t kNaSet = 4;
constexpr uint32_t kSeFirstSet = 12;

enum Side : uint32_t { kNorth = 1, kSouth = 2, kEast = 3, kWest = 4 };
// Battery facings 1..8 point (facing - 1) x 45 degrees from north.
constexpr uint32_t kAimNorth = 1, kAimEast = 3, kAimSouth = 5, kAimWest = 7;

// A building of a port: kind 1..6 from a building set, or a battery (kind 0) of a size and aim.
struct Placed {
  uint16_t column;
  uint16_t row;
  uint32_t kind;         // 0 for a battery
  uint32_t setOrSize;    // the building set, or the battery's size
  uint32_t variantOrAim; // the picture variant, or the battery's facing 1..8
};

struct PortPlan {
  const char* name;
  uint8_t nationCode;
  uint8_t goodsProfile;
  uint8_t techLevel;
  uint32_t extraGarrison;
  uint16_t column;
  uint16_t row;
  uint32_t side;
  uint32_t size;
  std::vector<Placed> buildings;
};

// Lays out islands of land on a sea, gives every shore tile the coast shape that fits its
// neighbours, then places the ports over them.
class LandBuilder {
 public:
  LandBuilder(uint32_t across, uint32_t down)
      : across_(across), down_(down), region_(static_cast<size_t>(across) * down, -1) {}

  // A rectangle of land; columns wrap east-west.
  void Island(uint32_t region, uint32_t column, uint32_t row, uint32_t width, uint32_t height) {
    for (uint32_t c = 0; c < width; ++c)
      for (uint32_t r = 0; r < height && row + r < down_; ++r)
        Region((column + c) % across_, row + r) = static_cast<int>(region);
  }

  SampleLand Finish(const std::vector<PortPlan>& ports) {
    Erode();
    SampleLand land = SampleLand::Sea(across_, down_);
    for (uint32_t c = 0; c < across_; ++c)
      for (uint32_t r = 0; r < down_; ++r) land.At(c, r) = Classify(c, r);
    for (const PortPlan& plan : ports) AddPort(land, plan);
    return land;
  }

 private:
  int& Region(uint32_t c, uint32_t r) { return region_[static_cast<size_t>(c) * down_ + r]; }
  // Past the north and south edges the land goes on as the edge row has it, so a coast along
  // an edge has no shore there.
  int RegionAt(int64_t c, int64_t r) const {
    r = std::clamp<int64_t>(r, 0, int64_t{down_} - 1);
    const int64_t w = static_cast<int64_t>(across_);
    const int64_t cw = ((c % w) + w) % w;
    return region_[static_cast<size_t>(cw) * down_ + static_cast<size_t>(r)];
  }
  bool Sea(int64_t c, int64_t r) const { return RegionAt(c, r) < 0; }

  // Land no coast shape fits (sea on two opposite sides, or in two diagonal corners only)
  // becomes sea, until every land tile fits.
  void Erode() {
    for (bool changed = true; changed;) {
      changed = false;
      for (uint32_t c = 0; c < across_; ++c) {
        for (uint32_t r = 0; r < down_; ++r) {
          if (Sea(c, r)) continue;
          const bool n = Sea(c, r - int64_t{1}), s = Sea(c, r + 1), e = Sea(c + 1, r), w = Sea(c - int64_t{1}, r);
          const int diagonals = Sea(c - int64_t{1}, r - int64_t{1}) + Sea(c + 1, r - int64_t{1}) +
                                Sea(c - int64_t{1}, r + 1) + Sea(c + 1, r + 1);
          if ((n && s) || (e && w) || (!n && !s && !e && !w && diagonals > 1)) {
            Region(c, r) = -1;
            changed = true;
          }
        }
      }
    }
  }

  uint16_t Classify(uint32_t c, uint32_t r) const {
    const int region = RegionAt(c, r);
    if (region < 0) return landcode::OpenSea();
    const auto g = static_cast<uint32_t>(region);
    const bool n = Sea(c, r - int64_t{1}), s = Sea(c, r + 1), e = Sea(c + 1, r), w = Sea(c - int64_t{1}, r);
    // Coast levels vary along the shore so that every level's pictures are shown.
    const uint32_t level = (c + 2 * r) % landtable::kCoastLevels + 1;
    uint32_t shape = 0;
    if (n && w) shape = 2;         // outer corner, water north-west
    else if (n && e) shape = 15;   // its mirror, water north-east
    else if (s && w) shape = 3;    // outer corner, water south-west
    else if (s && e) shape = 16;   // its mirror
    else if (n) shape = 5;
    else if (s) shape = 8;
    else if (w) shape = (r % 3 == 0) ? 11 : 10;
    else if (e) shape = (r % 3 == 0) ? 24 : 23;
    else if (Sea(c - int64_t{1}, r - int64_t{1})) shape = 12;  // inner corner, water north-west
    else if (Sea(c + 1, r - int64_t{1})) shape = 25;
    else if (Sea(c - int64_t{1}, r + 1)) shape = 7;            // inner corner, water south-west
    else if (Sea(c + 1, r + 1)) shape = 20;
    if (shape != 0) return landcode::Coast(g, shape, level);
    if ((c * 7 + r * 3) % 11 == 0) return landcode::LandDetail(g, (c + r) % 8 + 1);
    return landcode::Land(g);
  }

  void AddPort(SampleLand& land, const PortPlan& plan) {
    const int region = RegionAt(plan.column, plan.row);
    const auto g = static_cast<uint32_t>(region < 0 ? 0 : region);
    land.At(plan.column, plan.row) = landcode::Harbour(g, plan.size, plan.side);
    SamplePort port;
    port.name = plan.name;
    port.goodsProfile = plan.goodsProfile;
    port.techLevel = plan.techLevel;
    port.harbourColumn = plan.column;
    port.harbourRow = plan.row;
    port.extraGarrison = plan.extraGarrison;
    port.nationCode = plan.nationCode;
    for (const Placed& b : plan.buildings) {
      port.buildings.push_back({b.column, b.row});
      if (b.kind == 0) {
        land.At(b.column, b.row) = landcode::Battery(g, b.setOrSize, b.variantOrAim);
        ++land.buildingTileCountHint;
        continue;
      }
      uint32_t columns = 1, rows = 1;
      if (b.kind == 4 || b.kind == 5) columns = rows = 2;
      if (b.kind == 6) {
        columns = 4;
        rows = 3;
      }
      for (uint32_t dx = 0; dx < columns; ++dx)
        for (uint32_t dy = 0; dy < rows; ++dy)
          land.At((b.column + dx) % across_, b.row + dy) =
              dx == 0 && dy == 0 ? landcode::Building(b.setOrSize, b.kind, b.variantOrAim) : landcode::BuildingCover();
      land.buildingTileCountHint += columns * rows;
    }
    land.ports.push_back(std::move(port));
  }

  uint32_t across_;
  uint32_t down_;
  std::vector<int> region_;
};

void PutU24(plat::ByteWriter& out, uint32_t v) {
  out.u8(static_cast<uint8_t>(v >> 16));
  out.u8(static_cast<uint8_t>(v >> 8));
  out.u8(static_cast<uint8_t>(v));
}

}  // namespace

SampleLand SampleLand::Sea(uint32_t across, uint32_t down) {
  SampleLand land;
  land.tilesAcross = across;
  land.tilesDown = down;
  land.tiles.assign(static_cast<size_t>(across) * down, landcode::OpenSea());
  return land;
}

std::vector<uint32_t> SampleLand::CoastRegions() const {
  std::vector<uint32_t> regions;
  for (uint16_t code : tiles) {
    const uint32_t cls = (code >> 12) & 7u;
    const uint32_t region = (code >> 8) & 15u;
    if ((cls == landtable::kCoast || cls == landtable::kSettlement) &&
        std::find(regions.begin(), regions.end(), region) == regions.end())
      regions.push_back(region);
  }
  std::sort(regions.begin(), regions.end());
  return regions;
}

std::vector<uint8_t> EncodeRuns(const SampleLand& land) {
  plat::ByteWriter out;
  const size_t n = land.tiles.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n && land.tiles[i + 1] == land.tiles[i]) continue;
    PutU24(out, static_cast<uint32_t>(i));
    out.u8(static_cast<uint8_t>(land.tiles[i] >> 8));
    out.u8(static_cast<uint8_t>(land.tiles[i]));
  }
  return std::move(out.data());
}

std::vector<uint8_t> EncodeLandSection(const SampleLand& land) {
  const std::vector<uint8_t> runs = EncodeRuns(land);
  plat::ByteWriter out;
  out.u32(land.tilesAcross);
  out.u32(land.tilesDown);
  out.u32(static_cast<uint32_t>(runs.size() / 5));
  out.u32(land.reserved);
  // The archive's count: one u16 below 65535, else 0xFFFF and a u32.
  if (runs.size() < 0xFFFF) {
    out.u16(static_cast<uint16_t>(runs.size()));
  } else {
    out.u16(0xFFFF);
    out.u32(static_cast<uint32_t>(runs.size()));
  }
  out.bytes(runs.data(), runs.size());
  out.u32(static_cast<uint32_t>(land.ports.size()));
  out.u32(land.buildingTileCountHint);
  for (const SamplePort& port : land.ports) {
    out.u16(static_cast<uint16_t>(port.name.size()));
    out.string(port.name);
    out.u8(port.goodsProfile);
    out.u8(port.unused);
    out.u8(port.techLevel);
    out.u16(port.harbourColumn);
    out.u16(port.harbourRow);
    out.u32(port.extraGarrison);
    out.u8(static_cast<uint8_t>(port.buildings.size()));
    out.u8(port.nationCode);
    for (const SampleBuilding& b : port.buildings) {
      out.u16(b.column);
      out.u16(b.row);
    }
  }
  return std::move(out.data());
}

std::vector<uint32_t> SampleCoastRegions() { return {kRegionNa, kRegionSe}; }

std::vector<uint32_t> SampleBuildingSets() { return {kNaSet, kSeFirstSet, kSeFirstSet + 1, kSeFirstSet + 2, kSeFirstSet + 3}; }

namespace {

// The campaign's five islands and six ports with their north-west corner at a tile; columns
// wrap east-west.
std::vector<PortPlan> CampaignIslands(LandBuilder& b, uint32_t across, uint32_t column, uint32_t row) {
  const auto x = [&](uint32_t c) { return static_cast<uint16_t>((c + column) % across); };
  const auto y = [&](uint32_t r) { return static_cast<uint16_t>(r + row); };
  // An L-shaped island of region "se": its inner corner shows the inner-corner shapes.
  b.Island(kRegionSe, x(6), y(5), 16, 12);
  b.Island(kRegionSe, x(14), y(17), 8, 6);
  b.Island(kRegionNa, x(34), y(24), 16, 14);
  b.Island(kRegionNa, x(26), y(8), 3, 3);
  // An island across the east-west wrap of the compact grid, in its two halves, so that in a
  // wider world it stays under the ports the compact grid puts on either half.
  b.Island(kRegionSe, x(58), y(38), 6, 7);
  b.Island(kRegionSe, x(0), y(38), 4, 7);
  const uint32_t bang = kSeFirstSet, drn = kSeFirstSet + 1;
  return {
      {"Kestrel Bay", 1, 3, 4, 10, x(10), y(5), kNorth, 2,
       {{x(10), y(6), 2, bang, 1}, {x(11), y(6), 0, 2, kAimNorth}, {x(8), y(7), 4, bang, 2}}},
      {"Fennick", 4, 7, 2, 0, x(21), y(20), kEast, 1, {{x(20), y(20), 1, bang, 3}, {x(20), y(19), 0, 1, kAimEast}}},
      {"Hollin Quay", 8, 12, 3, 5, x(40), y(24), kNorth, 3,
       {{x(40), y(25), 2, kNaSet, 4}, {x(41), y(25), 0, 3, kAimNorth}, {x(42), y(27), 6, kNaSet, 1}}},
      {"Oarstead", 9, 0, 1, 0, x(38), y(37), kSouth, 1, {{x(38), y(36), 1, kNaSet, 2}, {x(39), y(36), 0, 1, kAimSouth}}},
      {"Tamsworth", 5, 15, 0, 20, x(1), y(38), kNorth, 2, {{x(1), y(39), 3, drn, 5}, {x(2), y(39), 0, 2, kAimNorth}}},
      {"Greywater", 11, 21, 4, 0, x(58), y(41), kWest, 2, {{x(60), y(41), 5, drn, 4}, {x(59), y(42), 0, 3, kAimWest}}},
  };
}

// The campaign world's plan (authored for the sample data). The chart's views span 80 x 75
// tiles at its nearest zoom and 1120 x 1050 at its farthest.
constexpr uint32_t kWorldAcross = 1024;
constexpr uint32_t kWorldDown = 768;
// The compact land's islands lie across the seam, a third of the way down.
constexpr uint32_t kIslandsColumn = kWorldAcross - 64;
constexpr uint32_t kIslandsRow = 300;
// The scenarios' ships sail here: more than two minutes' sail at a ship's top speed (about 8
// units a tick, 120 tiles a minute) from the nearest land on every side.
constexpr TileArea kTheatre = {560, 150, 128, 96};

// How deep the land of an edge coast reaches at a column: 4 to 14 tiles, changing slowly.
uint32_t CoastDepth(uint32_t column, double phase) {
  const double a = 2.0 * 3.141592653589793 * column / kWorldAcross;
  return static_cast<uint32_t>(std::lround(9.0 + 3.0 * std::sin(7.0 * a + phase) + 2.0 * std::sin(19.0 * a + 2.0 * phase)));
}

SampleLand BuildCampaignLand() {
  LandBuilder b(kWorldAcross, kWorldDown);
  for (uint32_t c = 0; c < kWorldAcross; ++c) {
    const uint32_t north = CoastDepth(c, 0.0), south = CoastDepth(c, 1.3);
    b.Island(kRegionNa, c, 0, 1, north);
    b.Island(kRegionSe, c, kWorldDown - south, 1, south);
  }
  // Open-ocean islands, every one far from the theatre.
  const struct {
    uint32_t region, column, row, across, down;
  } islands[] = {{kRegionNa, 120, 120, 40, 24}, {kRegionSe, 200, 420, 60, 40}, {kRegionNa, 380, 600, 30, 50},
                 {kRegionSe, 620, 520, 70, 30}, {kRegionNa, 860, 140, 24, 36}, {kRegionSe, 880, 620, 50, 28},
                 {kRegionNa, 40, 560, 20, 20}};
  for (const auto& i : islands) b.Island(i.region, i.column, i.row, i.across, i.down);
  SampleLand land = b.Finish(CampaignIslands(b, kWorldAcross, kIslandsColumn, kIslandsRow));
  land.theatre = kTheatre;
  return land;
}

}  // namespace

SampleLand MakeCampaignLand() {
  // Built once: every sample archive a test writes holds it.
  static const SampleLand land = BuildCampaignLand();
  return land;
}

SampleLand MakeCompactLand() {
  LandBuilder b(64, 48);
  return b.Finish(CampaignIslands(b, 64, 0, 0));
}

SampleLand MakeDeathmatchLand(int map) {
  const uint32_t m = static_cast<uint32_t>(std::clamp(map, 1, 10));
  const bool se = m % 2 == 1;
  const uint32_t region = se ? kRegionSe : kRegionNa;
  // The "se" sets hold every kind; the "na" set has no kinds 3 and 5.
  const uint32_t set = se ? kSeFirstSet + m % 4 : kNaSet;
  const uint32_t big = se ? 5 : 4;
  LandBuilder b(40, 32);
  const uint16_t x1 = static_cast<uint16_t>(3 + m % 5), x2 = static_cast<uint16_t>(22 - m % 4);
  b.Island(region, x1, 4, 10, 8);
  b.Island(region, x2, 17, 11, 10);
  std::vector<PortPlan> ports = {
      {"Westmark", 1, static_cast<uint8_t>(m), 2, 0, static_cast<uint16_t>(x1 + 4), 4, kNorth, 2,
       {{static_cast<uint16_t>(x1 + 4), 5, 2, set, 1}, {static_cast<uint16_t>(x1 + 5), 5, 0, 2, kAimNorth},
        {static_cast<uint16_t>(x1 + 2), 6, big, set, 1}}},
      {"Eastmark", 4, static_cast<uint8_t>(m + 5), 3, 10, static_cast<uint16_t>(x2 + 5), 17, kNorth, 1,
       {{static_cast<uint16_t>(x2 + 5), 18, 1, set, 1}, {static_cast<uint16_t>(x2 + 6), 18, 0, 1, kAimNorth}}},
  };
  if (m >= 6) {
    const auto x3 = static_cast<uint16_t>(x2 + 3);
    ports.push_back({"Southmark", 8, static_cast<uint8_t>(m + 10), 1, 0, x3, 26, kSouth, 3,
                     {{x3, 25, 2, set, 2}, {static_cast<uint16_t>(x3 + 1), 25, 0, 3, kAimSouth}}});
  }
  return b.Finish(ports);
}

}  // namespace sample
