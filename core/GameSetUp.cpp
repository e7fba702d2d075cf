// The per-game objects of the game object: their creation when a game starts and their deletion in a fixed order.
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "graphics/MobileGraphicMgr.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/World.h"
#include "windows/HighSeaWnd.h"
#include "windows/RadarWnd.h"
#include "windows/ShipControlWnd.h"

// This is the least of the set-up and tear-down that a mission load needs: the objects that
// exist so far, in their places of the fixed order. The sea, the two 3-D handlers, the tool
// tip, the resource and world windows, the back buffer and the tip font join with their
// classes; their places are marked below.

namespace {

// The voice groups, filled once per program run; every file is under "Sounds\".
constexpr const char* kMenToGunsAnglish[] = {"Anglish Dialog\\Men_to_guns1.wav", "Anglish Dialog\\Men_to_guns2.wav"};
constexpr const char* kMenToGunsDarn[] = {"Darn Dialog\\Men_to_guns1.wav", "Darn Dialog\\Men_to_guns2.wav"};
constexpr const char* kFireAnglish[] = {"Anglish Dialog\\Fire1.wav", "Anglish Dialog\\Fire2.wav", "Anglish Dialog\\Fire3.wav"};
constexpr const char* kFireDarn[] = {"Darn Dialog\\Fire1.wav", "Darn Dialog\\Fire2.wav", "Darn Dialog\\Fire3.wav"};

constexpr uint8_t kInstantReload = 0x01;

template <class T>
void DeleteAndNull(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

void CGame::CreateWorld() {
  // The loader shows the cursor again when the mission is loaded.
  if (plat::System* system = plat::System::currentOrNull()) system->showCursor(false);
  for (PlayerSlot& slot : playerSlots) {
    slot.hostileShipsSunk = slot.garrisonsEmptied = slot.portsOccupied = 0;
    slot.hostileCrewKilled = 0;
    slot.shotsFired = slot.shotsHit = slot.ownCrewKilled = slot.moneyEarned = slot.missionBonus = 0;
  }
  mobiles = new CMobileContainer();
  mainViewport = new CViewport();
  secondViewport = new CViewport();
  land = new CLand();
  // (the sea)
  world = new CWorld();
  projectiles = new CProjectileList();
  mobileGraphics = new CMobileGraphicMgr();
  // (the two 3-D handlers and their set-up, then the tool tip)
  if (IsNetworkGame()) cheatFlags = static_cast<uint8_t>(cheatFlags & ~kInstantReload);
  if (voicesLoaded == 0) {
    voicesLoaded = 1;
    for (const char* f : kMenToGunsAnglish) menToGunsVoices[0].Add(DataFolder() + "Sounds\\" + f);
    for (const char* f : kMenToGunsDarn) menToGunsVoices[1].Add(DataFolder() + "Sounds\\" + f);
    for (const char* f : kFireAnglish) fireVoices[0].Add(DataFolder() + "Sounds\\" + f);
    for (const char* f : kFireDarn) fireVoices[1].Add(DataFolder() + "Sounds\\" + f);
  }
  radarWnd = new CRadarWnd();
  shipControlWnd = new CShipControlWnd();
  // (the resource window)
  highSeaWnd = new CHighSeaWnd();
  // (the world window, the back buffer, then the tip font)
  state = kStateLoading;
  previousState = kStateLoading;
}

bool CGame::DestroyWorld() {
  waitingForStart = 1;
  ResetPlayerSlots();
  DeleteAndNull(router_);
  // The mobiles go after what refers to them (projectiles, images) and before the views, the
  // land and the world they ask.
  DeleteAndNull(mission);
  DeleteAndNull(projectiles);
  DeleteAndNull(mobileGraphics);
  // (the two 3-D handlers)
  DeleteAndNull(mobiles);
  DeleteAndNull(mainViewport);
  DeleteAndNull(secondViewport);
  SetPlayerShipPointers(nullptr, nullptr, nullptr);
  DeleteAndNull(land);
  // (the sea)
  DeleteAndNull(world);
  // (the tool tip and the tip font, then the windows)
  DeleteAndNull(highSeaWnd);
  DeleteAndNull(shipControlWnd);
  // (the resource window)
  DeleteAndNull(radarWnd);
  // (the world window; then the main frame's in-game dialogs)
  DeleteAndNull(backBuffer);
  return router_ == nullptr && mission == nullptr && projectiles == nullptr && mobileGraphics == nullptr &&
         mobiles == nullptr && mainViewport == nullptr && secondViewport == nullptr && land == nullptr &&
         world == nullptr && highSeaWnd == nullptr && shipControlWnd == nullptr && radarWnd == nullptr &&
         backBuffer == nullptr && PlayerMobile() == nullptr;
}
