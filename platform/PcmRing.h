// A ring of stereo 16-bit frames between one producer and the mixer's thread, without locks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioStream.h"

namespace plat {

// One thread writes, one reads; the capacity is fixed when made, so neither side allocates.
class PcmRing {
 public:
  explicit PcmRing(size_t frames) : samples_(frames * kMixChannels), capacity_(frames) {}

  size_t capacity() const { return capacity_; }
  size_t buffered() const { return static_cast<size_t>(totalWritten() - totalRead()); }
  size_t space() const { return capacity_ - buffered(); }
  // Frames written and read since the ring was made (a clear counts its frames as read).
  uint64_t totalWritten() const { return written_.load(std::memory_order_acquire); }
  uint64_t totalRead() const { return read_.load(std::memory_order_acquire); }

  // Writes up to `frames` frames; returns how many fitted.
  size_t write(const int16_t* in, size_t frames) {
    const uint64_t w = written_.load(std::memory_order_relaxed);
    const size_t n =
        std::min<size_t>(frames, capacity_ - static_cast<size_t>(w - read_.load(std::memory_order_acquire)));
    for (size_t i = 0; i < n; ++i) {
      const size_t at = static_cast<size_t>((w + i) % capacity_) * kMixChannels;
      samples_[at] = in[i * kMixChannels];
      samples_[at + 1] = in[i * kMixChannels + 1];
    }
    written_.store(w + n, std::memory_order_release);
    return n;
  }

  // Reads up to `frames` frames; returns how many there were.
  size_t read(int16_t* out, size_t frames) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const size_t n = std::min<size_t>(frames, static_cast<size_t>(written_.load(std::memory_order_acquire) - r));
    for (size_t i = 0; i < n; ++i) {
      const size_t at = static_cast<size_t>((r + i) % capacity_) * kMixChannels;
      out[i * kMixChannels] = samples_[at];
      out[i * kMixChannels + 1] = samples_[at + 1];
    }
    read_.store(r + n, std::memory_order_release);
    return n;
  }

  // Forgets what is buffered; the owner keeps the reader out meanwhile (its own lock).
  void clear() { read_.store(written_.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  std::vector<int16_t> samples_;
  size_t capacity_;
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> read_{0};
};

// Turns interleaved 16-bit frames of any rate and channel count into the mixer's stereo at
// kMixRate, by linear interpolation between neighbouring frames (the first two channels kept,
// mono doubled). Enough for music and speech; the movies resample through their own library.
class RateConverter {
 public:
  void setSource(int rate, int channels) {
    step_ = static_cast<double>(rate) / kMixRate;
    channels_ = channels;
    reset();
  }
  void reset() {
    phase_ = 0.0;
    primed_ = false;
  }
  // Converts `frames` source frames; appends the output frames to `out`, never more than
  // `outLimit` in all (the caller sizes `out`); returns how many were appended.
  size_t convert(const int16_t* in, size_t frames, int16_t* out, size_t outLimit) {
    size_t made = 0;
    for (size_t i = 0; i < frames; ++i) {
      const int16_t* f = in + i * static_cast<size_t>(channels_);
      const int16_t left = f[0];
      const int16_t right = channels_ > 1 ? f[1] : f[0];
      if (!primed_) {
        prev_[0] = left;
        prev_[1] = right;
        primed_ = true;
        continue;
      }
      // Output frames between the previous source frame (phase 0) and this one (phase 1).
      while (phase_ < 1.0 && made < outLimit) {
        out[made * 2] = static_cast<int16_t>(prev_[0] + (left - prev_[0]) * phase_);
        out[made * 2 + 1] = static_cast<int16_t>(prev_[1] + (right - prev_[1]) * phase_);
        ++made;
        phase_ += step_;
      }
      phase_ -= 1.0;
      prev_[0] = left;
      prev_[1] = right;
    }
    return made;
  }
  // The output frames `frames` source frames make, at most (for sizing buffers).
  size_t outputBound(size_t frames) const { return static_cast<size_t>(static_cast<double>(frames) / step_) + 2; }

 private:
  double step_ = 1.0;
  int channels_ = 2;
  double phase_ = 0.0;
  bool primed_ = false;
  int32_t prev_[2] = {0, 0};
};

}  // namespace plat
