// The game states during a game: the play windows each state shows, what leaving a state
// closes, the panel pages and the chart, the dialog states, and whether a game runs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "windows/DialogBase.h"
#include "tests/core/RecordingGameUi.h"
#include "tests/harness/GameHarness.h"

namespace {

using coretest::RecordingGameUi;
using W = PlayWindowsUi::PlayWindow;
using Shows = std::vector<RecordingGameUi::Show>;

// A single-player game at sea made the game's way, its play windows recorded.
struct StatesFixture : ::testing::Test {
  // Declared before the harness, which is built from it: members are destroyed in reverse order,
  // so the recorder outlives the game that calls it.
  RecordingGameUi ui;
  harness::GameHarness h{{.ui = ui.Ui()}};
  CGame& game = h.game();

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // past the splash, into the front end
    game.Rules().networkGame = false;
    game.CreateWorld();
    game.CreateRouter(false);
    h.process().ticking = 1;
    // The set-up switches windows too; its records are dropped so that each test sees just its
    // own.
    ui.ClearRecords();
  }
  CMainFrame& frame() { return *h.frame(); }
  // The windows as a state shows them, set without the game's help.
  void Enter(int32_t state) {
    // Coming from the front end, which shows no play window, makes the game show the full set of
    // the wanted state. Clearing the records afterwards keeps the visible flags, so the next
    // switch starts from that set.
    Switch(kStateFrontEnd, state);
    ui.ClearRecords();
  }
  // Writes both flow fields by hand and calls ShowWindowsForState, which works from the pair: what
  // to close and hide comes from previousState, what to show from state. This reaches pairs of
  // states without going through the methods that enter them.
  void Switch(int32_t from, int32_t to) {
    game.flow.previousState = from;
    game.flow.state = to;
    game.ShowWindowsForState();
  }
  std::array<bool, 5> Visible() const { return ui.visible; }
  // The dialog is given the address of its slot in the frame, and the slot is then pointed at it,
  // so the frame counts the dialog as open. The tests read a null slot as a closed dialog.
  plat::Window* OpenDialog(plat::Window*& slot) {
    auto* dialog = new CDialogBase;
    EXPECT_TRUE(dialog->Create(140, &frame(), &slot));
    slot = dialog;
    return dialog;
  }
};

// Shown: world, ship control, resource, sea view, radar (the order of PlayWindowsUi::PlayWindow).
constexpr std::array<bool, 5> kNone{};
constexpr std::array<bool, 5> kSeaView{false, true, false, true, true};
// Differs from the sea view in one pair: the resource window takes the place of the ship control.
constexpr std::array<bool, 5> kPanelView{false, false, true, true, true};
// Differs from the panel view in one pair: the world window takes the place of the sea view. The
// radar is on in all three states at sea.
constexpr std::array<bool, 5> kChart{true, false, true, false, true};
constexpr std::array<bool, 5> kLoading{true, false, false, false, false};

// States 0 and 10 stand on either side of the named ones and show nothing. The dialog states have
// an empty set of their own as well; the windows seen under an open dialog are those left from the
// state before it.
TEST_F(StatesFixture, EachStateShowsItsTableOfPlayWindows) {
  const struct {
    int32_t state;
    std::array<bool, 5> shown;
  } cases[] = {
      {0, kNone},
      {kStateFrontEnd, kNone},
      {kStateSeaView, kSeaView},
      {kStatePanelView, kPanelView},
      {kStateChart, kChart},
      {kStateTradeWithShip, kNone},
      {kStateTradeWithPort, kNone},
      {kStateShipYard, kNone},
      {kStateLoading, kLoading},
      {kStateMissionOver, kNone},
      {10, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Switch(kStateFrontEnd, c.state);
    EXPECT_EQ(Visible(), c.shown);
    // The way back checks that each window the state showed is also hidden by it, so nothing is
    // carried into the next case.
    Switch(c.state, kStateFrontEnd);
    EXPECT_EQ(Visible(), kNone) << "back to the front end, every window it showed is hidden";
  }
}

// Changes come in the order world, ship control, resource, sea view, radar, and a window with the
// same value in both states is left out. From the chart to the sea view the radar is on in both,
// so four changes are recorded and not five; a state switched to itself records none.
TEST_F(StatesFixture, ASwitchTouchesOnlyTheWindowsThatChangeInTheirOrder) {
  const struct {
    int32_t from, to;
    Shows shows;
  } cases[] = {
      {kStateSeaView, kStatePanelView, {{W::ShipControl, false}, {W::Resource, true}}},
      {kStatePanelView, kStateChart, {{W::World, true}, {W::SeaView, false}}},
      {kStateChart, kStateSeaView, {{W::World, false}, {W::ShipControl, true}, {W::Resource, false}, {W::SeaView, true}}},
      {kStateFrontEnd, kStateSeaView, {{W::ShipControl, true}, {W::SeaView, true}, {W::Radar, true}}},
      {kStateSeaView, kStateLoading, {{W::World, true}, {W::ShipControl, false}, {W::SeaView, false}, {W::Radar, false}}},
      {kStateSeaView, kStateSeaView, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Enter(c.from);
    Switch(c.from, c.to);
    EXPECT_EQ(ui.shows, c.shows);
  }
}

TEST_F(StatesFixture, TheSwitchComesBackFromTheDialogsAndDrawsNoFrameMeanwhile) {
  Enter(kStateSeaView);
  ASSERT_EQ(h.process().rendering.load(), 1) << "the front end started drawing";
  Switch(kStateSeaView, kStateChart);
  // A dialog may have taken some of these windows as its children, so the switch hands them back
  // to the frame whether or not a dialog was open.
  for (W w : {W::Radar, W::ShipControl, W::SeaView, W::Resource}) {
    EXPECT_TRUE(ui.parentSet[static_cast<size_t>(w)]);
    EXPECT_EQ(ui.Parent(w), &frame()) << "every window but the chart's comes back to the frame";
  }
  EXPECT_FALSE(ui.parentSet[static_cast<size_t>(W::World)]);
  ASSERT_FALSE(ui.shows.empty());
  // Each record keeps the rendering flag as it stood at the moment of that change, which shows
  // that drawing was off during the switch and not just before or after it.
  for (const auto& s : ui.shows) EXPECT_FALSE(s.rendering) << "no frame is drawn while windows change";
  EXPECT_EQ(h.process().rendering.load(), 1);
  EXPECT_NE(frame().RenderTimerId(), 0u) << "drawing starts again";

  // The switch puts the flag back to what it found. Were it to set 1 instead, changing state would
  // turn on drawing that was off.
  h.process().rendering = 0;
  Switch(kStateChart, kStateSeaView);
  EXPECT_EQ(h.process().rendering.load(), 0) << "a switch starts no drawing that was not on";
}

// Two dialogs can belong to one state. Loot and trade with a ship share kStateTradeWithShip, so
// both close with it. The ship-yard can lie over the port's trade, so leaving either of those two
// states closes both dialogs.
TEST_F(StatesFixture, LeavingAStateClosesWhatItOpened) {
  const struct {
    int32_t left;
    bool cursorRestored;
    bool tradeWithShip, loot, tradeWithPort, shipYard;  // still open afterwards
  } cases[] = {
      {kStateFrontEnd, false, true, true, true, true},  {kStateSeaView, false, true, true, true, true},
      {kStatePanelView, false, true, true, true, true}, {kStateChart, true, true, true, true, true},
      {kStateTradeWithShip, false, false, false, true, true}, {kStateTradeWithPort, false, true, true, false, false},
      {kStateShipYard, false, true, true, false, false}, {kStateLoading, false, true, true, true, true},
      {kStateMissionOver, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    // Refills just the slots the previous case emptied, so all six dialogs are open before each
    // switch.
    for (plat::Window** slot : {&frame().tradeWithShipDlg, &frame().lootDlg, &frame().tradeWithPortDlg,
                                &frame().shipYardDlg, &frame().cargoDlg, &frame().yesNoDlg})
      if (*slot == nullptr) OpenDialog(*slot);
    ui.ClearRecords();
    Switch(c.left, kStateSeaView);
    // The count was cleared just before the switch, so it is 1 when the chart is left and 0 for
    // the other states.
    EXPECT_EQ(ui.chartCursorRestored, c.cursorRestored ? 1 : 0);
    EXPECT_EQ(frame().tradeWithShipDlg != nullptr, c.tradeWithShip);
    EXPECT_EQ(frame().lootDlg != nullptr, c.loot);
    EXPECT_EQ(frame().tradeWithPortDlg != nullptr, c.tradeWithPort);
    EXPECT_EQ(frame().shipYardDlg != nullptr, c.shipYard);
    EXPECT_NE(frame().cargoDlg, nullptr) << "the cargo dialog belongs to no state";
    EXPECT_NE(frame().yesNoDlg, nullptr);
  }
}

// Follows one path from the sea view through page 5 and the chart and back, checking after each
// step both flow fields and what the windows were told.
TEST_F(StatesFixture, PanelPagesEnterThePanelStateOnceAndPageElevenTheChart) {
  Enter(kStateSeaView);
  game.ShowPanelPage(5);
  EXPECT_EQ(game.flow.state, kStatePanelView);
  EXPECT_EQ(game.flow.previousState, kStateSeaView);
  EXPECT_EQ(ui.shows, (Shows{{W::ShipControl, false}, {W::Resource, true}}));
  game.ShowPanelPage(5);
  EXPECT_EQ(game.flow.state, kStatePanelView);
  // The page is passed on even when the panel state is already entered; just the state change and
  // the window switch are skipped.
  EXPECT_EQ(ui.pages, (std::vector<int32_t>{5, 5})) << "the panel hears the page again";
  EXPECT_EQ(ui.shows.size(), 2u) << "no window switches a second time";

  ui.ClearRecords();
  game.ShowPanelPage(11);
  EXPECT_EQ(game.flow.state, kStateChart);
  EXPECT_EQ(game.flow.previousState, kStatePanelView);
  // Page 11 is the chart: the panel is sent page 0 first and then 11, and the state becomes
  // kStateChart in place of kStatePanelView.
  EXPECT_EQ(ui.pages, (std::vector<int32_t>{0, 11}));
  EXPECT_EQ(ui.chartModeEntered, 1);
  EXPECT_EQ(Visible(), kChart);

  ui.ClearRecords();
  game.ShowSeaView();
  EXPECT_EQ(game.flow.state, kStateSeaView);
  EXPECT_EQ(game.flow.previousState, kStateChart);
  EXPECT_FALSE(ui.Visible(W::World));
  EXPECT_EQ(ui.chartCursorRestored, 1);
  EXPECT_EQ(Visible(), kSeaView);

  ui.ClearRecords();
  game.ShowSeaView();
  // A second ShowSeaView leaves previousState at the chart. Had it run as a switch, the field
  // would now hold kStateSeaView.
  EXPECT_EQ(game.flow.previousState, kStateChart) << "in the sea view nothing happens";
  EXPECT_TRUE(ui.shows.empty());
}

TEST_F(StatesFixture, TheChartToggleActsOnlyInARunningSinglePlayerGame) {
  Enter(kStateSeaView);
  game.Rules().networkGame = true;
  // With the wait over, this network game counts as running, so it is the network flag alone that
  // stops the toggle.
  game.session.waitingForStart = 0;
  game.ToggleChartView();
  EXPECT_EQ(game.flow.state, kStateSeaView) << "a network game";
  game.Rules().networkGame = false;
  h.process().ticking = 0;
  game.ToggleChartView();
  EXPECT_EQ(game.flow.state, kStateSeaView) << "paused";
  EXPECT_TRUE(ui.shows.empty());
  EXPECT_EQ(ui.wheelReleased, 0);

  h.process().ticking = 1;
  game.ToggleChartView();
  EXPECT_EQ(game.flow.state, kStateChart);
  EXPECT_EQ(ui.wheelReleased, 1) << "the wheel is let go before the chart";
  EXPECT_EQ(ui.pages, (std::vector<int32_t>{0, 11}));
  EXPECT_EQ(Visible(), kChart);
  // The second toggle goes back to the sea view, with the same closing work as ShowSeaView: the
  // chart cursor is restored and the ship control and sea view return.
  game.ToggleChartView();
  EXPECT_EQ(game.flow.state, kStateSeaView);
  EXPECT_EQ(game.flow.previousState, kStateChart);
  EXPECT_EQ(ui.chartCursorRestored, 1);
  EXPECT_EQ(Visible(), kSeaView);

  game.ShowPanelPage(3);
  game.ToggleChartView();
  EXPECT_EQ(game.flow.state, kStateChart) << "from the panel too";
  EXPECT_EQ(game.flow.previousState, kStatePanelView);
}

// Entering a dialog state sets previousState to 0 and moves windows into the dialog without
// showing or hiding them. Leaving it records the dialog state as the previous one, which is what
// tells the switch which dialogs to close.
TEST_F(StatesFixture, DialogStatesTakeTheRadarIntoTheirDialogAndLeaveTheWayTheyCame) {
  Enter(kStateSeaView);
  game.OpenTradeWithPort(nullptr, nullptr);
  EXPECT_EQ(game.flow.state, kStateTradeWithPort);
  EXPECT_EQ(game.flow.previousState, 0);
  ASSERT_NE(frame().tradeWithPortDlg, nullptr);
  EXPECT_EQ(ui.Parent(W::Radar), frame().tradeWithPortDlg);
  EXPECT_TRUE(ui.shows.empty()) << "entering a dialog state switches no windows";

  game.OpenShipYard(nullptr, nullptr);
  EXPECT_EQ(game.flow.state, kStateShipYard);
  EXPECT_EQ(game.flow.previousState, 0);
  ASSERT_NE(frame().shipYardDlg, nullptr);
  EXPECT_EQ(ui.Parent(W::Radar), frame().shipYardDlg);
  // The ship-yard takes the ship control as well as the radar, so both have to come back to the
  // frame when it closes.
  EXPECT_EQ(ui.Parent(W::ShipControl), frame().shipYardDlg);
  EXPECT_NE(frame().tradeWithPortDlg, nullptr) << "the port's trade stays open under the ship-yard";

  game.OpenTradeWithPort(nullptr, nullptr);
  EXPECT_EQ(game.flow.state, kStateTradeWithPort);
  // The port's dialog was still open at the third call, and the record for it differs from the
  // first: it is used again under the same slot.
  EXPECT_EQ(ui.dialogsOpened, (std::vector<std::string>{"port", "yard", "+port"}));
  EXPECT_EQ(ui.Parent(W::Radar), frame().tradeWithPortDlg);

  game.ShowSeaView();
  EXPECT_EQ(game.flow.state, kStateSeaView);
  EXPECT_EQ(game.flow.previousState, kStateTradeWithPort);
  EXPECT_EQ(frame().tradeWithPortDlg, nullptr);
  // The state left is the port's trade, yet the ship-yard opened from it closes too, as the two go
  // together.
  EXPECT_EQ(frame().shipYardDlg, nullptr);
  EXPECT_EQ(ui.Parent(W::Radar), &frame());
  EXPECT_EQ(ui.Parent(W::ShipControl), &frame());
  EXPECT_EQ(Visible(), kSeaView);

  ui.ClearRecords();
  game.OpenLoot(nullptr, nullptr);
  // Loot has no state of its own and uses that of the trade with a ship. Opening that trade next
  // keeps the state and moves the radar on to the newer dialog.
  EXPECT_EQ(game.flow.state, kStateTradeWithShip);
  EXPECT_EQ(ui.Parent(W::Radar), frame().lootDlg);
  game.OpenTradeWithShip(nullptr, nullptr);
  EXPECT_EQ(game.flow.state, kStateTradeWithShip);
  EXPECT_EQ(ui.Parent(W::Radar), frame().tradeWithShipDlg);
  game.ShowPanelPage(4);
  EXPECT_EQ(game.flow.state, kStatePanelView);
  EXPECT_EQ(frame().lootDlg, nullptr);
  EXPECT_EQ(frame().tradeWithShipDlg, nullptr);
  EXPECT_EQ(Visible(), kPanelView);
}

TEST_F(StatesFixture, LeavingADialogStateSetsEveryWindowForTheStateItGoesTo) {
  // A trade begun from the chart: under the dialog the chart's windows are still shown.
  Enter(kStateChart);
  game.OpenTradeWithShip(nullptr, nullptr);
  ASSERT_EQ(game.flow.state, kStateTradeWithShip);
  EXPECT_EQ(Visible(), kChart);
  game.ShowSeaView();
  EXPECT_EQ(Visible(), kSeaView) << "the chart and the resource panel are hidden too";
  // The empty set of a dialog state says nothing about what is really shown under it. Comparing it
  // with the sea view would turn three windows on and leave the world and resource windows
  // visible, so all five are set outright.
  EXPECT_EQ(ui.shows.size(), 5u);
}

// Each open method falls back to the sea view when its dialog is not made, rather than staying in
// a dialog state with nothing to close. The radar must then belong to the frame.
TEST_F(StatesFixture, ADialogThatCannotOpenLeavesTheGameAtSea) {
  ui.dialogsOpen = false;
  Enter(kStateChart);
  const struct {
    const char* what;
    void (*open)(CGame&);
  } cases[] = {
      {"trade with a port", [](CGame& g) { g.OpenTradeWithPort(nullptr, nullptr); }},
      {"trade with a ship", [](CGame& g) { g.OpenTradeWithShip(nullptr, nullptr); }},
      {"loot", [](CGame& g) { g.OpenLoot(nullptr, nullptr); }},
      {"ship-yard", [](CGame& g) { g.OpenShipYard(nullptr, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open(game);
    EXPECT_EQ(game.flow.state, kStateSeaView);
    EXPECT_EQ(Visible(), kSeaView);
    EXPECT_EQ(ui.Parent(W::Radar), &frame());
    // Returns to the chart, so that the next method also starts from a state other than the sea
    // view it should end in.
    game.ShowPanelPage(11);
  }
}

// In a single-player game the wait flag is ignored and ticking counts when the caller asks for it.
// In a network game it is the other way round: the wait flag decides, and ticking is ignored even
// when asked for.
TEST_F(StatesFixture, AGameRunsOnlyAtSeaAndOnlyOnceStartedOrTicking) {
  struct Mode {
    const char* what;
    bool network;
    uint8_t waiting;
    uint8_t ticking;
    bool runsWithTicking, runsWithout;  // at sea, with and without ticking required
  };
  const Mode modes[] = {
      {"single player, ticking", false, 0, 1, true, true},
      {"single player, paused", false, 0, 0, false, true},
      {"single player, a network game's wait left over", false, 1, 1, true, true},
      {"network, started", true, 0, 0, true, true},
      {"network, waiting for the host", true, 1, 1, false, false},
  };
  for (const Mode& m : modes) {
    game.Rules().networkGame = m.network;
    game.session.waitingForStart = m.waiting;
    h.process().ticking = m.ticking;
    // Runs one step past the named states at both ends, 0 and 10, so 11 states are checked in each
    // mode.
    for (int32_t state = 0; state <= 10; ++state) {
      SCOPED_TRACE(std::string(m.what) + ", state " + std::to_string(state));
      // Set directly, with no window switch, since the answer depends on the state number and not
      // on how it was reached.
      game.flow.state = state;
      const bool atSea = state == kStateSeaView || state == kStatePanelView || state == kStateChart;
      EXPECT_EQ(game.IsGameRunning(true), atSea && m.runsWithTicking);
      EXPECT_EQ(game.IsGameRunning(false), atSea && m.runsWithout);
    }
  }
}

TEST_F(StatesFixture, StartingTicksEndsANetworkGamesWait) {
  game.Rules().networkGame = true;
  game.session.waitingForStart = 1;
  game.flow.state = kStateSeaView;
  // The set-up left ticking at 1 and the state is at sea, so the wait is the one thing holding the
  // game back here.
  EXPECT_FALSE(game.IsGameRunning(false));
  game.StartTicking();
  EXPECT_EQ(game.session.waitingForStart, 0);
  EXPECT_TRUE(game.IsGameRunning(false));
}

}  // namespace
