// One full frame of the sea view's water and ships: the sea, then ten ships' images prepared
// and drawn in both passes, as a tick and a frame of the play screen do them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/RandomTable.h"
#include "graphics/D3DHandler.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/OutlineMgr.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "tests/sim/RecordingSimHost.h"
#include "tools/sample/SampleBaggage.h"

namespace {

constexpr int kShips = 10;
constexpr double kFrameBudgetMs = 62.0;
constexpr uint16_t kViewedId = 0;

// Answers the viewport from one fixed point instead of a real ship, so the view stays where it is
// whatever the ships in the container do.
class Views final : public ViewportHost {
 public:
  IntPoint ship{2000, 2000};
  bool ViewsSplitAtWrap() const override { return true; }
  // Scene's constructor gives sim.worldSize the same 8192 x 8192; the two are set separately, so
  // change them together.
  WorldSize ViewedWorldSize() const override { return {8192, 8192}; }
  CMobileObject* FindViewedMobile(uint16_t) const override { return nullptr; }
  bool ViewedMobilePosition(uint16_t id, IntPoint& at) const override {
    // For an id other than the followed one, the caller's point is left untouched and false is
    // returned.
    if (id != kViewedId) return false;
    at = ship;
    return true;
  }
};

class Host final : public SeaHost {
 public:
  uint16_t SeaOptions() const override { return 0; }
  int PlaySplashSound(const IntPoint&) override { return 1; }
};

// The generated models in a folder of their own, written once for the program.
const std::string& ModelFolder() {
  // The lambda runs on the first call only. The library may run the benchmark function several
  // times to settle its iteration count, and each new Scene then reuses the files already written.
  static const std::string folder = [] {
    const std::string dir = (std::filesystem::temp_directory_path() / "slt-scene-bench").string() + "/";
    sample::BaggageContents contents;
    sample::AddModelContent(contents);
    for (const sample::Member& file : contents.files) {
      std::string path = dir + file.name;
      // Member names can hold backslashes, which must become slashes before the parent folder is
      // taken from the path, or no subfolder would be split off.
      for (char& c : path)
        if (c == '\\') c = '/';
      plat::createDirectories(plat::parentFolder(path));
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                  static_cast<std::streamsize>(file.bytes.size()));
    }
    return dir;
  }();
  return folder;
}

// Ten ships of several classes, headings and damage round the viewed ship, in one view.
struct Scene {
  // Declaration order matters from here on: later members take references or pointers to earlier
  // ones (system to backend, sim to host and random, sea to view), and destruction runs in
  // reverse.
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  simtest::RecordingSimHost host;
  CRandomTable random;
  SimContext sim{host, random};
  ScopedSimContext scope{sim};
  CWorld world;
  CLand land;
  CMobileContainer mobiles;
  CProjectileList projectiles;
  Views views;
  CViewport view{&views};
  Host seaHost;
  CSea sea{view, seaHost};
  CD3DHandler hull{plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox}};
  CD3DHandler parts{plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox}};
  uint16_t options = 0;
  CMobileGraphicMgr manager;
  CDib frame;
  plat::Point origin;
  const plat::Rect clip{seaframe::kSeaLeft, 0, seaframe::kWidth, seaframe::kRows};

  Scene() {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    COutlineMgr::BuildOutlines();
    sim.worldSize = {8192, 8192};
    // The context holds addresses of this object's own members, so a copied or moved Scene would
    // still point into the old one.
    sim.container = &mobiles;
    sim.world = &world;
    sim.land = &land;
    sim.projectiles = &projectiles;
    hull.Init();
    parts.Init();
    hull.SetNight(false);
    parts.SetNight(false);
    manager.Context().Attach(&mobiles, &world, &hull, &parts, &options, ModelFolder());
    manager.Context().sea = &sea;
    view.SetSize(512, 480, 1);
    view.Follow(kViewedId);
    view.Tick();
    frame.Create(640, 480);
    // Read once, after the view has followed its point and ticked. Frame() never ticks the view,
    // so every frame is drawn from this origin.
    origin = {view.WholeRect().left, view.WholeRect().top};

    const int32_t classes[kShips] = {0, 1, 2, 3, 4, 5, 6, 0, 2, 3};
    for (int i = 0; i < kShips; ++i) {
      auto* ship = new CMobileShip("Captain", "Ship", mobiles.NewId(), classes[i], 1, 2, true, i % 6);
      // Two rows of five: ship 0 stands at (1800, 1850) and ship 9 at (2200, 2150), a spread of
      // 400 x 300 round the viewed point, which is less than the 512 x 480 view.
      ship->SetPosition({2000 - 200 + (i % 5) * 100, 2000 - 150 + (i / 5) * 300});
      mobiles.AddMobile(ship);
      ship->SetActiveByDistance(0);
      ship->SetHeading(i * 37.0);
      ship->GetSails().SetSailSetting(1.0);
      // Trims run from -40 for ship 0 to 41 for ship 9; below, ships 1, 4 and 7 get the lowered
      // sail condition.
      ship->GetSails().AdjustTrim(i * 9.0 - 40.0);
      if (i % 3 == 1) ship->GetSails().SetCondition(0, 0.3);
    }
    sim.player = {nullptr, nullptr, mobiles.GetMobile(0)};
    mobiles.RebuildActiveSet();
    // Done once, outside the timed loop: Frame() prepares and draws these same images again each
    // time.
    manager.UpdateImages();
  }

  void Frame() {
    for (const auto& image : manager.Images()) image->Prepare();
    // The sea is painted before both ship passes, since filling it later would cover the ships.
    sea.FillCheckerboard(frame, {origin.x, origin.y});
    manager.DrawImages(frame, true, origin, clip);
    manager.DrawImages(frame, false, origin, clip);
  }
};

void BM_SeaAndTenShipsFrame(benchmark::State& state) {
  Scene scene;
  // The case must happen: ten images, each of which draws.
  if (scene.manager.Images().size() != kShips) {
    state.SkipWithError("the ten ships have no images");
    return;
  }
  scene.sea.FillCheckerboard(scene.frame, {scene.origin.x, scene.origin.y});
  // Each pass must report all ten ships drawn; otherwise the run is skipped rather than timing a
  // cheaper frame.
  if (scene.manager.DrawImages(scene.frame, true, scene.origin, scene.clip) != kShips ||
      scene.manager.DrawImages(scene.frame, false, scene.origin, scene.clip) != kShips) {
    state.SkipWithError("not every ship draws in both passes");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene.Frame();
    // Makes the frame's pixels count as used, so the compiler cannot drop the drawing.
    benchmark::DoNotOptimize(scene.frame.bits());
  }
  // Wall time of the whole loop divided by its iterations, giving a mean per frame.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  // The figure and its share of the frame budget, in per cent.
  state.counters["ms_per_frame"] = ms;
  // A 3.1 ms frame gives 100 * 3.1 / 62 = 5 per cent. The counter's name spells out the 62, so it
  // must change along with kFrameBudgetMs.
  state.counters["pct_of_62ms"] = 100.0 * ms / kFrameBudgetMs;
}
BENCHMARK(BM_SeaAndTenShipsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
