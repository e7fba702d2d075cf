// Sound handles and groups: what the game plays its effects, voices and ambient sounds with.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class AudioOutput;
class SoundMixer;
class Window;
}  // namespace plat

// A handle to one sound of the manager's cache, named by its WAV file, loaded on first use.
class CSound {
 public:
  class CDirSoundMngr;
  static constexpr uint16_t kNotLoaded = 0xFFFF;
  // The option bit that gates every play request (the game's "Play Sound FX").
  static constexpr uint16_t kSoundEffectsBit = 0x0800;

  // Starts the sound manager on the audio output of the window's backend; false when there is
  // none or it cannot be opened, and the game runs silent.
  static bool InitSound(plat::Window* mainWindow, uint32_t memoryLimit, uint32_t maxPlaying);
  // The same on a given output (tests, and an output of the program's own choosing).
  static bool InitSoundOn(plat::AudioOutput* output, uint32_t memoryLimit, uint32_t maxPlaying);
  // Stops every sound, lets every buffer go and leaves the output: sound is off until the
  // next start.
  static void ShutdownSound();
  static bool SoundAvailable();
  // The option word whose sound-effects bit gates the play requests; null: effects on. The
  // owner forgets it (ForgetOptionWord) before the word goes.
  static void WatchOptionWord(const uint16_t* options);
  static void ForgetOptionWord(const uint16_t* options);
  // The listener of positional sound: the main sea view's followed point, in world units.
  static void SetListener(double x, double y);
  // The manager's mixer, whose line gains the volume controls set.
  static plat::SoundMixer& Mixer();
  static CDirSoundMngr& Manager();

  static bool StopAll();
  static uint32_t GetCacheBytes();
  static uint32_t GetCacheLimit();

  CSound() = default;
  CSound(const std::string& fileName, bool loadNow);
  // A handle on a new duplicate of a manager slot (overlapping playback); no file name.
  explicit CSound(uint16_t slot);
  CSound(const CSound& other);
  CSound& operator=(const CSound&) = delete;
  ~CSound();

  bool SetFile(const std::string& fileName, bool load);
  bool LoadToCache();
  void UnloadFromCache();
  // Plays once; 1 without playing while sound is unavailable or sound effects are off.
  int PlaySoundOnce();
  int PlaySoundContinuously();
  // Plays once at a world point: volume and pan from its distance to the listener; beyond
  // 3200 units it plays nothing and answers 1.
  int PlayPositionalSound(const double* x, const double* y);
  // Plays an independent copy once, which goes when it ends.
  int PlayCopyOnce();
  bool Stop();
  bool IsPlaying() const;
  bool IsLoaded() const { return slot_ != kNotLoaded; }
  // Hundredths of a decibel: 0 full, -10000 silent; loads the sound when it is not loaded.
  int SetVolume(int32_t hundredthsOfDecibel);
  int SetPan(int32_t pan);
  uint32_t GetPlayCount() const { return playCount_; }
  const std::string& fileName() const { return fileName_; }
  uint16_t slot() const { return slot_; }

 private:
  friend class CDirSoundMngr;
  // The tests every play request passes: sound available and the sound-effects bit on.
  static bool PlaysAreSilent();
  // Loads by name when not loaded; false, with "<what> - <name>" on the debugger output, when
  // it cannot be.
  bool EnsureLoaded(const char* what);

  uint16_t slot_ = kNotLoaded;
  std::string fileName_;
  uint32_t playCount_ = 0;
};

// Up to ten sounds of which one plays at random.
class CSoundGroup {
 public:
  static constexpr int kMaxMembers = 10;
  CSoundGroup() = default;
  CSoundGroup(const CSoundGroup&) = delete;
  CSoundGroup& operator=(const CSoundGroup&) = delete;
  ~CSoundGroup();
  // Returns the new member count, or 0 when the group is full.
  int Add(const std::string& fileName);
  bool Play(int i);
  // One member picked by the cosmetic generator, played once; false for an empty group.
  bool PlayRandom();
  // One member picked by the cosmetic generator; null for an empty group.
  CSound* GetRandom();
  int count() const { return count_; }
  CSound* member(int i) const { return i >= 0 && i < count_ ? members_[static_cast<size_t>(i)] : nullptr; }

 private:
  CSound* members_[kMaxMembers] = {};
  int16_t count_ = 0;
};

// The sound manager's end-of-sound pass, held while a movie plays: true when it ran before.
bool SuspendSoundThread();
// True when the pass runs now.
bool ResumeSoundThread();
