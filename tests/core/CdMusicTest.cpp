// The CD music by game state: the track pair each state plays, every eighth frame, and the loop
// back to the pair's first track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/Redbook.h"
#include "core/Game.h"
#include "platform/AudioStream.h"
#include "platform/Files.h"
#include "platform/media/MusicFile.h"
#include "tests/harness/GameHarness.h"

namespace {

// A started program whose data folder has tracks 2 to 11, each a tenth of a second.
class CdMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::createDirectories(h_.baggageFolder() + "/Music"));
    for (int t = 2; t <= 11; ++t) {
      char name[32];
      std::snprintf(name, sizeof name, "/Music/Track%02d.wav", t);
      std::string error;
      std::vector<int16_t> samples(800, static_cast<int16_t>(t * 100));
      ASSERT_TRUE(plat::writeMusicFile(h_.baggageFolder() + name, samples, 8000, 1, &error)) << error;
    }
    ASSERT_TRUE(h_.Start());
    h_.Advance(5000);
    ASSERT_NE(h_.game().FrontEnd(), nullptr);
  }
  CRedbook& Cd() { return h_.game().cdAudio; }
  // The mixer pulling `seconds` of music.
  void Listen(double seconds) {
    std::vector<int16_t> out(200 * plat::kMixChannels);
    for (auto left = static_cast<size_t>(seconds * plat::kMixRate); left > 0;) {
      const size_t part = std::min<size_t>(left, 200);
      Cd().Drive().feed();
      Cd().Drive().stream().Pull(out.data(), part);
      left -= part;
    }
  }

  harness::GameHarness h_;
};

TEST_F(CdMusicTest, TheFrontEndPlaysItsTrackAndTheFramesKeepItThere) {
  ASSERT_TRUE(Cd().IsOpen());
  EXPECT_EQ(Cd().GetCurrentTrack(), 9) << "the front end's track without the second movie source";
  EXPECT_EQ(Cd().GetMode(), CRedbook::kModePlay);
  Listen(0.15);
  ASSERT_NE(Cd().GetCurrentTrack(), 9);
  h_.Advance(8 * 62 + 100);  // eight frames and more
  EXPECT_EQ(Cd().GetCurrentTrack(), 9) << "back to the state's track";
  EXPECT_EQ(Cd().GetMode(), CRedbook::kModePlay);
}

TEST_F(CdMusicTest, EachStatePlaysItsPairsFirstTrackOnTheEighthFrame) {
  const struct {
    int32_t state, side;
    bool won;
    int32_t track;  // 0: the state has no music of its own
  } cases[] = {
      {kStateFrontEnd, 0, false, 9},
      {kStateFrontEnd, 1, false, 10},
      {kStateLoading, 2, false, 5},
      {kStateLoading, 3, false, 3},
      {kStateTradeWithShip, 0, false, 3},
      {kStateShipYard, 1, false, 5},
      {kStateSeaView, 0, false, 2},
      {kStateChart, 1, false, 2},
      {kStateMissionOver, 0, false, 8},
      {kStateMissionOver, 1, false, 9},
      {kStateMissionOver, 2, true, 7},
      {kStateMissionOver, 3, true, 8},
      {0, 0, false, 0},
      {10, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " side " << c.side << " won " << c.won);
    CGame& game = h_.game();
    game.flow.state = c.state;
    game.session.side = c.side;
    game.flow.missionWon = c.won ? 1 : 0;
    game.flow.cdRangeCounter = 0;
    ASSERT_TRUE(Cd().Seek(1));
    for (int frame = 1; frame < 8; ++frame) game.KeepCdMusicInRange();
    EXPECT_EQ(Cd().GetMode(), CRedbook::kModeStop) << "seven frames leave the disc alone";
    game.KeepCdMusicInRange();
    if (c.track == 0) {
      EXPECT_EQ(game.flow.cdRangeCounter, 0u) << "a state without music does not count";
      EXPECT_EQ(Cd().GetMode(), CRedbook::kModeStop);
    } else {
      EXPECT_EQ(Cd().GetCurrentTrack(), c.track);
      EXPECT_EQ(Cd().GetMode(), CRedbook::kModePlay);
    }
  }
  h_.game().flow.state = kStateFrontEnd;
}

TEST_F(CdMusicTest, AtSeaTheMusicLoopsWithinItsTracksAndStaysOffWhenSwitchedOff) {
  CGame& game = h_.game();
  game.flow.state = kStateSeaView;
  game.session.side = 0;
  ASSERT_TRUE(Cd().Seek(2));
  ASSERT_TRUE(Cd().Play(0));
  std::vector<int32_t> heard;
  // Eight frames hear less than a track, so the check finds each track past the range.
  for (int frame = 0; frame < 8 * 16; ++frame) {
    Listen(0.01);
    game.KeepCdMusicInRange();
    if (heard.empty() || heard.back() != Cd().GetCurrentTrack()) heard.push_back(Cd().GetCurrentTrack());
  }
  EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), 2);
  EXPECT_LE(*std::max_element(heard.begin(), heard.end()), 7) << "only the track just past the range, for a moment";
  EXPECT_GE(std::count(heard.begin(), heard.end(), 2), 2) << "round again: " << heard.size();
  // Switched off, the frames leave the disc alone.
  game.options.word &= static_cast<uint16_t>(~GameOptions::kCdAudio);
  ASSERT_TRUE(Cd().Seek(9));
  for (int frame = 0; frame < 16; ++frame) game.KeepCdMusicInRange();
  EXPECT_EQ(Cd().GetCurrentTrack(), 9);
  EXPECT_EQ(Cd().GetMode(), CRedbook::kModeStop);
  game.flow.state = kStateFrontEnd;
}

// The program on the sample data as it ships: the intro plays from the data folder's movies
// under its cover-up, and the front end then has its music.
TEST(SampleDataStart, TheIntroPlaysUnderItsCoverUpThenTheFrontEndHasItsMusic) {
  harness::GameHarness h({.media = true});
  harness::MovieWatch watch(h);
  ASSERT_TRUE(h.Start());
  const uint64_t start = h.clock().nowMs();
  h.Advance(5000);
  EXPECT_EQ(watch.movies(), 1);
  EXPECT_GE(h.clock().nowMs() - start, 24000u) << "the splash's four seconds and the intro's twenty";
  EXPECT_NEAR(static_cast<double>(watch.coverUpFirstMs - watch.firstMs), 13000.0, 40.0);
  ASSERT_NE(h.game().FrontEnd(), nullptr);
  CRedbook& cd = h.game().cdAudio;
  ASSERT_TRUE(cd.IsOpen());
  EXPECT_EQ(cd.GetTrackCount(), 10);
  h.Advance(1000);
  EXPECT_EQ(cd.GetCurrentTrack(), 9) << "the front end's pair for the even side";
  EXPECT_EQ(cd.GetMode(), CRedbook::kModePlay);
}

}  // namespace
