// A user interface for the game that records how the game switches its play windows, the chart,
// the panels, the dialogs and the movies, and hands everything else to the real windows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameUi.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "windows/DialogBase.h"
#include "frontend/GameWindows.h"
#include "core/MessageRouter.h"

namespace coretest {

// Stands in for the five window interfaces the game calls, so a test can run game code and then
// read back what was asked of the windows. A call is noted, passed on to the real windows in
// real_, or both: visibility, parents, pages and movies stop here, while the ship information page
// and the frame draws are noted first and then forwarded. Ui() hands the same object to the game
// under all five interfaces, so the records share one state. A test sets dialogsOpen and
// seaViewTip beforehand, runs the game, reads the public records, and may call ClearRecords()
// between two phases.
class RecordingGameUi final : public FrontEndUi,
                              public PlayWindowsUi,
                              public SeaViewUi,
                              public ShipPanelUi,
                              public ChartUi {
 public:
  using Window = PlayWindowsUi::PlayWindow;
  struct Show {
    Window window;
    bool shown;
    // Taken from the process state at the moment of the call, so a test can tell whether a window
    // was switched while a frame was being drawn. It stays false when there is no process state.
    bool rendering = false;  // the rendering flag while the window changed
    // The rendering flag is left out on purpose of the comparison: {window, true} written in a
    // test equals a recorded show whether or not rendering was on. A test that cares about the
    // flag has to look at it separately.
    bool operator==(const Show& o) const { return window == o.window && shown == o.shown; }
  };

  // --- What the test sets ---
  // The in-game dialogs open (as plain dialogs of their templates); false: they cannot.
  bool dialogsOpen = true;

  // --- What the game did ---
  std::array<bool, 5> visible{};  // every play window starts hidden
  // Indexed like visible. A null entry can mean that no parent was given yet or that the game set
  // the parent to null; parentSet tells the two apart.
  std::array<plat::Window*, 5> parent{};
  std::array<bool, 5> parentSet{};
  std::vector<Show> shows;
  std::vector<int32_t> pages;
  std::vector<uint16_t> shipInfos;  // the ships whose page the game opened
  int chartModeEntered = 0;
  int chartCursorRestored = 0;
  int wheelReleased = 0;
  // An attempt is noted even when dialogsOpen is false, so this counts what the game asked for and
  // not what came up. Opening the port dialog twice gives "port", "+port" while the first is still
  // in its slot.
  std::vector<std::string> dialogsOpened;  // "port", "ship", "loot", "yard"; "+" when brought to the top
  std::vector<std::pair<std::string, bool>> movies;  // path, cover-up

  // Each play window's draw, in order: its name and whether it got the cursor.
  struct Draw {
    std::string window;
    bool cursor;
  };
  std::vector<Draw> draws;
  // The tip the sea view claims whenever it gets the cursor.
  std::optional<HudToolTip> seaViewTip;

  bool Visible(Window w) const { return visible[Index(w)]; }
  plat::Window* Parent(Window w) const { return parent[Index(w)]; }
  // Forgets what was asked but keeps the state the windows are in: visible and parent still answer
  // as before, so a window shown before the call is still Visible() after it. The list of draws
  // and the settings made by the test also stay.
  void ClearRecords() {
    shows.clear();
    pages.clear();
    shipInfos.clear();
    parentSet = {};
    chartModeEntered = chartCursorRestored = wheelReleased = 0;
    dialogsOpened.clear();
    movies.clear();
  }

  // The flag is read before the window's state changes here. The call is not passed on, so the
  // real window is neither shown nor hidden, and Visible() is the place to ask. Hiding a window
  // that is already hidden is recorded as well, which lets a test find needless switches.
  void ShowPlayWindow(Window window, bool shown) override {
    ProcessState* p = ProcOrNull();
    shows.push_back({window, shown, p != nullptr && p->rendering.load() != 0});
    visible[Index(window)] = shown;
  }
  // Kept here and not forwarded; the pointer is stored as given and is not owned.
  void SetPlayWindowParent(Window window, plat::Window* to) override {
    parent[Index(window)] = to;
    parentSet[Index(window)] = true;
  }
  void EnterChartMode() override { ++chartModeEntered; }
  void RestoreChartCursor() override { ++chartCursorRestored; }
  void SetResourcePage(int32_t page) override { pages.push_back(page); }
  void ShowShipInfo(uint16_t mobileId) override {
    shipInfos.push_back(mobileId);
    real_.ShowShipInfo(mobileId);
  }
  void ReleaseWheelHold() override { ++wheelReleased; }
  // The launch and the port are ignored, because the dialog made by Open() is a plain one that
  // shows nothing of them. The three trade and loot dialogs share template 140, and what tells
  // them apart is the recorded name and the slot in the frame.
  void OpenTradeWithPortDialog(CMainFrame& frame, CLaunch*, CPort*) override {
    Open("port", 140, frame, frame.tradeWithPortDlg);
  }
  void OpenTradeWithShipDialog(CMainFrame& frame, CLaunch*, CLaunch*) override {
    Open("ship", 140, frame, frame.tradeWithShipDlg);
  }
  void OpenLootDialog(CMainFrame& frame, CMobileWithSails*, CMobileObject*) override {
    Open("loot", 140, frame, frame.lootDlg);
  }
  void OpenShipYardDialog(CMainFrame& frame, CLaunch*, CPort*) override { Open("yard", 142, frame, frame.shipYardDlg); }
  // The yes/no and cargo dialogs are the real ones.
  void OpenCargoDialog(CMainFrame& frame, CGame& game, CMobileObject* ship) override {
    real_.OpenCargoDialog(frame, game, ship);
  }
  void OpenYesNoDialog(CMainFrame& frame, CGame& game, uint32_t mode) override { real_.OpenYesNoDialog(frame, game, mode); }
  void UpdateCargoDialog(CMainFrame& frame, uint32_t mobileId) override { real_.UpdateCargoDialog(frame, mobileId); }
  void FitDialogs(CMainFrame& frame) override { real_.FitDialogs(frame); }
  void DrawDialogRadars(CMainFrame& frame) override { real_.DrawDialogRadars(frame); }
  bool RunAddMobileDialog(CMainFrame& frame, AddMobileRequest& request) override {
    return real_.RunAddMobileDialog(frame, request);
  }
  // Answers true at once without playing anything, so the game carries on as after a movie that
  // worked. Of the cover-up picture just its presence is kept: an empty name is recorded as false.
  bool PlayMovie(const std::string& path, plat::Window*, const std::string& coverUpPicture) override {
    movies.emplace_back(path, !coverUpPicture.empty());
    return true;
  }

  // --- The frame: recorded, then drawn by the real windows ---
  bool DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* cursor, HudToolTip& tip) override {
    // The draw is recorded before the real window runs, so the order in draws is the order in
    // which the game asked. A null cursor means that the pointer is not offered to this window for
    // the frame.
    draws.push_back({"sea view", cursor != nullptr});
    if (cursor != nullptr && seaViewTip) {
      tip = *seaViewTip;
      // Set after the copy, so a test may fill in seaViewTip without thinking of this field: a tip
      // left at 0 still arrives as claimed. The real sea view then receives the tip in that state.
      tip.claimed = 1;
    }
    return real_.DrawSeaView(frame, view, cursor, tip);
  }
  // Unlike the sea view's tip, this one is a pointer and is passed on as it came, without being
  // looked at here.
  bool DrawRadar(CDib& frame, const plat::Point* cursor, HudToolTip* tip) override {
    draws.push_back({"radar", cursor != nullptr});
    return real_.DrawRadar(frame, cursor, tip);
  }
  void DrawShipPanel(CDib& frame, const plat::Point* cursor, HudToolTip& tip) override {
    draws.push_back({"ship control", cursor != nullptr});
    real_.DrawShipPanel(frame, cursor, tip);
  }
  void DrawResource(CDib& frame, const plat::Point* cursor, HudToolTip& tip) override {
    draws.push_back({"resource", cursor != nullptr});
    real_.DrawResource(frame, cursor, tip);
  }
  // The chart and the ship control panel, unrecorded.
  bool DrawChart(CDib& frame, const plat::Point* cursor, HudToolTip* tip) override {
    return real_.DrawChart(frame, cursor, tip);
  }
  void CycleChartZoom(int32_t step) override { real_.CycleChartZoom(step); }
  void ScrollChart(const C2dVector& direction) override { real_.ScrollChart(direction); }
  void CentreChartOnPlayerShip() override { real_.CentreChartOnPlayerShip(); }
  void PutChartMarkerOnPlayerShip() override { real_.PutChartMarkerOnPlayerShip(); }
  void TrackPlayerShipOnChart() override { real_.TrackPlayerShipOnChart(); }
  void RequestChartDiscovery() override { real_.RequestChartDiscovery(); }
  bool SetUpWorldWindowForMission() override { return real_.SetUpWorldWindowForMission(); }
  bool LoadDebriefingArt(bool won) override { return real_.LoadDebriefingArt(won); }
  void DrawBriefing(CDib& frame, const plat::Rect& within) override { real_.DrawBriefing(frame, within); }
  void DrawDebriefing(CDib& frame, const plat::Rect& within) override { real_.DrawDebriefing(frame, within); }
  void MarkLoadingScreenDirty() override { real_.MarkLoadingScreenDirty(); }
  void SetUpShipPanel(int32_t nation, int32_t classCode, bool night) override {
    real_.SetUpShipPanel(nation, classCode, night);
  }
  void SyncShipPanel() override { real_.SyncShipPanel(); }
  void FlashShotType() override { real_.FlashShotType(); }
  void ToggleShowShotType() override { real_.ToggleShowShotType(); }
  void SendPanelGunFire() override { real_.SendPanelGunFire(); }
  void ToggleWheel() override { real_.ToggleWheel(); }
  void SendPanelRudder(int16_t angle) override { real_.SendPanelRudder(angle); }
  void SendPanelFurlLevel(uint8_t level) override { real_.SendPanelFurlLevel(level); }
  uint32_t PanelFiringPattern() const override { return real_.PanelFiringPattern(); }
  uint16_t PanelSelectionCorners() const override { return real_.PanelSelectionCorners(); }
  // The real windows behind it, for tests that show or look at one of them.
  CGameWindows& Real() { return real_; }
  // This recorder as the game is handed its windows.
  GameUi Ui() {
    return {.frontEnd = *this, .playWindows = *this, .seaView = *this, .shipPanel = *this, .chart = *this};
  }

  // --- The rest goes to the real windows ---
  plat::Window* OpenStartUpSplash(plat::Window* frame, const std::string& picture) override {
    return real_.OpenStartUpSplash(frame, picture);
  }
  void ShowAbout(plat::Window* frame) override { real_.ShowAbout(frame); }
  plat::Window* OpenFrontEnd(CGame& game, CaptainRoster& roster, plat::Window* frame, bool multiplayerStart) override {
    return real_.OpenFrontEnd(game, roster, frame, multiplayerStart);
  }
  plat::Window* FrontEnd() const override { return real_.FrontEnd(); }
  void DrawFrontEndFrame() override { real_.DrawFrontEndFrame(); }
  void DestroyFrontEnd() override { real_.DestroyFrontEnd(); }
  bool CreatePlayWindows(CGame& game, const ViewportHost& views, int32_t side) override {
    return real_.CreatePlayWindows(game, views, side);
  }
  void DestroyPlayWindows() override { real_.DestroyPlayWindows(); }
  CViewport* RadarView() override { return real_.RadarView(); }
  CViewport* ChartView() override { return real_.ChartView(); }
  void ShowStatusMessage(const std::string& text, uint16_t baseTicks) override {
    real_.ShowStatusMessage(text, baseTicks);
  }
  void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) override {
    real_.ShowStatusMessageWhenIdle(text, baseTicks);
  }
  void ExpireStatusMessage() override { real_.ExpireStatusMessage(); }
  void SetSeaViewFollowedId(uint16_t id) override { real_.SetSeaViewFollowedId(id); }
  void SetCrewSlider(uint32_t job, uint32_t position) override { real_.SetCrewSlider(job, position); }
  uint16_t SeaViewReelState() const override { return real_.SeaViewReelState(); }
  void SetSeaViewReelState(uint16_t state) override { real_.SetSeaViewReelState(state); }
  bool SetUpSeaViewForMission(int32_t classCode) override { return real_.SetUpSeaViewForMission(classCode); }
  bool TickSeaViewEffects() override { return real_.TickSeaViewEffects(); }
  void AddSeaViewEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) override {
    real_.AddSeaViewEffect(effect, at, velocity);
  }
  void AddCannonSmoke(const DoublePoint& muzzle, const C2dVector& drift, const C2dVector& direction) override {
    real_.AddCannonSmoke(muzzle, drift, direction);
  }
  void SetSeaViewTaskBarShipType(int32_t classCode) override { real_.SetSeaViewTaskBarShipType(classCode); }
  bool OnPlayWindowCommand(uint32_t id) override { return real_.OnPlayWindowCommand(id); }
  std::optional<int32_t> ChosenSession() const override { return real_.ChosenSession(); }
  void ShowNetworkGameList() override { real_.ShowNetworkGameList(); }
  void RefreshSessionList(CMessageRouter* router) override { real_.RefreshSessionList(router); }
  PlayWindow PlayWindowAt(plat::Point screen) const override { return real_.PlayWindowAt(screen); }

 private:
  // Turns the window's enumerator into its place in visible, parent and parentSet. Those arrays
  // have five places and the index is not checked, so an enumerator beyond the fifth would need
  // them enlarged.
  static size_t Index(Window w) { return static_cast<size_t>(w); }

  // As the frame's launchers do: an open dialog comes to the top, else one is made in its slot.
  void Open(const std::string& name, uint32_t templateId, CMainFrame& frame, plat::Window*& slot) {
    // A filled slot means that the dialog is up, so no second one is made, and this holds even if
    // dialogsOpen has been set to false since.
    if (slot != nullptr) {
      slot->bringToTop();
      dialogsOpened.push_back("+" + name);
      return;
    }
    // Noted before the dialogsOpen test, so a refused dialog leaves its name here and an empty
    // slot in the frame, which is how the game sees a dialog that could not open.
    dialogsOpened.push_back(name);
    if (!dialogsOpen) return;
    // The dialog gets the address of its slot as well as the frame. If Create() fails the object
    // is deleted here and the slot is not assigned; if it succeeds the slot points to it and
    // nothing in this class deletes it.
    auto* dialog = new CDialogBase;
    if (dialog->Create(templateId, &frame, &slot)) slot = dialog;
    else delete dialog;
  }

  // Lives and ends with the recorder, so a pointer obtained from the real windows must not be used
  // after it is gone.
  CGameWindows real_;
};

}  // namespace coretest
