// The land of every frame: a whole 512 x 480 view of the sample campaign land round its first
// port drawn into the frame, coasts, harbour, buildings, a burning house and a battery.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/Baggage.h"
#include "graphics/Dib.h"
#include "scene/LandView.h"
#include "platform/Files.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"

namespace {

constexpr double kViewPixels = 512.0 * 480.0;
constexpr uint16_t kMark = 0x001F;  // blue, in no land picture

// The sample land pictures in an image archive of their own, and the campaign land read with
// every picture it shows preloaded.
struct Scene {
  BaggageArchives archives;
  ScopedArchives current{archives};
  CLand land;
  NullLandViewHost quiet;
  CLandView view{land, quiet};
  CDib frame;
  bool ready = false;

  Scene() {
    const std::string dir = (std::filesystem::temp_directory_path() / "slt-land-bench").string();
    std::filesystem::create_directories(dir);
    sample::BaggageContents contents;
    sample::AddLandContent(contents);
    if (!sample::writeArchive(dir + "/Bag2.slt", contents.bag2) || !OpenBag2Archive(dir + "/")) return;
    view.SetPictureSettings({true, false});
    const std::vector<uint8_t> section = sample::EncodeLandSection(sample::MakeCompactLand());
    plat::ByteReader in(section);
    std::string error;
    if (!land.Load(in, error, false, nullptr) || !view.LoadPictures(false) || !frame.Create(640, 480)) return;
    // The first port's house burns.
    CPort::CPortBuilding* house = land.GetPort(0)->GetBuilding(0);
    house->fullGarrison = 100;
    house->garrison = 20;
    ready = true;
  }
};

void BM_LandDrawFullView(benchmark::State& state) {
  Scene s;
  // Kestrel Bay's island from its north shore: 9 columns of 8 rows, the first of each clipped.
  const plat::Rect view{7 * 64 + 10, 4 * 64 + 20, 7 * 64 + 10 + 512, 4 * 64 + 20 + 480};
  uint32_t drawn = 0;
  if (s.ready) {
    s.frame.FillRect(0, 0, 640, 480, 0, 0, 0xFF);
    s.view.DrawTiles(s.frame, view, {128, 0});
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 128; x < 640; ++x) drawn += *s.frame.GetPixelAddress(x, y) != kMark;
  }
  // Most of the view is land, and nothing needed loading while drawing.
  if (!s.ready || drawn < kViewPixels / 2 || !s.view.GetPictures().Missing().empty()) {
    state.SkipWithError("the land was not drawn");
    return;
  }
  for (auto _ : state) {
    s.view.DrawTiles(s.frame, view, {128, 0});
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(
      kViewPixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["drawn_share"] = drawn / kViewPixels;
}
BENCHMARK(BM_LandDrawFullView);

}  // namespace
