// What the sea view draws of a land: the tiles, the fire over damage and the shots' marks, and the
// pictures loaded for them.
#include "scene/LandView.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "graphics/Dib.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/Port.h"

using namespace landtable;

namespace {

constexpr uint32_t kTile = kTileSize;
// The area of the destination the view's tiles are drawn into.
constexpr int64_t kAreaWidth = 512;
constexpr int64_t kAreaHeight = 480;
constexpr uint8_t kDestroyed = 100;
constexpr uint32_t kHitMarkerFrames = kEffectFrames;

// Where the first tile of a building may lie from one of its cover tiles, and which part of its
// picture the cover shows: kinds 4..6 cover the tiles east, south and south-east of the first,
// kind 6 also two more columns east and one more row south.
struct CoverSearch {
  uint32_t west;
  uint32_t north;
  uint32_t lowestKind;
};
constexpr std::array<CoverSearch, 11> kCoverSearch = {{
    {0, 1, 4}, {1, 0, 4}, {1, 1, 4}, {0, 2, 6}, {1, 2, 6}, {2, 0, 6},
    {2, 1, 6}, {2, 2, 6}, {3, 0, 6}, {3, 1, 6}, {3, 2, 6},
}};

// An on-demand load: the status line says so while it lasts, and its time ends with the load.
template <class Load>
void LoadWithChartsMessage(LandViewHost& host, const Load& load) {
  host.ShowStatusMessage(CLandPictures::kChartsMessage, CLandPictures::kChartsMessageTicks);
  load();
  host.ExpireStatusMessage();
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The frame of a building's picture within its size class's strip: the variants of the class's
// earlier kinds come first, each with its destroyed twin.
uint32_t BuildingFrame(uint32_t buildingSet, uint32_t kind, uint32_t variant) {
  const auto& counts = kBuildingPictureCounts[buildingSet];
  uint32_t before = 0;
  for (uint32_t k = 1; k < kind; ++k)
    if (kKindSizeClass[k] == kKindSizeClass[kind]) before += counts[k - 1];
  return 2 * (before + variant - 1);
}

// The fire's phase by damage: the worse the damage, the faster the flames.
uint32_t FirePhase(uint8_t damage) {
  if (damage >= 75) return 0;
  if (damage >= 50) return 1;
  if (damage >= 25) return 2;
  return 3;
}

// Clips a tile part to the destination image; false when nothing of it is left.
bool ClipToImage(LandTilePart& p, const CDib& dst) {
  if (p.width == 0 || p.height == 0 || p.x >= kTile || p.y >= kTile || p.width > kTile - p.x ||
      p.height > kTile - p.y)
    return false;
  int64_t left = p.dstX, top = p.dstY;
  int64_t right = left + p.width, bottom = top + p.height;
  const int64_t shiftX = left < 0 ? -left : 0, shiftY = top < 0 ? -top : 0;
  left += shiftX;
  top += shiftY;
  right = std::min<int64_t>(right, dst.width());
  bottom = std::min<int64_t>(bottom, dst.rows());
  if (left >= right || top >= bottom) return false;
  p.x += static_cast<uint32_t>(shiftX);
  p.y += static_cast<uint32_t>(shiftY);
  p.dstX = static_cast<int32_t>(left);
  p.dstY = static_cast<int32_t>(top);
  p.width = static_cast<uint32_t>(right - left);
  p.height = static_cast<uint32_t>(bottom - top);
  return true;
}

}  // namespace

bool CLandView::LoadPictures(bool networkGame) {
  pictures_.FreeAll();
  animation_ = {};
  pictures_.SetPreloading(!networkGame && pictures_.GetSettings().preload);
  pictures_.LoadShared();
  if (!pictures_.IsPreloading()) return true;
  // Settled: preloading loads the regions and building sets that the grid's tiles show, not
  // all six and sixteen: the others would never be drawn.
  std::array<bool, kRegionCount> regions{};
  std::array<bool, kBuildingSetCount> sets{};
  for (uint32_t run = 0; run < land_.GetRunCount(); ++run) {
    const TileCode code = land_.GetRunCode(run);
    const uint32_t cls = code.Class(), type = code.Type();
    if (cls == kBuilding) sets[type] = true;
    else if ((cls == kCoast || cls == kBattery || cls == kLand || cls == kSettlement) && type < kRegionCount)
      regions[type] = true;
  }
  for (uint32_t r = 0; r < kRegionCount; ++r)
    if (regions[r]) pictures_.LoadRegion(r);
  for (uint32_t s = 0; s < kBuildingSetCount; ++s)
    if (sets[s]) pictures_.LoadBuildingSet(s);
  return true;
}

const CLandStrip* CLandView::GetRegionPictures(uint32_t region) {
  if (region >= kRegionCount) return nullptr;
  const uint32_t frame = animation_.frameCounter;
  pictures_.NoteRegionUse(region, frame);
  if (const CLandStrip* strip = pictures_.Region(region)) return strip;
  LoadWithChartsMessage(host_, [&] {
    // Mended: an on-demand load freed every other region, so a view showing two regions loaded
    // both again for every tile; a strip the frame being drawn has used now stays until a
    // later frame needs another.
    if (!pictures_.IsPreloading())
      for (uint32_t r = 0; r < kRegionCount; ++r)
        if (pictures_.RegionUse(r) != frame) pictures_.FreeRegion(r);
    pictures_.LoadRegion(region);
  });
  return pictures_.Region(region);
}

const CLandStrip* CLandView::GetBuildingPictures(uint32_t buildingSet, uint32_t kind) {
  if (buildingSet >= kBuildingSetCount || kind < 1 || kind > kBuildingKinds) return nullptr;
  const uint32_t frame = animation_.frameCounter;
  pictures_.NoteBuildingSetUse(buildingSet, frame);
  if (!pictures_.IsBuildingSetLoaded(buildingSet)) {
    LoadWithChartsMessage(host_, [&] {
      if (!pictures_.IsPreloading())
        for (uint32_t s = 0; s < kBuildingSetCount; ++s)
          if (pictures_.BuildingSetUse(s) != frame) pictures_.FreeBuildingSet(s);
      pictures_.LoadBuildingSet(buildingSet);
    });
  }
  return pictures_.Building(buildingSet, static_cast<uint32_t>(kKindSizeClass[kind]));
}

// --- Drawing ------------------------------------------------------------------------------------------

void CLandView::DrawTiles(CDib& dst, const plat::Rect& view, const plat::Point& origin) {
  if (view.left == 0 && view.top == 0 && view.right == 0 && view.bottom == 0) return;
  // The part of the area that lies on the destination, and the world it shows.
  const int64_t areaLeft = std::max<int64_t>(origin.x, 0);
  const int64_t areaTop = std::max<int64_t>(origin.y, 0);
  const int64_t areaRight = std::min<int64_t>(int64_t{origin.x} + kAreaWidth, dst.width());
  const int64_t areaBottom = std::min<int64_t>(int64_t{origin.y} + kAreaHeight, dst.rows());
  const int64_t worldLeft = std::max<int64_t>(view.left, int64_t{view.left} + areaLeft - origin.x);
  const int64_t worldRight = std::min<int64_t>(view.right, int64_t{view.left} + areaRight - origin.x);
  const int64_t worldTop = std::max<int64_t>(view.top, int64_t{view.top} + areaTop - origin.y);
  const int64_t worldBottom = std::min<int64_t>(view.bottom, int64_t{view.top} + areaBottom - origin.y);
  if (land_.HasGrid() && dst.bits() != nullptr && worldLeft < worldRight && worldTop < worldBottom) {
    const int64_t lastColumn = FloorDiv(worldRight - 1, kTile);
    const int64_t firstRow = std::max<int64_t>(FloorDiv(worldTop, kTile), 0);
    const int64_t lastRow = std::min<int64_t>(FloorDiv(worldBottom - 1, kTile), int64_t{land_.GetTilesDown()} - 1);
    // Columns left to right, each top to bottom: the tile cursor steps down a column.
    for (int64_t c = FloorDiv(worldLeft, kTile); c <= lastColumn; ++c) {
      const int64_t x0 = c * kTile;
      const int64_t left = std::max(x0, worldLeft), right = std::min(x0 + kTile, worldRight);
      // A view past either edge of the world shows the land beyond it.
      const int64_t across = land_.GetTilesAcross();
      const auto column = static_cast<uint32_t>(((c % across) + across) % across);
      for (int64_t r = firstRow; r <= lastRow; ++r) {
        const int64_t y0 = r * kTile;
        const int64_t top = std::max(y0, worldTop), bottom = std::min(y0 + kTile, worldBottom);
        LandTilePart part;
        part.dstX = static_cast<int32_t>(origin.x + (left - view.left));
        part.dstY = static_cast<int32_t>(origin.y + (top - view.top));
        part.x = static_cast<uint32_t>(left - x0);
        part.y = static_cast<uint32_t>(top - y0);
        part.width = static_cast<uint32_t>(right - left);
        part.height = static_cast<uint32_t>(bottom - top);
        DrawTile(column, static_cast<uint32_t>(r), dst, part);
      }
    }
  }
  animation_.Step();
}

bool CLandView::DrawTile(uint32_t column, uint32_t row, CDib& dst, const LandTilePart& visible) {
  const uint32_t across = land_.GetTilesAcross(), down = land_.GetTilesDown();
  if (column >= across || row >= down) return false;
  const TileCode code = land_.GetTileCode(column, row);
  if (CLand::IsOpenSeaTile(code)) return true;
  LandTilePart part = visible;
  if (!ClipToImage(part, dst)) return false;
  const uint32_t index = column * down + row;
  uint32_t region = 0, a = 0, b = 0;
  switch (code.Class()) {
    case kLand: {
      uint32_t frame = kPlainLandFrame;
      if (CLand::DecodeClass5SubTile(code, region, a)) {
        if (a < 1 || a > kDetailCount) return false;
        frame = kPlainLandFrame + a;
      } else if (!CLand::DecodeClass5Tile(code, region)) {
        return false;  // another sub-kind shows nothing
      }
      const CLandStrip* strip = GetRegionPictures(region);
      return strip != nullptr && strip->Draw(frame, dst, part, 0, 0, false) && DrawHitMarker(index, dst, part);
    }
    case kCoast: {
      CLand::DecodeCoastTile(code, region, a, b);
      if (a >= kCoastFrame.size() || kCoastFrame[a] == kNoCoastFrame) return false;
      const CLandStrip* strip = GetRegionPictures(region);
      return strip != nullptr && strip->Draw(kCoastFrame[a] + (b - 1) * kCoastFramesPerLevel, dst, part, 0, 0, true);
    }
    case kSettlement: {
      CLand::DecodeSettlementTile(code, region, a, b);
      const uint32_t side = b - kHarbourFacingBase;
      // Mended: "cc", the answer past the last run, loaded region 3's strip to draw nothing;
      // a harbour of no size or side draws nothing without loading.
      if (a < 1 || a > kHarbourSizes || side < 1 || side > kHarbourSides) return false;
      const CLandStrip* strip = GetRegionPictures(region);
      return strip != nullptr && strip->Draw(kHarbourFrameBase + 4 * a + side, dst, part, 0, 0, true);
    }
    case kBattery: {
      CLand::DecodeClass4Tile(code, region, a, b);
      if (a < 1 || a > kBatterySizes || b < 1 || b > kBatteryFacings) return false;
      const CLandStrip* ground = GetRegionPictures(region);
      const CLandStrip* objects = pictures_.Objects();
      if (ground == nullptr || objects == nullptr || !ground->Draw(kPlainLandFrame, dst, part, 0, 0, false))
        return false;
      const uint8_t damage = DamageOfTile(index);
      const uint32_t frame = 2 * ((a - 1) * kBatteryFacings + b - 1) + (damage >= kDestroyed ? 1 : 0);
      if (!objects->Draw(frame, dst, part, 0, 0, true)) return false;
      if (damage > 0 && damage < kDestroyed && !DrawFire(damage, 1, dst, part, 0, 0)) return false;
      return DrawHitMarker(index, dst, part);
    }
    case kBuilding:
      return DrawBuilding(column, row, index, dst, part, 0, 0);
    case kBuildingCover:
      for (const CoverSearch& s : kCoverSearch) {
        // Mended: the search stepped west off the grid; it wraps, as the building's tiles do.
        if (s.north > row) continue;
        const uint32_t x = (column + across - s.west % across) % across;
        const uint32_t y = row - s.north;
        uint32_t set = 0, kind = 0, variant = 0;
        if (!CLand::DecodeClass1Tile(land_.GetTileCode(x, y), set, kind, variant) || kind < s.lowestKind ||
            kind > kBuildingKinds)
          continue;
        return DrawBuilding(x, y, index, dst, part, s.west * kTile, s.north * kTile);
      }
      return false;
    default:
      // Sea of another type, class 7.
      return false;
  }
}

bool CLandView::DrawBuilding(uint32_t column, uint32_t row, uint32_t tileIndex, CDib& dst, const LandTilePart& part,
                         uint32_t offsetX, uint32_t offsetY) {
  uint32_t set = 0, kind = 0, variant = 0;
  if (!CLand::DecodeClass1Tile(land_.GetTileCode(column, row), set, kind, variant)) return false;
  // Mended: kind 7 (which the world files may state) read past the size table; kinds outside
  // 1..6 and variants the set has no picture of draw nothing.
  if (kind < 1 || kind > kBuildingKinds || variant < 1 || variant > kBuildingPictureCounts[set][kind - 1])
    return false;
  const CLandStrip* strip = GetBuildingPictures(set, kind);
  if (strip == nullptr) return false;
  const uint8_t damage = DamageOfTile(tileIndex);
  const uint32_t frame = BuildingFrame(set, kind, variant) + (damage >= kDestroyed ? 1 : 0);
  if (!strip->Draw(frame, dst, part, offsetX, offsetY, false)) return false;
  const auto fire = static_cast<uint32_t>(kKindSizeClass[kind]) + 1;
  if (damage > 0 && damage < kDestroyed && !DrawFire(damage, fire, dst, part, offsetX, offsetY)) return false;
  return DrawHitMarker(tileIndex, dst, part);
}

bool CLandView::DrawFire(uint8_t damage, uint32_t effectStrip, CDib& dst, const LandTilePart& part, uint32_t offsetX,
                     uint32_t offsetY) const {
  const CLandStrip* strip = pictures_.Effect(effectStrip);
  return strip != nullptr && strip->Draw(animation_.fxPhase[FirePhase(damage)], dst, part, offsetX, offsetY, true);
}

bool CLandView::DrawHitMarker(uint32_t tileIndex, CDib& dst, const LandTilePart& part) {
  auto it = animation_.hitMarkers.find(tileIndex);
  if (it == animation_.hitMarkers.end()) return true;
  const uint32_t age = animation_.frameCounter - it->second;
  if (age >= kHitMarkerFrames) {
    animation_.hitMarkers.erase(it);
    return true;
  }
  const CLandStrip* strip = pictures_.Effect(kHitMarkEffect);
  return strip != nullptr && strip->Draw(age, dst, part, 0, 0, true);
}

uint8_t CLandView::DamageOfTile(uint32_t tileIndex) const {
  const auto& tiles = land_.GetBuildingTiles();
  const auto it = tiles.find(tileIndex);
  if (it == tiles.end()) return 0;
  const CPort* port = land_.GetPort(it->second >> 16);
  return port != nullptr ? port->GetBuildingDamage(it->second & 0xFFFF) : 0;
}

void CLandView::MarkHitAt(const IntPoint& p) {
  if (!land_.HasGrid()) return;
  // Mended: the point's tile is the one the sea test read (x wrapped, y clamped), so a shot
  // that fell past the east-west edge marks the land it fell on.
  const int64_t width = land_.GetWorldWidth();
  int64_t x = p.x % width;
  if (x < 0) x += width;
  const int64_t y = std::clamp<int64_t>(p.y, 0, land_.GetWorldHeight() - 1);
  const auto index = static_cast<uint32_t>(x / kTile) * land_.GetTilesDown() + static_cast<uint32_t>(y / kTile);
  auto& markers = animation_.hitMarkers;
  if (markers.count(index) == 0 && markers.size() >= LandAnimation::kMostHitMarkers) {
    // Which one gives way is cosmetic: the cosmetic generator picks.
    plat::System* system = plat::System::currentOrNull();
    const size_t pick = system != nullptr ? static_cast<size_t>(system->cosmeticRandom().next()) % markers.size() : 0;
    markers.erase(std::next(markers.begin(), static_cast<std::ptrdiff_t>(pick)));
  }
  markers[index] = animation_.frameCounter;
}
