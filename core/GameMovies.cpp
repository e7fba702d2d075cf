// The movies: the table of their files and sources, and playing one with the game held still;
// the CD music's track range by game state.
#include <cstddef>

#include "audio/Sound.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MovieTable.h"
#include "core/ProcessState.h"
#include "platform/Files.h"

namespace {

// The intro alone plays under the cover-up picture.
constexpr int32_t kCoveredMovie = kIntroMovie;

constexpr const char* kMovieFolder = "Movies\\";
constexpr const char* kMusicFolder = "Music\\";

// The track pair (GameSettings::cdTrackPairs) a state plays, the even side's first; -1 for a
// state without music of its own.
int32_t CdPairOf(int32_t state, int32_t side, bool won) {
  int32_t evenPair = -1;
  switch (state) {
    case kStateFrontEnd: evenPair = 0; break;
    case kStateLoading: evenPair = 2; break;
    case kStateTradeWithShip:
    case kStateTradeWithPort:
    case kStateShipYard: evenPair = 4; break;
    case kStateSeaView:
    case kStatePanelView:
    case kStateChart: evenPair = 6; break;
    case kStateMissionOver: evenPair = won ? 10 : 8; break;
    default: return -1;
  }
  return evenPair + (side % 2 != 0 ? 1 : 0);
}

}  // namespace

bool CGame::PlayMovie(int32_t number, plat::Window* parent) {
  if (!playerSettings_->GetShowMovies()) return true;
  // The flags are process-wide: the timers' callbacks read them with no owner to reach.
  ProcessState& process = Proc();
  if (number < 0 || static_cast<size_t>(number) >= kMovies.size()) return false;
  const Movie& movie = kMovies[static_cast<size_t>(number)];
  size_t source = movie.source == MovieSource::Second ? 1 : 0;
  if (movie.source == MovieSource::FirstElseSecond && settings.movieSourceAvailable[0] == 0) source = 1;
  if (settings.movieSourceAvailable[source] == 0) return false;
  const std::string path = settings.movieFolders[source] + movie.file;

  // No tick and no frame runs while the movie plays; the CD holds its place. (The sound
  // manager has no worker thread to hold still.)
  const bool ticking = process.ticking.exchange(0) != 0;
  const bool rendering = process.rendering.exchange(0) != 0;
  const bool cd = (options.word & GameOptions::kCdAudio) != 0;
  if (cd) cdAudio.Pause();
  // A movie that cannot be played is passed over as if the player had skipped it; either way
  // the frame's activation works again once it is over.
  process.moviePlaying = 1;
  // The sound manager holds still too: the movie's sound track is the only thing heard.
  SuspendSoundThread();
  ui_.frontEnd.PlayMovie(path, parent, number == kCoveredMovie ? dataFolder_ + kCoverUpPicture : std::string());
  ResumeSoundThread();
  process.moviePlaying = 0;
  CMainFrame* frame = MainFrame();
  if (ticking) {
    if (frame != nullptr) frame->StartTickTimer();
    else process.ticking = 1;
  }
  if (rendering) {
    if (frame != nullptr) frame->StartRenderTimer();
    else process.rendering = 1;
  }
  return !cd || cdAudio.Resume() == 1;
}

void CGame::KeepCdMusicInRange() {
  const int32_t pair = CdPairOf(flow.state, session.side, flow.missionWon != 0);
  if (pair < 0 || (options.word & GameOptions::kCdAudio) == 0) return;
  if ((++flow.cdRangeCounter & 7) != 0) return;
  const auto& tracks = settings.cdTrackPairs[static_cast<size_t>(pair)];
  cdAudio.LoopTrackRange(tracks[0], tracks[1]);
}

void CGame::FindMediaFolders() {
  cdAudio.SetMusicFolder(dataFolder_ + kMusicFolder);
  const std::string movies = dataFolder_ + kMovieFolder;
  if (!plat::isDirectory(movies)) return;
  for (size_t source = 0; source < 2; ++source) {
    settings.movieFolders[source] = movies;
    settings.movieSourceAvailable[source] = 1;
  }
}
