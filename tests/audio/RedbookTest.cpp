// The game's CD device over the music folder: its commands' rules and the loop within a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/Redbook.h"
#include "platform/AudioStream.h"
#include "platform/media/MusicFile.h"
#include "tests/harness/GameHarness.h"

namespace {

// A disc of tracks 2 to 8, each a tenth of a second of its own level, at a low rate so that
// the tests make it quickly.
class RedbookTest : public ::testing::Test {
 protected:
  // With 0.1 seconds a track, each file holds 800 samples and the seven tracks last 0.7 seconds;
  // the listening times in the tests are chosen against these lengths.
  static constexpr int kRate = 8000;
  static constexpr double kTrackSeconds = 0.1;

  void SetUp() override {
    folder_ = harness::MakeTempFolder("redbook");
    // Track 1 gets no file, yet the tests expect a track count of 8 and can step onto track 1.
    for (int t = 2; t <= 8; ++t) {
      char name[32];
      std::snprintf(name, sizeof name, "/Track%02d.wav", t);
      std::string error;
      std::vector<int16_t> samples(static_cast<size_t>(kRate * kTrackSeconds), static_cast<int16_t>(t * 100));
      ASSERT_TRUE(plat::writeMusicFile(folder_ + name, samples, kRate, 1, &error)) << error;
    }
    cd_.SetMusicFolder(folder_ + "\\");
  }
  // The mixer pulling `seconds` of music, the drive decoding ahead meanwhile.
  void Listen(double seconds) {
    std::vector<int16_t> out(200 * plat::kMixChannels);
    // Music time passes only through these pulls, not by the clock, so the positions the tests
    // expect do not depend on the machine's speed.
    for (auto left = static_cast<size_t>(seconds * plat::kMixRate); left > 0;) {
      const size_t part = std::min<size_t>(left, 200);
      // Feeding comes before each pull of at most 200 frames, so that decoded music is ready when
      // it is asked for.
      cd_.Drive().feed();
      cd_.Drive().stream().Pull(out.data(), part);
      left -= part;
    }
  }

  std::string folder_;
  CRedbook cd_{false};
};

TEST_F(RedbookTest, WithoutADiscNothingOpensAndEveryCommandFails) {
  // This replaces the folder of tracks given in SetUp with one that holds none.
  cd_.SetMusicFolder(harness::MakeTempFolder("no-music"));
  EXPECT_FALSE(cd_.Open(false));
  EXPECT_FALSE(cd_.IsOpen());
  EXPECT_FALSE(cd_.Play(2));
  EXPECT_FALSE(cd_.Pause());
  EXPECT_FALSE(cd_.Resume());
  EXPECT_FALSE(cd_.Stop());
  EXPECT_FALSE(cd_.Seek(2));
  EXPECT_FALSE(cd_.NextTrack());
  EXPECT_FALSE(cd_.LoopTrackRange(2, 7));
  // Track 0 stands for no track, as the disc's numbers start at 1.
  EXPECT_EQ(cd_.GetCurrentTrack(), 0);
}

TEST_F(RedbookTest, PlayPauseResumeAndStopFollowTheDrivesModes) {
  ASSERT_TRUE(cd_.Open(false));
  EXPECT_TRUE(cd_.Open(false)) << "already open";
  EXPECT_EQ(cd_.GetTrackCount(), 8);
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModeStop);
  EXPECT_FALSE(cd_.Play(9)) << "no such track";
  ASSERT_TRUE(cd_.Play(5));
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePlay);
  // Half a track's length, so the disc is still within track 5.
  Listen(0.05);
  EXPECT_FALSE(cd_.Play(2)) << "a playing disc is not restarted";
  EXPECT_EQ(cd_.GetCurrentTrack(), 5);
  EXPECT_FALSE(cd_.Resume()) << "only a paused or stopped disc resumes";
  ASSERT_TRUE(cd_.Pause());
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePause);
  EXPECT_FALSE(cd_.Pause());
  // Enough time for five tracks, so a pause that let the music run on would show in the track
  // number.
  Listen(0.5);
  EXPECT_EQ(cd_.GetCurrentTrack(), 5) << "paused, the disc holds its place";
  ASSERT_TRUE(cd_.Resume());
  // Together with the 0.05 seconds before the pause this makes 0.15 seconds from the start of
  // track 5, the middle of track 6.
  Listen(0.1);
  EXPECT_EQ(cd_.GetCurrentTrack(), 6);
  EXPECT_TRUE(cd_.Stop());
  EXPECT_TRUE(cd_.Stop()) << "a stopped disc stops without fault";
  EXPECT_TRUE(cd_.Resume());
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePlay);
  EXPECT_TRUE(cd_.Close());
  EXPECT_FALSE(cd_.IsOpen());
  EXPECT_FALSE(cd_.Play(2));
}

TEST_F(RedbookTest, TheMusicLoopsWithinTheRange) {
  ASSERT_TRUE(cd_.Open(false));
  ASSERT_TRUE(cd_.Play(6));
  // Each check falls in the middle of a track, clear of the boundaries: 0.05 seconds is in track
  // 6, 0.15 in track 7 and 0.25 in track 8.
  Listen(0.05);
  EXPECT_TRUE(cd_.LoopTrackRange(2, 7)) << "inside the range: left alone";
  EXPECT_EQ(cd_.GetCurrentTrack(), 6);
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePlay);
  Listen(0.1);
  // The range includes its last track, so track 7 is left to play; the jump back waits until the
  // disc has moved past it.
  EXPECT_TRUE(cd_.LoopTrackRange(2, 7));
  EXPECT_EQ(cd_.GetCurrentTrack(), 7);
  Listen(0.1);
  ASSERT_EQ(cd_.GetCurrentTrack(), 8) << "the disc plays on past the range's last track";
  EXPECT_TRUE(cd_.LoopTrackRange(2, 7));
  EXPECT_EQ(cd_.GetCurrentTrack(), 2) << "past it, the music goes back to the first";
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePlay);
  // Stopped at the end of the disc: played again from the range's first.
  Listen(1.0);
  ASSERT_EQ(cd_.GetMode(), CRedbook::kModeStop);
  EXPECT_TRUE(cd_.LoopTrackRange(8, 8));
  EXPECT_EQ(cd_.GetCurrentTrack(), 8);
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePlay);
  // Paused outside the range (as around a movie): left paused.
  ASSERT_TRUE(cd_.Pause());
  EXPECT_TRUE(cd_.LoopTrackRange(2, 3));
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePause);
  EXPECT_EQ(cd_.GetCurrentTrack(), 8);
  // Stop reports success on a paused disc but leaves it paused, so callers cannot take true to
  // mean that the mode is now stop.
  EXPECT_TRUE(cd_.Stop());
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModePause) << "stopping is for a playing disc";
  // The seek takes the disc out of its pause; a paused disc would be left alone and the missing
  // track never tried.
  ASSERT_TRUE(cd_.Seek(2));
  EXPECT_FALSE(cd_.LoopTrackRange(9, 9)) << "a first track not on the disc";
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModeStop);
}

TEST_F(RedbookTest, TrackStepsWrapAtTheEndsOfTheDisc) {
  ASSERT_TRUE(cd_.Open(false));
  ASSERT_TRUE(cd_.Seek(8));
  EXPECT_TRUE(cd_.NextTrack());
  EXPECT_EQ(cd_.Track(), 1) << "past the last track: the first";
  // Only the forward step wraps: going back from track 1 fails and does not move to track 8.
  EXPECT_FALSE(cd_.PreviousTrack()) << "nothing before the first";
  EXPECT_TRUE(cd_.NextTrack());
  EXPECT_TRUE(cd_.PreviousTrack());
  EXPECT_EQ(cd_.Track(), 1);
  EXPECT_TRUE(cd_.Play(3));
  // Ejecting while track 3 plays must also end the playing.
  EXPECT_TRUE(cd_.Eject());
  EXPECT_EQ(cd_.GetMode(), CRedbook::kModeStop);
}

TEST(Redbook, ModesHaveTheirNames) {
  // Code 527 lies inside the run of known modes but has no name of its own, so it reads as unknown
  // just like the out-of-range -1.
  const struct {
    int32_t mode;
    const char* name;
  } cases[] = {{524, "Not Ready"}, {525, "Stop"},  {526, "Play"}, {527, "Unknown"},
               {528, "Seek"},      {529, "Pause"}, {530, "Open"}, {-1, "Unknown"}};
  for (const auto& c : cases) EXPECT_STREQ(CRedbook::GetModeName(c.mode), c.name) << c.mode;
}

}  // namespace
