// Full-frame picture paths: a 640 x 480 keyed copy and a 640 x 480 additive blend, per pixel.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/Dib.h"

namespace {

constexpr uint32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;

// A picture with the key over a third of it and small colours elsewhere, like a sprite sheet.
void FillSource(CDib& image) {
  for (int32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x)
      *image.GetPixelAddress(static_cast<int32_t>(x), y) =
          (x + static_cast<uint32_t>(y)) % 3 == 0 ? kColourKey : static_cast<uint16_t>(0x0842 + (x & 0xFF));
}

// Time per pixel: an inverted rate of pixels per second, shown in seconds with an SI prefix
// (0.8 ns shows as 800p), and as a plain number of nanoseconds for scripts.
void ReportPerPixel(benchmark::State& state) {
  state.counters["time_per_pixel"] =
      benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["ns_per_pixel"] =
      benchmark::Counter(kPixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPixels));
}

void BM_KeyedCopyFullFrame(benchmark::State& state) {
  CDib src, frame;
  src.Create(kWidth, kHeight);
  frame.Create(kWidth, kHeight);
  FillSource(src);
  for (auto _ : state) {
    bool ok = src.CopyKeyedTo(frame, 0, 0xFF, 0, kWidth, kHeight, 0, 0, 0, 0);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  ReportPerPixel(state);
}
BENCHMARK(BM_KeyedCopyFullFrame);

void BM_AdditiveBlendFullFrame(benchmark::State& state) {
  CDib src, frame;
  src.Create(kWidth, kHeight);
  frame.Create(kWidth, kHeight);
  FillSource(src);
  for (auto _ : state) {
    bool ok = BlendAdd565(frame.view(), 0, 0, src.view(), 0, 0, static_cast<int32_t>(kWidth), kHeight);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  ReportPerPixel(state);
}
BENCHMARK(BM_AdditiveBlendFullFrame);

}  // namespace
