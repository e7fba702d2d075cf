// The start-up splash as the player closes it, by its timer, any mouse button or Space, through
// the platform's input queue; and windows that delete themselves once their handler is over.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "windows/SelfDeletingWnd.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr plat::Point kOnSplash{320, 240};

// Ways the player meets the splash, each queued before the program looks at its queue.
struct Way {
  const char* what;
  bool atOnce;  // closes the splash before its timer
  // Queues its input without pumping, so everything one way sends is already waiting when the
  // splash handles the first message.
  std::function<void(plat::System&)> input;
};

// Press and release at the same point; 0, 1 and 2 are the left, right and middle buttons.
void Button(plat::System& s, int button) {
  s.inputMouseButton(button, true, kOnSplash);
  s.inputMouseButton(button, false, kOnSplash);
}

void Space(plat::System& s) {
  s.inputKey(plat::vk::Space, true);
  s.inputKey(plat::vk::Space, false);
}

// Each way gets a fresh game. A dispatch observer counts the message that continues the start-up
// and notes, when it comes, whether the splash has gone. Ways with several inputs check that those
// left in the queue don't continue it again.
TEST(StartUpSplash, EveryWayOfClosingItContinuesTheStartUpOnceAfterItsHandler) {
  const Way ways[] = {
      {"its timer", false, [](plat::System&) {}},
      {"the left button", true, [](plat::System& s) { Button(s, 0); }},
      {"the right button", true, [](plat::System& s) { Button(s, 1); }},
      {"the middle button", true, [](plat::System& s) { Button(s, 2); }},
      {"Space", true, Space},
      {"Space and a click at once", true,
       [](plat::System& s) {
         Space(s);
         Button(s, 0);
       }},
      {"every button, then Space twice", true,
       [](plat::System& s) {
         for (int b = 0; b < 3; ++b) Button(s, b);
         Space(s);
         Space(s);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    harness::GameHarness h;
    // The intro movie counts the start-ups that went on.
    h.game().settings.movieFolders[0] = h.root() + "/M1/";
    // Belongs to the folder in the same slot, 0; both are set before the start so that the intro
    // is found there.
    h.game().settings.movieSourceAvailable[0] = 1;
    harness::WriteFlatMovie(h.root() + "/M1/intro.avi", 0.3, 0x07E0);
    ASSERT_TRUE(h.Start());
    h.Pump();
    plat::Window* splash = h.process().currentSplash;
    ASSERT_NE(splash, nullptr);
    // Kept because the splash deletes itself: its pointer can't be used after closing, while a
    // handle can still be looked up.
    const plat::WindowHandle splashHandle = splash->handle();

    int continued = 0;
    // Starts true and is only ever and-ed, so a single early continuation makes it false for good.
    bool splashGoneFirst = true;
    bool frontEndBeforeContinuing = false;
    // Holds handles, so the many messages one movie window receives count as one movie.
    std::set<plat::WindowHandle> movies;
    h.system().setDispatchObserver([&](const plat::Message& m) {
      if (const plat::Window* target = h.system().find(m.window); target != nullptr && target->title() == "MovieWnd")
        movies.insert(m.window);
      if (m.id != kMsgContinueStartUp) {
        // A front end seen before the first continue message means that something else opened it.
        if (continued == 0 && h.game().FrontEnd() != nullptr) frontEndBeforeContinuing = true;
        return;
      }
      ++continued;
      splashGoneFirst = splashGoneFirst && h.process().currentSplash == nullptr &&
                        h.system().find(splashHandle) == nullptr;
    });
    way.input(h.system());
    h.Pump();
    // No time has been advanced since the input, so only the ways that don't wait for the timer
    // may have reached the front end.
    EXPECT_EQ(h.game().FrontEnd() != nullptr, way.atOnce);
    // Also run for the ways that closed at once: a timer left running would fire here and continue
    // the start-up a second time.
    h.Advance(10000);  // the timer's time and more
    // The observer holds references to the locals above, which are destroyed before the harness,
    // so it must be removed before this scope ends.
    h.system().setDispatchObserver(nullptr);

    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(splashGoneFirst) << "the splash had closed and gone before the start-up went on";
    EXPECT_FALSE(frontEndBeforeContinuing) << "the front end opened only from the posted message";
    EXPECT_EQ(movies.size(), 1u) << "the intro played once";
    EXPECT_NE(h.game().FrontEnd(), nullptr);
    EXPECT_EQ(h.game().flow.state, kStateFrontEnd);
  }
}

// No time passes and no input is sent, so the splash is still open when the close request arrives.
TEST(StartUpSplash, ASplashStillOpenWhenTheProgramEndsGoesWithoutGoingOn) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Pump();
  ASSERT_NE(h.process().currentSplash, nullptr);
  h.RequestClose();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(h.process().currentSplash, nullptr) << "it went with the frame";
  EXPECT_EQ(h.game().FrontEnd(), nullptr);
}

// --- Windows that delete themselves --------------------------------------------------------------

// What a test window's life left behind, kept outside the window.
struct Trace {
  int gone = 0;
  bool deleted = false;
  bool deletedInsideHandler = false;
};

// Reports its own deletion and closes itself from a click handler, so the tests can see which of
// the two ends first.
class ClosingWnd : public CSelfDeletingWnd {
 public:
  explicit ClosingWnd(Trace& trace) : trace_(trace) {}
  ~ClosingWnd() override {
    trace_.deleted = true;
    // Done here, while this class's part of the object still exists; in a base destructor, virtual
    // calls would no longer reach this class.
    DestroyBeforeDelete();
  }
  // Makes the window its own owner: with this handler set it deletes itself once closed, and
  // without it the maker has to delete it.
  void LetGo() {
    SetOnGone([this](plat::Window& gone) {
      if (&gone == this) ++trace_.gone;
    });
  }

 protected:
  const plat::MessageMap* messageMap() const override {
    static const plat::MessageMapEntry kEntries[] = {plat::on<&ClosingWnd::OnClick>(plat::msg::LButtonDown)};
    static const plat::MessageMap kMap{nullptr, kEntries};
    return &kMap;
  }

 private:
  intptr_t OnClick(uint32_t, uint32_t) {
    destroyWindow();
    // Still this window's handler: the object must be there until it returns.
    trace_.deletedInsideHandler = trace_.deleted;
    return 0;
  }

  // The trace must outlive the window, because the tests read it after the window is deleted.
  Trace& trace_;
};

TEST(SelfDeletingWindow, GoesOnceAfterTheHandlerThatClosedItOrAtOnceFromOutside) {
  const struct {
    const char* what;
    bool letGo;
    bool closeFromHandler;
    bool deleted;  // by itself
  } cases[] = {
      {"closed by its own handler", true, true, true},
      {"closed from outside", true, false, true},
      {"kept by its maker", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::HeadlessBackend backend;
    plat::System system{backend};
    plat::Window parent;
    ASSERT_TRUE(parent.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
    Trace trace;
    auto* w = new ClosingWnd(trace);
    ASSERT_TRUE(w->create(&parent, {0, 0, 100, 100}, plat::style::Child | plat::style::Visible));
    if (c.letGo) w->LetGo();
    // Taken before closing, since w may be dangling afterwards.
    const plat::WindowHandle handle = w->handle();
    // Dispatched directly, not queued, so the handler has returned by the checks below and the
    // deletion must already have followed.
    if (c.closeFromHandler) system.dispatch({handle, plat::msg::LButtonDown, 0, 0});
    else w->destroyWindow();
    EXPECT_EQ(system.find(handle), nullptr);
    EXPECT_FALSE(trace.deletedInsideHandler);
    EXPECT_EQ(trace.gone, c.letGo ? 1 : 0);
    EXPECT_EQ(trace.deleted, c.deleted);
    // Only the window kept by its maker is still there to delete; for the others this would be a
    // second delete.
    if (!c.deleted) delete w;
    EXPECT_TRUE(trace.deleted);
    EXPECT_EQ(trace.gone, c.letGo ? 1 : 0) << "the owner heard once";
  }
}

TEST(SelfDeletingWindow, DeletedByItsMakerWhileOpenTheOwnerHearsOnceAndNothingIsDeletedTwice) {
  plat::HeadlessBackend backend;
  plat::System system{backend};
  Trace trace;
  auto* w = new ClosingWnd(trace);
  ASSERT_TRUE(w->create(nullptr, {0, 0, 100, 100}, plat::style::Visible));
  w->LetGo();
  // The window is still open, so the destructor closes it; the owner hears of that once, and the
  // closing must not start another delete.
  delete w;
  EXPECT_EQ(trace.gone, 1);
  EXPECT_TRUE(trace.deleted);
}

}  // namespace
