// The headless backend's audio output: a silent mixer on the backend's clock.
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <array>

#include "platform/Timers.h"

namespace plat {

// Runs the mixer by the clock instead of by a device. start() notes the opening time, and each
// service() mixes the frames due since then, storing samples while keepSamples() leaves room.
bool HeadlessAudio::start(SoundMixer& mixer) {
  if (!available_) return false;
  openedMs_ = timers_.nowMs();
  framesDone_ = 0;
  mixer.setRecording(true);
  return true;
}

void HeadlessAudio::keepSamples(size_t maxFrames) {
  keepFrames_ = maxFrames;
  samples_.clear();
}

void HeadlessAudio::service() {
  SoundMixer* m = mixer();
  if (m == nullptr) return;
  // Counted from the opening, not from the last call, so rounding does not add up: 500 ms after
  // opening, kMixRate / 2 frames are due in total.
  const uint64_t due = (timers_.nowMs() - openedMs_) * kMixRate / 1000;
  if (framesDone_ >= due) return;
  const size_t keeping = keepFrames_ - std::min(keepFrames_, samples_.size() / kMixChannels);
  if (keeping == 0) {
    m->advance(static_cast<size_t>(due - framesDone_));
    framesDone_ = due;
    return;
  }
  std::array<int16_t, SoundMixer::kChunkFrames * kMixChannels> scratch;
  while (framesDone_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - framesDone_, SoundMixer::kChunkFrames));
    m->mix(scratch.data(), frames);
    // The last chunk may fit only partly: with room for 10 frames, 10 are stored, yet the whole
    // chunk counts as done.
    const size_t keep = std::min(frames, keepFrames_ - std::min(keepFrames_, samples_.size() / kMixChannels));
    samples_.insert(samples_.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(keep * kMixChannels));
    framesDone_ += frames;
  }
}

}  // namespace plat
