// What the game asks of the windows above it: the splash, the front end, the play screen's
// windows, the status line and the network handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/base/Geometry.h"
#include "platform/Geometry.h"

class CDib;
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
struct HudToolTip;
namespace plat {
struct Point;
class Window;
}

// The game layer lies below its windows, so it reaches them only through this interface; the
// front end's library implements it, and a game without one (a test of the game alone) runs
// without windows. It is made before the game and outlives it. Nothing here may change the simulation: the game calls it for what the
// player sees.
class GameUi {
 public:
  virtual ~GameUi() = default;

  // --- Start-up ---------------------------------------------------------------------------
  // Opens the start-up splash over the frame, showing the picture; the window, which the
  // process state keeps until it closes, or null when the picture cannot be loaded.
  virtual plat::Window* OpenStartUpSplash(plat::Window* frame, const std::string& picture) = 0;
  virtual void ShowAbout(plat::Window* frame) = 0;

  // --- The front end ----------------------------------------------------------------------
  // Opens the front end over the frame; null when it cannot be made.
  virtual plat::Window* OpenFrontEnd(plat::Window* frame, bool multiplayerStart) = 0;
  virtual plat::Window* FrontEnd() const = 0;
  virtual void DrawFrontEndFrame() = 0;
  virtual void DestroyFrontEnd() = 0;

  // --- The play screen's windows, made and deleted with each game -------------------------
  // Makes them in their order (radar, ship control set up for the side, resource, sea view,
  // world), each with its set-up; false when one of them or a set-up whose result counts
  // failed. The radar's own view answers to the game's view host.
  virtual bool CreatePlayWindows(const ViewportHost& views, int32_t side) = 0;
  virtual void DestroyPlayWindows() = 0;
  // The radar's own view, while the play windows exist.
  virtual CViewport* RadarView() = 0;
  // The chart window's view, while the chart window exists.
  virtual CViewport* ChartView() = 0;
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
  // The sea view's sprites and clouds move on, once a tick; false without a sea view.
  virtual bool TickSeaViewEffects() = 0;
  // The simulation's effects that the sea view shows as sprites (splinters, a ship gone down),
  // drifting by a velocity a tick, and muzzle smoke along a gun's firing direction drifting
  // with the wind. They show only in this peer's view; the other effects are not the sea
  // view's.
  virtual void AddSeaViewEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) = 0;
  virtual void AddCannonSmoke(const DoublePoint& muzzle, const C2dVector& drift, const C2dVector& direction) = 0;
  // The smoke of a damaged hull by its damage quarter (0 the worst), rising on some of the
  // ship's ticks, and the fire sprite over a burning ship drawn into the frame at a point of the
  // sea view's shifted world; asked by the simulation while the sea view draws.
  virtual void AddSeaViewDamageSmoke(uint32_t /*quarter*/, const IntPoint& /*at*/, uint16_t /*shipTicks*/) {}
  virtual void DrawSeaViewFire(CDib& /*frame*/, const DoublePoint& /*at*/, const IntPoint& /*viewOrigin*/) {}
  // The sea view's task bar for a ship type, when the player's ship is back in play.
  virtual void SetSeaViewTaskBarShipType(int32_t /*classCode*/) {}
  // One frame of the sea view into the frame image for the main viewport, with the mouse point
  // when the mouse is over the sea view (else null) and the frame's hover tip; false without a
  // sea view.
  virtual bool DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip) = 0;
  // A menu or key command of the play windows (the numeric keypad's view commands); true when a
  // window took it.
  virtual bool OnPlayWindowCommand(uint32_t id) = 0;

  // --- The play windows by game state, the chart, the panels, the dialogs and the movies ---
  // The five play windows, in the order a change of state shows and hides them.
  enum class PlayWindow : uint8_t { World, ShipControl, Resource, SeaView, Radar };
  // Shows a play window and brings it to the top, or hides it; nothing for one that does not
  // exist.
  virtual void ShowPlayWindow(PlayWindow window, bool shown) = 0;
  // Makes a play window the child of another window: a dialog that shows it, or the frame
  // again; null makes it the child of no window.
  virtual void SetPlayWindowParent(PlayWindow window, plat::Window* parent) = 0;
  // The chart window takes the chart cursor (centring on the player's ship when it follows
  // it), and gives back the cursor it replaced.
  virtual void EnterChartMode() = 0;
  virtual void RestoreChartCursor() = 0;
  // The resource panel shows a page; nothing without the panel.
  virtual void SetResourcePage(int32_t page) = 0;
  // The ship control panel lets go of the wheel when it holds it.
  virtual void ReleaseWheelHold() = 0;
  // The in-game dialogs over the frame, each kept in the frame's slot for it, which the dialog
  // clears when it goes; an open one is brought to the top instead.
  virtual void OpenTradeWithPortDialog(CMainFrame& frame, CLaunch* launch, CPort* port) = 0;
  virtual void OpenTradeWithShipDialog(CMainFrame& frame, CLaunch* own, CLaunch* other) = 0;
  virtual void OpenLootDialog(CMainFrame& frame, CMobileWithSails* looter, CMobileObject* looted) = 0;
  virtual void OpenShipYardDialog(CMainFrame& frame, CLaunch* launch, CPort* port) = 0;
  // Plays a movie in the movie window over the parent, the cursor hidden; with the cover-up a
  // picture covers its start. False when it could not be played.
  virtual bool PlayMovie(const std::string& path, plat::Window* parent, bool coverUp) = 0;
  // --- The radar and the chart, drawn into the frame image every frame -------------------
  // The radar square (in the sea-view, chart and dialog states); the mouse point only when the
  // mouse is over it, else null. False when a picture could not be drawn.
  virtual bool DrawRadar(CDib& /*frame*/, const plat::Point* /*mouse*/, HudToolTip* /*tip*/) { return true; }
  // The chart over the sea view's rectangle, in the chart state; the mouse point only when the
  // mouse is over the sea view's part of the screen.
  virtual bool DrawChart(CDib& /*frame*/, const plat::Point* /*mouse*/, HudToolTip* /*tip*/) { return true; }
  // The chart's commands: the keypad's zoom (+1 plus, -1 minus), its scroll toward a compass
  // vector, its centring on the player's ship, Enter's marker on it, and the tick's following.
  virtual void CycleChartZoom(int32_t /*step*/) {}
  virtual void ScrollChart(const C2dVector& /*direction*/) {}
  virtual void CentreChartOnPlayerShip() {}
  virtual void PutChartMarkerOnPlayerShip() {}
  virtual void TrackPlayerShipOnChart() {}
  // The player's ship has moved far enough for the chart to let the land discover near ports.
  virtual void RequestChartDiscovery() {}
  // --- The ship control panel -------------------------------------------------------------
  // Nothing happens without the panel. Its set-up for the player's ship when a mission is
  // loaded, in the night colour while the night flag is set.
  virtual void SetUpShipPanel(int32_t /*nation*/, int32_t /*classCode*/, bool /*night*/) {}
  // Paints the panel into the frame image; the mouse point (frame coordinates) only when the
  // mouse is over the panel.
  virtual void DrawShipPanel(CDib& /*frame*/, const plat::Point* /*mouse*/, HudToolTip& /*tip*/) {}
  // The shown sail and rudder from the followed ship; a held wheel is let go.
  virtual void SyncShipPanel() {}
  // The gun cells show their shot types for a moment (after a shot-type order), or until
  // toggled again (the S key).
  virtual void FlashShotType() {}
  virtual void ToggleShowShotType() {}
  // The keyboard's helm and fire orders, sent as the panel sends them.
  virtual void SendPanelGunFire() {}
  virtual void ToggleWheel() {}
  virtual void SendPanelRudder(int16_t /*angle*/) {}
  virtual void SendPanelFurlLevel(uint8_t /*level*/) {}
  // The firing pattern the panel shows, and the two corner cells of its gun selection.
  virtual uint32_t PanelFiringPattern() const { return 0; }
  virtual uint16_t PanelSelectionCorners() const { return 0; }
  // --- The frame: every play window draws into the frame image at its own rectangle ---------
  // Only the window the mouse is over this frame gets the cursor (null for the others); one
  // with a tip for it claims the tip record. A window not made draws nothing. The radar, the
  // chart and the ship control panel draw through their own calls above.
  virtual void DrawResource(CDib& /*frame*/, const plat::Point* /*cursor*/, HudToolTip& /*tip*/) {}
  // The world window's briefing and result screens: set up once a mission is loaded (false when
  // the briefing picture is missing), the result art at the mission's end.
  virtual bool SetUpWorldWindowForMission() { return true; }
  virtual bool LoadDebriefingArt(bool /*won*/) { return true; }
  virtual void DrawBriefing(CDib& /*frame*/, const plat::Rect& /*within*/) {}
  virtual void DrawDebriefing(CDib& /*frame*/, const plat::Rect& /*within*/) {}
  // A new loading text: the loading screen is drawn again by the next frame.
  virtual void MarkLoadingScreenDirty() {}
  // The play window under a point of the play screen: the sea view (the chart in its state),
  // the radar, or the side panel below it, which the ship control panel stands for here.
  virtual PlayWindow PlayWindowAt(plat::Point screen) const = 0;

  // --- The developer's dialogs -------------------------------------------------------------
  // "Adding A Mobile" over the request, which it fills in; true on OK. Until the dialog is
  // built no answer is OK.
  virtual bool RunAddMobileDialog(AddMobileRequest& /*request*/) { return false; }

  // --- The network ------------------------------------------------------------------------
  // The network handler that takes the plain router's place, made under the frame.
  virtual std::unique_ptr<CMessageRouter> CreateNetworkRouter(plat::Window* frame) = 0;
  // The name of a player of the network game chosen in the front end's list; false when the
  // router lists no such player.
  virtual bool FindSessionPlayerName(CMessageRouter& router, uint32_t playerId, std::string& name) = 0;

  // --- The front end of a network game, when the host goes away ---------------------------
  // Switches the open front end to its list of network games.
  virtual void ShowNetworkGameList() = 0;
  // Lists the open network games again, through the router.
  virtual void RefreshSessionList(CMessageRouter* router) = 0;
};
