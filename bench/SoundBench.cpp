// The mixer's cost: 32 positional sounds played through the sound manager, mixed for one
// second of 22,050 Hz stereo output. Goal: under 10 ms a second of sound (1% of a core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "audio/Wav.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr int kSounds = 32;
constexpr double kGoalSeconds = 0.010;

void BM_Mixer_ThirtyTwoPositionalSoundsForOneSecond(benchmark::State& state) {
  plat::HeadlessBackend backend;
  plat::System system{backend};
  system.setDebugOutputToStderr(false);
  const char* tmp = std::getenv("SLT_TEST_TMP");
  const std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/sound-bench";
  plat::createDirectories(folder);
  // Two seconds of a tone at 11,025 Hz, 8-bit mono, so that every voice is resampled data.
  std::vector<uint8_t> tone(22050);
  // The wave swings 100 either side of 128, the middle of unsigned 8-bit sound, so it stays within
  // 28 to 228 and cannot wrap.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<uint8_t>(128 + 100 * std::sin(0.05 * static_cast<double>(i)));
  const std::string file = folder + "/tone.wav";
  plat::writeFileAtomic(file, EncodeWav(PcmFormat(1, 11025, 8), tone));
  uint16_t options = CSound::kSoundEffectsBit;
  CSound::WatchOptionWord(&options);
  if (!CSound::InitSound(nullptr, 0, 0)) {
    state.SkipWithError("the sound manager did not start");
    return;
  }
  CSound::SetListener(1000.0, 1000.0);
  std::vector<std::unique_ptr<CSound>> sounds;
  for (int i = 0; i < kSounds; ++i) sounds.push_back(std::make_unique<CSound>(file, true));
  plat::SoundMixer& mixer = CSound::Mixer();
  auto playAll = [&] {
    for (int i = 0; i < kSounds; ++i) {
      // Around the listener, near and far, both sides.
      const double angle = i * 0.7, distance = 100.0 + 90.0 * i;
      // The distance grows from 100 to 2,890 units while the angle turns 0.7 radians a sound,
      // about three and a half turns in all.
      const double x = 1000.0 + distance * std::cos(angle), y = 1000.0 + distance * std::sin(angle);
      // Stopped first, so that a sound still running from the round before starts again.
      sounds[static_cast<size_t>(i)]->Stop();
      sounds[static_cast<size_t>(i)]->PlayPositionalSound(&x, &y);
    }
  };
  playAll();
  int playing = 0;
  for (const auto& s : sounds) playing += mixer.isPlaying(s->slot()) ? 1 : 0;
  // One second of output: a sample for each channel of each frame, while the mix call below counts
  // frames.
  std::vector<int16_t> out(static_cast<size_t>(plat::kMixRate) * plat::kMixChannels);
  double seconds = 0.0;
  int64_t rounds = 0;
  // With fewer voices the mix would look cheaper than the load it is named for, so all 32 must be
  // playing.
  if (playing != kSounds) {
    state.SkipWithError(("only " + std::to_string(playing) + " sounds play").c_str());
  } else {
    for (auto _ : state) {
      // Restarted outside the timed span: each tone lasts two seconds and a round mixes one, so
      // without this the voices would run out.
      playAll();
      const auto start = std::chrono::steady_clock::now();
      mixer.mix(out.data(), static_cast<size_t>(plat::kMixRate));
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(elapsed);
      benchmark::DoNotOptimize(out.data());
      seconds += elapsed;
      ++rounds;
    }
    int32_t peak = 0;
    // Widened before the sign is dropped, since 32,768 does not fit in 16 bits.
    for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    if (peak == 0) state.SkipWithError("the mix is silent");
  }
  // No rounds are counted when the run was skipped, and the average is then zero instead of a
  // division by zero.
  const double perSecond = rounds > 0 ? seconds / static_cast<double>(rounds) : 0.0;
  state.counters["ms_per_second_of_sound"] = perSecond * 1e3;
  // Below 1 meets the goal: 4 ms gives 0.4.
  state.counters["goal_ratio"] = perSecond / kGoalSeconds;
  // The sounds are destroyed while the manager is still up, then it is shut down.
  sounds.clear();
  CSound::ShutdownSound();
  // The watched word is a local of this function, so it is given up before it goes out of scope.
  CSound::ForgetOptionWord(&options);
}

}  // namespace

BENCHMARK(BM_Mixer_ThirtyTwoPositionalSoundsForOneSecond)->Unit(benchmark::kMillisecond)->UseManualTime();
