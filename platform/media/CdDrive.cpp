// The music "disc": the data folder's track files, played as a CD drive plays its audio tracks.
#include "platform/media/CdDrive.h"

#include <chrono>
#include <cstdio>

#include "platform/Files.h"
#include "platform/System.h"
#include "platform/media/MusicFile.h"

namespace plat {
namespace {

// Plays the track files as one continuous disc. Feeding decodes into the ring and runs on from
// track to track, while the mixer pulls from the other end. No position is stored: it is worked
// out from the ring's count of frames read and the track starts noted in starts_. mutex_ guards
// the state and must be held for the methods ending in Locked; the mixer takes only pullMutex_,
// which flushLocked() takes inside mutex_. A flush empties starts_, so a new track start must
// follow it, as in seek() and stop().
constexpr size_t kRingFrames = kMixRate;  // a second ahead
constexpr auto kFeedPeriod = std::chrono::milliseconds(50);

}  // namespace

CdDrive::CdDrive(bool threaded) : ring_(kRingFrames), threaded_(threaded) {}

CdDrive::~CdDrive() { close(); }

std::string CdDrive::trackPath(int track) const {
  char name[16];
  std::snprintf(name, sizeof name, "Track%02d", track);
  for (const char* extension : MusicFile::kExtensions) {
    std::string path = folder_ + name + extension;
    // Gives the path as built from the folder, not the resolved one; track 7 is looked for as
    // "Track07".
    if (resolvePath(path)) return path;
  }
  return {};
}

bool CdDrive::open(const std::string& folder) {
  // Before the lock, since close() takes the same non-recursive mutex.
  close();
  std::lock_guard lock(mutex_);
  folder_ = folder;
  if (!folder_.empty() && folder_.back() != '\\' && folder_.back() != '/') folder_ += '\\';
  trackCount_ = 0;
  told_ = {};
  // Counts down, so files for tracks 2 and 5 alone make a disc of 5 tracks.
  for (int t = kMaxTracks; t >= 1 && trackCount_ == 0; --t)
    if (!trackPath(t).empty()) trackCount_ = t;
  if (trackCount_ == 0) return false;
  open_ = true;
  mode_ = CdMode::kStopped;
  flushLocked();
  startTrackLocked(1, 0);
  if (threaded_) {
    stopThread_ = false;
    thread_ = std::thread([this] { run(); });
  }
  return true;
}

void CdDrive::close() {
  {
    std::lock_guard lock(mutex_);
    stopThread_ = true;
  }
  wake_.notify_all();
  // Joined without the lock, because run() needs it to see stopThread_ and leave.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  if (!open_) return;
  flushLocked();
  file_.reset();
  open_ = false;
  trackCount_ = 0;
  mode_ = CdMode::kNotReady;
}

bool CdDrive::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int CdDrive::trackCount() const {
  std::lock_guard lock(mutex_);
  return trackCount_;
}

int CdDrive::currentTrack() const {
  std::lock_guard lock(mutex_);
  return open_ ? heardLocked().track : 0;
}

uint32_t CdDrive::positionFrames() const {
  std::lock_guard lock(mutex_);
  // Multiplies before dividing to keep the fraction: half a second of mixer frames gives 37.
  return open_ ? static_cast<uint32_t>(heardLocked().into * kFramesPerSecond / kMixRate) : 0;
}

CdMode CdDrive::mode() const {
  std::lock_guard lock(mutex_);
  // The mixer's reads do not change the mode, so the end of the disc is noticed when someone asks.
  const_cast<CdDrive*>(this)->settleEndLocked();
  return mode_;
}

bool CdDrive::seek(int track) {
  std::lock_guard lock(mutex_);
  if (!open_ || track < 1 || track > trackCount_) return false;
  flushLocked();
  mode_ = CdMode::kStopped;
  startTrackLocked(track, 0);
  return true;
}

bool CdDrive::play() {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    settleEndLocked();
    // After the disc's end this settles back to stopped until a seek() clears feedEnded_.
    mode_ = CdMode::kPlaying;
    playing_ = true;
  }
  wake_.notify_all();
  return true;
}

bool CdDrive::pause() {
  std::lock_guard lock(mutex_);
  settleEndLocked();
  if (mode_ != CdMode::kPlaying) return false;
  // The ring and the decoder are left as they are, so play() goes on with the next unheard frame.
  playing_ = false;
  mode_ = CdMode::kPaused;
  return true;
}

bool CdDrive::stop() {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  settleEndLocked();
  if (mode_ == CdMode::kStopped) return true;
  // What was decoded ahead is thrown away; the next play decodes again from what was heard.
  const Heard heard = heardLocked();
  flushLocked();
  mode_ = CdMode::kStopped;
  startTrackLocked(heard.track, heard.into);
  return true;
}

void CdDrive::feed() {
  std::lock_guard lock(mutex_);
  feedLocked();
}

void CdDrive::feedLocked() {
  if (!open_ || mode_ != CdMode::kPlaying) return;
  constexpr size_t kChunkFrames = std::tuple_size_v<decltype(chunk_)> / kMixChannels;
  while (!feedEnded_ && ring_.space() >= kChunkFrames) {
    // A track without a file reads 0 frames, so the loop passes straight on to the next.
    const size_t made = file_ != nullptr ? file_->read(chunk_.data(), kChunkFrames) : 0;
    if (made > 0) {
      ring_.write(chunk_.data(), made);
      continue;
    }
    if (file_ != nullptr && !file_->error().empty() && !told_[static_cast<size_t>(feedTrack_)]) {
      debugOutput("Music track " + std::to_string(feedTrack_) + ": " + file_->error() + "\n");
      told_[static_cast<size_t>(feedTrack_)] = true;
    }
    if (feedTrack_ >= trackCount_) feedEnded_ = true;
    else startTrackLocked(feedTrack_ + 1, 0);
  }
}

void CdDrive::startTrackLocked(int track, uint64_t offset) {
  feedTrack_ = track;
  feedEnded_ = false;
  file_.reset();
  const std::string path = trackPath(track);
  if (!path.empty()) {
    std::string error;
    file_ = MusicFile::open(path, &error);
    if (file_ == nullptr && !told_[static_cast<size_t>(track)]) debugOutput(error + "\n");
    if (file_ == nullptr) told_[static_cast<size_t>(track)] = true;
    else if (offset > 0 && !file_->seek(offset)) offset = 0;
  }
  if (startCount_ == starts_.size()) {
    // The oldest start is long heard: the ring holds less than the newest few.
    for (size_t i = 1; i < starts_.size(); ++i) starts_[i - 1] = starts_[i];
    --startCount_;
  }
  // Noted even for a silent track, which then shares its `at` with the track after it.
  starts_[startCount_++] = {ring_.totalWritten(), track, offset};
}

void CdDrive::flushLocked() {
  playing_ = false;
  {
    // Waits for a read in progress; a pull that comes during the clear gets 0 frames.
    std::lock_guard pull(pullMutex_);
    ring_.clear();
  }
  startCount_ = 0;
}

CdDrive::Heard CdDrive::heardLocked() const {
  const uint64_t read = ring_.totalRead();
  const TrackStart* at = startCount_ > 0 ? &starts_[0] : nullptr;
  // The last start already reached wins. With starts at 0 (track 1, silent), 0 (track 2) and 5000
  // (track 3), a read count of 5300 is track 3, 300 frames in.
  for (size_t i = 0; i < startCount_; ++i)
    if (starts_[i].at <= read) at = &starts_[i];
  if (at == nullptr) return {};
  return {at->track, at->offset + (read - at->at)};
}

void CdDrive::settleEndLocked() {
  // An empty ring alone may only mean that decoding is late, and feedEnded_ alone would cut off
  // the buffered tail.
  if (mode_ == CdMode::kPlaying && feedEnded_ && ring_.buffered() == 0) {
    mode_ = CdMode::kStopped;
    playing_ = false;
  }
}

void CdDrive::run() {
  std::unique_lock lock(mutex_);
  while (!stopThread_) {
    feedLocked();
    // The wait releases mutex_, which lets the other calls in between feeds.
    wake_.wait_for(lock, kFeedPeriod, [this] { return stopThread_; });
  }
}

size_t CdDrive::Stream::Pull(int16_t* out, size_t frames) {
  // Only tries the lock, so the mixer does not wait for a flush.
  std::unique_lock lock(drive_.pullMutex_, std::try_to_lock);
  if (!lock.owns_lock() || !drive_.playing_.load(std::memory_order_acquire)) return 0;
  return drive_.ring_.read(out, frames);
}

}  // namespace plat
