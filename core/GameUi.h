// What the game asks of the windows above it, one small interface per kind of window: the front
// end and the flow between games, the play screen's windows as a set, the sea view, the ship
// control panel and the chart; each with a null version that does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "platform/Geometry.h"

class CaptainRoster;
class CDib;
class CGame;
class CLaunch;
class CMainFrame;
struct AddMobileRequest;
struct HudToolTip;
enum class SeaEffect : uint8_t;
class CMessageRouter;
class CMobileObject;
class CMobileWithSails;
class CPort;
class CViewport;
class ViewportHost;
struct C2dVector;
struct DoublePoint;
struct IntPoint;
namespace plat {
struct Point;
class Window;
}

// The game layer lies below its windows, so it reaches them only through these interfaces; the
// front end's library implements them. Each is made before the game and outlives it. Nothing
// here may change the simulation: the game calls them for what the player sees.

// The splash, the front end, the movies and the front end of a network game.
class FrontEndUi {
 public:
  virtual ~FrontEndUi() = default;

  // Opens the start-up splash over the frame, showing the picture; the window, which the
  // process state keeps until it closes, or null when the picture cannot be loaded.
  virtual plat::Window* OpenStartUpSplash(plat::Window* frame, const std::string& picture) = 0;
  virtual void ShowAbout(plat::Window* frame) = 0;
  // Opens the front end of the game over the frame, showing the roster's captains; null when it
  // cannot be made.
  virtual plat::Window* OpenFrontEnd(CGame& game, CaptainRoster& roster, plat::Window* frame, bool multiplayerStart) = 0;
  virtual plat::Window* FrontEnd() const = 0;
  virtual void DrawFrontEndFrame() = 0;
  virtual void DestroyFrontEnd() = 0;
  // Plays a movie in the movie window over the parent, the cursor hidden; a cover-up picture (a
  // full path; empty for none) covers part of it. False when it could not be played.
  virtual bool PlayMovie(const std::string& path, plat::Window* parent, const std::string& coverUpPicture) = 0;
  // The network game chosen in the front end's list; none while there is no front end.
  virtual std::optional<int32_t> ChosenSession() const = 0;
  // When the host goes away: switches the open front end to its list of network games, and
  // lists the open network games again through the router.
  virtual void ShowNetworkGameList() = 0;
  virtual void RefreshSessionList(CMessageRouter* router) = 0;
};

// The play screen's windows as a set: made and deleted with each game, shown by game state,
// the radar and the resource panel among them, and the dialogs over the frame.
class PlayWindowsUi {
 public:
  // The five play windows, in the order a change of state shows and hides them.
  enum class PlayWindow : uint8_t { World, ShipControl, Resource, SeaView, Radar };

  virtual ~PlayWindowsUi() = default;

  // Makes them in their order (radar, ship control set up for the side, resource, sea view,
  // world), each with its set-up; false when one of them or a set-up whose result counts
  // failed. The radar's own view answers to the game's view host. The windows read the game
  // they are made for until they are destroyed.
  virtual bool CreatePlayWindows(CGame& game, const ViewportHost& views, int32_t side) = 0;
  virtual void DestroyPlayWindows() = 0;
  // Shows a play window and brings it to the top, or hides it; nothing for one that does not
  // exist.
  virtual void ShowPlayWindow(PlayWindow window, bool shown) = 0;
  // Makes a play window the child of another window: a dialog that shows it, or the frame
  // again; null makes it the child of no window.
  virtual void SetPlayWindowParent(PlayWindow window, plat::Window* parent) = 0;
  // The play window under a point of the play screen: the sea view (the chart in its state),
  // the radar, or the side panel below it, which the ship control panel stands for here.
  virtual PlayWindow PlayWindowAt(plat::Point screen) const = 0;
  // A menu or key command of the play windows (the numeric keypad's view commands); true when a
  // window took it.
  virtual bool OnPlayWindowCommand(uint32_t id) = 0;
  // The radar's own view, while the play windows exist.
  virtual CViewport* RadarView() = 0;
  // The radar square (in the sea-view, chart and dialog states); the mouse point only when the
  // mouse is over it, else null. False when a picture could not be drawn.
  virtual bool DrawRadar(CDib& frame, const plat::Point* mouse, HudToolTip* tip) = 0;
  // The resource panel shows a page; nothing without the panel.
  virtual void SetResourcePage(int32_t page) = 0;
  // The resource panel's page of a ship, by its mobile id, as a click on the ship opens it.
  virtual void ShowShipInfo(uint16_t mobileId) = 0;
  // Every play window draws into the frame image at its own rectangle; only the window the
  // mouse is over this frame gets the cursor (null for the others), and one with a tip for it
  // claims the tip record. A window not made draws nothing.
  virtual void DrawResource(CDib& frame, const plat::Point* cursor, HudToolTip& tip) = 0;
  // The in-game dialogs over the frame, each kept in the frame's slot for it, which the dialog
  // clears when it goes; an open one is brought to the top instead.
  virtual void OpenTradeWithPortDialog(CMainFrame& frame, CLaunch* launch, CPort* port) = 0;
  virtual void OpenTradeWithShipDialog(CMainFrame& frame, CLaunch* own, CLaunch* other) = 0;
  virtual void OpenLootDialog(CMainFrame& frame, CMobileWithSails* looter, CMobileObject* looted) = 0;
  virtual void OpenShipYardDialog(CMainFrame& frame, CLaunch* launch, CPort* port) = 0;
  // The cargo dialog over the ship control panel (nothing when it is open already), and the
  // yes/no dialog of a mode (0 abandon ship, 1..4 the four desertions to the pirates).
  virtual void OpenCargoDialog(CMainFrame& frame, CGame& game, CMobileObject* ship) = 0;
  virtual void OpenYesNoDialog(CMainFrame& frame, CGame& game, uint32_t mode) = 0;
  // The open cargo dialog shows a ship's cargo again when it is the ship it shows.
  virtual void UpdateCargoDialog(CMainFrame& frame, uint32_t mobileId) = 0;
  // The open dialogs take their places over the frame again (after it moved or changed size).
  virtual void FitDialogs(CMainFrame& frame) = 0;
  // Every frame of a dialog state: the radar into the picture of the first open port trade,
  // ship trade or loot dialog, whose radar square is then painted again.
  virtual void DrawDialogRadars(CMainFrame& frame) = 0;
  // The developer's modal "Adding A Mobile" over the frame, editing the request; true on OK,
  // with the request as the dialog left it (untouched otherwise). It only edits the record:
  // the game sends what it asks for as game messages.
  virtual bool RunAddMobileDialog(CMainFrame& frame, AddMobileRequest& request) = 0;
};

// The sea view: its status line, the mobile it follows, its effects, its task bar and its frame.
class SeaViewUi {
 public:
  virtual ~SeaViewUi() = default;

  // Shows a text on the sea view's status line for (length / 40) x 32 + base ticks.
  virtual void ShowStatusMessage(const std::string& text, uint16_t baseTicks) = 0;
  // The same, only while the status line is idle (no text, or its time is up).
  virtual void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) = 0;
  // The status line keeps its text but its time is up.
  virtual void ExpireStatusMessage() = 0;
  // The mobile the sea view's own displays follow.
  virtual void SetSeaViewFollowedId(uint16_t id) = 0;
  // The sea view's crew slider of a job shows a position.
  virtual void SetCrewSlider(uint32_t job, uint32_t position) = 0;
  // The player's grappling line as the sea view shows it (2 while it reels in); 0 without one.
  virtual uint16_t SeaViewReelState() const = 0;
  // Also sent on as the game message while a mission runs and the sea view follows the player's
  // ship.
  virtual void SetSeaViewReelState(uint16_t state) = 0;
  // The sea view's task bar for the player's ship class, at a mission's load; false without a
  // sea view or when the task bar is not ready.
  virtual bool SetUpSeaViewForMission(int32_t classCode) = 0;
  // The sea view's task bar for a ship type, when the player's ship is back in play.
  virtual void SetSeaViewTaskBarShipType(int32_t classCode) = 0;
  // The sea view's sprites and clouds move on, once a tick; false without a sea view.
  virtual bool TickSeaViewEffects() = 0;
  // The simulation's effects that the sea view shows as sprites (splinters, a ship gone down),
  // drifting by a velocity a tick, and muzzle smoke along a gun's firing direction drifting
  // with the wind. They show only in this peer's view; the other effects are not the sea
  // view's.
  virtual void AddSeaViewEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) = 0;
  virtual void AddCannonSmoke(const DoublePoint& muzzle, const C2dVector& drift, const C2dVector& direction) = 0;
  // One frame of the sea view into the frame image for the main viewport, with the mouse point
  // when the mouse is over the sea view (else null) and the frame's hover tip; false without a
  // sea view.
  virtual bool DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip) = 0;
};

// The ship control panel; nothing happens without the panel.
class ShipPanelUi {
 public:
  virtual ~ShipPanelUi() = default;

  // Its set-up for the player's ship when a mission is loaded, in the night colour while the
  // night flag is set.
  virtual void SetUpShipPanel(int32_t nation, int32_t classCode, bool night) = 0;
  // Paints the panel into the frame image; the mouse point (frame coordinates) only when the
  // mouse is over the panel.
  virtual void DrawShipPanel(CDib& frame, const plat::Point* mouse, HudToolTip& tip) = 0;
  // The shown sail and rudder from the followed ship; a held wheel is let go.
  virtual void SyncShipPanel() = 0;
  // The panel lets go of the wheel when it holds it.
  virtual void ReleaseWheelHold() = 0;
  // The gun cells show their shot types for a moment (after a shot-type order), or until
  // toggled again (the S key).
  virtual void FlashShotType() = 0;
  virtual void ToggleShowShotType() = 0;
  // The keyboard's helm and fire orders, sent as the panel sends them.
  virtual void SendPanelGunFire() = 0;
  virtual void ToggleWheel() = 0;
  virtual void SendPanelRudder(int16_t angle) = 0;
  virtual void SendPanelFurlLevel(uint8_t level) = 0;
  // The firing pattern the panel shows, and the two corner cells of its gun selection.
  virtual uint32_t PanelFiringPattern() const = 0;
  virtual uint16_t PanelSelectionCorners() const = 0;
};

// The world window: the chart, and the loading, briefing and result screens it shows.
class ChartUi {
 public:
  virtual ~ChartUi() = default;

  // The chart window's view, while the chart window exists.
  virtual CViewport* ChartView() = 0;
  // The chart window takes the chart cursor (centring on the player's ship when it follows
  // it), and gives back the cursor it replaced.
  virtual void EnterChartMode() = 0;
  virtual void RestoreChartCursor() = 0;
  // The chart over the sea view's rectangle, in the chart state; the mouse point only when the
  // mouse is over the sea view's part of the screen. False when a picture could not be drawn.
  virtual bool DrawChart(CDib& frame, const plat::Point* mouse, HudToolTip* tip) = 0;
  // The chart's commands: the keypad's zoom (+1 plus, -1 minus), its scroll toward a compass
  // vector, its centring on the player's ship, Enter's marker on it, and the tick's following.
  virtual void CycleChartZoom(int32_t step) = 0;
  virtual void ScrollChart(const C2dVector& direction) = 0;
  virtual void CentreChartOnPlayerShip() = 0;
  virtual void PutChartMarkerOnPlayerShip() = 0;
  virtual void TrackPlayerShipOnChart() = 0;
  // The player's ship has moved far enough for the chart to let the land discover near ports.
  virtual void RequestChartDiscovery() = 0;
  // The briefing and result screens: set up once a mission is loaded (false when the briefing
  // picture is missing), the result art at the mission's end.
  virtual bool SetUpWorldWindowForMission() = 0;
  virtual bool LoadDebriefingArt(bool won) = 0;
  virtual void DrawBriefing(CDib& frame, const plat::Rect& within) = 0;
  virtual void DrawDebriefing(CDib& frame, const plat::Rect& within) = 0;
  // A new loading text: the loading screen is drawn again by the next frame.
  virtual void MarkLoadingScreenDirty() = 0;
};

// --- The null versions: no window of the kind; what it would show is dropped ----------------

class NullFrontEndUi final : public FrontEndUi {
 public:
  plat::Window* OpenStartUpSplash(plat::Window*, const std::string&) override { return nullptr; }
  void ShowAbout(plat::Window*) override {}
  plat::Window* OpenFrontEnd(CGame&, CaptainRoster&, plat::Window*, bool) override { return nullptr; }
  plat::Window* FrontEnd() const override { return nullptr; }
  void DrawFrontEndFrame() override {}
  void DestroyFrontEnd() override {}
  bool PlayMovie(const std::string&, plat::Window*, const std::string&) override { return false; }
  std::optional<int32_t> ChosenSession() const override { return std::nullopt; }
  void ShowNetworkGameList() override {}
  void RefreshSessionList(CMessageRouter*) override {}
};

// Without windows there is nothing to make, so making them succeeds; the cursor is over the
// sea view's place, where nothing claims it.
class NullPlayWindowsUi final : public PlayWindowsUi {
 public:
  bool CreatePlayWindows(CGame&, const ViewportHost&, int32_t) override { return true; }
  void DestroyPlayWindows() override {}
  void ShowPlayWindow(PlayWindow, bool) override {}
  void SetPlayWindowParent(PlayWindow, plat::Window*) override {}
  PlayWindow PlayWindowAt(plat::Point) const override { return PlayWindow::SeaView; }
  bool OnPlayWindowCommand(uint32_t) override { return false; }
  CViewport* RadarView() override { return nullptr; }
  bool DrawRadar(CDib&, const plat::Point*, HudToolTip*) override { return true; }
  void SetResourcePage(int32_t) override {}
  void ShowShipInfo(uint16_t) override {}
  void DrawResource(CDib&, const plat::Point*, HudToolTip&) override {}
  void OpenTradeWithPortDialog(CMainFrame&, CLaunch*, CPort*) override {}
  void OpenTradeWithShipDialog(CMainFrame&, CLaunch*, CLaunch*) override {}
  void OpenLootDialog(CMainFrame&, CMobileWithSails*, CMobileObject*) override {}
  void OpenShipYardDialog(CMainFrame&, CLaunch*, CPort*) override {}
  void OpenCargoDialog(CMainFrame&, CGame&, CMobileObject*) override {}
  void OpenYesNoDialog(CMainFrame&, CGame&, uint32_t) override {}
  void UpdateCargoDialog(CMainFrame&, uint32_t) override {}
  void FitDialogs(CMainFrame&) override {}
  void DrawDialogRadars(CMainFrame&) override {}
  bool RunAddMobileDialog(CMainFrame&, AddMobileRequest&) override { return false; }
};

class NullSeaViewUi final : public SeaViewUi {
 public:
  void ShowStatusMessage(const std::string&, uint16_t) override {}
  void ShowStatusMessageWhenIdle(const std::string&, uint16_t) override {}
  void ExpireStatusMessage() override {}
  void SetSeaViewFollowedId(uint16_t) override {}
  void SetCrewSlider(uint32_t, uint32_t) override {}
  uint16_t SeaViewReelState() const override { return 0; }
  void SetSeaViewReelState(uint16_t) override {}
  bool SetUpSeaViewForMission(int32_t) override { return false; }
  void SetSeaViewTaskBarShipType(int32_t) override {}
  bool TickSeaViewEffects() override { return false; }
  void AddSeaViewEffect(SeaEffect, const IntPoint&, const C2dVector&) override {}
  void AddCannonSmoke(const DoublePoint&, const C2dVector&, const C2dVector&) override {}
  bool DrawSeaView(CDib&, const CViewport&, const plat::Point*, HudToolTip&) override { return false; }
};

class NullShipPanelUi final : public ShipPanelUi {
 public:
  void SetUpShipPanel(int32_t, int32_t, bool) override {}
  void DrawShipPanel(CDib&, const plat::Point*, HudToolTip&) override {}
  void SyncShipPanel() override {}
  void ReleaseWheelHold() override {}
  void FlashShotType() override {}
  void ToggleShowShotType() override {}
  void SendPanelGunFire() override {}
  void ToggleWheel() override {}
  void SendPanelRudder(int16_t) override {}
  void SendPanelFurlLevel(uint8_t) override {}
  uint32_t PanelFiringPattern() const override { return 0; }
  uint16_t PanelSelectionCorners() const override { return 0; }
};

// Without a world window the mission's screens have nothing to load, which is no failure.
class NullChartUi final : public ChartUi {
 public:
  CViewport* ChartView() override { return nullptr; }
  void EnterChartMode() override {}
  void RestoreChartCursor() override {}
  bool DrawChart(CDib&, const plat::Point*, HudToolTip*) override { return true; }
  void CycleChartZoom(int32_t) override {}
  void ScrollChart(const C2dVector&) override {}
  void CentreChartOnPlayerShip() override {}
  void PutChartMarkerOnPlayerShip() override {}
  void TrackPlayerShipOnChart() override {}
  void RequestChartDiscovery() override {}
  bool SetUpWorldWindowForMission() override { return true; }
  bool LoadDebriefingArt(bool) override { return true; }
  void DrawBriefing(CDib&, const plat::Rect&) override {}
  void DrawDebriefing(CDib&, const plat::Rect&) override {}
  void MarkLoadingScreenDirty() override {}
};

// The null versions hold nothing, so one of each serves every game.
namespace nullui {
inline NullFrontEndUi frontEnd;
inline NullPlayWindowsUi playWindows;
inline NullSeaViewUi seaView;
inline NullShipPanelUi shipPanel;
inline NullChartUi chart;
}  // namespace nullui

// The windows a game is handed, one interface of each kind; a kind not given is the null one,
// so a game made without windows (a test of the game alone) runs without them.
struct GameUi {
  FrontEndUi& frontEnd = nullui::frontEnd;
  PlayWindowsUi& playWindows = nullui::playWindows;
  SeaViewUi& seaView = nullui::seaView;
  ShipPanelUi& shipPanel = nullui::shipPanel;
  ChartUi& chart = nullui::chart;
};
