// CD music.
#include "audio/Redbook.h"

#include "audio/MixerStreams.h"

namespace {

constexpr int32_t kDevice = 1;
// The drive's stop sequence asks at most this many times.
constexpr int kStopTries = 10;

}  // namespace

CRedbook::CRedbook(bool threadedDrive) : drive_(std::make_unique<plat::CdDrive>(threadedDrive)) {}

CRedbook::~CRedbook() {
  if (device_ != kNoDevice) {
    // Close detaches the stream from the mixer, which has to happen before drive_ is destroyed
    // with this object.
    StopSequence();
    Close();
  }
}

void CRedbook::StopSequence() {
  // The mode is read afresh on each pass, so a drive that stops at once ends the loop on the
  // second pass, and one that keeps playing cannot hold the game here.
  for (int i = 0; i < kStopTries; ++i) {
    if (GetMode() == kModeStop) break;
    if (GetMode() == kModePlay) drive_->stop();
    else break;  // paused or not ready: nothing more to stop
  }
}

bool CRedbook::Open(bool showErrors) {
  showErrors_ = showErrors ? 1 : 0;
  // An open device is left as it is, so a folder set meanwhile is used only after Close and
  // another Open.
  if (isOpen_ != 0) return true;
  device_ = kNoDevice;
  // No track file at all is no disc in the drive: the music stays off.
  if (!drive_->open(folder_)) return false;
  // Has to come before the three queries below: without a device GetMode only repeats the last
  // mode, and the other two store 0.
  device_ = kDevice;
  GetMode();
  GetTrackCount();
  GetCurrentTrack();
  isOpen_ = 1;
  AttachToMixer(&drive_->stream(), plat::StreamLine::kMusic);
  return true;
}

bool CRedbook::Play(int32_t track) {
  if (device_ == kNoDevice) return false;
  if (GetMode() == kModePlay) return false;
  // Track 0 means no seek: the drive plays from the track it stands on.
  if (track != 0 && !Seek(track)) return false;
  if (!ValidTrack(GetCurrentTrack())) return false;
  return drive_->play();
}

bool CRedbook::LoopTrackRange(int32_t first, int32_t last) {
  // Refreshes track_, since the drive may have moved on to another track since the last call.
  if (device_ != kNoDevice) GetCurrentTrack();
  const int32_t firstMode = GetMode();
  // Playing or paused inside the range: left alone.
  if (firstMode != kModeStop && first <= track_ && track_ <= last) return ValidTrack(track_);
  bool paused = false;
  // Pausing takes the drive out of play mode, which the test further down requires. With the range
  // 2..4 and track 5 playing, the drive is paused, sent to track 2 and played again. A drive that
  // was already stopped skips the pause and goes straight to the seek.
  if (device_ != kNoDevice && GetMode() == kModePlay) paused = drive_->pause();
  // Paused outside the range (by a movie, say): left alone too.
  if (!paused && firstMode != kModeStop) return ValidTrack(track_);
  if (device_ == kNoDevice || GetMode() == kModePlay) return false;
  if (first != 0 && !Seek(first)) return false;
  if (!ValidTrack(track_)) return false;
  return drive_->play() && ValidTrack(track_);
}

bool CRedbook::Pause() {
  if (device_ == kNoDevice || !Playing()) return false;
  return drive_->pause();
}

bool CRedbook::Resume() {
  if (device_ == kNoDevice) return false;
  const int32_t mode = GetMode();
  // A stopped drive may be resumed too, not only a paused one.
  if (mode != kModePause && mode != kModeStop) return false;
  return drive_->play();
}

bool CRedbook::Stop() {
  if (device_ == kNoDevice) return false;
  if (Playing()) drive_->stop();
  return true;
}

bool CRedbook::Seek(int32_t track) {
  if (device_ == kNoDevice) return false;
  // The stop comes before the track is checked, so a request for a track that does not exist still
  // ends the music.
  if (Playing() && GetMode() == kModePlay) drive_->stop();
  if (!ValidTrack(track)) return false;
  if (!drive_->seek(track)) return false;
  track_ = track;
  return true;
}

bool CRedbook::PreviousTrack() {
  if (device_ == kNoDevice) return false;
  if (Playing()) drive_->stop();
  // There is no wrap backwards: from track 1 the answer is false, with the music already stopped.
  if (track_ < 2) return false;
  return Seek(track_ - 1);
}

bool CRedbook::NextTrack() {
  if (device_ == kNoDevice) return false;
  if (Playing()) drive_->stop();
  int32_t next = track_ + 1;
  // With five tracks, going on from track 5 gives 6, which wraps to 1, or stays at 5 when
  // wrapAround_ is 0. Seek only places the drive; the caller starts it with Play.
  if (next > trackCount_) next = wrapAround_ != 0 ? 1 : trackCount_;
  return Seek(next);
}

// There is no door to open: the disc stops.
bool CRedbook::Eject() {
  if (device_ == kNoDevice) return false;
  if (Playing()) drive_->stop();
  return true;
}

bool CRedbook::Close() {
  if (device_ == kNoDevice) return false;
  // The order matters: the stop needs device_ still set to read the drive's mode, and the stream
  // must leave the mixer before the drive is closed.
  StopSequence();
  DetachFromMixer(&drive_->stream());
  drive_->close();
  device_ = kNoDevice;
  isOpen_ = 0;
  return true;
}

void CRedbook::UpdateStatus() {
  GetMode();
  GetTrackCount();
  GetCurrentTrack();
}

int32_t CRedbook::GetMode() {
  // With no device the last known mode is returned and the drive is not asked.
  if (device_ == kNoDevice) return mode_;
  switch (drive_->mode()) {
    case plat::CdMode::kPlaying: mode_ = kModePlay; break;
    case plat::CdMode::kPaused: mode_ = kModePause; break;
    case plat::CdMode::kStopped: mode_ = kModeStop; break;
    case plat::CdMode::kNotReady: mode_ = kModeNotReady; break;
  }
  return mode_;
}

int32_t CRedbook::GetTrackCount() {
  // A count of 0 makes ValidTrack refuse every track while no device is open.
  trackCount_ = device_ == kNoDevice ? 0 : drive_->trackCount();
  return trackCount_;
}

int32_t CRedbook::GetCurrentTrack() {
  track_ = device_ == kNoDevice ? 0 : drive_->currentTrack();
  return track_;
}

// Names Seek and Open as well, though GetMode itself never yields those two.
const char* CRedbook::GetModeName(int32_t mode) {
  switch (mode) {
    case kModeNotReady: return "Not Ready";
    case kModeStop: return "Stop";
    case kModePlay: return "Play";
    case kModeSeek: return "Seek";
    case kModePause: return "Pause";
    case kModeOpen: return "Open";
    default: return "Unknown";
  }
}

