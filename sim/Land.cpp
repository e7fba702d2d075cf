// The land map of a world: the tile grid, its sea and shore questions, its ports and discoveries.
#include "sim/Land.h"

#include <algorithm>
#include <cmath>

#include "sim/Port.h"
#include "sim/SimMath.h"

using namespace landtable;

namespace {

constexpr TileCode kOpenSea = {static_cast<uint8_t>(kSea << 4), 0};
// Samples along a segment lie one tile apart.
constexpr double kSegmentStep = 64.0;
constexpr int32_t kTileCentre = 31;
constexpr int32_t kTileEdge = 63;

std::string Hex(TileCode code) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (uint8_t b : {code.b0, code.b1}) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

}  // namespace

CLand::CLand() = default;

CLand::~CLand() { ClearPorts(); }

// --- Tile codes ------------------------------------------------------------------------------------

TileCode CLand::GetTileCode(uint32_t x, uint32_t y) const {
  if (runs_.empty()) return kOpenSea;
  // 32-bit arithmetic as the game has it: a column past the grid lands past the last run.
  const uint32_t i = x * tilesDown_ + y;
  if (i == tileCursorIndex_) return runs_[tileCursorRun_].code;
  const uint32_t run = FindRun(i);
  if (run == runs_.size()) return kPastLastRun;
  tileCursorIndex_ = i;
  tileCursorRun_ = run;
  return runs_[run].code;
}

uint32_t CLand::FindRun(uint32_t i) const {
  const auto n = static_cast<uint32_t>(runs_.size());
  const auto holds = [&](uint32_t r) { return runs_[r].lastIndex >= i && (r == 0 || runs_[r - 1].lastIndex < i); };
  // The common requests: the cursor's run again, or the next tile down a column.
  const uint32_t c = tileCursorRun_;
  if (holds(c)) return c;
  if (c + 1 < n && holds(c + 1)) return c + 1;
  // Any other request is searched by halves rather than run by run: the runs are strictly
  // ascending, so the run found is the one a step-by-step scan from the cursor finds.
  const auto it = std::lower_bound(runs_.begin(), runs_.end(), i,
                                   [](const Run& run, uint32_t index) { return run.lastIndex < index; });
  return static_cast<uint32_t>(it - runs_.begin());
}

bool CLand::IsOpenSeaTile(TileCode code) { return code.Class() == kSea && code.Type() == 0; }

bool CLand::DecodeCoastTile(TileCode code, uint32_t& region, uint32_t& shape, uint32_t& variant) {
  if (code.Class() != kCoast) return false;
  region = code.Type();
  shape = code.b1 >> 2u;
  variant = (code.b1 & 3u) + 1;
  return true;
}

bool CLand::DecodeClass1Tile(TileCode code, uint32_t& buildingSet, uint32_t& kind, uint32_t& pictureVariant) {
  if (code.Class() != kBuilding) return false;
  buildingSet = code.Type();
  kind = code.b1 >> 4u;
  pictureVariant = code.b1 & 15u;
  return true;
}

bool CLand::IsClass3Tile(TileCode code) { return code.Class() == kBuildingCover; }

bool CLand::DecodeClass4Tile(TileCode code, uint32_t& region, uint32_t& batterySize, uint32_t& facing) {
  if (code.Class() != kBattery) return false;
  region = code.Type();
  batterySize = code.b1 >> 4u;
  facing = code.b1 & 15u;
  return true;
}

bool CLand::DecodeClass5Tile(TileCode code, uint32_t& region) {
  if (code.Class() != kLand || (code.b1 >> 4u) != kPlainLand) return false;
  region = code.Type();
  return true;
}

bool CLand::DecodeClass5SubTile(TileCode code, uint32_t& region, uint32_t& detail) {
  if (code.Class() != kLand || (code.b1 >> 4u) != kLandWithDetail) return false;
  region = code.Type();
  detail = code.b1 & 15u;
  return true;
}

bool CLand::DecodeSettlementTile(TileCode code, uint32_t& region, uint32_t& harbourSize, uint32_t& facingEntry) {
  if (code.Class() != kSettlement) return false;
  region = code.Type();
  harbourSize = code.b1 >> 4u;
  facingEntry = (code.b1 & 15u) + kHarbourFacingBase;
  return true;
}

std::string CLand::CheckTileCode(TileCode code) {
  const uint32_t cls = code.Class();
  const uint32_t high = code.b1 >> 4u;
  const uint32_t low = code.b1 & 15u;
  auto bad = [&](const std::string& what) { return "tile code " + Hex(code) + " " + what; };
  const bool regional = cls == kCoast || cls == kBattery || cls == kLand || cls == kSettlement;
  if (regional && code.Type() >= kRegionCount)
    return bad("names region " + std::to_string(code.Type()) + " (regions are 0..5)");
  switch (cls) {
    case kCoast:
      if ((code.b1 >> 2u) > kHighestCoastShape)
        return bad("names coast shape " + std::to_string(code.b1 >> 2u) + " (shapes are 0..26)");
      break;
    case kBuilding:
      if (high > kHighestBuildingKind) return bad("names building kind " + std::to_string(high) + " (kinds are 1..7)");
      break;
    case kBattery:
      if (high < 1 || high > 3) return bad("names battery size " + std::to_string(high) + " (sizes are 1..3)");
      if (low < 1 || low > 8) return bad("names battery facing " + std::to_string(low) + " (facings are 1..8)");
      break;
    case kLand:
      if (high == kLandWithDetail && (low < 1 || low > 8))
        return bad("names land detail " + std::to_string(low) + " (details are 1..8)");
      break;
    case kSettlement:
      if (high < 1 || high > kHarbourSizes)
        return bad("names harbour size " + std::to_string(high) + " (sizes are 1..3)");
      if (low < 1 || low > kHarbourSides) return bad("names harbour side " + std::to_string(low) + " (sides are 1..4)");
      break;
    default:
      // Sea of any type, building covers and class 7 carry nothing that indexes a table.
      break;
  }
  return {};
}

// --- Sea and shore -------------------------------------------------------------------------------

TileCode CLand::CodeAtWorldPoint(IntPoint& p) const {
  // Mended: x is brought into the world however far outside it lies (the game wrapped it
  // once), so a point one world width out can never alias another column.
  if (p.x < 0 || p.x >= worldWidth_) {
    p.x %= worldWidth_;
    if (p.x < 0) p.x += worldWidth_;
  }
  if (p.y < 0) p.y = 0;
  if (p.y >= worldHeight_) p.y = worldHeight_ - 1;
  return GetTileCode(static_cast<uint32_t>(p.x / kTileSize), static_cast<uint32_t>(p.y / kTileSize));
}

bool CLand::IsSeaOnGrid(const IntPoint& point, uint8_t pixelTest) const {
  IntPoint p = point;
  const TileCode code = CodeAtWorldPoint(p);
  if (IsOpenSeaTile(code)) return true;
  const uint32_t px = static_cast<uint32_t>(p.x % kTileSize);
  const uint32_t py = static_cast<uint32_t>(p.y % kTileSize);
  uint32_t region = 0, a = 0, b = 0;
  if (DecodeCoastTile(code, region, a, b)) {
    if (pixelTest == 0 || a >= kCoastFrame.size() || kCoastFrame[a] == kNoCoastFrame) return false;
    const uint32_t frame = kCoastFrame[a] + (b - 1) * kCoastFramesPerLevel;
    return region < kRegionCount && coastMasks_[region].IsSea(frame, px, py);
  }
  uint32_t size = 0, side = 0;
  if (DecodeSettlementTile(code, region, size, side)) {
    if (pixelTest == 0) return false;
    side -= kHarbourFacingBase;
    const uint32_t frame = kHarbourFrameBase + 4 * size + side;
    return region < kRegionCount && coastMasks_[region].IsSea(frame, px, py);
  }
  return false;
}

uint8_t CLand::FacingOfCode(TileCode code) const {
  uint32_t region = 0, a = 0, b = 0;
  if (DecodeCoastTile(code, region, a, b)) return a < kShoreFacing.size() ? kShoreFacing[a] : kNoFacing;
  if (DecodeSettlementTile(code, region, a, b)) return b < kShoreFacing.size() ? kShoreFacing[b] : kNoFacing;
  return kNoFacing;
}

uint8_t CLand::GetShoreFacing(const IntPoint& p, IntPoint& centre) const {
  if (!HasGrid()) {
    centre = {p.x / kTileSize * kTileSize + kTileCentre, p.y / kTileSize * kTileSize + kTileCentre};
    return kNoFacing;
  }
  // Mended: the tile was read without a wrap, so off the east-west seam it was the wrong one and
  // a bounce there pushed toward the land. It is now the tile the sea test reads (x wrapped, y
  // clamped); the centre's x stays in the point's own frame, so the bounce runs toward the water.
  IntPoint q = p;
  const TileCode code = CodeAtWorldPoint(q);
  // The width is a whole number of tiles, so p and q lie alike within their tiles.
  centre = {p.x - q.x % kTileSize + kTileCentre, q.y - q.y % kTileSize + kTileCentre};
  return FacingOfCode(code);
}

void CLand::GetDockPoint(uint32_t column, uint32_t row, IntPoint& out) const {
  const int32_t x = static_cast<int32_t>(column) * kTileSize;
  const int32_t y = static_cast<int32_t>(row) * kTileSize;
  switch (HasGrid() ? FacingOfCode(GetTileCode(column, row)) : kNoFacing) {
    case kFacingNorth:
      out = {x + kTileCentre, y};
      break;
    case kFacingEast:
      out = {x + kTileEdge, y + kTileCentre};
      break;
    case kFacingSouth:
      out = {x + kTileCentre, y + kTileEdge};
      break;
    case kFacingWest:
      out = {x, y + kTileCentre};
      break;
    default:
      out = {x, y};
      break;
  }
}

bool CLand::IsLandOnSegment(const IntPoint& a, const IntPoint& b, double start) const {
  if (!HasGrid()) return false;
  const C2dVector d(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  const double length = std::sqrt(d.x * d.x + d.y * d.y);
  double s = start;
  if (s > length) return false;
  do {
    C2dVector u = d;
    u.NormalizeAndScale(s);
    IntPoint sample{RoundHalfAway(a.x + u.x), RoundHalfAway(a.y + u.y)};
    if (!IsOpenSeaTile(CodeAtWorldPoint(sample))) return true;
    s += kSegmentStep;
  } while (s < length);
  return false;
}
