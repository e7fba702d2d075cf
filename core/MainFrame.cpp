// The main frame: the top-level window, its two game timers, and pausing and resuming.
#include "core/MainFrame.h"

#include "core/Game.h"
#include "core/ProcessState.h"
#include "base/VeyraMessage.h"
#include "graphics/Dib.h"
#include "platform/Display.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/Timers.h"
#include "resources/Resources.h"

CMainFrame::CMainFrame(CGame* game, FrameOwner& owner, uint32_t timerResolution)
    : game_(game), owner_(owner), process_(ProcOrNull()), timerResolution_(timerResolution) {}

CMainFrame::~CMainFrame() { destroyWindow(); }

const plat::MessageMap* CMainFrame::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CMainFrame::OnCreate>(plat::msg::Create),
      plat::on<&CMainFrame::OnClose>(plat::msg::Close),
      plat::on<&CMainFrame::OnEraseBackground>(plat::msg::EraseBackground),
      plat::on<&CMainFrame::OnPaint>(plat::msg::Paint),
      plat::on<&CMainFrame::OnActivate>(plat::msg::Activate),
      plat::on<&CMainFrame::OnContinueStartUp>(kMsgContinueStartUp),
      plat::on<&CMainFrame::OnGoPirate>(kMsgGoPirate),
      plat::on<&CMainFrame::OnSize>(plat::msg::Size),
      plat::on<&CMainFrame::OnNcRButtonDown>(plat::msg::NcRButtonDown),
      plat::on<&CMainFrame::OnContextMenu>(plat::msg::ContextMenu),
      plat::on<&CMainFrame::OnCommand>(plat::msg::Command),
      plat::on<&CMainFrame::OnCmdTick>(CMD_TICK),
      plat::on<&CMainFrame::OnCmdRender>(CMD_RENDER),
      plat::on<&CMainFrame::OnNetTick>(NET_TICK),
      plat::on<&CMainFrame::OnRandomSeed>(RANDOM_SEED),
      plat::on<&CMainFrame::OnPauseGame>(PAUSE_GAME),
      plat::on<&CMainFrame::OnResumeGame>(RESUME_GAME),
      plat::on<&CMainFrame::OnRequestNewFurling>(REQ_NEW_FURLING),
      plat::on<&CMainFrame::OnRequestGunFire>(REQ_GUNFIRE),
      plat::on<&CMainFrame::OnRequestNewHeading>(REQ_NEW_HEADING),
      plat::on<&CMainFrame::OnSetRudder>(SET_RUDDER),
      plat::on<&CMainFrame::OnChangeShotType>(CHANGE_SHOT_TYPE),
      plat::on<&CMainFrame::OnChangeMenOnJob>(CHANGE_MEN_ON_JOB),
      plat::on<&CMainFrame::OnRepairCrewEmphasis>(REPAIR_CREW_EMPHASIS),
      plat::on<&CMainFrame::OnCutGrapplingLine>(CUT_GRAPPLING_LINE),
      plat::on<&CMainFrame::OnGrapplingLineReelState>(GRAPPLING_LINE_REEL_STATE),
      plat::on<&CMainFrame::OnStartBoarding>(START_BOARDING),
      plat::on<&CMainFrame::OnScuttleEnemyShip>(SCUTTLE_ENEMY_SHIP),
      plat::on<&CMainFrame::OnAbandonShip>(ABANDON_SHIP),
      plat::on<&CMainFrame::OnLaunchCargo>(LAUNCH_CARGO),
      plat::on<&CMainFrame::OnLaunchGold>(LAUNCH_GOLD),
      plat::on<&CMainFrame::OnLaunchToPort>(LAUNCH_TO_PORT),
      plat::on<&CMainFrame::OnLaunchToShip>(LAUNCH_TO_SHIP),
      plat::on<&CMainFrame::OnLaunchMarines>(LAUNCH_MARINES),
      plat::on<&CMainFrame::OnLaunchRecall>(LAUNCH_RECALL),
      plat::on<&CMainFrame::OnCrewOrder>(CREW_ORDER),
      plat::on<&CMainFrame::OnCargoThrowOverboard>(CARGO_THROW_OVERBOARD),
      plat::on<&CMainFrame::OnShipYardOrder>(SHIPYARD_ORDER),
      plat::on<&CMainFrame::OnDebugReloadAllGuns>(DEBUG_RELOAD_ALL_GUNS),
      plat::on<&CMainFrame::OnDebugSpawn>(DEBUG_SPAWN),
      plat::on<&CMainFrame::OnDebugAddMobileCrew>(DEBUG_ADD_MOBILE_CREW),
      plat::on<&CMainFrame::OnDebugAddMobile>(DEBUG_ADD_MOBILE),
      plat::on<&CMainFrame::OnDebugLandCollisionDamage>(DEBUG_LAND_COLLISION_DAMAGE),
      plat::on<&CMainFrame::OnLootBegin>(LOOT_BEGIN),
      plat::on<&CMainFrame::OnLootCrates>(LOOT_CRATES),
      plat::on<&CMainFrame::OnLootComplete>(LOOT_COMPLETE),
      plat::on<&CMainFrame::OnTradeLeft>(TRADE_LEFT),
      plat::on<&CMainFrame::OnStartSinglePlayerGame>(START_SINGLE_PLAYER_GAME),
      plat::on<&CMainFrame::OnInitMission>(INIT_MISSION),
      plat::on<&CMainFrame::OnStartGameTicking>(START_GAME_TICKING),
      plat::on<&CMainFrame::OnNetConnOpenFailed>(NET_CONN_OPEN_FAILED),
      plat::on<&CMainFrame::OnNetConnOpened>(NET_CONN_OPENED),
      plat::on<&CMainFrame::OnNetPlayerInfo>(NET_PLAYER_INFO),
      plat::on<&CMainFrame::OnNetConnectStatusUpdate>(NET_CONNECT_STATUS_UPDATE),
      plat::on<&CMainFrame::OnNetConnClosed>(NET_CONN_CLOSED),
      plat::on<&CMainFrame::OnNetDumpState>(NET_DUMP_STATE),
      plat::on<&CMainFrame::OnNetMultiSetup>(NET_MULTI_SETUP),
      plat::on<&CMainFrame::OnNetServerWentDown>(NET_SERVER_WENT_DOWN),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CMainFrame::LoadFrame(uint32_t /*resourceId*/, uint32_t style) {
  // The frame has no menu bar and is always titled "Saltreach", whatever the string table says.
  plat::Point size = game_ != nullptr ? game_->display.WindowSize() : plat::Point{640, 480};
  if (!create(nullptr, {0, 0, size.x, size.y}, style, "Saltreach", 0)) return false;
  system().setMainWindow(this);
  return true;
}

intptr_t CMainFrame::OnCreate(uint32_t, uint32_t) {
  // No maximise box and no sizing border: the client area is always 640 x 480.
  setStyle(style() & ~(plat::style::MaximizeBox | plat::style::ThickFrame));
  plat::Point size = game_ != nullptr ? game_->display.WindowSize() : plat::Point{640, 480};
  move({0, 0, size.x, size.y});
  setZOrder(plat::ZOrder::Top);
  setStyle(style() | plat::style::Visible);
  system().display().openWindow(title());
  invalidate();
  return 0;
}

bool CMainFrame::destroyWindow() {
  if (!exists()) return false;
  // Stop both chains before the frame goes away; cancel waits for a callback in progress.
  if (uint32_t id = tickTimerId_.exchange(0)) system().timers().cancel(id);
  if (uint32_t id = renderTimerId_.exchange(0)) system().timers().cancel(id);
  system().display().closeWindow();
  return plat::Window::destroyWindow();
}

void CMainFrame::SetFullScreenStyle() {
  setStyle(style() & ~plat::style::Caption);
  setZOrder(plat::ZOrder::TopMost);
  move({0, 0, 640, 480});
  system().display().setFullScreen(true);
}

void CMainFrame::SetWindowedStyle() {
  setStyle(style() | plat::style::Caption);
  setZOrder(plat::ZOrder::NoTopMost);
  plat::Point size = game_ != nullptr ? game_->display.WindowSize() : plat::Point{640, 480};
  move({0, 0, size.x, size.y});
  system().display().setFullScreen(false);
}

// --- Timers --------------------------------------------------------------------------------

void CMainFrame::ArmTickTimer() {
  ProcessState* process = process_;
  plat::WindowHandle frame = handle();
  plat::System* sys = &system();
  // One chain at a time: a resume within a period of its pause would otherwise leave the old
  // timer pending beside the new one and double the tick rate for the rest of the game.
  if (uint32_t pending = tickTimerId_.exchange(0)) sys->timers().cancel(pending);
  tickTimerId_ = sys->timers().setOneShot(tickDelay_, [this, process, frame, sys](uint32_t) {
    // Timer thread: only clear the id, read the flag and post.
    tickTimerId_ = 0;
    if (process->ticking.load() != 0) sys->post({frame, CMD_TICK, 0, 0});
  });
}

void CMainFrame::ArmRenderTimer() {
  ProcessState* process = process_;
  plat::WindowHandle frame = handle();
  plat::System* sys = &system();
  if (uint32_t pending = renderTimerId_.exchange(0)) sys->timers().cancel(pending);
  renderTimerId_ = sys->timers().setOneShot(renderDelay_, [this, process, frame, sys](uint32_t) {
    renderTimerId_ = 0;
    if (process->rendering.load() != 0) sys->post({frame, CMD_RENDER, 0, 0});
  });
}

void CMainFrame::StartTickTimer() {
  if (process_->ticking.load() != 0) return;
  process_->ticking = 1;
  ArmTickTimer();
}

void CMainFrame::StartRenderTimer() {
  if (process_->rendering.load() != 0) return;
  process_->rendering = 1;
  ArmRenderTimer();
}

intptr_t CMainFrame::OnCmdTick(uint32_t, uint32_t) {
  if (process_->ticking.load() == 0) return 0;  // the tick chain stops here
  if (CGame* game = game_) game->ProcessTick(0);
  // The period counts from the end of the tick's work, so ticks never overlap or queue up.
  ArmTickTimer();
  return 0;
}

intptr_t CMainFrame::OnCmdRender(uint32_t, uint32_t) {
  RenderNow();
  return 0;
}

void CMainFrame::RenderNow() {
  if (process_->rendering.load() == 0) return;
  RenderFrame();
  ArmRenderTimer();
}

void CMainFrame::RenderFrame() {
  CGame* game = game_;
  bool tipDue = false;
  if (game != nullptr && (game->options.word & GameOptions::kToolTips) != 0) {
    plat::Point p = screenToClient(system().cursorPos());
    if (p.x != lastCursor_.x || p.y != lastCursor_.y) {
      hoverCount_ = 0;
    } else if (p.x >= 1 && p.x < 640 && p.y >= 1 && p.y < 480) {
      ++hoverCount_;
    }
    tipDue = hoverCount_ > 8;
    lastCursor_ = p;
  }
  ++framesDrawn_;
  if (game != nullptr) game->Render(tipDue, lastCursor_);
  PaintDialogsOverFrame();
}

intptr_t CMainFrame::OnNetTick(uint32_t, uint32_t tickNumber) {
  // The host's ticks pace a network game: no timer is armed here.
  if (process_->ticking.load() != 0) {
    if (CGame* game = game_) game->ProcessTick(tickNumber);
  }
  return 0;
}

intptr_t CMainFrame::OnRandomSeed(uint32_t, uint32_t seed) {
  // Every seeding starts the table afresh, the first-draw rule included.
  if (CGame* game = game_) game->Random().Seed(seed, system().tableRandom());
  return 0;
}

// --- Pause and resume ----------------------------------------------------------------------

bool CMainFrame::IsForeignNetworkPause(uint32_t firstWord) const {
  CGame* game = game_;
  if (game == nullptr || !game->IsNetworkGame()) return false;
  return MobileIdOf(firstWord) != game->LocalPlayerIndex();
}

plat::Window* CMainFrame::CapturedWindow() const { return system().find(capturedWindow_); }

void CMainFrame::ReleaseCaptureForPause() {
  plat::Window* captured = system().capture();
  capturedWindow_ = captured != nullptr ? captured->handle() : plat::kNoWindow;
  if (captured != nullptr) {
    savedClip_ = system().cursorClip();
    system().clipCursor(nullptr);
    system().releaseCapture();
  }
}

void CMainFrame::RestoreCaptureAfterPause(bool restore) {
  plat::Window* captured = CapturedWindow();
  if (captured == nullptr || !restore) return;
  // A clip of the whole screen (or more) was no clip at all.
  if (savedClip_.width() < 640 || savedClip_.height() < 480) system().clipCursor(&savedClip_);
  captured->setCapture();
}

intptr_t CMainFrame::OnPauseGame(uint32_t first, uint32_t flags) {
  if (IsForeignNetworkPause(first)) return 0;
  ReleaseCaptureForPause();
  CGame* game = game_;
  if ((flags & words::kPausePicture) != 0 && game != nullptr) {
    CDib picture;
    if (picture.LoadFromBaggage(game->DataFolder() + "GameMenus\\PAUSED.bmp", false) && game->BackBuffer() != nullptr) {
      int32_t left = (640 - static_cast<int32_t>(picture.width())) / 2;
      int32_t top = (480 - picture.height()) / 2;
      if (left >= 0 && top >= 0)
        picture.CopyTo(*game->BackBuffer(), picture.width(), static_cast<uint32_t>(picture.height()), 0, 0,
                       static_cast<uint32_t>(left), static_cast<uint32_t>(top));
    }
  }
  if ((flags & words::kPauseTicking) != 0) process_->ticking = 0;
  if ((flags & words::kPauseDrawing) != 0) process_->rendering = 0;
  if ((flags & words::kPausePicture) != 0 && game != nullptr && !game->IsMissionHalted() &&
      process_->ticking.load() == 0 && process_->rendering.load() == 0) {
    game->PaintWindow();
    validate();
  }
  return 0;
}

intptr_t CMainFrame::OnResumeGame(uint32_t first, uint32_t flags) {
  if (IsForeignNetworkPause(first)) return 0;
  RestoreCaptureAfterPause((flags & words::kPausePicture) != 0);
  if ((flags & words::kPauseTicking) != 0 && process_->ticking.load() == 0) {
    process_->ticking = 1;
    ArmTickTimer();
  }
  if ((flags & words::kPauseDrawing) != 0 && process_->rendering.load() == 0) {
    process_->rendering = 1;
    ArmRenderTimer();
  }
  return 0;
}

intptr_t CMainFrame::OnCommand(uint32_t command, uint32_t) {
  uint32_t id = command & 0xFFFF;
  if (id == res::kCommandGameTimer) {
    OnGameTimer();
    return 0;
  }
  if (OnDialogCommand(id)) return 0;
  if (OnPlayKeyCommand(id)) return 0;
  // What the frame does not handle goes on to the application's own command map, then to the
  // game object's.
  if (owner_.OnCommand(id)) return 0;
  if (CGame* game = game_) game->OnCommand(id);
  return 0;
}

bool CMainFrame::preTranslateMessage(const plat::Message& message) {
  if (message.id < plat::msg::KeyDown || message.id > plat::msg::KeyDown + 8) return false;
  // A modal dialog disables the frame, and its keys are its own.
  if (!isEnabled()) return false;
  const bool character = message.id == plat::msg::Char;
  if (!character && message.id != plat::msg::KeyDown) return false;
  if (!character && message.w == plat::vk::Space && process_->currentSplash != nullptr) {
    // The splash closes as its own click would close it, and is gone once that has returned.
    process_->currentSplash->send(plat::msg::Close);
    return true;
  }
  for (const res::Accelerator& a : res::kFrameAccelerators) {
    if (a.character != character || a.key != message.w) continue;
    send(plat::msg::Command, a.command, 0);
    return true;
  }
  return !character && TranslateDeveloperKey(message.w);
}

void CMainFrame::OnGameTimer() {
  CGame* game = game_;
  // While the yes/no dialog is up it owns the pause: it paused the game and resumes it itself.
  if (game == nullptr || game->PlayerMobile() == nullptr || yesNoDlg != nullptr || !game->IsGameRunning(false) ||
      game->IsNetworkGame())
    return;
  uint16_t id = game->PlayerMobileId();
  if (process_->ticking.load() != 0) {
    uint32_t flags = words::kPausePicture | words::kPauseTicking | (process_->rendering.load() != 0 ? words::kPauseDrawing : 0);
    game->PostGameMessage(CVM_PauseGame(id, flags));
  } else {
    uint32_t flags = words::kPausePicture | words::kPauseTicking | (process_->rendering.load() == 0 ? words::kPauseDrawing : 0);
    game->PostGameMessage(CVM_ResumeGame(id, flags));
  }
}

// --- Window messages -----------------------------------------------------------------------

intptr_t CMainFrame::OnEraseBackground(uint32_t, uint32_t) { return 1; }

intptr_t CMainFrame::OnPaint(uint32_t, uint32_t) {
  CGame* game = game_;
  if (game != nullptr && !game->IsMissionHalted() && process_->ticking.load() == 0 && process_->rendering.load() == 0) {
    game->PaintWindow();
    PaintDialogsOverFrame();
  }
  validate();
  return 0;
}

intptr_t CMainFrame::OnNcRButtonDown(uint32_t hitCode, uint32_t l) {
  if (hitCode == plat::hit::Caption) return 0;  // no system menu
  return defaultProc(plat::msg::NcRButtonDown, hitCode, l);
}

intptr_t CMainFrame::OnContextMenu(uint32_t, uint32_t) { return 0; }

bool CMainFrame::IsOwnChild(plat::WindowHandle window) const {
  for (const plat::Window* w = system().find(window); w != nullptr; w = w->parent())
    if (w->parent() == this) return true;
  return false;
}

bool CMainFrame::IsOwnDialog(plat::WindowHandle window) const {
  if (window == plat::kNoWindow) return false;
  for (const plat::Window* dialog : {tradeWithPortDlg, tradeWithShipDlg, lootDlg, shipYardDlg, cargoDlg, yesNoDlg})
    if (dialog != nullptr && dialog->handle() == window) return true;
  return false;
}

intptr_t CMainFrame::OnActivate(uint32_t w, uint32_t other) {
  // The movie holds the screen while it plays; nothing of the game's is brought back.
  if (process_->moviePlaying != 0) return 0;
  CGame* game = game_;
  bool activating = (w & 0xFFFF) != plat::activate::Inactive;
  if (game != nullptr && activating) {
    // The front end keeps the focus whenever the frame comes back.
    if (plat::Window* front = game->FrontEnd()) {
      front->bringToTop();
      front->setActive();
      front->invalidate();
      front->update();
      front->setFocus();
    }
  }
  // Focus moving between the frame and its own dialogs is no activation of the game's. Mended:
  // nor is it moving to the frame's own child windows, such as the front end that the frame
  // activates above; on the desktop a child is never activated apart from its frame, and here
  // that move sent the frame a nested deactivation that minimised it and then switched the
  // display mode back on the same activation.
  if (IsOwnDialog(other) || IsOwnChild(other)) return 0;
  if (game != nullptr && (game->options.word & GameOptions::kFullScreen) != 0) {
    plat::Display& display = system().display();
    if (!activating) {
      if (!display.minimized()) display.minimize();
    } else if (display.minimized()) {
      game->display.SetFullScreenMode();
      display.restore();
    }
    if (!game->IsMissionHalted() && process_->ticking.load() == 0 && process_->rendering.load() == 0) {
      game->PaintWindow();
      validate();
    }
  }
  return 0;
}

intptr_t CMainFrame::OnContinueStartUp(uint32_t, uint32_t) {
  owner_.ContinueStartUp();
  return 0;
}

intptr_t CMainFrame::OnClose(uint32_t, uint32_t) {
  CGame* game = game_;
  if (game != nullptr && game->IsNetworkGame() && game->IsGameRunning(true)) {
    // Closing a running network game abandons the ship; the game's end follows. Without a
    // ship the message names the local player's index: mobile id 0 is another player's ship.
    uint16_t id = game->PlayerMobile() != nullptr ? game->PlayerMobileId() : game->LocalPlayerIndex();
    game->PostGameMessage(CVM_AbandonShip(id, 0x7FFFFFFF));
    return 0;
  }
  process_->ticking = 0;
  process_->rendering = 0;
  if (game != nullptr) game->display.RestoreMode();
  else system().display().changeMode(nullptr);
  // Kept quirk: the trade-with-ship dialog is not among these; it goes with the frame's children.
  DestroyDialogsIn({&tradeWithPortDlg, &lootDlg, &shipYardDlg, &cargoDlg, &yesNoDlg});
  destroyWindow();
  return 0;
}

void CMainFrame::DestroyDialogs() {
  // Mended: the trade-with-ship dialog stayed open after its game, over ships that were gone.
  DestroyDialogsIn({&tradeWithPortDlg, &tradeWithShipDlg, &lootDlg, &shipYardDlg, &cargoDlg, &yesNoDlg, &addMobileDlg});
}

void CMainFrame::DestroyDialogsIn(std::initializer_list<plat::Window**> slots) {
  for (plat::Window** slot : slots) {
    if (plat::Window* dialog = *slot) {
      *slot = nullptr;
      dialog->destroyWindow();
    }
  }
}
