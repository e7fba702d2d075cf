// The one game controller: settings bits, player slots, the router and every per-game object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Redbook.h"
#include "audio/Sound.h"
#include "core/ProcessState.h"
#include "core/VeyraMessage.h"
#include "platform/Geometry.h"

class CD3DHandler;
class CDib;
class CGameMenuWnd;
class CHighSeaWnd;
class CLand;
class CMainFrame;
class CMessageRouter;
class CMission;
class CMobileContainer;
class CMobileGraphicMgr;
class CMobileObject;
class CMobileShip;
class CMobileWithSails;
class CProjectileList;
class CRadarWnd;
class CResourceWnd;
class CSea;
class CShipControlWnd;
class CVeyraApp;
class CViewport;
class CWorld;
class CWorldWnd;
struct HudToolTip;
namespace plat {
class ByteReader;
class Font;
}

enum GameState : int32_t {
  kStateFrontEnd = 1,
  kStateSeaView = 2,
  kStatePanelView = 3,
  kStateChart = 4,
  kStateTradeWithShip = 5,
  kStateTradeWithPort = 6,
  kStateShipYard = 7,
  kStateLoading = 8,
  kStateMissionOver = 9,
};

// Bits of the option word, set from the settings.
namespace GameOptions {
constexpr uint16_t kFullScreen = 0x0001;
constexpr uint16_t kAlphaBlending = 0x0002;
constexpr uint16_t kAlphaBlendingTextures = 0x0004;
constexpr uint16_t kClouds = 0x0008;
constexpr uint16_t kShipSmokeAndFire = 0x0010;
constexpr uint16_t kCannonFire = 0x0020;
constexpr uint16_t kWaterRipple = 0x0040;
constexpr uint16_t kShipWake = 0x0080;
constexpr uint16_t kFrontEndToggle = 0x0100;
constexpr uint16_t kOceanSound = 0x0200;
constexpr uint16_t kCdAudio = 0x0400;
constexpr uint16_t kSoundEffects = 0x0800;
constexpr uint16_t kRemBars = 0x1000;
constexpr uint16_t kToolTips = 0x4000;
}  // namespace GameOptions

constexpr int kPlayerSlots = 8;
// The local player's index when its slot is not in use.
constexpr uint8_t kNoLocalIndex = 255;

struct PlayerSlot {
  uint8_t inUse = 0;
  uint8_t playerInfo = 0xFF;  // low 4 bits nation, high 4 bits chosen ship
  uint16_t mobileId = 0xFFFF;
  std::string name;
  int32_t status = -1;
  // Statistics, zeroed when a game is created.
  uint16_t hostileShipsSunk = 0;
  uint16_t garrisonsEmptied = 0;
  uint16_t portsOccupied = 0;
  uint32_t hostileCrewKilled = 0;
  uint16_t shotsFired = 0;
  uint16_t shotsHit = 0;
  uint16_t ownCrewKilled = 0;
  uint16_t moneyEarned = 0;
  uint16_t missionBonus = 0;
};

class CGame {
 public:
  CGame();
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

  // --- Messages ---------------------------------------------------------------------------
  // Hands the message to the router; every command of the game goes this way.
  bool PostGameMessage(const CVeyraMessage& message);
  // Network true creates the network handler, false a plain router; either way the new one
  // replaces and deletes the old one (the original kept an old router beside a new network
  // handler, a hidden window lost per call) and is initialised.
  void CreateRouter(bool network);
  CMessageRouter* GetRouter() const { return router_; }
  void OnCutGrapplingLine();
  // The decoded fields of a fire order and of a shot-type change, applied to the ship.
  void ApplyGunFire(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode, uint32_t pattern,
                    uint32_t chaser, uint8_t extraGun1, uint8_t extraGun2, int32_t grapplingTarget);
  void ApplyShotTypeChange(uint16_t shipId, uint8_t selectionA, uint32_t selectionB, uint32_t selectionMode,
                           int32_t shotType);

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
  CMobileShip* PlayerGunShip() const { return playerGunShip_; }
  CMobileWithSails* PlayerSailShip() const { return playerSailShip_; }
  CMobileObject* PlayerMobile() const { return playerMobile_; }
  uint16_t PlayerMobileId() const;

  // --- Start-up and states ----------------------------------------------------------------
  void PlayCursorMoveSound(bool silent);
  bool SetDataFolder(const std::string& folder);
  const std::string& DataFolder() const { return dataFolder_; }
  // The start step the application's loop runs once.
  void StartUp(CVeyraApp* app);
  // Called when the start-up splash closes.
  void StartFrontEnd(CVeyraApp* app);
  bool OpenFrontEnd();
  CGameMenuWnd* FrontEnd() const { return frontEnd_; }
  void DestroyFrontEnd();
  bool IsGameRunning(bool tickingRequired) const;
  void StartTicking();
  bool IsNetworkGame() const { return networkGame != 0; }
  bool IsMissionHalted() const;
  plat::Point GetWindowSize() const;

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
  // Reads one mission section's body into the mission: its objectives, ships, items and port
  // texts. False, with the error, for a bad record or a creation that failed.
  bool ReadMissionSection(plat::ByteReader& body, uint8_t expectedKind, CMission& target, uint32_t playerShips,
                          std::string& error);
  // The full path of the campaign world file, or of map 1..10; empty (after a message box)
  // when it is missing.
  std::string GetWorldFilePath();
  std::string GetMultiplayerMapPath(uint32_t map);
  // Adds a step's text to the loading screen's list and draws a frame.
  void ShowLoadingProgress(const std::string& text);

  // --- Campaign flow ----------------------------------------------------------------------
  // The mission is over: the debriefing state for the outcome.
  bool EndMission(bool won);
  bool ReturnToFrontEnd();

  // --- Ticks and frames -------------------------------------------------------------------
  void ProcessTick(uint32_t tickNumber);
  // The complemented checksum of the state after the last completed tick, which every peer of a
  // network game reports with that tick's number.
  uint32_t ComputeStateChecksum() const;
  void Render(bool toolTipDue, plat::Point cursor);
  void PaintWindow();
  uint32_t TicksProcessed() const { return ticksProcessed_; }

  CMainFrame* MainFrame() const;

  // --- Fields -----------------------------------------------------------------------------
  CMixer mixer;
  CRedbook cdAudio;
  std::string captainName = "Captain ";
  uint8_t missionStart = 1;
  uint8_t networkGame = 1;
  uint32_t rules = 0;
  uint8_t timeLimit = 0;
  int32_t side = 0;
  uint32_t missionNumber = 1;
  uint16_t mapNumber = 1;
  uint8_t cheatFlags = 0;
  uint8_t loading = 1;
  uint8_t voicesLoaded = 0;
  uint8_t nightRequested = 0;
  uint8_t night = 0;
  uint8_t waitingForStart = 0;
  uint8_t showAllShips = 0;
  std::array<std::array<int32_t, 2>, 12> cdTrackPairs{};
  CProjectileList* projectiles = nullptr;
  CMobileContainer* mobiles = nullptr;
  CMobileGraphicMgr* mobileGraphics = nullptr;
  CD3DHandler* d3dHandlers[2] = {nullptr, nullptr};
  CViewport* mainViewport = nullptr;
  CViewport* secondViewport = nullptr;
  CLand* land = nullptr;
  CSea* sea = nullptr;
  CMission* mission = nullptr;
  CWorld* world = nullptr;
  CRadarWnd* radarWnd = nullptr;
  CShipControlWnd* shipControlWnd = nullptr;
  CResourceWnd* resourceWnd = nullptr;
  CHighSeaWnd* highSeaWnd = nullptr;
  CWorldWnd* worldWnd = nullptr;
  // Tool-tip colours, each stored blue, green, red.
  uint8_t tipColours[3][3] = {{16, 32, 176}, {17, 247, 255}, {0, 0, 0}};
  plat::Font* tipFont = nullptr;
  HudToolTip* toolTip = nullptr;
  CDib* backBuffer = nullptr;
  uint16_t options = 0;
  uint8_t movieSourceAvailable[2] = {0, 0};
  std::string movieFolders[2];
  int32_t state = kStateFrontEnd;
  int32_t previousState = kStateFrontEnd;
  uint32_t cdRangeCounter = 0;
  CSound cursorMoveSound;
  CSoundGroup fireVoices[2];
  CSoundGroup menToGunsVoices[2];
  float fontScale = 1.0f;
  uint8_t playerCount = 2;
  uint32_t localPlayer = 0;
  std::array<PlayerSlot, kPlayerSlots> playerSlots;
  // Set by every tick, cleared by every frame.
  uint8_t tickDone = 0;
  // The loading screen's progress texts, newest first, at most four; they move to the world
  // window when it exists.
  std::vector<std::string> loadingProgress;
  // The outcome of the mission that ended last, for the debriefing.
  uint8_t missionWon = 0;
  // Set from the start until a mission starts, and again when a mission is destroyed; while it
  // is set no simulation step runs and the frame is not repainted from the back buffer.
  uint8_t missionHalted = 1;

 private:
  std::string dataFolder_;
  CMessageRouter* router_ = nullptr;
  CGameMenuWnd* frontEnd_ = nullptr;
  CMobileShip* playerGunShip_ = nullptr;
  CMobileWithSails* playerSailShip_ = nullptr;
  CMobileObject* playerMobile_ = nullptr;
  uint32_t ticksProcessed_ = 0;
};
