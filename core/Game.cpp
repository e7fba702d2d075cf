// The one game controller: settings, player slots, the router and every per-game object.
#include "core/Game.h"
#include "core/AddMobileWords.h"

#include "core/GameHosts.h"
#include "core/GameSeaHost.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "core/RouterFactory.h"
#include "graphics/D3DHandler.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "scene/LandView.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/DeviceContext.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "sim/CrewWithGuns.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/World.h"

// Sets up what lasts from one game to the next. The captains, roster and player settings are not
// among it: SetApp brings them in afterwards.
CGame::CGame(const GameUi& ui, RouterFactory& routers)
    : ui_(ui),
      routers_(routers),
      simHost_(std::make_unique<CGameSimHost>(*this)),
      viewHost_(std::make_unique<CGameViewHost>(*this)),
      seaHost_(std::make_unique<CGameSeaHost>(*this)),
      sim_(*simHost_, random_) {
  // A game that has not been told otherwise is a network game, as the front end expects.
  sim_.rules.networkGame = true;
  simScope_ = std::make_unique<ScopedSimContext>(sim_);
  ResetPlayerSlots();
  // CSound is given the address of the option word, not its value, so the destructor has to take
  // it back before the game's memory goes.
  CSound::WatchOptionWord(&options.word);
}

// The world and the front end are torn down while the router and simScope_ still stand, and the
// scope goes last. The explicit calls fix that order whatever the order in which the members are
// declared.
CGame::~CGame() {
  CSound::ForgetOptionWord(&options.word);
  // A game still running at exit goes the way every game ends.
  DestroyWorld();
  DestroyFrontEnd();
  router_.reset();
  simScope_.reset();
}

// Only addresses are kept, so the captains, roster and settings must outlive the game's use of
// them.
void CGame::SetApp(const GameApp& app) {
  captains_ = &app.captains;
  roster_ = &app.roster;
  playerSettings_ = &app.settings;
}

const ViewportHost& CGame::ViewHost() const { return *viewHost_; }

// Copies plain pointers out of the owning members. It has to run again whenever one of the four
// objects is made or destroyed, or the simulation keeps the old address; a missing object is
// passed on as null.
void CGame::WireSimulation() {
  sim_.container = mobiles_.get();
  sim_.world = world_.get();
  sim_.land = land_.get();
  sim_.projectiles = projectiles_.get();
}

// --- Look-ups ------------------------------------------------------------------------------

CMobileObject* CGame::GetMobileById(uint16_t id) const {
  if (id == kNoMobile || mobiles_ == nullptr) return nullptr;
  return mobiles_->GetMobile(id);
}

CMobileObject* CGame::GetShipById(uint16_t id) const { return mobiles_ != nullptr ? mobiles_->GetShip(id) : nullptr; }

// Matches any part of the ship's name, with case counting, and returns the hit with the lowest id.
// An empty text is found in every name, so it yields the first ship.
CMobileObject* CGame::FindShipByName(const std::string& text) const {
  if (mobiles_ == nullptr) return nullptr;
  for (uint32_t id = 0; id < mobiles_->GetIdCount(); ++id) {
    CMobileObject* mobile = mobiles_->GetMobile(id);
    // Classes 0 to 8 are always sailing ships, which carry a ship name beside the captain's.
    if (mobile != nullptr && mobile->IsShip() &&
        static_cast<CMobileWithSails*>(mobile)->GetShipName().find(text) != std::string::npos)
      return mobile;
  }
  return nullptr;
}

// Narrower than its name: the tracked ship is returned only while its launch is away. Without a
// launch, or with the launch aboard, the result is null.
CMobileWithSails* CGame::GetTrackedSailingShip() const {
  CMobileObject* tracked = mainViewport_ != nullptr ? mainViewport_->GetTrackedObject() : nullptr;
  if (tracked == nullptr || !tracked->IsShip()) return nullptr;
  auto* ship = static_cast<CMobileWithSails*>(tracked);
  CLaunch* launch = ship->GetLaunch();
  return launch != nullptr && launch->GetLaunchState() != kLaunchAboard ? ship : nullptr;
}

PlayerSlot* CGame::GetPlayerSlot(uint32_t index) { return index < kPlayerSlots ? &players.slots[index] : nullptr; }

const PlayerSlot* CGame::GetPlayerSlot(uint32_t index) const {
  return index < kPlayerSlots ? &players.slots[index] : nullptr;
}

// --- Messages and commands -----------------------------------------------------------------

bool CGame::PostGameMessage(const CVeyraMessage& message) {
  // Between the end of one game and the next router there is none; the message is lost.
  return router_ != nullptr && router_->Route(message);
}

void CGame::CreateRouter(bool network) {
  // The old router is deleted in both cases: keeping it, as the network case once did, leaked
  // a hidden window per game.
  router_.reset();
  router_ = routers_.CreateRouter(network, MainFrame(), *this);
  // router_ already holds the new router here, so a message posted during Init would go to it.
  router_->Init();
}

// Each command is offered to the options, then the play windows, then the game, and last to the
// container; the first to take it ends the search. True means taken, not done: cutting the line
// without a sailing ship still returns true.
bool CGame::OnCommand(uint32_t id) {
  if (options.OnCommand(id)) return true;
  if (ui_.playWindows.OnPlayWindowCommand(id)) return true;
  switch (id) {
    case res::kCommandCutGrapplingLine:
      OnCutGrapplingLine();
      return true;
    case res::kCommandAddMobile:
      // The container's command, taken here: its dialog is a window's, above the simulation.
      OnAddMobileCommand();
      return true;
    default: return mobiles_ != nullptr && mobiles_->OnCommand(id);
  }
}

// Does nothing in a network game. The conditions are tested again after the dialog, except for
// frame_, which is not used past that point. The request then goes through the router as two
// messages, the crew's ahead of the mobile's.
void CGame::OnAddMobileCommand() {
  if (IsNetworkGame() || frame_ == nullptr || mobiles_ == nullptr) return;
  AddMobileRequest request;
  if (!ui_.playWindows.RunAddMobileDialog(*frame_, request)) return;
  // The dialog's loop ran the game on: it may have ended meanwhile.
  if (IsNetworkGame() || mobiles_ == nullptr) return;
  const words::AddMobileWords w = words::EncodeAddMobile(addmobile::ToWords(request));
  PostGameMessage(CVM_DebugAddMobileCrew(w.crew));
  PostGameMessage(CVM_DebugAddMobile(w.mobile));
}

void CGame::OnCutGrapplingLine() {
  if (CMobileWithSails* ship = PlayerSailShip()) PostGameMessage(CVM_GrapplingLineCut(ship->GetId(), 0x7FFFFFFF));
}

void CGame::ApplyGunFire(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                         uint32_t pattern, uint32_t chaser, uint8_t extraGun1, uint8_t extraGun2,
                         int32_t grapplingTarget) {
  CMobileObject* ship = GetShipById(shipId);
  if (ship == nullptr || !IsGameRunning(true)) return;
  auto* sailing = static_cast<CMobileWithSails*>(ship);
  // A negative target means no hook is wanted. The hook is thrown before the crew is looked at, so
  // it flies even when the crew turns out to have no guns.
  bool hookFired = grapplingTarget >= 0 && sailing->FireGrapplingHook(grapplingTarget);
  auto* crew = dynamic_cast<CCrewWithGuns*>(ship->GetCrew());
  if (crew == nullptr) return;
  // Every peer expands the order into the same guns: the rule reads only the order and the ship.
  fireControl_.SetGunSelection(selectionA, static_cast<uint8_t>(selectionB), chaser, extraGun1, extraGun2, ship);
  // The lists are built from the selection just set, and SlotBytes is read after both.
  // ApplyShotTypeChange shares fireControl_, so each order must set its own selection first.
  fireControl_.BuildGunLists(selectionMode, ship);
  // The two low bits have opposite senses: side 1 is on when selectionA's is clear, side 2 when
  // selectionB's is set. A 0 with B 1 gives 3, both sides; A 1 with B 0 gives none.
  uint32_t sides = ((selectionA & 1) == 0 ? 1u : 0u) | ((selectionB & 1) != 0 ? 2u : 0u);
  bool started = crew->StartFiringPattern(fireControl_.SlotBytes(), pattern, sides);
  if (ship == PlayerSailShip()) {
    // The captain's voice is the player's own: it changes nothing of the simulation.
    int set = (ship->GetNation() == 1 || ship->GetNation() == 3) ? 1 : 0;
    (started || hookFired ? fireVoices_[set] : menToGunsVoices_[set]).PlayRandom();
  }
}

void CGame::ApplyShotTypeChange(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                                int32_t shotType) {
  auto* ship = dynamic_cast<CMobileShip*>(GetShipById(shipId));
  if (ship == nullptr) return;
  // The zeros leave chaser and extra guns out of the selection, also clearing whatever an earlier
  // fire order put there.
  fireControl_.SetGunSelection(selectionA, static_cast<uint8_t>(selectionB), 0, 0, 0, ship);
  fireControl_.BuildGunLists(selectionMode, ship);
  auto* crew = dynamic_cast<CCrewWithGuns*>(ship->GetCrew());
  if (crew == nullptr) return;
  bool humanCaptain = (ship->GetFlags() & mobileflag::kAiControlled) == 0;
  // The last argument is true for a human captain whatever shot the ship has; for an AI captain it
  // is true only when the ship has shot of that type.
  crew->ChangeShotType(fireControl_.SlotBytes(), shotType, humanCaptain || ship->HasShotOfType(shotType));
}

void CGame::ShowStatusMessage(const std::string& text, uint16_t baseTicks) {
  ui_.seaView.ShowStatusMessage(text, baseTicks);
}

void CGame::ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) {
  ui_.seaView.ShowStatusMessageWhenIdle(text, baseTicks);
}

// --- Player slots --------------------------------------------------------------------------

uint8_t CGame::LocalPlayerIndex() const {
  // players.local alone proves nothing, since ResetPlayerSlots sets it to 0 with no slot in use.
  // The slot's own flag decides whether there is a local player.
  return players.local < kPlayerSlots && players.slots[players.local].inUse != 0 ? static_cast<uint8_t>(players.local)
                                                                                 : kNoLocalIndex;
}

// The local player's name comes from the settings, another player's from the chosen network
// session. If that look-up is impossible or fails, the slot is in use all the same and keeps the
// name it had. The mobile id is set separately by SetPlayerSlotMobileId.
void CGame::SetPlayerSlot(uint32_t slot, uint32_t playerId, bool local, uint8_t playerInfo) {
  PlayerSlot* s = GetPlayerSlot(slot);
  if (s == nullptr) return;
  s->inUse = 1;
  s->playerInfo = playerInfo;
  s->status = 0;
  if (local) {
    players.local = slot;
    s->name = settings.captainName;
    return;
  }
  const std::optional<int32_t> session = ui_.frontEnd.ChosenSession();
  if (router_ == nullptr || !router_->IsNetworkHandler() || !session) return;
  std::string name;
  if (router_->FindSessionPlayerName(*session, playerId, name)) s->name = name;
}

void CGame::SetPlayerSlotShipChoice(uint32_t slot, uint8_t playerInfo) {
  if (PlayerSlot* s = GetPlayerSlot(slot)) s->playerInfo = playerInfo;
}

void CGame::SetPlayerSlotMobileId(uint32_t slot, uint16_t id) {
  if (PlayerSlot* s = GetPlayerSlot(slot)) s->mobileId = id;
}

// Local index, use flag, ship choice, mobile id and status go back to their empty values; names
// are not cleared. With kNoMobile in a slot, GetMobileById gives null for it.
void CGame::ResetPlayerSlots() {
  players.local = 0;
  for (PlayerSlot& s : players.slots) {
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
  session.mapNumber = map;
  sim_.rules.removalRules = newRules;
  session.timeLimit = newTimeLimit;
  session.playerCount = newPlayerCount;
}

// --- The player's ship ---------------------------------------------------------------------

void CGame::SetPlayerShipPointers(CMobileShip* gunShip, CMobileWithSails* sailShip, CMobileObject* mobile) {
  // The most specific pointer that is not null wins and the later arguments are ignored. A gun
  // ship fills all three fields, a sailing ship the last two, a plain mobile only the last, so a
  // less specific field is never null while a more specific one is set. Three nulls clear the
  // player's ship.
  PlayerShip& player = sim_.player;
  if (gunShip != nullptr) {
    player = {gunShip, gunShip, gunShip};
    return;
  }
  player.gunShip = nullptr;
  if (sailShip != nullptr) {
    player.sailShip = sailShip;
    player.mobile = sailShip;
    return;
  }
  player.sailShip = nullptr;
  player.mobile = mobile;
}

// Any of the three may be null, so callers test each one. The chart's view is not among them;
// SpectateNextShip moves it separately.
std::array<CViewport*, 3> CGame::FollowingViews() const {
  return {mainViewport_.get(), ui_.playWindows.RadarView(), secondViewport_.get()};
}

uint16_t CGame::PlayerMobileId() const { return PlayerMobile() != nullptr ? PlayerMobile()->GetId() : kNoMobile; }

void CGame::OnMobileRemoved(CMobileObject* mobile) {
  if (mobile == nullptr) return;
  if (IsNetworkGame()) {
    // Kept quirk: a mobile of no player's slot (slot 8) also moves every view to the first
    // live player's ship, with its status-line notice, as the original did.
    uint32_t slot = kPlayerSlots;
    for (uint32_t i = 0; i < kPlayerSlots; ++i) {
      if (players.slots[i].mobileId == mobile->GetId()) {
        slot = i;
        break;
      }
    }
    // The removed mobile's own slot is left out of this search, so its player cannot be chosen
    // again even while the mobile is still in the container.
    uint16_t next = GetNextPlayerShip(slot);
    if (next != kNoMobile) {
      for (CViewport* view : FollowingViews())
        if (view != nullptr) view->SetTrackedId(next);
      return;
    }
  }
  // Reached in a single-player game, and in a network game when no other player has a ship to
  // follow. Here only the views that follow this very mobile are stopped.
  for (CViewport* view : FollowingViews()) {
    if (view != nullptr && view->GetTrackedObject() == mobile) {
      view->StopFollowing();
    }
  }
}

// Searches the slots after the given one, then wraps round to those before it: from 2 it tries 3
// to 7, then 0 and 1. The slot itself is never tried. Given kPlayerSlots, the first loop does
// nothing and the second tries all from 0. A find also puts the notice on the status line.
uint16_t CGame::GetNextPlayerShip(uint32_t slot) {
  auto candidate = [&](uint32_t i) -> CMobileObject* {
    return players.slots[i].inUse != 0 ? GetMobileById(players.slots[i].mobileId) : nullptr;
  };
  CMobileObject* found = nullptr;
  for (uint32_t i = slot + 1; i < kPlayerSlots && found == nullptr; ++i) found = candidate(i);
  for (uint32_t i = 0; i < slot && i < kPlayerSlots && found == nullptr; ++i) found = candidate(i);
  if (found == nullptr) return kNoMobile;
  ShowStatusMessage("Now tracking player " + found->GetName(), 32);
  return found->GetId();
}

namespace {
constexpr uint32_t kEliminationRules = 1;
}  // namespace

// Works only in a network game under the elimination rule, and only once the local player has no
// mobile left.
void CGame::SpectateNextShip() {
  if (!IsNetworkGame() || sim_.rules.removalRules != kEliminationRules || PlayerMobile() != nullptr) return;
  CViewport* chart = ui_.chart.ChartView();
  // The chart's view decides whose ship comes next; while there is no chart window, the main
  // view, which follows the same ship, does.
  const CViewport* followed = chart != nullptr ? chart : mainViewport_.get();
  const uint16_t id = followed != nullptr ? followed->TrackedId() : kNoMobile;
  // If the followed id belongs to no slot in use, this value stays and the search begins at the
  // first slot.
  uint32_t slot = kPlayerSlots;
  for (uint32_t i = 0; i < kPlayerSlots; ++i) {
    if (players.slots[i].inUse != 0 && players.slots[i].mobileId == id) {
      slot = i;
      break;
    }
  }
  const uint16_t next = GetNextPlayerShip(slot);
  if (next == kNoMobile) return;
  if (chart != nullptr) chart->SetTrackedId(next);
  for (CViewport* view : FollowingViews())
    if (view != nullptr) view->SetTrackedId(next);
}

// --- Start-up and states -------------------------------------------------------------------

void CGame::PlayCursorMoveSound(bool silent) {
  if (!silent) cursorMoveSound_.PlaySoundOnce();
}

bool CGame::SetDataFolder(const std::string& folder) {
  // The separator is added here, so the folder is to be given without one. The path is stored
  // before the test for an empty name, so a false result undoes nothing.
  dataFolder_ = folder + "\\";
  cursorMoveSound_.SetFile(dataFolder_ + "Sounds\\Interface\\Cursor_Move.wav", false);
  FindMediaFolders();
  return !folder.empty();
}

bool CGame::IsMissionHalted() const { return flow.missionHalted != 0; }

// A halted mission still counts as running: only loading, or having no mission, makes this false.
bool CGame::IsMissionRunning() const { return flow.loading == 0 && mission_ != nullptr; }
