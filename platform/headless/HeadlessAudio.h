// The headless backend's audio output: a silent mixer on the backend's clock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/SoundMixer.h"

namespace plat {

class Timers;

// Mixes, whenever it is serviced, the frames the clock says have fallen due since it opened,
// and throws them away, so sounds end in clock time as they would on a device. Records what
// the mixer is asked (SoundMixer's events) and, when asked, the mixed samples too.
class HeadlessAudio final : public AudioOutput {
 public:
  explicit HeadlessAudio(const Timers& timers) : timers_(timers) {}
  ~HeadlessAudio() override { close(); }

  void service() override;
  // A device that will not open, for the start-up's path without sound.
  void setAvailable(bool available) { available_ = available; }
  // Keeps the mixed samples (interleaved stereo at kMixRate) from now on, up to `maxFrames`.
  void keepSamples(size_t maxFrames);
  const std::vector<int16_t>& samples() const { return samples_; }

 protected:
  bool start(SoundMixer& mixer) override;
  void finish() override {}

 private:
  const Timers& timers_;
  bool available_ = true;
  uint64_t openedMs_ = 0;
  uint64_t framesDone_ = 0;
  size_t keepFrames_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace plat
