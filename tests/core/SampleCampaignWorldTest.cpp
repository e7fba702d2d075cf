// The sample campaign world as a player meets it: the chart shows part of it near and all of it
// far, coasts close its northern and southern edges, and every mission starts its player in
// open water with a minute's sail on any heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/WorldFile.h"
#include "base/Geometry.h"
#include "sim/Land.h"
#include "sim/LandTables.h"
#include "sim/MastSail.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleLand.h"
#include "tools/sample/SampleWorldFile.h"
#include "windows/PlayScreenLayout.h"
#include "windows/WorldWnd.h"

namespace {

constexpr uint32_t kMinuteTicks = 960;  // 16 ticks a second

// The largest step a ship of the classes the sample missions give their players makes in a
// tick: each sails with every sail set in a full gale, on every wind, on open sea.
double TopSpeed() {
  double top = 0.0;
  for (int32_t classCode : {kClass74Gunner, kClass38Gunner, kClass18Gunner}) {
    harness::GameHarness h;
    CMobileShip* player = harness::StartGameWithPlayerShip(h, {100, 4000}, true);
    EXPECT_NE(player, nullptr);
    if (player == nullptr) return 0.0;
    CGame& game = h.game();
    auto* ship = new CMobileShip("Captain Swift", "Greyhound", game.Mobiles()->NewId(), classCode, 1, 4, false, 1);
    ship->SetPosition({100, 2000});
    EXPECT_TRUE(game.Mobiles()->AddMobile(ship));
    ship->SetFlags(mobileflag::kAlwaysAwake);
    ship->SetActiveByDistance(0);
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    ship->SetHeading(90.0);
    for (int32_t wind = 0; wind < 16; wind += 2) {
      IntPoint last = ship->GetPosition();
      for (int tick = 0; tick < 300; ++tick) {
        game.World()->windStrength = 12;
        game.World()->windDirection = wind;
        ship->GetSails().SetSailSetting(1.0);
        game.ProcessTick(0);
        const IntPoint at = ship->GetPosition();
        top = std::max(top, GetWrappedDistance({static_cast<double>(last.x), static_cast<double>(last.y)},
                                               {static_cast<double>(at.x), static_cast<double>(at.y)},
                                               game.Sim().worldSize.width));
        last = at;
      }
    }
  }
  return top;
}

TEST(SampleCampaignWorld, TheChartShowsPartOfItAtItsNearestZoomAndAllOfItAtItsFarthest) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  const int64_t width = int64_t{land.tilesAcross} * 64, height = int64_t{land.tilesDown} * 64;
  const int64_t nearest = CWorldWnd::kZoomScales.front(), farthest = CWorldWnd::kZoomScales.back();
  EXPECT_LT(kSeaViewWidth * nearest * 4, width) << "the nearest view spans less than a quarter of its width";
  EXPECT_LT(kSeaViewHeight * nearest * 4, height);
  EXPECT_GE(kSeaViewWidth * farthest, width) << "the farthest view spans all of it";
  EXPECT_GE(kSeaViewHeight * farthest, height);
}

TEST(SampleCampaignWorld, CoastsCloseItsNorthernAndSouthernEdges) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  for (uint32_t c = 0; c < land.tilesAcross; ++c) {
    EXPECT_NE(land.At(c, 0), sample::landcode::OpenSea()) << "column " << c << ", the north edge";
    EXPECT_NE(land.At(c, land.tilesDown - 1), sample::landcode::OpenSea()) << "column " << c << ", the south edge";
  }
}

TEST(SampleCampaignWorld, EveryMissionStartsItsPlayerInOpenWaterWithAMinutesSailOnAnyHeading) {
  const double top = TopSpeed();
  ASSERT_GT(top, 4.0) << "the ships sailed";
  const double reach = top * kMinuteTicks;
  const sample::SampleLand land = sample::MakeCampaignLand();
  const auto sections = sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(land));
  const auto across = static_cast<int64_t>(land.tilesAcross), down = static_cast<int64_t>(land.tilesDown);
  const auto tiles = static_cast<int64_t>(std::ceil(reach / 64.0)) + 1;
  int starts = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    for (const worldfile::ShipRecord& r : sections[i].ships) {
      if (r.playerFlag == 0 || r.waypoints.empty()) continue;
      SCOPED_TRACE("section " + std::to_string(i) + ", " + r.shipName);
      ++starts;
      const double sx = worldfile::TileCentre(r.waypoints[0].column), sy = worldfile::TileCentre(r.waypoints[0].row);
      int landTiles = 0;
      for (int64_t dc = -tiles; dc <= tiles; ++dc) {
        for (int64_t dr = -tiles; dr <= tiles; ++dr) {
          const int64_t column = r.waypoints[0].column + dc, row = r.waypoints[0].row + dr;
          // The tile's nearest point to the start.
          const double nx = std::clamp(sx, column * 64.0, column * 64.0 + 63.0);
          const double ny = std::clamp(sy, row * 64.0, row * 64.0 + 63.0);
          if (std::hypot(nx - sx, ny - sy) > reach) continue;
          const bool sea = row >= 0 && row < down &&
                           land.At(static_cast<uint32_t>((column % across + across) % across),
                                   static_cast<uint32_t>(row)) == sample::landcode::OpenSea();
          landTiles += sea ? 0 : 1;
        }
      }
      EXPECT_EQ(landTiles, 0) << "tiles of land or past the edge within " << reach << " units of the start";
    }
  }
  EXPECT_EQ(starts, 72 + 6) << "the campaign's missions and the multiplayer starts";
}

}  // namespace

namespace {

// Every land tile of the campaign world names a region whose pictures the sample data holds:
// a tile of another region would draw as a blank frame and name a missing picture.
TEST(SampleCampaignWorld, EveryLandTileShowsARegionTheSampleDataDraws) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  harness::StartCampaign(h, 0, 1);
  const CLand* land = h.game().Land();
  ASSERT_NE(land, nullptr);
  const std::vector<uint32_t> drawn = sample::SampleCoastRegions();
  std::map<uint32_t, uint32_t> others;  // region: tiles
  for (uint32_t c = 0; c < land->GetTilesAcross(); ++c) {
    for (uint32_t r = 0; r < land->GetTilesDown(); ++r) {
      const TileCode code = land->GetTileCode(c, r);
      if (CLand::IsOpenSeaTile(code)) continue;
      uint32_t region = 0, a = 0, b = 0;
      bool named = false;
      switch (code.Class()) {
        case landtable::kCoast: named = CLand::DecodeCoastTile(code, region, a, b); break;
        case landtable::kLand: named = CLand::DecodeClass5SubTile(code, region, a) || CLand::DecodeClass5Tile(code, region); break;
        case landtable::kSettlement: named = CLand::DecodeSettlementTile(code, region, a, b); break;
        case landtable::kBattery: named = CLand::DecodeClass4Tile(code, region, a, b); break;
        default: break;
      }
      if (named && std::find(drawn.begin(), drawn.end(), region) == drawn.end()) ++others[region];
    }
  }
  for (const auto& [region, tiles] : others) ADD_FAILURE() << tiles << " tiles of region " << region;
}

}  // namespace
