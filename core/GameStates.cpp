// The game states during a game: the play windows each state shows, what leaving a state
// closes, the sea view, the panel pages, the chart, the dialog states and the running test.
#include <array>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/ProcessState.h"
#include "platform/Window.h"
#include "sim/World.h"

namespace {

using PlayWindow = PlayWindowsUi::PlayWindow;

constexpr uint8_t Bit(PlayWindow window) { return static_cast<uint8_t>(1u << static_cast<unsigned>(window)); }
constexpr uint8_t kAllPlayWindows = 0x1F;

// The play windows each state shows; every other state shows none. The dialog states show the
// radar (at the ship-yard also the ship control panel) inside their dialog instead, and the
// mission's end shows the world window itself.
struct StateWindows {
  int32_t state;
  uint8_t shown;
};
constexpr std::array<StateWindows, 4> kStateWindows = {{
    {kStateSeaView, Bit(PlayWindow::Radar) | Bit(PlayWindow::ShipControl) | Bit(PlayWindow::SeaView)},
    {kStatePanelView, Bit(PlayWindow::Radar) | Bit(PlayWindow::Resource) | Bit(PlayWindow::SeaView)},
    {kStateChart, Bit(PlayWindow::Radar) | Bit(PlayWindow::Resource) | Bit(PlayWindow::World)},
    {kStateLoading, Bit(PlayWindow::World)},
}};

constexpr int32_t kChartPage = 11;
// What a dialog state's previous state is: none, so that leaving the dialog shows the windows.
constexpr int32_t kNoState = 0;

uint8_t ShownIn(int32_t state) {
  for (const StateWindows& s : kStateWindows)
    if (s.state == state) return s.shown;
  return 0;
}

bool IsDialogState(int32_t state) {
  return state == kStateTradeWithShip || state == kStateTradeWithPort || state == kStateShipYard;
}

void CloseDialog(plat::Window*& slot) {
  if (plat::Window* dialog = slot) {
    slot = nullptr;
    dialog->destroyWindow();
  }
}

// What leaving a state closes: the chart's cursor, or the dialogs of a dialog state.
void CloseLeftState(int32_t state, ChartUi& chart, CMainFrame* frame) {
  switch (state) {
    case kStateChart:
      chart.RestoreChartCursor();
      break;
    case kStateTradeWithShip:
      if (frame != nullptr) {
        CloseDialog(frame->tradeWithShipDlg);
        CloseDialog(frame->lootDlg);
      }
      break;
    case kStateTradeWithPort:
    case kStateShipYard:
      if (frame != nullptr) {
        CloseDialog(frame->tradeWithPortDlg);
        CloseDialog(frame->shipYardDlg);
      }
      break;
    default:
      break;
  }
}

// Enters a dialog state: no windows switch; the frame opens the dialog (or brings the open one
// to the top) and the radar, at the ship-yard also the ship control panel, moves into it.
template <class Open>
void EnterDialogState(CGame& game, int32_t state, plat::Window* CMainFrame::*slot, Open open) {
  game.flow.previousState = kNoState;
  // The ship-yard opens over the port's trade, whose ocean loop is stopped already.
  if (state != kStateShipYard && game.World() != nullptr) game.World()->StopAmbientSound();
  game.flow.state = state;
  CMainFrame* frame = game.MainFrame();
  PlayWindowsUi& windows = game.Ui().playWindows;
  if (frame != nullptr) open(windows, *frame);
  plat::Window* dialog = frame != nullptr ? frame->*slot : nullptr;
  windows.SetPlayWindowParent(PlayWindow::Radar, dialog);
  if (state == kStateShipYard) windows.SetPlayWindowParent(PlayWindow::ShipControl, dialog);
  // Mended: a dialog state whose dialog did not open had no way out and drew nothing; the game
  // goes back to the sea view instead.
  if (dialog == nullptr) game.ShowSeaView();
}

}  // namespace

void CGame::ShowWindowsForState() {
  // No frame is drawn into half-switched windows. The drawing flag is the process's: the draw
  // timer's callback reads it with no owner to reach.
  ProcessState* p = ProcOrNull();
  const bool wasRendering = p != nullptr && p->rendering.exchange(0) != 0;
  CMainFrame* frame = MainFrame();
  // A dialog state's windows come back from its dialog before the dialog goes.
  for (PlayWindow w : {PlayWindow::Radar, PlayWindow::ShipControl, PlayWindow::SeaView, PlayWindow::Resource})
    ui_.playWindows.SetPlayWindowParent(w, frame);
  const uint8_t shown = ShownIn(flow.state);
  // Mended: under a dialog the windows of the state before it stay up, and its previous state
  // (none) does not say which, so a chart left under a trade stayed shown over the sea view;
  // leaving a dialog state now sets every window.
  const uint8_t wasShown = IsDialogState(flow.previousState) ? static_cast<uint8_t>(~shown & kAllPlayWindows)
                                                              : ShownIn(flow.previousState);
  CloseLeftState(flow.previousState, ui_.chart, frame);
  if (frame != nullptr) frame->bringToTop();
  for (PlayWindow w : {PlayWindow::World, PlayWindow::ShipControl, PlayWindow::Resource, PlayWindow::SeaView,
                       PlayWindow::Radar}) {
    if (((shown ^ wasShown) & Bit(w)) != 0) ui_.playWindows.ShowPlayWindow(w, (shown & Bit(w)) != 0);
  }
  if (wasRendering) {
    if (frame != nullptr) frame->StartRenderTimer();
    else p->rendering = 1;
  }
}

void CGame::ShowSeaView() {
  if (flow.state == kStateSeaView) return;
  if (world_ != nullptr) world_->StartAmbientSound((options.word & GameOptions::kOceanSound) != 0);
  flow.previousState = flow.state;
  flow.state = kStateSeaView;
  ShowWindowsForState();
}

void CGame::ShowPanelPage(int32_t page) {
  if (page == kChartPage) {
    EnterChartView();
    return;
  }
  if (flow.state != kStatePanelView) {
    flow.previousState = flow.state;
    flow.state = kStatePanelView;
    ShowWindowsForState();
  }
  ui_.playWindows.SetResourcePage(page);
}

void CGame::ToggleChartView() {
  if (IsNetworkGame() || !IsGameRunning(true)) return;
  if (flow.state == kStateChart) {
    if (world_ != nullptr) world_->StartAmbientSound((options.word & GameOptions::kOceanSound) != 0);
    flow.previousState = kStateChart;
    flow.state = kStateSeaView;
    ShowWindowsForState();
    return;
  }
  ui_.shipPanel.ReleaseWheelHold();
  EnterChartView();
}

void CGame::EnterChartView() {
  if (world_ != nullptr) world_->StopAmbientSound();
  ui_.playWindows.SetResourcePage(0);
  ui_.playWindows.SetResourcePage(kChartPage);
  ui_.chart.EnterChartMode();
  if (flow.state != kStateChart) {
    flow.previousState = flow.state;
    flow.state = kStateChart;
  }
  ShowWindowsForState();
}

// --- The dialog states ---------------------------------------------------------------------

void CGame::OpenShipYard(CLaunch* launch, CPort* port) {
  EnterDialogState(*this, kStateShipYard, &CMainFrame::shipYardDlg,
                   [&](PlayWindowsUi& ui, CMainFrame& frame) { ui.OpenShipYardDialog(frame, launch, port); });
}

void CGame::OpenTradeWithPort(CLaunch* launch, CPort* port) {
  EnterDialogState(*this, kStateTradeWithPort, &CMainFrame::tradeWithPortDlg,
                   [&](PlayWindowsUi& ui, CMainFrame& frame) { ui.OpenTradeWithPortDialog(frame, launch, port); });
}

void CGame::OpenTradeWithShip(CLaunch* own, CLaunch* other) {
  EnterDialogState(*this, kStateTradeWithShip, &CMainFrame::tradeWithShipDlg,
                   [&](PlayWindowsUi& ui, CMainFrame& frame) { ui.OpenTradeWithShipDialog(frame, own, other); });
}

void CGame::OpenLoot(CMobileWithSails* looter, CMobileObject* looted) {
  EnterDialogState(*this, kStateTradeWithShip, &CMainFrame::lootDlg,
                   [&](PlayWindowsUi& ui, CMainFrame& frame) { ui.OpenLootDialog(frame, looter, looted); });
}

// --- Whether a game runs -------------------------------------------------------------------

bool CGame::IsGameRunning(bool tickingRequired) const {
  // The ticking flag is the process's, as the tick timer's callback reads it.
  ProcessState* p = ProcOrNull();
  if (IsNetworkGame()) {
    if (session.waitingForStart != 0) return false;
  } else if (tickingRequired && (p == nullptr || p->ticking.load() == 0)) {
    return false;
  }
  return flow.state == kStateSeaView || flow.state == kStatePanelView || flow.state == kStateChart;
}

void CGame::StartTicking() {
  session.waitingForStart = 0;
  if (router_ != nullptr) router_->StartTicking();
}
