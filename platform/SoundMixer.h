// The mixer of our own that an audio output pulls: a fixed table of voices, each playing one
// sound's data at its own volume and pan, and the attached streams, under three line gains.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AudioStream.h"

namespace plat {

class AudioOutput;

// A sound's samples in the mixer's format (interleaved stereo 16-bit at kMixRate), shared by
// every voice that plays it, as duplicated sound buffers share their memory.
using SoundData = std::shared_ptr<const std::vector<int16_t>>;

// What the game thread asked of the mixer, kept while recording (for tests): the mixer's frame
// count when it was asked, the voice, and the voice's volume and pan at that moment.
struct MixEvent {
  enum class Kind : uint8_t { kPlay, kLoop, kStop, kVolume, kPan, kRelease };
  Kind kind;
  int voice;
  uint64_t frame;
  int32_t volume;  // hundredths of a decibel, 0 full, -10000 silent
  int32_t pan;     // -10000 left .. 10000 right
  std::string name;
};

// Thread rule: every call but mix() comes from the game's thread. mix() runs on the output's
// thread; the lock they share is held by the game's thread only to change a voice's few
// fields (never while allocating or freeing), and sound data is freed only on the game's
// thread, so the output's thread neither allocates nor waits long.
class SoundMixer {
 public:
  static constexpr int kVoices = 100;
  // The three gains: the master over everything, the effects over the voices and the effects
  // streams, the music over the music streams.
  enum class Line : uint8_t { kMaster, kEffects, kMusic };
  // Frames mixed at a time into the mixer's own accumulator.
  static constexpr size_t kChunkFrames = 512;
  // Streams attached at once.
  static constexpr size_t kMaxStreams = 8;
  // Events kept while recording; the oldest go first.
  static constexpr size_t kMaxEvents = 20000;

  SoundMixer();
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // --- The game's thread ----------------------------------------------------------------------
  // Puts sound data on a voice, stopped, at full volume and centred; the name is for records.
  void setVoice(int voice, SoundData data, std::string name);
  // Stops the voice and lets its data go (freed here, on the caller's thread, when no other
  // voice shares it).
  void clearVoice(int voice);
  bool hasData(int voice) const;
  SoundData data(int voice) const;
  // Starts the voice from its beginning, once or looping; false without data.
  bool play(int voice, bool loop);
  void stop(int voice);
  // Playing: started and not yet at its end (a loop plays until stopped).
  bool isPlaying(int voice) const;
  void setVolume(int voice, int32_t hundredthsOfDecibel);
  int32_t volume(int voice) const;
  void setPan(int voice, int32_t pan);
  int32_t pan(int voice) const;
  // The gain of a line, 0 silent to 1 full.
  void setLineGain(Line line, float gain);
  float lineGain(Line line) const;

  // A stream is pulled while it is attached; after detach returns it is never pulled again.
  // False when it is attached already or the table of streams is full.
  bool attachStream(PcmStream* stream, StreamLine line);
  void detachStream(PcmStream* stream);

  // Recording of what was asked (tests): on, and the events so far.
  void setRecording(bool on);
  std::vector<MixEvent> events() const;
  void clearEvents();
  // Frames mixed since the mixer was made.
  uint64_t framesMixed() const;

  // The output that pulls this mixer, null when none does (set by the output itself).
  AudioOutput* output() const;

  // --- The output's thread --------------------------------------------------------------------
  // Mixes `frames` interleaved stereo frames into out, replacing what is there.
  void mix(int16_t* out, size_t frames);
  // Moves every voice and stream on by `frames` as mix() would, without summing a sample: the
  // silent output's way through time.
  void advance(size_t frames);

 private:
  friend class AudioOutput;
  struct Voice {
    SoundData data;
    std::string name;
    size_t position = 0;  // in frames
    bool playing = false;
    bool loop = false;
    int32_t volume = 0;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
  };
  struct Stream {
    PcmStream* stream = nullptr;
    StreamLine line = StreamLine::kEffects;
  };
  static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }
  static void UpdateGains(Voice& v);
  void Record(MixEvent::Kind kind, int voice);
  void MixChunk(size_t frames);
  void setOutput(AudioOutput* output);
  // An output that keeps no time of its own mixes up to now before anything changes, so that
  // each change lands at its moment on the output's clock.
  void CatchUp() const;

  mutable std::mutex mutex_;
  std::array<Voice, kVoices> voices_;
  std::array<Stream, kMaxStreams> streams_;
  std::array<float, 3> lineGains_ = {1.0f, 1.0f, 1.0f};
  uint64_t framesMixed_ = 0;
  bool recording_ = false;
  std::vector<MixEvent> events_;
  AudioOutput* output_ = nullptr;
  // The output thread's working space, made once.
  std::array<float, kChunkFrames * kMixChannels> accumulator_{};
  std::array<int16_t, kChunkFrames * kMixChannels> pulled_{};
};

// The process's one mixer: the sound manager's voices, the attached streams (attachStream in
// AudioStream.h) and the volume controls' gains. Made on first use, never destroyed.
SoundMixer& processMixer();

// A device (or a stand-in) that pulls a mixer. An output pulls at most one mixer at a time,
// and a mixer is pulled by at most one output.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts pulling the mixer; false when there is no device to play on.
  bool open(SoundMixer& mixer);
  // Stops pulling; after it returns the mixer is never called from the output again.
  void close();
  SoundMixer* mixer() const { return mixer_; }
  // Mixes what has fallen due on an output that keeps no time of its own (the headless one
  // on its clock); a real device pulls by itself and does nothing here.
  virtual void service() {}

 protected:
  virtual bool start(SoundMixer& mixer) = 0;
  virtual void finish() = 0;

 private:
  SoundMixer* mixer_ = nullptr;
};

}  // namespace plat
