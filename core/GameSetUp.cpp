// The per-game objects of the game object: their creation when a game starts and their deletion in a fixed order.
#include "core/Game.h"
#include "core/GameHosts.h"
#include "core/GameSeaHost.h"
#include "core/GameUi.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "graphics/D3DHandler.h"
#include "scene/LandView.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/World.h"

// The two 3-D handlers join the order with their class; their places are marked below. The play screen's windows are the user interface's to make and delete, at their place
// in the order.

namespace {

// The voice groups, filled once per program run; every file is under "Sounds\".
constexpr const char* kMenToGunsAnglish[] = {"Anglish Dialog\\Men_to_guns1.wav", "Anglish Dialog\\Men_to_guns2.wav"};
constexpr const char* kMenToGunsDarn[] = {"Darn Dialog\\Men_to_guns1.wav", "Darn Dialog\\Men_to_guns2.wav"};
constexpr const char* kFireAnglish[] = {"Anglish Dialog\\Fire1.wav", "Anglish Dialog\\Fire2.wav", "Anglish Dialog\\Fire3.wav"};
constexpr const char* kFireDarn[] = {"Darn Dialog\\Fire1.wav", "Darn Dialog\\Fire2.wav", "Darn Dialog\\Fire3.wav"};

constexpr uint32_t kBackBufferWidth = 640;
constexpr int32_t kBackBufferHeight = 480;
constexpr plat::ColorRef kBackBufferBackground = plat::rgb(0, 0, 129);
constexpr plat::ColorRef kBackBufferText = plat::rgb(223, 168, 63);

// The font scale compares the 26 capitals of 10-point Arial on this screen with the 225 pixels
// they measured where the panels' texts were laid out; the tip font is 7.2 points scaled.
constexpr const char* kScaleLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int32_t kScaleFontTenths = 100;
constexpr double kScaleLettersWidth = 225.0;
constexpr double kTipFontTenths = 72.0;
constexpr const char* kFontFace = "Arial";

}  // namespace

float CGame::FontScaleOf(int32_t lettersWidth) {
  // Mended: a font that measures nothing (its face file missing) divided by zero; the scale
  // stays 1 instead.
  if (lettersWidth <= 0) return 1.0f;
  return static_cast<float>(kScaleLettersWidth / lettersWidth);
}

int32_t CGame::TipFontTenths(float fontScale) { return static_cast<int32_t>(fontScale * kTipFontTenths); }

void CGame::MeasureFontScale(plat::DeviceContext& dc) {
  const plat::Font old = dc.selectFont(plat::Font::createPointFont(kScaleFontTenths, kFontFace));
  const int32_t width = dc.textExtent(kScaleLetters).width;
  dc.selectFont(old);
  // Mended: a font that measures nothing (its face missing) leaves the scale as it was, where
  // the division made it infinite.
  if (width > 0) settings.fontScale = FontScaleOf(width);
}

const CSoundGroup& CGame::VoiceGroup(int index) const {
  switch (index) {
    case 0: return menToGunsVoices_[0];
    case 1: return menToGunsVoices_[1];
    case 2: return fireVoices_[0];
    default: return fireVoices_[1];
  }
}

bool CGame::HasPerGameObjects() const {
  return mission_ != nullptr || projectiles_ != nullptr || mobileGraphics_ != nullptr || hullHandler_ != nullptr || partsHandler_ != nullptr || mobiles_ != nullptr ||
         mainViewport_ != nullptr || secondViewport_ != nullptr || land_ != nullptr || landView_ != nullptr || world_ != nullptr ||
         toolTip_ != nullptr || tipFont_ != nullptr || backBuffer_ != nullptr || sea_ != nullptr;
}

void CGame::CreateWorld() {
  // Mended: a second set-up without a tear-down between replaced live objects out of the fixed
  // order and kept the old mission; the game there is ends first.
  if (HasPerGameObjects()) DestroyWorld();
  // The loader shows the cursor again when the mission is loaded.
  if (plat::System* system = plat::System::currentOrNull()) system->showCursor(false);
  for (PlayerSlot& slot : players.slots) {
    slot.hostileShipsSunk = slot.garrisonsEmptied = slot.portsOccupied = 0;
    slot.hostileCrewKilled = 0;
    slot.shotsFired = slot.shotsHit = slot.ownCrewKilled = slot.moneyEarned = slot.missionBonus = 0;
  }
  // Nothing an earlier game of this program left may steer this one: every game starts as in a
  // fresh program. A network game waits for the host to start the ticking (a fresh program's
  // first game was running before it), the world's size comes with the next land, and the
  // mission's load is still to come.
  session.waitingForStart = 1;
  flow.loading = 1;
  sim_.worldSize = {};
  sim_.player = {};
  fireControl_ = {};
  mobiles_ = std::make_unique<CMobileContainer>();
  mainViewport_ = std::make_unique<CViewport>(viewHost_.get());
  secondViewport_ = std::make_unique<CViewport>(viewHost_.get());
  land_ = std::make_unique<CLand>();
  landView_ = std::make_unique<CLandView>(*land_, *simHost_);
  sea_ = std::make_unique<CSea>(*mainViewport_, *seaHost_);
  world_ = std::make_unique<CWorld>();
  projectiles_ = std::make_unique<CProjectileList>();
  mobileGraphics_ = std::make_unique<CMobileGraphicMgr>();
  WireSimulation();
  // The two 3-D handlers, then their set-up: one that fails to start draws nothing. Then what
  // the mobiles' images read of this game.
  hullHandler_ = std::make_unique<CD3DHandler>(plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox});
  partsHandler_ = std::make_unique<CD3DHandler>(plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox});
  hullHandler_->Init();
  partsHandler_->Init();
  mobileGraphics_->Context().Attach(mobiles_.get(), world_.get(), hullHandler_.get(), partsHandler_.get(),
                                    &options.word, DataFolder());
  toolTip_ = std::make_unique<HudToolTip>();
  if (IsNetworkGame()) sim_.rules.cheatFlags = static_cast<uint8_t>(sim_.rules.cheatFlags & ~cheat::kInstantReload);
  if (voicesLoaded_ == 0) {
    voicesLoaded_ = 1;
    const std::string sounds = DataFolder() + "Sounds\\";
    for (const char* f : kMenToGunsAnglish) menToGunsVoices_[0].Add(sounds + f);
    for (const char* f : kMenToGunsDarn) menToGunsVoices_[1].Add(sounds + f);
    for (const char* f : kFireAnglish) fireVoices_[0].Add(sounds + f);
    for (const char* f : kFireDarn) fireVoices_[1].Add(sounds + f);
  }
  CreateInGameWindows(session.side);
  tipFont_ = std::make_unique<plat::Font>(plat::Font::createPointFont(TipFontTenths(settings.fontScale), kFontFace));
  flow.state = kStateLoading;
  flow.previousState = kStateLoading;
}

bool CGame::CreateInGameWindows(int32_t side) {
  // The radar, the ship control panel, the resource window, the sea view window and the world
  // window, each with its set-up.
  const bool windows = ui_.playWindows.CreatePlayWindows(*this, *viewHost_, side);
  backBuffer_ = std::make_unique<CDib>();
  const bool buffer = backBuffer_->Create(kBackBufferWidth, kBackBufferHeight) && backBuffer_->SelectIntoMemoryDC();
  if (buffer) {
    backBuffer_->memoryDC().setBkColor(kBackBufferBackground);
    backBuffer_->memoryDC().setTextColor(kBackBufferText);
  }
  CMainFrame* frame = MainFrame();
  if (frame == nullptr || !frame->exists()) return false;
  plat::DeviceContext dc = frame->getDC();
  const plat::Font letters = plat::Font::createPointFont(kScaleFontTenths, kFontFace);
  const plat::Font previous = dc.selectFont(letters);
  const int32_t width = dc.textExtent(kScaleLetters).width;
  dc.selectFont(previous);
  settings.fontScale = FontScaleOf(width);
  return windows && buffer;
}

CMission& CGame::NewMission() {
  mission_ = std::make_unique<CMission>(*this);
  return *mission_;
}

bool CGame::DestroyWorld() {
  session.waitingForStart = 1;
  ResetPlayerSlots();
  router_.reset();
  // The mobiles go after what refers to them (the mission, projectiles, images) and before the
  // views, the land and the world they ask while they go. The simulation stops pointing at each
  // object before it is deleted, so nothing reaches one half gone.
  mission_.reset();
  sim_.projectiles = nullptr;
  projectiles_.reset();
  // The images give their materials back to the handlers, so they go first.
  mobileGraphics_.reset();
  partsHandler_.reset();
  hullHandler_.reset();
  sim_.container = nullptr;
  mobiles_.reset();
  // The sea borrows the main view, so it goes first of the views (its own place is after the
  // land, where nothing reaches it any more).
  sea_.reset();
  mainViewport_.reset();
  secondViewport_.reset();
  SetPlayerShipPointers(nullptr, nullptr, nullptr);
  sim_.land = nullptr;
  landView_.reset();
  land_.reset();
  sim_.world = nullptr;
  world_.reset();
  toolTip_.reset();
  tipFont_.reset();
  const bool windowsGone = DestroyWindows();
  return windowsGone && router_ == nullptr && !HasPerGameObjects() && PlayerMobile() == nullptr;
}

bool CGame::DestroyWindows() {
  // The sea view window, the ship control panel, the resource window, the radar and the world
  // window, in that order.
  ui_.playWindows.DestroyPlayWindows();
  if (CMainFrame* frame = MainFrame(); frame != nullptr && frame->exists()) frame->DestroyDialogs();
  // Mended: the back buffer went only while a main window existed, and was lost otherwise.
  backBuffer_.reset();
  return backBuffer_ == nullptr;
}
