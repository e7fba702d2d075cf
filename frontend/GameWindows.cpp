// The windows the game opens through its user interface.
#include "frontend/GameWindows.h"

#include "frontend/AboutDlg.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/VeyraSplashWnd.h"
#include "graphics/Dib.h"
#include "net/NetHandler.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"
#include "windows/RadarWnd.h"
#include "windows/ShipControlWnd.h"

CGameWindows::CGameWindows() = default;

CGameWindows::~CGameWindows() {
  DestroyPlayWindows();
  DestroyFrontEnd();
}

plat::Window* CGameWindows::OpenStartUpSplash(plat::Window* frame, const std::string& picture) {
  auto splash = std::make_unique<CVeyraSplashWnd>(true);
  if (!splash->Open(frame, picture)) return nullptr;
  // The splash deletes itself when it closes.
  return splash.release();
}

void CGameWindows::ShowAbout(plat::Window* frame) {
  CAboutDlg about;
  about.DoModal(frame);
}

plat::Window* CGameWindows::OpenFrontEnd(plat::Window* frame, bool multiplayerStart) {
  if (frontEnd_ != nullptr) return nullptr;
  frontEnd_ = std::make_unique<CGameMenuWnd>(multiplayerStart);
  // The window deletes itself once it is gone and its handlers have returned; the front end is
  // closed from its own click handlers.
  frontEnd_->SetOnGone([this](CGameMenuWnd& gone) {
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

bool CGameWindows::CreatePlayWindows(const ViewportHost& views, int32_t /*side*/) {
  // The windows' pictures and the ship control panel's set-up for the side come with them.
  radar_ = std::make_unique<CRadarWnd>(&views);
  shipControl_ = std::make_unique<CShipControlWnd>();
  // (the resource window)
  seaView_ = std::make_unique<CHighSeaWnd>();
  // (the world window)
  return true;
}

void CGameWindows::DestroyPlayWindows() {
  seaView_.reset();
  shipControl_.reset();
  // (the resource window)
  radar_.reset();
  // (the world window)
}

CViewport* CGameWindows::RadarView() { return radar_ != nullptr ? &radar_->view : nullptr; }

void CGameWindows::ShowStatusMessage(const std::string& text, uint16_t baseTicks) {
  if (seaView_ != nullptr) seaView_->SetMessage(text, baseTicks);
}

void CGameWindows::ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) {
  if (seaView_ != nullptr && seaView_->IsIdle()) seaView_->SetMessage(text, baseTicks);
}

void CGameWindows::SetSeaViewFollowedId(uint16_t id) {
  if (seaView_ != nullptr) seaView_->followedId = id;
}

void CGameWindows::SetCrewSlider(uint32_t job, uint32_t position) {
  if (seaView_ != nullptr && job < seaView_->crewSliders.size()) seaView_->crewSliders[job] = position;
}

uint16_t CGameWindows::SeaViewReelState() const { return seaView_ != nullptr ? seaView_->reelState : 0; }

void CGameWindows::SetSeaViewReelState(uint16_t state) {
  if (seaView_ != nullptr) seaView_->reelState = state;
}

// The play windows are not windows of the screen yet, the resource panel and the chart window
// not made yet, and the in-game dialogs not built yet: they take these calls when they come.
void CGameWindows::ShowPlayWindow(PlayWindow /*window*/, bool /*shown*/) {}
void CGameWindows::SetPlayWindowParent(PlayWindow /*window*/, plat::Window* /*parent*/) {}
void CGameWindows::EnterChartMode() {}
void CGameWindows::RestoreChartCursor() {}
void CGameWindows::SetResourcePage(int32_t /*page*/) {}
void CGameWindows::ReleaseWheelHold() {}
void CGameWindows::OpenTradeWithPortDialog(CMainFrame& /*frame*/, CLaunch* /*launch*/, CPort* /*port*/) {}
void CGameWindows::OpenTradeWithShipDialog(CMainFrame& /*frame*/, CLaunch* /*own*/, CLaunch* /*other*/) {}
void CGameWindows::OpenLootDialog(CMainFrame& /*frame*/, CMobileWithSails* /*looter*/, CMobileObject* /*looted*/) {}
void CGameWindows::OpenShipYardDialog(CMainFrame& /*frame*/, CLaunch* /*launch*/, CPort* /*port*/) {}

bool CGameWindows::PlayMovie(const std::string& path, plat::Window* parent, bool /*coverUp*/) {
  // The movie window is the platform's player, which draws over the whole picture; the cover-up
  // picture comes with a player that can show a movie's first frames under it.
  plat::System& sys = parent != nullptr ? parent->system() : plat::System::current();
  sys.showCursor(false);
  bool played = sys.backend().playMovie(path);
  sys.showCursor(true);
  return played;
}

std::unique_ptr<CMessageRouter> CGameWindows::CreateNetworkRouter(plat::Window* frame) {
  return std::make_unique<CNetHandler>(frame);
}

bool CGameWindows::FindSessionPlayerName(CMessageRouter& router, uint32_t playerId, std::string& name) {
  if (!router.IsNetworkHandler() || frontEnd_ == nullptr) return false;
  const auto* players = static_cast<CNetHandler&>(router).EnumPlayers(frontEnd_->sessionIndex);
  if (players == nullptr) return false;
  for (auto it = players->rbegin(); it != players->rend(); ++it) {
    if (it->playerId != playerId) continue;
    name = it->name;
    return true;
  }
  return false;
}

void CGameWindows::ShowNetworkGameList() {
  if (frontEnd_ != nullptr) frontEnd_->screen = CGameMenuWnd::kNetworkGameListScreen;
}

void CGameWindows::RefreshSessionList(CMessageRouter* router) {
  if (frontEnd_ != nullptr) frontEnd_->RefreshSessionList(router);
}

// --- The frame --------------------------------------------------------------------------------

namespace {

// The left column's colour by day, as the ship control panel is set up with.
constexpr uint8_t kPanelColour[3] = {128, 64, 48};
// Below the radar, the side panel's place.
constexpr plat::Rect kSidePanelRect{RadarRect.left, RadarRect.bottom, RadarRect.right, SeaViewRect.bottom};

void FillLeftColumnPart(CDib& frame, const plat::Rect& r) {
  frame.FillRectRgb(static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top), static_cast<uint32_t>(r.right - r.left),
                    static_cast<uint32_t>(r.bottom - r.top), kPanelColour);
}

}  // namespace

// Stand-in until Sea view window lands: the sea alone shows in the sea view.
void CGameWindows::DrawSeaView(CDib& /*frame*/, CViewport& /*view*/, const plat::Point* /*cursor*/, HudToolTip& /*tip*/) {}

// Stand-in until Radar window lands: the radar's square in the panel colour.
void CGameWindows::DrawRadar(CDib& frame, const plat::Point* /*cursor*/, HudToolTip& /*tip*/) {
  if (radar_ != nullptr) FillLeftColumnPart(frame, RadarRect);
}

// Stand-in until Ship control panel: painting and hover tips lands: the panel's place in its
// colour.
void CGameWindows::DrawShipControl(CDib& frame, const plat::Point* /*cursor*/, HudToolTip& /*tip*/) {
  if (shipControl_ != nullptr) FillLeftColumnPart(frame, kSidePanelRect);
}

// Stand-in until Resource panel window lands: the panel's place in its colour, while the play
// windows exist.
void CGameWindows::DrawResource(CDib& frame, const plat::Point* /*cursor*/, HudToolTip& /*tip*/) {
  if (seaView_ != nullptr) FillLeftColumnPart(frame, kSidePanelRect);
}

GameUi::PlayWindow CGameWindows::PlayWindowAt(plat::Point screen) const {
  switch (PlayScreenAreaAt(screen)) {
    case PlayScreenArea::kRadar: return PlayWindow::Radar;
    case PlayScreenArea::kSidePanel: return PlayWindow::ShipControl;
    default: return PlayWindow::SeaView;
  }
}
