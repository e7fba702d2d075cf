// The movie window: where pictures go, the intro's cover-up on its timeline, Space, files that
// cannot play, and the program asked to end in the middle of a movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "core/Game.h"
#include "core/MovieTable.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "frontend/MovieWnd.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/Termination.h"
#include "tests/harness/GameHarness.h"

namespace {

// Full red in RGB565: the upper five bits set, green and blue empty.
constexpr uint16_t kRed = 0xF800;
// The sample cover-up picture's background, inside its gold frame.
constexpr uint16_t kCoverUpNavy = plat::rgb565(10, 28, 60);

// The band is the full width from y 112 to 368. The other pictures are centred on 640 by 480: 100
// by 50 starts at (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215. One that is a pixel too large
// each way starts at 0, 0 and keeps its size.
TEST(MovieWnd, PicturesFillTheBandOrKeepTheirSizeCentred) {
  const struct {
    const char* path;
    int32_t w, h;
    plat::Rect placed;
  } cases[] = {
      {"M\\intro.avi", 160, 64, {0, 112, 640, 368}},
      {"M\\Angland\\a_Guns.avi", 320, 200, {0, 112, 640, 368}},
      {"M\\Angland\\a_Falling.avi", 100, 50, {270, 215, 370, 265}},
      {"M\\North_Pirate\\np_Night.avi", 320, 240, {160, 120, 480, 360}},
      {"M\\North_Pirate\\np_PirateCove.avi", 641, 481, {0, 0, 641, 481}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CMovieWnd::Placement(c.path, c.w, c.h), c.placed);
  }
}

// A started program at its front end, with movies in a folder of its own.
class MovieWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h_.Start());
    h_.Advance(5000);
    ASSERT_NE(h_.game().FrontEnd(), nullptr);
    folder_ = h_.root() + "/Movies/";
    // Drops what the start wrote, so a test that searches the output finds what its own movie
    // caused.
    h_.system().clearCapturedDebugOutput();
  }
  bool Play(const std::string& name, bool coverUp) {
    const std::string coverUpPicture = coverUp ? h_.game().DataFolder() + kCoverUpPicture : std::string();
    // Returns when the movie is over. Whatever a test wants to do or see during the movie has to
    // be set up in a MovieWatch beforehand.
    return h_.windows().PlayMovie(folder_ + name, h_.frame(), coverUpPicture);
  }

  harness::GameHarness h_;
  std::string folder_;
};

TEST_F(MovieWndTest, TheIntroShowsItsCoverUpFromThirteenSecondsForFive) {
  // Twenty seconds outlast the cover-up, which leaves at 18, so its end is seen while the movie is
  // still running.
  harness::WriteFlatMovie(folder_ + "intro.avi", 20.0, kRed);
  harness::MovieWatch watch(h_);
  const int cursors = h_.system().cursorShowCount();
  // Starts above any value expected, so a callback that never ran would leave 1 and fail the check
  // for -1.
  int hidden = 1;
  watch.whilePlaying = [&] { hidden = std::min(hidden, h_.system().cursorShowCount() - cursors); };
  const uint64_t start = h_.clock().nowMs();
  EXPECT_TRUE(Play("intro.avi", true));
  EXPECT_NEAR(static_cast<double>(h_.clock().nowMs() - start), 20000.0 + CMovieWnd::kEventWaitMs, 40.0)
      << "it plays to its end, which is seen a wait later";
  EXPECT_EQ(hidden, -1) << "the cursor hides while the movie plays";
  EXPECT_EQ(h_.system().cursorShowCount(), cursors);
  ASSERT_EQ(watch.movies(), 1);
  ASSERT_NE(watch.coverUpFirstMs, 0u);
  // Cover-up times count from the movie's first picture, not from the call to Play.
  EXPECT_NEAR(static_cast<double>(watch.coverUpFirstMs - watch.firstMs), 13000.0, 40.0);
  EXPECT_NEAR(static_cast<double>(watch.coverUpLastMs - watch.firstMs), 18000.0, 40.0);
  EXPECT_EQ(watch.underCoverUp, kCoverUpNavy) << "the cover-up lies over the pictures";
  EXPECT_NE(h_.system().capturedDebugOutput().find("Closing splash wnd..."), std::string::npos);
  EXPECT_EQ(h_.process().currentSplash, nullptr);
}

TEST_F(MovieWndTest, SpaceEndsTheMovieAndTakesTheCoverUpWithIt) {
  harness::WriteFlatMovie(folder_ + "intro.avi", 20.0, kRed);
  // One press before the cover-up is due at 13 seconds and one while it is up, between 13 and 18.
  for (const uint64_t at : {5000u, 15000u}) {
    SCOPED_TRACE(at);
    harness::MovieWatch watch(h_);
    bool pressed = false;
    watch.whilePlaying = [&] {
      // The callback runs again and again during the movie; the flag keeps it to one key press, at
      // the first call at or after the chosen time.
      if (pressed || h_.clock().nowMs() - watch.firstMs < at) return;
      pressed = true;
      h_.system().inputKey(plat::vk::Space, true);
      h_.system().inputKey(plat::vk::Space, false);
    };
    EXPECT_TRUE(Play("intro.avi", true));
    EXPECT_TRUE(pressed);
    EXPECT_LE(watch.lastMs - watch.firstMs, at + CMovieWnd::kEventWaitMs) << "it ends at once";
    EXPECT_EQ(watch.coverUpFirstMs != 0, at > CMovieWnd::kCoverUpAfterMs);
    EXPECT_EQ(h_.process().currentSplash, nullptr) << "no cover-up left behind";
    const uint64_t after = h_.clock().nowMs();
    h_.Advance(6000);
    EXPECT_EQ(h_.process().currentSplash, nullptr) << "and none comes later";
    EXPECT_GE(h_.clock().nowMs(), after + 6000);
  }
}

TEST_F(MovieWndTest, SpacePressedBeforeTheMovieDoesNotSkipIt) {
  harness::WriteFlatMovie(folder_ + "a_Guns.avi", 1.0, kRed);
  // The key goes into the queue with no pump after it, so it is still waiting there when the movie
  // begins.
  h_.system().inputKey(plat::vk::Space, true);
  h_.system().inputKey(plat::vk::Space, false);
  harness::MovieWatch watch(h_);
  const uint64_t start = h_.clock().nowMs();
  EXPECT_TRUE(Play("a_Guns.avi", false));
  EXPECT_GE(h_.clock().nowMs() - start, 1000u);
  EXPECT_EQ(watch.coverUpFirstMs, 0u) << "only the intro is covered";
  // Shifting by 11 leaves the five red bits, 31 for full red, so 29 and above pass.
  EXPECT_NEAR(watch.centre() >> 11, kRed >> 11, 2) << "its pictures filled the band";
}

TEST_F(MovieWndTest, AFileThatCannotPlayIsAFailedPlayToldByName) {
  // Opening a file for writing makes no folder, and this test has no sample movie written that
  // would bring one.
  plat::createDirectories(folder_);
  std::FILE* damaged = std::fopen((folder_ + "broken.avi").c_str(), "wb");
  ASSERT_NE(damaged, nullptr);
  std::fputs("RIFF\x10\0\0\0AVI LIST", damaged);
  std::fclose(damaged);
  for (const char* name : {"missing.avi", "broken.avi"}) {
    SCOPED_TRACE(name);
    const int cursors = h_.system().cursorShowCount();
    // Cleared in each round, so the second name cannot be satisfied by what the first one wrote.
    h_.system().clearCapturedDebugOutput();
    EXPECT_FALSE(Play(name, true));
    const std::string& told = h_.system().capturedDebugOutput();
    EXPECT_NE(told.find("Cannot play the movie"), std::string::npos) << told;
    EXPECT_NE(told.find(name), std::string::npos) << told;
    EXPECT_EQ(h_.system().cursorShowCount(), cursors);
    EXPECT_EQ(h_.process().currentSplash, nullptr);
  }
}

TEST_F(MovieWndTest, TheGameHoldsStillWhileAMoviePlaysAndGoesOnAfter) {
  harness::WriteFlatMovie(folder_ + "Darn/d_Tools.avi", 1.0, kRed);
  GameSettings& s = h_.game().settings;
  // Without CD music the result does not wait on the CD.
  h_.game().options.word &= static_cast<uint16_t>(~GameOptions::kCdAudio);
  // The Darn movie is looked up through the folder of slot 1, which has to be marked available as
  // well.
  s.movieFolders[1] = folder_;
  s.movieSourceAvailable[1] = 1;
  harness::MovieWatch watch(h_);
  bool still = true;
  watch.whilePlaying = [&] {
    // Gathered over every call during the movie, so a single tick or frame allowed in between
    // would leave it false.
    still = still && h_.process().ticking == 0 && h_.process().rendering == 0 && h_.process().moviePlaying == 1;
  };
  const uint8_t rendering = h_.process().rendering;
  EXPECT_TRUE(h_.game().PlayMovie(17, h_.frame()));
  EXPECT_EQ(watch.movies(), 1);
  EXPECT_TRUE(still) << "no tick and no frame while it plays";
  EXPECT_EQ(h_.process().rendering, rendering);
  EXPECT_EQ(h_.process().moviePlaying, 0);
  // A movie of the table whose file is missing is passed over.
  h_.system().clearCapturedDebugOutput();
  // A missing file still counts as success, so the game goes on. The count of movies stays at 1
  // and the output names the file.
  EXPECT_TRUE(h_.game().PlayMovie(18, h_.frame()));
  EXPECT_EQ(watch.movies(), 1);
  EXPECT_NE(h_.system().capturedDebugOutput().find("d_Blockade.avi"), std::string::npos);
}

TEST_F(MovieWndTest, TheProgramAskedToEndEndsTheMovieAndThenItself) {
  harness::WriteFlatMovie(folder_ + "credits.avi", 10.0, kRed);
  plat::TerminationHandlers handlers(std::chrono::milliseconds(0));  // never forced: this process is the test's
  // Asserted before the signal is raised, because without a handler SIGTERM would end the whole
  // test process.
  ASSERT_TRUE(handlers.installed());
  harness::MovieWatch watch(h_);
  bool raised = false;
  watch.whilePlaying = [&] {
    if (raised || h_.clock().nowMs() - watch.firstMs < 2000) return;
    raised = true;
    // Sent to the test's own process, once, two seconds after the first picture.
    std::raise(SIGTERM);
  };
  Play("credits.avi", false);
  EXPECT_TRUE(raised);
  EXPECT_LE(watch.lastMs - watch.firstMs, 2000u + CMovieWnd::kEventWaitMs);
  EXPECT_TRUE(h_.system().quitPosted()) << "the request goes on to the program's loop";
  h_.Pump();
  EXPECT_TRUE(h_.Finished());
  // The usual exit code for a program ended by a signal: 128 + 15 = 143.
  EXPECT_EQ(h_.app().ExitCode(), 128 + SIGTERM);
}

}  // namespace
