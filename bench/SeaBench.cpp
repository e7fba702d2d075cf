// The sea of every frame: the checkerboard and the textured fill of the 512 x 480 view, and the
// wake ripple's tick (drop, step, scroll) and its render onto the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "graphics/WaterRipple.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"

namespace {

constexpr uint16_t kShipId = 7;
// One fill covers 512 x 480 = 245,760 pixels, held as a double for the counter's arithmetic.
constexpr double kSeaPixels = static_cast<double>(seaframe::kSeaWidth) * seaframe::kRows;

// One ship in a 4000 x 3000 world, moved by the benchmark.
class Views final : public ViewportHost {
 public:
  IntPoint ship{1000, 800};
  bool ViewsSplitAtWrap() const override { return true; }
  WorldSize ViewedWorldSize() const override { return {4000, 3000}; }
  CMobileObject* FindViewedMobile(uint16_t) const override { return nullptr; }
  // An id other than the ship's gives false and leaves the position untouched.
  bool ViewedMobilePosition(uint16_t id, IntPoint& at) const override {
    if (id != kShipId) return false;
    at = ship;
    return true;
  }
};

class Host final : public SeaHost {
 public:
  uint16_t options = 0;
  uint16_t SeaOptions() const override { return options; }
  int PlaySplashSound(const IntPoint&) override { return 1; }
};

// The sample sea pictures in an image archive of their own, opened once for the program.
struct SeaArchive {
  // Declared ahead of the scope below, which is built from it; members are built in this order and
  // destroyed in reverse.
  BaggageArchives archives;
  ScopedArchives current{archives};
  // Stays empty when the archive could not be written or opened, which is how a scene learns of
  // the failure.
  std::string folder;

  SeaArchive() {
    const std::string dir = (std::filesystem::temp_directory_path() / "slt-sea-bench").string();
    std::filesystem::create_directories(dir);
    const sample::BaggageContents contents = sample::BuildSampleBaggage();
    std::vector<sample::ArchiveMember> members;
    // A picture the sample lacks is passed over, and the archive is written without it.
    for (const char* name : CSeaTexture::kPictureFiles)
      if (const sample::Member* m = contents.FindImage(name)) members.push_back(*m);
    if (sample::writeArchive(dir + "/Bag2.slt", members) && OpenBag2Archive(dir + "/")) folder = dir + "/";
  }
};

const std::string& SeaDataFolder() {
  // Built at the first call and shared by every scene after it, so the archive's cost falls in a
  // scene's set-up and not in a timed loop.
  static const SeaArchive archive;
  return archive.folder;
}

// A sea over a view that follows the ship, with a frame to draw into.
struct Scene {
  // The order matters: the view is given the address of the host above it, and the sea is built
  // from the view and its own host.
  Views views;
  CViewport view{&views};
  Host host;
  CSea sea{view, host};
  CDib frame;
  bool ready = false;

  Scene() {
    view.SetSize(512, 480, 1);
    view.Follow(kShipId);
    view.Tick();
    const std::string& folder = SeaDataFolder();
    // The sea is initialised only once the frame and the archive are there; the benchmarks test
    // this flag before they draw.
    ready = frame.Create(640, 480) && !folder.empty() && sea.Init(folder, false);
  }
  // Takes the rows as lying exactly kWidth pixels apart and checks no bounds; the column counts
  // from the frame's left edge, not the sea's.
  uint16_t Pixel(int32_t column, int32_t row) const { return frame.bits()[row * seaframe::kWidth + column]; }
  // Sails the ship at rest for a while, so the ripple holds rings.
  uint32_t RingCells(int ticks) {
    for (int i = 0; i < ticks; ++i) sea.Wave()->Tick({0, 0});
    // Counted after the ticks, which change the wave for good: the rings stay for the caller to
    // step or render.
    uint32_t cells = 0;
    for (int32_t i = 0; i < CWave::kCells; ++i) cells += sea.Wave()->Drawn()[i] != 0 ? 1 : 0;
    return cells;
  }
};

void ReportPerPixel(benchmark::State& state) {
  // The library multiplies the value by the iterations, divides by the time and inverts the
  // result. A fill of 0.5 ms gives 0.0005 s / 245,760, about 2.03 ns per pixel.
  state.counters["ns_per_pixel"] = benchmark::Counter(
      kSeaPixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSeaPixels));
}

void BM_SeaFillCheckerboard(benchmark::State& state) {
  Scene s;
  // This first fill is untimed and proves that something is drawn. The corner centres the view on
  // the ship: 1000 - 256 = 744 and 800 - 240 = 560.
  if (!s.ready || !s.sea.FillSea(s.frame, {744, 560}, false) || s.Pixel(128, 0) != CSea::kDayColours[1]) {
    state.SkipWithError("the checkerboard was not drawn");
    return;
  }
  int32_t x = 0;
  for (auto _ : state) {
    // The corner runs from 744 to 871 and starts over, so successive fills meet the pattern at
    // different offsets.
    benchmark::DoNotOptimize(s.sea.FillSea(s.frame, {744 + (x++ & 127), 560}, false));
    benchmark::ClobberMemory();
  }
  ReportPerPixel(state);
}
BENCHMARK(BM_SeaFillCheckerboard);

void BM_SeaFillTextured(benchmark::State& state) {
  Scene s;
  // The fill must succeed, leave the phase at 1 and put a colour at the probed pixel that is
  // neither of the checkerboard's.
  if (!s.ready || !s.sea.FillSea(s.frame, {744, 560}, true) || s.sea.Texture()->phase != 1 ||
      s.Pixel(300, 200) == CSea::kDayColours[0] || s.Pixel(300, 200) == CSea::kDayColours[1]) {
    state.SkipWithError("the texture was not drawn");
    return;
  }
  int32_t x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.sea.FillSea(s.frame, {744 + (x++ & 127), 560}, true));
    benchmark::ClobberMemory();
  }
  ReportPerPixel(state);
}
BENCHMARK(BM_SeaFillTextured);

// One tick of the ripple behind a ship sailing east a unit a tick: drop, step, scroll.
void BM_RippleStep(benchmark::State& state) {
  Scene s;
  // A scene that is not ready counts as no rings, so its wave is not touched and the test below
  // ends the run.
  const uint32_t rings = s.ready ? s.RingCells(40) : 0;
  state.counters["ring_cells"] = rings;
  if (rings < 200) {
    state.SkipWithError("the ripple holds no rings");
    return;
  }
  CWave& wave = *s.sea.Wave();
  for (auto _ : state) {
    benchmark::DoNotOptimize(wave.Tick({1, 0}));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * CWave::kCells);
}
BENCHMARK(BM_RippleStep);

void BM_RippleRender(benchmark::State& state) {
  Scene s;
  // The plain checkerboard is laid under the ripple because it has two known colours: any other
  // colour found after the render is the ripple's work.
  if (!s.ready || s.RingCells(40) < 200 || !s.sea.FillSea(s.frame, {744, 560}, false)) {
    state.SkipWithError("the ripple holds no rings");
    return;
  }
  CWave& wave = *s.sea.Wave();
  wave.Render(s.frame);
  uint32_t changed = 0;
  for (int32_t row = 0; row < seaframe::kRows; ++row)
    for (int32_t column = seaframe::kSeaLeft; column < seaframe::kWidth; ++column)
      changed += s.Pixel(column, row) != CSea::kDayColours[0] && s.Pixel(column, row) != CSea::kDayColours[1];
  state.counters["changed_pixels"] = changed;
  if (changed < 200) {
    state.SkipWithError("the ripple showed nothing");
    return;
  }
  for (auto _ : state) {
    // The sea is not filled again between renders, so the time is the render's alone and each pass
    // starts from the pixels the last one left.
    wave.Render(s.frame);
    benchmark::ClobberMemory();
  }
  // Both ends of the drawn range are included, hence the + 1; the items are the cells of that
  // square.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (CWave::kDrawLast - CWave::kDrawFirst + 1) *
                          (CWave::kDrawLast - CWave::kDrawFirst + 1));
}
BENCHMARK(BM_RippleRender);

}  // namespace
