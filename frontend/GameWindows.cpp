// The windows the game opens through its user interface.
#include "frontend/GameWindows.h"

#include <array>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "frontend/AboutDlg.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/NationNames.h"
#include "frontend/MovieWnd.h"
#include "frontend/VeyraSplashWnd.h"
#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "sim/SimHost.h"
#include "windows/AddShipDialog.h"
#include "windows/CargoDialog.h"
#include "windows/HighSeaWnd.h"
#include "windows/LootDialog.h"
#include "windows/PlayScreenLayout.h"
#include "windows/RadarWnd.h"
#include "windows/ResourceWnd.h"
#include "windows/ShipControlWnd.h"
#include "windows/ShipYardDialog.h"
#include "windows/TradeWithPort.h"
#include "windows/TradeWithShip.h"
#include "windows/WorldWnd.h"
#include "windows/YesNoDialog.h"

namespace {

// The numeric keypad's view command of an anchor of the sea view (row by row from the top left):
// keys 7, 8, 9 place the ship on the top row, 4, 5, 6 the middle, 1, 2, 3 the bottom.
constexpr uint32_t KeypadCommandOfAnchor(uint32_t anchor) {
  return res::kCommandKeypad[res::KeypadKeyAt(anchor / 3, anchor % 3) - 1];
}

// As every launcher does: an open dialog comes to the top (when raiseOpen); otherwise the dialog
// is made, its window created over the frame in its slot, set up and shown. One whose window
// cannot be made is deleted and leaves its slot empty.
template <class Dialog, class Make, class SetUp>
void LaunchDialog(CMainFrame& frame, plat::Window*& slot, uint32_t templateId, bool raiseOpen, Make make, SetUp setUp) {
  if (slot != nullptr) {
    if (raiseOpen) slot->bringToTop();
    return;
  }
  std::unique_ptr<Dialog> dialog = make();
  if (!dialog->Create(templateId, &frame, &slot)) return;
  Dialog* open = dialog.release();
  slot = open;
  setUp(*open);
  open->show(true);
  open->bringToTop();
}

// A dialog of the trade family or the ship-yard: set up with its parties and over the frame's
// whole client area; none without the game of the play windows.
template <class Dialog, class... Parties>
void LaunchOverFrame(CGame* game, CMainFrame& frame, plat::Window*& slot, uint32_t templateId, Parties... parties) {
  if (game == nullptr) return;
  LaunchDialog<Dialog>(frame, slot, templateId, true, [&] { return std::make_unique<Dialog>(*game); },
                       [&](Dialog& dialog) {
                         dialog.SetUp(parties...);
                         dialog.FitToParentClient();
                       });
}

}  // namespace

CGameWindows::CGameWindows() = default;

CGameWindows::~CGameWindows() {
  DestroyPlayWindows();
  DestroyFrontEnd();
}

plat::Window* CGameWindows::OpenStartUpSplash(plat::Window* frame, const std::string& picture) {
  auto splash = std::make_unique<CVeyraSplashWnd>(true);
  if (!splash->Open(frame, picture)) return nullptr;
  // Open, the splash deletes itself once it has closed, and is no longer the current splash.
  splash->SetOnGone([](plat::Window& gone) {
    if (ProcessState* p = ProcOrNull(); p != nullptr && p->currentSplash == &gone) p->currentSplash = nullptr;
  });
  return splash.release();
}

void CGameWindows::ShowAbout(plat::Window* frame) {
  CAboutDlg about;
  about.DoModal(frame);
}

plat::Window* CGameWindows::OpenFrontEnd(CGame& game, CaptainRoster& roster, plat::Window* frame, bool multiplayerStart) {
  if (frontEnd_ != nullptr) return nullptr;
  frontEnd_ = std::make_unique<CGameMenuWnd>(game, roster, multiplayerStart);
  // The window deletes itself once it is gone and its handlers have returned; the front end is
  // closed from its own click handlers.
  frontEnd_->SetOnGone([this](plat::Window& gone) {
    if (frontEnd_.get() == &gone) static_cast<void>(frontEnd_.release());
  });
  if (!frontEnd_->create(frame, {0, 0, 640, 480}, plat::style::Child | plat::style::Visible | plat::style::Maximize,
                         "SLT - Front End", 0)) {
    frontEnd_.reset();
    return nullptr;
  }
  return frontEnd_.get();
}

plat::Window* CGameWindows::FrontEnd() const { return frontEnd_.get(); }

void CGameWindows::DrawFrontEndFrame() {
  if (frontEnd_ != nullptr) frontEnd_->OnFrame(false);
}

void CGameWindows::DestroyFrontEnd() {
  if (frontEnd_ == nullptr) return;
  if (frontEnd_->exists()) frontEnd_->destroyWindow();
  else frontEnd_.reset();
}

bool CGameWindows::CreatePlayWindows(CGame& played, const ViewportHost& views, int32_t /*side*/) {
  // The windows' pictures and the ship control panel's set-up for the side come with them.
  // The radar and the chart window read the game they are made for, whose set-up calls this.
  game_ = &played;
  CGame* game = game_;
  plat::System* system = plat::System::currentOrNull();
  plat::Window* frame = system != nullptr ? system->mainWindow() : nullptr;
  radar_ = std::make_unique<CRadarWnd>(&views, game);
  const bool radar = radar_->Create(frame) && radar_->LoadImages(game != nullptr ? game->DataFolder() : std::string());
  // The panel is a window of the frame; without one (a game without its program) it is made
  // but stays off the screen.
  if (game != nullptr) {
    shipControl_ = std::make_unique<CShipControlWnd>(*game);
    if (CMainFrame* mainFrame = game->MainFrame()) shipControl_->CreatePanel(mainFrame);
  }
  if (game != nullptr) {
    resource_ = std::make_unique<CResourceWnd>(*game);
    if (CMainFrame* mainFrame = game->MainFrame()) resource_->CreatePanel(mainFrame);
  }
  bool seaView = false;
  if (game != nullptr) {
    seaView_ = std::make_unique<CHighSeaWnd>(*game, GetNationName);
    seaView_->SetRadar(radar_.get());
    seaView_->SetShipControl(shipControl_.get());
    seaView_->SetResourcePanel(resource_.get());
    if (resource_ != nullptr) resource_->SetSeaView(seaView_.get());
    seaView = seaView_->Create(frame) && seaView_->LoadImages();
  }
  chart_ = std::make_unique<CWorldWnd>(&views, game, [](int32_t nation) { return GetNationName(nation); });
  const bool chart = chart_->Create(frame) && chart_->LoadImages(game != nullptr ? game->DataFolder() : std::string());
  chart_->SetRadar(radar_.get());
  radar_->SetChart(chart_.get());
  if (resource_ != nullptr) resource_->SetChart(chart_.get());
  return radar && chart && seaView;
}

void CGameWindows::DestroyPlayWindows() {
  seaView_.reset();
  shipControl_.reset();
  resource_.reset();
  radar_.reset();
  chart_.reset();
  game_ = nullptr;
}

CViewport* CGameWindows::RadarView() { return radar_ != nullptr ? &radar_->view : nullptr; }

CViewport* CGameWindows::ChartView() { return chart_ != nullptr ? &chart_->ChartViewport() : nullptr; }

void CGameWindows::ShowStatusMessage(const std::string& text, uint16_t baseTicks) {
  if (seaView_ != nullptr) seaView_->SetMessage(text, baseTicks);
}

void CGameWindows::ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) {
  if (seaView_ != nullptr && seaView_->IsIdle()) seaView_->SetMessage(text, baseTicks);
}

void CGameWindows::ExpireStatusMessage() {
  if (seaView_ != nullptr) seaView_->messageTicksLeft = 0;
}

void CGameWindows::SetSeaViewFollowedId(uint16_t id) {
  if (seaView_ != nullptr) seaView_->followedId = id;
}

void CGameWindows::SetCrewSlider(uint32_t job, uint32_t position) {
  if (seaView_ != nullptr) seaView_->SetCrewSlider(job, position);
}

uint16_t CGameWindows::SeaViewReelState() const {
  return seaView_ != nullptr ? static_cast<uint16_t>(seaView_->reelState) : 0;
}

void CGameWindows::SetSeaViewReelState(uint16_t state) {
  if (seaView_ != nullptr) seaView_->SetReelState(state);
}

bool CGameWindows::SetUpSeaViewForMission(int32_t classCode) {
  return seaView_ != nullptr && seaView_->SetUpForMission(classCode);
}

bool CGameWindows::TickSeaViewEffects() {
  if (seaView_ == nullptr) return false;
  seaView_->TickEffects();
  return true;
}

void CGameWindows::AddSeaViewEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) {
  if (seaView_ == nullptr) return;
  if (effect == SeaEffect::kSplinters) seaView_->AddEffect(seasprite::kExplosion, at, velocity);
  else if (effect == SeaEffect::kShipSunk) seaView_->AddEffect(seasprite::kBubbles, at, velocity);
}

void CGameWindows::AddCannonSmoke(const DoublePoint& muzzle, const C2dVector& drift, const C2dVector& direction) {
  if (seaView_ != nullptr) seaView_->AddCannonSmoke(muzzle, drift, direction);
}

void CGameWindows::SetSeaViewTaskBarShipType(int32_t classCode) {
  if (seaView_ != nullptr) seaView_->SetTaskBarShipType(classCode);
}

bool CGameWindows::DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip) {
  return seaView_ != nullptr && seaView_->Draw(frame, view, mouse, tip);
}

bool CGameWindows::OnPlayWindowCommand(uint32_t id) {
  for (uint32_t anchor = 0; anchor < 9; ++anchor) {
    if (KeypadCommandOfAnchor(anchor) != id) continue;
    // In the chart the keypad scrolls the chart, once the chart window exists.
    if (seaView_ == nullptr || game_ == nullptr || game_->flow.state == kStateChart) return false;
    return seaView_->PlaceFollowedShip(anchor);
  }
  return false;
}

// The radar's move into the dialogs is not built yet: it takes the parent calls when it comes.
void CGameWindows::ShowPlayWindow(PlayWindow window, bool shown) {
  if (window == PlayWindow::ShipControl) {
    if (shipControl_ == nullptr || !shipControl_->exists()) return;
    // A hidden panel takes no clicks; a drag it had ends with it.
    if (!shown) shipControl_->CancelDrag();
    shipControl_->show(shown);
    if (shown) shipControl_->bringToTop();
    return;
  }
  plat::Window* target = window == PlayWindow::Resource ? static_cast<plat::Window*>(resource_.get())
                         : window == PlayWindow::Radar   ? static_cast<plat::Window*>(radar_.get())
                         : window == PlayWindow::World ? static_cast<plat::Window*>(chart_.get())
                         : window == PlayWindow::SeaView ? static_cast<plat::Window*>(seaView_.get())
                                                         : nullptr;
  if (target == nullptr || !target->exists()) return;
  target->show(shown);
  if (shown) target->bringToTop();
}
void CGameWindows::SetPlayWindowParent(PlayWindow /*window*/, plat::Window* /*parent*/) {}
void CGameWindows::SetResourcePage(int32_t page) {
  if (resource_ != nullptr) resource_->SetPage(page);
}
void CGameWindows::ShowShipInfo(uint16_t mobileId) {
  if (resource_ != nullptr) resource_->ShowShipInfo(mobileId);
}
void CGameWindows::OpenTradeWithPortDialog(CMainFrame& frame, CLaunch* launch, CPort* port) {
  LaunchOverFrame<CDlgTradeWithPort>(game_, frame, frame.tradeWithPortDlg, res::kDialogTrade, port, launch);
}

void CGameWindows::OpenTradeWithShipDialog(CMainFrame& frame, CLaunch* own, CLaunch* other) {
  LaunchOverFrame<CDlgTradeWithShip>(game_, frame, frame.tradeWithShipDlg, res::kDialogTrade, own, other);
}

void CGameWindows::OpenLootDialog(CMainFrame& frame, CMobileWithSails* looter, CMobileObject* looted) {
  // A ship gone, or no longer taken, opens no screen: the game stays at sea.
  if (game_ != nullptr && frame.lootDlg == nullptr && !loot::CanLoot(looter, looted)) {
    game_->ShowStatusMessage(loot::RefusalText(loot::Refusal::kGone), kStatusTextBase);
    return;
  }
  LaunchOverFrame<CDlgLoot>(game_, frame, frame.lootDlg, res::kDialogTrade, looter, looted);
}

void CGameWindows::OpenShipYardDialog(CMainFrame& frame, CLaunch* launch, CPort* port) {
  LaunchOverFrame<CDlgShipYard>(game_, frame, frame.shipYardDlg, res::kDialogShipYard, port, launch);
}

void CGameWindows::OpenCargoDialog(CMainFrame& frame, CGame& game, CMobileObject* ship) {
  // An open cargo dialog stays where it is.
  LaunchDialog<CDlgCargo>(frame, frame.cargoDlg, res::kDialogCargo, false, [&] { return std::make_unique<CDlgCargo>(game); },
                          [&](CDlgCargo& dialog) {
                            dialog.SetShip(ship);
                            dialog.PlaceOverShipControl();
                          });
}

void CGameWindows::OpenYesNoDialog(CMainFrame& frame, CGame& game, uint32_t mode) {
  LaunchDialog<CDlgYesNo>(frame, frame.yesNoDlg, res::kDialogYesNo, true,
                          [&] { return std::make_unique<CDlgYesNo>(game, mode); }, [](CDlgYesNo&) {});
}

void CGameWindows::UpdateCargoDialog(CMainFrame& frame, uint32_t mobileId) {
  if (auto* cargo = dynamic_cast<CDlgCargo*>(frame.cargoDlg)) cargo->Refresh(mobileId);
  // The ship-yard shows the gold and, after a Deal, the levels its orders left.
  if (auto* yard = dynamic_cast<CDlgShipYard*>(frame.shipYardDlg)) yard->Refresh(mobileId);
}

void CGameWindows::FitDialogs(CMainFrame& frame) {
  for (plat::Window* slot : {frame.shipYardDlg, frame.tradeWithShipDlg, frame.tradeWithPortDlg, frame.lootDlg})
    if (auto* dialog = dynamic_cast<CDialogBase*>(slot)) dialog->FitToParentClient();
  if (auto* cargo = dynamic_cast<CDlgCargo*>(frame.cargoDlg)) cargo->PlaceOverShipControl();
}
void CGameWindows::DrawDialogRadars(CMainFrame& frame) {
  if (radar_ == nullptr) return;
  for (plat::Window* slot : {frame.tradeWithPortDlg, frame.tradeWithShipDlg, frame.lootDlg}) {
    auto* trade = dynamic_cast<CDlgTrade*>(slot);
    if (trade == nullptr || !trade->exists()) continue;
    trade->DrawRadar(*radar_);
    plat::DeviceContext dc = trade->getDC();
    trade->Picture().BltRectToDC(dc, RadarRect, RadarRect.left, RadarRect.top);
    return;
  }
}

bool CGameWindows::RunAddMobileDialog(CMainFrame& frame, AddMobileRequest& request) {
  const std::string folder = game_ != nullptr ? game_->DataFolder() : std::string{};
  // One at a time: the command cannot come again while the dialog holds the input.
  if (frame.addMobileDlg != nullptr) return false;
  return CAddShipDialog::RunModal(request, frame, folder, frame.addMobileDlg) == CAddShipDialog::kIdOk;
}

// --- The ship control panel ------------------------------------------------------------------

void CGameWindows::ReleaseWheelHold() {
  if (shipControl_ != nullptr && shipControl_->EndWheelHold()) shipControl_->Orders().ReleaseWheel();
}

void CGameWindows::SetUpShipPanel(int32_t nation, int32_t classCode, bool night) {
  static constexpr std::array<uint8_t, 3> kDay = {128, 64, 48};
  static constexpr std::array<uint8_t, 3> kNight = {42, 21, 16};
  if (shipControl_ != nullptr) shipControl_->SetUpShip(nation, classCode, night ? kNight : kDay);
}

void CGameWindows::DrawShipPanel(CDib& frame, const plat::Point* mouse, HudToolTip& tip) {
  if (shipControl_ != nullptr) shipControl_->Draw(frame, mouse, tip);
}

void CGameWindows::SyncShipPanel() {
  if (shipControl_ != nullptr) shipControl_->SyncWithShip();
}

void CGameWindows::FlashShotType() {
  if (shipControl_ != nullptr) shipControl_->FlashShotType();
}

void CGameWindows::ToggleShowShotType() {
  if (shipControl_ != nullptr) shipControl_->ToggleShowShotType();
}

void CGameWindows::SendPanelGunFire() {
  if (shipControl_ != nullptr) shipControl_->Orders().SendGunFire(3);
}

void CGameWindows::ToggleWheel() {
  if (shipControl_ != nullptr) shipControl_->ToggleWheel();
}

void CGameWindows::SendPanelRudder(int16_t angle) {
  if (shipControl_ != nullptr) shipControl_->Orders().SendRudder(angle);
}

void CGameWindows::SendPanelFurlLevel(uint8_t level) {
  if (shipControl_ != nullptr) shipControl_->Orders().SendFurlLevel(level);
}

uint32_t CGameWindows::PanelFiringPattern() const {
  return shipControl_ != nullptr ? shipControl_->Orders().firingPattern() : 0;
}

uint16_t CGameWindows::PanelSelectionCorners() const {
  if (shipControl_ == nullptr) return 0;
  const GunSelection& s = shipControl_->Orders().PanelSelection();
  return static_cast<uint16_t>(s.corner1 << 8 | s.corner2);
}

bool CGameWindows::PlayMovie(const std::string& path, plat::Window* parent, const std::string& coverUpPicture) {
  CMovieWnd movie;
  const bool played = movie.Play(path, parent, coverUpPicture);
  if (played) movie.destroyWindow();
  return played;
}

std::optional<int32_t> CGameWindows::ChosenSession() const {
  if (frontEnd_ == nullptr) return std::nullopt;
  return frontEnd_->sessionIndex;
}

void CGameWindows::ShowNetworkGameList() {
  if (frontEnd_ != nullptr) frontEnd_->screen = CGameMenuWnd::kNetworkGameListScreen;
}

void CGameWindows::RefreshSessionList(CMessageRouter* router) {
  if (frontEnd_ != nullptr) frontEnd_->RefreshSessionList(router);
}

// --- The radar and the chart ---------------------------------------------------------------

void CGameWindows::EnterChartMode() {
  if (chart_ != nullptr) chart_->EnterChartMode();
}

void CGameWindows::RestoreChartCursor() {
  if (chart_ != nullptr) chart_->RestoreCursor();
}

bool CGameWindows::DrawRadar(CDib& frame, const plat::Point* mouse, HudToolTip* tip) {
  return radar_ == nullptr || radar_->Draw(frame, mouse, tip);
}

bool CGameWindows::DrawChart(CDib& frame, const plat::Point* mouse, HudToolTip* tip) {
  if (chart_ == nullptr) return true;
  const bool drawn = chart_->DrawChart(frame, SeaViewRect, mouse, tip);
  // The sea view's status line stays in sight over the chart, and its time runs on there.
  if (seaView_ != nullptr && !seaView_->IsIdle()) seaView_->DrawStatusLine(frame);
  return drawn;
}

void CGameWindows::CycleChartZoom(int32_t step) {
  if (chart_ != nullptr) chart_->CycleZoom(step);
}

void CGameWindows::ScrollChart(const C2dVector& direction) {
  if (chart_ != nullptr) chart_->ScrollInDirection(direction);
}

void CGameWindows::CentreChartOnPlayerShip() {
  if (chart_ != nullptr) chart_->CentreOnPlayerShip();
}

void CGameWindows::PutChartMarkerOnPlayerShip() {
  if (chart_ != nullptr) chart_->PutMarkerOnPlayerShip();
}

void CGameWindows::TrackPlayerShipOnChart() {
  if (chart_ != nullptr) chart_->TrackPlayerShip();
}

void CGameWindows::RequestChartDiscovery() {
  if (chart_ != nullptr) chart_->discoveryRequest = 1;
}

// --- The world window's loading, briefing and result screens ---------------------------------

bool CGameWindows::SetUpWorldWindowForMission() { return chart_ != nullptr && chart_->SetUpMission(); }

bool CGameWindows::LoadDebriefingArt(bool won) { return chart_ == nullptr || chart_->LoadDebriefingArt(won); }

void CGameWindows::DrawBriefing(CDib& frame, const plat::Rect& within) {
  if (chart_ != nullptr) chart_->DrawBriefing(frame, within);
}

void CGameWindows::DrawDebriefing(CDib& frame, const plat::Rect& within) {
  if (chart_ != nullptr) chart_->DrawDebriefing(frame, within);
}

void CGameWindows::MarkLoadingScreenDirty() {
  if (chart_ != nullptr) chart_->MarkLoadingScreenDirty();
}

// --- The frame --------------------------------------------------------------------------------

namespace {

// The left column's colour by day, as the ship control panel is set up with (blue 128, green 64,
// red 48), in red, green, blue order.
constexpr uint8_t kPanelColour[3] = {48, 64, 128};
// Below the radar, the side panel's place.
constexpr plat::Rect kSidePanelRect{RadarRect.left, RadarRect.bottom, RadarRect.right, SeaViewRect.bottom};

void FillLeftColumnPart(CDib& frame, const plat::Rect& r) {
  frame.FillRectRgb(static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top), static_cast<uint32_t>(r.right - r.left),
                    static_cast<uint32_t>(r.bottom - r.top), kPanelColour);
}

}  // namespace

// The panel's place in its colour beneath the panel, whose missing pictures draw nothing.
void CGameWindows::DrawResource(CDib& frame, const plat::Point* cursor, HudToolTip& tip) {
  if (seaView_ != nullptr) FillLeftColumnPart(frame, kSidePanelRect);
  if (resource_ != nullptr) resource_->Draw(frame, cursor, &tip);
}

PlayWindowsUi::PlayWindow CGameWindows::PlayWindowAt(plat::Point screen) const {
  switch (PlayScreenAreaAt(screen)) {
    case PlayScreenArea::kRadar: return PlayWindow::Radar;
    case PlayScreenArea::kSidePanel: return PlayWindow::ShipControl;
    default: return PlayWindow::SeaView;
  }
}
