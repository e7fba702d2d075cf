// Sample music and movies: a short tune for each CD track the game's track pairs use, a small
// movie for every movie of the game's table, and the intro's cover-up picture.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/Game.h"
#include "core/MovieTable.h"
#include "platform/Surface.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MusicFile.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Our own choices for the sample: small, quick to make, and distinct from one another.
constexpr int kMusicRate = 22050;
constexpr double kTuneSeconds = 4.0;
constexpr int kMovieSoundRate = 11025;
constexpr int kMovieFps = 10;
constexpr int kBandWidth = 160;  // a quarter of the 640 x 256 band it is shown in
constexpr int kBandHeight = 64;
constexpr int kOwnSizeWidth = 320;  // the movies shown at their own size
constexpr int kOwnSizeHeight = 240;
constexpr double kIntroSeconds = 20.0;  // past the cover-up, which shows from 13 to 18 seconds
constexpr double kCreditsSeconds = 4.0;
constexpr double kStorySeconds = 2.0;

constexpr uint16_t kSky = plat::rgb565(120, 160, 208);
constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
constexpr uint16_t kFoam = plat::rgb565(200, 220, 232);
constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
constexpr uint16_t kSail = plat::rgb565(232, 216, 168);
constexpr uint16_t kGold = plat::rgb565(224, 184, 64);
constexpr uint16_t kNavy = plat::rgb565(10, 28, 60);
// The sky of each campaign's movies, and of the intro and credits.
constexpr uint16_t kCampaignSkies[] = {kSky, plat::rgb565(208, 144, 96), plat::rgb565(96, 96, 144),
                                       plat::rgb565(64, 48, 80), plat::rgb565(160, 96, 128)};

// A pentatonic tune: notes of a quarter second, from a pattern that the seed turns.
std::vector<int16_t> Tune(int seed, int rate, double seconds, double baseHz) {
  static constexpr double kSteps[] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0};
  const auto total = static_cast<size_t>(rate * seconds);
  const size_t noteLength = static_cast<size_t>(rate) / 4;
  std::vector<int16_t> out(total);
  double phase = 0.0;
  for (size_t i = 0; i < total; ++i) {
    const size_t note = i / noteLength;
    const double hz = baseHz * kSteps[(note * 7 + static_cast<size_t>(seed) * 3 + note / 4) % std::size(kSteps)];
    phase += 2 * M_PI * hz / rate;
    const double t = static_cast<double>(i % noteLength) / static_cast<double>(noteLength);
    const double envelope = std::min(1.0, t * 20.0) * (1.0 - t);
    out[i] = static_cast<int16_t>(9000.0 * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
  }
  return out;
}

std::string Title(const char* file) {
  std::string name = file;
  name = name.substr(name.find_last_of('\\') + 1);
  name = name.substr(0, name.find('.'));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

bool OwnSize(const std::string& file) {
  return file.find("np_Night") != std::string::npos || file.find("a_Falling") != std::string::npos ||
         file.find("np_PirateCove") != std::string::npos;
}

// Sky, sea with a moving swell, a ship sailing across, the movie's name and the seconds.
plat::MovieContent MovieOf(int32_t number) {
  const ::Movie& movie = kMovies[static_cast<size_t>(number)];
  plat::MovieContent m;
  const bool own = OwnSize(movie.file);
  m.width = own ? kOwnSizeWidth : kBandWidth;
  m.height = own ? kOwnSizeHeight : kBandHeight;
  m.fps = kMovieFps;
  const double seconds = number == kIntroMovie     ? kIntroSeconds
                         : number == kCreditsMovie ? kCreditsSeconds
                                                   : kStorySeconds;
  const int campaign = number < 2 ? 0 : number < 15 ? 1 : number < 28 ? 2 : number < 35 ? 3 : 4;
  const uint16_t sky = kCampaignSkies[std::min(campaign, 4)];
  const std::string title = number == kIntroMovie ? "SALTREACH" : Title(movie.file);
  const auto count = static_cast<int>(seconds * kMovieFps);
  for (int i = 0; i < count; ++i) {
    Canvas c(m.width, m.height, sky);
    const int horizon = m.height * 5 / 8;
    c.fillRect(0, horizon, m.width, m.height - horizon, kSea);
    for (int x = (i * 3) % 16; x < m.width; x += 16) c.fillRect(x, horizon + 4 + (x / 16 % 3) * 4, 6, 1, kFoam);
    const int ship = (i * m.width / std::max(count, 1)) - 20;
    c.fillRect(ship, horizon - 4, 24, 6, kInk);
    c.fillRect(ship + 6, horizon - 20, 6, 15, kSail);
    c.fillRect(ship + 14, horizon - 22, 7, 17, kSail);
    c.textCentred(m.width / 2, 4, title, 1, kNavy);
    c.textCentred(m.width / 2, m.height - 10, std::to_string(i / kMovieFps), 1, kFoam);
    m.pictures.push_back(c.pixels());
  }
  m.soundRate = kMovieSoundRate;
  m.sound = Tune(number, kMovieSoundRate, seconds, 220.0 + 10.0 * (number % 12));
  return m;
}

Canvas CoverUp() {
  Canvas c(320, 96, kNavy);
  c.frameRect(0, 0, 320, 96, 3, kGold);
  c.textCentred(160, 20, "SALTREACH", 4, kGold);
  c.textCentred(160, 64, "SAMPLE MOVIE", 2, kSail);
  return c;
}

}  // namespace

void AddMediaPictures(BaggageContents& contents) { contents.AddImage("GameMenus\\CoverUp.bmp", CoverUp()); }

std::vector<int> SampleMusicTracks() {
  std::set<int> tracks;
  for (const auto& pair : GameSettings{}.cdTrackPairs)
    for (int32_t t = pair[0]; t <= pair[1]; ++t) tracks.insert(t);
  return {tracks.begin(), tracks.end()};
}

plat::MovieContent SampleMovie(int32_t number) { return MovieOf(number); }

bool WriteSampleMedia(const std::string& folder, std::string* error) {
  for (int track : SampleMusicTracks()) {
    char name[32];
    std::snprintf(name, sizeof name, "Music\\Track%02d.flac", track);
    const std::string path = NativeJoin(folder, name);
    if (!plat::createDirectories(plat::parentFolder(path))) return false;
    if (!plat::writeMusicFile(path, Tune(track, kMusicRate, kTuneSeconds, 196.0 + 20.0 * track), kMusicRate, 1, error))
      return false;
  }
  for (size_t number = 0; number < kMovies.size(); ++number) {
    const std::string path = NativeJoin(folder, std::string("Movies\\") + kMovies[number].file);
    if (!plat::createDirectories(plat::parentFolder(path))) return false;
    if (!plat::writeMovieFile(path, MovieOf(static_cast<int32_t>(number)), error)) return false;
  }
  return true;
}

}  // namespace sample
