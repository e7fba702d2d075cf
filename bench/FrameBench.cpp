// One full play-screen frame of a running campaign mission after a tick: the textured sea, the
// land, ten ships near the player's, twenty live effects and the clouds in the sea view, the
// radar, the ship control panel and the copy to the main window, on the headless display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "frontend/GameWindows.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

constexpr double kFrameBudgetMs = 62.0;  // one tick's period
constexpr int kShipsNear = 10;
constexpr int kEffects = 20;

// Where the ships near the player's stand, from its point: two rows over the sea south of it.
constexpr IntPoint kShipOffsets[kShipsNear] = {{-200, 60},  {-100, 60},  {0, 70},  {100, 60},  {170, 60},
                                               {-200, 130}, {-100, 130}, {0, 140}, {100, 130}, {170, 130}};

// The ships of the mission other than the player's, with one more made when the mission has
// too few.
std::vector<CMobileObject*> ShipsNear(CGame& game) {
  std::vector<CMobileObject*> ships;
  CMobileContainer& mobiles = *game.Mobiles();
  for (uint16_t id = 0; id < mobiles.GetIdCount() && ships.size() < kShipsNear; ++id) {
    CMobileObject* m = mobiles.GetMobile(id);
    if (m != nullptr && m->IsShip() && m != game.PlayerMobile()) ships.push_back(m);
  }
  while (ships.size() < kShipsNear) {
    auto* ship = new CMobileShip("Captain Other", "Gannet", mobiles.NewId(), kClass38Gunner, 1, 2, true, 1);
    if (!mobiles.AddMobile(ship)) {
      delete ship;
      break;
    }
    ships.push_back(ship);
  }
  return ships;
}

// Sea-view points over land, every eighth pixel.
int LandPointsInView(CGame& game, const IntPoint& origin) {
  int land = 0;
  for (int32_t y = 0; y < SeaViewRect.bottom; y += 8)
    for (int32_t x = 0; x < SeaViewRect.width(); x += 8) land += game.Land()->IsSeaAt({origin.x + x, origin.y + y}, 1) ? 0 : 1;
  return land;
}

void BM_PlayScreenFrame(benchmark::State& state) {
  harness::GameHarness h;
  if (!h.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  h.Advance(5000);
  CGame& game = h.game();
  // The textured sea with its wake, as the settings start, the clouds and the effects.
  game.options.word |= GameOptions::kWaterRipple | GameOptions::kShipWake | GameOptions::kClouds |
                           GameOptions::kShipSmokeAndFire | GameOptions::kCannonFire;
  harness::StartCampaign(h, 0, 4);
  if (game.Mission() == nullptr || game.PlayerMobile() == nullptr) {
    state.SkipWithError("no mission");
    return;
  }
  game.flow.loading = 0;
  game.ShowSeaView();
  if (!harness::BringPlayerOffFirstPortIsland(game)) {
    state.SkipWithError("the mission has no port to bring the ship to");
    return;
  }
  for (int i = 0; i < 20; ++i) h.Advance(CMainFrame::kTickDelayMs);
  const IntPoint home = game.PlayerMobile()->GetPosition();
  const std::vector<CMobileObject*> ships = ShipsNear(game);
  for (size_t i = 0; i < ships.size(); ++i)
    simtest::MobilePlacing::Place(*ships[i], {home.x + kShipOffsets[i].x, home.y + kShipOffsets[i].y});
  for (int i = 0; i < 4; ++i) h.Advance(CMainFrame::kTickDelayMs);

  // The case: a running mission at sea, with a view, whose frame draws the sea, the land, the
  // ships, the effects and the clouds.
  CSea* sea = game.Sea();
  CViewport* view = game.MainViewport();
  CHighSeaWnd* seaView = h.windows().SeaView();
  if (game.flow.state != kStateSeaView || game.Mission()->tickCounter < 20 || sea == nullptr || view == nullptr ||
      view->ViewRect() == plat::Rect{} || seaView == nullptr) {
    state.SkipWithError("the mission is not running at sea");
    return;
  }
  const IntPoint origin{view->WholeRect().left, view->WholeRect().top};
  int shipsInView = 0;
  for (const CMobileObject* ship : ships) {
    const IntPoint at = ship->GetPosition();
    const plat::Point screen{at.x - origin.x + SeaViewRect.left, at.y - origin.y};
    shipsInView += ship->GetImage() != nullptr && SeaViewRect.contains(screen) ? 1 : 0;
  }
  if (shipsInView != kShipsNear) {
    state.SkipWithError(("only " + std::to_string(shipsInView) + " ships near the player's have their pictures in view").c_str());
    return;
  }
  if (LandPointsInView(game, origin) < 100) {
    state.SkipWithError("no land in view");
    return;
  }
  // Twenty sprites of every kind over the view, long-lived (no tick runs while the frames are
  // measured), and the five clouds over it.
  seaView->effects.clear();
  for (int i = 0; i < kEffects; ++i) {
    const uint32_t kind = static_cast<uint32_t>(i) % seasprite::kKinds == seasprite::kFire ? seasprite::kShipSmoke
                                                                                           : static_cast<uint32_t>(i) % seasprite::kKinds;
    const IntPoint at{origin.x + 40 + (i % 5) * 100, origin.y + 60 + (i / 5) * 90};
    if (seaView->AddEffect(kind, at, {})) seaView->effects.back()->particle.lifetime = 8;
  }
  for (int i = 0; i < CHighSeaWnd::kClouds; ++i)
    seaView->clouds[static_cast<size_t>(i)].particle.Init({origin.x + 100.0 + 90 * i, origin.y + 60.0 + 70 * i}, {}, 1000);
  if (seaView->effects.size() != kEffects || (game.options.word & GameOptions::kClouds) == 0) {
    state.SkipWithError("the effects or the clouds are not there");
    return;
  }
  const uint32_t phase = sea->Texture()->phase;
  game.flow.tickDone = 1;
  game.Render(false, {-1, -1});
  if (sea->Texture()->phase == phase || !sea->Texture()->HasPicture()) {
    state.SkipWithError("the frame did not draw the textured sea");
    return;
  }
  if (seaView->effects.size() != kEffects) {
    state.SkipWithError("the frame changed the effects");
    return;
  }

  double seconds = 0;
  for (auto _ : state) {
    game.flow.tickDone = 1;
    const auto start = std::chrono::steady_clock::now();
    game.Render(false, {-1, -1});
    h.system().display().presentIfDirty();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double ms = seconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = ms;
  state.counters["budget_share_pct"] = 100.0 * ms / kFrameBudgetMs;
  state.counters["effects"] = static_cast<double>(seaView->effects.size());
  std::printf("play-screen frame: %.3f ms, %.1f%% of the %.0f ms budget\n", ms, 100.0 * ms / kFrameBudgetMs,
              kFrameBudgetMs);
  game.DestroyWorld();
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
