// The software device's triangles per second on the 144 x 144 surface of the 3-D handlers,
// flat and textured, for triangles of a ship's size and larger.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "device/SoftDevice.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

constexpr uint32_t kSide = 144;
constexpr int kTriangles = 1024;

// A device on a 144 x 144 surface whose viewport maps a vertex (x, y) to the pixel point
// (x, y), and a list of clockwise right triangles with legs of the given length spread over
// the surface, a few outside its edges so that cutting to the surface is measured too.
struct Scene {
  D3DSurface16 surface;
  dev::SoftDevice device;
  std::vector<dev::Vertex> vertices;

  explicit Scene(float leg) {
    surface.Create(kSide, kSide);
    device.Create(surface);
    device.SetViewport(devicetest::PixelViewport(kSide, kSide));
    device.SetMaterial(device.CreateMaterial({{}, {0.8f, 0.6f, 0.4f, 0.0f}, {}}));
    for (int i = 0; i < kTriangles; ++i) {
      // A fixed scatter: steps of 37 and 53 pixels, wrapped over a band wider than the surface.
      const float x = static_cast<float>((i * 37) % 160) - 8.0f + 0.25f;
      const float y = static_cast<float>((i * 53) % 160) - 8.0f + 0.5f;
      const float corners[3][2] = {{x, y}, {x + leg, y}, {x, y + leg}};
      for (const auto& c : corners) {
        dev::Vertex v;
        v.x = c[0];
        v.y = c[1];
        v.u = c[0] / 256.0f + 0.1f;
        v.v = c[1] / 256.0f + 0.1f;
        vertices.push_back(v);
      }
    }
  }
  void Texture() {
    std::vector<uint16_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    device.SetTexture(device.CreateTexture(64, 64, texels, 1, 0));
  }
  bool Draw() {
    device.BeginScene();
    const bool drawn = device.DrawTriangles(vertices.data(), vertices.size());
    return device.EndScene() && drawn;
  }
};

void Run(benchmark::State& state, bool textured) {
  Scene scene(static_cast<float>(state.range(0)));
  if (textured) scene.Texture();
  // The set-up draws once and checks that every triangle reaches the rasteriser and writes.
  if (!scene.Draw() || scene.device.stats().triangles != static_cast<uint64_t>(kTriangles) ||
      scene.device.stats().pixels == 0) {
    state.SkipWithError("the triangles are not drawn");
    return;
  }
  const uint64_t pixelsPerDraw = scene.device.stats().pixels;
  for (auto _ : state) {
    bool ok = scene.Draw();
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTriangles);
  state.counters["triangles_per_second"] =
      benchmark::Counter(kTriangles, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pixels_per_triangle"] = static_cast<double>(pixelsPerDraw) / kTriangles;
}

void BM_DeviceFlatTriangles(benchmark::State& state) { Run(state, false); }
void BM_DeviceTexturedTriangles(benchmark::State& state) { Run(state, true); }
// Legs of 4 pixels (a ship's rigging and planking), 12 and 40 (hull sides and sails).
BENCHMARK(BM_DeviceFlatTriangles)->Arg(4)->Arg(12)->Arg(40);
BENCHMARK(BM_DeviceTexturedTriangles)->Arg(4)->Arg(12)->Arg(40);

}  // namespace
