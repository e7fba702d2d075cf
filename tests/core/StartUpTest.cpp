// Start-up into the front end: the settings as option bits, full screen and its display check,
// the intro movie, the front-end window, full screen during play, the windowed frame's size
// and the program's own folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "platform/Display.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"

namespace {

// Expected when neither colour depth can be set but at least one of the two tests answers
// RestartNeeded. The tests compare the whole text, so a single changed letter in the program's
// message fails them.
const char* const kHighColour =
    "Please change your display settings to High Color (15/16 bit color, it is probably in 24 or 32bit mode now)";
// Expected only when both depths answer Failed; one RestartNeeded among them is enough for the
// other message.
const char* const kNoSvga = "Sorry, but you need to have an SVGA adapter that supports at least 256 colors.";

// The game and the application alone on the headless backend: no data folder, no windows, the
// settings in memory.
struct Bare {
  // Members are built from top to bottom and torn down in reverse, and later ones lean on earlier
  // ones: scope takes process, system takes backend, app takes the address of game. Reordering
  // them would hand a constructor something that is not alive yet.
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend;
  plat::System system{backend};
  CGame game;
  CVeyraApp app{&game};
};

// The settings file of a harness's program, written before it starts.
plat::SettingsStore SettingsOf(const harness::GameHarness&) {
  // The argument is not read: the path comes from two fixed names. The store is a temporary
  // wherever it is used below, so a value set through it must have reached the file before Start
  // reads the settings again through a store of its own.
  return plat::SettingsStore(plat::SettingsStore::pathFor("Saltreach", "Saltreach"));
}

struct Setting {
  const char* name;
  uint16_t bit;
};
// Pairs each stored name with the one bit it may set. "Show Movies" is a setting without a bit, so
// switching on that one alone must leave the option word at 0.
constexpr Setting kSettings[] = {
    {"Full Screen Mode", GameOptions::kFullScreen},
    {"Alpha Blending", GameOptions::kAlphaBlending},
    {"Alpha Blending Textures", GameOptions::kAlphaBlendingTextures},
    {"Show Clouds", GameOptions::kClouds},
    {"Show Ship Smoke And Fire", GameOptions::kShipSmokeAndFire},
    {"Show Cannon Fire", GameOptions::kCannonFire},
    {"Show Water Ripple", GameOptions::kWaterRipple},
    {"Ship Wake", GameOptions::kShipWake},
    {"Play Ocean Sound", GameOptions::kOceanSound},
    {"Play Redbook Audio", GameOptions::kCdAudio},
    {"Play Sound FX", GameOptions::kSoundEffects},
    {"Show REM Bars", GameOptions::kRemBars},
    {"Show Tool Tipping", GameOptions::kToolTips},
    {"Show Movies", 0},
};

// One setting is TRUE and the rest FALSE in each round, and the whole word is compared, so a
// setting that sets a neighbour's bit as well as its own fails too.
TEST(StartUpSettings, EachSettingSetsItsOwnOptionBit) {
  for (const Setting& on : kSettings) {
    SCOPED_TRACE(on.name);
    Bare b;
    // Every row is written, the FALSE ones included, because a setting left out would fall back to
    // its default, and many defaults are on. Comparing addresses picks out the one row under test.
    for (const Setting& s : kSettings) b.app.Settings().set("Defaults", s.name, &s == &on ? "TRUE" : "FALSE");
    b.game.StartUp();
    EXPECT_EQ(b.game.options.word, on.bit);
  }
}

TEST(StartUpSettings, WithoutSettingsTheDefaultsHoldAndTheDisplayGoesFullScreen) {
  Bare b;
  b.game.StartUp();
  // Bit 0 of this word is the full-screen bit: when the display check fails further down, the same
  // defaults give 0x5E78.
  EXPECT_EQ(b.game.options.word, 0x5E79);
  ASSERT_EQ(b.backend.headlessDisplay().modeChanges().size(), 1u);
  EXPECT_EQ(b.backend.headlessDisplay().currentMode().width, 640);
  // The test stored nothing itself, so start-up has to leave the setting readable as TRUE.
  EXPECT_EQ(b.app.Settings().get("Defaults", "Full Screen Mode"), "TRUE");
}

// 16 bits per pixel wins whenever its test succeeds, and 8 is taken only when 16 does not. With
// neither, the pair of answers picks the message: Failed with RestartNeeded asks for High Color,
// Failed twice reports the missing adapter.
TEST(DisplayCheck, TheTwoModeTestsDecideTheSwitchOrTheMessage) {
  using T = plat::ModeTest;
  const struct {
    T r16, r8;
    int32_t switchedTo;  // bits per pixel; 0 none
    const char* message;
    uint32_t flags;
  } cases[] = {
      {T::Success, T::Failed, 16, nullptr, 0},
      {T::Success, T::RestartNeeded, 16, nullptr, 0},
      {T::RestartNeeded, T::Success, 8, nullptr, 0},
      {T::Failed, T::Success, 8, nullptr, 0},
      {T::RestartNeeded, T::Failed, 0, kHighColour, plat::mb::Ok},
      {T::RestartNeeded, T::RestartNeeded, 0, kHighColour, plat::mb::Ok},
      {T::Failed, T::RestartNeeded, 0, kHighColour, plat::mb::Ok},
      {T::Failed, T::Failed, 0, kNoSvga, plat::mb::Ok | plat::mb::IconExclamation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.r16) << "/" << static_cast<int>(c.r8));
    Bare b;
    plat::HeadlessDisplay& display = b.backend.headlessDisplay();
    display.setModeTestResult(16, c.r16);
    display.setModeTestResult(8, c.r8);
    EXPECT_EQ(b.game.display.SetFullScreenMode(), c.switchedTo != 0);
    if (c.switchedTo != 0) {
      // Exactly one change is allowed, so testing a depth must not count as switching to it: with
      // RestartNeeded for 16 and Success for 8, only the 8-bit switch is recorded.
      ASSERT_EQ(display.modeChanges().size(), 1u);
      EXPECT_EQ(display.modeChanges()[0].width, 640);
      EXPECT_EQ(display.modeChanges()[0].height, 480);
      EXPECT_EQ(display.modeChanges()[0].bitsPerPixel, c.switchedTo);
      EXPECT_TRUE(b.backend.messageBoxes().empty());
    } else {
      EXPECT_TRUE(display.modeChanges().empty());
      ASSERT_EQ(b.backend.messageBoxes().size(), 1u);
      // The null messages of the switching rows never get here, as this branch runs only for rows
      // whose switchedTo is 0.
      EXPECT_EQ(b.backend.messageBoxes()[0].text, c.message);
      EXPECT_EQ(b.backend.messageBoxes()[0].flags, c.flags);
    }
  }
}

TEST(DisplayCheck, AScreenAlreadyInTheModeIsNotSwitchedWhateverItsRefreshRate) {
  Bare b;
  plat::HeadlessDisplay& display = b.backend.headlessDisplay();
  display.setCurrentMode({640, 480, 16, 75});
  // With both tests set to fail, a true result can only come from recognising the current mode
  // before any test is made. The 75 in that mode shows that the refresh rate takes no part in the
  // comparison.
  display.setModeTestResult(16, plat::ModeTest::Failed);
  display.setModeTestResult(8, plat::ModeTest::Failed);
  EXPECT_TRUE(b.game.display.SetFullScreenMode());
  EXPECT_TRUE(display.modeChanges().empty());
  EXPECT_TRUE(b.backend.messageBoxes().empty());
  display.setCurrentMode({640, 480, 32, 60});
  EXPECT_FALSE(b.game.display.SetFullScreenMode()) << "another colour depth is tested";
}

TEST(DisplayCheck, TheWindowedFrameIsTheClientAreaAndWhatTheWindowSystemAddsAroundIt) {
  Bare b;
  EXPECT_EQ(b.game.display.WindowSize(), (plat::Point{640, 480})) << "our window system adds nothing";
  // The horizontal and vertical values differ, so mixing them up changes the result. Edges and
  // borders count on both sides, the caption once: 640 + 2 * 3 = 646 wide and 480 + 19 + 2 * 7 =
  // 513 high.
  b.backend.headlessDisplay().setFrameMetrics({.edgeWidth = 2, .edgeHeight = 3, .borderWidth = 1, .borderHeight = 4,
                                                .captionHeight = 19});
  EXPECT_EQ(b.game.display.WindowSize(), (plat::Point{640 + 2 * (2 + 1), 480 + 19 + 2 * (3 + 4)}));
}

// --- The whole program ---------------------------------------------------------------------

TEST(StartUpToTheFrontEnd, FullScreenSwitchesTheDisplayAndTheFrameBeforeTheSplash) {
  // The checks come in two steps: right after Start the display and the frame are already switched
  // while the splash is up, and only after the clock has moved on does the front end exist.
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(h.display().modeChanges().size(), 1u);
  EXPECT_EQ(h.display().modeChanges()[0].bitsPerPixel, 16);
  EXPECT_TRUE(h.display().fullScreen());
  EXPECT_EQ(h.frame()->style() & plat::style::Caption, 0u);
  EXPECT_TRUE(h.frame()->topMost());
  EXPECT_NE(h.game().options.word & GameOptions::kFullScreen, 0);
  EXPECT_EQ(SettingsOf(h).get("Defaults", "Full Screen Mode"), "TRUE") << "written to the settings file";
  EXPECT_NE(h.process().currentSplash, nullptr);
  h.Advance(5000);
  EXPECT_NE(h.game().FrontEnd(), nullptr);
  EXPECT_EQ(h.game().flow.state, kStateFrontEnd);
  // At the front end rendering is switched on while ticking stays off; the two are separate
  // counters and must not be raised together here.
  EXPECT_EQ(h.process().rendering.load(), 1);
  EXPECT_EQ(h.process().ticking.load(), 0);
  EXPECT_FALSE(h.Finished());
}

TEST(StartUpToTheFrontEnd, WindowedTheDisplayAndTheFrameStayAsTheyAre) {
  harness::GameHarness h;
  // This has to be stored before Start, since without it the default would take the display full
  // screen.
  SettingsOf(h).set("Defaults", "Full Screen Mode", "FALSE");
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  EXPECT_TRUE(h.display().modeChanges().empty());
  EXPECT_FALSE(h.display().fullScreen());
  EXPECT_EQ(h.game().options.word & GameOptions::kFullScreen, 0);
  // The frame is exactly the client area because the headless window system adds no edges or
  // caption unless a test gives it some.
  EXPECT_EQ(h.frame()->rect(), (plat::Rect{0, 0, 640, 480}));
  EXPECT_NE(h.game().FrontEnd(), nullptr);
  EXPECT_EQ(h.game().flow.state, kStateFrontEnd);
}

// Start still returns true after a failed check. The message box is there at once, but the program
// is finished only after the queue has been pumped, so the order of the calls below matters.
TEST(StartUpToTheFrontEnd, AFailedDisplayCheckShowsWhyAndEndsTheProgram) {
  harness::GameHarness h;
  h.display().setModeTestResult(16, plat::ModeTest::Failed);
  h.display().setModeTestResult(8, plat::ModeTest::Failed);
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  EXPECT_EQ(h.backend().messageBoxes()[0].text, kNoSvga);
  EXPECT_EQ(h.game().options.word, 0x5E78) << "the other settings are read all the same";
  EXPECT_FALSE(h.display().fullScreen());
  h.Pump();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(h.game().FrontEnd(), nullptr);
  // A recorded change of width 0 stands for going back to the user's mode. Being the only entry,
  // it also shows that no switch to 640 x 480 was made before the program closed.
  ASSERT_EQ(h.display().modeChanges().size(), 1u);
  EXPECT_EQ(h.display().modeChanges()[0].width, 0) << "closing restores the user's own mode, nothing more";
}

// The intro in the first source's folder is red, in the second's blue.
constexpr uint16_t kFirstIntro = 0xF800;
// In a 16-bit 5-6-5 pixel this fills the lowest five bits and the first intro's colour the highest
// five, so either end of a pixel tells which file was played.
constexpr uint16_t kSecondIntro = 0x001F;

// The first available source is used, the second when the first is missing. Whether the movie
// plays, cannot play or is switched off, the same ending is required: the front end open,
// rendering on and the cursor count as before.
TEST(StartUpToTheFrontEnd, TheIntroMoviePlaysWhenItCanAndIsPassedOverWhenItCannot) {
  const struct {
    const char* what;
    const char* showMovies;  // null: not stored
    bool first, second;      // the sources there are
    bool files;              // whether their folders hold the intro
    uint16_t shown;          // the intro's colour; 0xFFFF: none played
    const char* told;        // on the debugger output; null: nothing
  } cases[] = {
      {"from the first source", nullptr, true, true, true, kFirstIntro, nullptr},
      {"from the second without the first", nullptr, false, true, true, kSecondIntro, nullptr},
      {"a movie that cannot play", nullptr, true, false, false, 0xFFFF, "Cannot play the movie"},
      {"movies switched off", "FALSE", true, true, true, 0xFFFF, nullptr},
      {"no source", nullptr, false, false, true, 0xFFFF, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness::GameHarness h;
    // A null leaves the setting unstored, so those rows also show that movies are played by
    // default.
    if (c.showMovies != nullptr) SettingsOf(h).set("Defaults", "Show Movies", c.showMovies);
    GameSettings& s = h.game().settings;
    s.movieFolders[0] = h.root() + "/M1/";
    s.movieFolders[1] = h.root() + "/M2/";
    if (c.files) {
      harness::WriteFlatMovie(h.root() + "/M1/Intro.avi", 1.0, kFirstIntro);
      harness::WriteFlatMovie(h.root() + "/M2/intro.avi", 1.0, kSecondIntro);
    }
    // Availability is set apart from the files: in the last row both files exist but neither
    // source is marked, and nothing may play.
    s.movieSourceAvailable[0] = c.first ? 1 : 0;
    s.movieSourceAvailable[1] = c.second ? 1 : 0;
    harness::MovieWatch watch(h);
    ASSERT_TRUE(h.Start());
    h.Pump();
    EXPECT_EQ(watch.movies(), 0) << "the movie waits for the splash";
    // Taken while the splash is still up and before the movie hides the cursor, so the comparison
    // at the end shows a hide without its matching show.
    const int cursorCount = h.system().cursorShowCount();
    h.Advance(5000);
    EXPECT_EQ(watch.movies(), c.shown == 0xFFFF ? 0 : 1);
    if (c.shown != 0xFFFF) {
      // Shifting by 11 leaves the top five bits, 31 for the first intro and 0 for the second; the
      // mask 0x1F leaves the bottom five, the other way round. A difference of 2 is allowed for
      // what the movie does to the colour.
      EXPECT_NEAR(watch.centre() >> 11, c.shown >> 11, 2) << "the intro's own picture";
      EXPECT_NEAR(watch.centre() & 0x1F, c.shown & 0x1F, 2);
    }
    const std::string& told = h.system().capturedDebugOutput();
    if (c.told != nullptr) {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_NE(told.find("intro.avi"), std::string::npos) << "the file is named: " << told;
    }
    EXPECT_NE(h.game().FrontEnd(), nullptr) << "the front end follows";
    EXPECT_EQ(h.process().rendering.load(), 1);
    EXPECT_EQ(h.system().cursorShowCount(), cursorCount) << "the cursor the movie hid is back";
  }
}

TEST(StartUpToTheFrontEnd, TheFramesActivationWorksAfterTheIntroWhetherOrNotItPlayed) {
  const struct {
    const char* what;
    bool source;
    bool plays;
    const char* showMovies;
  } cases[] = {
      {"no movie source, as on a data folder without movies", false, false, nullptr},
      {"a movie that cannot be played", true, false, nullptr},
      {"movies switched off", true, true, "FALSE"},
      {"the intro played", true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness::GameHarness h;
    if (c.showMovies != nullptr) SettingsOf(h).set("Defaults", "Show Movies", c.showMovies);
    h.game().settings.movieFolders[0] = h.root() + "/M1/";
    h.game().settings.movieSourceAvailable[0] = c.source ? 1 : 0;
    if (c.plays) harness::WriteFlatMovie(h.root() + "/M1/intro.avi", 0.5, kFirstIntro);
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    ASSERT_NE(h.game().FrontEnd(), nullptr);
    ASSERT_NE(h.game().options.word & GameOptions::kFullScreen, 0);
    // Each way past the intro must end with this at zero, also the ways on which no movie was ever
    // shown.
    EXPECT_EQ(h.process().moviePlaying, 0);
    // Away to another program and back: full screen minimises, then restores.
    h.system().inputActivation(false);
    h.Pump();
    EXPECT_TRUE(h.display().minimized());
    h.system().inputActivation(true);
    h.Pump();
    EXPECT_FALSE(h.display().minimized());
    EXPECT_EQ(h.system().focus(), h.game().FrontEnd()) << "the front end has the focus again";
  }
}

// The flag starts as true, so the final check can pass only if the callback ran and found the
// display not minimised.
TEST(StartUpToTheFrontEnd, WhileTheIntroPlaysTheFramesActivationDoesNothing) {
  harness::GameHarness h;
  h.game().settings.movieFolders[0] = h.root() + "/M1/";
  h.game().settings.movieSourceAvailable[0] = 1;
  harness::WriteFlatMovie(h.root() + "/M1/intro.avi", 0.5, kFirstIntro);
  bool minimisedDuringMovie = true;
  bool asked = false;
  harness::MovieWatch watch(h);
  // The callback may come many times during the movie; asked lets only the first one send the
  // message. Both flags are captured by reference and declared before the watch, so they outlive
  // it.
  watch.whilePlaying = [&] {
    if (asked) return;
    asked = true;
    h.frame()->send(plat::msg::Activate, plat::activate::Inactive, 0);
    minimisedDuringMovie = h.display().minimized();
  };
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  EXPECT_EQ(watch.movies(), 1);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(minimisedDuringMovie) << "the movie is not the game going away";
  EXPECT_FALSE(h.display().minimized());
}

TEST(StartUpToTheFrontEnd, TheFrontEndOpensOnlyOnce) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  plat::Window* front = h.game().FrontEnd();
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(h.game().OpenFrontEnd());
  EXPECT_EQ(h.game().FrontEnd(), front);
  // After this call the pointer kept in front is stale and is not used again; the new window is
  // asked for through FrontEnd().
  h.game().DestroyFrontEnd();
  EXPECT_TRUE(h.game().OpenFrontEnd()) << "the ways back to the front end make it again";
  EXPECT_EQ(h.system().focus(), h.game().FrontEnd());
}

// Each direction is done twice, so a call that toggled the state instead of setting it would fail
// in the second round.
TEST(FullScreenDuringPlay, EnteringSetsTheBitAndLeavingClearsItHoweverOftenTheyCome) {
  harness::GameHarness h;
  SettingsOf(h).set("Defaults", "Full Screen Mode", "FALSE");
  ASSERT_TRUE(h.Start());
  CGame& game = h.game();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(game.EnterFullScreen());
    EXPECT_NE(game.options.word & GameOptions::kFullScreen, 0);
    EXPECT_TRUE(h.display().fullScreen());
    EXPECT_EQ(h.frame()->style() & plat::style::Caption, 0u);
    EXPECT_EQ(SettingsOf(h).get("Defaults", "Full Screen Mode"), "TRUE");
  }
  EXPECT_EQ(h.display().modeChanges().size(), 1u) << "the second time the display is in its mode already";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    game.LeaveFullScreen();
    EXPECT_EQ(game.options.word & GameOptions::kFullScreen, 0);
    EXPECT_FALSE(h.display().fullScreen());
    EXPECT_NE(h.frame()->style() & plat::style::Caption, 0u);
    EXPECT_FALSE(h.frame()->topMost());
    EXPECT_EQ(SettingsOf(h).get("Defaults", "Full Screen Mode"), "FALSE");
    EXPECT_EQ(h.display().modeChanges().back().width, 0) << "the user's own mode again";
  }

  // This part depends on the loop above having restored the user's mode: a display still in the
  // game's mode would be accepted without any test. The refused switch must leave the bit, the
  // display and the stored setting as they were.
  h.display().setModeTestResult(16, plat::ModeTest::RestartNeeded);
  h.display().setModeTestResult(8, plat::ModeTest::Failed);
  EXPECT_FALSE(game.EnterFullScreen());
  EXPECT_EQ(game.options.word & GameOptions::kFullScreen, 0);
  EXPECT_FALSE(h.display().fullScreen());
  EXPECT_EQ(SettingsOf(h).get("Defaults", "Full Screen Mode"), "FALSE");
  ASSERT_FALSE(h.backend().messageBoxes().empty());
  EXPECT_EQ(h.backend().messageBoxes().back().text, kHighColour);
}

TEST(OwnFolder, TheExecutablesFolderAndItsParentEndInABackslash) {
  const struct {
    const char* executable;
    const char* own;
    const char* install;
  } cases[] = {
      {"/opt/saltreach/slt", "\\opt\\saltreach\\", "\\opt\\"},
      {"/home/a b/Games/SLT/slt.bin", "\\home\\a b\\Games\\SLT\\", "\\home\\a b\\Games\\"},
      {"/slt", "\\", "\\"},
      {"slt", "", "\\"},
      {"", "", "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    Bare b;
    b.backend.setExecutablePath(c.executable);
    EXPECT_EQ(FindOwnExecutableFolder(), c.own);
    EXPECT_EQ(GetInstallFolder(), c.install);
  }
}

}  // namespace
