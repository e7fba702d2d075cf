// The world-file writer and the sample world files: the campaign's scenarios and the multiplayer maps.
#include "tools/sample/SampleWorldFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "core/Mission.h"
#include "platform/Files.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"

namespace sample {
namespace {

using worldfile::ItemRecord;
using worldfile::Objective;
using worldfile::PortText;
using worldfile::Section;
using worldfile::ShipRecord;
using worldfile::TilePoint;

void ShortString(plat::ByteWriter& w, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 0xFFFF);
  w.u16(static_cast<uint16_t>(n));
  w.bytes(text.data(), n);
}

// --- The scenarios' own tables (authored for the sample data) --------------------------------

// File nation indexes (into worldfile::kNationCodes).
constexpr uint8_t kAnglishIndex = 1;
constexpr uint8_t kBengalIndex = 2;
constexpr uint8_t kDarnIndex = 4;
constexpr uint8_t kNativeIndex = 6;
constexpr uint8_t kPantonIndex = 7;
constexpr uint8_t kNorthPirateIndex = 8;
constexpr uint8_t kSouthPirateIndex = 9;
constexpr uint8_t kSatchIndex = 10;
constexpr uint8_t kVandalIndex = 11;

// Ship types of the records: 1 canoe (or help marker), 2..8 warships from the 10-gunner up,
// 9 and 10 the small and the large merchant. The player's record uses the same numbers as
// its ship choice, where 1 is the launch.
constexpr uint8_t kCanoe = 1;
constexpr uint8_t kLaunch = 1;
constexpr uint8_t k10Gunner = 2;
constexpr uint8_t k18Gunner = 4;
constexpr uint8_t k38Gunner = 5;
constexpr uint8_t k74Gunner = 6;
constexpr uint8_t k100Gunner = 7;
constexpr uint8_t k120Gunner = 8;
constexpr uint8_t kSmallMerchant = 9;
constexpr uint8_t kLargeMerchant = 10;

struct SideNations {
  uint8_t own;
  uint8_t enemy;
  const char* name;
};
constexpr std::array<SideNations, 4> kSides = {{
    {kAnglishIndex, kDarnIndex, "Anglish"},
    {kDarnIndex, kAnglishIndex, "Darn"},
    {kNorthPirateIndex, kAnglishIndex, "Northern Pirate"},
    {kSouthPirateIndex, kDarnIndex, "Southern Pirate"},
}};

// The enemy ship's name, by side and mission index, where a campaign script looks for it.
struct ScriptedName {
  uint32_t side;
  uint32_t index;
  const char* name;
};
constexpr ScriptedName kScriptedNames[] = {
    {0, 2, "San Giorgio"}, {0, 9, "Cricket"},  {0, 19, "Vaquero"},    {1, 2, "Goeben"},   {1, 3, "Graun"},
    {1, 6, "Savoia"},      {1, 12, "Gulamo"},  {1, 13, "Calatafima"}, {1, 18, "Miraglia"}, {1, 21, "Essential"},
};
constexpr std::array<const char*, 8> kEnemyNames = {"Harrier", "Marauder", "Wolfhound", "Tempest",
                                                    "Corsair", "Grimalkin", "Vulture", "Reckoner"};
constexpr const char* kHunterName = "Relentless";
// Where the first missions' hunter starts, in tiles from the player's start.
constexpr TilePoint kHunterOffset = {12, 8};
constexpr std::array<const char*, 6> kMerchantNames = {"Bountiful", "Fair Wind", "Plenty", "Good Hope", "Providence", "Amity"};

// The missions that show the rarer mobiles of the world files: one whose captain has only a
// launch to sail (a Darn one, whose nation makes the boat's hull stronger than its class's
// 255), and one with the ghost ship, which the game knows by its name, class and nation.
struct MissionOf {
  uint32_t side;
  uint32_t index;
};
constexpr MissionOf kLaunchMission = {1, 10};
constexpr MissionOf kGhostMission = {2, 6};
// The mission whose enemy must be taken, not sunk: boarded and carried, her colours brought aboard.
constexpr MissionOf kBoardingMission = {3, 5};
constexpr const char* kEnemyColours = "The enemy's colours";
constexpr const char* kGhostShipName = "Ghost Ship";

// A later mission of every side has a band of native canoes off the natives' northern coast,
// north of the player's start: a short sail away, where they lie in wait.
constexpr uint32_t kNativeCoastMission = 4;
constexpr int kNativeCoastCanoes = 3;
constexpr int32_t kCanoesOffshore = 3;   // tiles off the coast
constexpr int32_t kCanoeSpacing = 4;     // tiles apart along it

// Objective types, as the mission reads them.
constexpr uint8_t kShipExists = CMission::kShipExists;
constexpr uint8_t kShipGone = CMission::kShipGone;
constexpr uint8_t kShipCarries = CMission::kShipCarries;
constexpr uint8_t kShipNearPort = CMission::kShipNearPort;
constexpr uint8_t kShipOfNation = CMission::kShipOfNation;
constexpr uint8_t kPortOfNation = CMission::kPortOfNation;

// Mission ids: the records of a campaign section, in order.
constexpr uint32_t kPlayerId = 0;
constexpr uint32_t kEnemyId = 1;
constexpr uint32_t kMerchantId = 2;

// --- Tiles ----------------------------------------------------------------------------------

// Finds the open-sea tile nearest a wanted one (square rings outward); a ship's start takes a
// tile no other start of the file has, since a record that starts on another mobile removes it.
class TilePicker {
 public:
  explicit TilePicker(const ScenarioLand& land) : land_(land) {}

  // A free start tile near the wanted one, claimed.
  TilePoint Near(int32_t column, int32_t row) { return Find(column, row, true); }
  // A free start tile `offshore` rows south of the first land due north of a tile (the wanted
  // tile itself when there is no land up to the world's edge).
  TilePoint OffShoreNorthOf(int32_t column, int32_t row, int32_t offshore) {
    int32_t r = row;
    while (r > 0 && (!land_.isSea || land_.isSea(static_cast<uint32_t>(column), static_cast<uint32_t>(r - 1)))) --r;
    return Near(column, r > 0 ? r - 1 + offshore : row);
  }
  TilePoint At(double fx, double fy) { return Near(Column(fx), Row(fy)); }
  // A route point: sea, but ships may share it.
  TilePoint Waypoint(double fx, double fy) { return Find(Column(fx), Row(fy), false); }
  // The starts of another section of the same file.
  void Claim(const std::vector<ShipRecord>& ships) {
    for (const ShipRecord& r : ships)
      if (!r.waypoints.empty()) used_.insert({r.waypoints[0].column, r.waypoints[0].row});
  }

 private:
  int32_t Column(double f) const {
    const TileArea& t = land_.theatre;
    return t.across == 0 ? static_cast<int32_t>(f * land_.tilesAcross) : static_cast<int32_t>(t.column + f * t.across);
  }
  int32_t Row(double f) const {
    const TileArea& t = land_.theatre;
    return t.down == 0 ? static_cast<int32_t>(f * land_.tilesDown) : static_cast<int32_t>(t.row + f * t.down);
  }
  TilePoint Find(int32_t column, int32_t row, bool claim) {
    const int32_t across = static_cast<int32_t>(land_.tilesAcross);
    const int32_t down = static_cast<int32_t>(land_.tilesDown);
    for (int32_t ring = 0; ring < std::max(across, down); ++ring) {
      for (int32_t dc = -ring; dc <= ring; ++dc) {
        for (int32_t dr = -ring; dr <= ring; ++dr) {
          if (std::max(std::abs(dc), std::abs(dr)) != ring) continue;
          const int32_t c = column + dc, r = row + dr;
          if (c < 1 || r < 1 || c >= across - 1 || r >= down - 1) continue;
          const auto key = std::pair{static_cast<uint16_t>(c), static_cast<uint16_t>(r)};
          if (land_.isSea && !land_.isSea(static_cast<uint32_t>(c), static_cast<uint32_t>(r))) continue;
          if (claim && used_.count(key) != 0) continue;
          if (claim) used_.insert(key);
          return {key.first, key.second};
        }
      }
    }
    return {1, 1};
  }

  const ScenarioLand& land_;
  std::set<std::pair<uint16_t, uint16_t>> used_;
};

ShipRecord Ship(uint8_t nation, uint8_t type, const std::string& shipName, const std::string& captain,
                std::vector<TilePoint> waypoints, uint8_t reach, uint8_t skill) {
  ShipRecord r;
  r.nation = nation;
  r.shipType = type;
  r.shipName = shipName;
  r.captainName = captain;
  r.waypoints = std::move(waypoints);
  r.reach = reach;
  r.skill = skill;
  return r;
}

// The shared section's ships start in the southern part of the theatre; every mission's own
// ships in the northern part, so that no mission ship starts on a shared ship's tile.
constexpr double kMissionBand = 0.25;
constexpr double kSharedBand = 0.75;

// The port a side is sent to capture: the wanted one, or the next the side does not hold yet, so
// that no capture is won by the mission's own start. The wanted one when the side holds them all.
uint32_t PortToCapture(const ScenarioLand& land, uint32_t wanted, uint8_t side) {
  for (uint32_t k = 0; k < land.ports; ++k) {
    const uint32_t p = (wanted + k) % land.ports;
    if (p >= land.portNations.size() || land.portNations[p] != side) return p;
  }
  return wanted;
}

Section MinimalSection(uint8_t kind, const ScenarioLand& land) {
  Section s;
  s.kind = kind;
  s.text1 = "Unused";
  if (kind >= worldfile::kKindAnglish && kind <= worldfile::kKindSouthPirate) {
    s.objectives.push_back({kShipExists, kPlayerId, 0});
    TilePicker tiles(land);
    ShipRecord player = Ship(kAnglishIndex, k10Gunner, "Placeholder", "Captain Placeholder", {tiles.At(0.5, kMissionBand)}, 0, 0);
    player.playerFlag = 1;
    s.ships.push_back(player);
  }
  return s;
}

}  // namespace

// --- The writer -------------------------------------------------------------------------------

std::vector<uint8_t> EncodeMissionSection(const Section& s) {
  plat::ByteWriter w;
  w.u8(s.kind);
  ShortString(w, s.text1);
  w.u32(s.timeLimit);
  ShortString(w, s.text2);
  ShortString(w, s.text3);
  w.u32(static_cast<uint32_t>(s.objectives.size()));
  for (const Objective& o : s.objectives) {
    w.u8(o.type);
    w.u32(o.subject);
    w.u32(o.parameter);
  }
  w.u32(static_cast<uint32_t>(s.ships.size()));
  for (const ShipRecord& r : s.ships) {
    w.u8(r.marker);
    w.u8(r.nation);
    w.u8(r.shipType);
    w.u8(r.playerFlag);
    ShortString(w, r.shipName);
    ShortString(w, r.captainName);
    ShortString(w, r.note);
    w.u32(static_cast<uint32_t>(r.waypoints.size()));
    for (const TilePoint& p : r.waypoints) {
      w.u16(p.column);
      w.u16(p.row);
    }
    w.u8(r.reach);
    w.u8(r.skill);
  }
  w.u32(static_cast<uint32_t>(s.items.size()));
  for (const ItemRecord& r : s.items) {
    w.u32(r.number);
    ShortString(w, r.name);
    w.u8(r.place);
    w.u32(r.target);
  }
  w.u32(static_cast<uint32_t>(s.portTexts.size()));
  for (const PortText& t : s.portTexts) {
    w.u32(t.port);
    ShortString(w, t.text);
  }
  return std::move(w.data());
}

std::vector<uint8_t> EncodeWorldFile(std::span<const uint8_t> landSection, const std::vector<std::vector<uint8_t>>& bodies,
                                     uint32_t version) {
  plat::ByteWriter w;
  w.u32(version);
  w.bytes(landSection.data(), landSection.size());
  w.u32(static_cast<uint32_t>(bodies.size()));
  for (const std::vector<uint8_t>& body : bodies) {
    w.u32(static_cast<uint32_t>(body.size()));
    w.bytes(body.data(), body.size());
  }
  return std::move(w.data());
}

size_t SectionOffset(size_t landSectionBytes, const std::vector<std::vector<uint8_t>>& bodies, size_t i) {
  size_t offset = 4 + landSectionBytes + 4;
  for (size_t k = 0; k < i && k < bodies.size(); ++k) offset += 4 + bodies[k].size();
  return offset;
}

// --- The scenarios ----------------------------------------------------------------------------

ScenarioLand ScenarioLand::Of(const SampleLand& land) {
  ScenarioLand s;
  s.tilesAcross = land.tilesAcross;
  s.tilesDown = land.tilesDown;
  s.ports = static_cast<uint32_t>(land.ports.size());
  for (const SamplePort& port : land.ports) s.portNations.push_back(port.nationCode);
  s.theatre = land.theatre;
  const SampleLand copy = land;
  s.isSea = [copy](uint32_t column, uint32_t row) { return copy.At(column, row) == landcode::OpenSea(); };
  return s;
}

Section MakeCampaignSection(uint32_t side, uint32_t index, const ScenarioLand& land) {
  const SideNations& nations = kSides[side % kSides.size()];
  Section s;
  s.kind = static_cast<uint8_t>(worldfile::kKindAnglish + side);
  char title[96];
  std::snprintf(title, sizeof title, "%s Campaign, Mission %u", nations.name, index + 1);
  s.text1 = title;
  s.timeLimit = index % 4 == 2 ? kSampleTimeLimit : 0;
  s.text2 = std::string("Orders for the ") + nations.name + " captain: see to the enemy and keep the sea lanes open.";
  s.text3 = "Well done, Captain. The Admiralty is pleased.";

  TilePicker tiles(land);
  tiles.Claim(MakeSharedSection(land).ships);
  const double west = 0.2 + 0.02 * (index % 10);
  std::string enemyName = kEnemyNames[index % kEnemyNames.size()];
  for (const ScriptedName& n : kScriptedNames)
    if (n.side == side && n.index == index) enemyName = n.name;
  const bool inLaunch = side == kLaunchMission.side && index == kLaunchMission.index;
  const uint8_t playerType = inLaunch ? kLaunch : index % 3 == 0 ? k38Gunner : index % 3 == 1 ? k18Gunner : k74Gunner;
  ShipRecord player = Ship(nations.own, playerType, "Resolute", "Captain Player", {tiles.At(west, kMissionBand)}, 0, 0);
  player.playerFlag = 1;
  s.ships.push_back(player);
  s.ships.push_back(Ship(nations.enemy, static_cast<uint8_t>(3 + index % 4), enemyName, "Captain Blackmoor",
                         {tiles.At(west + 0.15, kMissionBand + 0.05), tiles.Waypoint(west + 0.3, kMissionBand)}, 2,
                         static_cast<uint8_t>(index % 8)));
  s.ships.push_back(Ship(kPantonIndex, index % 2 == 0 ? kSmallMerchant : kLargeMerchant,
                         kMerchantNames[index % kMerchantNames.size()], "Captain Fairweather",
                         {tiles.At(west + 0.05, kMissionBand + 0.1), tiles.Waypoint(west + 0.2, kMissionBand + 0.15)}, 1, 0));
  // A help marker about four tiles from the player's start: shown as soon as the mission runs.
  const TilePoint start = s.ships[0].waypoints[0];
  ShipRecord help = Ship(nations.own, kCanoe, "Help", "crewhelp", {tiles.Near(start.column + 4, start.row)}, 0, 0);
  help.note = "Captain, the enemy was sighted to the east.";
  s.ships.push_back(help);
  // Natives may sail without names.
  s.ships.push_back(Ship(kNativeIndex, kCanoe, "", "", {tiles.At(west + 0.1, kMissionBand + 0.2)}, 0, 1));
  // The first Anglish and Darn missions send a warship for the player at once: it starts without
  // a route, so it hunts the first enemy its look finds, well within its reach of the player's
  // start (about 900 units, a few minutes' sail).
  if (index == 0 && side <= 1)
    s.ships.push_back(Ship(nations.enemy, k38Gunner, kHunterName, "Captain Grimsby",
                           {tiles.Near(start.column + kHunterOffset.column, start.row + kHunterOffset.row)}, 3, 3));
  if (index == kNativeCoastMission) {
    for (int k = 0; k < kNativeCoastCanoes; ++k)
      s.ships.push_back(Ship(kNativeIndex, kCanoe, "", "",
                             {tiles.OffShoreNorthOf(start.column + kCanoeSpacing * (k - 1), start.row, kCanoesOffshore)}, 1,
                             static_cast<uint8_t>(1 + k)));
  }
  if (index % 6 == 5) {
    s.ships.push_back(Ship(nations.own, kSmallMerchant, "Steadfast", "Captain Meek",
                           {tiles.At(west, kMissionBand + 0.15), tiles.Waypoint(west + 0.1, kMissionBand + 0.2)}, 1, 0));
    s.ships.push_back(Ship(nations.own, k10Gunner, "P Guardian", "Captain Warden", {tiles.At(west - 0.05, kMissionBand + 0.15)}, 1, 3));
  }
  if (side == kGhostMission.side && index == kGhostMission.index)
    s.ships.push_back(Ship(kAnglishIndex, k120Gunner, kGhostShipName, "Roger the Red", {tiles.At(west + 0.4, kMissionBand + 0.1)}, 4, 5));

  const uint32_t ports = land.ports;
  const uint32_t item = 1 + index % 12;
  const bool boarding = side == kBoardingMission.side && index == kBoardingMission.index;
  if (boarding)
    s.text2 = std::string("Orders for the ") + nations.name +
              " captain: grapple the enemy, board her and take her; bring her colours aboard.";
  switch (boarding ? 6 : side == 0 && index == 15 ? 5 : (ports == 0 ? 0 : index % 5)) {
    case 0: s.objectives.push_back({kShipGone, kEnemyId, 0}); break;
    case 1: s.objectives.push_back({kShipNearPort, kPlayerId, index % ports}); break;
    case 2:
      s.objectives.push_back({kShipCarries, kPlayerId, item});
      s.items.push_back({item, "Cargo of the mission", ItemRecord::kOnShip, kMerchantId});
      break;
    case 3:
      s.objectives.push_back({kPortOfNation, PortToCapture(land, index % ports, nations.own), nations.own});
      s.objectives.push_back({kShipExists, kMerchantId, 0});
      break;
    case 4: s.objectives.push_back({kShipOfNation, kMerchantId, nations.own}); break;
    case 6:
      // Taken, not sunk: the colours come aboard only from a ship carried and looted.
      s.objectives.push_back({kShipCarries, kPlayerId, item});
      s.objectives.push_back({kShipExists, kEnemyId, 0});
      s.items.push_back({item, kEnemyColours, ItemRecord::kOnShip, kEnemyId});
      break;
    default:
      // Kept in the data as the game has it: this mission's sinking order is dropped on load,
      // so the capture decides.
      s.objectives.push_back({kShipGone, kEnemyId, 0});
      s.objectives.push_back({kPortOfNation, ports > 0 ? PortToCapture(land, index % ports, nations.own) : 0, nations.own});
      break;
  }
  if (ports > 0) {
    s.items.push_back({1 + (index + 3) % 12, "Stores for the port", ItemRecord::kInPort, (index + 1) % ports});
    s.portTexts.push_back({index % ports, "The harbour master expects the fleet any day now."});
  }
  return s;
}

Section MakeSharedSection(const ScenarioLand& land) {
  Section s;
  s.kind = worldfile::kKindShared;
  s.text1 = "Shared ships";
  TilePicker tiles(land);
  s.ships.push_back(Ship(kPantonIndex, kLargeMerchant, "Heavy Laden", "Captain Broad",
                         {tiles.At(0.3, kSharedBand), tiles.Waypoint(0.6, kSharedBand)}, 1, 0));
  s.ships.push_back(Ship(kSatchIndex, kSmallMerchant, "Quick Silver", "Captain Swift",
                         {tiles.At(0.5, kSharedBand + 0.05), tiles.Waypoint(0.2, kSharedBand + 0.05)}, 1, 2));
  s.ships.push_back(Ship(kDarnIndex, k74Gunner, "Sentinel", "Admiral Stone", {tiles.At(0.7, kSharedBand)}, 3, 5));
  s.ships.push_back(Ship(kAnglishIndex, k38Gunner, "Vigilant", "Captain Hale",
                         {tiles.At(0.4, kSharedBand + 0.1), tiles.Waypoint(0.45, kSharedBand - 0.1)}, 2, 4));
  // The largest and the smallest warships, riding at anchor, of nations whose hulls differ.
  s.ships.push_back(Ship(kDarnIndex, k120Gunner, "Sovereign", "Admiral Rook", {tiles.At(0.6, kSharedBand + 0.1)}, 3, 6));
  s.ships.push_back(Ship(kVandalIndex, k100Gunner, "Thunderer", "Captain Gale", {tiles.At(0.2, kSharedBand + 0.1)}, 3, 2));
  s.ships.push_back(Ship(kBengalIndex, k10Gunner, "Kestrel", "Captain Finch", {tiles.At(0.9, kSharedBand + 0.05)}, 1, 1));
  s.ships.push_back(Ship(kNativeIndex, kCanoe, "", "", {tiles.At(0.8, kSharedBand + 0.1)}, 0, 0));
  // A native merchant record reserves its id and makes no ship.
  s.ships.push_back(Ship(kNativeIndex, kSmallMerchant, "", "", {tiles.At(0.85, kSharedBand)}, 0, 0));
  for (uint32_t p = 0; p < land.ports; ++p) s.portTexts.push_back({p, "They say a ghost ship sails these waters."});
  return s;
}

Section MakeMultiplayerSection(int map, const ScenarioLand& land) {
  Section s;
  s.kind = worldfile::kKindMultiplayer;
  s.text1 = "Deathmatch " + std::to_string(map);
  TilePicker tiles(land);
  for (int k = 0; k < 6; ++k) {
    const double a = k * (2.0 * 3.141592653589793 / 6.0);
    ShipRecord start = Ship(kAnglishIndex, k38Gunner, "Start " + std::to_string(k + 1), "Captain Start",
                            {tiles.At(0.5 + 0.3 * std::sin(a), 0.5 - 0.3 * std::cos(a))}, 0, 0);
    start.playerFlag = 1;
    s.ships.push_back(start);
  }
  const int merchants = 2 + map % 3;
  for (int k = 0; k < merchants; ++k)
    s.ships.push_back(Ship(kPantonIndex, k % 2 == 0 ? kSmallMerchant : kLargeMerchant, kMerchantNames[k % kMerchantNames.size()],
                           "Captain Trader", {tiles.At(0.3 + 0.1 * k, 0.5), tiles.Waypoint(0.7 - 0.1 * k, 0.55)}, 1, 1));
  if (land.ports > 0) s.portTexts.push_back({0, "Fight well, captains."});
  return s;
}

std::vector<Section> MakeCampaignWorldSections(const ScenarioLand& land) {
  std::vector<Section> sections;
  for (uint32_t side = 0; side < worldfile::kCampaignFirstSection.size(); ++side)
    for (uint32_t m = 0; m < worldfile::kCampaignMissions[side]; ++m) sections.push_back(MakeCampaignSection(side, m, land));
  sections.push_back(MakeMultiplayerSection(0, land));
  sections.push_back(MakeSharedSection(land));
  return sections;
}

std::vector<Section> MakeDeathmatchWorldSections(int map, const ScenarioLand& land) {
  std::vector<Section> sections;
  for (uint32_t side = 0; side < worldfile::kCampaignFirstSection.size(); ++side)
    for (uint32_t m = 0; m < worldfile::kCampaignMissions[side]; ++m)
      sections.push_back(MinimalSection(static_cast<uint8_t>(worldfile::kKindAnglish + side), land));
  sections.push_back(MakeMultiplayerSection(map, land));
  sections.push_back(MinimalSection(worldfile::kKindShared, land));
  return sections;
}

namespace {

std::vector<uint8_t> EncodeWithLand(const SampleLand& land, const std::vector<Section>& sections) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const Section& s : sections) bodies.push_back(EncodeMissionSection(s));
  return EncodeWorldFile(EncodeLandSection(land), bodies);
}

}  // namespace

std::vector<uint8_t> MakeCampaignWorldFile() {
  // Built once: every sample archive a test writes holds it.
  static const std::vector<uint8_t> bytes = [] {
    const SampleLand land = MakeCampaignLand();
    return EncodeWithLand(land, MakeCampaignWorldSections(ScenarioLand::Of(land)));
  }();
  return bytes;
}

std::vector<uint8_t> MakeDeathmatchWorldFile(int map) {
  const SampleLand land = MakeDeathmatchLand(map);
  return EncodeWithLand(land, MakeDeathmatchWorldSections(map, ScenarioLand::Of(land)));
}

void AddWorldFileContent(BaggageContents& contents) {
  contents.files.push_back({"Editor Files\\veyra.vyd", MakeCampaignWorldFile()});
  for (int map = 1; map <= 10; ++map) {
    char name[64];
    std::snprintf(name, sizeof name, "Editor Files\\dmatch%02d.vyd", map);
    contents.files.push_back({name, MakeDeathmatchWorldFile(map)});
  }
}

}  // namespace sample
