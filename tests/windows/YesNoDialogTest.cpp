// The yes/no dialog through the event queue: Escape at sea asks whether to abandon ship, No lets
// the game go on and Yes abandons it; each Go Pirate command asks its variant and Yes deserts
// to the pirates; an open dialog is only brought to the top. A BMP of each question is written
// in the test folder.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "platform/Keys.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"
#include "windows/YesNoDialog.h"

namespace {

// The dialog's place over the sea view in a 640 x 480 frame, and its buttons' middles there.
constexpr plat::Point kDialogAt{240, 96};
// The middles are a quarter and three quarters across the 288-pixel dialog, 240 down: Yes at (240
// + 72, 96 + 240) = (312, 336) on the screen, No at (456, 336).
constexpr plat::Point kYes{kDialogAt.x + 72, kDialogAt.y + 240};
constexpr plat::Point kNo{kDialogAt.x + 216, kDialogAt.y + 240};

// Each sea test calls AtSea first, which starts the mission and then records the three message
// kinds in seen. Tests read seen by index, so the order of dispatch is part of what they check.
struct YesNo : harness::CampaignFixture {
  std::vector<plat::Message> seen;  // the pause, resume and abandon messages, in order
  std::string folder = harness::MakeTempFolder("dialogs");

  // A campaign mission at sea, ticking.
  void AtSea(int32_t side) {
    Play(side, 4);
    game.flow.loading = 0;
    game.ShowSeaView();
    ASSERT_EQ(game.flow.state, kStateSeaView);
    ASSERT_NE(game.PlayerMobile(), nullptr);
    ASSERT_EQ(h.process().ticking.load(), 1);
    h.Advance(4 * CMainFrame::kTickDelayMs);  // the sea drawn behind the question
    // Set last, so that nothing dispatched while the mission starts is recorded and seen holds
    // only what the test itself causes.
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == PAUSE_GAME || m.id == RESUME_GAME || m.id == ABANDON_SHIP) seen.push_back(m);
    });
  }
  // The observer captures this fixture, so it is taken off before the base ends the game;
  // otherwise messages sent during the teardown would still be added to seen.
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    CampaignFixture::TearDown();
  }
  // Null when the slot is empty and also when it holds some other type of window. Checks that the
  // slot itself was cleared therefore read h.frame()->yesNoDlg.
  CDlgYesNo* Dialog() { return dynamic_cast<CDlgYesNo*>(h.frame()->yesNoDlg); }
  // The w value the messages carry for the player's ship: its mobile id in the upper 16 bits, so
  // id 5 gives 0x00050000.
  uint32_t First() const { return static_cast<uint32_t>(game.PlayerMobileId()) << 16; }
  // Moves without pressing, and pumps so that the dialog has handled the move before the test
  // looks at its buttons.
  void Point(plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
  }
  // The dialog's question stands on the screen where it was placed.
  void ExpectShown(const std::string& name) {
    ASSERT_NE(Dialog(), nullptr);
    const CDib& picture = Dialog()->Background();
    // The picture must have its bits before a pixel address in it is read below.
    ASSERT_NE(picture.bits(), nullptr) << name << ": the sample has its picture";
    const plat::Surface& screen = h.Screen();
    // One sample point stands for the whole picture: (144, 20) in the dialog is (384, 116) on the
    // screen.
    EXPECT_EQ(screen.pixel(kDialogAt.x + 144, kDialogAt.y + 20), *picture.GetPixelAddress(144, 20)) << name;
    EXPECT_TRUE(h.SaveScreen(folder + "/" + name + ".bmp")) << name;
  }
};

TEST_F(YesNo, EscapeAtSeaAsksNoClosesItAndTheGameGoesOn) {
  AtSea(0);
  h.PressKey(plat::vk::Escape);
  CDlgYesNo* dialog = Dialog();
  ASSERT_NE(dialog, nullptr) << "Escape asks whether to abandon ship";
  EXPECT_EQ(dialog->Mode(), CDlgYesNo::kAbandonShip);
  // The dialog is 288 pixels square, so its edges lie at 240, 96, 528 and 384.
  EXPECT_EQ(dialog->rect(), (plat::Rect{kDialogAt.x, kDialogAt.y, kDialogAt.x + 288, kDialogAt.y + 288}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, static_cast<uint32_t>(PAUSE_GAME));
  EXPECT_EQ(seen[0].w, First());
  EXPECT_EQ(seen[0].l, 3u) << "single player: ticks and frames stop";
  EXPECT_EQ(h.process().ticking.load(), 0);
  ExpectShown("yes-no-abandon-ship");

  // A second Escape and Enter leave it as it is; Escape only brings it to the top again.
  h.windows().SeaView()->bringToTop();
  h.PressKey(plat::vk::Escape);
  h.PressKey(plat::vk::Return);
  EXPECT_EQ(Dialog(), dialog) << "still the one dialog";
  // The sea view was raised just before the second Escape, so the dialog is the front child only
  // if that key press raised it again.
  EXPECT_EQ(h.frame()->children().front(), dialog) << "brought to the top";
  EXPECT_EQ(seen.size(), 1u) << "no second pause";

  // The pointer over No shows its hover picture; the press closes the dialog.
  Point(kNo);
  EXPECT_EQ(dialog->NoButton().Shown(), dialog->NoButton().Picture(1));
  // Picture 0 is the plain look, so only the button under the pointer has changed.
  EXPECT_EQ(dialog->YesButton().Shown(), dialog->YesButton().Picture(0));
  h.Click(kNo);
  EXPECT_EQ(h.frame()->yesNoDlg, nullptr) << "the slot is clear once the dialog has gone";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].id, static_cast<uint32_t>(RESUME_GAME));
  // 7 is the pause's 3 for ticks and frames plus 4 for the capture; the network test below sees
  // the 4 alone.
  EXPECT_EQ(seen[1].l, 7u) << "ticks, frames and the capture come back";
  EXPECT_EQ(game.flow.state, kStateSeaView);
  ASSERT_NE(game.Mission(), nullptr);
  const uint32_t ticks = game.Mission()->tickCounter;
  h.Advance(10 * CMainFrame::kTickDelayMs);
  // Only an increase is asked for, so the test does not depend on how many ticks exactly fall
  // within the ten delays.
  EXPECT_GT(game.Mission()->tickCounter, ticks) << "the game goes on";
}

TEST_F(YesNo, YesAbandonsTheShipAndEndsTheGame) {
  AtSea(1);
  // Taken while the ship is still there; after Yes the mission is gone, and the message must name
  // the ship that was abandoned.
  const uint32_t first = First();
  h.PressKey(plat::vk::Escape);
  ASSERT_NE(Dialog(), nullptr);
  h.Click(kYes);
  EXPECT_EQ(h.frame()->yesNoDlg, nullptr);
  std::vector<uint32_t> ids;
  for (const plat::Message& m : seen) ids.push_back(m.id);
  // The abandon message goes out before the resume. The assertion is fatal because the lines below
  // index seen[1] and seen[2].
  ASSERT_EQ(ids, (std::vector<uint32_t>{PAUSE_GAME, ABANDON_SHIP, RESUME_GAME}));
  EXPECT_EQ(seen[1].w, first);
  EXPECT_EQ(seen[1].l, 0x7FFFFFFFu);
  EXPECT_EQ(seen[2].l, 3u) << "left by Yes: the capture is not given back";
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_EQ(game.Mission(), nullptr);
}

TEST_F(YesNo, InANetworkGameTheQuestionStopsNothingAndStaysOverTheFramesDrawnBeneathIt) {
  AtSea(0);
  // Switched on only once the mission is at sea, so AtSea's own check that the game is ticking
  // runs under the single-player rules.
  game.Rules().networkGame = true;
  game.session.waitingForStart = 0;
  h.PressKey(plat::vk::Escape);
  CDlgYesNo* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].l, 0u) << "nothing stops";
  EXPECT_EQ(h.process().ticking.load(), 1);
  // Draws a frame while the question is open; the sea would cover the dialog's sample pixel if the
  // dialog were not painted after it.
  h.frame()->RenderFrame();
  const plat::Surface& screen = h.Screen();
  EXPECT_EQ(screen.pixel(kDialogAt.x + 144, kDialogAt.y + 20), *dialog->Background().GetPixelAddress(144, 20))
      << "painted again over the frame";
  h.Click(kNo);
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].l, 4u) << "only the capture comes back";
  game.Rules().networkGame = false;
}

TEST_F(YesNo, AbandoningWithoutAShipNamesTheLocalPlayerWhenItsSlotIsActive) {
  AtSea(0);
  game.SetPlayerSlot(2, 2, true, 0);
  h.PressKey(plat::vk::Escape);
  ASSERT_NE(Dialog(), nullptr);
  // The ship goes only after the question is open, so it is the answer, not the Escape, that has
  // to manage without one.
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  // Drops the pause recorded when the dialog opened, so the count below covers only what Yes
  // sends.
  seen.clear();
  h.Click(kYes);
  ASSERT_EQ(seen.size(), 1u) << "without a ship there is no resume either";
  EXPECT_EQ(seen[0].id, static_cast<uint32_t>(ABANDON_SHIP));
  // The player's number takes the place of the mobile id in the upper half: slot 2 gives
  // 0x00020000.
  EXPECT_EQ(seen[0].w, 2u << 16);
}

TEST_F(YesNo, AbandoningWithoutAShipOrAnActiveSlotNamesNoPlayer) {
  AtSea(0);
  h.PressKey(plat::vk::Escape);
  ASSERT_NE(Dialog(), nullptr);
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  // With no slot in use there is no local player to name, and the message carries 255 instead, as
  // 0x00FF0000.
  for (PlayerSlot& slot : game.players.slots) slot.inUse = 0;
  seen.clear();
  h.Click(kYes);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].w, 255u << 16);
}

TEST_F(YesNo, GoPirateAsksNothingInANetworkGameAndAbandonAsksNothingWhileNoGameRuns) {
  AtSea(0);
  game.Rules().networkGame = true;
  // All four commands are queued before the single pump, so a dialog opened by one of them would
  // show in the check that follows.
  for (const uint32_t command : res::kCommandGoPirate) h.Post(plat::msg::Command, command);
  h.Pump();
  EXPECT_EQ(Dialog(), nullptr) << "the pirates take single-player captains only";
  // Set back before the second half, so that the stopped ticking is the only reason left for
  // Escape to open nothing.
  game.Rules().networkGame = false;
  h.process().ticking = 0;
  h.PressKey(plat::vk::Escape);
  EXPECT_EQ(Dialog(), nullptr) << "no game runs while it is paused";
}

// Each Go Pirate item asks its own variant of the question; Yes deserts to the pirates of the
// captain's side.
struct Desertion {
  uint32_t command;
  // The side sailed for before deserting: 0 leads to pirate side 2, 1 to pirate side 3.
  int32_t side;
  // Used in the BMP's file name and, with its dashes replaced, in the test's name.
  const char* name;
};

// YesNo already brings in the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class GoPirate : public YesNo, public ::testing::WithParamInterface<Desertion> {};

TEST_P(GoPirate, EachItemAsksItsVariantAndYesDesertsToThePirates) {
  const Desertion d = GetParam();
  AtSea(d.side);
  h.Post(plat::msg::Command, d.command);
  h.Pump();
  ASSERT_NE(Dialog(), nullptr);
  // Mode 0 is the abandon question, so the Go Pirate modes are the command's index plus one:
  // kCommandGoPirate[2] asks in mode 3. A command outside the table would leave 0 here.
  uint32_t mode = 0;
  for (uint32_t i = 0; i < res::kCommandGoPirate.size(); ++i)
    if (res::kCommandGoPirate[i] == d.command) mode = i + 1;
  EXPECT_EQ(Dialog()->Mode(), mode);
  ExpectShown(std::string("yes-no-") + d.name);
  EXPECT_EQ(Dialog()->YesButton().Picture(0)->bits() != nullptr, true) << "Yes has its picture";
  h.Click(kYes);
  EXPECT_EQ(h.frame()->yesNoDlg, nullptr);
  const int32_t pirates = d.side == 0 ? 2 : 3;
  EXPECT_EQ(game.session.side, pirates);
  const auto captain = static_cast<uint32_t>(h.app().FindPlayer(kCaptain));
  // Deserting opens one pirate campaign and leaves the other shut, so both flags are compared:
  // side 2 expects north open and south closed, side 3 the reverse.
  EXPECT_EQ(h.app().IsNorthPirateOpen(captain), pirates == 2);
  EXPECT_EQ(h.app().IsSouthPirateOpen(captain), pirates == 3);
  ASSERT_NE(game.Mission(), nullptr) << "the pirates' first mission is loaded";
  EXPECT_EQ(game.Mission()->campaign, pirates);
  EXPECT_EQ(game.Mission()->missionIndex, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryItem, GoPirate,
                         ::testing::Values(Desertion{res::kCommandGoPirate[0], 0, "go-pirate-anglish-1st"},
                                           Desertion{res::kCommandGoPirate[1], 0, "go-pirate-anglish-2nd"},
                                           Desertion{res::kCommandGoPirate[2], 1, "go-pirate-darn-1st"},
                                           Desertion{res::kCommandGoPirate[3], 1, "go-pirate-darn-2nd"}),
                         [](const ::testing::TestParamInfo<Desertion>& info) {
                           // gtest allows only letters, digits and underscores in a parameter's
                           // name, so "go-pirate-darn-1st" becomes "go_pirate_darn_1st".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Needs no game or window, since the names come from static functions of the mode alone. Mode 0
// has names of its own, mode 1 has no number in its names, and modes 2 to 4 end theirs in the mode
// number.
TEST(YesNoPictures, EachModeNamesItsQuestionAndButtons) {
  struct Case {
    uint32_t mode;
    const char* background;
    const char* yes;
    const char* no;
  };
  for (const Case c : {Case{0, "Abandonoption.BMP", "YesAB", "NoAB"}, Case{1, "pirateoption.BMP", "Yes", "No"},
                       Case{2, "pirateoption2.BMP", "Yes2", "No2"}, Case{3, "pirateoption3.BMP", "Yes3", "No3"},
                       Case{4, "pirateoption4.BMP", "Yes4", "No4"}}) {
    // Adds the mode to a failure's message, which would otherwise not tell which pass of the loop
    // failed.
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(CDlgYesNo::BackgroundOf(c.mode), c.background);
    EXPECT_EQ(CDlgYesNo::ButtonNameOf(true, c.mode), c.yes);
    EXPECT_EQ(CDlgYesNo::ButtonNameOf(false, c.mode), c.no);
  }
}

}  // namespace
