// CD music.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/CdDrive.h"

// The game's CD device: the data folder's music tracks (plat::CdDrive), driven as the game drove
// its CD through the operating system's audio-CD commands. Modes and results keep those
// commands' numbers and rules; a command that fails is silent, as the game always asked.
class CRedbook {
 public:
  // The drive's modes as the game reads them.
  static constexpr int32_t kModeNotReady = 524;
  static constexpr int32_t kModeStop = 525;
  static constexpr int32_t kModePlay = 526;
  static constexpr int32_t kModeSeek = 528;
  static constexpr int32_t kModePause = 529;
  static constexpr int32_t kModeOpen = 530;
  static constexpr int32_t kNoDevice = -1;

  // A drive that decodes on a thread of its own; tests make one they feed by hand.
  explicit CRedbook(bool threadedDrive = true);
  virtual ~CRedbook();
  CRedbook(const CRedbook&) = delete;
  CRedbook& operator=(const CRedbook&) = delete;

  // The folder of the track files ("Music\\" in the data folder).
  void SetMusicFolder(const std::string& folder) { folder_ = folder; }

  bool Open(bool showErrors);
  bool IsOpen() const { return isOpen_ != 0; }
  bool Play(int32_t track);
  // Keeps the music inside the tracks first..last: called every eighth frame.
  bool LoopTrackRange(int32_t first, int32_t last);
  bool Pause();
  bool Resume();
  bool Stop();
  bool Seek(int32_t track);
  bool PreviousTrack();
  bool NextTrack();
  bool Eject();
  bool Close();
  void UpdateStatus();
  int32_t GetMode();
  int32_t GetTrackCount();
  int32_t GetCurrentTrack();
  static const char* GetModeName(int32_t mode);

  int32_t Track() const { return track_; }
  // The drive itself: its stream for the mixer, its feeding in tests.
  plat::CdDrive& Drive() { return *drive_; }

 private:
  bool ValidTrack(int32_t track) const { return track >= 1 && track <= trackCount_; }
  bool Playing() { return GetMode() == kModePlay; }
  void StopSequence();

  std::unique_ptr<plat::CdDrive> drive_;
  std::string folder_;
  int32_t device_ = kNoDevice;
  int32_t track_ = -1;
  int32_t trackCount_ = -1;
  int32_t mode_ = -1;
  uint32_t showErrors_ = 1;
  uint32_t isOpen_ = 0;
  uint32_t wrapAround_ = 1;
};
