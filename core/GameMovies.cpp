// The movies: the table of their files and sources, and playing one with the game held still.
#include <array>
#include <cstddef>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"

namespace {

// Which of the two movie sources holds a movie.
enum class MovieSource { First, Second, FirstElseSecond };

struct Movie {
  const char* file;  // below the source's movie folder
  MovieSource source;
};

constexpr std::array<Movie, 42> kMovies = {{
    {"intro.avi", MovieSource::FirstElseSecond},
    {"credits.avi", MovieSource::FirstElseSecond},
    {"Angland\\a_Guns.avi", MovieSource::First},
    {"Angland\\a_Fjords.avi", MovieSource::First},
    {"Angland\\a_Discovery.avi", MovieSource::First},
    {"Angland\\a_Midnight.avi", MovieSource::First},
    {"Angland\\a_Natives.avi", MovieSource::First},
    {"Angland\\a_Mutiny.avi", MovieSource::First},
    {"Angland\\a_Harbor.avi", MovieSource::First},
    {"Angland\\a_Flyby.avi", MovieSource::First},
    {"Angland\\a_Ice.avi", MovieSource::First},
    {"Angland\\a_Falling.avi", MovieSource::First},
    {"Angland\\a_Voyage.avi", MovieSource::First},
    {"Angland\\a_Storm.avi", MovieSource::First},
    {"Angland\\a_ending.avi", MovieSource::First},
    {"Darn\\d_PressGang.avi", MovieSource::Second},
    {"Darn\\d_Quarters.avi", MovieSource::Second},
    {"Darn\\d_Tools.avi", MovieSource::Second},
    {"Darn\\d_Blockade.avi", MovieSource::Second},
    {"Darn\\d_Exploding.avi", MovieSource::Second},
    {"Darn\\d_Heated.avi", MovieSource::Second},
    {"Darn\\d_Fireship.avi", MovieSource::Second},
    {"Darn\\d_Morale.avi", MovieSource::Second},
    {"Darn\\d_Rake.avi", MovieSource::Second},
    {"Darn\\d_Boarding.avi", MovieSource::Second},
    {"Darn\\d_Surrender.avi", MovieSource::Second},
    {"Darn\\d_Line.avi", MovieSource::Second},
    {"Darn\\d_Ending.avi", MovieSource::Second},
    {"North_Pirate\\np_Sail.avi", MovieSource::First},
    {"North_Pirate\\np_Night.avi", MovieSource::First},
    {"North_Pirate\\np_Shark.avi", MovieSource::First},
    {"North_Pirate\\np_Ghost.avi", MovieSource::First},
    {"North_Pirate\\np_PirateCove.avi", MovieSource::First},
    {"North_Pirate\\np_Retribution.avi", MovieSource::First},
    {"North_Pirate\\np_Ending.avi", MovieSource::First},
    {"South_Pirate\\sp_JollyRoger.avi", MovieSource::Second},
    {"South_Pirate\\sp_Cutting.avi", MovieSource::Second},
    {"South_Pirate\\sp_Mermaid.avi", MovieSource::Second},
    {"South_Pirate\\sp_Ramming.avi", MovieSource::Second},
    {"South_Pirate\\sp_Chase.avi", MovieSource::Second},
    {"South_Pirate\\sp_Plank.avi", MovieSource::Second},
    {"South_Pirate\\sp_Ending.avi", MovieSource::Second},
}};

// The intro alone plays under the cover-up picture.
constexpr int32_t kCoveredMovie = 0;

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
  ui_.frontEnd.PlayMovie(path, parent, number == kCoveredMovie);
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
