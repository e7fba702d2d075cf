// The per-game objects of the game object: their creation when a game starts and their deletion in a fixed order.
#include "core/Game.h"
#include "core/GameHosts.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "graphics/scene/MobileGraphicMgr.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/World.h"

// This is the least of the set-up and tear-down that a mission load needs: the objects that
// exist so far, in their places of the fixed order. The sea, the two 3-D handlers, the tool
// tip, the back buffer and the tip font join with their classes; their places are marked
// below. The play screen's windows are the user interface's to make and delete, at their
// places in the order.

namespace {

// The voice groups, filled once per program run; every file is under "Sounds\".
constexpr const char* kMenToGunsAnglish[] = {"Anglish Dialog\\Men_to_guns1.wav", "Anglish Dialog\\Men_to_guns2.wav"};
constexpr const char* kMenToGunsDarn[] = {"Darn Dialog\\Men_to_guns1.wav", "Darn Dialog\\Men_to_guns2.wav"};
constexpr const char* kFireAnglish[] = {"Anglish Dialog\\Fire1.wav", "Anglish Dialog\\Fire2.wav", "Anglish Dialog\\Fire3.wav"};
constexpr const char* kFireDarn[] = {"Darn Dialog\\Fire1.wav", "Darn Dialog\\Fire2.wav", "Darn Dialog\\Fire3.wav"};

constexpr uint8_t kInstantReload = 0x01;

}  // namespace

void CGame::CreateWorld() {
  // The loader shows the cursor again when the mission is loaded.
  if (plat::System* system = plat::System::currentOrNull()) system->showCursor(false);
  for (PlayerSlot& slot : players.slots) {
    slot.hostileShipsSunk = slot.garrisonsEmptied = slot.portsOccupied = 0;
    slot.hostileCrewKilled = 0;
    slot.shotsFired = slot.shotsHit = slot.ownCrewKilled = slot.moneyEarned = slot.missionBonus = 0;
  }
  // Nothing of an earlier game's world carries over: its size comes with the next land.
  sim_.worldSize = {};
  mobiles_ = std::make_unique<CMobileContainer>();
  mainViewport_ = std::make_unique<CViewport>(viewHost_.get());
  secondViewport_ = std::make_unique<CViewport>(viewHost_.get());
  land_ = std::make_unique<CLand>();
  // (the sea)
  world_ = std::make_unique<CWorld>();
  projectiles_ = std::make_unique<CProjectileList>();
  mobileGraphics_ = std::make_unique<CMobileGraphicMgr>();
  WireSimulation();
  // (the two 3-D handlers and their set-up, then the tool tip)
  if (IsNetworkGame()) sim_.rules.cheatFlags = static_cast<uint8_t>(sim_.rules.cheatFlags & ~kInstantReload);
  if (voicesLoaded_ == 0) {
    voicesLoaded_ = 1;
    const std::string sounds = DataFolder() + "Sounds\\";
    for (const char* f : kMenToGunsAnglish) menToGunsVoices_[0].Add(sounds + f);
    for (const char* f : kMenToGunsDarn) menToGunsVoices_[1].Add(sounds + f);
    for (const char* f : kFireAnglish) fireVoices_[0].Add(sounds + f);
    for (const char* f : kFireDarn) fireVoices_[1].Add(sounds + f);
  }
  fireControl_ = {};
  firingPatterns_ = {};
  // (the radar, the ship control panel, the resource window, the sea view window and the world
  // window)
  if (ui_ != nullptr) ui_->CreatePlayWindows(*viewHost_);
  // (the back buffer, then the tip font)
  flow.state = kStateLoading;
  flow.previousState = kStateLoading;
}

CMission& CGame::NewMission() {
  mission_ = std::make_unique<CMission>();
  return *mission_;
}

bool CGame::DestroyWorld() {
  session.waitingForStart = 1;
  ResetPlayerSlots();
  router_.reset();
  // The mobiles go after what refers to them (projectiles, images) and before the views, the
  // land and the world they ask.
  mission_.reset();
  projectiles_.reset();
  sim_.projectiles = nullptr;
  mobileGraphics_.reset();
  // (the two 3-D handlers)
  mobiles_.reset();
  sim_.container = nullptr;
  mainViewport_.reset();
  secondViewport_.reset();
  SetPlayerShipPointers(nullptr, nullptr, nullptr);
  land_.reset();
  sim_.land = nullptr;
  // (the sea)
  world_.reset();
  sim_.world = nullptr;
  // (the tool tip and the tip font, then the windows)
  if (ui_ != nullptr) ui_->DestroyPlayWindows();
  // (the main frame's in-game dialogs)
  backBuffer_.reset();
  return router_ == nullptr && mission_ == nullptr && projectiles_ == nullptr && mobileGraphics_ == nullptr &&
         mobiles_ == nullptr && mainViewport_ == nullptr && secondViewport_ == nullptr && land_ == nullptr &&
         world_ == nullptr && backBuffer_ == nullptr && PlayerMobile() == nullptr;
}
