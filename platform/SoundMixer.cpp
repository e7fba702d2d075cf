// The mixer of our own that an audio output pulls: a fixed table of voices, each playing one
// sound's data at its own volume and pan, and the attached streams, under three line gains.
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Sums playing voices and attached streams into 16-bit stereo for an audio output. Calls that
// change a voice first let the output catch up, then edit the voice under the mutex; mix or
// advance later reads those fields under the same mutex. mix works chunk by chunk: MixChunk adds
// voices and streams as floats, then the master gain and the clamp make the final samples.
// AudioOutput's open and close tie one output to one mixer and keep the pointers on both sides in
// step.
constexpr int32_t kSilent = -10000;
constexpr int32_t kFullRight = 10000;

// Hundredths of a decibel as an amplitude factor.
float Attenuation(int32_t hundredths) {
  // The floor is exact silence, where the formula would still give 0.00001. Above it 2000
  // hundredths make a factor of ten: -2000 gives 0.1 and 0 gives 1.
  if (hundredths <= kSilent) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

}  // namespace

SoundMixer::SoundMixer() { events_.reserve(256); }

SoundMixer::~SoundMixer() {
  // The output must stop pulling before the voices and the mutex go. The mutex is not held here,
  // because close() comes back through setOutput, which takes it.
  if (output_ != nullptr) output_->close();
}

void SoundMixer::UpdateGains(Voice& v) {
  const float gain = Attenuation(v.volume);
  // A pan quiets the far side only, as a sound buffer's pan does.
  v.gainLeft = gain * (v.pan > 0 ? Attenuation(-v.pan) : 1.0f);
  // For example, pan -2000 leaves the left at full gain and brings the right down to a tenth of
  // it.
  v.gainRight = gain * (v.pan < 0 ? Attenuation(v.pan) : 1.0f);
}

void SoundMixer::Record(MixEvent::Kind kind, int voice) {
  if (!recording_) return;
  // A full list drops its oldest quarter, 5000 events, in one go, so the cost of moving the rest
  // is not paid on each new event. The caller holds the mutex.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 4);
  const Voice& v = voices_[static_cast<size_t>(voice)];
  events_.push_back({kind, voice, framesMixed_, v.volume, v.pan, v.name});
}

void SoundMixer::CatchUp() const {
  AudioOutput* output = nullptr;
  {
    // The lock covers only the reading of the pointer. service() may call mix() or advance(),
    // which take the same non-recursive mutex, so it has to run with the lock released; callers
    // likewise call CatchUp before they lock.
    std::lock_guard lock(mutex_);
    output = output_;
  }
  if (output != nullptr) output->service();
}

void SoundMixer::setVoice(int voice, SoundData data, std::string name) {
  if (!Valid(voice)) return;
  CatchUp();
  SoundData old;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(voice)];
    old = std::move(v.data);
    v.data = std::move(data);
    // Swapping hands the old name to the parameter, so no string is copied or freed under the
    // lock.
    v.name.swap(name);
    v.position = 0;
    v.playing = false;
    v.loop = false;
    v.volume = 0;
    v.pan = 0;
    UpdateGains(v);
  }
  // The old data (and the old name, in `name`) are freed here, outside the lock.
}

void SoundMixer::clearVoice(int voice) {
  if (!Valid(voice)) return;
  CatchUp();
  SoundData old;
  std::string oldName;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(voice)];
    // Recorded before the name is swapped out, so that the event still carries it.
    Record(MixEvent::Kind::kRelease, voice);
    old = std::move(v.data);
    oldName.swap(v.name);
    v.playing = false;
    v.position = 0;
  }
}

bool SoundMixer::hasData(int voice) const {
  if (!Valid(voice)) return false;
  std::lock_guard lock(mutex_);
  return voices_[static_cast<size_t>(voice)].data != nullptr;
}

SoundData SoundMixer::data(int voice) const {
  if (!Valid(voice)) return nullptr;
  std::lock_guard lock(mutex_);
  return voices_[static_cast<size_t>(voice)].data;
}

bool SoundMixer::play(int voice, bool loop) {
  if (!Valid(voice)) return false;
  CatchUp();
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(voice)];
  // Starting empty data is refused, so a voice that plays has samples when it starts. A voice
  // already playing starts again from frame 0.
  if (v.data == nullptr || v.data->empty()) return false;
  v.position = 0;
  v.playing = true;
  v.loop = loop;
  Record(loop ? MixEvent::Kind::kLoop : MixEvent::Kind::kPlay, voice);
  return true;
}

void SoundMixer::stop(int voice) {
  if (!Valid(voice)) return;
  CatchUp();
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(voice)];
  v.playing = false;
  Record(MixEvent::Kind::kStop, voice);
}

bool SoundMixer::isPlaying(int voice) const {
  if (!Valid(voice)) return false;
  // A one-shot may have reached its end since the last pull; catching up first makes the answer
  // true for now.
  CatchUp();
  std::lock_guard lock(mutex_);
  return voices_[static_cast<size_t>(voice)].playing;
}

void SoundMixer::setVolume(int voice, int32_t hundredthsOfDecibel) {
  if (!Valid(voice)) return;
  CatchUp();
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(voice)];
  // Positive values are cut to 0: a voice can be made quieter than its data but not louder.
  v.volume = std::clamp(hundredthsOfDecibel, kSilent, 0);
  UpdateGains(v);
  Record(MixEvent::Kind::kVolume, voice);
}

int32_t SoundMixer::volume(int voice) const {
  if (!Valid(voice)) return 0;
  std::lock_guard lock(mutex_);
  return voices_[static_cast<size_t>(voice)].volume;
}

void SoundMixer::setPan(int voice, int32_t pan) {
  if (!Valid(voice)) return;
  CatchUp();
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(voice)];
  v.pan = std::clamp(pan, -kFullRight, kFullRight);
  UpdateGains(v);
  Record(MixEvent::Kind::kPan, voice);
}

int32_t SoundMixer::pan(int voice) const {
  if (!Valid(voice)) return 0;
  std::lock_guard lock(mutex_);
  return voices_[static_cast<size_t>(voice)].pan;
}

void SoundMixer::setLineGain(Line line, float gain) {
  CatchUp();
  std::lock_guard lock(mutex_);
  lineGains_[static_cast<size_t>(line)] = std::clamp(gain, 0.0f, 1.0f);
}

float SoundMixer::lineGain(Line line) const {
  std::lock_guard lock(mutex_);
  return lineGains_[static_cast<size_t>(line)];
}

bool SoundMixer::attachStream(PcmStream* stream, StreamLine line) {
  if (stream == nullptr) return false;
  CatchUp();
  std::lock_guard lock(mutex_);
  Stream* free = nullptr;
  for (Stream& s : streams_) {
    // The loop runs through the whole table even after a free slot is found, since the same stream
    // may sit in a later one.
    if (s.stream == stream) return false;
    if (s.stream == nullptr && free == nullptr) free = &s;
  }
  if (free == nullptr) return false;
  *free = {stream, line};
  return true;
}

void SoundMixer::detachStream(PcmStream* stream) {
  CatchUp();
  // The lock is held by mix() for the whole of a pull, so once it is taken here no pull of
  // this stream is running, and none starts after.
  std::lock_guard lock(mutex_);
  for (Stream& s : streams_)
    if (s.stream == stream) s = {};
}

void SoundMixer::setRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

std::vector<MixEvent> SoundMixer::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void SoundMixer::clearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

uint64_t SoundMixer::framesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

AudioOutput* SoundMixer::output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

void SoundMixer::setOutput(AudioOutput* output) {
  std::lock_guard lock(mutex_);
  output_ = output;
}

// Sums one chunk into the accumulator, at most kChunkFrames frames and with the mutex held by
// mix(). The sums stay unclamped here.
void SoundMixer::MixChunk(size_t frames) {
  const size_t samples = frames * kMixChannels;
  std::fill_n(accumulator_.begin(), samples, 0.0f);
  const float effects = lineGains_[static_cast<size_t>(Line::kEffects)];
  for (Voice& v : voices_) {
    if (!v.playing || v.data == nullptr) continue;
    const int16_t* data = v.data->data();
    const size_t length = v.data->size() / kMixChannels;
    if (length == 0) {
      v.playing = false;
      continue;
    }
    const float left = v.gainLeft * effects;
    const float right = v.gainRight * effects;
    size_t done = 0;
    while (done < frames && v.playing) {
      // A run ends at the chunk's end or the sound's end, whichever comes first. A looping sound
      // of 200 frames fills a chunk of 512 in runs of 200, 200 and 112 and is left at position
      // 112.
      const size_t run = std::min(frames - done, length - v.position);
      const int16_t* from = data + v.position * kMixChannels;
      float* to = accumulator_.data() + done * kMixChannels;
      for (size_t i = 0; i < run; ++i) {
        to[2 * i] += static_cast<float>(from[2 * i]) * left;
        to[2 * i + 1] += static_cast<float>(from[2 * i + 1]) * right;
      }
      done += run;
      v.position += run;
      if (v.position >= length) {
        // Going back to 0 keeps the position below the length, so the next run is never empty; a
        // one-shot stops here and the rest of the chunk gets nothing from it.
        v.position = 0;
        if (!v.loop) v.playing = false;
      }
    }
  }
  for (Stream& s : streams_) {
    if (s.stream == nullptr) continue;
    const float gain = lineGains_[static_cast<size_t>(s.line == StreamLine::kMusic ? Line::kMusic : Line::kEffects)];
    // The count is held to the frames asked for, the most this chunk takes. A stream that gives
    // fewer leaves silence for the rest.
    const size_t got = std::min(s.stream->Pull(pulled_.data(), frames), frames);
    for (size_t i = 0; i < got * kMixChannels; ++i) accumulator_[i] += static_cast<float>(pulled_[i]) * gain;
  }
}

void SoundMixer::mix(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  const float master = lineGains_[static_cast<size_t>(Line::kMaster)];
  while (frames > 0) {
    // A pull of 1200 frames is mixed as 512, 512 and 176, so the fixed working arrays are enough
    // for any request.
    const size_t chunk = std::min(frames, kChunkFrames);
    MixChunk(chunk);
    // Clamping comes after the master gain: samples of 30000 and 10000 sum to 40000, which a
    // master of 0.5 brings to 20000 undistorted, while a master of 1 cuts it to 32767.
    for (size_t i = 0; i < chunk * kMixChannels; ++i)
      out[i] = static_cast<int16_t>(std::clamp(accumulator_[i] * master, -32768.0f, 32767.0f));
    out += chunk * kMixChannels;
    frames -= chunk;
    framesMixed_ += chunk;
  }
}

void SoundMixer::advance(size_t frames) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.playing || v.data == nullptr) continue;
    const size_t length = v.data->size() / kMixChannels;
    // A one-shot ends when the step covers what is left of it, which is also when mixing would
    // stop it.
    if (length == 0 || (!v.loop && frames >= length - v.position)) {
      v.playing = false;
      v.position = 0;
    } else {
      // A loop of 1000 frames at 900, moved on by 300, comes to 200.
      v.position = (v.position + frames) % length;
    }
  }
  for (Stream& s : streams_) {
    if (s.stream == nullptr) continue;
    for (size_t left = frames; left > 0;) {
      const size_t chunk = std::min(left, kChunkFrames);
      // The samples are thrown away; pulling is what moves the stream on. A stream that gives
      // nothing is left alone until the next call.
      if (s.stream->Pull(pulled_.data(), chunk) == 0) break;
      left -= chunk;
    }
  }
  framesMixed_ += frames;
}

SoundMixer& processMixer() {
  // Never destroyed: sounds and streams held by static objects may let go of it at any point
  // of the program's end.
  static SoundMixer* mixer = new SoundMixer();
  return *mixer;
}

bool attachStream(PcmStream* stream, StreamLine line) { return processMixer().attachStream(stream, line); }
void detachStream(PcmStream* stream) { processMixer().detachStream(stream); }

bool AudioOutput::open(SoundMixer& mixer) {
  if (mixer_ == &mixer) return true;
  close();
  // The mixer's former output is closed before this one starts, so two outputs never pull it
  // together. If start() then fails, the mixer is left with no output.
  if (mixer.output() != nullptr) mixer.output()->close();
  if (!start(mixer)) return false;
  mixer_ = &mixer;
  mixer.setOutput(this);
  return true;
}

void AudioOutput::close() {
  if (mixer_ == nullptr) return;
  // Pulling is ended first, while both pointers still stand; only then are they cleared. A second
  // close finds no mixer and does nothing.
  finish();
  mixer_->setOutput(nullptr);
  mixer_ = nullptr;
}

}  // namespace plat
