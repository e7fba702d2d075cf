// One full play-screen frame of a running campaign mission after a tick: the sea, the sea view,
// the radar, the ship control panel and the copy to the main window, on the headless display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr double kFrameBudgetMs = 62.0;  // one tick's period

void BM_PlayScreenFrame(benchmark::State& state) {
  harness::GameHarness h;
  if (!h.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  h.Advance(5000);
  CGame& game = h.game();
  // The textured sea with its wake, as the settings start.
  game.settings.options |= GameOptions::kWaterRipple | GameOptions::kShipWake;
  harness::StartCampaign(h, 0, 4);
  if (game.Mission() == nullptr) {
    state.SkipWithError("no mission");
    return;
  }
  game.flow.loading = 0;
  game.ShowSeaView();
  for (int i = 0; i < 40; ++i) h.Advance(CMainFrame::kTickDelayMs);
  // The case: a running mission at sea, with a view, whose frame draws the sea.
  CSea* sea = game.Sea();
  if (game.flow.state != kStateSeaView || game.Mission()->tickCounter < 20 || sea == nullptr ||
      game.MainViewport()->viewRect == plat::Rect{}) {
    state.SkipWithError("the mission is not running at sea");
    return;
  }
  const uint32_t phase = sea->Texture()->phase;
  game.flow.tickDone = 1;
  game.Render(false, {-1, -1});
  if (sea->Texture()->phase == phase || !sea->Texture()->HasPicture()) {
    state.SkipWithError("the frame did not draw the textured sea");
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
  std::printf("play-screen frame: %.3f ms, %.1f%% of the %.0f ms budget\n", ms, 100.0 * ms / kFrameBudgetMs,
              kFrameBudgetMs);
  game.DestroyWorld();
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
