// The one game controller: settings bits, player slots, the router and every per-game object.
#include "core/Game.h"

#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/VeyraApp.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/VeyraSplashWnd.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "net/NetHandler.h"
#include "platform/DeviceContext.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "sim/CrewWithGuns.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "windows/HighSeaWnd.h"
#include "windows/RadarWnd.h"
#include "windows/ShipControlWnd.h"

CGame::CGame() {
  ResetPlayerSlots();
  if (ProcessState* p = ProcOrNull()) p->game = this;
}

CGame::~CGame() {
  // A game still running at exit goes the way every game ends.
  DestroyWorld();
  DestroyFrontEnd();
  delete router_;
  router_ = nullptr;
  if (ProcessState* p = ProcOrNull(); p != nullptr && p->game == this) p->game = nullptr;
}

CMainFrame* CGame::MainFrame() const {
  ProcessState* p = ProcOrNull();
  return p != nullptr && p->app != nullptr ? p->app->MainFrame() : nullptr;
}

// --- Look-ups ------------------------------------------------------------------------------

CMobileObject* CGame::GetMobileById(uint16_t id) const {
  if (id == kNoMobile || mobiles == nullptr) return nullptr;
  return mobiles->GetMobile(id);
}

CMobileObject* CGame::GetShipById(uint16_t id) const {
  CMobileObject* mobile = GetMobileById(id);
  return mobile != nullptr && mobile->IsShip() ? mobile : nullptr;
}

CMobileObject* CGame::FindShipByName(const std::string& text) const {
  if (mobiles == nullptr) return nullptr;
  for (uint32_t id = 0; id < mobiles->GetIdCount(); ++id) {
    CMobileObject* mobile = mobiles->GetMobile(id);
    // Classes 0 to 8 are always sailing ships, which carry a ship name beside the captain's.
    if (mobile != nullptr && mobile->IsShip() &&
        static_cast<CMobileWithSails*>(mobile)->GetShipName().find(text) != std::string::npos)
      return mobile;
  }
  return nullptr;
}

CMobileWithSails* CGame::GetTrackedSailingShip() const {
  CMobileObject* tracked = mainViewport != nullptr ? mainViewport->GetTrackedObject() : nullptr;
  if (tracked == nullptr || !tracked->IsShip()) return nullptr;
  auto* ship = static_cast<CMobileWithSails*>(tracked);
  CLaunch* launch = ship->GetLaunch();
  return launch != nullptr && launch->GetLaunchState() != kLaunchAboard ? ship : nullptr;
}

PlayerSlot* CGame::GetPlayerSlot(uint32_t index) { return index < kPlayerSlots ? &playerSlots[index] : nullptr; }

const PlayerSlot* CGame::GetPlayerSlot(uint32_t index) const {
  return index < kPlayerSlots ? &playerSlots[index] : nullptr;
}

// --- Messages ------------------------------------------------------------------------------

bool CGame::PostGameMessage(const CVeyraMessage& message) {
  // Between the end of one game and the next router there is none; the message is lost.
  return router_ != nullptr && router_->Route(message);
}

void CGame::CreateRouter(bool network) {
  // The old router is deleted in both cases: keeping it, as the network case once did, leaked
  // a hidden window per game.
  delete router_;
  router_ = nullptr;
  CMainFrame* frame = MainFrame();
  if (network) router_ = new CNetHandler(frame);
  else router_ = new CMessageRouter(frame);
  router_->Init();
}

void CGame::OnCutGrapplingLine() {
  if (playerSailShip_ != nullptr) PostGameMessage(CVM_GrapplingLineCut(playerSailShip_->GetId(), 0x7FFFFFFF));
}

void CGame::ApplyGunFire(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                         uint32_t pattern, uint32_t chaser, uint8_t extraGun1, uint8_t extraGun2,
                         int32_t grapplingTarget) {
  CMobileObject* ship = GetShipById(shipId);
  if (ship == nullptr || !IsGameRunning(true)) return;
  auto* sailing = static_cast<CMobileWithSails*>(ship);
  bool hookFired = grapplingTarget >= 0 && sailing->FireGrapplingHook(grapplingTarget);
  auto* crew = dynamic_cast<CCrewWithGuns*>(ship->GetCrew());
  if (crew == nullptr || shipControlWnd == nullptr) return;
  CShipControlState& fireControl = shipControlWnd->state;
  fireControl.SetGunSelection(selectionA, static_cast<uint8_t>(selectionB), static_cast<uint8_t>(chaser), extraGun1,
                              extraGun2, ship);
  fireControl.BuildGunLists(0, selectionMode, extraGun1, extraGun2, ship);
  uint32_t sides = ((selectionA & 1) == 0 ? 1u : 0u) | ((selectionB & 1) != 0 ? 2u : 0u);
  bool started = crew->StartFiringPattern(shipControlWnd->firingPatterns, pattern, sides);
  if (ship == playerSailShip_) {
    // The captain's voice is the player's own: it changes nothing of the simulation.
    int set = (ship->GetNation() == 1 || ship->GetNation() == 3) ? 1 : 0;
    (started || hookFired ? fireVoices[set] : menToGunsVoices[set]).PlayRandom();
  }
}

void CGame::ApplyShotTypeChange(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                                int32_t shotType) {
  auto* ship = dynamic_cast<CMobileShip*>(GetShipById(shipId));
  if (ship == nullptr || shipControlWnd == nullptr) return;
  CShipControlState& fireControl = shipControlWnd->state;
  fireControl.SetGunSelection(selectionA, static_cast<uint8_t>(selectionB), 0, 0, 0, ship);
  fireControl.BuildGunLists(0, selectionMode, 0, 0, ship);
  auto* crew = dynamic_cast<CCrewWithGuns*>(ship->GetCrew());
  if (crew == nullptr) return;
  bool humanCaptain = (ship->GetFlags() & mobileflag::kAiControlled) == 0;
  crew->ChangeShotType(shipControlWnd->firingPatterns, shotType, humanCaptain || ship->HasShotOfType(shotType));
}

// --- Player slots --------------------------------------------------------------------------

uint8_t CGame::LocalPlayerIndex() const {
  return localPlayer < kPlayerSlots && playerSlots[localPlayer].inUse != 0 ? static_cast<uint8_t>(localPlayer)
                                                                           : kNoLocalIndex;
}

void CGame::SetPlayerSlot(uint32_t slot, uint32_t playerId, bool local, uint8_t playerInfo) {
  PlayerSlot* s = GetPlayerSlot(slot);
  if (s == nullptr) return;
  s->inUse = 1;
  s->playerInfo = playerInfo;
  s->status = 0;
  if (local) {
    localPlayer = slot;
    s->name = captainName;
    return;
  }
  if (router_ == nullptr || !router_->IsNetworkHandler() || frontEnd_ == nullptr) return;
  const auto* players = static_cast<CNetHandler*>(router_)->EnumPlayers(frontEnd_->sessionIndex);
  if (players == nullptr) return;
  for (auto it = players->rbegin(); it != players->rend(); ++it) {
    if (it->playerId == playerId) {
      s->name = it->name;
      return;
    }
  }
}

void CGame::SetPlayerSlotShipChoice(uint32_t slot, uint8_t playerInfo) {
  if (PlayerSlot* s = GetPlayerSlot(slot)) s->playerInfo = playerInfo;
}

void CGame::SetPlayerSlotMobileId(uint32_t slot, uint16_t id) {
  if (PlayerSlot* s = GetPlayerSlot(slot)) s->mobileId = id;
}

void CGame::ResetPlayerSlots() {
  localPlayer = 0;
  for (PlayerSlot& s : playerSlots) {
    s.inUse = 0;
    s.playerInfo = 0xFF;
    s.mobileId = kNoMobile;
    s.status = -1;
  }
}

void CGame::ApplyMultiplayerSettings(uint32_t senderSlot, uint8_t map, uint8_t newRules, uint8_t newTimeLimit,
                                     uint8_t newPlayerCount) {
  // The host's own settings message changes nothing: it set them already.
  if (senderSlot == LocalPlayerIndex()) return;
  mapNumber = map;
  rules = newRules;
  timeLimit = newTimeLimit;
  playerCount = newPlayerCount;
}

// --- The player's ship ---------------------------------------------------------------------

void CGame::SetPlayerShipPointers(CMobileShip* gunShip, CMobileWithSails* sailShip, CMobileObject* mobile) {
  if (gunShip != nullptr) {
    playerGunShip_ = gunShip;
    playerSailShip_ = gunShip;
    playerMobile_ = gunShip;
    return;
  }
  playerGunShip_ = nullptr;
  if (sailShip != nullptr) {
    playerSailShip_ = sailShip;
    playerMobile_ = sailShip;
    return;
  }
  playerSailShip_ = nullptr;
  playerMobile_ = mobile;
}

uint16_t CGame::PlayerMobileId() const { return playerMobile_ != nullptr ? playerMobile_->GetId() : kNoMobile; }

void CGame::OnMobileRemoved(CMobileObject* mobile) {
  if (mobile == nullptr) return;
  if (IsNetworkGame()) {
    // Kept quirk: a mobile of no player's slot (slot 8) also moves every view to the first
    // live player's ship, with its status-line notice, as the original did.
    uint32_t slot = kPlayerSlots;
    for (uint32_t i = 0; i < kPlayerSlots; ++i) {
      if (playerSlots[i].mobileId == mobile->GetId()) {
        slot = i;
        break;
      }
    }
    uint16_t next = GetNextPlayerShip(slot);
    if (next != kNoMobile) {
      if (radarWnd != nullptr) radarWnd->view.trackedId = next;
      if (mainViewport != nullptr) mainViewport->trackedId = next;
      if (secondViewport != nullptr) secondViewport->trackedId = next;
      return;
    }
  }
  for (CViewport* view : {mainViewport, radarWnd != nullptr ? &radarWnd->view : nullptr, secondViewport}) {
    if (view != nullptr && view->GetTrackedObject() == mobile) {
      view->enabled = 0;
      view->trackedId = kNoMobile;
    }
  }
}

uint16_t CGame::GetNextPlayerShip(uint32_t slot) {
  auto candidate = [&](uint32_t i) -> CMobileObject* {
    return playerSlots[i].inUse != 0 ? GetMobileById(playerSlots[i].mobileId) : nullptr;
  };
  CMobileObject* found = nullptr;
  for (uint32_t i = slot + 1; i < kPlayerSlots && found == nullptr; ++i) found = candidate(i);
  for (uint32_t i = 0; i < slot && i < kPlayerSlots && found == nullptr; ++i) found = candidate(i);
  if (found == nullptr) return kNoMobile;
  if (highSeaWnd != nullptr) highSeaWnd->SetMessage("Now tracking player " + found->GetName(), 32);
  return found->GetId();
}

// --- Start-up and states -------------------------------------------------------------------

void CGame::PlayCursorMoveSound(bool silent) {
  if (!silent) cursorMoveSound.PlaySoundOnce();
}

bool CGame::SetDataFolder(const std::string& folder) {
  dataFolder_ = folder + "\\";
  cursorMoveSound.SetFile(dataFolder_ + "Sounds\\Interface\\Cursor_Move.wav", false);
  return !folder.empty();
}

plat::Point CGame::GetWindowSize() const {
  // The backend's window manager draws the caption and border outside the client area, so the
  // platform's edge, border and caption sizes are all 0 here.
  constexpr int32_t kEdge = 0, kBorder = 0, kCaption = 0;
  return {640 + 2 * (kEdge + kBorder), 480 + kCaption + 2 * (kEdge + kBorder)};
}

void CGame::StartUp(CVeyraApp* app) {
  if (app == nullptr) return;
  CMainFrame* frame = app->MainFrame();
  ProcessState& process = Proc();
  auto* splash = new CVeyraSplashWnd(true);
  process.currentSplash = splash;
  if (splash->Open(frame, dataFolder_ + "GameMenus\\splash_legal.bmp")) {
    splash->update();
    return;
  }
  delete splash;
  process.currentSplash = nullptr;
  // Without its splash the start-up goes on to the front end at once.
  StartFrontEnd(app);
}

void CGame::StartFrontEnd(CVeyraApp* app) {
  if (app == nullptr) return;
  previousState = state;
  state = kStateFrontEnd;
  if (previousState == kStateFrontEnd) {
    if (CMainFrame* frame = MainFrame()) frame->StartRenderTimer();
  }
  OpenFrontEnd();
}

bool CGame::OpenFrontEnd() {
  if (frontEnd_ != nullptr) return false;
  ProcessState* p = ProcOrNull();
  bool multiplayerStart = p != nullptr && p->app != nullptr && p->app->MultiplayerStart();
  frontEnd_ = new CGameMenuWnd(multiplayerStart);
  if (!frontEnd_->create(MainFrame(), {0, 0, 640, 480},
                         plat::style::Child | plat::style::Visible | plat::style::Maximize, "SLT - Front End", 0)) {
    delete frontEnd_;
    frontEnd_ = nullptr;
    return false;
  }
  frontEnd_->bringToTop();
  frontEnd_->setActive();
  frontEnd_->invalidate();
  frontEnd_->update();
  frontEnd_->setFocus();
  return true;
}

void CGame::DestroyFrontEnd() {
  delete frontEnd_;
  frontEnd_ = nullptr;
}

bool CGame::IsGameRunning(bool tickingRequired) const {
  ProcessState* p = ProcOrNull();
  if (IsNetworkGame()) {
    if (waitingForStart != 0) return false;
  } else if (tickingRequired && (p == nullptr || p->ticking.load() == 0)) {
    return false;
  }
  return state == kStateSeaView || state == kStatePanelView || state == kStateChart;
}

void CGame::StartTicking() {
  waitingForStart = 0;
  if (router_ != nullptr) router_->StartTicking();
}

bool CGame::IsMissionHalted() const { return missionHalted != 0; }

// --- Ticks and frames ----------------------------------------------------------------------

void CGame::Render(bool /*toolTipDue*/, plat::Point /*cursor*/) {
  switch (state) {
    case kStateFrontEnd:
      if (frontEnd_ != nullptr) frontEnd_->OnFrame(false);
      break;
    default:
      break;
  }
  tickDone = 0;
}

void CGame::PaintWindow() {
  CMainFrame* frame = MainFrame();
  if (frame == nullptr || backBuffer == nullptr) return;
  plat::DeviceContext dc = frame->getDC();
  backBuffer->BltToDC(dc, 640, 480, 0, 0, 0, 0);
}
