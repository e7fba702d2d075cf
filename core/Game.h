// The one game controller: its state, the router, the hosts the simulation and views reach it
// through, and every per-game object; its options, display and campaign flow are its parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/Mixer.h"
#include "audio/Redbook.h"
#include "audio/Sound.h"
#include "core/CheatKeys.h"
#include "core/DesyncReport.h"
#include "core/GameApp.h"
#include "core/GameDisplay.h"
#include "core/GameOptions.h"
#include "core/GameState.h"
#include "core/GameUi.h"
#include "core/HudToolTip.h"
#include "core/RouterFactory.h"
#include "base/RandomTable.h"
#include "base/VeyraMessage.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "sim/ShipControlState.h"
#include "sim/SimContext.h"

class CDib;
class CLand;
class CLandView;
class CLaunch;
class CMainFrame;
class CMessageRouter;
class CMission;
class CMobileContainer;
class CD3DHandler;
class CMobileGraphicMgr;
class CMobileObject;
class CMobileShip;
class CMobileWithSails;
class CPort;
class CProjectileList;
class CSea;
class CViewport;
class CWorld;
class ViewportHost;
class CGameSimHost;
class CGameViewHost;
class CGameSeaHost;
namespace plat {
class ByteReader;
class DeviceContext;
class Font;
class Window;
}

class CGame {
 public:
  // Without windows of a kind the game runs with the null ones (a test of the game alone), and
  // without a router factory with the plain router for every game.
  explicit CGame(const GameUi& ui = {}, RouterFactory& routers = plainRouters);
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // --- Look-ups ---------------------------------------------------------------------------
  CMobileObject* GetMobileById(uint16_t id) const;
  // Null unless the mobile is a ship (class 0..8).
  CMobileObject* GetShipById(uint16_t id) const;
  // The first ship, in id order, whose name contains the text.
  CMobileObject* FindShipByName(const std::string& text) const;
  // The sailing ship the main view follows, while its launch is away from it; else null.
  CMobileWithSails* GetTrackedSailingShip() const;
  // Null for an index outside 0..7: indexes arrive in peers' messages.
  PlayerSlot* GetPlayerSlot(uint32_t index);
  const PlayerSlot* GetPlayerSlot(uint32_t index) const;

  // --- Messages and commands --------------------------------------------------------------
  // Hands the message to the router; every command of the game goes this way.
  bool PostGameMessage(const CVeyraMessage& message);
  // The router factory's router for a network game (network) or a single-player one; either
  // way the new one replaces and deletes the old one (the original kept an old router beside a
  // new network handler, a hidden window lost per call) and is initialised.
  void CreateRouter(bool network);
  CMessageRouter* GetRouter() const { return router_.get(); }
  // A menu or accelerator command the main frame does not handle itself; true when the game,
  // or the mobile container it hands ship orders to, took it.
  bool OnCommand(uint32_t id);
  void OnCutGrapplingLine();
  // The developer's add-mobile command: the dialog over the record's defaults, then, on OK, the
  // record as the two add-mobile messages, whose handlers make the mobile inside the tick.
  // Nothing in a network game, nor without a frame or a game at sea.
  void OnAddMobileCommand();
  // The decoded fields of a fire order and of a shot-type change, applied to the ship.
  void ApplyGunFire(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode, uint32_t pattern,
                    uint32_t chaser, uint8_t extraGun1, uint8_t extraGun2, int32_t grapplingTarget);
  void ApplyShotTypeChange(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                           int32_t shotType);
  // A steering or fire order of the stream (REQ_NEW_FURLING, REQ_NEW_HEADING, SET_RUDDER,
  // REQ_GUNFIRE) applied to its mobile, as every peer applies it; an order out of its range or
  // for no mobile changes nothing. False for another type.
  bool ApplyShipOrder(uint32_t type, uint32_t first, uint32_t second);

  // Shows a text on the sea view's status line, when the play windows exist.
  void ShowStatusMessage(const std::string& text, uint16_t baseTicks);
  // The same, only while the status line is idle.
  void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks);

  // --- Player slots -----------------------------------------------------------------------
  void SetPlayerSlot(uint32_t slot, uint32_t playerId, bool local, uint8_t playerInfo);
  void SetPlayerSlotShipChoice(uint32_t slot, uint8_t playerInfo);
  void SetPlayerSlotMobileId(uint32_t slot, uint16_t id);
  void ResetPlayerSlots();
  void ApplyMultiplayerSettings(uint32_t senderSlot, uint8_t map, uint8_t rules, uint8_t timeLimit, uint8_t playerCount);
  // The local player's index, or 255 while its slot is not in use.
  uint8_t LocalPlayerIndex() const;

  // --- The player's ship ------------------------------------------------------------------
  void SetPlayerShipPointers(CMobileShip* gunShip, CMobileWithSails* sailShip, CMobileObject* mobile);
  void OnMobileRemoved(CMobileObject* mobile);
  uint16_t GetNextPlayerShip(uint32_t slot);
  // A spectator of a network game under the elimination rules, without a ship of its own,
  // follows the next player's ship.
  void SpectateNextShip();
  CMobileShip* PlayerGunShip() const { return sim_.player.gunShip; }
  CMobileWithSails* PlayerSailShip() const { return sim_.player.sailShip; }
  CMobileObject* PlayerMobile() const { return sim_.player.mobile; }
  uint16_t PlayerMobileId() const;

  // --- What the application hands the game ------------------------------------------------
  // What the game asks of its application, handed by the application for its life; the null
  // ones until then and after.
  void SetApp(const GameApp& app);
  CaptainRecords& Captains() const { return *captains_; }
  // Where the player's settings are kept: an option's setting is written back there.
  PlayerSettings& SettingsStore() const { return *playerSettings_; }
  // The frame the game's windows and router go under, handed by the application that made it;
  // null without one.
  void SetMainFrame(CMainFrame* frame) { frame_ = frame; }
  CMainFrame* MainFrame() const { return frame_; }

  // --- Start-up and states ----------------------------------------------------------------
  void PlayCursorMoveSound(bool silent);
  // The volume controls (0 master, 1 sound effects, 2 music): a line set to a level 0..10 (a
  // higher level only clicks), or moved by a number of levels; each plays the click and keeps
  // the volume in the settings.
  void SetMixerVolume(int line, uint32_t level);
  void AdjustMixerVolume(int line, int32_t steps);
  void ChangeVolume(int line, int32_t step) { AdjustMixerVolume(line, step); }
  void KeepVolume(int line);
  bool SetDataFolder(const std::string& folder);
  const std::string& DataFolder() const { return dataFolder_; }
  // The start step the application's loop runs once: the settings as option bits, full screen
  // and the splash.
  void StartUp();
  // Called when the start-up splash closes.
  void StartFrontEnd();
  bool OpenFrontEnd();
  plat::Window* FrontEnd() const;
  void DestroyFrontEnd();
  bool IsGameRunning(bool tickingRequired) const;
  void StartTicking();
  bool IsNetworkGame() const { return sim_.rules.networkGame; }
  bool IsMissionHalted() const;
  // A mission runs and is not loading: the views split at the world's wrap.
  bool IsMissionRunning() const;
  // The windows the game was handed, one interface of each kind.
  const GameUi& Ui() const { return ui_; }
  // What the views ask of this game; the radar's view is made with it too.
  const ViewportHost& ViewHost() const;

  // --- The display, full screen, the game states and their windows, movies -----------------
  // Full screen during play: the display check, the frame's style, the setting and option bit
  // 0x0001, which entering sets and leaving clears. Entering is false when the display cannot
  // be switched (the check has said why).
  bool EnterFullScreen();
  void LeaveFullScreen();
  // Shows and hides the play windows for the change from the previous state to the state.
  void ShowWindowsForState();
  void ShowSeaView();
  // A page of the resource panel; page 11 is the chart.
  void ShowPanelPage(int32_t page);
  // Between the sea view and the chart, in a running single-player game only.
  void ToggleChartView();
  // The dialog states: the frame opens the dialog, and the radar (at the ship-yard also the
  // ship control panel) moves into it.
  void OpenShipYard(CLaunch* launch, CPort* port);
  void OpenTradeWithPort(CLaunch* launch, CPort* port);
  void OpenTradeWithShip(CLaunch* own, CLaunch* other);
  void OpenLoot(CMobileWithSails* looter, CMobileObject* looted);
  // Plays movie 0..41 with the game and the CD held still; true when the movies are switched
  // off or after playing (with CD music, whether the CD plays on); false for a number or a
  // source there is not.
  bool PlayMovie(int32_t number, plat::Window* parent);
  // The frame's CD music step: every eighth frame of a state with a track pair, the music is
  // kept inside that pair's tracks.
  void KeepCdMusicInRange();
  // The data folder's "Movies" folder, when there is one, holds both movie sources; without
  // it the sources are left as they were. The music's tracks are in its "Music" folder.
  void FindMediaFolders();

  // --- Per-game objects and mission loading ----------------------------------------------
  // Creates the per-game objects of a new game and enters the loading state.
  void CreateWorld();
  // Deletes every per-game object in the fixed order; true when none is left. Harmless twice.
  bool DestroyWorld();
  // Loads the mission of an INIT_MISSION message from its world file. A file that is missing,
  // bad or cut short is refused with a debugger line naming it and what was wrong, and the
  // game goes back to the front end with nothing of the mission left.
  bool LoadMission(bool missionStartFlag, bool network, uint32_t sideArg, uint32_t missionNumberArg, uint32_t map,
                   uint32_t players);
  // A fresh mission in place of the one there is, as a load begins one.
  CMission& NewMission();
  // Reads one mission section's body into the mission: its objectives, ships, items and port
  // texts. False, with the error, for a bad record or a creation that failed.
  bool ReadMissionSection(plat::ByteReader& body, uint8_t expectedKind, CMission& target, uint32_t playerShips,
                          std::string& error);
  // Reads the land section into the game's land, with the discovery bits the game's mission
  // starts from. False, with the error, for a bad section or a game without a land.
  bool LoadLandSection(plat::ByteReader& in, std::string& error);
  // The full path of the campaign world file, or of map 1..10; empty (after a message box)
  // when it is missing.
  std::string GetWorldFilePath();
  std::string GetMultiplayerMapPath(uint32_t map);
  // Adds a step's text to the loading screen's list and draws a frame.
  void ShowLoadingProgress(const std::string& text);

  // The per-game objects, owned by the game; null between games.
  CMobileContainer* Mobiles() const { return mobiles_.get(); }
  CWorld* World() const { return world_.get(); }
  CLand* Land() const { return land_.get(); }
  // What the sea view draws of the land, made and deleted with it.
  CLandView* LandView() const { return landView_.get(); }
  CMission* Mission() const { return mission_.get(); }
  CProjectileList* Projectiles() const { return projectiles_.get(); }
  CMobileGraphicMgr* MobileGraphics() const { return mobileGraphics_.get(); }
  // The 3-D handlers of the ships' hulls and of their masts and sails.
  CD3DHandler* HullHandler() const { return hullHandler_.get(); }
  CD3DHandler* PartsHandler() const { return partsHandler_.get(); }
  CViewport* MainViewport() const { return mainViewport_.get(); }
  CViewport* SecondViewport() const { return secondViewport_.get(); }
  // The views that follow one ship together, the local player's as a rule: the main view, the
  // radar's and the second; those that do not exist are null.
  std::array<CViewport*, 3> FollowingViews() const;
  CSea* Sea() const { return sea_.get(); }
  CDib* BackBuffer() const { return backBuffer_.get(); }
  // The fire-control state that every peer expands fire orders with.
  CShipControlState& FireControl() { return fireControl_; }

  // --- Per-game set-up and tear-down: the windows, the tool tip, the fonts and the voices -----
  // The five play windows with their set-ups, then the back buffer and the font scale; true
  // only when every window, every counted set-up and the back buffer were made and a main
  // window exists.
  bool CreateInGameWindows(int32_t side);
  // The windows' part of the tear-down: the play windows, the frame's in-game dialogs and the
  // back buffer; true when none is left.
  bool DestroyWindows();
  HudToolTip* ToolTip() const { return toolTip_.get(); }
  const plat::Font* TipFont() const { return tipFont_.get(); }
  // 225 / the width of the 26 capitals of 10-point Arial; 1 for a font that measures nothing.
  static float FontScaleOf(int32_t lettersWidth);
  // The font scale from the width of the capitals in 10-point Arial on the context.
  void MeasureFontScale(plat::DeviceContext& dc);
  // The tip font's size in tenths of a point: 7.2 points times the scale, truncated.
  static int32_t TipFontTenths(float fontScale);
  // The voice groups, in their order: men to the guns (Anglish, Darn), then fire (Anglish, Darn).
  const CSoundGroup& VoiceGroup(int index) const;

  // --- Campaign flow (core/GameCampaignFlow.cpp) --------------------------------------------
  // The chain of a campaign's missions, kept in session.side and session.missionNumber; the
  // captains' records hear of the pirate campaigns it opens.
  // The front end's start of a campaign mission; an empty name keeps the captain's name. True
  // for sides 0..3 (the side is stored whatever it is).
  bool StartCampaign(const std::string& captainName, int32_t side, uint32_t missionNumber);
  // The mission is over: the debriefing state for the outcome, its art loaded by the world window.
  bool EndMission(bool won);
  // Whether the mission number has reached the side's campaign length (false for no campaign).
  bool IsCampaignFinished() const;
  // The debriefing's ways on: the next mission (or, after the last, the pirate campaign opened,
  // the credits and the front end), the same mission again, or the front end.
  void AdvanceToNextMission();
  void RetryMission();
  bool ReturnToFrontEnd();
  // The captain deserts to the pirates of the side's half: mission 1 of their campaign.
  void GoPirate();

  // --- Ticks and frames -------------------------------------------------------------------
  void ProcessTick(uint32_t tickNumber);
  // Polls the cheat keys and applies a completed cheat; from every tick's simulation step, and
  // only in single player.
  void ApplyCheat();
  // The complemented checksum of the state after the last completed tick, which every peer of a
  // network game reports with that tick's number.
  uint32_t ComputeStateChecksum() const;
  // Every mobile's checksum of the last ticks a network game reported, for the desync report.
  const desync::CChecksumRing& ChecksumRing() const { return checksumRing_; }
  // A network game's report of a completed tick, as the next tick starts.
  void ReportTick(uint32_t completed);
  // One frame of the current state into the back buffer and onto the main window; the cursor
  // is read only when the tool tip is due.
  void Render(bool toolTipDue, plat::Point cursor);
  // The frames of the sea view, the panel view and the chart.
  void RenderSeaView(bool toolTipDue, plat::Point cursor);
  void RenderPanelView(bool toolTipDue, plat::Point cursor);
  void RenderChartView(bool toolTipDue, plat::Point cursor);
  // The claimed tip into the back buffer, over its shadow, its rectangle first fitted to its
  // text (FitToolTip).
  void DrawToolTip(plat::Point pointer);
  // A tip's rectangle grown, away from the pointer, until the text fits in the selected font,
  // then moved inside the play screen.
  static plat::Rect FitToolTip(plat::DeviceContext& dc, std::string_view text, plat::Rect r, plat::Point pointer);
  // The whole back buffer onto the main window's client area, in one copy.
  void PaintWindow();
  uint32_t TicksProcessed() const { return ticksProcessed_; }

  // --- The lock-step state ----------------------------------------------------------------
  CRandomTable& Random() { return random_; }
  const CRandomTable& Random() const { return random_; }
  // Network game, removal rules and cheats: what the simulation obeys.
  SimRules& Rules() { return sim_.rules; }
  const SimRules& Rules() const { return sim_.rules; }
  // The simulation's view of this game, current on the game's thread for the game's life.
  SimContext& Sim() { return sim_; }

  // --- Fields, by what they are -------------------------------------------------------------
  GameSettings settings;
  GameSession session;
  PlayerSlots players;
  GameFlow flow;
  // The display mode the game plays in, and the windowed frame's size.
  CGameDisplay display{*this};
  // The option word, with its commands, toggles and check marks.
  CGameOptions options{*this};
  CMixer mixer;
  CRedbook cdAudio;

 private:
  // Points the simulation's context at the per-game objects there are.
  void WireSimulation();
  // Whether any per-game object of a set-up is left.
  bool HasPerGameObjects() const;

  // The chart state, from the resource panel's chart page or the chart toggle.
  void EnterChartView();
  // The dialog states' frame: the radar into the open dialogs, at the ship-yard also the panel.
  void RenderDialogState();
  // The multiplayer game's waiting picture over the middle of the frame until tick 2.
  void DrawWaitingPicture();

  GameUi ui_;
  RouterFactory& routers_;
  CaptainRecords* captains_ = &nullapp::captains;
  CaptainRoster* roster_ = &nullapp::roster;
  PlayerSettings* playerSettings_ = &nullapp::settings;
  CMainFrame* frame_ = nullptr;
  std::string dataFolder_;
  std::unique_ptr<CMessageRouter> router_;
  // The hosts the simulation and the views reach the game through.
  std::unique_ptr<CGameSimHost> simHost_;
  std::unique_ptr<CGameViewHost> viewHost_;
  std::unique_ptr<CGameSeaHost> seaHost_;
  CRandomTable random_;
  SimContext sim_;
  // The cheat keys' progress, kept from game to game.
  CCheatKeys cheatKeys_;
  desync::CChecksumRing checksumRing_;
  std::unique_ptr<ScopedSimContext> simScope_;

  // The per-game objects, made by CreateWorld and deleted by DestroyWorld in a fixed order.
  std::unique_ptr<CProjectileList> projectiles_;
  std::unique_ptr<CMobileContainer> mobiles_;
  std::unique_ptr<CMobileGraphicMgr> mobileGraphics_;
  std::unique_ptr<CD3DHandler> hullHandler_;
  std::unique_ptr<CD3DHandler> partsHandler_;
  std::unique_ptr<CViewport> mainViewport_;
  std::unique_ptr<CViewport> secondViewport_;
  // Borrows the main viewport and the sea host, so it is declared after both.
  std::unique_ptr<CSea> sea_;
  std::unique_ptr<CLand> land_;
  // Reads the land, so it is declared after it.
  std::unique_ptr<CLandView> landView_;
  std::unique_ptr<CMission> mission_;
  std::unique_ptr<CWorld> world_;
  std::unique_ptr<CDib> backBuffer_;
  std::unique_ptr<plat::Font> tipFont_;
  std::unique_ptr<HudToolTip> toolTip_;
  // Loaded by a network game's first frames, let go once its ticks run.
  std::unique_ptr<CDib> waitingPicture_;
  CShipControlState fireControl_;

  // The voices and the interface sound, filled once per program run.
  CSound cursorMoveSound_;
  CSoundGroup fireVoices_[2];
  CSoundGroup menToGunsVoices_[2];
  uint8_t voicesLoaded_ = 0;
  uint32_t ticksProcessed_ = 0;
};
