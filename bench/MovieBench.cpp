// Movies: one second of a movie decoded, scaled into the letter-box band and copied into the
// 640 x 480 frame, as the movie window does it; the goal is five times faster than it plays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/MovieTable.h"
#include "platform/Surface.h"
#include "platform/media/MovieDecoder.h"
#include "tools/sample/SampleBaggage.h"

namespace {

constexpr int kBandTop = 112;

// The movie's bytes, written once through the same writer as the sample data.
std::vector<uint8_t> MovieBytes(const plat::MovieContent& content, const std::string& name) {
  const char* base = std::getenv("SLT_TEST_TMP");
  const std::filesystem::path folder =
      (base != nullptr && base[0] != 0 ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
      ("movie-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();
  std::string error;
  std::vector<uint8_t> bytes;
  if (plat::writeMovieFile(path, content, &error)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::remove_all(folder);
  return bytes;
}

// A movie the size of the band itself at 15 pictures a second, each one different.
plat::MovieContent FullBandMovie() {
  plat::MovieContent m;
  m.width = 640;
  m.height = 256;
  m.fps = 15;
  for (int i = 0; i < 2 * m.fps; ++i) {
    std::vector<uint16_t> picture(640 * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 640; ++x)
        picture[static_cast<size_t>(y * 640 + x)] = static_cast<uint16_t>((x + 3 * i) ^ (y * 7));
    m.pictures.push_back(std::move(picture));
  }
  m.sound.assign(2 * m.soundRate, 0);
  return m;
}

void DecodeOneSecond(benchmark::State& state, const std::vector<uint8_t>& bytes, uint64_t picturesPerSecond) {
  if (bytes.empty()) {
    state.SkipWithError("the movie could not be written");
    return;
  }
  plat::Surface frame(640, 480);
  uint64_t pictures = 0;
  for (auto _ : state) {
    std::string error;
    auto movie = plat::MovieDecoder::openBytes(bytes, &error);
    if (movie == nullptr || !movie->setPictureSize(640, 256)) {
      state.SkipWithError(("the movie does not open: " + error).c_str());
      return;
    }
    uint64_t shown = 0;
    for (int step = 0; step <= 50; ++step) {
      movie->advanceTo(step / 50.0 - 1e-6);
      if (movie->picturesDecoded() == shown) continue;
      shown = movie->picturesDecoded();
      std::memcpy(frame.view().row(kBandTop), movie->picture().data(), movie->picture().size() * sizeof(uint16_t));
    }
    pictures = shown;
    benchmark::DoNotOptimize(frame.data());
  }
  // The set-up's check: a second of pictures was really decoded.
  if (pictures != picturesPerSecond) state.SkipWithError("the second did not decode its pictures");
  // How many times faster than the movie plays: one second of movie per iteration.
  state.counters["times_real_time"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeSampleIntroMovieSecondIntoFrame(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = MovieBytes(sample::SampleMovie(kIntroMovie), "intro.avi");
  DecodeOneSecond(state, bytes, 10);
}
BENCHMARK(BM_DecodeSampleIntroMovieSecondIntoFrame)->Unit(benchmark::kMillisecond);

void BM_DecodeFullBandMovieSecondIntoFrame(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = MovieBytes(FullBandMovie(), "band.avi");
  DecodeOneSecond(state, bytes, 15);
}
BENCHMARK(BM_DecodeFullBandMovieSecondIntoFrame)->Unit(benchmark::kMillisecond);

}  // namespace
