// SIGTERM and SIGINT: every wait ends by the quit message, message boxes return, and a program
// that does not end in time is ended only once its file write has finished.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Termination.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"

namespace {

using namespace std::chrono_literals;

enum class Wait { MainLoop, ModalLoop, MessageBox };

struct Case {
  const char* name;
  int signal;
  Wait wait;
  uint32_t boxFlags = plat::mb::Ok;
  int boxAnswer = plat::mb::AnswerOk;  // the Escape button's
};

// The program's own loop: dispatch what comes, sleep while nothing does, stop at the quit.
plat::Message runMainLoop(plat::System& system) {
  plat::Message m;
  for (;;) {
    if (!system.get(m)) {
      system.waitForWork(-1);
      continue;
    }
    if (m.id == plat::msg::Quit) return m;
    system.dispatch(m);
  }
}

TEST(TerminationTest, ASignalEndsEveryWaitAndTheLoopsQuitWithTheSignalsExitCode) {
  const Case cases[] = {
      {"main loop, SIGTERM", SIGTERM, Wait::MainLoop},
      {"main loop, SIGINT", SIGINT, Wait::MainLoop},
      {"modal loop, SIGTERM", SIGTERM, Wait::ModalLoop},
      {"modal loop, SIGINT", SIGINT, Wait::ModalLoop},
      {"yes/no box, SIGTERM", SIGTERM, Wait::MessageBox, plat::mb::YesNo, plat::mb::AnswerNo},
      {"OK/Cancel box, SIGINT", SIGINT, Wait::MessageBox, plat::mb::OkCancel | plat::mb::IconQuestion,
       plat::mb::AnswerCancel},
      {"OK box, SIGTERM", SIGTERM, Wait::MessageBox, plat::mb::Ok | plat::mb::IconStop, plat::mb::AnswerOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::TerminationHandlers handlers(0ms);  // never forced: this process is the test's
    ASSERT_TRUE(handlers.installed());
    plat::HeadlessBackend backend({.virtualTime = false});
    backend.holdMessageBoxes(true);
    plat::System system(backend);
    plat::Window window;
    ASSERT_TRUE(window.create(nullptr, {0, 0, 10, 10}, plat::style::Visible));
    system.dispatchAll();

    // Signals only once the wait really sleeps; a wait that ignores the signal is released by
    // hand after a generous bound, so the fault fails the test instead of hanging it.
    std::atomic<bool> ended{false};
    std::atomic<bool> released{false};
    std::thread signaller([&] {
      while (backend.sleepers() == 0 && !ended) std::this_thread::yield();
      if (ended) return;  // it never slept: the checks below fail
      std::raise(c.signal);
      auto until = std::chrono::steady_clock::now() + 10s;
      while (!ended && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
      if (ended) return;
      released = true;
      system.postQuit(0);
      backend.answerHeldBoxes(plat::mb::AnswerYes);
    });

    plat::Message quit{};
    int answer = -1;
    switch (c.wait) {
      case Wait::MainLoop:
        quit = runMainLoop(system);
        break;
      case Wait::ModalLoop:
        EXPECT_FALSE(system.runModalLoop([] { return false; })) << "ends by the quit message";
        quit = runMainLoop(system);  // which it leaves for the outer loop
        break;
      case Wait::MessageBox:
        answer = system.messageBox("Shall we?", "Saltreach", c.boxFlags);
        break;
    }
    ended = true;
    signaller.join();
    EXPECT_FALSE(released) << "the wait ignored the signal";
    EXPECT_TRUE(plat::terminationRequested());
    EXPECT_EQ(plat::terminationSignal(), c.signal);

    if (c.wait == Wait::MessageBox) {
      EXPECT_EQ(answer, c.boxAnswer);
      // A box asked for once the program is ending is not shown and answers the same way.
      EXPECT_EQ(system.messageBox("And now?", "Saltreach", c.boxFlags), c.boxAnswer);
      EXPECT_EQ(backend.messageBoxes().size(), 1u);
      EXPECT_TRUE(system.get(quit)) << "the quit message waits";
    }
    EXPECT_EQ(quit.id, plat::msg::Quit);
    EXPECT_EQ(quit.w, static_cast<uint32_t>(128 + c.signal));
    plat::Message m;
    EXPECT_FALSE(system.get(m) && m.id == plat::msg::Quit) << "one quit message per signal";
  }
  EXPECT_FALSE(plat::terminationRequested()) << "removing the handlers forgets the request";
}

TEST(TerminationTest, AProgramThatDoesNotEndInTimeIsEndedOnceItsWriteHasFinished) {
  // The child is forked before it starts any thread of its own.
  const std::string file = harness::MakeTempFolder("termination") + "/Roster.dat";
  EXPECT_EXIT(
      {
        plat::TerminationHandlers handlers(20ms);
        {
          plat::FileWriteInProgress writing;
          std::raise(SIGTERM);
          // Far past the grace period, still writing.
          std::this_thread::sleep_for(300ms);
          plat::writeFileAtomic(file, std::string_view("every captain"));
        }
        // A program busy for ever, never looking at the request.
        for (;;) std::this_thread::sleep_for(1s);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "Not ended in time after signal 15");
  auto bytes = plat::readWholeFile(file);
  ASSERT_TRUE(bytes.has_value()) << "the write was cut short";
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "every captain");
  EXPECT_EQ(plat::listFiles(plat::parentFolder(file)), std::vector<std::string>{"Roster.dat"}) << "no temporary file is left";
}

}  // namespace
