// One running mission: its objectives, help markers, scripted events, mission ships and the per-tick pipeline it drives.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CarryOverFile.h"

class CGame;
class CMobileObject;
struct WaypointRouteRecord;

// The world-file loader creates a mission, starts it, feeds it the objectives, ships and help
// markers of the mission's section, and lets it set up the mission's world and scripted
// objectives. From then on MissionTick is the heart of every tick.
//
// Lock-step: everything a tick of a network game does here depends only on the shared state
// (the mobiles, the land, the tick counter, the game random table). The local player's ship
// only decides what this peer's views follow; the scripts that read it run in campaign
// missions, which have one player.
class CMission {
 public:
  // Objective types.
  enum ObjectiveType : int32_t {
    kShipExists = 1,
    kShipGone = 2,
    kShipCarries = 3,
    kShipNearPort = 4,
    kShipOfNation = 5,
    kPortHolds = 6,
    kPortOfNation = 7,
    kTimeLimit = 8,
    kLastShipStanding = 9,
  };

  class CMissionObjective {
   public:
    // For types 3 and 6 the parameter is a special item 1..12 and is stored as its cargo kind
    // (+ 30).
    CMissionObjective(int32_t type, uint32_t subject, uint32_t parameter);
    // Whether the objective holds in the game at this tick count.
    bool TestObjective(const CGame& game, uint32_t tickCounter) const;

    int32_t type;
    uint32_t subject;    // a 16-bit mobile id, or a port index
    uint32_t parameter;  // a nation, a port index, a cargo kind or a tick count, by type
  };
  using CMissionObjectiveList = std::vector<CMissionObjective>;

  // A text shown once on the status line when the player's ship comes near a point.
  class CMissionHelp {
   public:
    CMissionHelp(int32_t helpX, int32_t helpY, std::string helpText) : x(helpX), y(helpY), text(std::move(helpText)) {}

    int32_t x;
    int32_t y;
    std::string text;
  };
  using CMissionHelpList = std::list<CMissionHelp>;

  // The stages of one mission tick, in their order, for the tick's observer.
  enum class Stage {
    kEvents,
    kCount,
    kEndTest,
    kWorld,
    kProjectiles,
    kMobiles,
    kMobileImages,
    kSeaViewEffects,
    kMainViewport,
    kRadarViewport,
    kChartViewport,
    kSea,
    kLandPorts,
  };

  // Campaign sides.
  static constexpr int32_t kAnglish = 0;
  static constexpr int32_t kDarn = 1;
  static constexpr int32_t kNorthPirate = 2;
  static constexpr int32_t kSouthPirate = 3;
  // Accepted by the start as a second list of the pirate missions.
  static constexpr int32_t kPirateSecondList = 5;

  // A help marker is shown when the player's ship is closer than this.
  static constexpr uint32_t kHelpRange = 640;
  // Multiplayer time limits come in units of five minutes.
  static constexpr uint32_t kTicksPerTimeLimitUnit = 4800;

  // The game that owns the mission, and whose objects it drives.
  explicit CMission(CGame& game) : game_(game) {}
  // Destroying a mission halts the game until the next one starts.
  ~CMission();
  CMission(const CMission&) = delete;
  CMission& operator=(const CMission&) = delete;

  // --- Set-up, in the loader's order -------------------------------------------------------
  // Campaign c (0..3, or 5), mission m counted from 1; false for a campaign or mission number
  // outside the campaign's range. Sets the game's night flag for the night missions.
  bool StartCampaignMission(int32_t campaign, uint32_t missionNumber);
  bool StartMultiplayerMission();
  void AddWinObjective(int32_t type, uint32_t subject, uint32_t parameter);
  void AddTimeLimitObjective(uint32_t ticks);
  void AddLastShipObjective();
  void SetSectionValue(int32_t value) { sectionValue = value; }
  // Reserves n more ids in the mobile container for the mission's ships.
  void ReserveShipIds(uint32_t n);
  // One mission special item (below 16) to the ship with the id, which must be one of the
  // mission's reserved ids; false otherwise.
  bool GiveSpecialItem(uint16_t id, uint32_t item);
  // The player's ship from a ship record: choice 1..10 (launch, then the warships from the
  // smallest, then the two merchants). In a multiplayer mission nation, choice and names come
  // from the player slot of the next mobile id instead. False for another choice.
  bool CreatePlayerShip(int32_t nation, int32_t choice, const std::string& shipName, const std::string& captainName,
                        const WaypointRouteRecord& route);
  // A ship (or a help marker, or nothing) from a ship record: kind is the record's ship type,
  // extra the creation quality (the record's reach), skill the record's 0..7.
  bool CreateMissionShip(int32_t nation, int32_t kind, const std::string& shipName, const std::string& captainName,
                         const std::string& description, const WaypointRouteRecord& route, int32_t extra, int32_t skill);
  // The nation relations and port owners of a campaign mission.
  void SetUpMissionWorld();
  // Wakes the player's ship, gives it the carried ship record, and adds the campaign's scripted
  // objectives; false without a player's ship.
  bool SetupMissionObjectives();
  // The name of this captain's carry-over file for a mission of this campaign (counted from 1,
  // as the file is named after the mission that reads it); empty without a save folder, none in a
  // game that keeps no campaign. The one naming rule: the writing and the reading mission both
  // use it.
  std::optional<std::string> CarryOverPath(uint32_t missionNumber) const;
  void AddHelp(int32_t x, int32_t y, const std::string& text) { helpList.emplace_back(x, y, text); }

  // --- Running -----------------------------------------------------------------------------
  void MissionTick();
  // True when the mission is over; result 1 won, 0 lost (left alone while it goes on).
  bool TestMissionEnd(int32_t& result) const;
  // The scripted events of a campaign mission, then the help markers near the player's ship.
  void ProcessEvents(CMobileObject* player);
  // Campaign c, mission m counted from 1: whether it opens with a movie, and which.
  static bool GetMissionMovie(int32_t campaign, uint32_t missionNumber, int32_t& movie);
  // The closing movie of a campaign's last mission.
  bool GetCampaignEndMovie(int32_t& movie) const;

  // Sees every stage of every mission tick as it runs; stages whose object does not exist do
  // not run. For tests and tracing.
  std::function<void(Stage)> stageObserver;

  // --- Fields ------------------------------------------------------------------------------
  uint8_t started = 0;
  uint8_t pirateOfferMade = 0;
  uint8_t ghostShipSent = 0;
  uint8_t campaignMission = 0;
  int32_t campaign = 0;
  // Ticks of this mission: +1 at the start of every mission tick; the game's time.
  uint32_t tickCounter = 0;
  CMissionObjectiveList winList;
  CMissionObjectiveList loseList;
  CMissionHelpList helpList;
  uint32_t missionIndex = 0;
  // The objective count of the mission's section.
  int32_t sectionValue = 0;
  uint32_t reservedShipIds = 0;
  // The texts of the mission's section (the first and the other two), and the ship that
  // accepts the player's launch for trade (empty when none).
  std::string sectionText1;
  std::string tradingShipName;
  std::string sectionText2;
  std::string sectionText3;
  // Ships that follow the nearest merchant of their nation once the mission is set up; null
  // outside the set-up.
  std::unique_ptr<std::vector<uint16_t>> escortIds;
  // The previous mission's carry-over file, read once by the loader for a campaign mission
  // after the first (the land takes its block, the player's ship its record); nothing when
  // not tried, and released once the ship has it.
  std::optional<CarryOverFile> carryOver;

 private:
  CGame& game_;

  void Observe(Stage stage) const {
    if (stageObserver) stageObserver(stage);
  }
  // The pieces of the end of a won campaign mission that the debriefing reads.
  void RecordCampaignWin(CMobileObject& player);
  // The per-tick pipeline after the mission's own steps.
  void RunPipeline();
  // One objective list, every objective tested (no short cut).
  bool AnyHolds(const CMissionObjectiveList& list, uint32_t tick) const;
  bool AllHold(const CMissionObjectiveList& list, uint32_t tick, bool start) const;
};
