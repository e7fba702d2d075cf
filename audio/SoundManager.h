// The sound manager: a fixed table of 100 slots of sound data on the mixer's voices, the
// owners and states of the slots, the limits on loaded bytes and on sounds playing, and
// positional playback about the listener.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "audio/Sound.h"
#include "platform/SoundMixer.h"

// Slot n plays on the mixer's voice n. The end-of-sound pass that stops and frees the sounds
// that played once and ended runs on the game's thread, at the start of every request that
// depends on it (play, loop, load, duplicate, the playing test), after the output has caught
// up with its clock; the mixer's lock keeps the output's thread apart.
class CSound::CDirSoundMngr {
 public:
  static constexpr uint16_t kSlots = plat::SoundMixer::kVoices;
  static constexpr uint16_t kNone = 0xFFFF;
  enum State : uint32_t {
    kFree = 0,
    kPlayingOnce = 1,        // a source (read from a file) playing once
    kOrphanPlayingOnce = 2,  // as 1, its owner gone: freed when it ends
    kLoaded = 3,             // a source, idle
    kCopyPlayingOnce = 4,    // a duplicate, or a sound taken out of its loop, playing once
    kOrphanCopyPlaying = 5,  // as 4, its owner gone: freed when it ends
    kCopyIdle = 6,           // a duplicate, idle
    kLooping = 7,
  };
  // A positional sound quieter than this (beyond 3200 world units) plays nothing.
  static constexpr int32_t kSilentVolume = -10000;
  // The volume falls by distance x this x 10000 hundredths of a decibel.
  static constexpr double kVolumeFactor = 0.0003125;
  static constexpr double kPanDistance = 50.0;
  static constexpr int32_t kSidePan = 8000;

  CDirSoundMngr() = default;
  CDirSoundMngr(const CDirSoundMngr&) = delete;
  CDirSoundMngr& operator=(const CDirSoundMngr&) = delete;

  // Opens the output for the mixer; true at once when it pulls the mixer already. A failure
  // shows the one set-up message box and leaves sound off.
  bool Init(plat::AudioOutput* output);
  void Shutdown();
  bool IsInitialized() const { return mixer_.output() != nullptr; }

  uint16_t Load(const std::string& fileName, CSound* owner);
  uint16_t Duplicate(uint16_t slot, CSound* owner);
  void Release(uint16_t slot);
  bool Evict();

  bool Play(uint16_t slot);
  bool Loop(uint16_t slot);
  bool Stop(uint16_t slot);
  bool StopAll();
  bool IsPlaying(uint16_t slot);
  bool SetVolume(uint16_t slot, int32_t volume);
  bool SetPan(uint16_t slot, int32_t pan);
  bool PlayPositional(double x, double y, uint16_t slot);

  void SetMemoryLimit(uint32_t bytes) { memoryLimit_ = bytes; }
  uint32_t GetMemoryLimit() const { return memoryLimit_; }
  uint32_t GetBytesLoaded() const { return bytesLoaded_; }
  void SetMaxPlaying(uint16_t count) { maxPlaying_ = count; }
  uint16_t GetMaxPlaying() const { return maxPlaying_; }
  int32_t PlayingCount() const { return playing_; }
  void SetListener(double x, double y) {
    listenerX_ = x;
    listenerY_ = y;
  }

  // The end-of-sound pass, once the output has caught up with its clock; held while suspended.
  void EndOfSoundPass();
  bool Suspend();
  bool Resume();

  State StateOf(uint16_t slot) const { return slot < kSlots ? states_[slot] : kFree; }
  const CSound* OwnerOf(uint16_t slot) const { return slot < kSlots ? owners_[slot] : nullptr; }
  uint16_t NextFree() const { return nextFree_; }
  uint16_t HighWater() const { return highWater_; }
  plat::SoundMixer& Mixer() { return mixer_; }

 private:
  uint16_t CreateSlot(uint32_t wavBytes);
  void Recount();
  void CountDown();

  plat::SoundMixer& mixer_ = plat::processMixer();
  uint16_t nextFree_ = 0;
  uint16_t highWater_ = 0;
  std::array<CSound*, kSlots> owners_{};
  std::array<State, kSlots> states_{};
  // Bytes of the file's sound data a source slot counts in bytesLoaded; 0 for a duplicate.
  std::array<uint32_t, kSlots> sourceBytes_{};
  int32_t playing_ = 0;
  uint32_t bytesLoaded_ = 0;
  uint32_t memoryLimit_ = 0;
  uint16_t maxPlaying_ = 0;
  uint32_t suspended_ = 0;
  double listenerX_ = 0.0;
  double listenerY_ = 0.0;
};
