// A stream of sound the mixer pulls while it mixes: music and a movie's sound track.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The mixer's output format, which every stream delivers.
constexpr int kMixRate = 22050;
constexpr int kMixChannels = 2;

// Pulled from the mixer's thread: Pull must neither allocate nor wait on a lock the game's
// thread holds for long (a ring buffer the owner fills is the usual form).
class PcmStream {
 public:
  virtual ~PcmStream() = default;
  // Writes up to `frames` interleaved stereo frames of 16-bit samples at kMixRate; returns how
  // many it wrote (fewer is silence for the rest).
  virtual size_t Pull(int16_t* out, size_t frames) = 0;
};

// Which of the mixer's volume controls a stream plays under, beside the master.
enum class StreamLine { kMusic, kEffects };

// The process's mixer (the one the sound manager plays on and the volume controls set) pulls
// the stream from now on, mixed with the sounds under its line; false when it is attached
// already or the mixer has no room for another. Call from the game's thread.
bool attachStream(PcmStream* stream, StreamLine line);
// The stream is pulled no more: once this returns, no Pull of it runs or will run. Call it
// before the stream goes.
void detachStream(PcmStream* stream);

}  // namespace plat
