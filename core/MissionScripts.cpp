// The campaign scripts: each mission's world changes, its scripted objectives by ship name, its events and help markers.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/MissionPorts.h"
#include "platform/Files.h"
#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/World.h"

namespace {

constexpr uint32_t kAllMissions = 0xFFFFFFFF;

// A change of the nation relations for a range of missions of a campaign: (row, column) =
// value, and (column, row) too when both is set.
struct RelationChange {
  int32_t campaign;
  uint32_t firstIndex;
  uint32_t lastIndex;
  int32_t row;
  int32_t column;
  uint32_t value;
  bool both;
};
constexpr RelationChange kRelationChanges[] = {
    {0, 0, kAllMissions, 0, 3, 2, true},
    {0, 16, kAllMissions, 0, 8, 2, true},
    {1, 2, 17, 1, 10, 2, true},
    {1, 23, kAllMissions, 1, 0, 1, true},
    {2, 4, kAllMissions, 1, 2, 1, true},
    {2, 2, 3, 1, 2, 0, true},
    {2, 8, kAllMissions, 2, 6, 1, false},
    {3, 0, 2, 0, 3, 2, true},
    {3, 3, 4, 0, 3, 0, true},
    {3, 6, 7, 0, 3, 0, true},
    {3, 5, 5, 7, 3, 2, false},
    {3, 10, 10, 3, 3, 2, false},
    {3, 10, 10, 3, 6, 2, true},
    {3, 10, 10, 3, 7, 2, true},
};

// A port handed to a nation at the start of a mission.
struct PortOwner {
  int32_t campaign;
  uint32_t index;
  uint32_t port;
  int32_t nation;
};
constexpr PortOwner kPortOwners[] = {
    {0, 4, 116, 0}, {0, 7, 185, 0},  {0, 7, 183, 0},  {0, 8, 195, 0},  {0, 8, 190, 0},  {0, 22, 182, 0},
    {0, 22, 181, 0}, {1, 8, 147, 1}, {1, 9, 202, 1},  {1, 15, 0, 5},   {1, 16, 154, 10}, {1, 18, 101, 1},
    {1, 23, 17, 1},  {2, 2, 40, 5},  {3, 9, 182, 3},
};

// What a script does with a ship it finds by name.
constexpr int32_t kNoPort = -1;
constexpr int32_t kNoStartWait = -1;
constexpr uint16_t kScriptRouteWait = 30000;
struct ShipScript {
  int32_t campaign;
  uint32_t index;
  const char* name;
  bool winDestroy;
  int32_t winBringToPort;  // kNoPort when none
  bool routeWait;
  uint16_t firstLastWait;   // a wait for the last route point set before anything else; 0 none
  int32_t startRouteWait;   // the AI starts its route with this wait; kNoStartWait when not
};
constexpr ShipScript kShipScripts[] = {
    {0, 2, "San Giorgio", false, 98, true, 0, kNoStartWait},
    // Kept quirk: the longer wait is written first and then overwritten by the usual one.
    {0, 9, "Cricket", true, kNoPort, true, 57600, kNoStartWait},
    {0, 19, "Vaquero", true, kNoPort, true, 0, kNoStartWait},
    {0, 19, "Beluga", true, kNoPort, true, 0, kNoStartWait},
    {1, 2, "Goeben", false, 153, true, 0, kNoStartWait},
    {1, 3, "Graun", false, 106, true, 0, 2000},
    {1, 6, "Savoia", true, kNoPort, true, 0, kNoStartWait},
    {1, 9, "Spree", false, 30, false, 0, 16},
    {1, 9, "Sophia", false, 30, false, 0, 1200},
    {1, 9, "Vesuvius", false, 30, false, 0, 3000},
    {1, 9, "Rhye", false, 30, false, 0, 4000},
    {1, 9, "Impervious", false, kNoPort, false, 0, 7000},
    {1, 9, "Slipper", false, 30, false, 0, 7020},
    {1, 12, "Gulamo", true, kNoPort, true, 0, kNoStartWait},
    {1, 13, "Calatafima", true, kNoPort, true, 0, kNoStartWait},
    {1, 18, "Miraglia", true, kNoPort, true, 0, kNoStartWait},
    {1, 21, "Essential", true, kNoPort, true, 0, kNoStartWait},
};

// Ships kept awake whatever their distance, so that the mission's battle is fought.
struct AwakeShips {
  int32_t campaign;
  uint32_t index;
  std::initializer_list<const char*> names;
};
const AwakeShips kAwakeShips[] = {
    {0, 9, {"Avenger", "Beelush", "Bologne", "Defence", "Fearnaught", "Indefensible"}},
    {0, 19, {"Vengeful", "Basento", "Rook's Rampage", "Qualez", "Centurian"}},
    {1, 6, {"Agincourt", "Killer", "Neptune", "Quelix", "Slaughter House", "Vellahjamo"}},
    {1, 12, {"Conquistador", "Horizon", "Laraby", "Stalwart"}},
};

// The scripted events: each fires once, when the player carries a kind or a nation owns a port.
enum class EventEffect { kPirateOffer, kGhostShip, kSecondGhostShip };
constexpr uint32_t kNoKind = 0;
constexpr uint32_t kNoEventPort = 0xFFFFFFFF;
struct ScriptedEvent {
  int32_t campaign;
  uint32_t index;
  uint32_t carriedKind;  // kNoKind: the port test instead
  uint32_t port;
  int32_t owner;
  EventEffect effect;
};
constexpr ScriptedEvent kScriptedEvents[] = {
    {0, 7, 32, kNoEventPort, 0, EventEffect::kPirateOffer},
    {0, 15, kNoKind, 76, 0, EventEffect::kPirateOffer},
    {1, 8, kNoKind, 201, 1, EventEffect::kPirateOffer},
    {1, 17, kNoKind, 101, 1, EventEffect::kPirateOffer},
    {2, 7, 39, kNoEventPort, 0, EventEffect::kGhostShip},
    {2, 8, 39, kNoEventPort, 0, EventEffect::kSecondGhostShip},
};

// The special item a port holds from the start, and the garrison filled in another mission.
constexpr uint32_t kGhostGoldPort = 25;
constexpr uint32_t kGhostGoldItem = 9;
constexpr uint32_t kGarrisonPort = 123;
constexpr uint32_t kGarrisonBuilding = 2;

bool InRange(uint32_t index, uint32_t first, uint32_t last) { return index >= first && (last == kAllMissions || index <= last); }

// The ship record of the previous mission's carry-over file (counted from 1, so this
// mission's index) into the player's ship. A file not read, or a record the ship refuses,
// leaves the ship as the set-up made it; a damaged file is told and kept aside.
void ReadCarriedShip(const CarryOverFile& file, CMobileObject& player, uint32_t missionIndex) {
  const int32_t nation = player.GetNation();
  const uint32_t mask = kCampaignMasks[nation >= 0 && nation < 4 ? static_cast<size_t>(nation) : 0];
  const bool restock = missionIndex < 32 && ((mask >> missionIndex) & 1u) != 0;
  std::string error = file.Error();
  if (file.IsRead()) {
    plat::ByteReader in(file.ShipRecord());
    if (player.ReadMissionRecord(in, restock, missionIndex, &error)) return;
  }
  file.TellUnread(error);
}

}  // namespace

void CMission::SetUpMissionWorld() {
  if (campaignMission == 0) return;
  if (CWorld* world = game_.World()) {
    for (const RelationChange& r : kRelationChanges) {
      if (r.campaign != campaign || !InRange(missionIndex, r.firstIndex, r.lastIndex)) continue;
      world->SetRelation(r.row, r.column, r.value);
      if (r.both) world->SetRelation(r.column, r.row, r.value);
    }
  }
  for (const PortOwner& p : kPortOwners)
    if (p.campaign == campaign && p.index == missionIndex) missionports::SetNation(game_.Land(), p.port, p.nation);
  if (campaign == kAnglish && missionIndex == 17) tradingShipName = "Windsor Night";
}

bool CMission::SetupMissionObjectives() {
  CMobileObject* player = game_.PlayerMobile();
  if (player == nullptr) return false;
  player->SetActiveByDistance(0);
  if (campaignMission == 0) return true;
  // From the second mission on, the ship comes as the previous mission left it (the land has
  // read its discovered ports already).
  if (missionIndex != 0 && carryOver) ReadCarriedShip(*carryOver, *player, missionIndex);
  carryOver.reset();
  loseList.emplace_back(kShipGone, player->GetId(), 0);
  if (escortIds != nullptr) {
    for (auto it = escortIds->rbegin(); it != escortIds->rend(); ++it)
      if (game_.Mobiles() != nullptr) game_.Mobiles()->FollowNearestMerchant(*it);
    escortIds.reset();
  }
  for (const ShipScript& s : kShipScripts) {
    if (s.campaign != campaign || s.index != missionIndex) continue;
    CMobileObject* ship = game_.FindShipByName(s.name);
    if (ship == nullptr) continue;
    if (s.firstLastWait != 0) ship->SetRouteWait(s.firstLastWait);
    if (s.winDestroy) winList.emplace_back(kShipGone, ship->GetId(), 0);
    if (s.winBringToPort != kNoPort) winList.emplace_back(kShipNearPort, ship->GetId(), static_cast<uint32_t>(s.winBringToPort));
    if (s.routeWait) ship->SetRouteWait(kScriptRouteWait);
    if (s.startRouteWait != kNoStartWait && ship->GetBehavior() != nullptr)
      ship->GetBehavior()->StartRoute(s.startRouteWait, ship->GetClassCode() >= kClassMerchantLarge);
  }
  for (const AwakeShips& a : kAwakeShips) {
    if (a.campaign != campaign || a.index != missionIndex) continue;
    for (const char* name : a.names)
      if (CMobileObject* ship = game_.FindShipByName(name)) ship->SetFlags(mobileflag::kAlwaysAwake);
  }
  if (campaign == kNorthPirate && missionIndex == 8) missionports::AddSpecialItem(game_.Land(), kGhostGoldPort, kGhostGoldItem);
  if (campaign == kSouthPirate && missionIndex == 10) missionports::FillGarrison(game_.Land(), kGarrisonPort, kGarrisonBuilding);
  return true;
}

void CMission::ProcessEvents(CMobileObject* player) {
  if (player == nullptr) return;
  for (const ScriptedEvent& e : kScriptedEvents) {
    if (e.campaign != campaign || e.index != missionIndex) continue;
    uint8_t& fired = e.effect == EventEffect::kPirateOffer ? pirateOfferMade : ghostShipSent;
    if (fired != 0) continue;
    bool holds = false;
    if (e.carriedKind != kNoKind) {
      holds = player->HasCargoItem(e.carriedKind);
    } else {
      int32_t owner = 0;
      holds = missionports::GetNation(game_.Land(), e.port, owner) && owner == e.owner;
    }
    if (!holds) continue;
    fired = 1;
    // The offer to turn pirate joins here with the main frame's commands.
    if (e.effect != EventEffect::kPirateOffer && game_.Mobiles() != nullptr)
      game_.Mobiles()->SpawnGhostShip(e.effect == EventEffect::kGhostShip ? 0 : 1);
  }
  for (auto it = helpList.begin(); it != helpList.end();) {
    if (!IsWithinRange(player->GetPosition(), {it->x, it->y}, kHelpRange)) {
      ++it;
      continue;
    }
    game_.ShowStatusMessage(it->text, 32);
    it = helpList.erase(it);
  }
}
