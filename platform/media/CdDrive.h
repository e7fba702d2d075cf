// The music "disc": the data folder's track files, played as a CD drive plays its audio tracks.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/AudioStream.h"
#include "platform/PcmRing.h"

namespace plat {

class MusicFile;

enum class CdMode { kNotReady, kStopped, kPlaying, kPaused };

// Track n is the file "Track<nn>" with the first of MusicFile::kExtensions found, in the music
// folder; the disc's last track is the highest found. A track without a file (track 1, the data
// track of a game's disc, or one a player left out) is silent and lasts no time; a file that
// cannot be read is the same, told once on the debugger output. Playing runs from the position
// to the end of the disc, as a drive's play does; positions count CD frames, 75 a second.
//
// The drive decodes ahead into a ring of about a second on a thread of its own (or, made
// unthreaded for tests, whenever feed() is called); the mixer pulls from stream(), and what it
// pulled is what the position says was heard.
class CdDrive {
 public:
  static constexpr int kFramesPerSecond = 75;
  static constexpr int kMaxTracks = 99;

  explicit CdDrive(bool threaded = true);
  ~CdDrive();
  CdDrive(const CdDrive&) = delete;
  CdDrive& operator=(const CdDrive&) = delete;

  // Looks at the folder (backslash path, any case): true when it holds a track. Stopped at the
  // first track found.
  bool open(const std::string& folder);
  void close();
  bool isOpen() const;
  int trackCount() const;
  int currentTrack() const;
  // CD frames into the current track.
  uint32_t positionFrames() const;
  CdMode mode() const;
  // Stops, and puts the position at the start of the track; false for a track not on the disc.
  bool seek(int track);
  // From the position to the end of the disc; from a pause, on from where it was.
  bool play();
  bool pause();
  // Stops where it is; the position stays.
  bool stop();

  PcmStream& stream() { return stream_; }
  // Decodes ahead until the ring is full or the disc ends.
  void feed();

 private:
  class Stream final : public PcmStream {
   public:
    explicit Stream(CdDrive& drive) : drive_(drive) {}
    size_t Pull(int16_t* out, size_t frames) override;

   private:
    CdDrive& drive_;
  };
  // Where a track's frames begin in the ring's count of frames written.
  struct TrackStart {
    uint64_t at = 0;  // frames written before it
    int track = 0;
    uint64_t offset = 0;  // mixer frames into the track at `at`
  };
  struct Heard {
    int track = 0;
    uint64_t into = 0;  // mixer frames
  };

  std::string trackPath(int track) const;
  void startTrackLocked(int track, uint64_t offset);
  void flushLocked();
  void feedLocked();
  // Where the listener is, from the ring's count of frames read.
  Heard heardLocked() const;
  // Playing becomes stopped once the disc's last frame has been heard.
  void settleEndLocked();
  void run();

  mutable std::mutex mutex_;
  std::mutex pullMutex_;  // only around a clear of the ring and the mixer's read
  std::string folder_;
  bool open_ = false;
  int trackCount_ = 0;
  CdMode mode_ = CdMode::kNotReady;
  std::atomic<bool> playing_{false};
  PcmRing ring_;
  Stream stream_{*this};
  std::unique_ptr<MusicFile> file_;  // the track being decoded
  int feedTrack_ = 0;
  bool feedEnded_ = false;  // the disc's last frame is in the ring
  std::array<TrackStart, 16> starts_{};
  size_t startCount_ = 0;
  std::array<int16_t, 2048> chunk_{};
  std::array<bool, kMaxTracks + 1> told_{};  // tracks whose unreadable file was told

  bool threaded_;
  bool stopThread_ = false;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace plat
