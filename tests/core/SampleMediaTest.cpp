// The sample music and movies: a track for every track the game's pairs play, a movie for every
// movie of its table, each one decodable, the intro long enough for its cover-up, all small.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/MovieTable.h"
#include "frontend/MovieWnd.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MusicFile.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleBaggage.h"

namespace {

// Writes the sample media into a temporary folder and reads it back through the platform decoders.
// The first loop builds a file name from each track number and checks the length; the second takes
// its names from the movie table, checks where the picture is placed and then runs the movie to
// its end. The last loop adds up the file sizes of the whole folder. An open that fails ends the
// test there, because the lines after it use the decoder.
TEST(SampleMedia, EveryTrackAndMovieTheGameNamesIsThereAndDecodes) {
  const std::string folder = harness::MakeTempFolder("media");
  std::string error;
  ASSERT_TRUE(sample::WriteSampleMedia(folder, &error)) << error;
  const std::vector<int> tracks = sample::SampleMusicTracks();
  EXPECT_EQ(tracks, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int track : tracks) {
    SCOPED_TRACE(track);
    char name[32];
    // Track numbers are padded to two digits: track 2 opens Track02.flac, track 10 Track10.flac.
    std::snprintf(name, sizeof name, "/Music/Track%02d.flac", track);
    auto music = plat::MusicFile::open(folder + name, &error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_GT(music->lengthFrames(), 2u * plat::kMixRate) << "a few seconds";
  }
  for (size_t number = 0; number < kMovies.size(); ++number) {
    const std::string path = folder + "/Movies/" + kMovies[number].file;
    SCOPED_TRACE(path);
    auto movie = plat::MovieDecoder::open(path, &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_TRUE(movie->hasSound());
    const plat::Rect placed = CMovieWnd::Placement(path, movie->sourceWidth(), movie->sourceHeight());
    EXPECT_TRUE(placed.left >= 0 && placed.top >= 0 && placed.right <= 640 && placed.bottom <= 480);
    // 100 seconds lies past the end of these movies, so one jump must report the end.
    ASSERT_TRUE(movie->advanceTo(100.0));
    EXPECT_TRUE(movie->ended());
    if (number == kIntroMovie) {
      EXPECT_GT(movie->pictureEnd(), 18.0) << "past the cover-up's five seconds";
    } else {
      EXPECT_GE(movie->pictureEnd(), 2.0);
    }
  }
  uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  EXPECT_LT(bytes, 25u << 20) << "the music and movies stay small";
}

}  // namespace
