// The windows the game opens through its user interface: the splash, the front end and the play
// screen's windows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/GameUi.h"

// Routes the game's requests, arriving through five interfaces that one object implements, to the
// window that carries them out. CreatePlayWindows makes the play windows and wires them to one
// another with plain pointers, so they are made and dropped as a group. Until then, and again
// after DestroyPlayWindows, the calls that forward to a play window do nothing or return a fixed
// fallback. The front end is held separately and can close itself, while dialogs live in slots of
// the main frame rather than here.
class CGameMenuWnd;
class CHighSeaWnd;
class CRadarWnd;
class CResourceWnd;
class CShipControlWnd;
class CWorldWnd;

// Every kind of window the game asks for. Made before the game object and handed to it as its
// windows of each kind; outlives it.
class CGameWindows final : public FrontEndUi,
                           public PlayWindowsUi,
                           public SeaViewUi,
                           public ShipPanelUi,
                           public ChartUi {
 public:
  // Defined in the source file, as the destructor is, because the unique_ptr members need the
  // window classes complete and this header only declares them.
  CGameWindows();
  ~CGameWindows() override;
  // A copy could not share the unique_ptr windows, and both Ui() and the front end's on-gone
  // callback hold on to this object's address.
  CGameWindows(const CGameWindows&) = delete;
  CGameWindows& operator=(const CGameWindows&) = delete;

  // These windows as the game is handed them.
  GameUi Ui() {
    return {.frontEnd = *this, .playWindows = *this, .seaView = *this, .shipPanel = *this, .chart = *this};
  }

  // The caller gets a splash that owns itself and must not delete it; null means it could not be
  // opened.
  plat::Window* OpenStartUpSplash(plat::Window* frame, const std::string& picture) override;
  void ShowAbout(plat::Window* frame) override;
  // Returns null when a front end is already open as well as when its window cannot be created.
  plat::Window* OpenFrontEnd(CGame& game, CaptainRoster& roster, plat::Window* frame, bool multiplayerStart) override;
  plat::Window* FrontEnd() const override;
  void DrawFrontEndFrame() override;
  // A live window is only told to close, and its on-gone callback then empties the pointer; one
  // without a window is deleted directly.
  void DestroyFrontEnd() override;
  // True only if the radar, the chart and the sea view were each created and loaded their images;
  // a failure of either panel is not reported.
  bool CreatePlayWindows(CGame& game, const ViewportHost& views, int32_t side) override;
  // The sea view goes first, since it was given plain pointers to the radar and both panels.
  void DestroyPlayWindows() override;
  CViewport* RadarView() override;
  CViewport* ChartView() override;
  void ShowStatusMessage(const std::string& text, uint16_t baseTicks) override;
  void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) override;
  void ExpireStatusMessage() override;
  void SetSeaViewFollowedId(uint16_t id) override;
  void SetCrewSlider(uint32_t job, uint32_t position) override;
  uint16_t SeaViewReelState() const override;
  void SetSeaViewReelState(uint16_t state) override;
  bool SetUpSeaViewForMission(int32_t classCode) override;
  bool TickSeaViewEffects() override;
  void AddSeaViewEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) override;
  void AddCannonSmoke(const DoublePoint& muzzle, const C2dVector& drift, const C2dVector& direction) override;
  void SetSeaViewTaskBarShipType(int32_t classCode) override;
  bool DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip) override;
  // Anchor 0, the top left, matches keypad key 7, entry 6 of the command table. Returns false for
  // other commands and in the chart state.
  bool OnPlayWindowCommand(uint32_t id) override;
  void ShowPlayWindow(PlayWindow window, bool shown) override;
  void SetPlayWindowParent(PlayWindow window, plat::Window* parent) override;
  void EnterChartMode() override;
  void RestoreChartCursor() override;
  void SetResourcePage(int32_t page) override;
  void ShowShipInfo(uint16_t mobileId) override;
  void ReleaseWheelHold() override;
  // --- The ship control panel ---
  void SetUpShipPanel(int32_t nation, int32_t classCode, bool night) override;
  void DrawShipPanel(CDib& frame, const plat::Point* mouse, HudToolTip& tip) override;
  void SyncShipPanel() override;
  void FlashShotType() override;
  void ToggleShowShotType() override;
  void SendPanelGunFire() override;
  void ToggleWheel() override;
  void SendPanelRudder(int16_t angle) override;
  void SendPanelFurlLevel(uint8_t level) override;
  uint32_t PanelFiringPattern() const override;
  // Packs two corners into one value, the first in the high byte: corners 2 and 3 give 0x0203.
  uint16_t PanelSelectionCorners() const override;
  void OpenTradeWithPortDialog(CMainFrame& frame, CLaunch* launch, CPort* port) override;
  void OpenTradeWithShipDialog(CMainFrame& frame, CLaunch* own, CLaunch* other) override;
  void OpenLootDialog(CMainFrame& frame, CMobileWithSails* looter, CMobileObject* looted) override;
  void OpenShipYardDialog(CMainFrame& frame, CLaunch* launch, CPort* port) override;
  void OpenCargoDialog(CMainFrame& frame, CGame& game, CMobileObject* ship) override;
  void OpenYesNoDialog(CMainFrame& frame, CGame& game, uint32_t mode) override;
  void UpdateCargoDialog(CMainFrame& frame, uint32_t mobileId) override;
  void FitDialogs(CMainFrame& frame) override;
  // Draws for the first open trade dialog found, then stops.
  void DrawDialogRadars(CMainFrame& frame) override;
  bool RunAddMobileDialog(CMainFrame& frame, AddMobileRequest& request) override;
  bool PlayMovie(const std::string& path, plat::Window* parent, const std::string& coverUpPicture) override;
  void DrawResource(CDib& frame, const plat::Point* cursor, HudToolTip& tip) override;
  PlayWindow PlayWindowAt(plat::Point screen) const override;
  std::optional<int32_t> ChosenSession() const override;
  void ShowNetworkGameList() override;
  void RefreshSessionList(CMessageRouter* router) override;

  // --- The radar and the chart ---
  bool DrawRadar(CDib& frame, const plat::Point* mouse, HudToolTip* tip) override;
  // Without a chart this returns true, as DrawRadar does without a radar, so a missing window does
  // not count as a failed draw.
  bool DrawChart(CDib& frame, const plat::Point* mouse, HudToolTip* tip) override;
  void CycleChartZoom(int32_t step) override;
  void ScrollChart(const C2dVector& direction) override;
  void CentreChartOnPlayerShip() override;
  void PutChartMarkerOnPlayerShip() override;
  void TrackPlayerShipOnChart() override;
  void RequestChartDiscovery() override;

  // --- The world window's loading, briefing and result screens ---
  bool SetUpWorldWindowForMission() override;
  bool LoadDebriefingArt(bool won) override;
  void DrawBriefing(CDib& frame, const plat::Rect& within) override;
  void DrawDebriefing(CDib& frame, const plat::Rect& within) override;
  void MarkLoadingScreenDirty() override;

  // The windows themselves, null while closed.
  CGameMenuWnd* FrontEndWindow() const { return frontEnd_.get(); }
  CHighSeaWnd* SeaView() const { return seaView_.get(); }
  CRadarWnd* Radar() const { return radar_.get(); }
  CShipControlWnd* ShipControl() const { return shipControl_.get(); }
  CWorldWnd* Chart() const { return chart_.get(); }
  CResourceWnd* Resource() const { return resource_.get(); }

 private:
  // The on-gone callback releases this pointer without deleting, because the window deletes
  // itself.
  std::unique_ptr<CGameMenuWnd> frontEnd_;
  std::unique_ptr<CRadarWnd> radar_;
  std::unique_ptr<CShipControlWnd> shipControl_;
  std::unique_ptr<CResourceWnd> resource_;
  std::unique_ptr<CHighSeaWnd> seaView_;
  std::unique_ptr<CWorldWnd> chart_;
  // The game the play windows were made for; null without them.
  CGame* game_ = nullptr;
};
