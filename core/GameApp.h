// What the game asks of the application that runs it, one small interface per kind: the
// captains' campaign records, the captain roster its front end shows, and the player's settings;
// each with a null version for a game that runs without an application.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Roster.h"

class CMixer;

// What the game's campaign asks of the captains' records: the pirate campaigns a finished
// campaign opens, the carry-over files' names and a captain's best mission.
class CaptainRecords {
 public:
  virtual ~CaptainRecords() = default;

  // The captain may play the pirate campaign of the north (the Anglish half) or of the south.
  virtual void OpenNorthPirate(const std::string& captain) = 0;
  virtual void OpenSouthPirate(const std::string& captain) = 0;
  // The carry-over file of a captain's campaign mission: empty when the records can keep none
  // (no save folder, or saves that could stand under another captain); none when no campaign
  // is kept at all, which reads, writes and tells nothing.
  virtual std::optional<std::string> CarryOverFileOf(const std::string& captain, int32_t campaign,
                                                     uint32_t mission) const = 0;
  // Raises the captain's best mission of the campaign to the mission, when that is higher.
  virtual void RecordBestMission(const std::string& captain, int32_t campaign, uint32_t mission) = 0;
};

// What the front end asks of the captain roster: the captains it lists, adds, deletes and picks,
// and the campaigns each may play.
class CaptainRoster {
 public:
  virtual ~CaptainRoster() = default;

  virtual uint32_t GetPlayerCount() const = 0;
  // Empty for an index that names no captain.
  virtual std::string GetPlayerName(uint32_t index) const = 0;
  // The captain's index, or -1.
  virtual int32_t FindPlayer(const std::string& name) const = 0;
  virtual bool SetCurrentPlayer(uint32_t index) = 0;
  // A CCaptainRoster::AddResult: added, the roster full, the name taken, or the name unfit.
  virtual int32_t AddPlayer(const std::string& name) = 0;
  // False for a name not in the roster, or a deletion refused (the player is told why).
  virtual bool DeletePlayer(const std::string& name) = 0;
  virtual bool IsNorthPirateOpen(uint32_t index) const = 0;
  virtual bool IsSouthPirateOpen(uint32_t index) const = 0;
  virtual uint32_t GetBestMission(uint32_t index, int32_t campaign) const = 0;
};

// The settings the game reads and writes: the player's, and the data folder's word on which
// front end the program starts in.
class PlayerSettings {
 public:
  virtual ~PlayerSettings() = default;

  // The setting an option bit (GameOptions) stands for; false for a bit without one.
  virtual bool GetOptionSetting(uint16_t bit) const = 0;
  // Writes an option bit's setting back; nothing for a bit without one.
  virtual void SetOptionSetting(uint16_t bit, bool on) = 0;
  virtual bool GetShowMovies() const = 0;
  virtual bool GetPreloadLandBitmaps() const = 0;
  // The data folder's editor files ask for the multiplayer front end.
  virtual bool MultiplayerStart() const = 0;
  // The mixer's three volumes as the settings keep them, and one of them written back.
  virtual void LoadVolumes(CMixer& mixer) const = 0;
  virtual void SaveVolume(const CMixer& mixer, int line) = 0;
};

// --- The null versions: a game without an application ------------------------------------------

// No campaign is kept: nothing is opened, named or recorded.
class NullCaptainRecords final : public CaptainRecords {
 public:
  void OpenNorthPirate(const std::string&) override {}
  void OpenSouthPirate(const std::string&) override {}
  std::optional<std::string> CarryOverFileOf(const std::string&, int32_t, uint32_t) const override {
    return std::nullopt;
  }
  void RecordBestMission(const std::string&, int32_t, uint32_t) override {}
};

// A roster that holds no captain and takes none.
class NullCaptainRoster final : public CaptainRoster {
 public:
  uint32_t GetPlayerCount() const override { return 0; }
  std::string GetPlayerName(uint32_t) const override { return {}; }
  int32_t FindPlayer(const std::string&) const override { return -1; }
  bool SetCurrentPlayer(uint32_t) override { return false; }
  int32_t AddPlayer(const std::string&) override { return CCaptainRoster::kBadName; }
  bool DeletePlayer(const std::string&) override { return false; }
  bool IsNorthPirateOpen(uint32_t) const override { return false; }
  bool IsSouthPirateOpen(uint32_t) const override { return false; }
  uint32_t GetBestMission(uint32_t, int32_t) const override { return 0; }
};

// No settings are kept: every option reads as clear and nothing is written; the movies play and
// the land's pictures load as they are drawn, as a game alone has always done.
class NullPlayerSettings final : public PlayerSettings {
 public:
  bool GetOptionSetting(uint16_t) const override { return false; }
  void SetOptionSetting(uint16_t, bool) override {}
  bool GetShowMovies() const override { return true; }
  bool GetPreloadLandBitmaps() const override { return false; }
  bool MultiplayerStart() const override { return false; }
  void LoadVolumes(CMixer&) const override {}
  void SaveVolume(const CMixer&, int) override {}
};

// The null versions hold nothing, so one of each serves every game.
namespace nullapp {
inline NullCaptainRecords captains;
inline NullCaptainRoster roster;
inline NullPlayerSettings settings;
}  // namespace nullapp

// What a game is handed by its application, one interface of each kind; a kind not given is the
// null one.
struct GameApp {
  CaptainRecords& captains = nullapp::captains;
  CaptainRoster& roster = nullapp::roster;
  PlayerSettings& settings = nullapp::settings;
};
