// The sound manager: a fixed table of 100 slots of sound data on the mixer's voices, the
// owners and states of the slots, the limits on loaded bytes and on sounds playing, and
// positional playback about the listener.
#include "audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/Wav.h"
#include "platform/Backend.h"
#include "platform/System.h"

namespace {

constexpr const char* kSetUpFailed =
    "DirectSound was unable to setup properly. Please check your settings or close other applications that may be "
    "currently using it and try again, or continue with sound disabled.";

bool PlaysOnce(CSound::CDirSoundMngr::State s) {
  using M = CSound::CDirSoundMngr;
  return s == M::kPlayingOnce || s == M::kOrphanPlayingOnce || s == M::kCopyPlayingOnce || s == M::kOrphanCopyPlaying;
}

}  // namespace

bool CSound::CDirSoundMngr::Init(plat::AudioOutput* output) {
  if (output != nullptr && mixer_.output() == output) return true;
  if (output == nullptr || !output->open(mixer_)) {
    plat::System* system = plat::System::currentOrNull();
    if (system != nullptr) system->messageBox(kSetUpFailed, "", plat::mb::Ok);
    else plat::debugOutput(std::string(kSetUpFailed) + "\n");
    return false;
  }
  return true;
}

void CSound::CDirSoundMngr::Shutdown() {
  for (uint16_t slot = 0; slot < kSlots; ++slot) {
    if (states_[slot] == kFree && !mixer_.hasData(slot)) continue;
    const bool ownerGone = states_[slot] == kOrphanPlayingOnce || states_[slot] == kOrphanCopyPlaying;
    if (!ownerGone && owners_[slot] != nullptr) owners_[slot]->slot_ = kNone;
    mixer_.clearVoice(slot);
    owners_[slot] = nullptr;
    states_[slot] = kFree;
    sourceBytes_[slot] = 0;
  }
  if (plat::AudioOutput* output = mixer_.output()) output->close();
  nextFree_ = 0;
  highWater_ = 0;
  bytesLoaded_ = 0;
  playing_ = 0;
}

void CSound::CDirSoundMngr::EndOfSoundPass() {
  if (suspended_ != 0) return;
  if (plat::AudioOutput* output = mixer_.output()) output->service();
  for (uint16_t slot = 0; slot < highWater_; ++slot) {
    if (!PlaysOnce(states_[slot]) || mixer_.isPlaying(slot)) continue;
    // Stopping a sound whose owner has gone frees its slot too.
    Stop(slot);
  }
}

bool CSound::CDirSoundMngr::Suspend() {
  if (!IsInitialized()) return false;
  return suspended_++ == 0;
}

bool CSound::CDirSoundMngr::Resume() {
  if (!IsInitialized()) return false;
  if (suspended_ > 0) --suspended_;
  return suspended_ == 0;
}

// --- Loading and slots -----------------------------------------------------------------------------

uint16_t CSound::CDirSoundMngr::CreateSlot(uint32_t wavBytes) {
  if (nextFree_ >= kSlots || !IsInitialized()) return kNone;
  if (memoryLimit_ != 0) {
    while (static_cast<uint64_t>(wavBytes) + bytesLoaded_ > memoryLimit_)
      if (!Evict()) return kNone;
  }
  return nextFree_;
}

uint16_t CSound::CDirSoundMngr::Load(const std::string& fileName, CSound* owner) {
  EndOfSoundPass();
  // Without an output no slot can be had: the file is not read for nothing.
  CWav wav;
  if (IsInitialized() && !wav.Read(fileName)) return kNone;
  const uint16_t slot = CreateSlot(wav.GetSize());
  if (slot == kNone) {
    plat::debugOutput("Error in CreateSoundBuffer() - " + fileName + "\n");
    return kNone;
  }
  mixer_.setVoice(slot, std::make_shared<const std::vector<int16_t>>(ToMixFormat(wav)), fileName);
  bytesLoaded_ += wav.GetSize();
  sourceBytes_[slot] = wav.GetSize();
  states_[slot] = kLoaded;
  owners_[slot] = owner;
  Recount();
  return slot;
}

uint16_t CSound::CDirSoundMngr::Duplicate(uint16_t slot, CSound* owner) {
  if (slot >= highWater_ || !IsInitialized()) return kNone;
  EndOfSoundPass();
  if (nextFree_ >= kSlots) return kNone;
  plat::SoundData data = mixer_.data(slot);
  if (data == nullptr) return kNone;
  const uint16_t copy = nextFree_;
  const int32_t volume = mixer_.volume(slot);
  const int32_t pan = mixer_.pan(slot);
  mixer_.setVoice(copy, std::move(data), owners_[slot] != nullptr ? owners_[slot]->fileName_ : std::string());
  // A duplicate starts with the original's volume and pan.
  mixer_.setVolume(copy, volume);
  mixer_.setPan(copy, pan);
  states_[copy] = kCopyIdle;
  owners_[copy] = owner;
  sourceBytes_[copy] = 0;
  Recount();
  return copy;
}

void CSound::CDirSoundMngr::Release(uint16_t slot) {
  if (slot >= kSlots) return;
  if (states_[slot] == kPlayingOnce) {
    states_[slot] = kOrphanPlayingOnce;
    return;
  }
  if (states_[slot] == kCopyPlayingOnce) {
    states_[slot] = kOrphanCopyPlaying;
    return;
  }
  // Mended: a source's bytes leave the count whatever its state; only an idle source's did,
  // so the count of a source freed after playing grew for the whole run.
  bytesLoaded_ -= std::min(bytesLoaded_, sourceBytes_[slot]);
  sourceBytes_[slot] = 0;
  mixer_.clearVoice(slot);
  states_[slot] = kFree;
  owners_[slot] = nullptr;
  nextFree_ = slot;
}

void CSound::CDirSoundMngr::Recount() {
  if (nextFree_ == highWater_) {
    ++nextFree_;
    ++highWater_;
    return;
  }
  uint16_t high = 0;
  for (uint16_t s = highWater_; s > 0; --s)
    if (mixer_.hasData(s - 1)) {
      high = s;
      break;
    }
  highWater_ = high;
  nextFree_ = highWater_;
  for (uint16_t s = 0; s < highWater_; ++s)
    if (!mixer_.hasData(s)) {
      nextFree_ = s;
      break;
    }
}

bool CSound::CDirSoundMngr::Evict() {
  uint16_t candidate = kNone;
  uint32_t fewest = UINT32_MAX;
  for (uint16_t s = highWater_; s > 0; --s) {
    const uint16_t slot = s - 1;
    if (states_[slot] != kLoaded || owners_[slot] == nullptr) continue;
    const uint32_t count = owners_[slot]->playCount_;
    // Tie-break as it stands: an unplayed sound always wins the slot, the lowest slot last.
    if (count == 0) {
      candidate = slot;
    } else if (count < fewest) {
      candidate = slot;
      fewest = count;
    }
  }
  if (candidate == kNone) return false;
  owners_[candidate]->slot_ = kNone;
  Release(candidate);
  return true;
}

// --- Playing -----------------------------------------------------------------------------------------

bool CSound::CDirSoundMngr::Play(uint16_t slot) {
  EndOfSoundPass();
  if (maxPlaying_ != 0 && playing_ >= maxPlaying_) {
    plat::debugOutput("Sound requested to play but max sounds already playing\n");
    if (slot < highWater_ && owners_[slot] != nullptr) ++owners_[slot]->playCount_;
    return true;
  }
  if (slot >= highWater_) return false;
  if (states_[slot] == kPlayingOnce || states_[slot] == kCopyPlayingOnce) {
    // The buffer already plays once: a temporary duplicate plays over it, and goes when it ends.
    CSound copy(slot);
    return copy.PlaySoundOnce() == 1;
  }
  if (!mixer_.play(slot, false)) return false;
  states_[slot] = states_[slot] == kLoaded ? kPlayingOnce : kCopyPlayingOnce;
  ++playing_;
  if (owners_[slot] != nullptr) ++owners_[slot]->playCount_;
  return true;
}

bool CSound::CDirSoundMngr::Loop(uint16_t slot) {
  EndOfSoundPass();
  if (maxPlaying_ != 0 && playing_ >= maxPlaying_) return false;
  if (slot >= highWater_ || !mixer_.play(slot, true)) return false;
  ++playing_;
  states_[slot] = kLooping;
  if (owners_[slot] != nullptr) ++owners_[slot]->playCount_;
  return true;
}

void CSound::CDirSoundMngr::CountDown() {
  if (playing_ > 0) --playing_;
}

bool CSound::CDirSoundMngr::Stop(uint16_t slot) {
  if (slot >= highWater_ || !mixer_.hasData(slot)) return false;
  mixer_.stop(slot);
  CountDown();
  const State was = states_[slot];
  if (was == kOrphanPlayingOnce || was == kOrphanCopyPlaying) {
    // Mended: stopping a sound whose owner had gone (the stop of every sound does) left its slot
    // held for an owner that no longer exists; it is freed, as its end would have freed it.
    states_[slot] = was == kOrphanPlayingOnce ? kLoaded : kCopyIdle;
    Release(slot);
    return true;
  }
  states_[slot] = (was == kPlayingOnce || was == kLooping) ? kLoaded : kCopyIdle;
  return true;
}

bool CSound::CDirSoundMngr::StopAll() {
  bool any = false;
  for (uint16_t slot = 0; slot < highWater_; ++slot)
    if (mixer_.hasData(slot)) any = Stop(slot) || any;
  return any;
}

bool CSound::CDirSoundMngr::IsPlaying(uint16_t slot) {
  return slot < kSlots && mixer_.hasData(slot) && mixer_.isPlaying(slot);
}

bool CSound::CDirSoundMngr::SetVolume(uint16_t slot, int32_t volume) {
  if (slot >= highWater_ || !mixer_.hasData(slot)) return false;
  mixer_.setVolume(slot, volume);
  return true;
}

bool CSound::CDirSoundMngr::SetPan(uint16_t slot, int32_t pan) {
  if (slot >= highWater_ || !mixer_.hasData(slot)) return false;
  mixer_.setPan(slot, pan);
  return true;
}

bool CSound::CDirSoundMngr::PlayPositional(double x, double y, uint16_t slot) {
  const double dx = x - listenerX_;
  const double dy = y - listenerY_;
  const double d = std::sqrt(dx * dx + dy * dy);
  const auto volume = static_cast<int32_t>(std::lround(-(d * kVolumeFactor * 10000.0)));
  if (volume < kSilentVolume) return true;
  // Kept quirk: a sound right at the listener keeps the volume it was last given.
  if (volume < 0) SetVolume(slot, volume);
  SetPan(slot, dx < -kPanDistance ? -kSidePan : dx > kPanDistance ? kSidePan : 0);
  return Play(slot);
}
