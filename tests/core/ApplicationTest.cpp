// Start-up as the player meets it: the data folder, the archives, the notes, the splash and
// the front end, and the way out.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "frontend/AboutDlg.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/VeyraSplashWnd.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/Termination.h"
#include "resources/Resources.h"
#include "tests/harness/GameHarness.h"

namespace {

// Compared as a whole string, so a change of wording in the program has to be made here too. The
// same text serves for each cause of a failed start below.
const char* const kNoFiles =
    "Unable to locate necessary files for Saltreach. Please reinstall or try again. Sorry for the inconvenience.";

TEST(StartUp, WithoutBaggageTheMessageShowsAndTheProgramEnds) {
  harness::GameHarness h({.writeBaggage = false});
  EXPECT_FALSE(h.Start());
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  EXPECT_EQ(h.backend().messageBoxes()[0].text, kNoFiles);
  // The start gives up before a main frame is made, so code that runs after a failure must expect
  // a null frame.
  EXPECT_EQ(h.app().MainFrame(), nullptr);
}

TEST(StartUp, APlainFileNamedBaggageIsNotTheFolder) {
  harness::GameHarness h({.writeBaggage = false});
  // A check that only asks whether the path exists would accept this file; the start has to ask
  // for a folder.
  ASSERT_TRUE(plat::writeFileAtomic(h.exeFolder() + "/Baggage", std::string_view("not a folder")));
  EXPECT_FALSE(h.Start());
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  EXPECT_EQ(h.backend().messageBoxes()[0].text, kNoFiles);
}

TEST(StartUp, BaggageInTheParentFolderIsFound) {
  harness::GameHarness h({.baggageInParent = true});
  ASSERT_TRUE(h.Start());
  EXPECT_TRUE(h.backend().messageBoxes().empty());
  EXPECT_NE(h.game().DataFolder().find("Baggage\\"), std::string::npos);
  // The folder's path ends in its separator, so a file name can be appended directly.
  EXPECT_EQ(h.game().DataFolder().back(), '\\');
}

TEST(StartUp, ACorruptImageArchiveEndsStartUp) {
  harness::GameHarness h;
  // The harness has written a valid archive; it is read, altered in its first byte and written
  // back before Start opens it.
  auto bytes = plat::readWholeFile(h.baggageFolder() + "/Bag2.slt");
  ASSERT_TRUE(bytes.has_value());
  (*bytes)[0] += 1;  // the stored data start is off by one
  ASSERT_TRUE(plat::writeFileAtomic(h.baggageFolder() + "/Bag2.slt", *bytes));
  EXPECT_FALSE(h.Start());
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  EXPECT_EQ(h.backend().messageBoxes()[0].text, kNoFiles);
}

// A failed start ends the program with a failure's status and says why on standard error (the
// debugger output, which goes there) as well as in its box.
TEST(StartUp, AFailedStartEndsWithAFailuresStatusAndSaysWhyOnStandardError) {
  enum class Fault { kNoBaggage, kPlainFileNamedBaggage, kCorruptImageArchive };
  for (const Fault fault : {Fault::kNoBaggage, Fault::kPlainFileNamedBaggage, Fault::kCorruptImageArchive}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Only the corrupt archive needs a real Baggage folder. The other two faults begin without
    // one, and the second then puts a plain file in its place.
    harness::GameHarness h({.writeBaggage = fault == Fault::kCorruptImageArchive});
    if (fault == Fault::kPlainFileNamedBaggage) {
      ASSERT_TRUE(plat::writeFileAtomic(h.exeFolder() + "/Baggage", std::string_view("not a folder")));
    }
    if (fault == Fault::kCorruptImageArchive) {
      auto bytes = plat::readWholeFile(h.baggageFolder() + "/Bag2.slt");
      ASSERT_TRUE(bytes.has_value());
      (*bytes)[0] += 1;
      ASSERT_TRUE(plat::writeFileAtomic(h.baggageFolder() + "/Bag2.slt", *bytes));
    }
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.app().ExitCode(), CVeyraApp::kStartFailed);
    // Checked beside the named constant, because a constant of 0 would satisfy the line above and
    // still report success to the shell.
    EXPECT_NE(h.app().ExitCode(), 0);
    EXPECT_NE(h.system().capturedDebugOutput().find(std::string(kNoFiles) + "\n"), std::string::npos)
        << h.system().capturedDebugOutput();
    ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  }
}

// A signal while the failed start's box is up ends the box and the program with the signal's
// status, as the shells report it.
TEST(StartUp, ASignalDuringTheFailedStartsBoxEndsWithTheSignalsStatus) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    plat::TerminationHandlers handlers(std::chrono::milliseconds(0));  // never forced: this process is the test's
    // Without the handlers in place, raising SIGTERM or SIGINT would end the test process by
    // default, so the test must not go on if they are not installed.
    ASSERT_TRUE(handlers.installed());
    harness::GameHarness h({.writeBaggage = false});
    // A held box stays up until something ends it. Start therefore blocks on this thread, and the
    // signal has to come from another.
    h.backend().holdMessageBoxes(true);
    std::atomic<bool> ended{false};
    // The thread waits until something sleeps in the backend, which here is the box, and only then
    // raises the signal. The flag is its other way out: if Start returned without ever waiting,
    // the loop would never end and the join below would hang.
    std::thread signaller([&] {
      while (h.backend().sleepers() == 0 && !ended) std::this_thread::yield();
      if (!ended) std::raise(signal);
    });
    EXPECT_FALSE(h.Start());
    ended = true;
    signaller.join();
    ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
    EXPECT_EQ(h.backend().messageBoxes()[0].text, kNoFiles);
    // 143 for SIGTERM, which is 15, and 130 for SIGINT, which is 2.
    EXPECT_EQ(h.app().ExitCode(), 128 + signal);
  }
}

#ifdef SLT_GAME_EXECUTABLE
// The game's executable itself, copied where no data folder is beside it or above it, on SDL's
// display and sound stand-ins: its status is a failure's and standard error says why.
TEST(StartUp, TheGameWithoutItsDataFolderExitsWithStatusOneAndSaysWhy) {
  const char* base = std::getenv("SLT_TEST_TMP");
  // The process number keeps two runs at the same time out of each other's folder.
  const std::string root =
      (base != nullptr ? std::string(base) : testing::TempDir()) + "/no-baggage-" + std::to_string(::getpid());
  // Two levels below the root, so that both the program's folder and its parent belong to the test
  // and hold no Baggage.
  const std::string folder = root + "/install/bin";
  ASSERT_TRUE(plat::createDirectories(folder));
  std::filesystem::copy_file(SLT_GAME_EXECUTABLE, folder + "/slt", std::filesystem::copy_options::overwrite_existing);
  // The quotes keep a path with spaces in one piece. The data and configuration homes point into
  // the test's folder, so the run leaves the user's own alone, and the two outputs go to files
  // because only the status comes back from the shell.
  const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy " +
                              "SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + root + "/data' XDG_CONFIG_HOME='" + root +
                              "/config' ./slt > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  // The value is a wait status and not an exit code. WEXITSTATUS has a meaning only after a normal
  // exit, so that is settled first.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), CVeyraApp::kStartFailed);
  const std::optional<std::vector<uint8_t>> err = plat::readWholeFile(folder + "/err.txt");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(std::string(err->begin(), err->end()).find(kNoFiles), std::string::npos);
  // A failed ASSERT above returns before this line and leaves the folder, with both output files,
  // to look at.
  std::filesystem::remove_all(root);
}
#endif

TEST(StartUp, MultiplayerFileSetsTheFlagFromTheSecondLinesFirstCharacter) {
  // Just the first character of the second line counts: "10" sets the flag, while " 1" does not,
  // because its first character is a blank. Both kinds of line ending are accepted, and a file
  // without a second line leaves the flag off.
  struct Case {
    const char* text;
    bool flag;
  } cases[] = {
      {"x\r\n1\r\n", true}, {"x\n10\n", true}, {"x\n 1\n", false}, {"x\n0\n", false},
      {"only one line\n", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    harness::GameHarness h;
    // The harness has made the folder by now, and Start reads the file, so the text must be
    // written between the two.
    ASSERT_TRUE(plat::writeFileAtomic(h.baggageFolder() + "/Editor Files/Multiplayer.dat", std::string_view(c.text)));
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.app().MultiplayerStart(), c.flag);
  }
  // A missing file is not a failure: the start goes on as it does with the flag off.
  harness::GameHarness missing;
  ASSERT_TRUE(plat::removeFile(missing.baggageFolder() + "/Editor Files/Multiplayer.dat"));
  ASSERT_TRUE(missing.Start());
  EXPECT_FALSE(missing.app().MultiplayerStart());
}

TEST(StartUp, AnotherPlatformFamilyGetsOneNoteAndStartUpGoesOn) {
  harness::GameHarness h({.platformFamily = plat::osfamily::Other});
  // Unlike the missing data folder, this box does not end the start, so the result is true
  // although a box was shown.
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  EXPECT_EQ(h.backend().messageBoxes()[0].text, "Note: This program has been tested only on Windows95");
}

TEST(StartUp, OpensTheTitledFrameWithTheSplashCentred) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Pump();
  EXPECT_TRUE(h.display().open());
  EXPECT_EQ(h.display().caption(), "Saltreach");
  ASSERT_NE(h.frame(), nullptr);
  EXPECT_EQ(h.frame()->clientRect(), (plat::Rect{0, 0, 640, 480}));
  plat::Window* splash = h.process().currentSplash;
  ASSERT_NE(splash, nullptr);
  plat::Rect r = splash->rect();
  // The two edges add up to the screen's width only when both margins are equal, whatever the
  // picture's size: one 400 wide would stand from 120 to 520.
  EXPECT_EQ(r.left + r.right, 640);
  EXPECT_EQ(r.top + r.bottom, 480);
  EXPECT_EQ(h.game().FrontEnd(), nullptr) << "the front end waits for the splash";
  EXPECT_EQ(h.system().cursor(), 0u) << "the splash hides the cursor";
}

TEST(StartUp, TheSplashClosesAfterFourSecondsAndTheFrontEndOpensOnce) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  // The two steps close in on the four seconds from both sides: the splash is still up at 3990 ms
  // and gone at 4010.
  h.Advance(3990);
  EXPECT_NE(h.process().currentSplash, nullptr);
  h.Advance(20);
  EXPECT_EQ(h.process().currentSplash, nullptr);
  ASSERT_NE(h.game().FrontEnd(), nullptr);
  EXPECT_EQ(h.game().flow.state, kStateFrontEnd);
  EXPECT_EQ(h.process().rendering.load(), 1);
  plat::Window* front = h.game().FrontEnd();
  // If the splash's timer went on running it could open the front end again. The same pointer ten
  // seconds later shows that it was opened once.
  h.Advance(10000);
  EXPECT_EQ(h.game().FrontEnd(), front);
  EXPECT_EQ(h.system().focus(), front);
}

TEST(StartUp, AnyMouseButtonClosesTheSplashAtOnce) {
  for (int button = 0; button < 3; ++button) {
    SCOPED_TRACE(button);
    harness::GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Pump();
    // The middle of the 640 by 480 screen, which the centred splash covers.
    h.Click({320, 240}, button);
    EXPECT_EQ(h.process().currentSplash, nullptr);
    EXPECT_NE(h.game().FrontEnd(), nullptr);
  }
}

TEST(StartUp, WithoutItsPictureTheSplashIsSkipped) {
  harness::GameHarness h;
  // An image archive with no members: every picture is missing.
  const uint8_t empty[] = {6, 0, 0, 0, 0, 0};
  ASSERT_TRUE(plat::writeFileAtomic(h.baggageFolder() + "/Bag2.slt", empty));
  // An archive that is sound but empty does not stop the start, unlike a corrupt one. The front
  // end is there at once, without the clock being moved, because there is no splash to wait for.
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.process().currentSplash, nullptr);
  EXPECT_NE(h.game().FrontEnd(), nullptr);
  EXPECT_NE(h.system().capturedDebugOutput().find("splash_legal.bmp file not found in slt baggage.\n"), std::string::npos);
}

TEST(StartUp, TheSplashPictureReachesTheScreen) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Pump();
  const plat::Surface& screen = h.Screen();
  // The sample splash has a gold frame 20 pixels in from the edge.
  EXPECT_EQ(screen.pixel(22, 240), plat::rgb565(224, 184, 64));
  // This point lies outside the gold frame. Only a value other than 0 is asked for, which shows
  // that something was drawn there.
  EXPECT_NE(screen.pixel(10, 10), 0);
}

}  // namespace

namespace {

// A window whose handler fails on demand. One message id makes it throw, with sehKind choosing
// which type; everything else goes to the base class, so that it can be created and take its place
// under the frame as usual.
class Throwing : public plat::Window {
 public:
  bool sehKind = false;
  intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l) override {
    if (id == 0x8100) {
      if (sehKind) throw SEH_Exception{};
      throw std::runtime_error("boom");
    }
    return plat::Window::windowProc(id, w, l);
  }
};

TEST(MessageLoop, AnEscapingExceptionShowsItsMessageAndEndsTheProgram) {
  // The loop tells two kinds apart. An SEH_Exception is named in the text, while the
  // std::runtime_error falls to the general case, and its own "boom" appears neither in the box
  // nor in the expected debug line.
  struct Case {
    bool seh;
    const char* debug;
    const char* box;
  } cases[] = {
      {false, "catch (...)\n", "This application is dead and will now terminate. [caught (...)]"},
      {true, "catch (SEH_Exception e)\n", "This application is dead and will now terminate. [caught (SEH_Exception e)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debug);
    harness::GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Pump();
    Throwing bad;
    bad.sehKind = c.seh;
    ASSERT_TRUE(bad.create(h.frame(), {0, 0, 1, 1}, plat::style::Child));
    // Posted, not called directly: the throw has to happen while the message loop dispatches
    // inside Pump, since the catching is what is under test.
    bad.post(0x8100);
    h.Pump();
    EXPECT_TRUE(h.Finished());
    // The next lines take the last box, which is undefined on an empty list, so this check must
    // stop the test.
    ASSERT_FALSE(h.backend().messageBoxes().empty());
    EXPECT_EQ(h.backend().messageBoxes().back().text, c.box);
    EXPECT_EQ(h.backend().messageBoxes().back().caption, "");
    EXPECT_NE(h.system().capturedDebugOutput().find(c.debug), std::string::npos);
  }
}

TEST(Display, TheHeadlessScreenSavesAsAPicture) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Pump();
  std::string path = h.root() + "/screen.bmp";
  ASSERT_TRUE(h.SaveScreen(path));
  auto bytes = plat::readWholeFile(path);
  ASSERT_TRUE(bytes.has_value());
  plat::ByteReader r(*bytes);
  EXPECT_EQ(r.u16(), 0x4D42);  // "BM"
  // In a bitmap file the width stands at offset 18 and the height follows it, each as four bytes.
  r.seek(18);
  EXPECT_EQ(r.i32(), 640);
  EXPECT_EQ(r.i32(), 480);
  // 54 bytes of headers and 921600 of pixels make 921654. A row is 1920 bytes, already a multiple
  // of four, so no padding is added.
  EXPECT_EQ(bytes->size(), 54u + 640u * 480u * 3u);
}

}  // namespace

namespace {

TEST(Commands, TheAboutCommandShowsAModalBoxThatOkCloses) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  // Five seconds take the program past the four of the splash, so the command meets the front end.
  h.Advance(5000);
  bool shown = false, frameDisabled = false;
  // The command does not return until the box closes, so the test has no turn of its own
  // meanwhile. The observer is called as the box's loop dispatches messages, and the look at the
  // frame and the click have to be made from there.
  h.system().setDispatchObserver([&](const plat::Message&) {
    plat::Window* w = nullptr;
    for (plat::Window* child : h.frame()->children())
      if (child->title() == "About Veyra") w = child;
    // Messages keep coming after the first sight of the box; the flag keeps the click to one.
    if (shown || w == nullptr) return;
    shown = true;
    // Must be read now: once the box has closed, the frame is enabled again.
    frameDisabled = !h.frame()->isEnabled();
    // The player presses OK once the box is up.
    auto* about = static_cast<CAboutDlg*>(w);
    // The button's rectangle is in the box's coordinates and the input is in the screen's, hence
    // the conversion. Five pixels in from the corner is inside the button and off its edge.
    plat::Rect ok = about->OkButtonRect();
    h.system().inputMouseButton(0, true, about->clientToScreen({ok.left + 5, ok.top + 5}));
  });
  h.system().post({h.frame()->handle(), plat::msg::Command, res::kCommandAppAbout, 0});
  h.Step();  // the command runs the box's own loop: frames go on, then it takes the click
  EXPECT_TRUE(shown);
  EXPECT_TRUE(frameDisabled) << "the frame is disabled while the box is up";
  EXPECT_TRUE(h.frame()->isEnabled());
  EXPECT_FALSE(h.Finished());
  // The observer refers to local variables that are destroyed before the harness, so it is taken
  // off while they still exist.
  h.system().setDispatchObserver(nullptr);
}

TEST(Commands, TheAboutBoxShowsTheProgramsIconBesideItsVersion) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  bool shown = false;
  // Starts at -1 so that a 0 at the end can only come from a comparison that was made.
  int iconPixelsWrong = -1;
  int textPixels = 0;
  h.system().setDispatchObserver([&](const plat::Message&) {
    CAboutDlg* about = nullptr;
    for (plat::Window* child : h.frame()->children())
      if (child->title() == "About Veyra") about = static_cast<CAboutDlg*>(child);
    if (shown || about == nullptr) return;
    shown = true;
    const plat::Surface& screen = h.display().screen();
    const plat::Rect icon = about->IconRect();
    const plat::Point origin = about->clientToScreen({icon.left, icon.top});
    const auto& pixels = res::ProgramIcon();
    iconPixelsWrong = 0;
    // The icon's pixels are stored row by row, so point x, y is at y * width + x. Each one must
    // match the screen exactly, which also catches an icon that is shifted or scaled.
    for (int32_t y = 0; y < icon.height(); ++y)
      for (int32_t x = 0; x < icon.width(); ++x)
        if (screen.pixel(origin.x + x, origin.y + y) != pixels[static_cast<size_t>(y * icon.width() + x)]) ++iconPixelsWrong;
    // The version's text stands to the right of the icon, above the OK button.
    const plat::Rect ok = about->OkButtonRect();
    // The area keeps 4 pixels clear of the icon and 10 of the right edge, and ends above the
    // button, so that the button's own label is not counted.
    for (int32_t y = icon.top; y < ok.top; ++y)
      for (int32_t x = icon.right + 4; x < about->clientRect().right - 10; ++x) {
        const plat::Point p = about->clientToScreen({x, y});
        if (screen.pixel(p.x, p.y) == plat::rgb565(250, 250, 250)) ++textPixels;
      }
    h.system().inputMouseButton(0, true, about->clientToScreen({ok.left + 5, ok.top + 5}));
  });
  h.system().post({h.frame()->handle(), plat::msg::Command, res::kCommandAppAbout, 0});
  h.Step();
  h.system().setDispatchObserver(nullptr);
  ASSERT_TRUE(shown);
  EXPECT_EQ(iconPixelsWrong, 0) << "the whole icon, as it is";
  // The count proves that text of this colour stands there, not what it says.
  EXPECT_GT(textPixels, 20) << "SLT Beta Version";
}

TEST(Commands, TheAboutBoxTakesItsOwnKeysBeforeTheFramesAccelerators) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  bool pressed = false;
  // Counts the messages seen with the box still up after Enter. A count below 50 means that the
  // key closed it; at 50 the button is clicked instead, and the test fails without hanging.
  int waited = 0;
  std::vector<uint32_t> commands;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    // Recorded before the box is looked for, so that a command reaching the frame after the box
    // has gone is caught as well.
    if (m.id == plat::msg::Command) commands.push_back(m.w);
    CAboutDlg* about = nullptr;
    for (plat::Window* child : h.frame()->children())
      if (child->title() == "About Veyra") about = static_cast<CAboutDlg*>(child);
    if (about == nullptr) return;
    if (!pressed) {
      pressed = true;
      // Enter is also an accelerator of the frame; with the box up it is the box's.
      h.system().inputKey(plat::vk::Return, true);
    } else if (++waited == 50) {
      // The box did not take its key: close it by its button, so that the test ends.
      plat::Rect ok = about->OkButtonRect();
      h.system().inputMouseButton(0, true, about->clientToScreen({ok.left + 5, ok.top + 5}));
    }
  });
  h.system().post({h.frame()->handle(), plat::msg::Command, res::kCommandAppAbout, 0});
  h.Step();
  EXPECT_TRUE(pressed);
  EXPECT_LT(waited, 50) << "Enter closed the box";
  // The list holds the test's own command and nothing more. If the frame's accelerators had seen
  // Enter first, a second command would be in it.
  EXPECT_EQ(commands, (std::vector<uint32_t>{res::kCommandAppAbout})) << "and sent the frame no command";
  h.system().setDispatchObserver(nullptr);
}

TEST(Commands, FileCommandsDoNothing) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  for (uint32_t id : {res::kCommandFileNew, res::kCommandFileOpen, res::kCommandPrintSetup})
    EXPECT_TRUE(h.app().OnCommand(id));
  // An id the program does not know answers false, which shows that the true above means handled
  // and is not given to every id.
  EXPECT_FALSE(h.app().OnCommand(12345));
}

}  // namespace
