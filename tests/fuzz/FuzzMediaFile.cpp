// Fuzz target: a music track file or a movie file, by the first byte (even: music, odd: movie),
// opened from memory and played through: every read within what was asked, every picture the
// size chosen, and a damaged file an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioStream.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MusicFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// At most this much of a file is played: enough to reach past its headers into its data.
constexpr size_t kMusicFrames = 4 * plat::kMixRate;
constexpr double kMovieSeconds = 20.0;

void PlayMusic(std::vector<uint8_t> bytes) {
  std::string error;
  auto music = plat::MusicFile::openBytes(std::move(bytes), &error);
  if (music == nullptr) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  std::vector<int16_t> out(1024 * plat::kMixChannels);
  for (size_t played = 0; played < kMusicFrames;) {
    const size_t got = music->read(out.data(), 1024);
    FUZZ_CHECK(got <= 1024);
    if (got == 0) break;
    played += got;
  }
  music->seek(0);
  FUZZ_CHECK(music->read(out.data(), 16) <= 16);
}

void PlayMovie(std::vector<uint8_t> bytes) {
  std::string error;
  auto movie = plat::MovieDecoder::openBytes(std::move(bytes), &error);
  if (movie == nullptr) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(movie->sourceWidth() >= 1 && movie->sourceWidth() <= plat::MovieDecoder::kMaxSide);
  FUZZ_CHECK(movie->sourceHeight() >= 1 && movie->sourceHeight() <= plat::MovieDecoder::kMaxSide);
  FUZZ_CHECK(movie->setPictureSize(64, 32));
  uint64_t pictures = 0;
  std::vector<int16_t> sound(4096 * plat::kMixChannels);
  for (double t = 0.0; t <= kMovieSeconds && !movie->ended(); t += 0.25) {
    const bool ok = movie->advanceTo(t);
    FUZZ_CHECK(ok == movie->error().empty());
    FUZZ_CHECK(movie->picture().size() == 64u * 32u);
    FUZZ_CHECK(movie->picturesDecoded() >= pictures);
    pictures = movie->picturesDecoded();
    FUZZ_CHECK(movie->sound().Pull(sound.data(), 4096) <= 4096);
    if (!ok) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if ((data[0] & 1) == 0) PlayMusic(std::move(bytes));
  else PlayMovie(std::move(bytes));
  return 0;
}
