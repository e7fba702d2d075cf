// The application object: start-up, the data folder, the message loop and shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GameApp.h"
#include "core/MainFrame.h"
#include "core/Roster.h"
#include "platform/Files.h"
#include "platform/Settings.h"

class CGame;
namespace plat {
class System;
class Window;
}

// Thrown by nothing of ours; the loop's guard names it apart from every other exception.
struct SEH_Exception {};

// The application keeps the captain roster and the settings, and hands the game what it asks of
// them (GameApp) for the application's life; it makes the main frame and is its owner.
class CVeyraApp final : public CaptainRecords, public CaptainRoster, public PlayerSettings, public FrameOwner {
 public:
  // The application of the game, which outlives it; null for an application without a game
  // (it then finds no data and starts nothing).
  explicit CVeyraApp(CGame* game);
  ~CVeyraApp() override;
  CVeyraApp(const CVeyraApp&) = delete;
  CVeyraApp& operator=(const CVeyraApp&) = delete;

  // True when the program may run: false when the data cannot be found, or when another copy
  // of the game already plays on this save folder (the player is told, in a box). A failed start
  // leaves its exit code: kStartFailed, or the status of the signal that ended the start (a box
  // it showed) when one did.
  bool InitInstance();
  static constexpr int kStartFailed = 1;
  // The start step and the message loop; returns the exit code.
  int Run();
  int ExitInstance();

  // The loop in pieces, so a harness can drive it: RunStart once, then RunStep until it
  // returns false (the quit message was handled, or an exception ended the program). Both run
  // inside the loop's exception guard.
  void RunStart();
  bool RunStep();
  int ExitCode() const { return exitCode_; }

  // The application's command map: the About box; file new, file open and print set-up take
  // the framework's default handling, which does nothing in the game. False for other commands.
  bool OnCommand(uint32_t id) override;
  void OnAppAbout();

  bool LocateDataFolder();
  // The start-up after its splash: the intro movie, the CD music and the front end. Runs once,
  // however many ways the splash was closed.
  void ContinueStartUp() override;
  // The framework's idle processing: command states first, then clean-up; false when done.
  bool OnIdle(int32_t count);

  const std::string& Title() const { return title_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  plat::SettingsStore& Settings() { return settings_; }
  bool MultiplayerStart() const override { return multiplayerStart_ != 0; }
  void LoadVolumes(CMixer& mixer) const override;
  void SaveVolume(const CMixer& mixer, int line) override;
  uint32_t TimerResolution() const { return timerResolution_; }

  // --- The player's settings, one getter and one setter per value --------------------------
  // A flag reads as set unless its text is exactly "FALSE"; those marked "clear" read as clear
  // unless it is exactly "TRUE". An absent value, or one that is no text, reads as its default.
  // Setters write "TRUE" or "FALSE" at once; a write that fails is ignored (the value holds for
  // this run).
  bool GetFullScreenMode() const;
  void SetFullScreenMode(bool on);
  bool GetAlphaBlending() const;  // clear
  void SetAlphaBlending(bool on);
  bool GetAlphaBlendingTextures() const;  // clear
  void SetAlphaBlendingTextures(bool on);
  bool GetShowClouds() const;
  void SetShowClouds(bool on);
  bool GetShowShipSmokeAndFire() const;
  void SetShowShipSmokeAndFire(bool on);
  bool GetShowCannonFire() const;
  void SetShowCannonFire(bool on);
  bool GetShowWaterRipple() const;
  void SetShowWaterRipple(bool on);
  bool GetShipWake() const;  // clear
  void SetShipWake(bool on);
  bool GetPlayOceanSound() const;
  void SetPlayOceanSound(bool on);
  bool GetPlayRedbookAudio() const;
  void SetPlayRedbookAudio(bool on);
  bool GetPlaySoundFX() const;
  void SetPlaySoundFX(bool on);
  bool GetShowREMBars() const;
  void SetShowREMBars(bool on);
  bool GetShowToolTipping() const;
  void SetShowToolTipping(bool on);
  bool GetShowMovies() const override;
  void SetShowMovies(bool on);
  // Set only by "TRUE"; without a value, set exactly when the machine has more than
  // 23,500,000 bytes of memory.
  bool GetPreloadLandBitmaps() const override;
  void SetPreloadLandBitmaps(bool on);
  bool GetLastGameSinglePlayer() const;
  void SetLastGameSinglePlayer(bool on);
  // False, leaving the folder as it is, when the value is absent or empty.
  bool GetSaveDirectory(std::string& folder) const;
  void SetSaveDirectory(const std::string& folder);
  // The setting of an option bit, through the table of core/AppSettings.h.
  bool GetOptionSetting(uint16_t bit) const override;
  void SetOptionSetting(uint16_t bit, bool on) override;

 private:
  // Sets a failed start's exit code; false.
  bool StartFailed();
  bool StepLoop();
  // Runs one piece of the loop inside the loop's exception guard; false when it threw.
  template <class Step>
  bool Guarded(Step step);
  void ShowFatal(const char* debugText, const char* message);

  CGame* game_;
  uint8_t multiplayerStart_ = 0;
  uint32_t savedCursor_ = 0;
  uint32_t timerResolution_ = 0;
  std::string title_;
  plat::SettingsStore settings_;
  std::unique_ptr<CMainFrame> mainFrame_;
  // Held for the whole run: two copies on one save folder would drop each other's captains.
  plat::FolderLock saveFolderLock_;

  // The loop's three local values.
  bool idle_ = true;
  bool drawPending_ = false;
  int32_t idleCount_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
  bool startUpContinued_ = false;

  // The captain roster, kept in "players.slt" of the save folder (core/Roster.cpp).
 public:
  // Reads the roster; a damaged file is kept aside, the player told, and a new roster begins.
  void LoadPlayers();
  // Writes the whole roster anew, atomically; false (and the player told once) when it fails.
  bool SavePlayers();
  // 0 added, 1 the roster is full, 2 the name is taken, 3 the name is empty or unfit.
  int32_t AddPlayer(const std::string& name) override;
  // Removes the captain, later ones moving down a place, and mends the carry-over files through
  // the save folder's journal; false for a name not in the roster, or a deletion refused (the
  // roster or the journal cannot be written), which the player is told of every time.
  bool DeletePlayer(const std::string& name) override;
  uint32_t GetPlayerCount() const override;
  std::string GetPlayerName(uint32_t index) const override;
  int32_t FindPlayer(const std::string& name) const override;
  uint32_t GetCurrentPlayer() const;
  bool SetCurrentPlayer(uint32_t index) override;
  bool IsNorthPirateOpen(uint32_t index) const override;
  bool IsSouthPirateOpen(uint32_t index) const override;
  void OpenNorthPirate(const std::string& name) override;
  void OpenSouthPirate(const std::string& name) override;
  uint32_t GetBestMission(uint32_t index, int32_t campaign) const override;
  // The carry-over file of a captain's campaign mission; empty without a save folder.
  std::string GetCampaignSaveName(const std::string& captain, int32_t campaign, uint32_t mission) const;
  // The same, first raising the captain's best mission of the campaign to the mission.
  std::string GetCampaignSaveNameAndRecord(const std::string& captain, int32_t campaign, uint32_t mission);
  // The game's view of the same: a name always, empty when none can be kept.
  std::optional<std::string> CarryOverFileOf(const std::string& captain, int32_t campaign,
                                             uint32_t mission) const override;
  void RecordBestMission(const std::string& captain, int32_t campaign, uint32_t mission) override;
  const CCaptainRoster& Roster() const { return roster_; }

 private:
  void TellAboutRoster(const std::string& text);
  // Takes the save folder's lock; false when another copy of the game holds it.
  bool LockSaveFolder();
  CCaptainRoster roster_;
  // False while a damaged roster that could not be moved aside lies in the save folder, or a
  // journal of the save folder is unfinished: saves may then stand under the wrong captain.
  bool rosterSavable_ = true;
  bool rosterSaveFailed_ = false;
};

// The folder of the running executable, ending in a backslash; empty when unknown.
std::string FindOwnExecutableFolder();
// The parent of that folder, ending in a backslash.
std::string GetInstallFolder();
