// The windows the game opens through its user interface.
#include "frontend/GameWindows.h"

#include "frontend/AboutDlg.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/NationNames.h"
#include "frontend/VeyraSplashWnd.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "net/NetHandler.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "sim/SimHost.h"
#include "windows/HighSeaWnd.h"
#include "windows/RadarWnd.h"
#include "windows/ShipControlWnd.h"

namespace {

// The numeric keypad's view commands by anchor of the sea view: keys 7, 8, 9 place the ship on
// the top row, 4, 5, 6 the middle, 1, 2, 3 the bottom.
constexpr uint32_t kKeypadCommands[9] = {32825, 32830, 32826, 32832, 32829, 32833, 32827, 32831, 32828};

}  // namespace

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
  CGame* game = ProcOrNull() != nullptr ? Proc().game : nullptr;
  bool seaView = false;
  if (game != nullptr) {
    seaView_ = std::make_unique<CHighSeaWnd>(*game, GetNationName);
    seaView = seaView_->Create(game->MainFrame()) && seaView_->LoadImages();
  }
  // (the world window)
  return seaView;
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

bool CGameWindows::DrawSeaView(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip) {
  return seaView_ != nullptr && seaView_->Draw(frame, view, mouse, tip);
}

bool CGameWindows::OnPlayWindowCommand(uint32_t id) {
  for (uint32_t anchor = 0; anchor < 9; ++anchor) {
    if (kKeypadCommands[anchor] != id) continue;
    // In the chart the keypad scrolls the chart, once the chart window exists.
    CGame* game = ProcOrNull() != nullptr ? Proc().game : nullptr;
    if (seaView_ == nullptr || game == nullptr || game->flow.state == kStateChart) return false;
    return seaView_->PlaceFollowedShip(anchor);
  }
  return false;
}

// The play windows other than the sea view are not windows of the screen yet, the resource panel
// and the chart window not made yet, and the in-game dialogs not built yet: they take these
// calls when they come.
void CGameWindows::ShowPlayWindow(PlayWindow window, bool shown) {
  if (window != PlayWindow::SeaView || seaView_ == nullptr || !seaView_->exists()) return;
  seaView_->show(shown);
  if (shown) seaView_->bringToTop();
}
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
