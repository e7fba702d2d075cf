// The main frame: the top-level window, its two game timers, and pausing and resuming.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>

#include "core/LootOrders.h"

#include "platform/Geometry.h"
#include "platform/Window.h"

class CGame;
class CLaunch;
class CMobileObject;
class CMobileWithSails;
class CPort;
struct ProcessState;

// Posted to the main frame when the start-up splash has closed; its handler has the frame's owner
// continue the start-up. Above the game messages' numbers, so no router ever carries it.
constexpr uint32_t kMsgContinueStartUp = 0x8080;

// What the frame asks of the application that makes it: the application's own commands, and the
// start-up's continuation once the splash has closed.
class FrameOwner {
 public:
  virtual ~FrameOwner() = default;
  // True when the application took the command.
  virtual bool OnCommand(uint32_t id) = 0;
  virtual void ContinueStartUp() = 0;
};

// The frame's own message: the captain deserts to the pirates (posted by the yes/no dialog's
// answer, so the game ends after the press that asked for it has returned).
constexpr uint32_t kMsgGoPirate = 0x8081;

class CMainFrame : public plat::Window {
 public:
  static constexpr uint32_t kTickDelayMs = 62;
  static constexpr uint32_t kRenderDelayMs = 62;

  // The game the frame's handlers drive and the application that makes the frame (both borrowed;
  // they outlive the frame, and the game may be null in a program without one).
  CMainFrame(CGame* game, FrameOwner& owner, uint32_t timerResolution);
  ~CMainFrame() override;

  // Creates the frame window (no menu bar, title "Saltreach") with the given style.
  bool LoadFrame(uint32_t resourceId, uint32_t style);
  bool destroyWindow() override;

  void SetFullScreenStyle();
  void SetWindowedStyle();

  // Set the pacing flag and arm its timer, unless the flag is already set.
  void StartTickTimer();
  void StartRenderTimer();
  // Arm a timer without touching its flag.
  void ArmTickTimer();
  void ArmRenderTimer();
  // The frame step of the application's loop: one frame, then the draw timer again.
  void RenderNow();
  void RenderFrame();

  void ReleaseCaptureForPause();
  void RestoreCaptureAfterPause(bool restore);

  uint32_t TickTimerId() const { return tickTimerId_; }
  uint32_t RenderTimerId() const { return renderTimerId_; }
  int32_t HoverCount() const { return hoverCount_; }
  uint32_t FramesDrawn() const { return framesDrawn_; }
  plat::Window* CapturedWindow() const;

  // Set when the host starts a multiplayer mission, cleared when a single-player game starts.
  uint8_t networkGameStarted = 0;

  // The modeless in-game dialogs, null while closed; each clears its own slot when it goes.
  plat::Window* tradeWithPortDlg = nullptr;
  plat::Window* tradeWithShipDlg = nullptr;
  plat::Window* lootDlg = nullptr;
  plat::Window* shipYardDlg = nullptr;
  plat::Window* cargoDlg = nullptr;
  plat::Window* yesNoDlg = nullptr;
  // The developer's modal add-mobile dialog while it runs.
  plat::Window* addMobileDlg = nullptr;
  // Closes the yes/no dialog when one is up.
  void CloseYesNoDialog();
  // The launchers: each brings its open dialog to the top, or opens it over the frame in its
  // slot (the windows above the game make it; none opens without a game). The yes/no dialog in
  // a mode: 0 abandon ship, 1..4 the four desertions.
  void OpenTradeWithPortDialog(CLaunch* launch, CPort* port);
  void OpenTradeWithShipDialog(CLaunch* own, CLaunch* other);
  void OpenLootDialog(CMobileWithSails* looter, CMobileObject* looted);
  void OpenShipYardDialog(CLaunch* launch, CPort* port);
  void OpenCargoDialog(CMobileObject* ship);
  void OpenYesNoDialog(uint32_t mode);
  // The player's trade by launch at a port (the port page's trade button): with the launch at
  // home the ship heaves to and the port's trade screen opens for the launch, whose Deal sends it;
  // with the launch away the captain hears that it must come back first.
  void TradeByLaunch(CPort* port);
  bool IsCargoDialogOpen() const { return cargoDlg != nullptr; }
  plat::Window* GetLootDialog() const { return lootDlg; }
  plat::Window* GetTradeWithShipDialog() const { return tradeWithShipDlg; }
  plat::Window* GetTradeWithPortDialog() const { return tradeWithPortDlg; }
  plat::Window* GetShipYardDialog() const { return shipYardDlg; }
  void UpdateCargoDialog(uint32_t mobileId);
  // The open dialogs over the frame take their places again.
  void FitDialogs();
  // The dialogs that lie over the play screen (yes/no, cargo, add-mobile) are painted again
  // over a frame that was just drawn beneath them.
  void PaintDialogsOverFrame();
  // The desertion to the pirates, once the answer's handler has returned.
  void PostGoPirate();
  // The end of a game by its abandoned ship (also called with both words 0 to end a game):
  // single player back to the front end; in a network game another player's ship leaves, or
  // the local player's game ends.
  void AbandonShip(uint32_t first, uint32_t second);

  // Whether a window is one of the frame's own dialogs.
  bool IsOwnDialog(plat::WindowHandle window) const;
  // Whether a window lies inside the frame: a child, or a child's child.
  bool IsOwnChild(plat::WindowHandle window) const;

  // --- Game flow: the start of a network game and the end of every game ---------------------
  // The host starts its session's game: the host's ticks pace it (no tick timer), and the seed
  // and the mission start go to every client. Without a network handler the game is abandoned
  // instead; false then.
  bool StartMultiplayerMission();
  // Destroys the open in-game dialogs when a game ends.
  void DestroyDialogs();

 protected:
  const plat::MessageMap* messageMap() const override;
  // Keyboard messages go through the frame's accelerator table; a key of the table is sent to
  // the frame as its command and goes no further. Space while the splash is up closes it
  // instead.
  bool preTranslateMessage(const plat::Message& message) override;

 private:
  intptr_t OnCreate(uint32_t w, uint32_t l);
  intptr_t OnClose(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnActivate(uint32_t w, uint32_t l);
  intptr_t OnContinueStartUp(uint32_t w, uint32_t l);
  intptr_t OnNcRButtonDown(uint32_t w, uint32_t l);
  intptr_t OnContextMenu(uint32_t w, uint32_t l);
  // Routes a command: the frame's own, then the application's, then the game object's (which
  // hands on to the mobile container).
  intptr_t OnCommand(uint32_t w, uint32_t l);
  // The play screen's keys: the chart's, and the ship orders that read or drive the ship control
  // panel; true when the command was one of them.
  bool OnPlayKeyCommand(uint32_t id);
  // The frame's dialog commands: Abandon Ship (Escape), the four Go Pirate items and the cargo
  // command; true when the command was one of them.
  bool OnDialogCommand(uint32_t id);
  intptr_t OnSize(uint32_t w, uint32_t l);
  intptr_t OnGoPirate(uint32_t w, uint32_t l);
  intptr_t OnCmdTick(uint32_t w, uint32_t l);
  intptr_t OnCmdRender(uint32_t w, uint32_t l);
  intptr_t OnNetTick(uint32_t w, uint32_t l);
  intptr_t OnPauseGame(uint32_t w, uint32_t l);
  intptr_t OnResumeGame(uint32_t w, uint32_t l);
  intptr_t OnRandomSeed(uint32_t w, uint32_t l);
  // The ship commands: the first word names the mobile (id << 16), the second is the order.
  intptr_t OnRequestNewFurling(uint32_t first, uint32_t level);
  intptr_t OnRequestGunFire(uint32_t first, uint32_t second);
  intptr_t OnRequestNewHeading(uint32_t first, uint32_t second);
  intptr_t OnSetRudder(uint32_t first, uint32_t second);
  intptr_t OnChangeShotType(uint32_t first, uint32_t second);
  intptr_t OnChangeMenOnJob(uint32_t first, uint32_t second);
  intptr_t OnRepairCrewEmphasis(uint32_t first, uint32_t priority);
  intptr_t OnCutGrapplingLine(uint32_t first, uint32_t second);
  intptr_t OnGrapplingLineReelState(uint32_t first, uint32_t state);
  intptr_t OnStartBoarding(uint32_t first, uint32_t second);
  intptr_t OnScuttleEnemyShip(uint32_t first, uint32_t second);
  intptr_t OnAbandonShip(uint32_t first, uint32_t second);
  // The launch's orders (core/MainFrameLaunchCommands.cpp): the first word names the ship.
  intptr_t OnLaunchCargo(uint32_t first, uint32_t second);
  intptr_t OnLaunchGold(uint32_t first, uint32_t gold);
  intptr_t OnLaunchToPort(uint32_t first, uint32_t port);
  intptr_t OnLaunchToShip(uint32_t first, uint32_t other);
  intptr_t OnLaunchMarines(uint32_t first, uint32_t port);
  intptr_t OnLaunchRecall(uint32_t first, uint32_t second);
  intptr_t OnCrewOrder(uint32_t first, uint32_t second);
  // The cargo dialog's, the ship-yard's and the loot dialog's orders
  // (core/MainFrameHoldCommands.cpp).
  intptr_t OnCargoThrowOverboard(uint32_t first, uint32_t second);
  intptr_t OnShipYardOrder(uint32_t first, uint32_t second);
  // The developer's commands (core/MainFrameDebugCommands.cpp), each refused in a network game.
  intptr_t OnDebugReloadAllGuns(uint32_t first, uint32_t second);
  intptr_t OnDebugSpawn(uint32_t first, uint32_t second);
  intptr_t OnDebugAddMobileCrew(uint32_t first, uint32_t second);
  intptr_t OnDebugAddMobile(uint32_t first, uint32_t second);
  intptr_t OnDebugLandCollisionDamage(uint32_t first, uint32_t second);
  // The developer's keys: while the Debug Info cheat is on in a single-player game, a key of
  // their table sends its command; true when it did.
  bool TranslateDeveloperKey(uint32_t key);
  intptr_t OnLootBegin(uint32_t first, uint32_t looted);
  intptr_t OnLootCrates(uint32_t first, uint32_t second);
  intptr_t OnLootComplete(uint32_t first, uint32_t looted);
  intptr_t OnTradeLeft(uint32_t first, uint32_t port);
  void OnGameTimer();
  // A pause or resume of another network peer is not ours to act on.
  bool IsForeignNetworkPause(uint32_t firstWord) const;
  // Destroys the dialogs of the slots that are open, clearing each slot first.
  static void DestroyDialogsIn(std::initializer_list<plat::Window**> slots);

  // --- Game flow and network notifications: games start, missions load, player slots follow
  // the network, the host's leaving and the out-of-sync report. Notifications answer 1.
  intptr_t OnStartSinglePlayerGame(uint32_t first, uint32_t second);
  intptr_t OnInitMission(uint32_t first, uint32_t second);
  intptr_t OnStartGameTicking(uint32_t first, uint32_t second);
  intptr_t OnNetConnOpenFailed(uint32_t first, uint32_t second);
  intptr_t OnNetConnOpened(uint32_t playerId, uint32_t second);
  intptr_t OnNetPlayerInfo(uint32_t first, uint32_t second);
  intptr_t OnNetConnectStatusUpdate(uint32_t first, uint32_t second);
  intptr_t OnNetConnClosed(uint32_t first, uint32_t second);
  intptr_t OnNetDumpState(uint32_t first, uint32_t namedTick);
  intptr_t OnNetMultiSetup(uint32_t first, uint32_t second);
  intptr_t OnNetServerWentDown(uint32_t first, uint32_t second);

  CGame* game_;
  FrameOwner& owner_;
  // The ticking and drawing flags, the splash and the movie flag, which are process-wide.
  ProcessState* process_;
  int32_t hoverCount_ = 0;
  plat::Point lastCursor_{-1, -1};
  // Cleared by the timer callbacks on the timer thread.
  std::atomic<uint32_t> tickTimerId_{0};
  std::atomic<uint32_t> renderTimerId_{0};
  uint32_t timerResolution_ = 0;
  uint32_t tickDelay_ = kTickDelayMs;
  uint32_t renderDelay_ = kRenderDelayMs;
  plat::WindowHandle capturedWindow_ = plat::kNoWindow;
  plat::Rect savedClip_;
  uint32_t framesDrawn_ = 0;
  // The crew's word of the add-mobile record, from the first of its two messages until the
  // second makes the mobile.
  std::optional<uint32_t> pendingAddMobileCrew_;
  // The loots under way, by looting ship: gathered from their messages until the last one.
  std::map<uint16_t, loot::Plan> lootPlans_;
};
