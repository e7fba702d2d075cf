// The main frame on the virtual clock: the two timers, the folded draw loop, pause and resume,
// hover counting and closing.
#include <gtest/gtest.h>

#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/VeyraApp.h"
#include "base/VeyraMessage.h"
#include "windows/DialogBase.h"
#include "frontend/GameMenuWnd.h"
#include "platform/System.h"
#include "platform/Timers.h"
#include "resources/Resources.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "tests/harness/GameHarness.h"

namespace {

// Drives the main frame with posted messages and a clock that moves when the test moves it, then
// compares frame and tick counters, timer flags, capture, cursor clip and dispatched messages with
// what should have happened. Posting just queues; Step, Pump or Advance is what gets a message
// handled, so several messages can be lined up and meet the frame together. The process flags
// ticking and rendering are shared state that the pause and resume messages switch and the timer
// chains obey. Tests start past the splash with the front end open and the network rule off, and
// those that need a network game, a world or a router set them up themselves.
struct FrameFixture : ::testing::Test {
  harness::GameHarness h;
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // past the splash, into the front end
    h.game().Rules().networkGame = false;
  }
  CMainFrame& frame() { return *h.frame(); }
};

TEST_F(FrameFixture, TenQueuedDrawsBehindATickGiveTheTickThenOneFrame) {
  h.process().ticking = 1;
  h.process().rendering = 1;
  std::vector<uint32_t> dispatched;
  h.system().setDispatchObserver([&](const plat::Message& m) { dispatched.push_back(m.id); });
  // Start-up may already have ticked or drawn, so the tests take the counters first and compare
  // differences.
  uint32_t ticks = h.game().TicksProcessed();
  uint32_t frames = frame().FramesDrawn();
  h.Post(CMD_TICK);
  for (int i = 0; i < 10; ++i) h.Post(CMD_RENDER);
  // One Step must be enough for both: the queued tick is dispatched and the ten draws behind it
  // shrink to a single frame.
  h.Step();
  EXPECT_EQ(h.game().TicksProcessed(), ticks + 1);
  EXPECT_EQ(frame().FramesDrawn(), frames + 1);
  EXPECT_EQ(h.game().flow.tickDone, 0) << "the frame ran after the tick";
  EXPECT_EQ(dispatched, (std::vector<uint32_t>{CMD_TICK})) << "queued draws are folded, never dispatched";
}

// The frame's own loop folds draws without dispatching them, so a draw taken by some other loop
// still needs a handler, or the picture would freeze behind a dialog.
TEST_F(FrameFixture, ADrawDispatchedByAnotherLoopReachesTheDrawHandler) {
  uint32_t frames = frame().FramesDrawn();
  h.Post(CMD_RENDER);
  h.system().dispatchAll();  // a dialog's modal loop dispatches everything
  EXPECT_EQ(frame().FramesDrawn(), frames + 1);
}

// The next timer is armed when a tick's work is done, not when it begins. A tick starting at 62
// works until 162 and the following one starts at 224, so the starts lie 62 + 100 = 162 ms apart.
TEST_F(FrameFixture, ASlowTickLengthensThePeriodInsteadOfQueueing) {
  std::vector<uint64_t> starts;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id != CMD_TICK) return;
    starts.push_back(h.clock().nowMs());
    h.clock().advance(100);  // the tick's work takes 100 ms
  });
  frame().StartTickTimer();
  h.Advance(1000);
  // Without three starts the loop below would compare too little, or nothing, and still pass.
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 162u);
}

TEST_F(FrameFixture, ClearingTheFlagBeforeTheTickIsHandledStopsTheChain) {
  frame().StartTickTimer();
  h.clock().advance(62);  // the timer posts its tick
  // Advancing the bare clock runs no message loop, so the tick is still queued when the flag
  // falls. The handler has to look at the flag when it handles the tick, not trust that it was set
  // when the timer posted.
  h.process().ticking = 0;
  uint32_t ticks = h.game().TicksProcessed();
  h.Pump();
  EXPECT_EQ(h.game().TicksProcessed(), ticks);
  EXPECT_EQ(frame().TickTimerId(), 0u) << "nothing was armed";
  // Eight periods of 62 ms fit in here, so a timer that had been armed after all would show itself
  // as a tick.
  h.Advance(500);
  EXPECT_EQ(h.game().TicksProcessed(), ticks);
}

// The second parameter is a set of bits: other tests send 2 for ticking alone and 4 to release the
// cursor clip, and 7 asks for everything at once. What the pause took away, capture and clip
// included, must come back with the resume.
TEST_F(FrameFixture, PauseAndResumeWithSevenStopAndRestartBothChainsAndTheCapture) {
  h.process().ticking = 1;
  plat::Window target;
  ASSERT_TRUE(target.create(h.frame(), {0, 128, 128, 480}, plat::style::Child | plat::style::Visible));
  target.setCapture();
  plat::Rect strip{20, 200, 21, 300};
  h.system().clipCursor(&strip);

  h.Post(PAUSE_GAME, 0, 7);
  h.Pump();
  EXPECT_EQ(h.process().ticking.load(), 0);
  EXPECT_EQ(h.process().rendering.load(), 0);
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_FALSE(h.system().cursorClipped());

  // Counted after the pause has been handled, so that frames drawn before it do not blur the
  // comparison.
  uint32_t frames = frame().FramesDrawn();
  h.Advance(500);
  EXPECT_EQ(frame().FramesDrawn(), frames) << "the pending draw timer expires without posting";

  h.Post(RESUME_GAME, 0, 7);
  h.Pump();
  EXPECT_EQ(h.process().ticking.load(), 1);
  EXPECT_EQ(h.process().rendering.load(), 1);
  EXPECT_EQ(h.system().capture(), &target);
  EXPECT_EQ(h.system().cursorClip(), strip);
  h.Advance(200);
  EXPECT_GT(frame().FramesDrawn(), frames);
}

// A clip as large as the 640 x 480 screen confines nothing, so the resume treats it as no clip,
// while the capture comes back as usual.
TEST_F(FrameFixture, AClipOfTheWholeScreenIsNotRestored) {
  plat::Window target;
  ASSERT_TRUE(target.create(h.frame(), {0, 0, 640, 480}, plat::style::Child | plat::style::Visible));
  target.setCapture();
  plat::Rect whole{0, 0, 640, 480};
  h.system().clipCursor(&whole);
  h.Post(PAUSE_GAME, 0, 4);
  h.Post(RESUME_GAME, 0, 4);
  h.Pump();
  EXPECT_EQ(h.system().capture(), &target);
  EXPECT_FALSE(h.system().cursorClipped());
}

// A resume that armed a second timer beside the pending one would double the game's speed. With
// ticks due at 62 and 124 and the pause at 100, the next 620 ms hold ten ticks for one chain and
// about twenty for two.
TEST_F(FrameFixture, AQuickPauseAndResumeKeepsOneTickChain) {
  frame().StartTickTimer();
  h.Advance(100);
  h.Post(PAUSE_GAME, 0, 2);
  h.Post(RESUME_GAME, 0, 2);  // within the period: the first timer is still pending
  h.Pump();
  uint32_t before = h.game().TicksProcessed();
  h.Advance(62 * 10);
  EXPECT_EQ(h.game().TicksProcessed() - before, 10u);
}

TEST_F(FrameFixture, TheGameTimerCommandPausesAndResumesThroughTheRouter) {
  CGame& game = h.game();
  // This object lives on the stack while the game holds its address, so the player pointers must
  // be cleared before the test ends.
  CMobileObject launch(5, kClassLaunch, 0, 0, false);
  game.SetPlayerShipPointers(nullptr, nullptr, &launch);
  game.flow.state = kStateSeaView;
  game.CreateRouter(false);
  h.process().ticking = 1;
  h.process().rendering = 1;
  std::vector<plat::Message> seen;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == PAUSE_GAME || m.id == RESUME_GAME) seen.push_back(m);
  });
  auto command = [&] {
    h.Post(plat::msg::Command, res::kCommandGameTimer);
    h.Pump();
  };

  command();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, static_cast<uint32_t>(PAUSE_GAME));
  // The high word names the player's mobile, here the launch with id 5.
  EXPECT_EQ(seen[0].w, 5u << 16);
  EXPECT_EQ(seen[0].l, 7u) << "picture, ticking and, while drawing, drawing";
  EXPECT_EQ(h.process().ticking.load(), 0);
  EXPECT_EQ(h.process().rendering.load(), 0);

  command();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].id, static_cast<uint32_t>(RESUME_GAME));
  EXPECT_EQ(seen[1].l, 7u) << "drawing was stopped, so it restarts too";
  EXPECT_EQ(h.process().ticking.load(), 1);
  EXPECT_EQ(h.process().rendering.load(), 1);

  // Refused while the yes/no dialog is up, in a network game and without a player mobile.
  auto* yesNo = new CDialogBase;
  // Create is told which slot to clear when the window goes, but the caller stores the pointer in
  // it. The dialog deletes itself with its window, so yesNo must not be used after destroyWindow.
  ASSERT_TRUE(yesNo->Create(158, &frame(), &frame().yesNoDlg));
  frame().yesNoDlg = yesNo;
  command();
  EXPECT_EQ(seen.size(), 2u) << "the yes/no dialog owns the pause while it is up";
  yesNo->destroyWindow();
  ASSERT_EQ(frame().yesNoDlg, nullptr);
  // Each obstacle is removed before the next is tried, so that a refusal has one possible cause.
  game.Rules().networkGame = true;
  command();
  EXPECT_EQ(seen.size(), 2u);
  game.Rules().networkGame = false;
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  command();
  EXPECT_EQ(seen.size(), 2u);
  // The observer refers to the local vector, so it is taken off before that vector goes.
  h.system().setDispatchObserver(nullptr);
  h.process().ticking = 0;
}

TEST_F(FrameFixture, ANetworkPauseFromAnotherPlayerIsIgnored) {
  CGame& game = h.game();
  game.Rules().networkGame = true;
  // Slot 2 is the local player. The pause carries the sender's index in its high word: 3 is
  // somebody else and is ignored, 2 is obeyed.
  game.SetPlayerSlot(2, 77, true, 0x11);
  h.process().ticking = 1;
  h.Post(PAUSE_GAME, 3u << 16, 2);
  h.Pump();
  EXPECT_EQ(h.process().ticking.load(), 1);
  h.Post(PAUSE_GAME, 2u << 16, 2);
  h.Pump();
  EXPECT_EQ(h.process().ticking.load(), 0);
}

TEST_F(FrameFixture, HoverCountRisesWhileTheCursorStandsStill) {
  h.game().options.word |= GameOptions::kToolTips;
  h.system().inputMouseMove({300, 200});
  h.Pump();
  frame().RenderFrame();  // the first frame at the new point resets the count
  EXPECT_EQ(frame().HoverCount(), 0);
  for (int i = 0; i < 9; ++i) frame().RenderFrame();
  EXPECT_EQ(frame().HoverCount(), 9);
  // There is no Pump before the next frame: RenderFrame itself must notice that the cursor moved,
  // even by one pixel.
  h.system().inputMouseMove({301, 200});
  frame().RenderFrame();
  EXPECT_EQ(frame().HoverCount(), 0);
}

TEST_F(FrameFixture, ClosingEndsTheProgramCleanly) {
  h.RequestClose();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(h.app().ExitCode(), 0);
  EXPECT_EQ(h.process().ticking.load(), 0);
  EXPECT_FALSE(h.display().open());
}

// Deleted dialogs cannot be asked anything, so their destructors count here. The count outlives a
// test and is set to zero at the start.
int gDialogsDeleted = 0;
struct CountedDialog : CDialogBase {
  ~CountedDialog() override { ++gDialogsDeleted; }
};

TEST_F(FrameFixture, ClosingTheFrameClosesItsDialogsAndClearsTheirSlots) {
  gDialogsDeleted = 0;
  CMainFrame& f = frame();
  for (plat::Window** slot : {&f.tradeWithPortDlg, &f.tradeWithShipDlg, &f.lootDlg, &f.yesNoDlg}) {
    auto* dialog = new CountedDialog;
    ASSERT_TRUE(dialog->Create(158, &f, slot));
    *slot = dialog;
  }
  // The front end is a window of the frame too, but not one of its dialogs.
  EXPECT_TRUE(f.IsOwnDialog(f.yesNoDlg->handle()));
  EXPECT_FALSE(f.IsOwnDialog(h.game().FrontEnd()->handle()));
  h.RequestClose();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(gDialogsDeleted, 4) << "every dialog deletes itself with its window";
  // The slots are read after the close, which needs the frame object to outlive its window.
  for (plat::Window* slot : {f.tradeWithPortDlg, f.tradeWithShipDlg, f.lootDlg, f.yesNoDlg}) EXPECT_EQ(slot, nullptr);
}

TEST_F(FrameFixture, ClosingARunningNetworkGameAbandonsTheShipInstead) {
  CGame& game = h.game();
  game.Rules().networkGame = true;
  game.flow.state = kStateSeaView;
  game.CreateRouter(false);
  game.SetPlayerSlot(3, 1, true, 0);
  std::vector<plat::Message> seen;
  h.system().setDispatchObserver([&](const plat::Message& m) { seen.push_back(m); });
  h.RequestClose();
  EXPECT_FALSE(h.Finished());
  EXPECT_TRUE(h.display().open());
  // Without this flag a run that dispatched no such message would skip the checks in the loop and
  // pass.
  bool abandoned = false;
  for (const plat::Message& m : seen) {
    if (m.id == ABANDON_SHIP) {
      abandoned = true;
      EXPECT_EQ(m.w, 3u << 16) << "without a ship the local player's index is named";
      EXPECT_EQ(m.l, 0x7FFFFFFFu);
    }
  }
  EXPECT_TRUE(abandoned);
}

TEST_F(FrameFixture, InFullScreenTheFrameComingBackWithTheFrontEndNeitherMinimisesNorSwitchesModes) {
  h.game().options.word = GameOptions::kFullScreen;
  ASSERT_NE(h.game().FrontEnd(), nullptr);
  const size_t modes = h.display().modeChanges().size();
  // The program becomes active: the frame hands the activation on to its front end.
  h.system().inputActivation(true);
  h.Pump();
  EXPECT_FALSE(h.display().minimized());
  EXPECT_EQ(h.display().modeChanges().size(), modes) << "the front end is one of the frame's own windows";
  EXPECT_EQ(h.system().focus(), h.game().FrontEnd());
  // Going away to another program minimises the frame; coming back restores the mode once.
  h.system().inputActivation(false);
  h.Pump();
  EXPECT_TRUE(h.display().minimized());
  // The desktop's mode differs from the game's 640 x 16 bit, so coming back needs a real mode
  // change, and exactly one.
  h.display().setCurrentMode({1024, 768, 32});  // the desktop's own while the game is away
  h.system().inputActivation(true);
  h.Pump();
  EXPECT_FALSE(h.display().minimized());
  ASSERT_EQ(h.display().modeChanges().size(), modes + 1);
  EXPECT_EQ(h.display().modeChanges().back().width, 640);
  EXPECT_EQ(h.display().modeChanges().back().bitsPerPixel, 16);
}

TEST_F(FrameFixture, KeyKReachesTheGameObjectThroughTheFramesCommandRoute) {
  CGame& game = h.game();
  game.DestroyFrontEnd();  // as a game's start closes it: while it is open, every key is its own
  game.CreateWorld();
  game.CreateRouter(false);
  auto* ship = new CMobileWithSails("Captain Reed", "Tern", game.Mobiles()->NewId(), kClassMerchantSmall, 1, 1, false, 0);
  ASSERT_TRUE(game.Mobiles()->AddMobile(ship));
  std::vector<plat::Message> seen;
  h.system().setDispatchObserver([&](const plat::Message& m) { seen.push_back(m); });
  auto cuts = [&] {
    size_t n = 0;
    for (const plat::Message& m : seen) n += m.id == CUT_GRAPPLING_LINE ? 1 : 0;
    return n;
  };
  h.PressKey('K');
  EXPECT_EQ(cuts(), 0u) << "without a player's sail ship the game does nothing";
  game.SetPlayerShipPointers(nullptr, ship, nullptr);
  h.PressKey('K');
  ASSERT_EQ(cuts(), 1u) << "the accelerator's command went frame, application, game";
  // Reading the last message also demands that nothing else is dispatched after the cut.
  EXPECT_EQ(seen.back().w, static_cast<uint32_t>(ship->GetId()) << 16);
  EXPECT_EQ(seen.back().l, 0x7FFFFFFFu);
  frame().send(plat::msg::Command, res::kCommandCutGrapplingLine, 0);
  h.Pump();
  EXPECT_EQ(cuts(), 2u) << "the command itself, from a menu";
  h.PressKey('Q');
  EXPECT_EQ(cuts(), 2u) << "a key of no accelerator is no command";
  h.system().setDispatchObserver(nullptr);
}

// With seed 1, 41 and 18467 are the first two numbers of the Windows C runtime's rand. Peers that
// fill their tables from the same seed get the same table, and the cursor at 0 means nothing has
// been drawn from it yet.
TEST_F(FrameFixture, RandomSeedFillsTheTableFromTheTableGenerator) {
  h.Post(RANDOM_SEED, 0, 1);
  h.Pump();
  EXPECT_EQ(h.game().Random().Cursor(), 0);
  EXPECT_EQ(h.game().Random().Entry(0), 41);
  EXPECT_EQ(h.game().Random().Entry(1), 18467);
}

}  // namespace
