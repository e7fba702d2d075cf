// One running mission: its start, objectives, end test, movies and the per-tick pipeline it drives.
#include "core/Mission.h"

#include <algorithm>
#include <array>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MissionPorts.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/World.h"

namespace {

// The night missions of each campaign, numbered from 1 (campaign 5 shares campaign 2's).
struct NightMissions {
  int32_t campaign;
  std::array<uint32_t, 7> missions;  // 0 ends a shorter list
};
constexpr std::array<NightMissions, 5> kNightMissions = {{
    {0, {4, 7, 11, 13, 17, 19, 23}},
    {1, {5, 8, 10, 14, 18, 22, 0}},
    {2, {1, 6, 8, 12, 0, 0, 0}},
    {5, {1, 6, 8, 12, 0, 0, 0}},
    {3, {1, 5, 8, 11, 0, 0, 0}},
}};

// The reward of a won campaign mission by mission index: row 0 for the Anglish and Darn
// captains, row 1 for the pirates.
constexpr std::array<std::array<uint16_t, 25>, 2> kMissionRewards = {{
    {1000, 1000, 1500, 1000, 1000, 2000, 1500, 2000, 2000, 3000, 1200, 2000, 1000,
     1500, 2000, 2500, 3000, 3500, 3000, 2000, 3000, 2000, 5000, 10000, 2000},
    {2500, 2000, 3000, 3500, 4000, 3500, 4000, 3500, 4000, 4500, 5000, 10000, 5000,
     5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 0, 0},
}};

// Campaign movies: the first mission's movie of each campaign, and the closing movie.
constexpr std::array<int32_t, 4> kFirstMissionMovie = {2, 15, 28, 35};
constexpr std::array<int32_t, 4> kCampaignEndMovie = {14, 27, 34, 41};

uint32_t LastMissionIndex(int32_t campaign) { return campaign == 0 || campaign == 1 ? 23 : 11; }

// The carry-over file at path, which the next mission reads; false, and the player told, when
// it cannot be written.
bool WriteCarryOverFile(const std::string& path, const CLand* land, CMobileObject& player, uint16_t shipsSunk) {
  std::string error;
  // Mended: the whole file (the land's discovered ports, then the player's ship record) is
  // composed first and written at once, atomically, where the game created the file with the
  // land's block and then opened it again to append the ship's. Without a land the block is
  // empty, so the ship record still stands where the reader looks for it.
  const std::vector<uint8_t> block = land != nullptr ? land->EncodePortDiscovery() : std::vector<uint8_t>(4, 0);
  plat::ByteWriter record;
  if (path.empty()) {
    error = "there is no save folder to hold it";
  } else if (player.WriteMissionRecord(record, shipsSunk, &error) && CarryOverFile::Write(path, block, record.data(), error)) {
    return true;
  }
  plat::debugOutput("Couldn't open/create mission file: " + path + ": " + error + "\n");
  if (plat::System* system = plat::System::currentOrNull()) {
    const std::string file = path.empty() ? std::string("The campaign's carry-over file") : "The carry-over file " + path;
    system->messageBox(file + " cannot be written: " + error +
                           "\n\nThe next mission will start without this mission's ship, hold and chart, and the captain's "
                           "progress is not raised.",
                       "", plat::mb::Ok | plat::mb::IconExclamation);
  }
  return false;
}

}  // namespace

// --- Objectives ------------------------------------------------------------------------------

CMission::CMissionObjective::CMissionObjective(int32_t objectiveType, uint32_t objectiveSubject, uint32_t objectiveParameter)
    : type(objectiveType), subject(objectiveSubject), parameter(objectiveParameter) {
  // The world file names special items 1..12; their cargo kinds are 31..42.
  if (type == kShipCarries || type == kPortHolds) parameter += 30;
}

bool CMission::CMissionObjective::TestObjective(const CGame& game, uint32_t tick) const {
  const CMobileObject* mobile = game.GetMobileById(static_cast<uint16_t>(subject));
  const CLand* land = game.Land();
  switch (type) {
    case kShipExists: return mobile != nullptr;
    case kShipGone: return mobile == nullptr;
    case kShipCarries: return mobile != nullptr && mobile->HasCargoItem(parameter);
    case kShipNearPort: {
      if (mobile == nullptr) return false;
      bool near = false;
      return !missionports::IsMobileNear(land, parameter, *mobile, near) || near;
    }
    case kShipOfNation: return mobile == nullptr || mobile->GetNation() == static_cast<int32_t>(parameter);
    case kPortHolds: {
      bool holds = false;
      return !missionports::HoldsCargoItem(land, subject, parameter, holds) || holds;
    }
    case kPortOfNation: {
      int32_t nation = 0;
      return !missionports::GetNation(land, subject, nation) || nation == static_cast<int32_t>(parameter);
    }
    case kTimeLimit: return tick > parameter;
    case kLastShipStanding: return game.Mobiles() != nullptr && game.Mobiles()->CountSailingShips() <= 1;
    default: return false;
  }
}

// --- Start -----------------------------------------------------------------------------------

CMission::~CMission() { game_.flow.missionHalted = 1; }

bool CMission::StartCampaignMission(int32_t c, uint32_t missionNumber) {
  game_.flow.missionHalted = 0;
  campaignMission = 1;
  campaign = c;
  missionIndex = missionNumber - 1;
  escortIds = std::make_unique<std::vector<uint16_t>>();
  if (c < 0 || c > kPirateSecondList || c == 4 || missionIndex > LastMissionIndex(c)) return false;
  bool nightMission = false;
  for (const NightMissions& n : kNightMissions)
    if (n.campaign == c) nightMission = std::find(n.missions.begin(), n.missions.end(), missionNumber) != n.missions.end();
  game_.flow.night = nightMission || game_.settings.nightRequested != 0 ? 1 : 0;
  started = 1;
  return true;
}

bool CMission::StartMultiplayerMission() {
  game_.flow.missionHalted = 0;
  game_.flow.night = game_.settings.nightRequested;
  campaignMission = 0;
  started = 1;
  return true;
}

void CMission::AddWinObjective(int32_t type, uint32_t subject, uint32_t parameter) {
  // Kept quirk: the world file's sinking objectives of this one Anglish mission are dropped.
  if (campaign == kAnglish && campaignMission != 0 && missionIndex == 15 && type == kShipGone) return;
  winList.emplace_back(type, subject, parameter);
}

void CMission::AddTimeLimitObjective(uint32_t ticks) { loseList.emplace_back(kTimeLimit, 0, ticks); }

void CMission::AddLastShipObjective() { loseList.emplace_back(kLastShipStanding, 0, 0); }

// --- End test --------------------------------------------------------------------------------

bool CMission::AnyHolds(const CMissionObjectiveList& list, uint32_t tick) const {
  bool any = false;
  for (const CMissionObjective& o : list) any = o.TestObjective(game_, tick) || any;
  return any;
}

bool CMission::AllHold(const CMissionObjectiveList& list, uint32_t tick, bool start) const {
  bool all = start;
  for (const CMissionObjective& o : list) all = o.TestObjective(game_, tick) && all;
  return all;
}

bool CMission::TestMissionEnd(int32_t& result) const {
  if (AnyHolds(loseList, tickCounter)) {
    result = 0;
    return true;
  }
  // A multiplayer mission is never won here: it ends through its lose list or the network.
  if (AllHold(winList, tickCounter, campaignMission != 0)) {
    result = 1;
    return true;
  }
  return false;
}

// --- The tick --------------------------------------------------------------------------------

void CMission::MissionTick() {
  // While a mission loads the clock stands still, but the pipeline runs.
  if (game_.flow.loading == 0) {
    if (campaignMission != 0) {
      ProcessEvents(game_.PlayerMobile());
      Observe(Stage::kEvents);
    }
    ++tickCounter;
    Observe(Stage::kCount);
    int32_t result = 0;
    const bool over = TestMissionEnd(result);
    Observe(Stage::kEndTest);
    if (over) {
      if (plat::System* system = plat::System::currentOrNull()) {
        system->releaseCapture();
        system->clipCursor(nullptr);
      }
      if (campaignMission != 0 && result == 1 && game_.PlayerMobile() != nullptr) RecordCampaignWin(*game_.PlayerMobile());
      // The mission's last tick runs no pipeline.
      game_.EndMission(result == 1);
      return;
    }
  }
  RunPipeline();
}

void CMission::RunPipeline() {
  if (game_.World() != nullptr) {
    game_.World()->Tick(tickCounter, campaignMission != 0);
    Observe(Stage::kWorld);
  }
  if (game_.Projectiles() != nullptr) {
    game_.Projectiles()->StepAll();
    Observe(Stage::kProjectiles);
  }
  if (game_.Mobiles() != nullptr) {
    game_.Mobiles()->UpdateMobiles();
    Observe(Stage::kMobiles);
  }
  if (game_.MobileGraphics() != nullptr) game_.MobileGraphics()->UpdateImages();
  if (game_.Ui().seaView.TickSeaViewEffects()) Observe(Stage::kSeaViewEffects);
  if (game_.MainViewport() != nullptr) {
    game_.MainViewport()->Tick();
    Observe(Stage::kMainViewport);
  }
  // Mended: the radar's view was sized but never moved, so its picture stood still and its
  // clicks never steered; it moves with the main view, after the mobiles.
  if (CViewport* radar = game_.Ui().playWindows.RadarView()) {
    radar->Tick();
    Observe(Stage::kRadarViewport);
  }
  // The chart window's viewport joins here with its window. The sea only ages its picture:
  // nothing of the simulation reads it.
  if (game_.Sea() != nullptr) game_.Sea()->Tick();
  if (game_.Land() != nullptr) {
    game_.Land()->UpdatePorts();
    Observe(Stage::kLandPorts);
  }
}

void CMission::RecordCampaignWin(CMobileObject& player) {
  const int32_t nation = player.GetNation();
  const size_t side = nation >= 0 && nation <= 3 ? static_cast<size_t>(nation) : 0;
  const size_t row = nation == 2 || nation == 3 ? 1 : 0;
  PlayerSlot& slot = game_.players.slots[0];
  slot.moneyEarned = missionIndex < kMissionRewards[row].size() ? kMissionRewards[row][missionIndex] : 0;
  const bool reported = missionIndex + 1 < 32 && (kCampaignMasks[side] >> (missionIndex + 1) & 1u) != 0;
  slot.missionBonus = reported ? static_cast<uint16_t>(player.GetValue()) : 0;
  // A game that keeps no campaign writes no carry-over file.
  const uint32_t next = missionIndex + 1;
  const std::optional<std::string> path = CarryOverPath(next);
  if (!path) return;
  // Mended: the name was built by the call that also raises the captain's best mission, so a
  // file that was then not written left the captain a mission on that could only start afresh,
  // and the player was not told. The best mission is raised once the file is written, and a
  // campaign that cannot be kept is told.
  if (WriteCarryOverFile(*path, game_.Land(), player, slot.hostileShipsSunk))
    game_.Captains().RecordBestMission(game_.settings.captainName, campaign, next);
}

std::optional<std::string> CMission::CarryOverPath(uint32_t missionNumber) const {
  // The captain is the game's, the campaign this mission's: the player's ship carries both in a
  // campaign, but the file belongs to the captain's campaign, not to a ship.
  return game_.Captains().CarryOverFileOf(game_.settings.captainName, campaign, missionNumber);
}

// --- Movies ----------------------------------------------------------------------------------

bool CMission::GetMissionMovie(int32_t c, uint32_t missionNumber, int32_t& movie) {
  if (c < 0 || c > kSouthPirate || missionNumber % 2 == 0) return false;
  const uint32_t k = (missionNumber + 1) / 2;
  const uint32_t movies = c <= kDarn ? 12 : 6;
  if (k < 1 || k > movies) return false;
  movie = kFirstMissionMovie[static_cast<size_t>(c)] + static_cast<int32_t>(k) - 1;
  return true;
}

bool CMission::GetCampaignEndMovie(int32_t& movie) const {
  if (campaignMission == 0 || campaign < 0 || campaign > kSouthPirate || missionIndex < LastMissionIndex(campaign)) return false;
  movie = kCampaignEndMovie[static_cast<size_t>(campaign)];
  return true;
}
