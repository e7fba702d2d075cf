// Sound handles and groups, and the start of the sound manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

// A handle to one sound of the manager's cache, named by its WAV file.
class CSound {
 public:
  // Starts the sound manager; false when no sound device can be used, and the game runs silent.
  static bool InitSound(plat::Window* mainWindow, uint32_t memoryLimit, uint32_t maxSimultaneous);
  static bool SoundAvailable();

  CSound() = default;
  CSound(const std::string& fileName, bool loadNow);
  ~CSound() = default;

  bool SetFile(const std::string& path, bool load);
  // Plays once; 1 without playing while sound is unavailable or sound effects are off.
  int PlaySoundOnce();
  int PlaySoundContinuously();
  int PlayPositionalSound(const double* x, const double* y);
  bool Stop() { return true; }
  bool IsPlaying() const { return false; }
  int SetVolume(int32_t hundredthsOfDecibel);
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
  uint16_t cacheIndex_ = 0xFFFF;
};

// Up to ten sounds of which one plays at random.
class CSoundGroup {
 public:
  static constexpr int kMaxMembers = 10;
  ~CSoundGroup();
  // Returns the new member count, or 0 when the group is full.
  int Add(const std::string& fileName);
  bool PlayRandom();
  CSound* GetRandom();
  int count() const { return static_cast<int>(members_.size()); }

 private:
  std::vector<CSound*> members_;
};
