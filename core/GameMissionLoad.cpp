// Mission loading: the world file's sections read into the mission, the land and the mobiles, with the loading screen's progress.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/Mission.h"
#include "core/MissionPorts.h"
#include "core/WorldFile.h"
#include "base/Baggage.h"
#include "graphics/D3DHandler.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "scene/LandView.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"

namespace {

constexpr const char* kWorldFile = "Editor Files\\veyra.vyd";
constexpr uint32_t kMaps = 10;
constexpr uint32_t kMaxPlayers = 6;
constexpr size_t kProgressLines = 4;

// The views' sizes at zoom 1: the sea view beside the panels, and the whole screen.
constexpr uint32_t kMainViewWidth = 512;
constexpr uint32_t kSecondViewWidth = 640;
constexpr uint32_t kViewHeight = 480;

std::string Num(uint64_t v) { return std::to_string(v); }

// A route of a ship record. A route holds ten points and a record may give twenty: the ship
// sails the first ten. The world file gives no waits, so every point gets the shortest wait.
WaypointRouteRecord RouteOf(const worldfile::ShipRecord& r) {
  WaypointRouteRecord route;
  const size_t n = std::min<size_t>(r.waypoints.size(), WaypointRouteRecord::kMaxPoints);
  route.count = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i)
    route.points[i] = {worldfile::TileCentre(r.waypoints[i].column), worldfile::TileCentre(r.waypoints[i].row)};
  return route;
}

// The checks a section's records need against the loaded land: waypoints on its grid, and the
// port numbers of items and port texts naming ports it has. Done before anything is created.
bool CheckAgainstLand(const worldfile::Section& s, const CLand* land, std::string& error) {
  const uint32_t across = land != nullptr ? land->GetTilesAcross() : 0;
  const uint32_t down = land != nullptr ? land->GetTilesDown() : 0;
  for (size_t i = 0; i < s.ships.size(); ++i) {
    for (const worldfile::TilePoint& p : s.ships[i].waypoints) {
      if (across == 0 || (p.column < across && p.row < down)) continue;
      error = "ship " + Num(i) + ": waypoint (" + Num(p.column) + ", " + Num(p.row) + ") lies off the " + Num(across) +
              " x " + Num(down) + " tiles of the land";
      return false;
    }
  }
  for (size_t i = 0; i < s.items.size(); ++i) {
    const worldfile::ItemRecord& r = s.items[i];
    if (r.place != worldfile::ItemRecord::kInPort || missionports::Exists(land, r.target)) continue;
    error = "item " + Num(i) + ": the land has no port " + Num(r.target);
    return false;
  }
  for (size_t i = 0; i < s.portTexts.size(); ++i) {
    if (missionports::Exists(land, s.portTexts[i].port)) continue;
    error = "port text " + Num(i) + ": the land has no port " + Num(s.portTexts[i].port);
    return false;
  }
  return true;
}

// The steps of one load. Every step that fails says why in error and stops the load.
class MissionLoader {
 public:
  explicit MissionLoader(CGame& game) : game_(game) {}

  bool Run(bool missionStartFlag, bool network, uint32_t side, uint32_t missionNumber, uint32_t map, uint32_t players);

  std::string path;
  std::string error;
  // The player was told already: the missing file's own box named it.
  bool told = false;

 private:
  bool Fail(const std::string& what) {
    error = what;
    return false;
  }
  bool ReadSection(plat::ByteReader& in, uint32_t& next, uint32_t index, uint8_t kind, uint32_t playerShips);

  CGame& game_;
};

bool MissionLoader::ReadSection(plat::ByteReader& in, uint32_t& next, uint32_t index, uint8_t kind, uint32_t playerShips) {
  std::span<const uint8_t> body;
  if (!worldfile::FindSection(in, next, index, body, error)) return false;
  // The section's own reader sees only its body, so nothing is read past its length.
  plat::ByteReader reader(body);
  std::string why;
  if (!game_.ReadMissionSection(reader, kind, *game_.Mission(), playerShips, why)) return Fail("section " + Num(index) + ": " + why);
  return true;
}

bool MissionLoader::Run(bool missionStartFlag, bool network, uint32_t side, uint32_t missionNumber, uint32_t map,
                        uint32_t players) {
  if (missionStartFlag && !network) {
    path = game_.GetWorldFilePath();
  } else if (missionStartFlag && network && map >= 1 && map <= kMaps && players >= 1 && players <= kMaxPlayers) {
    path = game_.GetMultiplayerMapPath(map);
  } else {
    return Fail("no mission to start (start flag " + Num(missionStartFlag) + ", map " + Num(map) + ", " + Num(players) +
                " players)");
  }
  if (path.empty()) {
    told = true;
    return Fail("the file is missing");
  }
  const auto bytes = plat::readWholeFile(path);
  if (!bytes) return Fail("the file cannot be read");
  plat::ByteReader in(*bytes);

  game_.ShowLoadingProgress("Loading...Mission");
  CMission& mission = game_.NewMission();
  uint32_t sectionIndex = worldfile::kMultiplayerSection;
  if (!network) {
    if (side >= worldfile::kCampaignFirstSection.size()) return Fail("side " + Num(side) + " has no campaign");
    if (!mission.StartCampaignMission(static_cast<int32_t>(side), missionNumber))
      return Fail("campaign " + Num(side) + " has no mission " + Num(missionNumber));
    // A later mission reads the previous one's carry-over file once, here: the land takes its
    // discovered ports, the player's ship its record.
    if (mission.missionIndex != 0)
      if (std::optional<std::string> path = mission.CarryOverPath(mission.missionIndex))
        mission.carryOver = CarryOverFile::Read(std::move(*path));
    sectionIndex = worldfile::kCampaignFirstSection[side] + missionNumber - 1;
  } else {
    mission.StartMultiplayerMission();
    if (game_.session.timeLimit != 0) mission.AddTimeLimitObjective(game_.session.timeLimit * CMission::kTicksPerTimeLimitUnit);
    if (game_.Rules().removalRules == 1) mission.AddLastShipObjective();
  }
  if (game_.HullHandler() != nullptr) game_.HullHandler()->SetNight(game_.flow.night != 0);
  if (game_.PartsHandler() != nullptr) game_.PartsHandler()->SetNight(game_.flow.night != 0);

  const uint32_t version = in.u32();
  if (in.failed()) return Fail("the file is empty");
  if (version != worldfile::kVersion) return Fail("version " + Num(version) + " is not " + Num(worldfile::kVersion));

  game_.ShowLoadingProgress("Loading...Land");
  if (game_.Land() == nullptr || game_.World() == nullptr || game_.Mobiles() == nullptr) return Fail("the game has no world to load into");
  std::string landError;
  if (!game_.LoadLandSection(in, landError)) return Fail("land section: " + landError);
  game_.World()->Init();

  game_.ShowLoadingProgress("Loading...Ship Sounds");
  // The sailing tables' archive is opened here, not by the simulation. Missing sounds or
  // sailing tables do not stop the game.
  if (!IsBag1Open() && !game_.DataFolder().empty()) OpenBaggage(game_.DataFolder());
  game_.Mobiles()->Initialize();
  const uint32_t sections = in.u32();
  if (in.failed()) return Fail("the section count runs past the end of the file");
  if (sections != worldfile::kSectionCount) return Fail("section count " + Num(sections) + " is not 74");

  game_.ShowLoadingProgress("Loading...Mission ships");
  uint32_t next = 0;
  if (network) {
    if (!ReadSection(in, next, sectionIndex, worldfile::kKindMultiplayer, players)) return false;
  } else {
    if (!ReadSection(in, next, sectionIndex, static_cast<uint8_t>(side + worldfile::kKindAnglish), 0)) return false;
    mission.SetUpMissionWorld();
    game_.ShowLoadingProgress("Loading...Non-Mission ships");
    if (!ReadSection(in, next, worldfile::kSharedSection, worldfile::kKindShared, 0)) return false;
  }

  game_.ShowLoadingProgress("Loading...Mission specific items");
  CMobileObject* player = game_.PlayerMobile();
  // Mended: the rest of the set-up follows the player's ship, and a section that made none
  // would leave the game without one; such a file is refused.
  if (player == nullptr) return Fail("no ship of the section is the player's");
  if (!game_.Mobiles()->RebuildActiveSet()) return Fail("the mobiles cannot be sorted around the player's ship");
  if (!mission.SetupMissionObjectives()) return Fail("the player's ship is gone");

  game_.ShowLoadingProgress("Loading...Sea");
  // Without its pictures the sea still draws, as the checkerboard.
  if (game_.Sea() != nullptr) game_.Sea()->Init(game_.DataFolder(), game_.flow.night != 0);
  game_.ShowLoadingProgress("Loading...High sea window");
  if (game_.MainViewport() != nullptr) game_.MainViewport()->SetSize(kMainViewWidth, kViewHeight, 1);
  if (game_.SecondViewport() != nullptr) game_.SecondViewport()->SetSize(kSecondViewWidth, kViewHeight, 1);
  game_.ShowLoadingProgress("Loading...Control panel windows");
  game_.Ui().shipPanel.SetUpShipPanel(player->GetNation(), player->GetClassCode(), game_.flow.night != 0);
  game_.ShowLoadingProgress("Setting up your ship");
  game_.Ui().seaView.SetUpSeaViewForMission(player->GetClassCode());
  for (CViewport* view : {game_.MainViewport(), game_.Ui().playWindows.RadarView()})
    if (view != nullptr) view->SetPosition(player->GetPosition());
  return true;
}

}  // namespace

std::string CGame::GetWorldFilePath() {
  const std::string path = DataFolder() + kWorldFile;
  if (plat::resolvePath(path)) return path;
  if (plat::System* system = plat::System::currentOrNull()) system->messageBox("Missing world file: " + path, "", plat::mb::Ok);
  return {};
}

std::string CGame::GetMultiplayerMapPath(uint32_t map) {
  char name[64];
  std::snprintf(name, sizeof name, "Editor Files\\dmatch%02u.vyd", map);
  const std::string path = DataFolder() + name;
  if (map >= 1 && map <= kMaps && plat::resolvePath(path)) return path;
  if (plat::System* system = plat::System::currentOrNull())
    system->messageBox("Missing multiplayer file: " + path, "", plat::mb::Ok);
  return {};
}

void CGame::ShowLoadingProgress(const std::string& text) {
  flow.loadingProgress.insert(flow.loadingProgress.begin(), text);
  if (flow.loadingProgress.size() > kProgressLines) flow.loadingProgress.pop_back();
  ui_.chart.MarkLoadingScreenDirty();
  Render(false, {-1, -1});
}

bool CGame::LoadMission(bool missionStartFlag, bool network, uint32_t sideArg, uint32_t missionNumberArg, uint32_t map,
                        uint32_t players) {
  flow.loading = 1;
  flow.previousState = flow.state;
  flow.state = kStateLoading;
  // The world window shows the loading screen on top; its list of texts began with the window.
  ui_.playWindows.ShowPlayWindow(PlayWindowsUi::PlayWindow::World, true);
  Render(false, {-1, -1});
  MissionLoader loader(*this);
  const bool loaded = loader.Run(missionStartFlag, network, sideArg, missionNumberArg, map, players);
  // The set-up hid the cursor for the loading screen.
  if (plat::System* system = plat::System::currentOrNull()) system->showCursor(true);
  if (!loaded) {
    plat::debugOutput("Couldn't open/create mission file: " + loader.path + ": " + loader.error + "\n");
    // Mended: a refused load left the game on the loading screen for good; it goes back to the
    // front end instead, with every object of the half-made game deleted.
    ReturnToFrontEnd();
    // Mended: of a refused load the player learnt only that a file was missing; every refusal is
    // shown, naming the file and what was wrong.
    plat::System* system = plat::System::currentOrNull();
    if (system != nullptr && !loader.told) {
      system->messageBox(loader.path.empty() ? "The mission cannot be started: " + loader.error + "."
                                             : "The world file " + loader.path + " cannot be loaded: " + loader.error + ".",
                         "", plat::mb::Ok);
    }
    return false;
  }
  flow.loading = 0;
  // The chart opens on the player's ship and names it as its own, placed now that its view may
  // be clamped and split at the world's edges. It is not ticked onto the ship, so it stays where
  // the player scrolls it unless it is told to follow.
  CViewport* chart = ui_.chart.ChartView();
  if (chart != nullptr && PlayerMobile() != nullptr) {
    chart->SetTrackedId(PlayerMobile()->GetId());
    chart->SetPosition(PlayerMobile()->GetPosition());
  }
  flow.previousState = flow.state;
  flow.state = kStateLoading;
  // The world window shows the mission's briefing from here; a missing picture leaves its texts.
  ui_.chart.SetUpWorldWindowForMission();
  return true;
}

bool CGame::LoadLandSection(plat::ByteReader& in, std::string& error) {
  if (land_ == nullptr) {
    error = "the game has no land to read into";
    return false;
  }
  // The land's pictures: all with the land when the setting says so, dimmed on a night mission.
  const bool preload = playerSettings_->GetPreloadLandBitmaps();
  if (landView_ != nullptr) landView_->SetPictureSettings({preload, flow.night != 0});
  // The land is read first, then its view loads the pictures it draws.
  const auto loaded = [&](bool read) {
    if (read && landView_ != nullptr) landView_->LoadPictures(IsNetworkGame());
    return read;
  };
  // A campaign mission's land starts from its campaign's discovery bits.
  const CMission* mission = mission_.get();
  if (mission == nullptr || mission->campaignMission == 0) return loaded(land_->Load(in, error, IsNetworkGame(), nullptr));
  PortDiscoveryOrigin origin;
  origin.campaign = mission->campaign >= 0 ? static_cast<uint32_t>(mission->campaign) : 0;
  origin.missionIndex = mission->missionIndex;
  // The previous mission's discovered ports, when the whole carry-over file read: a bad one
  // counts as missing for the chart as for the ship (whose set-up reports it).
  if (mission->carryOver && mission->carryOver->IsRead()) {
    const std::span<const uint8_t> block = mission->carryOver->DiscoveryBlock();
    origin.carriedBlock.assign(block.begin(), block.end());
  }
  return loaded(land_->Load(in, error, IsNetworkGame(), &origin));
}

bool CGame::ReadMissionSection(plat::ByteReader& body, uint8_t expectedKind, CMission& target, uint32_t playerShips,
                               std::string& error) {
  worldfile::Section s;
  if (!worldfile::ReadSection(body, expectedKind, s, error)) return false;
  if (!CheckAgainstLand(s, Land(), error)) return false;
  const bool shared = s.kind == worldfile::kKindShared;
  const bool multiplayer = s.kind == worldfile::kKindMultiplayer;
  if (!shared) target.sectionText1 = s.text1;
  if (s.timeLimit != 0) target.AddTimeLimitObjective(s.timeLimit);
  if (!shared && !multiplayer) {
    target.sectionText2 = s.text2;
    target.sectionText3 = s.text3;
    target.SetSectionValue(static_cast<int32_t>(s.objectives.size()));
  }
  for (const worldfile::Objective& o : s.objectives) {
    const uint32_t parameter = worldfile::ObjectiveNamesNation(o.type)
                                   ? static_cast<uint32_t>(worldfile::kNationCodes[o.parameter])
                                   : o.parameter;
    target.AddWinObjective(o.type, o.subject, parameter);
  }
  target.ReserveShipIds(static_cast<uint32_t>(s.ships.size()));
  for (size_t i = 0; i < s.ships.size(); ++i) {
    const worldfile::ShipRecord& r = s.ships[i];
    const WaypointRouteRecord route = RouteOf(r);
    bool created;
    if (r.playerFlag != 0) {
      // A map names six starts; only as many as there are players become ships.
      if (multiplayer && i >= playerShips) continue;
      created = target.CreatePlayerShip(session.side, r.shipType, r.shipName, settings.captainName, route);
    } else {
      created = target.CreateMissionShip(worldfile::kNationCodes[r.nation], r.shipType, r.shipName, r.captainName, r.note,
                                         route, r.reach, r.skill);
    }
    if (!created) {
      error = "ship " + std::to_string(i) + " (\"" + r.shipName + "\") cannot be created";
      return false;
    }
  }
  for (size_t i = 0; i < s.items.size(); ++i) {
    const worldfile::ItemRecord& r = s.items[i];
    if (r.place == worldfile::ItemRecord::kInPort) {
      missionports::AddSpecialItem(Land(), r.target, r.number);
    } else if (r.target > 0xFFFF || !target.GiveSpecialItem(static_cast<uint16_t>(r.target), r.number)) {
      error = "item " + std::to_string(i) + ": item " + std::to_string(r.number) + " cannot go to ship " + std::to_string(r.target);
      return false;
    }
  }
  for (const worldfile::PortText& t : s.portTexts) {
    if (shared) missionports::AddRumour(Land(), t.port, t.text);
    else missionports::SetText(Land(), t.port, t.text);
  }
  return true;
}
